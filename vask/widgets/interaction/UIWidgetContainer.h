// The common base of the toolkit's controls (colour buttons, toggles, bars,
// grids, tables, pop-up lists): nothing of its own, so that code can tell a
// control from any other behaviour.
#pragma once

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class GameObject;
}  // namespace LudraEngine

namespace vask::widgets
{
// Switches the collider that takes the object's touches (its 3D collider,
// else its 2D one, as UICamera::HasCollider reads them); false with neither.
bool SetColliderEnabled(LudraEngine::GameObject* go, bool value);
// Switches off every collider, 3D and 2D, on the object and under it.
void DisableCollidersInChildren(LudraEngine::GameObject* go);

class UIWidgetContainer : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};
}  // namespace vask::widgets
