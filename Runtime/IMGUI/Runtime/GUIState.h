// The immediate-mode GUI's process-wide state: the event being dispatched,
// what one behaviour's OnGUI call sets (colours, enabled, changed, depth,
// tooltips), the keyboard and hot controls, the clip stack, and the control
// IDs each behaviour is handed in call order and keeps from one event to
// the next (its ID list), with the tab order they give.
//
// Controls have no objects: a control is its ID while a call runs. An ID
// list matches a control by its hint at the first record from the last
// match onward, so a control keeps its ID while those before it keep their
// order; a control not found gets a record where it was met, so those
// after it still find theirs. Records are never removed (but a list that
// would pass IDList::kMaxRecords starts over, its controls taking new IDs
// once).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/IMGUI/Events/InputEvent.h"
#include "Runtime/IMGUI/Runtime/GUIClip.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class GUIState;
namespace IMGUI
{
struct GUIWindowState;
}

// How a control takes focus: keyboard-focusable controls are those of type
// Keyboard and any value above Passive.
enum FocusType : int32_t
{
    kFocusNative = 0,
    kFocusKeyboard = 1,
    kFocusPassive = 2,
};
inline bool IsKeyboardFocusable(int focusType)
{
    return focusType == kFocusKeyboard || focusType > kFocusPassive;
}

class IDList
{
public:
    static constexpr size_t kMaxRecords = 4096;
    struct Record
    {
        int32_t hint;
        int32_t id;
        bool keyboardFocusable;
        Rectf rect;
    };

    // The start of a behaviour's call: the tab search restarts, matching
    // starts at the first record (a list that overflowed is emptied).
    void BeginOnGUI();
    // -1 while the event is used; else the matched or a new ID, with the
    // tab bookkeeping of a KeyDown and, outside Layout, the rectangle of a
    // keyboard-focusable control.
    int GetNext(GUIState& state, int hint, int focusType);
    int GetNext(GUIState& state, int hint, int focusType, const Rectf& rect);
    int CalculateNextFromHintList(GUIState& state, int hint, bool keyboardFocusable);

    const std::vector<Record>& GetRecords() const { return m_Records; }
    bool HasKeyboardControl() const { return m_HasKeyboardControl; }
    int GetFirstKeyControl() const { return m_FirstKeyControl; }
    int GetLastKeyControl() const { return m_LastKeyControl; }
    int GetPreviousKeyControl() const { return m_PreviousKeyControl; }
    int GetNextKeyControl() const { return m_NextKeyControl; }

private:
    int GetNext(GUIState& state, int hint, int focusType, const Rectf* rect);

    enum FocusSearch
    {
        kLookingForKeyControl = 1,
        kJustPassedKeyControl = 2,
        kFoundKeyControl = 3,
    };
    int m_FocusSearch = kLookingForKeyControl;
    int m_FirstKeyControl = -1;
    int m_LastKeyControl = -1;
    int m_PreviousKeyControl = -1;
    int m_NextKeyControl = -1;
    bool m_HasKeyboardControl = false;
    bool m_Overflowed = false;
    std::vector<Record> m_Records;
    size_t m_Position = 0;
};

// A behaviour's (or a window's) part of the GUI state: its ID list.
struct ObjectGUIState
{
    IDList idList;
};

namespace IMGUI
{
// Control names scripts gave: name → (ID, window ID or -1).
class NamedKeyControlList
{
public:
    // The ID loses any other name first.
    void AddNamedControl(const std::string& name, int id, int windowID);
    // (0, -1) for a name never given.
    std::pair<int, int> GetNamedControl(const std::string& name) const;
    // "" when the ID has no name.
    std::string GetNameOfControl(int id) const;

private:
    std::map<std::string, std::pair<int, int>> m_Names;
};
}  // namespace IMGUI

// What outlives one dispatch inside the GUI state: the keyboard control,
// the named controls and the windows.
struct MultiFrameGUIState
{
    MultiFrameGUIState();
    ~MultiFrameGUIState();
    // Creates the named-control map when needed.
    void AddNamedControl(const std::string& name, int id, IMGUI::GUIWindowState* windows);

    int32_t keyboardControl = 0;
    std::unique_ptr<IMGUI::NamedKeyControlList> namedControls;
    std::unique_ptr<IMGUI::GUIWindowState> windows;
};

// Shared by every dispatch, never reset: the next ID outside a behaviour's
// call, the control holding the pointer, and whether hovering shows.
struct EternalGUIState
{
    int32_t nextControlID = 1;
    int32_t hotControl = 0;
    bool hoverAllowed = true;

    int GetNextUniqueID() { return nextControlID++; }
};

class GUIState
{
public:
    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // The script side's master event becomes current (through the installed
    // hook), then the current event takes the event's values.
    void SetEvent(const InputEvent& event);
    // Points the current event at a script-owned record (null: the state's own).
    void Internal_SetManagedEvent(InputEvent* event);
    InputEvent& GetCurrentEvent() { return *m_CurrentEvent; }
    const InputEvent& GetCurrentEvent() const { return *m_CurrentEvent; }

    void BeginFrame() {}
    void BeginOnGUI(ObjectGUIState& objectState);
    void EndOnGUI();
    int GetOnGUIDepth() const { return m_OnGUIDepth; }
    ObjectGUIState* GetObjectGUIState() const { return m_ObjectGUIState; }
    void SetObjectGUIState(ObjectGUIState* objectState) { m_ObjectGUIState = objectState; }

    int GetControlID(int hint, int focusType);
    int GetControlID(int hint, int focusType, const Rectf& rect);
    // Keyboard control = the next (or previous) keyboard-focusable control
    // over the lists in order; 0 when there is none.
    void CycleKeyboardFocus(const std::vector<IDList*>& lists, bool forward);
    static int GetNextKeyboardControlID(const std::vector<IDList*>& lists, bool forward);

    // The per-call values.
    ColorRGBAf m_Color;
    ColorRGBAf m_BackgroundColor;
    ColorRGBAf m_ContentColor;
    int32_t m_Enabled = 1;
    int32_t m_Changed = 0;
    int32_t m_Depth = 0;
    int32_t m_ShowKeyboardControl = 1;
    std::string m_NextControlName;
    bool m_HasNextControlName = false;
    std::u16string m_MouseTooltip;
    bool m_HasMouseTooltip = false;
    std::u16string m_KeyTooltip;
    bool m_HasKeyTooltip = false;

    MultiFrameGUIState m_MultiFrameGUIState;
    GUIClipState m_CanvasGUIState;
    int32_t m_MouseUsed = 0;
    EternalGUIState m_EternalGUIState;

private:
    // Outside an OnGUI call the eternal counter's next; else the ID list's,
    // which takes the name given for the next control.
    int NextControlID(int hint, int focusType, const Rectf* rect);

    ObjectGUIState* m_ObjectGUIState = nullptr;
    InputEvent m_OwnEvent;
    InputEvent* m_CurrentEvent = &m_OwnEvent;
    int m_OnGUIDepth = 0;
};

GUIState& GetGUIState();
GUIState* GetGUIStatePtr();
void InitGUIState();
void CleanupGUIState();

// The script side's "make the master event current", installed by the GUI
// bindings; without it SetEvent copies into the current event only.
void SetMakeMasterEventCurrentHook(void (*hook)());

// The keyboard state a dispatch loads and saves back: it survives between
// dispatches (the GUI manager's master state).
struct GUIKeyboardState
{
    GUIKeyboardState();
    ~GUIKeyboardState();
    // Copies the keyboard control and its look over and lends the windows
    // and the named controls to the state.
    void LoadIntoGUIState(GUIState& state);
    // Copies them back, taking the windows and names from the state.
    void SaveFromGUIState(GUIState& state);
    // The windows let their script objects go.
    void EndFrame();

    int32_t keyboardControl = 0;
    bool showKeyboardControl = true;
    std::unique_ptr<IMGUI::GUIWindowState> windows;
    std::unique_ptr<IMGUI::NamedKeyControlList> namedControls;
};

namespace IMGUI
{
// The event's type as controls in general see it.
int GetEventType(const GUIState& state, const InputEvent& event);
// As control `id` sees it: while a control is hot, pointer events outside
// the clip reach only that control (and key events the keyboard control).
int GetEventTypeForControl(const GUIState& state, const InputEvent& event, int id);
}  // namespace IMGUI
