/*
 * Adds components to game objects for scripts, in two passes. The first walks a script class and
 * the classes it requires, depth first, checks the refusal rules and writes an ordered list; no
 * component is created until the whole walk has succeeded. The second creates the entries in list
 * order, so a requirement is there before the behaviour that needs it. What a class's attributes
 * say is asked from the script side and kept per class, for both the walk and the check on
 * repeats. Refusals travel as text in an optional error string, which the script-facing add logs
 * when it ends without a component.
 */
#include "Runtime/KeltoBridge/ScriptComponents.h"

#include <cstdio>
#include <mutex>
#include <strings.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/ComponentRequirement.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr const char* kEngineAssembly = "LudraEngine.dll";

// Null stands for three cases alike: the helper method was not found, the class is null, or the
// helper itself returned null. Callers read it as "no such attribute".
ScriptingObject* CallAttributeHelper(const char* method, ScriptingClass* klass)
{
    ScriptingInvocation invocation(kEngineAssembly, "LudraEngine", "AttributeHelperEngine", method);
    if (invocation.method.IsNull() || klass == nullptr)
        return nullptr;
    invocation.arguments.AddObject(scripting_class_get_object(klass));
    return invocation.Invoke();
}

// What a class's attributes say about adding it. Classes and their
// attributes are fixed for the program's run, so each class asks the script
// side once instead of twice for every behaviour added (the greater part of
// an add's own cost).
struct AddRules
{
    std::vector<ScriptingClass*> required;  // in the attributes' order, nulls skipped
    // Null when the class may be added repeatedly.
    ScriptingClass* disallowing = nullptr;
};

// The reference stays valid for the rest of the run, since entries are not erased or changed once
// stored.
const AddRules& AddRulesOf(ScriptingClass* klass)
{
    static std::mutex lock;
    static std::unordered_map<ScriptingClass*, AddRules> rules;
    {
        std::lock_guard<std::mutex> held(lock);
        if (auto found = rules.find(klass); found != rules.end())
            return found->second;
    }
    // Built with the lock released, because asking the attributes runs script code, and the mutex
    // would deadlock if that code came back here on the same thread.
    AddRules made;
    made.disallowing = GetParentTypeDisallowingMultipleInclusion(klass);
    if (ScriptingArray* required = RequiredComponentsOf(klass))
    {
        const int count = static_cast<int>(scripting_array_length(required));
        for (int i = 0; i < count; ++i)
        {
            ScriptingObject* type = Scripting::GetScriptingArrayObjectElementNoRefImpl(required, i);
            if (ScriptingClass* requiredClass = type != nullptr ? scripting_class_from_systemtypeinstance(type) : nullptr)
                made.required.push_back(requiredClass);
        }
    }
    // Two threads may have built the rules of one class at the same time; emplace keeps the entry
    // that came first, and both callers get that one.
    std::lock_guard<std::mutex> held(lock);
    // Map nodes stay where they are as the map grows.
    return rules.emplace(klass, std::move(made)).first->second;
}

// One entry of a collection: an engine class, or a script behaviour (class
// 114) of a script class.
using AddEntry = std::pair<int32_t, ScriptingClass*>;
using AddList = std::vector<AddEntry>;

// Formats up to four strings; the format may use fewer, as spare arguments are ignored. Results
// longer than 1023 characters are cut, not overrun.
std::string Phrase(const char* format, const char* a, const char* b = "", const char* c = "", const char* d = "")
{
    char text[1024];
    std::snprintf(text, sizeof(text), format, a, b, c, d);
    return text;
}

// Appends, so text from earlier steps is kept; a null `error` means the caller does not want the
// reason.
void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error += text;
}

// The refusal of a script record of an unusable kind; empty when usable.
std::string ScriptTypeRefusal(const KeltoScript& script)
{
    // A record made at run time for its class carries no name of its own.
    const std::string name = script.GetName()[0] != '\0' ? std::string(script.GetName()) : script.GetScriptClassName();
    const char* n = name.c_str();
    // The order of the tests decides which reason is given when several hold: an abstract class in
    // an editor script is reported as an editor script. A kind that none of the tests names falls
    // through to the last message, about the base class.
    const int32_t type = script.GetScriptType();
    if (type == kScriptTypeBehaviour)
        return std::string();
    if (type == kScriptTypeClassDoesNotExist)
        return Phrase("Can't add script behaviour %s. The scripts file name does not match the name of the class "
                         "defined in the script!",
                         n);
    if (script.IsEditorScript())
        return Phrase("Can't add script behaviour %s because it is an editor script. To attach a script it needs "
                         "to be outside the 'Editor' folder.",
                         n);
    if (type == kScriptTypeClassIsInterface)
        return Phrase("Can't add script behaviour %s. The script can't be an interface!", n);
    if (type == kScriptTypeClassIsAbstract)
        return Phrase("Can't add script behaviour %s. The script class can't be abstract!", n);
    if (type == kScriptTypeNotInitialized)
        return Phrase("Script %s has not finished compilation yet. Please wait until compilation of the script has "
                         "finished and try again.",
                         n);
    if (type == kScriptTypeClassIsGeneric)
        return Phrase("Can't add script behaviour %s. Generic KeltoBehaviours are not supported!", n);
    return Phrase("Can't add script behaviour %s. The script needs to derive from KeltoBehaviour!", n);
}

// For an engine entry the result may be an ancestor's script class, or null where none is mapped,
// so callers check it.
ScriptingClass* ScriptClassOfEntry(const AddEntry& entry)
{
    return entry.second != nullptr ? entry.second : GetScriptingManager().ClassIDToScriptingClass(entry.first);
}

// Looks at engine entries alone; an entry that carries a script class is passed over.
bool ListHasDerivedEngineClass(const AddList& list, int32_t classID)
{
    for (const AddEntry& entry : list)
        if (entry.second == nullptr && Object::IsDerivedFromClassID(entry.first, classID))
            return true;
    return false;
}

// Whether the game object or the entries being processed already meet a
// script class's requirement of `required`.
bool RequirementMet(Ludra::GameObject& gameObject, const AddList& processing, ScriptingClass* required)
{
    // The entries in progress count as present, the class being collected among them. This is what
    // ends a circular requirement.
    for (const AddEntry& entry : processing)
        if (ScriptingClass* k = ScriptClassOfEntry(entry); k != nullptr && scripting_class_is_subclass_of(k, required))
            return true;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Ludra::Component* c = gameObject.GetComponentPtrAtIndex(i); c != nullptr && IsComponentSubclassOfKeltoClass(*c, required))
            return true;
    return false;
}

// True means the requirement is met or has been queued, false that it was refused with the reason
// in `error`.
bool CollectEngineClass(Ludra::GameObject& gameObject, int32_t classID, AddList& toAdd, AddList& processing,
                        std::string* error)
{
    // Already on the object or already queued: success, with nothing recorded twice.
    if (gameObject.QueryComponentImplementation(classID) != nullptr || ListHasDerivedEngineClass(processing, classID))
        return true;
    if (!CheckForAbstractClass(gameObject, classID, error))
        return false;
    // The engine's own rules (conflicts, repeats, its requirements) run when
    // it is added; it goes before the behaviour that needs it.
    processing.emplace_back(classID, nullptr);
    // `processing` answers "is it coming?" and `toAdd` gives the order of creation; an engine
    // class has no requirements collected here, so it enters both at once.
    toAdd.emplace_back(classID, nullptr);
    return true;
}

// Recursive over script requirements. A class enters `processing` before its requirements are
// looked at and `toAdd` after them. If A requires B and B requires A, collecting A queues B, B
// finds A in `processing`, and `toAdd` becomes B, A. On false both lists may be partly filled and
// must be dropped.
bool CollectScriptBehaviour(Ludra::GameObject& gameObject, ScriptingClass* klass, AddList& toAdd, AddList& processing,
                            std::string* error)
{
    if (gameObject.IsDestroying())
    {
        SetError(error, "Can't add component to object that is being destroyed.");
        return false;
    }
    constexpr int kNotEditable = 8;
    // Both conditions are needed: an object that is not persistent passes even with the flag set.
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kNotEditable) != 0)
    {
        SetError(error, Phrase("Can't add component '%s' to %s because the game object is a generated prefab and "
                                  "can only be modified through an AssetPostprocessor.",
                                  "KeltoBehaviour", gameObject.GetName()));
        return false;
    }
    processing.emplace_back(ClassID_KeltoBehaviour, klass);
    // The kind of script is checked just for classes that have a runtime record; without one the
    // walk goes on to the next rule.
    if (KeltoScript* script = GetScriptingManager().GetKeltoScriptManager().FindRuntimeScript(klass))
    {
        const std::string refusal = ScriptTypeRefusal(*script);
        if (!refusal.empty())
        {
            SetError(error, refusal);
            return false;
        }
    }
    ScriptingClass* disallowing = nullptr;
    ScriptingClass* existing = nullptr;
    if (!CanAddScript(gameObject, klass, disallowing, existing))
    {
        std::string text = Phrase("Can't add '%s' to %s because a '%s' is already added to the game object!",
                                     scripting_class_get_name(klass), gameObject.GetName(),
                                     scripting_class_get_name(existing));
        // The second sentence is for a rule inherited from a base. If Base forbids repeats, First
        // and Second derive from it and First is present, adding Second names First as the
        // obstacle and Base as the class limited to one. When the two are the same class it would
        // add nothing.
        if (disallowing != existing)
            text += Phrase("\nA GameObject can only contain one '%s' component", scripting_class_get_name(disallowing));
        SetError(error, text);
        return false;
    }
    // The recursion below may add rules of other classes to the map while this vector is being
    // walked; that works because the map's nodes do not move.
    for (ScriptingClass* requiredClass : AddRulesOf(klass).required)
    {
        if (RequirementMet(gameObject, processing, requiredClass))
            continue;
        // The whole namespace has to match, ignoring case, so a class in a nested one such as
        // LudraEngine.Audio gets -1 here and is tried as a script class instead.
        const int32_t engineClass = strcasecmp(scripting_class_get_namespace(requiredClass), "LudraEngine") == 0
                                        ? Object::StringToClassID(scripting_class_get_name(requiredClass))
                                        : -1;
        // A requirement that is neither an engine component nor a class with a runtime script is
        // skipped without refusing the add.
        if (engineClass >= 0 && Object::IsDerivedFromClassID(engineClass, ClassID_Component))
        {
            if (!CollectEngineClass(gameObject, engineClass, toAdd, processing, error))
                return false;
        }
        else if (GetScriptingManager().GetKeltoScriptManager().FindRuntimeScript(requiredClass) != nullptr)
        {
            if (!CheckForAbstractClass(gameObject, ClassID_KeltoBehaviour, error) ||
                !CollectScriptBehaviour(gameObject, requiredClass, toAdd, processing, error))
                return false;
        }
    }
    // Last, after everything it requires. If P requires engine class E and script Q, and Q
    // requires script R, the list reads E, R, Q, P.
    toAdd.emplace_back(ClassID_KeltoBehaviour, klass);
    return true;
}

// The base class itself does not count, so a request for it takes the engine class path. While the
// common classes are unknown the answer is false for every class.
bool IsScriptBehaviourClass(ScriptingClass* klass)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    return klass != nullptr && c.keltoBehaviour != nullptr && klass != c.keltoBehaviour &&
           scripting_class_is_subclass_of(klass, c.keltoBehaviour);
}
}  // namespace

ScriptingArray* RequiredComponentsOf(ScriptingClass* klass)
{
    return static_cast<ScriptingArray*>(CallAttributeHelper("GetRequiredComponents", klass));
}

ScriptingClass* GetParentTypeDisallowingMultipleInclusion(ScriptingClass* klass)
{
    ScriptingObject* type = CallAttributeHelper("GetParentTypeDisallowingMultipleInclusion", klass);
    return type != nullptr ? scripting_class_from_systemtypeinstance(type) : nullptr;
}

// `disallowing` may be set on a true result too, when the rule exists but nothing on the object
// breaks it; `existing` is set on refusal alone.
bool CanAddScript(Ludra::GameObject& gameObject, ScriptingClass* klass, ScriptingClass*& disallowing,
                  ScriptingClass*& existing)
{
    disallowing = klass != nullptr ? AddRulesOf(klass).disallowing : nullptr;
    existing = nullptr;
    if (disallowing == nullptr)
        return true;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        auto* behaviour = dynamic_pptr_cast<KeltoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        ScriptingClass* own = behaviour != nullptr ? behaviour->GetClass() : nullptr;
        // Compared with the class that carries the rule, not with `klass`, so two different
        // classes derived from it exclude each other.
        if (own != nullptr && scripting_class_is_subclass_of(own, disallowing))
        {
            existing = own;
            return false;
        }
    }
    return true;
}

bool IsComponentSubclassOfKeltoClass(Ludra::Component& component, ScriptingClass* klass)
{
    // The exact class identifier is tested first, which is what makes the static cast valid.
    ScriptingClass* own = component.GetClassID() == ClassID_KeltoBehaviour
                              ? static_cast<KeltoBehaviour&>(component).GetClass()
                              : GetScriptingManager().ClassIDToScriptingClass(component.GetClassID());
    return own != nullptr && klass != nullptr && scripting_class_is_subclass_of(own, klass);
}

// Runs the collecting walk, then creates what it listed. A refusal in the walk returns before a
// component has been added.
Ludra::Component* AddScriptBehaviour(Ludra::GameObject& gameObject, ScriptingClass* klass, std::string* error)
{
    AddList toAdd;
    AddList processing;
    std::string collectError;
    if (!CollectScriptBehaviour(gameObject, klass, toAdd, processing, &collectError))
    {
        SetError(error, collectError);
        return nullptr;
    }
    // The requested class is the final entry, so after the loop `last` is its component or null.
    // An engine requirement that fails to be added leaves its text in `error` and the loop goes
    // on.
    Ludra::Component* last = nullptr;
    for (const AddEntry& entry : toAdd)
    {
        // A string of its own for each step, so the engine's add gets a real one even when the
        // caller passed null.
        std::string stepError;
        if (entry.second == nullptr)
        {
            last = AddComponent(gameObject, entry.first, &stepError);
            SetError(error, stepError);
            continue;
        }
        KeltoScript* script = GetScriptingManager().GetKeltoScriptManager().FindRuntimeScript(entry.second);
        if (script == nullptr)
            script = CreateKeltoScriptFromScriptingType(entry.second);
        // Added bare, then given its script: the engine's rules leave script
        // behaviours to the bridge.
        auto* behaviour =
            static_cast<KeltoBehaviour*>(AddComponentUnchecked(gameObject, ClassID_KeltoBehaviour, &stepError));
        SetError(error, stepError);
        if (behaviour == nullptr)
        {
            last = nullptr;
            continue;
        }
        // Read before the script is set, so that whether the behaviour survived can be looked up
        // by identifier without touching a pointer that may be dead.
        const int32_t id = behaviour->GetInstanceID();
        behaviour->SetScript(script);
        last = Object::IDToPointer(id) != nullptr ? behaviour : nullptr;
    }
    return last;
}

Ludra::Component* KeltoAddComponentWithType(Ludra::GameObject& gameObject, ScriptingClass* klass)
{
    // Kept as an identifier because the game object may be gone by the time the failure is logged.
    const int32_t context = gameObject.GetInstanceID();
    if (klass == nullptr)
    {
        WarningStringObject("AddComponent asking for invalid type", context);
        return nullptr;
    }
    std::string error;
    Ludra::Component* component = nullptr;
    if (IsScriptBehaviourClass(klass))
    {
        // Done before the add, since the walk's check of the script's kind applies to classes with
        // a record.
        if (GetScriptingManager().GetKeltoScriptManager().FindRuntimeScript(klass) == nullptr)
            CreateKeltoScriptFromScriptingType(klass);
        component = AddScriptBehaviour(gameObject, klass, &error);
    }
    else
    {
        const int32_t classID = Scripting::GetClassIDFromScriptingClass(klass);
        // Two cases share this refusal: a class with no engine counterpart, and an engine class
        // that is not a component.
        if (classID < 0 || !Object::IsDerivedFromClassID(classID, ClassID_Component))
        {
            WarningStringObject(Phrase("AddComponent asking for \"%s\" which is not a Ludra engine type.",
                                          scripting_class_get_name(klass)),
                                context);
            return nullptr;
        }
        component = AddComponent(gameObject, classID, &error);
    }
    // The context falls back to 0 when the game object did not outlive the add.
    if (component == nullptr)
        DebugStringToFile(error.c_str(), 0, "", __LINE__, LogMode::Log,
                          Object::IDToPointer(context) != nullptr ? context : 0);
    return component;
}

// The result says whether the name was recognised, not whether the add worked: on true `*added`
// may still be null, with the reason in `error`. On false `*added` is left untouched.
bool AddScriptComponentByName(Ludra::GameObject& gameObject, const char* className, Ludra::Component** added,
                              std::string* error)
{
    KeltoScript* script = GetScriptingManager().GetKeltoScriptManager().FindRuntimeScript(className);
    ScriptingClass* klass = script != nullptr ? script->GetClass() : nullptr;
    if (klass == nullptr)
    {
        // The engine's own behaviours (the authorization dialog) come with no
        // stored script: their record is made from the engine assembly.
        klass = GetBuiltinScriptingClass(className, true);
        if (klass == nullptr || !IsScriptBehaviourClass(klass))
            return false;
        CreateKeltoScriptFromScriptingType(klass);
    }
    *added = AddScriptBehaviour(gameObject, klass, error);
    return true;
}
