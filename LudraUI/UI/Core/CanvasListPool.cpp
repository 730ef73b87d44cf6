/*
 * Lends canvas lists from one shared pool, made at the first Get or Release; a borrower must stop
 * using a list once it is released.
 */
#include "LudraUI/UI/Core/CanvasListPool.h"

namespace LudraEngine::UI
{
CanvasListPool::Pool* CanvasListPool::ThePool()
{
    if (s_CanvasListPool == nullptr)
        s_CanvasListPool = NewClearingListPool<CanvasList>();
    return s_CanvasListPool;
}

CanvasListPool::CanvasList* CanvasListPool::Get()
{
    return ThePool()->Get();
}

void CanvasListPool::Release(CanvasList* toRelease)
{
    ThePool()->Release(toRelease);
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::CanvasListPool)
