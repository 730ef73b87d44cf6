// A drop-down list of text items: a touch on the object that carries it
// builds, on the fly, labels on a background sprite with a highlight, placed
// below or above the object and kept inside the panel; touching an item
// stores it as the value, notifies the change listeners and closes the list
// with a short fade. One list is open at a time in the whole game, and it
// counts as open until its fade has ended.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Font.h"
#include "LudraEngine/KeyCode.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"
#include "vask/widgets/interaction/UIWidgetContainer.h"
#include "vask/widgets/text/WexoText.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::widgets
{
class UIAtlas;
class UIFont;
class UILabel;
class UIPanel;
class UISprite;
class UIWidget;

class UIPopupList : public UIWidgetContainer
{
    KELTO_SCRIPT_CLASS(UIWidgetContainer)
public:
    using GameObject = LudraEngine::GameObject;
    using Strings = System::Collections::Generic::List<System::String*>;
    using Objects = System::Collections::Generic::List<System::Object*>;
    using Labels = System::Collections::Generic::List<UILabel*>;
    using LegacyEvent = Kelto::Delegate<void(System::String*)>;

    enum class Position : int32_t
    {
        Auto = 0,
        Above = 1,
        Below = 2,
    };
    enum class OpenOn : int32_t
    {
        ClickOrTap = 0,
        RightClick = 1,
        DoubleClick = 2,
        Manual = 3,
    };

    // The list that is open, or whose change notifications are running.
    KELTO_STATIC_MEMBER(UIPopupList*, current);
    // Seconds of every opening and closing animation.
    static constexpr float animSpeed = 0.15f;

    KELTO_MEMBER(UIAtlas*, atlas);
    KELTO_MEMBER(UIFont*, bitmapFont);
    KELTO_MEMBER(LudraEngine::Font*, trueTypeFont);
    KELTO_MEMBER(int32_t, fontSize);
    KELTO_MEMBER(LudraEngine::FontStyle, fontStyle);
    KELTO_MEMBER(System::String*, backgroundSprite);
    KELTO_MEMBER(System::String*, highlightSprite);
    KELTO_MEMBER(Position, position);
    KELTO_MEMBER(WexoText::Alignment, alignment);
    KELTO_MEMBER(Strings*, items);
    KELTO_MEMBER(Objects*, itemData);
    KELTO_MEMBER(LudraEngine::Vector2, padding);
    KELTO_MEMBER(LudraEngine::Color, textColor);
    KELTO_MEMBER(LudraEngine::Color, backgroundColor);
    KELTO_MEMBER(LudraEngine::Color, highlightColor);
    KELTO_MEMBER(bool, isAnimated);
    KELTO_MEMBER(bool, isLocalized);
    KELTO_MEMBER(OpenOn, openOn);
    KELTO_MEMBER(EventDelegate::List*, onChange);

protected:
    KELTO_MEMBER(System::String*, mSelectedItem, WEXO_STORED);
    KELTO_MEMBER(UIPanel*, mPanel, WEXO_STATE);
    KELTO_MEMBER(UISprite*, mBackground, WEXO_STATE);
    KELTO_MEMBER(UISprite*, mHighlight, WEXO_STATE);
    KELTO_MEMBER(UILabel*, mHighlightedLabel, WEXO_STATE);
    KELTO_MEMBER(Labels*, mLabelList, WEXO_STATE);
    KELTO_MEMBER(float, mBgBorder, WEXO_STATE);
    KELTO_MEMBER(GameObject*, mSelection, WEXO_STATE);
    KELTO_MEMBER(int32_t, mOpenFrame, WEXO_STATE);

private:
    // Older settings, converted when the list is enabled or started.
    KELTO_MEMBER(GameObject*, eventReceiver, WEXO_STORED);
    KELTO_MEMBER(System::String*, functionName, WEXO_STORED);
    KELTO_MEMBER(float, textScale, WEXO_STORED);
    KELTO_MEMBER(UIFont*, font, WEXO_STORED);
    KELTO_MEMBER(UILabel*, textLabel, WEXO_STORED);
    KELTO_MEMBER(LegacyEvent*, mLegacyEvent, WEXO_STATE);
    KELTO_MEMBER(bool, mExecuting, WEXO_STATE);
    KELTO_MEMBER(bool, mUseDynamicFont, WEXO_STORED);
    KELTO_MEMBER(bool, mTweening, WEXO_STATE);
    // The running coroutines, so that they can be stopped.
    KELTO_MEMBER(System::Collections::IEnumerator*, mCloseWatch, WEXO_STATE);
    KELTO_MEMBER(System::Collections::IEnumerator*, mFollow, WEXO_STATE);

public:
    // The object that opened the list.
    KELTO_MEMBER(GameObject*, source, WEXO_PUBLIC_STATE);

protected:
    // The root of the open list's widgets; none while closed.
    KELTO_STATIC_MEMBER(GameObject*, mChild);
    // Unscaled time at which the last closed list has faded out.
    KELTO_STATIC_MEMBER_DECL(float, mFadeOutComplete);

public:
    KELTO_METHOD_DECL(void, Ctor, ());

    // Open while its items exist, and until the fade of a closed one ends.
    KELTO_STATIC_PROPERTY_GET_DECL(bool, isOpen, ;)
    // Setting a value that is not none notifies, the same value again too.
    KELTO_PROPERTY_DECL(System::String*, value, { return mSelectedItem; }, ;)
    KELTO_PROPERTY_DECL(System::String*, selection, { return mSelectedItem; }, { set_value(value); })
    // The data of the value's item, none when it has none.
    KELTO_PROPERTY_GET_DECL(System::Object*, data, ;)
    KELTO_PROPERTY_GET_DECL(bool, isColliderEnabled, ;)
    KELTO_PROPERTY_GET_DECL(bool, isValid, { return bitmapFont != nullptr || trueTypeFont != nullptr; })
    KELTO_PROPERTY_GET_DECL(int32_t, activeFontSize, ;)
    KELTO_PROPERTY_GET_DECL(float, activeFontScale, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Object*, ambigiousFont, ;, ;)
    KELTO_PROPERTY_DECL(LegacyEvent*, onSelectionChange, { return mLegacyEvent; }, { mLegacyEvent = value; })

    KELTO_METHOD_DECL(void, Clear, ());
    KELTO_OVERLOAD_DECL(void, AddItem, (System::String * text)) { AddItem(text, nullptr); }
    KELTO_OVERLOAD_DECL(void, AddItem, (System::String * text, System::Object* data));
    // The first match goes, with its data.
    KELTO_METHOD_DECL(void, RemoveItem, (System::String * text));
    KELTO_METHOD_DECL(void, RemoveItemByData, (System::Object * data));

    KELTO_METHOD_DECL(void, Show, ());
    KELTO_METHOD_DECL(void, CloseSelf, ());
    KELTO_METHOD_DECL(static void, Close, ());

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDisable, ()) { CloseSelf(); }
    KELTO_METHOD_DECL(void, OnLocalize, ());
    KELTO_METHOD_DECL(void, OnValidate, ());
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, OnDoubleClick, ());
    KELTO_METHOD_DECL(void, OnSelect, (bool isSelected));
    KELTO_METHOD_DECL(void, OnKey, (LudraEngine::KeyCode key));
    KELTO_METHOD_DECL(void, OnNavigate, (LudraEngine::KeyCode key));
    KELTO_METHOD_DECL(void, OnItemHover, (GameObject * go, bool isOver));
    KELTO_METHOD_DECL(void, OnItemPress, (GameObject * go, bool isPressed));

protected:
    KELTO_METHOD_DECL(void, TriggerCallbacks, ());
    KELTO_METHOD_DECL(void, Highlight, (UILabel * lbl, bool instant));
    KELTO_METHOD_DECL(void, Select, (UILabel * lbl, bool instant)) { Highlight(lbl, instant); }
    KELTO_METHOD_DECL(LudraEngine::Vector3, GetHighlightPosition, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, UpdateTweenPosition, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, CloseIfUnselected, ());
    KELTO_METHOD_DECL(void, AnimateColor, (UIWidget * widget));
    KELTO_METHOD_DECL(void, AnimatePosition, (UIWidget * widget, bool placeAbove, float bottom));
    KELTO_METHOD_DECL(void, AnimateScale, (UIWidget * widget, bool placeAbove, float bottom));
    KELTO_METHOD_DECL(void, Animate, (UIWidget * widget, bool placeAbove, float bottom));

private:
    void StopCloseWatch();
    // The steps of Show past the checks: the labels, their colliders, the
    // sizes and the placement.
    float AddLabels(LudraEngine::GameObject* list, float bx, float labelHeight, float& width);
    void Place(LudraEngine::Transform* t, LudraEngine::Vector3 min, LudraEngine::Vector3 max, bool placeAbove,
               float by);
};
KELTO_ENUM(UIPopupList::Position)
KELTO_ENUM(UIPopupList::OpenOn)
}  // namespace vask::widgets
