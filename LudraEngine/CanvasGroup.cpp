/*
 * Reads the canvas group's three flags straight from the engine on each call, with nothing cached
 * on the script side.
 */
#include "LudraEngine/CanvasGroup.h"

#include "LudraEngine/Camera.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/LudraEngineAssembly.h"

namespace LudraEngine
{
bool CanvasGroup::get_interactable()
{
    LUDRA_ICALL(fn, bool (*)(CanvasGroup*), "LudraEngine.CanvasGroup::get_interactable()");
    return fn(this);
}

// IsRaycastLocationValid returns this value as its whole answer, so a change here also changes how
// the group filters ray casts.
bool CanvasGroup::get_blocksRaycasts()
{
    LUDRA_ICALL(fn, bool (*)(CanvasGroup*), "LudraEngine.CanvasGroup::get_blocksRaycasts()");
    return fn(this);
}

bool CanvasGroup::get_ignoreParentGroups()
{
    LUDRA_ICALL(fn, bool (*)(CanvasGroup*), "LudraEngine.CanvasGroup::get_ignoreParentGroups()");
    return fn(this);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::ICanvasRaycastFilter)
KELTO_DEFINE(LudraEngine::CanvasGroup)
