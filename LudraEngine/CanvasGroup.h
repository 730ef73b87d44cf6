// The script-facing canvas group: the flags a subtree of the canvas
// interface inherits, read by raycasters and input modules.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector2.h"

namespace LudraEngine
{
class Camera;

class CanvasGroup : public Component
{
    KELTO_SCRIPT_CLASS(Component)
public:
    KELTO_PROPERTY_GET_DECL(bool, interactable, ;)
    KELTO_PROPERTY_GET_DECL(bool, blocksRaycasts, ;)
    KELTO_PROPERTY_GET_DECL(bool, ignoreParentGroups, ;)
    // Whether ray casts stop here; the point and camera are not used.
    KELTO_METHOD_DECL(bool, IsRaycastLocationValid, (Vector2 sp, Camera* eventCamera))
    {
        (void)sp;
        (void)eventCamera;
        return get_blocksRaycasts();
    }
};
}  // namespace LudraEngine
