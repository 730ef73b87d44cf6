#include "Runtime/KeltoBridge/ComponentSearch.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Scripting
{
namespace
{
// How a component is matched: by engine class with derivation (0), by the
// exact engine class (1), by script class for script behaviours (2).
struct CompareParameters
{
    int kind = 0;
    int32_t classID = -1;
    ScriptingClass* klass = nullptr;
};

// A class that pairs with an engine class by name is searched by that
// class; any other (a game script class, an interface) by script class.
CompareParameters DetermineSearchMethod(ScriptingClass* klass)
{
    CompareParameters compare;
    compare.klass = klass;
    compare.classID = GetScriptingManager().ClassIDForScriptingClass(klass);
    compare.kind = compare.classID >= 0 ? 0 : 2;
    return compare;
}

bool ComponentMatches(Ludra::Component& component, const CompareParameters& compare)
{
    switch (compare.kind)
    {
    case 0:
        return Object::IsDerivedFromClassID(component.GetClassID(), compare.classID);
    case 1:
        return component.GetClassID() == compare.classID;
    default:
    {
        if (component.GetClassID() != ClassID_KeltoBehaviour)
            return false;
        ScriptingClass* own = static_cast<KeltoBehaviour&>(component).GetClass();
        return own != nullptr && scripting_class_is_subclass_of(own, compare.klass);
    }
    }
}

using ComponentList = std::vector<Ludra::Component*>;

// One game object's components in order; true when only the first was
// wanted and found.
bool GetComponentsImplementation(Ludra::GameObject& gameObject, const CompareParameters& compare, bool onlyFirst,
                                 bool includeInactive, ComponentList& found)
{
    if (!includeInactive && !gameObject.IsActive())
        return false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ludra::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr || !ComponentMatches(*component, compare))
            continue;
        if (found.empty())
            found.reserve(10);
        found.push_back(component);
        if (onlyFirst)
            return true;
    }
    return false;
}

// Children are visited in child order, depth first, also below an inactive
// object (they are inactive too and skipped unless inactive ones are asked for).
bool GetComponentsImplementationRecurse(Ludra::GameObject& gameObject, const CompareParameters& compare,
                                        bool onlyFirst, bool includeInactive, ComponentList& found)
{
    if (GetComponentsImplementation(gameObject, compare, onlyFirst, includeInactive, found))
        return true;
    Transform* transform = gameObject.QueryComponentTransform();
    if (transform == nullptr)
        return false;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        Ludra::GameObject* child = transform->GetChild(i).GetGameObjectPtr();
        if (child != nullptr && GetComponentsImplementationRecurse(*child, compare, onlyFirst, includeInactive, found))
            return true;
    }
    return false;
}

void SearchComponents(const ScriptingGetComponentsArgs& args, const CompareParameters& compare, ComponentList& found)
{
    Ludra::GameObject& gameObject = *args.gameObject;
    if (!args.recursive)
    {
        GetComponentsImplementation(gameObject, compare, args.onlyFirst, args.includeInactive, found);
        return;
    }
    if (args.searchUpwards == 0)
    {
        GetComponentsImplementationRecurse(gameObject, compare, args.onlyFirst, args.includeInactive, found);
        return;
    }
    for (Ludra::GameObject* at = &gameObject; at != nullptr;)
    {
        if (GetComponentsImplementation(*at, compare, args.onlyFirst, args.includeInactive, found))
            return;
        Transform* transform = at->QueryComponentTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        at = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
}

ScriptingClass* ComponentScriptClass()
{
    return GetScriptingManager().ClassIDToScriptingClass(ClassID_Component);
}

// Writes the wrappers into the list's element array (replaced when too
// short), nulls the rest, sets the size and moves the version on. The new
// array takes the list's own element class, so the list never holds an
// array of another class than it declares.
void FillResultList(ScriptingObject* list, const ComponentList& found)
{
    ScriptingClass* listClass = scripting_object_get_class(list);
    ScriptingField* itemsField = BackingArrayFieldForListOfT(listClass);
    ScriptingField* sizeField = scripting_class_get_field_from_name(listClass, "_size");
    ScriptingField* versionField = scripting_class_get_field_from_name(listClass, "_version");
    if (itemsField == nullptr || sizeField == nullptr || versionField == nullptr)
        RaiseArgumentException("The result list of a component search must be a List.");
    // Wrappers go only into a list of references (of any class: the
    // searched one, Component, an interface).
    ScriptingClass* element = scripting_type_get_class_or_element_class(scripting_field_get_type(itemsField));
    if (element == nullptr || scripting_class_is_valuetype(element))
        RaiseArgumentException("The result list of a component search must hold references.");
    // Script code reads the elements as the list's class: none of another.
    for (Ludra::Component* component : found)
    {
        ScriptingObject* wrapper = ScriptingWrapperFor(component);
        if (wrapper != nullptr && !scripting_class_is_subclass_of(scripting_object_get_class(wrapper), element))
            RaiseArgumentException("The result list of a component search cannot hold a '%s'.",
                                   scripting_class_get_name(scripting_object_get_class(wrapper)));
    }
    char* base = reinterpret_cast<char*>(list);
    auto* items = reinterpret_cast<Kelto::Ref<ScriptingArray>*>(base + scripting_field_get_offset(itemsField));
    const int count = static_cast<int>(found.size());
    if (*items == nullptr || static_cast<int>(scripting_array_length(*items)) < count)
    {
        ScriptingArray* larger = scripting_array_new(element, sizeof(void*), static_cast<size_t>(count));
        if (larger == nullptr)
            RaiseArgumentException("The result list of a component search cannot hold %d elements.", count);
        *items = larger;
    }
    const int length = static_cast<int>(scripting_array_length(*items));
    for (int i = 0; i < length; ++i)
        SetScriptingArrayObjectElementImpl(*items, i, i < count ? ScriptingWrapperFor(found[size_t(i)]) : nullptr);
    *reinterpret_cast<int32_t*>(base + scripting_field_get_offset(sizeField)) = count;
    *reinterpret_cast<int32_t*>(base + scripting_field_get_offset(versionField)) += 1;
}

ScriptingClass* ClassOfTypeOrRaise(ScriptingObject* type)
{
    if (type == nullptr)
        RaiseArgumentException("Type cannot be null.");
    return scripting_class_from_systemtypeinstance(type);
}

// Mode 1 takes only what is part of the running scene.
bool TakenByFindMode(Object& object, int mode)
{
    constexpr int kDontSaveInEditor = 4;
    if ((object.GetHideFlags() & kDontSaveInEditor) != 0)
        return mode == 2;
    if (mode == 2)
        return true;
    if (object.IsPersistent())
        return false;
    if (auto* gameObject = dynamic_pptr_cast<Ludra::GameObject*>(&object))
        return gameObject->IsActive();
    if (auto* component = dynamic_pptr_cast<Ludra::Component*>(&object))
    {
        if (component->GetClassID() == ClassID_KeltoBehaviour &&
            static_cast<KeltoBehaviour*>(component)->GetScriptType() == kScriptTypeScriptableObject)
            return true;
        return component->GetGameObjectPtr() != nullptr && component->GetGameObjectPtr()->IsActive();
    }
    return true;
}

void DisableBehaviours(Ludra::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_pptr_cast<Behaviour*>(gameObject.GetComponentPtrAtIndex(i)))
            behaviour->SetEnabled(false);
}
}  // namespace

ScriptingObject* ScriptingGetComponentsOfTypeFromGameObject(const ScriptingGetComponentsArgs& args)
{
    ScriptingClass* klass = ClassOfTypeOrRaise(args.type);
    const CompareParameters compare = DetermineSearchMethod(klass);
    ComponentList found;
    SearchComponents(args, compare, found);
    if (args.onlyFirst)
        return found.empty() ? nullptr : ScriptingWrapperFor(found.front());
    if (args.resultList != nullptr)
    {
        FillResultList(args.resultList, found);
        return nullptr;
    }
    ScriptingClass* element = args.useSearchTypeAsArrayReturnType ? klass : ComponentScriptClass();
    ScriptingArray* array = scripting_array_new(element, sizeof(void*), found.size());
    for (size_t i = 0; i < found.size() && array != nullptr; ++i)
        SetScriptingArrayObjectElementImpl(array, static_cast<int>(i), ScriptingWrapperFor(found[i]));
    return array;
}

ScriptingObject* ScriptingGetComponentsOfTypeFromGameObjectFastPath(Ludra::GameObject& gameObject,
                                                                     ScriptingObject* type)
{
    ScriptingClass* klass = ClassOfTypeOrRaise(type);
    const int32_t classID = GetScriptingManager().ClassIDForScriptingClass(klass);
    if (classID >= 0)
        return ScriptingWrapperFor(gameObject.QueryComponentImplementation(classID));
    ScriptingGetComponentsArgs args;
    args.gameObject = &gameObject;
    args.type = type;
    args.onlyFirst = true;
    args.includeInactive = true;
    return ScriptingGetComponentsOfTypeFromGameObject(args);
}

ScriptingArray* FindObjectsOfType(ScriptingObject* type, int mode)
{
    ScriptingClass* klass = type != nullptr ? scripting_class_from_systemtypeinstance(type) : nullptr;
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int32_t classID = GetClassIDFromScriptingClass(klass);
    if (classID < 0)
    {
        ErrorString(std::string("FindAllObjectsOfType: The type has to be derived from LudraEngine.Object. Type is ") +
                    scripting_class_get_name(klass) + ".");
        return nullptr;
    }
    std::vector<Object*> candidates;
    Object::FindObjectsOfType(classID, &candidates, false);
    // Sorted by instance ID once the mode has sifted them, by their IDs
    // alone: a script class's candidates are every script component, most
    // of them not in the running scene, and a sort of the objects reads
    // each one at every comparison. The wrappers are still made, and the
    // array filled, in instance-ID order.
    std::vector<std::pair<int32_t, Object*>> inMode;
    for (Object* object : candidates)
        if (object != nullptr && TakenByFindMode(*object, mode))
            inMode.emplace_back(object->GetInstanceID(), object);
    std::sort(inMode.begin(), inMode.end());
    // The wrappers are made before the array, whose count must be known;
    // engine memory cannot hold them, so they are found again when written.
    std::vector<int32_t> taken;
    for (const auto& [id, object] : inMode)
    {
        ScriptingObject* wrapper = ScriptingWrapperFor(object);
        if (wrapper != nullptr && scripting_class_is_subclass_of(scripting_object_get_class(wrapper), klass))
            taken.push_back(id);
    }
    ScriptingArray* array = scripting_array_new(klass, sizeof(void*), taken.size());
    for (size_t i = 0; i < taken.size() && array != nullptr; ++i)
        SetScriptingArrayObjectElementImpl(array, static_cast<int>(i),
                                           ScriptingWrapperFor(Object::IDToPointer(taken[i])));
    return array;
}

ScriptingObject* GetScriptingWrapperForInstanceID(int32_t instanceID)
{
    return instanceID != 0 ? ScriptingWrapperFor(ResolvePPtrInstanceID(instanceID)) : nullptr;
}

void DestroyObjectFromScripting(Object* object, float delay)
{
    if (!IsWorldPlaying())
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\n"
                    "Also think twice if you really want to destroy something in edit mode. Since this will "
                    "destroy objects permanently.");
        return;
    }
    if (object == nullptr)
        return;
    if (delay <= 0.0f)
    {
        // Disabled at once, so no update runs between this call and the
        // destruction at the end of the frame.
        if (auto* behaviour = dynamic_pptr_cast<Behaviour*>(object))
            behaviour->SetEnabled(false);
        else if (auto* gameObject = dynamic_pptr_cast<Ludra::GameObject*>(object))
        {
            DisableBehaviours(*gameObject);
            if (Transform* transform = gameObject->QueryComponentTransform())
                for (int i = 0; i < transform->GetChildrenCount(); ++i)
                    DisableBehaviours(transform->GetChild(i).GetGameObject());
        }
    }
    DestroyObjectDelayed(object, delay);
}

void DestroyObjectFromScriptingImmediate(Object* object, bool)
{
    // Assets are never destroyed from here, whatever the script asked.
    DestroyObjectHighLevel(object);
}
}  // namespace Scripting
