/*
 * Adds a component to a game object from a script class and splits the work two ways. A class that
 * derives from the script behaviour base becomes a bare behaviour that then receives its runtime
 * script, while other classes are resolved to an engine class ID and go through the ordinary
 * component rules. A refusal is logged against the game object's instance ID and ends in a null
 * result, so a caller needs only the null test.
 */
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
    // The behaviour base itself does not count, only classes below it, so asking for the bare base
    // continues on the engine class path. A null class also gives false and is reported by
    // AddComponentOfClass.
    return klass != nullptr && klass != c.keltoBehaviour && c.keltoBehaviour != nullptr &&
           scripting_class_is_subclass_of(klass, c.keltoBehaviour);
}

bool HasAttributeInherited(ScriptingClass* klass, ScriptingClass* attribute)
{
    // Walks from the class up to its root, so a mark on a base class also counts for the classes
    // derived from it. A null attribute skips the loop and gives false, which leaves the duplicate
    // test off.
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
            // Components that are not script behaviours cast to null here and are skipped, as are
            // behaviours that have no class.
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
    // An existing runtime script for the class is reused, and one is created only when the lookup
    // finds none.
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
    // A negative ID is turned away before the derivation test sees it. Engine classes that exist
    // but are not components are refused here as well.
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
