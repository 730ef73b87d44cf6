// The older way of sizing an object: a sprite, a widget, a panel's clip
// region or else the transform's scale becomes a multiple of a reference
// rectangle's size (the camera's screen, a container's widgets or its
// panel's clip region) in one of several fitting styles. It runs every
// frame, or once and again after each screen resize, and waits while an
// animation on its object plays. Prefabs still carry it.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Rect.h"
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
class UIPanel;
class UIRoot;
class UISprite;
class UIWidget;

class UIStretch : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // A stored value outside the table does nothing, as None.
    enum class Style : int32_t
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        Both = 3,
        BasedOnHeight = 4,
        FillKeepingRatio = 5,
        FitInternalKeepingRatio = 6,
    };

    KELTO_MEMBER(LudraEngine::Camera*, uiCamera);
    KELTO_MEMBER(LudraEngine::GameObject*, container);
    KELTO_MEMBER(Style, style);
    KELTO_MEMBER(bool, runOnlyOnce);
    KELTO_MEMBER(LudraEngine::Vector2, relativeSize);
    KELTO_MEMBER(LudraEngine::Vector2, initialSize);
    KELTO_MEMBER(LudraEngine::Vector2, borderPadding);
    // Older prefabs name the container by its widget; moved at start.
    KELTO_MEMBER(UIWidget*, widgetContainer);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());

private:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(UIWidget*, mWidget, WEXO_STATE);
    KELTO_MEMBER(UISprite*, mSprite, WEXO_STATE);
    KELTO_MEMBER(UIPanel*, mPanel, WEXO_STATE);
    KELTO_MEMBER(UIRoot*, mRoot, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Animation*, mAnim, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Rect, mRect, WEXO_STATE);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);
    KELTO_METHOD_DECL(void, ScreenSizeChanged, ());
};
KELTO_ENUM(UIStretch::Style)
}  // namespace vask::widgets
