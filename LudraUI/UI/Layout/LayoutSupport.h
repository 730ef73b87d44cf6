// What the layout components share: the rect transform they require, and
// their cached own rect transform, looked up again once it is missing or
// destroyed.
#pragma once

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/RectTransform.h"

namespace LudraEngine::UI
{
inline LudraEngine::RequireComponent* RequireRectTransform()
{
    return Kelto::New<LudraEngine::RequireComponent>(LudraEngine::TypeOfClass<LudraEngine::RectTransform>());
}

template <class Field>
LudraEngine::RectTransform* CachedRectTransform(Field& cache, LudraEngine::Component* owner)
{
    if (LudraEngine::Object::op_Equality(cache, nullptr))
        cache = owner->GetComponent<LudraEngine::RectTransform>();
    return cache;
}
}  // namespace LudraEngine::UI
