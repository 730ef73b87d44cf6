// The older way of placing an object: at a side or corner of a reference
// rectangle (the camera's screen, a container's widgets or its panel's clip
// region) with a pixel offset and one relative to the rectangle's size. It
// runs every frame, or once and again after each screen resize, and waits
// while an animation on its object plays. Prefabs still carry it.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector2.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class Animation;
class Camera;
class GameObject;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIRoot;
class UIWidget;

class UIAnchor : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // A stored value outside the table places at the centre.
    enum class Side : int32_t
    {
        BottomLeft = 0,
        Left = 1,
        TopLeft = 2,
        Top = 3,
        TopRight = 4,
        Right = 5,
        BottomRight = 6,
        Bottom = 7,
        Center = 8,
    };

    KELTO_MEMBER(LudraEngine::Camera*, uiCamera);
    KELTO_MEMBER(LudraEngine::GameObject*, container);
    KELTO_MEMBER(Side, side);
    KELTO_MEMBER(bool, runOnlyOnce);
    KELTO_MEMBER(LudraEngine::Vector2, relativeOffset);
    KELTO_MEMBER(LudraEngine::Vector2, pixelOffset);
    // Older prefabs name the container by its widget; moved at start.
    KELTO_MEMBER(UIWidget*, widgetContainer);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());

private:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Animation*, mAnim, WEXO_STATE);
    KELTO_MEMBER(UIRoot*, mRoot, WEXO_STATE);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);
    KELTO_METHOD_DECL(void, ScreenSizeChanged, ());
};
KELTO_ENUM(UIAnchor::Side)
}  // namespace vask::widgets
