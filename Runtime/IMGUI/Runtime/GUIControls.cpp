/*
 * Handles one event per call: a control reads the GUI state's current event, then draws, reacts or
 * returns. Buttons and toggles share one click routine, which keeps a press in hotControl between
 * events, so a mouse click takes two calls with the same id. A control takes an event by changing
 * its type to used in place.
 */
#include "Runtime/IMGUI/Runtime/GUIControls.h"

#include "Runtime/IMGUI/Runtime/GUIState.h"

namespace IMGUI
{
namespace
{
constexpr uint16_t kSpace = 32;

void Use(InputEvent& event)
{
    event.type = InputEvent::kUsed;
}

// A press and release inside, or space with the keyboard: true (and
// changed). The repaint draws with `on`.
bool Click(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style, int id, bool on)
{
    InputEvent& event = state.GetCurrentEvent();
    const bool inside = RectContains(rect, event.mousePosition);
    int& hot = state.m_EternalGUIState.hotControl;
    switch (GetEventTypeForControl(state, event, id))
    {
    case InputEvent::kMouseDown:
        if (inside)
        {
            hot = id;
            Use(event);
        }
        return false;
    case InputEvent::kMouseUp:
        // A release belongs to the control that took the press; any other control leaves it
        // unused.
        if (hot != id)
            return false;
        // Cleared before the inside test, so a release outside also ends the press and is used up,
        // only without a click.
        hot = 0;
        Use(event);
        if (!inside)
            return false;
        state.m_Changed = 1;
        return true;
    case InputEvent::kMouseDrag:
        if (hot == id)
            Use(event);
        return false;
    case InputEvent::kKeyDown:
        if (event.character != kSpace || state.m_MultiFrameGUIState.keyboardControl != id)
            return false;
        Use(event);
        state.m_Changed = 1;
        return true;
    case InputEvent::kRepaint:
        Draw(style, state, rect, content, id, on);
        return false;
    default:
        return false;
    }
}
}  // namespace

void GUILabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    InputEvent& event = state.GetCurrentEvent();
    if (event.type != InputEvent::kRepaint)
        return;
    Draw(style, state, rect, content, false, false, false, false);
    const Rectf& visible = state.m_CanvasGUIState.GetVisibleRect();
    // The pointer has to be in the clip too, since a label can reach past it. A later label under
    // the pointer overwrites the tooltip.
    if (!content.tooltip.empty() && RectContains(rect, event.mousePosition) && RectContains(visible, event.mousePosition))
    {
        state.m_MouseTooltip = content.tooltip;
        state.m_HasMouseTooltip = true;
    }
}

bool GUIButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    const int id = state.GetControlID(kButtonHint, kFocusNative, rect);
    return GUIButton(state, rect, content, style, id);
}

bool GUIButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style, int id)
{
    return Click(state, rect, content, style, id, false);
}

bool GUIToggle(GUIState& state, const Rectf& rect, bool value, const GUIContent& content, const GUIStyle& style,
               int id)
{
    // The toggle stores nothing: the caller passes the returned value in again next time.
    return Click(state, rect, content, style, id, value) ? !value : value;
}
}  // namespace IMGUI
