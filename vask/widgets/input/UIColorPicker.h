// A colour field over the texture widget on the same object: at start it
// paints a hue band from left to right and a brightness ramp from bottom
// (black) to top (white); a press, drag or controller pan picks the colour
// under the pointer, moves an optional marker there and runs the change
// callbacks. A colour selected in code finds its nearest point on the field.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Vector2.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"

namespace LudraEngine
{
class AnimationCurve;
class Texture2D;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UICamera;
class UITexture;
class UIWidget;

class UIColorPicker : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The generated texture is at most this wide and high.
    static constexpr int32_t kMaxSide = 2048;

    KELTO_MEMBER(LudraEngine::Color, value);
    KELTO_MEMBER(UIWidget*, selectionWidget);
    KELTO_MEMBER(EventDelegate::List*, onChange);
    // The picker whose callbacks run, else null.
    KELTO_STATIC_MEMBER(UIColorPicker*, current);

    KELTO_METHOD_DECL(void, Ctor, ());
    // The field's colour at (x, y), both 0 to 1 from the bottom left.
    KELTO_METHOD_DECL(static LudraEngine::Color, Sample, (float x, float y));
    // The nearest point of the field to the colour, selected.
    KELTO_OVERLOAD_DECL(LudraEngine::Vector2, Select, (LudraEngine::Color c));
    KELTO_OVERLOAD_DECL(void, Select, (LudraEngine::Vector2 v));
    // The picked point, both parts 0 to 1.
    LudraEngine::Vector2 Picked() const { return mPos; }

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, OnPress, (bool pressed));
    KELTO_METHOD_DECL(void, OnDrag, (LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(void, OnPan, (LudraEngine::Vector2 delta));

private:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(UITexture*, mUITex, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Texture2D*, mTex, WEXO_STATE);
    KELTO_MEMBER(UICamera*, mCam, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector2, mPos, WEXO_STATE);
    KELTO_MEMBER(int32_t, mWidth, WEXO_STATE);
    KELTO_MEMBER(int32_t, mHeight, WEXO_STATE);
    KELTO_STATIC_MEMBER(LudraEngine::AnimationCurve*, mRed);
    KELTO_STATIC_MEMBER(LudraEngine::AnimationCurve*, mGreen);
    KELTO_STATIC_MEMBER(LudraEngine::AnimationCurve*, mBlue);

    void Pick();
    // flatten: the marker's world point loses its depth.
    void PlaceMarker(float depth, bool flatten);
    void Notify();
};
}  // namespace vask::widgets
