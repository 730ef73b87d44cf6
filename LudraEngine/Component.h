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
    KELTO_CLASS(Component, Object)
public:
    void Ctor() { Object::Ctor(); }

    // Raises LudraException when the component is on no game object.
    Transform* get_transform();
    GameObject* get_gameObject();
    Component* GetComponent(System::Type* type);
    template <class T>
    T* GetComponent();
    Component* GetComponentInChildren(System::Type* t);
    template <class T>
    T* GetComponentInChildren()
    {
        return Kelto::Cast<T>(GetComponentInChildren(TypeOfClass<T>()));
    }
    Component* GetComponentInParent(System::Type* t);
    template <class T>
    T* GetComponentInParent()
    {
        return Kelto::Cast<T>(GetComponentInParent(TypeOfClass<T>()));
    }
    // Into a List of the type; the list's element array is reused.
    void GetComponents(System::Type* type, System::Object* results) { GetComponentsForListInternal(type, results); }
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
    System::String* get_tag();
    void set_tag(System::String* value);

    // Messages by name to the script behaviours of the game object (and, for
    // the broadcast, of its descendants); the options change nothing.
    void SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options);
    void SendMessage(System::String* methodName)
    {
        SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
    }
    void BroadcastMessage(System::String* methodName, System::Object* parameter, SendMessageOptions options);
    void BroadcastMessage(System::String* methodName)
    {
        BroadcastMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
    }
    void BroadcastMessage(System::String* methodName, SendMessageOptions options)
    {
        BroadcastMessage(methodName, nullptr, options);
    }

private:
    // Writes the component (or null) into the slot one pointer before the
    // address given: the caller's result, without an intermediate array.
    void GetComponentFastPath(System::Type* type, void* oneFurtherThanResultValue);
    void GetComponentsForListInternal(System::Type* searchType, System::Object* resultList);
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
    KELTO_CLASS(Behaviour, Component)
public:
    void Ctor() { Component::Ctor(); }
    bool get_enabled();
    void set_enabled(bool value);
    // False for an enabled behaviour on an inactive game object.
    bool get_isActiveAndEnabled();
};

// The base of every game behaviour: the engine calls its messages by name.
class KeltoBehaviour : public Behaviour
{
    KELTO_CLASS(KeltoBehaviour, Behaviour)
public:
    void Ctor() { Behaviour::Ctor(); }
    void Invoke(System::String* methodName, float time);
    Coroutine* StartCoroutine_Auto(System::Collections::IEnumerator* routine);
    Coroutine* StartCoroutine(System::Collections::IEnumerator* routine) { return StartCoroutine_Auto(routine); }
    Coroutine* StartCoroutine(System::String* methodName, System::Object* value);
    Coroutine* StartCoroutine(System::String* methodName) { return StartCoroutine(methodName, nullptr); }
    void StopCoroutine(System::String* methodName);
    void StopCoroutine(System::Collections::IEnumerator* routine) { StopCoroutineViaEnumerator_Auto(routine); }
    void StopCoroutine(Coroutine* routine) { StopCoroutine_Auto(routine); }
    void StopAllCoroutines();

private:
    void StopCoroutineViaEnumerator_Auto(System::Collections::IEnumerator* routine);
    void StopCoroutine_Auto(Coroutine* routine);
};
}  // namespace LudraEngine
