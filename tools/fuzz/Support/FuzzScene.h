// Game objects for the fuzz targets whose stored forms are components: an
// active object at a place, and a component read from a part and attached
// as a scene load attaches it.
#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Math/Vector3.h"
#include "tools/fuzz/Support/FuzzObjects.h"

namespace fuzz
{
inline GameObject& NewObject(const Vector3f& position)
{
    GameObject* go = Make<GameObject>();
    Transform* transform = Make<Transform>();
    GameObject::AddComponentInternal(*go, *transform);
    transform->Reset();
    transform->SetPosition(position);
    go->Activate();
    return *go;
}

template <class T>
T& Attach(GameObject& go, const Part& part, bool swap)
{
    T* component = Make<T>();
    component->Reset();
    ReadPart(*component, part, swap);
    GameObject::AddComponentInternal(go, *component);
    go.SetSupportedMessagesDirty();
    component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return *component;
}
}  // namespace fuzz
