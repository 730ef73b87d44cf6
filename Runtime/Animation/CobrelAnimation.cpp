#include "Runtime/Animation/CobrelAnimation.h"

#include <utility>

#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

namespace
{
CobrelAnimation* gCobrelAnimation = nullptr;
}  // namespace

void CobrelAnimation::RegisterIAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding)
{
    if (LudraEngine::Animation::GenericAnimationBindingCache* cache =
            LudraEngine::Animation::GetGenericAnimationBindingCache())
        cache->RegisterIAnimationBinding(classID, customType, binding);
}

void InstallCobrelAnimation()
{
    if (gCobrelAnimation != nullptr)
        return;
    gCobrelAnimation = NewWithLabel<CobrelAnimation>(kMemAnimation);
    SetIAnimation(gCobrelAnimation);
}

void RemoveCobrelAnimation()
{
    if (gCobrelAnimation == nullptr)
        return;
    if (GetIAnimation() == gCobrelAnimation)
        SetIAnimation(nullptr);
    DeleteWithLabel(std::exchange(gCobrelAnimation, nullptr), kMemAnimation);
}
