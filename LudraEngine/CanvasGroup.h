// The script-facing canvas group: the flags a subtree of the canvas
// interface inherits, read by raycasters and input modules.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/ICanvasRaycastFilter.h"
#include "LudraEngine/Vector2.h"

namespace LudraEngine
{
class Camera;

class CanvasGroup : public Component, public ICanvasRaycastFilter
{
    KELTO_SCRIPT_CLASS(Component)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ICanvasRaycastFilter>()))
public:
    KELTO_PROPERTY_GET_DECL(bool, interactable, ;)
    KELTO_PROPERTY_GET_DECL(bool, blocksRaycasts, ;)
    KELTO_PROPERTY_GET_DECL(bool, ignoreParentGroups, ;)
    // Whether ray casts stop here; the point and camera are not used.
    KELTO_METHOD_DECL(bool, IsRaycastLocationValid, (Vector2 sp, Camera* eventCamera)) override
    {
        (void)sp;
        (void)eventCamera;
        return get_blocksRaycasts();
    }
};
}  // namespace LudraEngine
