/*
 * Answers whether a canvas component counts as live, stopping at the first of three checks that
 * fails.
 */
#include "LudraUI/EventSystems/UIBehaviour.h"

#include "LudraEngine/GameObject.h"

namespace LudraEngine::EventSystems
{
bool UIBehaviour::IsActive()
{
    return get_enabled() && get_isActiveAndEnabled() && get_gameObject()->get_activeInHierarchy();
}
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::UIBehaviour)
