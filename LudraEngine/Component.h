// Script side of components, behaviours and script behaviours. A component
// reaches its game object's services through the game object.
#pragma once

#include <type_traits>

#include "LudraEngine/Object.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/KeltoFwd.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace LudraEngine
{
class GameObject;
class Transform;

enum class SendMessageOptions : int32_t
{
    RequireReceiver = 0,
    DontRequireReceiver = 1,
};
KELTO_ENUM(SendMessageOptions)

class Component : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Object::Ctor(); }

    // Raises LudraException when the component is on no game object.
    KELTO_PROPERTY_GET_DECL(Transform*, transform, ;)
    KELTO_PROPERTY_GET_DECL(GameObject*, gameObject, ;)
    KELTO_OVERLOAD_DECL(Component*, GetComponent, (System::Type* type));
    template <class T>
    T* GetComponent();
    KELTO_OVERLOAD_DECL(Component*, GetComponentInChildren, (System::Type* t));
    template <class T>
    T* GetComponentInChildren()
    {
        return Kelto::Cast<T>(GetComponentInChildren(TypeOfClass<T>()));
    }
    KELTO_OVERLOAD_DECL(Component*, GetComponentInParent, (System::Type* t));
    template <class T>
    T* GetComponentInParent()
    {
        return Kelto::Cast<T>(GetComponentInParent(TypeOfClass<T>()));
    }
    // Into a List of the type; the list's element array is reused.
    KELTO_OVERLOAD_DECL(void, GetComponents, (System::Type* type, System::Object* results)) { GetComponentsForListInternal(type, results); }
    template <class T>
    void GetComponents(System::Collections::Generic::List<T*>* results)
    {
        GetComponentsForListInternal(TypeOfClass<T>(), static_cast<System::Object*>(results));
    }
    template <class T>
    Kelto::Array<T*>* GetComponents();
    template <class T>
    Kelto::Array<T*>* GetComponentsInChildren()
    {
        return GetComponentsInChildren<T>(false);
    }
    template <class T>
    Kelto::Array<T*>* GetComponentsInChildren(bool includeInactive);
    template <class T>
    void GetComponentsInChildren(System::Collections::Generic::List<T*>* results)
    {
        GetComponentsInChildren<T>(false, results);
    }
    template <class T>
    void GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* result);
    KELTO_PROPERTY_DECL(System::String*, tag, ;, ;)

    // Messages by name to the script behaviours of the game object (and, for
    // the broadcast, of its descendants); the options change nothing.
    KELTO_OVERLOAD_DECL(void, SendMessage, (System::String* methodName, System::Object* value, SendMessageOptions options));
    KELTO_OVERLOAD_DECL(void, SendMessage, (System::String* methodName))
    {
        SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
    }
    KELTO_OVERLOAD_DECL(void, BroadcastMessage, (System::String* methodName, System::Object* parameter, SendMessageOptions options));
    KELTO_OVERLOAD_DECL(void, BroadcastMessage, (System::String* methodName))
    {
        BroadcastMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
    }
    KELTO_OVERLOAD_DECL(void, BroadcastMessage, (System::String* methodName, SendMessageOptions options))
    {
        BroadcastMessage(methodName, nullptr, options);
    }

private:
    // Writes the component (or null) into the slot one pointer before the
    // address given: the caller's result, without an intermediate array.
    KELTO_METHOD_DECL(void, GetComponentFastPath, (System::Type* type, void* oneFurtherThanResultValue));
    KELTO_METHOD_DECL(void, GetComponentsForListInternal, (System::Type* searchType, System::Object* resultList));
    GameObject* GameObjectOrRaise();
};

// The found component's exact class is almost always T's own: then the
// class record answers without a dynamic cast.
template <class T>
T* CastFoundComponent(System::Object* found)
{
    if constexpr (std::is_base_of_v<System::Object, T>)
        if (found != nullptr && found->GetKeltoClass() == T::KeltoStaticClass())
            return static_cast<T*>(found);
    return Kelto::Cast<T>(found);
}

template <class T>
T* Component::GetComponent()
{
    System::Object* result[2] = {nullptr, nullptr};
    GetComponentFastPath(TypeOfClass<T>(), &result[1]);
    return CastFoundComponent<T>(result[0]);
}

class Behaviour : public Component
{
    KELTO_SCRIPT_CLASS(Component)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Component::Ctor(); }
    KELTO_PROPERTY_DECL(bool, enabled, ;, ;)
    // False for an enabled behaviour on an inactive game object.
    KELTO_PROPERTY_GET_DECL(bool, isActiveAndEnabled, ;)
};

// The base of every game behaviour: the engine calls its messages by name.
class KeltoBehaviour : public Behaviour
{
    KELTO_SCRIPT_CLASS(Behaviour)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Behaviour::Ctor(); }
    KELTO_METHOD_DECL(void, Invoke, (System::String* methodName, float time));
    KELTO_METHOD_DECL(Coroutine*, StartCoroutine_Auto, (System::Collections::IEnumerator* routine));
    KELTO_OVERLOAD_DECL(Coroutine*, StartCoroutine, (System::Collections::IEnumerator* routine)) { return StartCoroutine_Auto(routine); }
    KELTO_OVERLOAD_DECL(Coroutine*, StartCoroutine, (System::String* methodName, System::Object* value));
    KELTO_OVERLOAD_DECL(Coroutine*, StartCoroutine, (System::String* methodName)) { return StartCoroutine(methodName, nullptr); }
    KELTO_OVERLOAD_DECL(void, StopCoroutine, (System::String* methodName));
    KELTO_OVERLOAD_DECL(void, StopCoroutine, (System::Collections::IEnumerator* routine)) { StopCoroutineViaEnumerator_Auto(routine); }
    KELTO_OVERLOAD_DECL(void, StopCoroutine, (Coroutine* routine)) { StopCoroutine_Auto(routine); }
    KELTO_METHOD_DECL(void, StopAllCoroutines, ());

private:
    KELTO_METHOD_DECL(void, StopCoroutineViaEnumerator_Auto, (System::Collections::IEnumerator* routine));
    KELTO_METHOD_DECL(void, StopCoroutine_Auto, (Coroutine* routine));
};
}  // namespace LudraEngine
