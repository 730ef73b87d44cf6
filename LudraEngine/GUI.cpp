/*
 * Draws immediate-mode controls and answers the current event for them. Labels, buttons and
 * toggles are handed to the engine, while boxes, groups, text fields and sliders handle the event
 * here. What must last between events sits in state objects looked up by control ID, or in statics
 * such as the page timing the sliders share. A slider call fills a handler that dispatches on the
 * event type: a press takes the hot control, and later drags, page steps and the release depend on
 * still holding it. BeginGroup and EndGroup must be paired, since they push and pop a clip.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/GUI.h"

#include "LudraEngine/Event.h"
#include "LudraEngine/GUILayout.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/TextEditor.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/TouchScreenKeyboard.h"

namespace LudraEngine
{
namespace
{
constexpr float kMinimumThumbSelection = 12.0f;
// A held trough waits 250 ms after the press for its first repeat, then at least 30 ms between
// steps. The steps are taken in OnRepaint, so slow repainting spaces them further apart.
constexpr double kFirstPageStepMilliseconds = 250;
constexpr double kNextPageStepMilliseconds = 30;

// The text cut to maxLength characters (a negative one keeps it whole).
System::String* CutToLength(System::String* text, int32_t maxLength)
{
    // With a limit of 4, "abcdef" becomes "abcd"; a limit of 0 leaves an empty text, and null
    // passes through.
    if (text != nullptr && maxLength >= 0 && text->get_Length() > maxLength)
        return text->Substring(0, maxLength);
    return text;
}

// Half-open on both axes: a rectangle at x 10 with width 5 takes 10 but not 15, so two that touch
// never both claim a point on their shared edge.
bool Inside(const Rect& rect, Vector2 point)
{
    return point.x >= rect.get_x() && point.x < rect.get_xMax() && point.y >= rect.get_y() && point.y < rect.get_yMax();
}
}  // namespace

int32_t GUI::hotTextField = -1;
int32_t GUI::boxHash = 0x426f7801;
int32_t GUI::toggleHash = 0x546f6702;
int32_t GUI::sliderHash = 0x536c6403;
int32_t GUI::beginGroupHash = 0x47727004;

// Raises instead of returning null, so the callers can use the result unchecked.
Event* GUI::CurrentEvent()
{
    Event* event = Event::get_current();
    if (event == nullptr)
        Kelto::Raise<System::NullReferenceException>("No GUI event is current.");
    return event;
}

GUISkin* GUI::get_skin()
{
    GUIUtility::CheckOnGUI();
    return s_Skin;
}

void GUI::set_skin(GUISkin* value)
{
    GUIUtility::CheckOnGUI();
    // This equality also holds for a destroyed skin whose pointer is not null, which a plain
    // pointer test would let through.
    if (LudraEngine::Object::op_Equality(value, nullptr))
        value = GUIUtility::GetDefaultSkin();
    s_Skin = value;
    // Without a built-in skin the controls that read it raise the
    // null-reference error; the others still work.
    if (value != nullptr)
        value->MakeCurrent();
}

Color GUI::get_color()
{
    Color color;
    INTERNAL_get_color(color);
    return color;
}

void GUI::set_color(Color value)
{
    INTERNAL_set_color(value);
}

void GUI::INTERNAL_set_color(Color& value)
{
    LUDRA_ICALL(fn, void (*)(Color&), "LudraEngine.GUI::INTERNAL_set_color(LudraEngine.Color&)");
    fn(value);
}

void GUI::INTERNAL_get_color(Color& value)
{
    LUDRA_ICALL(fn, void (*)(Color&), "LudraEngine.GUI::INTERNAL_get_color(LudraEngine.Color&)");
    fn(value);
}

bool GUI::get_changed()
{
    LUDRA_ICALL(fn, bool (*)(), "LudraEngine.GUI::get_changed()");
    return fn();
}

void GUI::set_changed(bool value)
{
    LUDRA_ICALL(fn, void (*)(bool), "LudraEngine.GUI::set_changed(System.Boolean)");
    fn(value);
}

bool GUI::get_enabled()
{
    LUDRA_ICALL(fn, bool (*)(), "LudraEngine.GUI::get_enabled()");
    return fn();
}

void GUI::set_enabled(bool value)
{
    LUDRA_ICALL(fn, void (*)(bool), "LudraEngine.GUI::set_enabled(System.Boolean)");
    fn(value);
}

void GUI::Label(Rect position, System::String* text)
{
    // Reads s_Skin directly, without get_skin's OnGUI check, so a skin must have been set before.
    Label(position, GUIContent::Temp(text), s_Skin->get_label());
}

void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
{
    INTERNAL_CALL_DoLabel(position, content, GUIStyle::NativeOf(style));
}

void GUI::INTERNAL_CALL_DoLabel(Rect& position, GUIContent* content, void* style)
{
    LUDRA_ICALL(fn, void (*)(Rect&, GUIContent*, void*),
                "LudraEngine.GUI::INTERNAL_CALL_DoLabel(LudraEngine.Rect&,LudraEngine.GUIContent,System.IntPtr)");
    fn(position, content, style);
}

void GUI::Box(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    // Requested before the event type is tested, so the sequence of ID requests does not depend on
    // the event.
    const int32_t id = GUIUtility::GetControlID(boxHash, FocusType::Passive);
    if (CurrentEvent()->get_type() == EventType::Repaint)
        style->Draw(position, content, id, false);
}

bool GUI::Button(Rect position, System::String* text)
{
    return Button(position, GUIContent::Temp(text), s_Skin->get_button());
}

bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style)
{
    return INTERNAL_CALL_DoButton(position, content, GUIStyle::NativeOf(style));
}

bool GUI::INTERNAL_CALL_DoButton(Rect& position, GUIContent* content, void* style)
{
    LUDRA_ICALL(fn, bool (*)(Rect&, GUIContent*, void*),
                "LudraEngine.GUI::INTERNAL_CALL_DoButton(LudraEngine.Rect&,LudraEngine.GUIContent,System.IntPtr)");
    return fn(position, content, style);
}

bool GUI::Toggle(Rect position, bool value, GUIContent* content, GUIStyle* style)
{
    const int32_t id = GUIUtility::GetControlID(toggleHash, FocusType::Native, position);
    return INTERNAL_CALL_DoToggle(position, id, value, content, GUIStyle::NativeOf(style));
}

bool GUI::INTERNAL_CALL_DoToggle(Rect& position, int32_t id, bool value, GUIContent* content, void* style)
{
    LUDRA_ICALL(fn, bool (*)(Rect&, int32_t, bool, GUIContent*, void*),
                "LudraEngine.GUI::INTERNAL_CALL_DoToggle(LudraEngine.Rect&,System.Int32,System.Boolean,"
                "LudraEngine.GUIContent,System.IntPtr)");
    return fn(position, id, value, content, style);
}

float GUI::HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle* slider,
                            GUIStyle* thumb)
{
    const int32_t id = GUIUtility::GetControlID(sliderHash, FocusType::Native, position);
    // Size 0 means the value is a point, not a span: such a slider never pages, and a press on the
    // trough moves the value straight to the pointer.
    return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true, id);
}

float GUI::Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider, GUIStyle* thumb,
                  bool horiz, int32_t id)
{
    GUIUtility::CheckOnGUI();
    // The handler lives for this one call; a drag survives between calls only through the
    // SliderState kept under the ID.
    SliderHandler handler;
    handler.Ctor(position, value, size, start, end, slider, thumb, horiz, id);
    return handler.Handle();
}

void GUI::BeginGroup(Rect position)
{
    BeginGroup(position, GUIContent::get_none(), GUIStyle::get_none());
}

void GUI::BeginGroup(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    const int32_t id = GUIUtility::GetControlID(beginGroupHash, FocusType::Passive);
    // A group with neither content nor style only clips: it draws nothing and does not mark the
    // mouse as used.
    if (content != GUIContent::get_none() || style != GUIStyle::get_none())
    {
        Event* event = CurrentEvent();
        if (event->get_type() == EventType::Repaint)
            style->Draw(position, content, id, false);
        else if (position.Contains(event->get_mousePosition()))
            GUIUtility::set_mouseUsed(true);
    }
    // Pushed last because the drawing and the mouse test above use the surrounding coordinates, in
    // which position is given.
    GUIClip::Push(position, Vector2(), Vector2(), false);
}

void GUI::EndGroup()
{
    GUIClip::Pop();
}

void GUI::DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                      GUIStyle* style, System::String* secureText, char16_t maskChar)
{
    // Cut before the editor copies it, so the editor starts from text within the limit on every
    // event.
    content->set_text(CutToLength(content->get_text(), maxLength));
    GUIUtility::CheckOnGUI();
    // The editor outlives the call under the control ID, but the text, rectangle, style and mode
    // come from the caller and are written into it again each time.
    auto* editor = GUIStateObjects::Get<TextEditor>(id);
    editor->content->set_text(content->get_text());
    editor->SaveBackup();
    editor->position = position;
    editor->style = style;
    editor->multiline = multiline;
    editor->controlID = id;
    editor->ClampPos();
    Event* event = CurrentEvent();
    if (GUIUtility::get_keyboardControl() == id && event->get_type() != EventType::Layout)
        editor->UpdateScrollOffsetIfNeeded();

    switch (event->get_type())
    {
        case EventType::MouseDown:
        {
            if (!Inside(position, event->get_mousePosition()))
                break;
            GUIUtility::set_hotControl(id);
            // One field at a time owns the on-screen keyboard. Dropping the previous field's
            // reference stops that field from copying keyboard text on its next repaint.
            if (hotTextField != -1 && hotTextField != id)
                GUIStateObjects::Get<TextEditor>(hotTextField)->keyboardOnScreen = nullptr;
            hotTextField = id;
            if (GUIUtility::get_keyboardControl() != id)
                GUIUtility::set_keyboardControl(id);
            // A password field passes its real text here, because PasswordFieldGetStrToShow gives
            // the mask on MouseDown and the content may hold that mask.
            editor->keyboardOnScreen = TouchScreenKeyboard::Open(
                secureText != nullptr ? secureText : content->get_text(), TouchScreenKeyboardType::Default, true,
                multiline, secureText != nullptr);
            event->Use();
            break;
        }
        case EventType::Repaint:
        {
            // Every repaint starts with no text field focused: the focused
            // one says so again, and the frame it first does so, keys typed
            // into it stop reaching the axes.
            if (GUIUtility::get_keyboardControl() == id)
                Internal_NoteTextFieldFocus();
            if (TouchScreenKeyboard* keyboard = editor->keyboardOnScreen)
            {
                // The keyboard's text is taken over on every repaint while it is open, and cut
                // again because the keyboard was not given the limit.
                content->set_text(CutToLength(keyboard->get_text(), maxLength));
                if (keyboard->get_done())
                {
                    // Change is reported once, when typing is done: with the reference gone, later
                    // repaints skip this block.
                    editor->keyboardOnScreen = nullptr;
                    set_changed(true);
                }
            }
            System::String* shown = content->get_text();
            // The mask is made from the text just read from the keyboard and put in the content
            // only for the draw. The plain text must go back afterwards, since the caller reads
            // its result there.
            if (secureText != nullptr)
                content->set_text(PasswordFieldGetStrToShow(shown, maskChar));
            style->Draw(position, content, id, false);
            content->set_text(shown);
            break;
        }
        default:
            break;
    }
}

System::String* GUI::PasswordFieldGetStrToShow(System::String* password, char16_t maskChar)
{
    const EventType type = CurrentEvent()->get_type();
    if (type != EventType::Repaint && type != EventType::MouseDown)
        return password;
    // A null password counts as length 0 and gives an empty mask; on other events null itself is
    // returned above.
    const int32_t length = password != nullptr ? password->get_Length() : 0;
    System::String* mask = System::String::Allocate(length);
    for (int32_t i = 0; i < length; ++i)
        mask->MutableChars()[i] = maskChar;
    return mask;
}

void GUI::CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* _skin, int32_t forceRect, float width,
                             float height, GUIStyle* style)
{
    GUILayoutUtility::SelectIDList(id, true);
    // Saved before the window's skin replaces it and put back at the end, so the window's choice
    // does not leak into later controls.
    GUISkin* saved = get_skin();
    if (CurrentEvent()->get_type() == EventType::Layout)
    {
        GUILayoutOptions* options =
            forceRect != 0 ? LayoutOptions(GUILayout::Width(width), GUILayout::Height(height)) : nullptr;
        GUILayoutUtility::BeginWindow(id, style, options);
    }
    // A null skin is allowed here: set_skin turns it into the default one.
    set_skin(_skin);
    Kelto::NotNull(func)->Invoke(id);
    // Has to follow the window function, whose controls add the entries this pass lays out.
    if (CurrentEvent()->get_type() == EventType::Layout)
        GUILayoutUtility::Layout();
    set_skin(saved);
}

bool GUI::get_usePageScrollbars()
{
    LUDRA_ICALL(fn, bool (*)(), "LudraEngine.GUI::get_usePageScrollbars()");
    return fn();
}

void GUI::InternalRepaintEditorWindow()
{
    LUDRA_ICALL(fn, void (*)(), "LudraEngine.GUI::InternalRepaintEditorWindow()");
    fn();
}

void GUI::Internal_NoteTextFieldFocus()
{
    LUDRA_ICALL(fn, void (*)(), "LudraEngine.GUI::Internal_NoteTextFieldFocus()");
    fn();
}

// --- The clock ---

System::DateTime SystemClock::get_now()
{
    // The first call fixes the start once. If 5000 ms have run by then, the start is the local
    // time minus 5000 ms, and a call at 8000 ms returns the first result plus 3000 ms.
    const double realtime = double(Time::get_realtimeSinceStartup()) * 1000.0;
    if (!s_Started)
    {
        s_Start = System::DateTime::get_Now().AddMilliseconds(-realtime);
        s_Started = true;
    }
    return s_Start.AddMilliseconds(realtime);
}

// --- The slider ---

void SliderHandler::Ctor(Rect inPosition, float inCurrentValue, float inSize, float inStart, float inEnd,
                         GUIStyle* inSlider, GUIStyle* inThumb, bool inHoriz, int32_t inId)
{
    position = inPosition;
    currentValue = inCurrentValue;
    size = inSize;
    start = inStart;
    end = inEnd;
    slider = inSlider;
    thumb = inThumb;
    horiz = inHoriz;
    id = inId;
}

float SliderHandler::Handle()
{
    // Without both styles there is nothing to measure or draw, so the slider leaves the value
    // alone.
    if (slider == nullptr || thumb == nullptr)
        return currentValue;
    switch (CurrentEventType())
    {
        case EventType::MouseDown:
            return OnMouseDown();
        case EventType::MouseDrag:
            return OnMouseDrag();
        case EventType::MouseUp:
            return OnMouseUp();
        case EventType::Repaint:
            return OnRepaint();
        default:
            return currentValue;
    }
}

// A press on the thumb begins a drag without changing the value. A press on the trough either
// pages one step or moves the value to the pointer and drags from there.
float SliderHandler::OnMouseDown()
{
    Event* event = Event::get_current();
    if (!Inside(position, event->get_mousePosition()) || IsEmptySlider())
        return currentValue;
    // Cleared on each accepted press and set again only when paging starts, so OnRepaint can tell
    // a held trough (-1 or 1) from a drag (0).
    GUI::set_scrollTroughSide(0);
    GUIUtility::set_hotControl(id);
    event->Use();
    if (ThumbSelectionRect().Contains(event->get_mousePosition()))
    {
        StartDraggingWithValue(ClampedCurrentValue());
        return currentValue;
    }
    GUI::set_changed(true);
    if (SupportsPageMovements())
    {
        // Clears a flag left by an earlier drag, as OnMouseUp does not reset it; otherwise
        // OnMouseDrag would drag while the trough is held.
        SliderState()->isDragging = false;
        GUI::set_nextScrollStepTime(SystemClock::get_now().AddMilliseconds(kFirstPageStepMilliseconds));
        GUI::set_scrollTroughSide(CurrentScrollTroughSide());
        return PageMovementValue();
    }
    const float value = ValueForCurrentMousePosition();
    // The drag keeps the unclamped value and only the result is clamped. A press beyond an end
    // therefore stays aligned with the pointer when it moves back.
    StartDraggingWithValue(value);
    return Clamp(value);
}

float SliderHandler::OnMouseDrag()
{
    if (GUIUtility::get_hotControl() != id)
        return currentValue;
    LudraEngine::SliderState* state = SliderState();
    if (!state->isDragging)
        return currentValue;
    GUI::set_changed(true);
    Event::get_current()->Use();
    // Measured from where the drag began, not from the last event, so clamping and rounding do not
    // build up. At 10 pixels per unit, a drag from value 3 moved 20 pixels gives 5.
    return Clamp(state->dragStartValue + (MousePosition() - state->dragStartPos) / ValuesPerPixel());
}

float SliderHandler::OnMouseUp()
{
    if (GUIUtility::get_hotControl() == id)
    {
        Event::get_current()->Use();
        GUIUtility::set_hotControl(0);
    }
    return currentValue;
}

// Draws the slider, then, while its trough is held, takes the timed page steps. These need
// repaints because a still pointer sends no drag events.
float SliderHandler::OnRepaint()
{
    slider->Draw(position, GUIContent::get_none(), id);
    if (!IsEmptySlider())
        thumb->Draw(ThumbRect(), GUIContent::get_none(), id);
    const Vector2 mouse = Event::get_current()->get_mousePosition();
    if (GUIUtility::get_hotControl() != id || !Inside(position, mouse) || IsEmptySlider())
        return currentValue;
    if (ThumbRect().Contains(mouse))
    {
        // Paging stops once the thumb reaches the finger.
        if (GUI::get_scrollTroughSide() != 0)
            GUIUtility::set_hotControl(0);
        return currentValue;
    }
    // Asks for another repaint while the pointer is held off the thumb, even when the next step is
    // not yet due.
    GUI::InternalRepaintEditorWindow();
    const System::DateTime now = SystemClock::get_now();
    if (now.m_Ticks < GUI::get_nextScrollStepTime().m_Ticks)
        return currentValue;
    // Paging goes on only towards the side first pressed, so a thumb that has passed the pointer
    // does not step back. During a drag the stored side is 0, which never matches.
    if (CurrentScrollTroughSide() != GUI::get_scrollTroughSide())
        return currentValue;
    GUI::set_nextScrollStepTime(now.AddMilliseconds(kNextPageStepMilliseconds));
    if (SupportsPageMovements())
    {
        SliderState()->isDragging = false;
        GUI::set_changed(true);
        return PageMovementValue();
    }
    return ClampedCurrentValue();
}

EventType SliderHandler::CurrentEventType()
{
    return Event::get_current()->GetTypeForControl(id);
}

int32_t SliderHandler::CurrentScrollTroughSide()
{
    const Vector2 mouse = Event::get_current()->get_mousePosition();
    const Rect thumbRect = ThumbRect();
    const float along = horiz ? mouse.x : mouse.y;
    const float edge = horiz ? thumbRect.get_x() : thumbRect.get_y();
    // Comparing with the near edge is enough, since both callers have already handled a pointer on
    // the thumb.
    return along > edge ? 1 : -1;
}

bool SliderHandler::SupportsPageMovements()
{
    return size != 0 && GUI::get_usePageScrollbars();
}

float SliderHandler::PageMovementValue()
{
    // A page is nine tenths of the size, leaving some overlap: size 2 steps by 1.8, from 3 to 4.8.
    // On a reversed slider the step is negative, because moving along the track lowers the value.
    const float step = size * (start > end ? -1.0f : 1.0f) * 0.9f;
    const float value = MousePosition() > PageUpMovementBound() ? currentValue + step : currentValue - step;
    return Clamp(value);
}

// The thumb's far edge measured from the slider's start, to match MousePosition. A pointer beyond
// it pages forward, otherwise back.
float SliderHandler::PageUpMovementBound()
{
    const Rect thumbRect = ThumbRect();
    return horiz ? thumbRect.get_xMax() - position.get_x() : thumbRect.get_yMax() - position.get_y();
}

void SliderHandler::StartDraggingWithValue(float dragStartValue)
{
    LudraEngine::SliderState* state = SliderState();
    state->dragStartPos = MousePosition();
    state->dragStartValue = dragStartValue;
    state->isDragging = true;
}

LudraEngine::SliderState* SliderHandler::SliderState()
{
    return GUIStateObjects::Get<LudraEngine::SliderState>(id);
}

// Puts the thumb's middle under the pointer. For size 0, a range of 0 to 1, 90 pixels per unit and
// a 10-pixel thumb, a pointer at 50 gives (50 - 5) / 90 = 0.5.
float SliderHandler::ValueForCurrentMousePosition()
{
    const Rect thumbRect = ThumbRect();
    const float half = (horiz ? thumbRect.get_width() : thumbRect.get_height()) * 0.5f;
    return start + (MousePosition() - half) / ValuesPerPixel() - size * 0.5f;
}

float SliderHandler::Clamp(float value)
{
    return Mathf::Clamp(value, MinValue(), MaxValue());
}

float SliderHandler::ClampedCurrentValue()
{
    return Clamp(currentValue);
}

float SliderHandler::MinValue()
{
    return Mathf::Min(start, end);
}

// The value marks the lower end of a span of the given size, so a range of 0 to 10 with size 2
// stops at 8.
float SliderHandler::MaxValue()
{
    return Mathf::Max(start, end) - size;
}

float SliderHandler::MousePosition()
{
    const Vector2 mouse = Event::get_current()->get_mousePosition();
    return horiz ? mouse.x - position.get_x() : mouse.y - position.get_y();
}

// The thumb's length before any share for size is added: the style's fixed length, or its padding
// when that is 0.
float SliderHandler::ThumbSize()
{
    if (horiz)
        return thumb->get_fixedWidth() != 0 ? thumb->get_fixedWidth() : float(thumb->get_padding()->get_horizontal());
    return thumb->get_fixedHeight() != 0 ? thumb->get_fixedHeight() : float(thumb->get_padding()->get_vertical());
}

// Returns pixels per unit of value, so callers multiply to get pixels and divide to get values. A
// width of 110 without padding, a 10-pixel thumb and a range of 0 to 10 give 10. It is negative
// when start exceeds end, and equal ends would divide by zero, so presses and thumb drawing test
// IsEmptySlider first.
float SliderHandler::ValuesPerPixel()
{
    RectOffset* padding = slider->get_padding();
    if (horiz)
        return (position.get_width() - float(padding->get_horizontal()) - ThumbSize()) / (end - start);
    return (position.get_height() - float(padding->get_vertical()) - ThumbSize()) / (end - start);
}

Rect SliderHandler::ThumbRect()
{
    return horiz ? HorizontalThumbRect() : VerticalThumbRect();
}

// Gives small thumbs an easier target for a press; drawing still uses ThumbRect. A width of 4
// moves x by (4 - 12) * 0.5 = -4, so the centre stays put.
Rect SliderHandler::ThumbSelectionRect()
{
    Rect rect = ThumbRect();
    if (rect.get_width() < kMinimumThumbSelection)
    {
        rect.set_x(rect.get_x() + (rect.get_width() - kMinimumThumbSelection) * 0.5f);
        rect.set_width(kMinimumThumbSelection);
    }
    if (rect.get_height() < kMinimumThumbSelection)
    {
        rect.set_y(rect.get_y() + (rect.get_height() - kMinimumThumbSelection) * 0.5f);
        rect.set_height(kMinimumThumbSelection);
    }
    return rect;
}

// A reversed horizontal slider's thumb spans the slider's whole height: it
// uses neither the top nor the vertical padding.
Rect SliderHandler::HorizontalThumbRect()
{
    const float vpp = ValuesPerPixel();
    const float value = ClampedCurrentValue();
    RectOffset* p = slider->get_padding();
    // At 10 pixels per unit, with start 0, size 2, a 10-pixel thumb and no padding, value 3 puts
    // the thumb at 30 with width 30.
    if (start < end)
        return Rect((value - start) * vpp + position.get_x() + float(p->get_left()), position.get_y() + float(p->get_top()),
                    size * vpp + ThumbSize(), position.get_height() - float(p->get_vertical()));
    // Reversed, the span's upper end lies nearest the start. For 10 down to 0 with size 2 and -10
    // pixels per unit, value 8 gives offset 0 and value 0 gives 80; the negated factor keeps the
    // width positive.
    return Rect((value + size - start) * vpp + position.get_x() + float(p->get_left()), position.get_y(),
                size * -vpp + ThumbSize(), position.get_height());
}

// Same mapping as the horizontal thumb, along y; here both directions keep the slider's padding.
Rect SliderHandler::VerticalThumbRect()
{
    const float vpp = ValuesPerPixel();
    const float value = ClampedCurrentValue();
    RectOffset* p = slider->get_padding();
    const float x = position.get_x() + float(p->get_left());
    const float width = position.get_width() - float(p->get_horizontal());
    if (start < end)
        return Rect(x, (value - start) * vpp + position.get_y() + float(p->get_top()), width, size * vpp + ThumbSize());
    return Rect(x, (value + size - start) * vpp + position.get_y() + float(p->get_top()), width,
                size * -vpp + ThumbSize());
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::GUI)
KELTO_DEFINE(LudraEngine::SliderState)
KELTO_DEFINE(LudraEngine::SystemClock)
KELTO_DEFINE(LudraEngine::SliderHandler)
