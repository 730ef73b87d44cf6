/*
 * Lends out component lists from a single shared pool that whichever of Get or Release runs first
 * creates, so callers need no setup step.
 */
#include "LudraUI/UI/Core/ComponentListPool.h"

namespace LudraEngine::UI
{
ComponentListPool::Pool* ComponentListPool::ThePool()
{
    if (s_ComponentListPool == nullptr)
        s_ComponentListPool = NewClearingListPool<ComponentList>();
    return s_ComponentListPool;
}

ComponentListPool::ComponentList* ComponentListPool::Get()
{
    return ThePool()->Get();
}

void ComponentListPool::Release(ComponentList* toRelease)
{
    ThePool()->Release(toRelease);
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::ComponentListPool)
