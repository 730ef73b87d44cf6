// Script side of game objects: creating them, adding and finding components,
// layer, tag and activity, and finding objects by name.
#pragma once

#include "LudraEngine/Component.h"

namespace LudraEngine
{
// Gives scripts typed access to a game object's components on top of a few untyped calls. The
// templates turn T into its script type, call the untyped form and cast what comes back. The array
// and list searches all end in GetComponentsInternal, told apart by its flags: recursive,
// includeInactive and reverse, the last set for a search through the parents. An array search
// passes a null list and returns the result; a list search passes the caller's list and ignores
// the return value. The templates of Component at the end forward to the game object.
class GameObject : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    KELTO_OVERLOAD_DECL(void, Ctor, (System::String* name));
    KELTO_OVERLOAD_DECL(void, Ctor, ()) { Ctor(static_cast<System::String*>(nullptr)); }
    // Types that cannot be added are left out (and logged).
    KELTO_OVERLOAD_DECL(void, Ctor, (System::String* name, Kelto::Array<System::Type*>* components));

    KELTO_OVERLOAD_DECL(Component*, AddComponent, (System::Type* componentType)) { return Internal_AddComponentWithType(componentType); }
    // Null when the untyped call returns null or a component that is not a T, so the result needs
    // a check before use.
    template <class T>
    T* AddComponent()
    {
        return dynamic_cast<T*>(AddComponent(TypeOfClass<T>()));
    }
    KELTO_OVERLOAD_DECL(Component*, GetComponent, (System::Type* type));
    template <class T>
    T* GetComponent();
    // Depth first from this object; inactive objects contribute nothing.
    KELTO_OVERLOAD_DECL(Component*, GetComponentInChildren, (System::Type* type));
    template <class T>
    T* GetComponentInChildren()
    {
        return Kelto::Cast<T>(GetComponentInChildren(TypeOfClass<T>()));
    }
    // This object, then its ancestors; inactive ones are walked past.
    KELTO_OVERLOAD_DECL(Component*, GetComponentInParent, (System::Type* type));
    template <class T>
    T* GetComponentInParent()
    {
        return Kelto::Cast<T>(GetComponentInParent(TypeOfClass<T>()));
    }

    template <class T>
    Kelto::Array<T*>* GetComponents()
    {
        // Not recursive, and inactive included: the object's own components are asked for even
        // while it is inactive, unlike GetComponentsInChildren without an argument, which passes
        // false.
        return FoundArray<T>(false, true);
    }
    template <class T>
    void GetComponents(System::Collections::Generic::List<T*>* results)
    {
        GetComponentsInternal(TypeOfClass<T>(), false, false, true, false, static_cast<System::Object*>(results));
    }
    template <class T>
    Kelto::Array<T*>* GetComponentsInChildren()
    {
        return GetComponentsInChildren<T>(false);
    }
    template <class T>
    Kelto::Array<T*>* GetComponentsInChildren(bool includeInactive)
    {
        return FoundArray<T>(true, includeInactive);
    }
    template <class T>
    void GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        GetComponentsInternal(TypeOfClass<T>(), true, true, includeInactive, false,
                              static_cast<System::Object*>(results));
    }
    template <class T>
    void GetComponentsInParent(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        // Differs from the search in children only by the fifth argument, reverse, which is true
        // here.
        GetComponentsInternal(TypeOfClass<T>(), true, true, includeInactive, true,
                              static_cast<System::Object*>(results));
    }

    KELTO_PROPERTY_GET_DECL(Transform*, transform, ;)
    KELTO_PROPERTY_DECL(int32_t, layer, ;, ;)
    KELTO_PROPERTY_DECL(bool, active, ;, ;)
    KELTO_METHOD_DECL(void, SetActive, (bool value));
    KELTO_PROPERTY_GET_DECL(bool, activeSelf, ;)
    KELTO_PROPERTY_GET_DECL(bool, activeInHierarchy, ;)
    KELTO_PROPERTY_DECL(System::String*, tag, ;, ;)

    KELTO_METHOD_DECL(static GameObject*, Find, (System::String* name));

    // Messages by name to the script behaviours of this game object, of its
    // ancestors too (upwards) or of its descendants (broadcast).
    KELTO_OVERLOAD_DECL(void, SendMessageUpwards, (System::String* methodName, System::Object* value, SendMessageOptions options));
    KELTO_OVERLOAD_DECL(void, SendMessageUpwards, (System::String* methodName, SendMessageOptions options))
    {
        SendMessageUpwards(methodName, nullptr, options);
    }
    KELTO_OVERLOAD_DECL(void, SendMessage, (System::String* methodName, System::Object* value, SendMessageOptions options));
    KELTO_OVERLOAD_DECL(void, SendMessage, (System::String* methodName, SendMessageOptions options)) { SendMessage(methodName, nullptr, options); }
    KELTO_OVERLOAD_DECL(void, BroadcastMessage, (System::String* methodName, System::Object* parameter, SendMessageOptions options));
    // The short form insists on a receiver and sends no parameter; pass DontRequireReceiver
    // through the full form where a missing receiver is acceptable.
    KELTO_OVERLOAD_DECL(void, BroadcastMessage, (System::String* methodName))
    {
        BroadcastMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
    }

private:
    // The search's array, made with the searched type as its element class:
    // an object of the C++ class Kelto::Array<T*>, once the element class
    // is told of it (before the search).
    template <class T>
    Kelto::Array<T*>* FoundArray(bool recursive, bool includeInactive)
    {
        // Has to come before the search, because the static_cast below is unchecked and relies on
        // the array really being a Kelto::Array<T*>.
        Kelto::Array<T*>::ElementClass();
        return static_cast<Kelto::Array<T*>*>(
            GetComponentsInternal(TypeOfClass<T>(), true, recursive, includeInactive, false, nullptr));
    }
    KELTO_METHOD_DECL(System::Object*, GetComponentsInternal, (System::Type* type, bool useSearchTypeAsArrayReturnType, bool recursive,
                                          bool includeInactive, bool reverse, System::Object* resultList));
    KELTO_METHOD_DECL(static void, Internal_CreateGameObject, (GameObject* mono, System::String* name));
    KELTO_METHOD_DECL(Component*, Internal_AddComponentWithType, (System::Type* componentType));
    KELTO_METHOD_DECL(void, GetComponentFastPath, (System::Type* type, void* oneFurtherThanResultValue));
};

template <class T>
T* GameObject::GetComponent()
{
    // GetComponentFastPath takes the address one slot beyond the one it fills. Given &result[1],
    // it writes result[0], which is the slot read afterwards. Both slots start as null, so a
    // search that writes nothing yields null. Passing &result[0] instead would put the write in
    // front of the array.
    System::Object* result[2] = {nullptr, nullptr};
    GetComponentFastPath(TypeOfClass<T>(), &result[1]);
    return CastFoundComponent<T>(result[0]);
}

// These members of Component are defined here because their bodies need the complete GameObject
// class. GameObjectOrRaise supplies the object on which the search runs.
template <class T>
Kelto::Array<T*>* Component::GetComponents()
{
    return GameObjectOrRaise()->GetComponents<T>();
}
template <class T>
Kelto::Array<T*>* Component::GetComponentsInChildren(bool includeInactive)
{
    return GameObjectOrRaise()->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
void Component::GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* result)
{
    GameObjectOrRaise()->GetComponentsInChildren<T>(includeInactive, result);
}
}  // namespace LudraEngine
