/*
 * Ends the tie between a dying record and its script object: the object's pointer is nulled first,
 * while the handle still reaches it, then the handle is freed.
 */
#include "Runtime/BaseClasses/TrackedReferenceBase.h"

#include "Runtime/BaseClasses/ScriptingObjectBridge.h"

TrackedReferenceBase::~TrackedReferenceBase()
{
    ScriptingObjectBridge* bridge = GetScriptingObjectBridge();
    if (m_ScriptingObjectHandle == 0 || bridge == nullptr)
        return;
    if (ScriptingObject* target = bridge->GCHandleGetTarget(m_ScriptingObjectHandle))
        bridge->SetIntPtrFieldOnScriptingObject(target, nullptr);
    bridge->GCHandleFree(m_ScriptingObjectHandle);
    m_ScriptingObjectHandle = 0;
}
