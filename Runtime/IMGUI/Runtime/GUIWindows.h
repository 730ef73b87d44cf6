// The immediate-mode GUI's windows: floating rectangles with their own ID
// list and GUI function, kept in depth order (front-most lowest), focused
// by a click, given events front to back and repainted back to front.
//
// A window exists while it is declared in every layout pass: the pass of
// BeginWindows clears the used flags, a declaration (the script side's)
// marks its window, and the pass of EndWindows destroys the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/IMGUI/Runtime/GUIState.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/ScriptingTypes.h"

namespace IMGUI
{
struct GUIWindow
{
    GUIWindow();
    ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    // Runs the window: its colours, enabled and matrix, the frame drawn by
    // its style on a repaint, a clip of its rectangle, and its function in
    // an OnGUI call on its own ID list.
    void OnGUI(GUIState& state);
    // Drops the strong references to the function, skin and style.
    void ReleaseScriptingObjects();

    int32_t m_ID = 0;
    ObjectGUIState m_ObjectGUIState;
    Rectf m_Rect;
    int32_t m_Depth = 0;
    std::u16string m_Title;
    std::u16string m_TitleTooltip;
    int32_t m_TitleImage = 0;  // instance ID of the title's texture
    bool m_Used = false;
    bool m_Moved = false;
    bool m_ForceRect = false;
    ScriptingGCHandle m_Delegate = 0;
    ScriptingGCHandle m_Skin = 0;
    ScriptingGCHandle m_Style = 0;
    ColorRGBAf m_Color;
    ColorRGBAf m_BackgroundColor;
    ColorRGBAf m_ContentColor;
    Matrix4x4f m_Matrix;
    bool m_Enabled = true;
};

struct GUIWindowState
{
    GUIWindowState();
    ~GUIWindowState();

    void SortWindows();
    // The window the pointer is over, front first (the modal one before all).
    GUIWindow* FindWindowUnderMouse(GUIState& state);
    GUIWindow* FindWindowWithID(int id);
    void ReleaseScriptingObjects();

    std::vector<std::unique_ptr<GUIWindow>> m_Windows;
    int32_t m_FocusedWindow = -1;
    bool m_LayoutNeedsSorting = false;
    GUIWindow* m_CurrentWindow = nullptr;
    std::unique_ptr<GUIWindow> m_ModalWindow;
};

// What a window's function and frame call on the script side, installed by
// the GUI bindings: the frame draw of the window's style (title, hover,
// on), and the window function through "CallWindowDelegate" (exceptions
// handed to "EndGUIFromException", logged when not handled). Without them a
// window draws no frame and runs no function.
struct GUIWindowCalls
{
    void (*drawFrame)(GUIState& state, GUIWindow& window, bool hover, bool on) = nullptr;
    void (*callFunction)(GUIState& state, GUIWindow& window) = nullptr;
    void (*release)(ScriptingGCHandle handle) = nullptr;
};
void SetGUIWindowCalls(const GUIWindowCalls& calls);

// Routes the current event to the window that should get it (a MouseDown
// focuses the window and brings it to the front); under a modal window
// what is behind it gets the event as Ignore.
void BeginWindows(GUIState& state, bool setupClipping, bool ignoreModal);
// Repaints the windows back to front, or, in a layout pass, destroys the
// windows not declared in it and lays the rest out.
void EndWindows(GUIState& state, bool ignoreModal);
void RepaintModalWindow(GUIState& state);
GUIWindow* GetFocusedWindow(GUIState& state);
Rectf GetWindowRect(GUIState& state, int id);
void MoveWindowFromLayout(GUIState& state, int id, const Rectf& rect);
}  // namespace IMGUI
