// Script side of game objects: creating them, adding and finding components,
// layer, tag and activity, and finding objects by name.
#pragma once

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class GameObject : public Object
{
    KELTO_CLASS(GameObject, Object)
public:
    void Ctor(System::String* name);
    void Ctor() { Ctor(static_cast<System::String*>(nullptr)); }
    // Types that cannot be added are left out (and logged).
    void Ctor(System::String* name, Kelto::Array<System::Type*>* components);

    Component* AddComponent(System::Type* componentType) { return Internal_AddComponentWithType(componentType); }
    template <class T>
    T* AddComponent()
    {
        return dynamic_cast<T*>(AddComponent(TypeOfClass<T>()));
    }
    Component* GetComponent(System::Type* type);
    template <class T>
    T* GetComponent();
    // Depth first from this object; inactive objects contribute nothing.
    Component* GetComponentInChildren(System::Type* type);
    template <class T>
    T* GetComponentInChildren()
    {
        return Kelto::Cast<T>(GetComponentInChildren(TypeOfClass<T>()));
    }
    // This object, then its ancestors; inactive ones are walked past.
    Component* GetComponentInParent(System::Type* type);
    template <class T>
    T* GetComponentInParent()
    {
        return Kelto::Cast<T>(GetComponentInParent(TypeOfClass<T>()));
    }

    Transform* get_transform();
    int32_t get_layer();
    void set_layer(int32_t value);
    bool get_active();
    void set_active(bool value);
    void SetActive(bool value);
    bool get_activeSelf();
    bool get_activeInHierarchy();
    System::String* get_tag();
    void set_tag(System::String* value);

    static GameObject* Find(System::String* name);

private:
    static void Internal_CreateGameObject(GameObject* mono, System::String* name);
    Component* Internal_AddComponentWithType(System::Type* componentType);
    void GetComponentFastPath(System::Type* type, void* oneFurtherThanResultValue);
};

template <class T>
T* GameObject::GetComponent()
{
    System::Object* result[2] = {nullptr, nullptr};
    GetComponentFastPath(TypeOfClass<T>(), &result[1]);
    return Kelto::Cast<T>(result[0]);
}
}  // namespace LudraEngine
