// The immediate-mode controls game code draws inside OnGUI: labels, boxes,
// buttons, toggles, groups, horizontal sliders and the touch-screen text
// field, with the skin in use; and the slider's whole behaviour (its
// handler, its per-control state and the clock its page repeat runs on).
#pragma once

#include "LudraEngine/Event.h"
#include "LudraEngine/GUIContent.h"
#include "LudraEngine/GUISkin.h"
#include "LudraEngine/GUIStyle.h"
#include "LudraEngine/GUIUtility.h"
#include "LudraEngine/Rect.h"
#include "Runtime/Kelto/System/DateTime.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
class GUI : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // A window's function, given the window's ID.
    using WindowFunction = Kelto::Delegate<void(int32_t)>;

    // The text field that last opened the on-screen keyboard; -1 for none.
    KELTO_STATIC_MEMBER_DECL(int32_t, hotTextField, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(GUISkin*, s_Skin, .Flags(Kelto::kFieldPrivate));
    // Each kind of control its own hint, so kinds never take each other's IDs.
    KELTO_STATIC_MEMBER_DECL(int32_t, boxHash, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER_DECL(int32_t, toggleHash, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER_DECL(int32_t, sliderHash, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER_DECL(int32_t, beginGroupHash, .Flags(Kelto::kFieldPrivate));
    // The slider's page repeat: when the next step may come, and on which
    // side of the thumb the held trough is (-1, 0 none, 1).
    KELTO_STATIC_MEMBER(System::DateTime, nextScrollStepTime, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(int32_t, scrollTroughSide, .Flags(Kelto::kFieldPrivate));

    // Both refuse outside OnGUI; a null or destroyed skin sets the default one.
    KELTO_STATIC_PROPERTY_DECL(GUISkin*, skin, ;, ;)
    // Reset to white, true and false at the start of every OnGUI call.
    KELTO_STATIC_PROPERTY_DECL(Color, color, ;, ;)
    KELTO_STATIC_PROPERTY_DECL(bool, changed, ;, ;)
    // While false, controls draw but do not react.
    KELTO_STATIC_PROPERTY_DECL(bool, enabled, ;, ;)

    KELTO_STATIC_OVERLOAD_DECL(void, Label, (Rect position, System::String* text));
    KELTO_STATIC_OVERLOAD_DECL(void, Label, (Rect position, GUIContent* content, GUIStyle* style));
    // Draws on Repaint only, yet takes its ID on every event.
    KELTO_METHOD_DECL(static void, Box, (Rect position, GUIContent* content, GUIStyle* style));
    // True once: on the release inside after a press inside, or space with focus.
    KELTO_STATIC_OVERLOAD_DECL(bool, Button, (Rect position, System::String* text));
    KELTO_STATIC_OVERLOAD_DECL(bool, Button, (Rect position, GUIContent* content, GUIStyle* style));
    KELTO_METHOD_DECL(static bool, Toggle, (Rect position, bool value, GUIContent* content, GUIStyle* style));
    KELTO_METHOD_DECL(static float, HorizontalSlider,
                      (Rect position, float value, float leftValue, float rightValue, GUIStyle* slider,
                       GUIStyle* thumb));
    KELTO_METHOD_DECL(static float, Slider,
                      (Rect position, float value, float size, float start, float end, GUIStyle* slider,
                       GUIStyle* thumb, bool horiz, int32_t id));
    // Until EndGroup, coordinates are relative to the group's corner and
    // drawing is clipped to it.
    KELTO_STATIC_OVERLOAD_DECL(void, BeginGroup, (Rect position));
    KELTO_STATIC_OVERLOAD_DECL(void, BeginGroup, (Rect position, GUIContent* content, GUIStyle* style));
    KELTO_METHOD_DECL(static void, EndGroup, ());
    // The touch-screen text field; the caller reads the result from the
    // content's text. A null secure text: not a password field.
    KELTO_METHOD_DECL(static void, DoTextField,
                      (Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                       GUIStyle* style, System::String* secureText, char16_t maskChar));
    // The mask on Repaint and MouseDown, the password otherwise.
    KELTO_METHOD_DECL(static System::String*, PasswordFieldGetStrToShow, (System::String* password, char16_t maskChar));
    // The engine's window code runs a window's function through this, on the
    // window's own layout cache and with the window's skin; a forced
    // rectangle fixes the window's layout size.
    KELTO_METHOD_DECL(static void, CallWindowDelegate,
                      (WindowFunction * func, int32_t id, GUISkin* _skin, int32_t forceRect, float width,
                       float height, GUIStyle* style));

    KELTO_METHOD_DECL(static System::DateTime, get_nextScrollStepTime, ()) { return nextScrollStepTime; }
    KELTO_METHOD_DECL(static void, set_nextScrollStepTime, (System::DateTime value)) { nextScrollStepTime = value; }
    KELTO_METHOD_DECL(static int32_t, get_scrollTroughSide, ()) { return scrollTroughSide; }
    KELTO_METHOD_DECL(static void, set_scrollTroughSide, (int32_t value)) { scrollTroughSide = value; }
    // Always true here: sliders with a thumb size page on a trough press.
    KELTO_METHOD_DECL(static bool, get_usePageScrollbars, ());
    KELTO_METHOD_DECL(static void, InternalRepaintEditorWindow, ());

private:
    KELTO_METHOD_DECL(static void, INTERNAL_set_color, (Color& value));
    KELTO_METHOD_DECL(static void, INTERNAL_get_color, (Color& value));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_DoLabel, (Rect& position, GUIContent* content, void* style));
    KELTO_METHOD_DECL(static bool, INTERNAL_CALL_DoButton, (Rect& position, GUIContent* content, void* style));
    KELTO_METHOD_DECL(static bool, INTERNAL_CALL_DoToggle,
                      (Rect& position, int32_t id, bool value, GUIContent* content, void* style));
    // Tells the input manager a text field holds the keyboard focus; the
    // player loop resets the axes in the frame that first happens.
    KELTO_METHOD_DECL(static void, Internal_NoteTextFieldFocus, ());
    static Event* CurrentEvent();
};

// A slider's memory between events, kept per control ID.
class SliderState : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The pointer along the slider when dragging began, from its start edge.
    KELTO_MEMBER(float, dragStartPos);
    KELTO_MEMBER(float, dragStartValue);
    KELTO_MEMBER(bool, isDragging);
};

// The local time at start-up plus the real time since: it moves with the
// engine's clock and never jumps with a calendar change.
class SystemClock : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_MEMBER(System::DateTime, s_Start, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(bool, s_Started, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_PROPERTY_GET_DECL(System::DateTime, now, ;)
};

// One slider call: draws the trough and thumb, takes the pointer on a
// press, drags the thumb, pages while the trough is held.
struct SliderHandler
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(Rect, position, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, currentValue, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, size, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, start, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, end, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(GUIStyle*, slider, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(GUIStyle*, thumb, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, horiz, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, id, .Flags(Kelto::kFieldPrivate));

    void Ctor(Rect inPosition, float inCurrentValue, float inSize, float inStart, float inEnd, GUIStyle* inSlider,
              GUIStyle* inThumb, bool inHoriz, int32_t inId);
    // The new value.
    KELTO_METHOD_DECL(float, Handle, ());

    KELTO_METHOD_DECL(Rect, ThumbRect, ());
    // The thumb's rectangle grown to at least 12 x 12 about its centre.
    KELTO_METHOD_DECL(Rect, ThumbSelectionRect, ());
    KELTO_METHOD_DECL(float, ClampedCurrentValue, ());
    KELTO_METHOD_DECL(float, ValuesPerPixel, ());

private:
    KELTO_METHOD_DECL(float, OnMouseDown, ());
    KELTO_METHOD_DECL(float, OnMouseDrag, ());
    KELTO_METHOD_DECL(float, OnMouseUp, ());
    KELTO_METHOD_DECL(float, OnRepaint, ());
    KELTO_METHOD_DECL(EventType, CurrentEventType, ());
    KELTO_METHOD_DECL(int32_t, CurrentScrollTroughSide, ());
    KELTO_METHOD_DECL(bool, IsEmptySlider, ()) { return start == end; }
    KELTO_METHOD_DECL(bool, SupportsPageMovements, ());
    KELTO_METHOD_DECL(float, PageMovementValue, ());
    KELTO_METHOD_DECL(float, PageUpMovementBound, ());
    KELTO_METHOD_DECL(void, StartDraggingWithValue, (float dragStartValue));
    KELTO_METHOD_DECL(LudraEngine::SliderState*, SliderState, ());
    KELTO_METHOD_DECL(float, ValueForCurrentMousePosition, ());
    KELTO_METHOD_DECL(float, Clamp, (float value));
    KELTO_METHOD_DECL(float, MinValue, ());
    KELTO_METHOD_DECL(float, MaxValue, ());
    KELTO_METHOD_DECL(float, MousePosition, ());
    KELTO_METHOD_DECL(float, ThumbSize, ());
    KELTO_METHOD_DECL(Rect, HorizontalThumbRect, ());
    KELTO_METHOD_DECL(Rect, VerticalThumbRect, ());
};
}  // namespace LudraEngine
