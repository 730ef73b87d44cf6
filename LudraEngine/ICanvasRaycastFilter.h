// What a canvas component implements to veto pointer hits on the graphics
// at and below it: a graphic's hit test asks every filter from its own game
// object up to the root.
#pragma once

#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class Camera;

class ICanvasRaycastFilter
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual bool, IsRaycastLocationValid, (Vector2 sp, Camera* eventCamera)) = 0;

protected:
    ~ICanvasRaycastFilter() = default;
};
}  // namespace LudraEngine
