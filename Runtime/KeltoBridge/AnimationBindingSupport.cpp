/*
 * Lets the animation system reach script behaviours through an interface, without knowing the
 * scripting types itself. Binding starts from a component: its script instance and class are
 * fetched, a field is looked up by name to get a class ID and an offset, and object references are
 * then read or written through a pointer to the field. A separate query tells whether a state
 * machine behaviour is shared between animators. Installing registers both hooks, and uninstalling
 * takes them back.
 */
#include "Runtime/KeltoBridge/AnimationBindingSupport.h"

#include <cstring>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferUtilityObject.h"

namespace
{
using LudraEngine::Animation::IScriptBindingSupport;

// Instance fields by name, the class's own before its bases'.
const Kelto::ScriptField* FindInstanceField(const Kelto::ScriptClass* klass, const char* name)
{
    // Going from the class up to its bases makes a derived field hide a base field of the same
    // name. Static fields are skipped because they have no place in an instance.
    for (; klass != nullptr; klass = klass->parent)
        for (const Kelto::ScriptField* field : klass->fields)
            if (field != nullptr && field->staticAddress == nullptr && std::strcmp(field->name.c_str(), name) == 0)
                return field;
    return nullptr;
}

class ScriptBindingSupport final : public IScriptBindingSupport
{
public:
    Ludra::Component* FindScriptBehaviour(Ludra::GameObject& gameObject, int32_t scriptInstanceID) override
    {
        return GetComponentWithScript(gameObject, ClassID_KeltoBehaviour, Object::IDToPointer(scriptInstanceID));
    }

    void* GetScriptInstance(Ludra::Component& behaviour, const void*& scriptClass) override
    {
        // For a component that is no script behaviour, scriptClass is left as the caller set it;
        // otherwise it is written even when null is returned.
        if (!behaviour.IsDerivedFrom(ClassID_KeltoBehaviour))
            return nullptr;
        auto& script = static_cast<KeltoBehaviour&>(behaviour);
        scriptClass = script.GetClass();
        return script.GetClass() != nullptr ? script.GetInstance() : nullptr;
    }

    void GenerateTypeTree(Ludra::Component& behaviour, TypeTree& tree) override
    {
        tree.Clear();
        const Object::RTTI* rtti = Object::ClassIDToRTTI(behaviour.GetClassID());
        // The proxy describes the component's native memory first, sized from its runtime type, or
        // 0 if the type has no record.
        ProxyTransfer proxy(tree, 0, &behaviour, rtti != nullptr ? rtti->size : 0);
        if (behaviour.IsDerivedFrom(ClassID_KeltoBehaviour))
        {
            auto& script = static_cast<KeltoBehaviour&>(behaviour);
            // Script fields live in a separate object, so the proxy needs that object and its size
            // too. Without an instance or a class, none is handed over.
            if (script.GetInstance() != nullptr && script.GetClass() != nullptr)
                proxy.SetScriptingObject(script.GetInstance(), int(script.GetClass()->instanceSize));
        }
        RedirectTransfer(static_cast<Object&>(behaviour), proxy);
    }

    int32_t GetObjectReferenceField(const void* scriptClass, const char* name, uint32_t& offset) override
    {
        const Kelto::ScriptField* field = FindInstanceField(static_cast<const Kelto::ScriptClass*>(scriptClass), name);
        // -1 means the field can't be bound as an object reference; offset is then left untouched,
        // so callers must test the result first.
        if (field == nullptr || field->type == nullptr || field->type->klass == nullptr || field->offset < 0)
            return -1;
        const int32_t classID = Scripting::GetClassIDFromScriptingClass(field->type->klass);
        if (classID != -1)
            offset = uint32_t(field->offset);
        return classID;
    }

    int32_t GetObjectReference(void* field) override
    {
        // The cast is unchecked: field must point at a reference slot, such as one found through
        // GetObjectReferenceField.
        return Scripting::GetInstanceIDFromScriptingWrapper(*static_cast<Kelto::Ref<ScriptingObject>*>(field));
    }

    bool SetObjectReference(void* field, int32_t instanceID) override
    {
        auto& slot = *static_cast<Kelto::Ref<ScriptingObject>*>(field);
        // Instance ID 0 stands for no object and empties the slot.
        ScriptingObject* wrapper = instanceID != 0 ? Scripting::ScriptingWrapperFor(Object::IDToPointer(instanceID)) : nullptr;
        // True is returned only when the slot changes, so writing the same reference again reports
        // false.
        if (static_cast<ScriptingObject*>(slot) == wrapper)
            return false;
        slot = wrapper;
        return true;
    }
};

// Holds no state of its own; its address also serves to recognise this registration when
// uninstalling.
ScriptBindingSupport gSupport;

// Known classes answer; a behaviour that is no script, or has no class, is
// left shared.
bool QuerySharedBetweenAnimators(Object& behaviour, bool& shared)
{
    if (!behaviour.IsDerivedFrom(ClassID_KeltoBehaviour))
        return false;
    ScriptingClass* klass = static_cast<KeltoBehaviour&>(behaviour).GetClass();
    ScriptingClass* attribute = GetCommonScriptingClasses().sharedBetweenAnimatorsAttribute;
    if (klass == nullptr)
        return false;
    // The return value says whether there is an answer, and shared carries it. If the attribute
    // class wasn't found, the answer is still given, as not shared.
    shared = attribute != nullptr && scripting_class_has_attribute(klass, attribute);
    return true;
}
}  // namespace

void InstallAnimationBindingSupport()
{
    LudraEngine::Animation::SetScriptBindingSupport(&gSupport);
    SetStateMachineBehaviourSharedQuery(&QuerySharedBetweenAnimators);
}

void UninstallAnimationBindingSupport()
{
    // Support that something else has registered since is left in place.
    if (LudraEngine::Animation::GetScriptBindingSupport() == &gSupport)
        LudraEngine::Animation::SetScriptBindingSupport(nullptr);
    SetStateMachineBehaviourSharedQuery(nullptr);
}
