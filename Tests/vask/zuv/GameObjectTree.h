// Game objects made in code for tests of screens and their parts: an object
// under a parent (at the top where there is none), and one made with a part
// of its own (the part or the object returned).
#pragma once

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"

namespace testtree
{
inline LudraEngine::GameObject* NewObject(const char* name, LudraEngine::GameObject* parent)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

template <class C>
C* NewPart(const char* name, LudraEngine::GameObject* parent)
{
    return NewObject(name, parent)->AddComponent<C>();
}

// The same, the object returned.
template <class C>
LudraEngine::GameObject* NewWith(const char* name, LudraEngine::GameObject* parent)
{
    return NewPart<C>(name, parent)->get_gameObject();
}
}  // namespace testtree
