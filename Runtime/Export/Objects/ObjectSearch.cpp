#include "Runtime/Export/Objects/ObjectSearch.h"

#include <cstdio>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Utilities/LogAssert.h"

namespace ObjectSearch
{
namespace
{
// A class game code wrote (a script behaviour's or asset's class) rather
// than one of the engine's own script classes.
bool IsScriptClass(ScriptingClass* klass)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    return klass != nullptr && klass != c.keltoBehaviour && c.keltoBehaviour != nullptr &&
           scripting_class_is_subclass_of(klass, c.keltoBehaviour);
}

bool ObjectIsOfClass(Object& object, ScriptingClass* klass, bool scriptClass, int32_t classID)
{
    if (scriptClass)
    {
        auto* behaviour = dynamic_pptr_cast<KeltoBehaviour*>(&object);
        ScriptingClass* own = behaviour != nullptr ? behaviour->GetClass() : nullptr;
        return own != nullptr && scripting_class_is_subclass_of(own, klass);
    }
    return classID >= 0 && Object::IsDerivedFromClassID(object.GetClassID(), classID);
}

bool IsInTheScene(Object& object)
{
    constexpr int kDontSaveInEditor = 4;
    if (object.IsPersistent() || (object.GetHideFlags() & kDontSaveInEditor) != 0)
        return false;
    if (auto* gameObject = dynamic_pptr_cast<Ludra::GameObject*>(&object))
        return gameObject->IsActive();
    if (auto* component = dynamic_pptr_cast<Ludra::Component*>(&object))
        return component->GetGameObjectPtr() != nullptr && component->GetGameObjectPtr()->IsActive();
    return true;
}

bool HasAttributeInherited(ScriptingClass* klass, ScriptingClass* attribute)
{
    for (ScriptingClass* k = klass; k != nullptr && attribute != nullptr; k = scripting_class_get_parent(k))
        if (scripting_class_has_attribute(k, attribute))
            return true;
    return false;
}

Ludra::Component* AddScriptBehaviour(Ludra::GameObject& gameObject, ScriptingClass* klass)
{
    ScriptingClass* disallow = scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "DisallowMultipleComponent");
    if (HasAttributeInherited(klass, disallow))
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            auto* existing = dynamic_pptr_cast<KeltoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
            ScriptingClass* own = existing != nullptr ? existing->GetClass() : nullptr;
            if (own == nullptr)
                continue;
            // One per object: the class itself or one that shares the marked base.
            if (scripting_class_is_subclass_of(own, klass) || scripting_class_is_subclass_of(klass, own))
            {
                char message[1024];
                std::snprintf(message, sizeof(message),
                              "Can't add '%s' to %s because a '%s' is already added to the game object!",
                              scripting_class_get_name(klass), gameObject.GetName(), scripting_class_get_name(own));
                ErrorStringObject(message, gameObject.GetInstanceID());
                return nullptr;
            }
        }
    KeltoScript* script = GetScriptingManager().GetKeltoScriptManager().FindRuntimeScript(klass);
    if (script == nullptr)
        script = CreateKeltoScriptFromScriptingType(klass);
    std::string error;
    // The engine's component rules leave script behaviours to the bridge:
    // the behaviour is added bare and then given its script.
    auto* behaviour = static_cast<KeltoBehaviour*>(AddComponentUnchecked(gameObject, ClassID_KeltoBehaviour, &error));
    if (behaviour == nullptr)
    {
        ErrorStringObject(error, gameObject.GetInstanceID());
        return nullptr;
    }
    behaviour->SetScript(script);
    return behaviour;
}
}  // namespace

bool ComponentIsOfClass(Ludra::Component& component, ScriptingClass* klass)
{
    const bool scriptClass = IsScriptClass(klass);
    return ObjectIsOfClass(component, klass, scriptClass, scriptClass ? -1 : Scripting::GetClassIDFromScriptingClass(klass));
}

Ludra::Component* FirstComponentOfClass(Ludra::GameObject& gameObject, ScriptingClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    const bool scriptClass = IsScriptClass(klass);
    const int32_t classID = scriptClass ? -1 : Scripting::GetClassIDFromScriptingClass(klass);
    if (!scriptClass && classID < 0)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ludra::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && ObjectIsOfClass(*component, klass, scriptClass, classID))
            return component;
    }
    return nullptr;
}

std::vector<Object*> FindSceneObjectsOfClass(ScriptingClass* klass)
{
    std::vector<Object*> result;
    if (klass == nullptr)
        return result;
    const bool scriptClass = IsScriptClass(klass);
    const int32_t classID = scriptClass ? ClassID_KeltoBehaviour : Scripting::GetClassIDFromScriptingClass(klass);
    if (classID < 0)
        return result;
    std::vector<Object*> candidates;
    Object::FindObjectsOfType(classID, &candidates, true);
    for (Object* object : candidates)
        if (object != nullptr && IsInTheScene(*object) && ObjectIsOfClass(*object, klass, scriptClass, classID))
            result.push_back(object);
    return result;
}

Ludra::Component* AddComponentOfClass(Ludra::GameObject& gameObject, ScriptingClass* klass)
{
    if (IsScriptClass(klass))
        return AddScriptBehaviour(gameObject, klass);
    if (klass == nullptr)
    {
        ErrorStringObject("AddComponent asking for invalid type", gameObject.GetInstanceID());
        return nullptr;
    }
    const int32_t classID = Scripting::GetClassIDFromScriptingClass(klass);
    if (classID < 0 || !Object::IsDerivedFromClassID(classID, ClassID_Component))
    {
        char message[1024];
        std::snprintf(message, sizeof(message), "AddComponent asking for \"%s\" which is not a Ludra engine type.",
                      scripting_class_get_name(klass));
        ErrorStringObject(message, gameObject.GetInstanceID());
        return nullptr;
    }
    std::string error;
    Ludra::Component* component = AddComponent(gameObject, classID, &error);
    if (component == nullptr)
        ErrorStringObject(error, gameObject.GetInstanceID());
    return component;
}
}  // namespace ObjectSearch
