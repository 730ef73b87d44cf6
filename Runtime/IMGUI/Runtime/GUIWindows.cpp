/*
 * Drives the floating windows of an immediate-mode GUI, one event at a time. BeginWindows hands an
 * input event to a single target window, or clears the used flags in a layout pass; EndWindows
 * then repaints the list, or destroys undeclared windows and lays out the others. GUIWindow::OnGUI
 * loads a window's own values into the shared GUIState and calls out through gCalls, so both
 * passes save the caller's values and put them back after running windows. The list is kept sorted
 * front first, which hit testing and painting both depend on, while the modal window is held apart
 * from it.
 */
#include "Runtime/IMGUI/Runtime/GUIWindows.h"

#include <algorithm>

namespace IMGUI
{
namespace
{
GUIWindowCalls gCalls;

// The GUI's colours, enabled and matrix, put back when a window pass ends.
struct SavedGUIValues
{
    explicit SavedGUIValues(GUIState& state)
        : color(state.m_Color), backgroundColor(state.m_BackgroundColor), contentColor(state.m_ContentColor),
          enabled(state.m_Enabled), matrix(state.m_CanvasGUIState.GetMatrix())
    {
    }
    void Restore(GUIState& state) const
    {
        state.m_CanvasGUIState.SetMatrix(state.GetCurrentEvent(), matrix);
        state.m_Color = color;
        state.m_BackgroundColor = backgroundColor;
        state.m_ContentColor = contentColor;
        state.m_Enabled = enabled;
    }
    ColorRGBAf color, backgroundColor, contentColor;
    int32_t enabled;
    Matrix4x4f matrix;
};

// Looks in the list first and then at the modal window, which m_Windows does not hold. Null means
// that no existing window has the focused ID, and DestroyUnused relies on that to spot a stale
// focus.
GUIWindow* FocusedWindowOf(GUIWindowState& windows)
{
    if (GUIWindow* window = windows.FindWindowWithID(windows.m_FocusedWindow))
        return window;
    GUIWindow* modal = windows.m_ModalWindow.get();
    return modal != nullptr && modal->m_ID == windows.m_FocusedWindow ? modal : nullptr;
}

// The window a non-layout, non-repaint event goes to.
GUIWindow* EventTarget(GUIState& state, GUIWindowState& windows, bool modal)
{
    GUIWindow* modalWindow = modal ? windows.m_ModalWindow.get() : nullptr;
    switch (state.GetCurrentEvent().type)
    {
    case InputEvent::kMouseDown:
    {
        // Cleared before the search, so a press that hits no window takes the focus away from the
        // one that had it.
        windows.m_FocusedWindow = -1;
        GUIWindow* target = modalWindow != nullptr ? modalWindow : windows.FindWindowUnderMouse(state);
        if (target != nullptr)
        {
            // SortWindows numbers from 0, so -1 sorts ahead of the windows it has numbered. With
            // depths 0, 1, 2 and a press on the last, the list holds 0, 1, -1; the sort puts the
            // pressed window first and renumbers to 0, 1, 2. The target pointer survives, as only
            // the owning unique_ptrs move.
            target->m_Depth = -1;
            windows.m_FocusedWindow = target->m_ID;
            windows.SortWindows();
        }
        return target;
    }
    case InputEvent::kMouseUp:
    case InputEvent::kMouseMove:
    case InputEvent::kMouseDrag:
        if (modalWindow != nullptr)
            return modalWindow;
        // With a hot control the event goes to the focused window wherever the pointer is, so a
        // drag begun inside a window carries on after the pointer leaves its rectangle.
        return state.m_EternalGUIState.hotControl == 0 ? windows.FindWindowUnderMouse(state) : FocusedWindowOf(windows);
    case InputEvent::kScrollWheel:
    case InputEvent::kDragUpdated:
    case InputEvent::kDragPerform:
    case InputEvent::kDragExited:
        return modalWindow != nullptr ? modalWindow : windows.FindWindowUnderMouse(state);
    default:
        return modalWindow != nullptr ? modalWindow : FocusedWindowOf(windows);
    }
}

// Behind a modal window the pointer's events reach nothing else.
void IgnoreBehindModal(GUIState& state)
{
    InputEvent& event = state.GetCurrentEvent();
    const bool noHot = state.m_EternalGUIState.hotControl == 0;
    const bool pointer = event.type == InputEvent::kMouseUp || event.type == InputEvent::kMouseMove ||
                         event.type == InputEvent::kMouseDrag;
    // A release, move or drag is kept while a control is hot, so a control behind the modal window
    // that already holds the pointer can finish; a press or scroll is ignored either way.
    if (event.type == InputEvent::kMouseDown || event.type == InputEvent::kScrollWheel || (pointer && noHot))
        event.type = InputEvent::kIgnore;
}

void DestroyUnused(GUIWindowState& windows, bool modal)
{
    auto& list = windows.m_Windows;
    // Unused windows die as kept ones are moved over them or in the erase below, and their
    // destructors release the script handles.
    const auto unused = std::remove_if(list.begin(), list.end(), [](const std::unique_ptr<GUIWindow>& window) {
        return !window->m_Used;
    });
    if (unused != list.end())
    {
        list.erase(unused, list.end());
        // The removal leaves gaps in the depths, which the next sort closes by renumbering.
        windows.m_LayoutNeedsSorting = true;
    }
    if (modal && windows.m_ModalWindow != nullptr && !windows.m_ModalWindow->m_Used)
        windows.m_ModalWindow.reset();
    // Checked after the removals, so a focus on a window just destroyed is found stale. Otherwise
    // a later window declared with the same ID would start out focused.
    if (FocusedWindowOf(windows) == nullptr)
        windows.m_FocusedWindow = -1;
}
}  // namespace

void SetGUIWindowCalls(const GUIWindowCalls& calls)
{
    gCalls = calls;
}

// --- One window ---

GUIWindow::GUIWindow()
    : m_Rect(0, 0, 0, 0), m_Color(1, 1, 1, 1), m_BackgroundColor(1, 1, 1, 1), m_ContentColor(1, 1, 1, 1),
      m_Matrix(Matrix4x4f::identity)
{
}

GUIWindow::~GUIWindow()
{
    ReleaseScriptingObjects();
}

void GUIWindow::ReleaseScriptingObjects()
{
    // Zeroing each handle makes a second call do nothing, which matters because a pass releases
    // the handles at its end and the destructor calls this again.
    for (ScriptingGCHandle* handle : {&m_Delegate, &m_Skin, &m_Style})
    {
        if (*handle != 0 && gCalls.release != nullptr)
            gCalls.release(*handle);
        *handle = 0;
    }
}

void GUIWindow::OnGUI(GUIState& state)
{
    GUIWindowState& windows = *state.m_MultiFrameGUIState.windows;
    InputEvent& event = state.GetCurrentEvent();
    state.m_Color = m_Color;
    state.m_BackgroundColor = m_BackgroundColor;
    state.m_ContentColor = m_ContentColor;
    state.m_Enabled = m_Enabled ? 1 : 0;
    // Must come before the inside test: the event's pointer position is adjusted to the matrix
    // here, and m_Rect is in the window's own coordinates.
    state.m_CanvasGUIState.SetMatrix(event, m_Matrix);
    windows.m_CurrentWindow = this;
    const bool inside = RectContains(m_Rect, event.mousePosition);
    if (event.type == InputEvent::kRepaint && inside)
        state.m_MouseUsed = 1;
    const bool focused = windows.m_FocusedWindow == m_ID;
    const int32_t showKeyboardControl = state.m_ShowKeyboardControl;
    state.m_ShowKeyboardControl = showKeyboardControl != 0 && focused ? 1 : 0;
    if (m_Style != 0 && event.type == InputEvent::kRepaint && gCalls.drawFrame != nullptr)
        gCalls.drawFrame(state, *this, inside, focused);

    state.m_CanvasGUIState.Push(event, m_Rect, Vector2f(0, 0), Vector2f(0, 0), false);
    // Kept so the caller's ID list can be put back after the window's function has run on
    // m_ObjectGUIState.
    ObjectGUIState* callerState = state.GetObjectGUIState();
    state.BeginOnGUI(m_ObjectGUIState);
    state.m_ShowKeyboardControl = focused ? 1 : 0;
    if (gCalls.callFunction != nullptr)
        gCalls.callFunction(state, *this);
    state.EndOnGUI();
    state.SetObjectGUIState(callerState);
    state.m_CanvasGUIState.Pop(state.GetCurrentEvent());
    windows.m_CurrentWindow = nullptr;
    state.m_ShowKeyboardControl = showKeyboardControl;
}

// --- The window list ---

GUIWindowState::GUIWindowState() = default;
GUIWindowState::~GUIWindowState() = default;

// Makes list order and m_Depth agree: afterwards each depth equals its index. The stable sort lets
// windows of equal depth keep their order, so depths 5, 2, 2 give the second, third and first
// window, numbered 0, 1, 2.
void GUIWindowState::SortWindows()
{
    std::stable_sort(m_Windows.begin(), m_Windows.end(),
                     [](const std::unique_ptr<GUIWindow>& a, const std::unique_ptr<GUIWindow>& b) {
                         return a->m_Depth < b->m_Depth;
                     });
    for (size_t i = 0; i < m_Windows.size(); ++i)
        m_Windows[i]->m_Depth = int32_t(i);
    m_LayoutNeedsSorting = false;
}

GUIWindow* GUIWindowState::FindWindowWithID(int id)
{
    for (const auto& window : m_Windows)
        if (window->m_ID == id)
            return window.get();
    return nullptr;
}

GUIWindow* GUIWindowState::FindWindowUnderMouse(GUIState& state)
{
    // A copy, so the SetMatrix calls below move only the probe's pointer and the current event
    // keeps its own.
    InputEvent probe = state.GetCurrentEvent();
    if (m_ModalWindow != nullptr && RectContains(m_ModalWindow->m_Rect, probe.mousePosition))
        return m_ModalWindow.get();
    // Each window's own matrix places the pointer in its coordinates; the
    // probe is no repaint, so no drawing state changes on the way.
    probe.type = InputEvent::kMouseMove;
    GUIClipState& clip = state.m_CanvasGUIState;
    const Matrix4x4f saved = clip.GetMatrix();
    GUIWindow* found = nullptr;
    for (const auto& window : m_Windows)
    {
        clip.SetMatrix(probe, window->m_Matrix);
        if (RectContains(window->m_Rect, probe.mousePosition))
        {
            found = window.get();
            break;
        }
    }
    clip.SetMatrix(probe, saved);
    return found;
}

void GUIWindowState::ReleaseScriptingObjects()
{
    for (const auto& window : m_Windows)
        window->ReleaseScriptingObjects();
    if (m_ModalWindow != nullptr)
        m_ModalWindow->ReleaseScriptingObjects();
}

// --- Passes ---

void BeginWindows(GUIState& state, bool setupClipping, bool ignoreModal)
{
    GUIWindowState* windows = state.m_MultiFrameGUIState.windows.get();
    if (windows == nullptr)
        return;
    const SavedGUIValues saved(state);
    if (setupClipping)
        state.m_CanvasGUIState.BeginOnGUI(state.GetCurrentEvent());
    if (windows->m_LayoutNeedsSorting)
        windows->SortWindows();
    const bool modal = !ignoreModal && windows->m_ModalWindow != nullptr;
    const int type = state.GetCurrentEvent().type;
    if (type == InputEvent::kRepaint)
    {
        // Controls outside the windows may hover only when no window covers the pointer;
        // EndWindows sets the flag again for each window it paints.
        state.m_EternalGUIState.hoverAllowed = modal ? false : windows->FindWindowUnderMouse(state) == nullptr;
        return;
    }
    GUIWindow* target = nullptr;
    if (type == InputEvent::kLayout)
    {
        // Windows are declared anew in each layout pass, so the flags are cleared only there;
        // DestroyUnused in the matching EndWindows removes those still false.
        for (const auto& window : windows->m_Windows)
            window->m_Used = false;
        if (modal)
            windows->m_ModalWindow->m_Used = false;
    }
    else
        target = EventTarget(state, *windows, modal);
    // Function handles are released at the end of event passes, so a target not declared again
    // since then has nothing to run and is skipped.
    if (target != nullptr && target->m_Delegate != 0)
        target->OnGUI(state);
    // Done after the modal window had the event; changing the type earlier would hide it from the
    // modal window too.
    if (modal)
        IgnoreBehindModal(state);
    saved.Restore(state);
    if (setupClipping)
        state.m_CanvasGUIState.EndOnGUI(state.GetCurrentEvent());
}

void EndWindows(GUIState& state, bool ignoreModal)
{
    GUIWindowState* windows = state.m_MultiFrameGUIState.windows.get();
    if (windows == nullptr)
        return;
    const SavedGUIValues saved(state);
    const bool modal = !ignoreModal && windows->m_ModalWindow != nullptr;
    const int type = state.GetCurrentEvent().type;
    if (type == InputEvent::kRepaint)
    {
        GUIWindow* modalWindow = windows->m_ModalWindow.get();
        GUIWindow* hover = modalWindow != nullptr ? modalWindow : windows->FindWindowUnderMouse(state);
        // Counts down so the front window, at index 0, paints over the rest; testing before the
        // decrement keeps the unsigned index from wrapping below 0.
        for (size_t i = windows->m_Windows.size(); i-- > 0;)
        {
            GUIWindow& window = *windows->m_Windows[i];
            // At most one window may hover, the front one under the pointer, and none while a
            // modal window exists.
            state.m_EternalGUIState.hoverAllowed = &window == hover && modalWindow == nullptr;
            window.OnGUI(state);
        }
        state.m_EternalGUIState.hoverAllowed = !modal;
    }
    else if (type == InputEvent::kLayout)
    {
        DestroyUnused(*windows, modal);
        if (windows->m_LayoutNeedsSorting)
            windows->SortWindows();
        if (modal)
            windows->m_ModalWindow->OnGUI(state);
        for (size_t i = 0; i < windows->m_Windows.size(); ++i)
            windows->m_Windows[i]->OnGUI(state);
    }
    saved.Restore(state);
    // A layout pass keeps the handles for the event pass after it. Under a modal window they are
    // kept too, as RepaintModalWindow still needs the function and releases them itself.
    if (type != InputEvent::kLayout && !modal)
        windows->ReleaseScriptingObjects();
}

// EndWindows never paints the modal window on a repaint, so this call has to follow it for the
// modal window to appear, on top of what was drawn before.
void RepaintModalWindow(GUIState& state)
{
    GUIWindowState* windows = state.m_MultiFrameGUIState.windows.get();
    if (windows == nullptr)
        return;
    const int type = state.GetCurrentEvent().type;
    if (type == InputEvent::kRepaint)
    {
        state.m_EternalGUIState.hoverAllowed = true;
        if (windows->m_ModalWindow != nullptr)
            windows->m_ModalWindow->OnGUI(state);
    }
    if (type != InputEvent::kLayout)
        windows->ReleaseScriptingObjects();
}

GUIWindow* GetFocusedWindow(GUIState& state)
{
    GUIWindowState* windows = state.m_MultiFrameGUIState.windows.get();
    return windows != nullptr ? FocusedWindowOf(*windows) : nullptr;
}

// Searches the list before the modal window; an unknown ID gives an all-zero rectangle.
Rectf GetWindowRect(GUIState& state, int id)
{
    GUIWindowState* windows = state.m_MultiFrameGUIState.windows.get();
    if (windows == nullptr)
        return Rectf(0, 0, 0, 0);
    if (GUIWindow* window = windows->FindWindowWithID(id))
        return window->m_Rect;
    GUIWindow* modal = windows->m_ModalWindow.get();
    return modal != nullptr && modal->m_ID == id ? modal->m_Rect : Rectf(0, 0, 0, 0);
}

void MoveWindowFromLayout(GUIState& state, int id, const Rectf& rect)
{
    GUIWindowState* windows = state.m_MultiFrameGUIState.windows.get();
    if (windows == nullptr)
        return;
    GUIWindow* window = windows->FindWindowWithID(id);
    if (window == nullptr && windows->m_ModalWindow != nullptr && windows->m_ModalWindow->m_ID == id)
        window = windows->m_ModalWindow.get();
    // m_Moved is raised only by a real change, so a layout that yields the same rectangle does not
    // mark the window as moved.
    if (window != nullptr && !(window->m_Rect == rect))
    {
        window->m_Rect = rect;
        window->m_Moved = true;
    }
}
}  // namespace IMGUI
