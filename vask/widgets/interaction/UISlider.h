// Sliders turn a progress bar into an input: a touch on the background sets
// the value under the finger, a dragged thumb moves it by the finger's travel
// without a jump. Scroll bars slide a bar whose size is the visible share of
// the scrolled content. Both convert an older stored layout once (Upgrade).
#pragma once

#include "vask/widgets/interaction/UIProgressBar.h"

namespace LudraEngine
{
class GameObject;
}  // namespace LudraEngine

namespace vask::widgets
{
class UISlider : public UIProgressBar
{
    KELTO_SCRIPT_CLASS(UIProgressBar)
public:
    enum class Direction : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Upgraded = 2,
    };

private:
    KELTO_MEMBER(LudraEngine::Transform*, foreground, WEXO_STORED);
    KELTO_MEMBER(float, rawValue, WEXO_STORED);
    KELTO_MEMBER(Direction, direction, WEXO_STORED);

protected:
    KELTO_MEMBER(bool, mInverted, WEXO_STORED);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    // Obsolete: "Use 'value' instead" (the registry keeps no attributes).
    KELTO_PROPERTY_DECL(float, sliderValue, { return get_value(); }, { set_value(value); })
    // Obsolete: "Use 'fillDirection' instead"; older data only, the fill
    // direction says it now.
    KELTO_PROPERTY_DECL(bool, inverted, { return get_isInverted(); }, { (void)value; })

    KELTO_METHOD_DECL(void, Upgrade, ()) override;
    KELTO_METHOD_DECL(void, OnStart, ()) override;
    KELTO_METHOD_DECL(void, OnPan, (LudraEngine::Vector2 delta)) override;
    KELTO_METHOD_DECL(void, OnPressBackground, (LudraEngine::GameObject * go, bool isPressed));
    KELTO_METHOD_DECL(void, OnDragBackground, (LudraEngine::GameObject * go, LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(void, OnPressForeground, (LudraEngine::GameObject * go, bool isPressed));
    KELTO_METHOD_DECL(void, OnDragForeground, (LudraEngine::GameObject * go, LudraEngine::Vector2 delta));

protected:
    KELTO_PROPERTY_GET_DECL(bool, isColliderEnabled, ;)
    // Hooks the press and drag handlers of the foreground side to go's listener.
    void ListenToForeground(LudraEngine::GameObject* go);
    // The touch handlers' gate; remembers the camera that saw the touch.
    bool TakesTouch();
};

class UIScrollBar : public UISlider
{
    KELTO_SCRIPT_CLASS(UISlider)
public:
    enum class Direction : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Upgraded = 2,
    };

protected:
    KELTO_MEMBER(float, mSize, WEXO_STORED);

private:
    KELTO_MEMBER(float, mScroll, WEXO_STORED);
    KELTO_MEMBER(Direction, mDir, WEXO_STORED);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    // Obsolete: "Use 'value' instead".
    KELTO_PROPERTY_DECL(float, scrollValue, { return get_value(); }, { set_value(value); })
    KELTO_PROPERTY_DECL(float, barSize, { return mSize; }, ;)

    KELTO_METHOD_DECL(void, Upgrade, ()) override;
    KELTO_METHOD_DECL(void, OnStart, ()) override;
    KELTO_METHOD_DECL(float, LocalToValue, (LudraEngine::Vector2 localPos)) override;
    KELTO_METHOD_DECL(void, ForceUpdate, ()) override;
};
KELTO_ENUM(UISlider::Direction)
KELTO_ENUM(UIScrollBar::Direction)
}  // namespace vask::widgets
