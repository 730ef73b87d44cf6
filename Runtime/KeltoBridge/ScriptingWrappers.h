// Engine objects as script objects: the wrapper of an object, connecting a
// script object as an object's wrapper, and the engine class of a script class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"

class Object;
class TrackedReferenceBase;

namespace Scripting
{
// The object's wrapper, made on first use; null for null, for a script
// behaviour without instance, and for a class with no script class.
ScriptingObject* ScriptingWrapperFor(Object* object);

// A script array of script strings (the runtime's string class), in order.
ScriptingArray* StringVectorToScripting(const std::vector<std::string>& strings);

// The wrapper a script field stored with that identifier holds: null for 0,
// for an object neither loaded nor loadable, and (with an error) for one
// whose class does not derive from `klass`. With transfer flags (a file being
// read) a target not yet loaded is preallocated, not loaded.
ScriptingObject* TransferPPtrToKeltoObject(int32_t instanceID, ScriptingClass* klass, uint32_t transferFlags);
// Under the object-creation lock: the object's existing wrapper, else the
// given one, written with the object's pointer and identifier and kept by a
// strong handle.
ScriptingObject* ConnectScriptingWrapperToObject(ScriptingObject* wrapper, Object* object);
// The engine class of the script class or its nearest base that has one;
// -1 when none (or the class does not derive from LudraEngine.Object).
int32_t GetClassIDFromScriptingClass(ScriptingClass* klass);
// The script object of a record scripts hold that is not an engine object:
// null for null; the one its handle keeps, else a new object of `klass` with
// m_Ptr set to the record, kept by a strong handle in the record.
ScriptingObject* TrackedReferenceBaseToScriptingObjectImpl(TrackedReferenceBase* native, ScriptingClass* klass);
// Calls the static method with the object's wrapper as its one argument
// (cameras' callbacks); an exception is logged with the object as context.
void CallVoidInstanceMethod(ScriptingMethod method, Object& object);
}  // namespace Scripting

// Installs the object registry's road into the script runtime (handles and
// wrapper fields). Idempotent.
void InstallScriptingObjectBridge();
