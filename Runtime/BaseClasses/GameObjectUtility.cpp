/*
 * Adds components together with what they require, and creates named game objects with a list of
 * components. A name is resolved to a class ID or handed to the installed script function. For a
 * class ID, the rules are first checked for the whole set of needed classes; only when that
 * succeeds are components produced, in the order the check wrote down. The creation functions use
 * the same path for each name and log failures.
 */
#include "Runtime/BaseClasses/GameObjectUtility.h"

#include <cstdarg>
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/BaseClasses/ComponentRequirement.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
AddScriptComponentByNameFunction gAddScriptComponentByName = nullptr;
constexpr int kHideFlagNotEditable = 8;

using ClassList = dynamic_array<int32_t>;

const char* ClassName(int32_t classID)
{
    return Object::ClassIDToString(classID);
}

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

bool ListHasDerived(const ClassList& list, int32_t baseClassID)
{
    for (int32_t entry : list)
    {
        if (Object::IsDerivedFromClassID(entry, baseClassID))
            return true;
    }
    return false;
}

// Walks the requirements depth first and changes nothing on the game object, so a refusal at any
// depth leaves it as it was. processing gets a class before its requirements are visited, toAdd
// after them. If A requires B and B requires C, processing becomes A, B, C and toAdd becomes C, B,
// A, the order to create them in. On false both lists may hold partial results.
bool CollectComponentsWithoutAdding(GameObject& gameObject, int32_t classID, ClassList& toAdd, ClassList& processing,
                                    std::string* error)
{
    const std::string name = gameObject.GetName();
    if (gameObject.IsDestroying())
    {
        SetError(error, "Can't add component to object that is being destroyed.");
        return false;
    }
    if (!Object::IsDerivedFromClassID(classID, ClassID_Component))
    {
        SetError(error, std::string("Can't add component because '") + ClassName(classID) +
                            "' is not derived from Component.");
        return false;
    }
    const ComponentClassSet& conflicts = FindConflictingComponents(classID);
    for (int32_t conflict : conflicts)
    {
        if (Ludra::Component* existing = gameObject.QueryComponentImplementation(conflict))
        {
            SetError(error, std::string("Can't add component '") + ClassName(classID) + "' to " + name +
                                " because it conflicts with the existing '" + existing->GetClassName() +
                                "' derived component!");
            return false;
        }
    }
    // Classes planned earlier in this request are not on the game object yet, so conflicts with
    // them need this second search.
    for (int32_t conflict : conflicts)
    {
        if (ListHasDerived(processing, conflict))
        {
            SetError(error, std::string("Can't add component '") + ClassName(classID) + "' to " + name +
                                " because it conflicts with the '" + ClassName(conflict) + "' derived component!");
            return false;
        }
    }
    if (!CanAddComponent(gameObject, classID))
    {
        SetError(error, std::string("Can't add component '") + ClassName(classID) + "' to " + name +
                            " because such a component is already added to the game object!");
        return false;
    }
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kHideFlagNotEditable) != 0)
    {
        SetError(error, std::string("Can't add component '") + ClassName(classID) + "' to " + name +
                            " because the game object is a generated prefab and can only be modified through an "
                            "AssetPostprocessor.");
        return false;
    }
    const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
    if (rtti != nullptr && rtti->isAbstract)
    {
        SetError(error, std::string("Cannot add component of type '") + ClassName(classID) +
                            "' because it is abstract. Add component of type that is derived from '" +
                            ClassName(classID) + "' instead.");
        return false;
    }
    if (classID == ClassID_KeltoBehaviour)
    {
        // Script behaviours are added with their script class through the
        // script bridge, which checks the script and its own requirements.
        SetError(error, "Can't add a script behaviour without its script class.");
        return false;
    }
    // Entered before the recursion so that a circular requirement ends: when B requires A in turn,
    // A is found in processing and skipped.
    processing.push_back(classID);
    for (int32_t required : FindRequiredComponentsForComponent(classID))
    {
        if (gameObject.QueryComponentImplementation(required) != nullptr || ListHasDerived(processing, required))
            continue;
        if (!CheckForAbstractClass(gameObject, required, error))
            return false;
        if (!CollectComponentsWithoutAdding(gameObject, required, toAdd, processing, error))
            return false;
    }
    toAdd.push_back(classID);
    return true;
}

void AddComponentsFromVAList(GameObject& gameObject, const char* first, va_list names)
{
    // A null first name means no components, and va_arg is then not called. The terminator must be
    // passed as a pointer, since va_arg reads a const char*; a plain 0 would be an int.
    for (const char* name = first; name != nullptr; name = va_arg(names, const char*))
    {
        std::string error;
        if (AddComponent(gameObject, name, &error) == nullptr)
            ErrorStringObject(error, gameObject.GetInstanceID());
    }
}

GameObject& NewGameObject()
{
    return *static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
}
}  // namespace

Ludra::Component* AddComponentUnchecked(GameObject& gameObject, int32_t classID, std::string* error)
{
    // Only an exact Transform refuses here. A RectTransform may join a plain Transform, and
    // EnsureUniqueTransform below then brings the object back to one.
    if (classID == ClassID_Transform && gameObject.QueryComponentExactTypeImplementation(ClassID_Transform) != nullptr)
    {
        SetError(error, "Can't add a Transform component because one is already added.");
        return nullptr;
    }
    Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister);
    if (object == nullptr)
    {
        SetError(error, std::string("Can't add component because the component '") + ClassName(classID) +
                            "' can't be produced.");
        return nullptr;
    }
    Ludra::Component* component = static_cast<Ludra::Component*>(object);
    component->Reset();
    gameObject.AddComponentInternal(component);
    component->Reset();
    component->SmartReset();
    if (classID == ClassID_Transform || classID == ClassID_RectTransform)
        gameObject.EnsureUniqueTransform(classID == ClassID_Transform, true);
    // Comes last, when the component is attached and reset and any second transform has been dealt
    // with.
    component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

Ludra::Component* AddComponent(GameObject& gameObject, int32_t classID, std::string* error)
{
    ClassList toAdd(kMemTempAlloc);
    ClassList processing(kMemTempAlloc);
    std::string collectError;
    if (!CollectComponentsWithoutAdding(gameObject, classID, toAdd, processing, &collectError))
    {
        // SetError overwrites its target, so the reasons are gathered in local strings and
        // appended, which keeps text the caller already has in error.
        if (error != nullptr)
            *error += collectError;
        return nullptr;
    }
    // toAdd ends with the requested class, so the returned component is that one and not a
    // requirement. A failed step does not stop the loop; later entries are still tried.
    Ludra::Component* last = nullptr;
    for (int32_t entry : toAdd)
    {
        std::string stepError;
        last = AddComponentUnchecked(gameObject, entry, &stepError);
        if (error != nullptr)
            *error += stepError;
    }
    return last;
}

void SetAddScriptComponentByNameFunction(AddScriptComponentByNameFunction function)
{
    gAddScriptComponentByName = function;
}

// Engine classes win over scripts: the script function is asked only when the name is no engine
// component class. If it returns true its result is final, even when added is null.
Ludra::Component* AddComponent(GameObject& gameObject, const char* className, std::string* error)
{
    const char kPrefix[] = "LudraEngine.";
    // sizeof counts the terminating zero, hence the minus one: 12 characters are skipped and
    // "LudraEngine.Camera" becomes "Camera". The script function and the error texts get the
    // shortened name.
    if (std::strncmp(className, kPrefix, sizeof(kPrefix) - 1) == 0)
        className += sizeof(kPrefix) - 1;
    const int32_t classID = Object::StringToClassID(className);
    if (classID >= 0 && Object::IsDerivedFromClassID(classID, ClassID_Component))
        return AddComponent(gameObject, classID, error);
    Ludra::Component* added = nullptr;
    if (gAddScriptComponentByName != nullptr && gAddScriptComponentByName(gameObject, className, &added, error))
        return added;
    if (error != nullptr)
    {
        if (classID < 0)
            *error += std::string("Can't add component because class '") + className + "' doesn't exist!";
        else
            *error += std::string("Can't add component because '") + className + "' is not derived from Component.";
    }
    return nullptr;
}

void SetNameAndResetGameObject(GameObject& gameObject, const std::string& name)
{
    gameObject.Reset();
    // Set after Reset, so that nothing Reset does can replace it, and before AwakeFromLoad, which
    // then runs with the final name.
    gameObject.SetName(name.c_str());
    gameObject.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

void ActivateGameObject(GameObject& gameObject, const std::string& name)
{
    SetNameAndResetGameObject(gameObject, name);
    gameObject.Activate();
}

GameObject& CreateGameObject(const std::string& name, const char* componentName, ...)
{
    GameObject& gameObject = NewGameObject();
    // Activation comes before the components, so they are added to an object that has already been
    // activated.
    ActivateGameObject(gameObject, name);
    va_list names;
    va_start(names, componentName);
    AddComponentsFromVAList(gameObject, componentName, names);
    va_end(names);
    return gameObject;
}

GameObject& CreateGameObjectWithHideFlags(const std::string& name, bool activate, int hideFlags,
                                          const char* componentName, ...)
{
    GameObject& gameObject = NewGameObject();
    gameObject.SetHideFlags(hideFlags);
    // Both branches reset, name and awaken the object; without activate the components are added
    // before anything has activated it.
    if (activate)
        ActivateGameObject(gameObject, name);
    else
        SetNameAndResetGameObject(gameObject, name);
    va_list names;
    va_start(names, componentName);
    AddComponentsFromVAList(gameObject, componentName, names);
    va_end(names);
    return gameObject;
}

// Only a null name gets the default; an empty string is passed on as it is.
GameObject& KeltoCreateGameObject(const char* name)
{
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}
