/*
 * Hands immediate-mode controls their IDs, filters the current event for them and works out where
 * Tab moves the keyboard focus. A dispatch sets the event, opens a behaviour's call with
 * BeginOnGUI, lets the controls ask for IDs in drawing order and closes with EndOnGUI. In between,
 * IDs come from the behaviour's ID list; outside a call they come straight from the shared
 * counter. KeyDown passes also note the focusable neighbours in each list, which
 * CycleKeyboardFocus reads, so it must run after the lists were drawn. GUIKeyboardState moves
 * focus, windows and names into the state and back out.
 */
#include "Runtime/IMGUI/Runtime/GUIState.h"

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/IMGUI/Runtime/GUIWindows.h"

namespace
{
GUIState* gGUIState = nullptr;
void (*gMakeMasterEventCurrent)() = nullptr;

constexpr ColorRGBAf kWhite(1, 1, 1, 1);
}  // namespace

// --- ID lists ---

void IDList::BeginOnGUI()
{
    m_FocusSearch = kLookingForKeyControl;
    m_FirstKeyControl = m_LastKeyControl = m_PreviousKeyControl = m_NextKeyControl = -1;
    m_HasKeyboardControl = false;
    m_Position = 0;
    // An overflowing list is emptied here and not in the middle of a call, so the records its
    // earlier controls matched stay in place until the call is over.
    if (m_Overflowed)
    {
        m_Records.clear();
        m_Overflowed = false;
    }
}

int IDList::CalculateNextFromHintList(GUIState& state, int hint, bool keyboardFocusable)
{
    // The search never goes back before m_Position. With hints A, B, A recorded and a call that
    // asks for A and then A, the second request skips B and takes the third record; a B asked for
    // after that gets a new record at the end.
    for (size_t i = m_Position; i < m_Records.size(); ++i)
    {
        if (m_Records[i].hint != hint)
            continue;
        m_Position = i + 1;
        if (m_Records[i].id != 0)
            return m_Records[i].id;
        break;
    }
    const int id = state.m_EternalGUIState.GetNextUniqueID();
    if (m_Records.size() >= kMaxRecords)
    {
        // Full: the ID serves this call only; the list starts over at its next call.
        m_Overflowed = true;
        // With the position at the end, later searches in this call find nothing, so the remaining
        // controls take IDs without records as well.
        m_Position = m_Records.size();
        return id;
    }
    // Inserted where it was met rather than appended: the controls after
    // it still find their records further on.
    m_Records.insert(m_Records.begin() + std::ptrdiff_t(m_Position),
                     Record {hint, id, keyboardFocusable, Rectf(-1, -1, -1, -1)});
    ++m_Position;
    return id;
}

int IDList::GetNext(GUIState& state, int hint, int focusType)
{
    return GetNext(state, hint, focusType, nullptr);
}

int IDList::GetNext(GUIState& state, int hint, int focusType, const Rectf& rect)
{
    return GetNext(state, hint, focusType, &rect);
}

int IDList::GetNext(GUIState& state, int hint, int focusType, const Rectf* rect)
{
    const InputEvent& event = state.GetCurrentEvent();
    // Returning before the search leaves m_Position and the records as they are and takes no
    // number from the counter.
    if (event.type == InputEvent::kUsed)
        return -1;
    const bool focusable = IsKeyboardFocusable(focusType);
    const int id = CalculateNextFromHintList(state, hint, focusable);
    // Tab bookkeeping. With focusable IDs 4, 5 and 6 and the keyboard on 5, ID 4 becomes first and
    // previous, 5 sets the holder flag, 6 becomes next, and last ends up as 6. Disabled controls
    // get their ID but are left out.
    if (event.type == InputEvent::kKeyDown && state.m_Enabled != 0 && focusable)
    {
        if (m_FocusSearch == kJustPassedKeyControl)
        {
            m_NextKeyControl = id;
            m_FocusSearch = kFoundKeyControl;
        }
        else if (m_FocusSearch == kLookingForKeyControl)
        {
            if (m_FirstKeyControl == -1)
                m_FirstKeyControl = id;
            if (id == state.m_MultiFrameGUIState.keyboardControl)
            {
                m_FocusSearch = kJustPassedKeyControl;
                m_HasKeyboardControl = true;
            }
            else
                m_PreviousKeyControl = id;
        }
        m_LastKeyControl = id;
    }
    // An ID handed out by a full list has no record, and the record before m_Position then belongs
    // to another control; comparing IDs keeps that one's rectangle from being overwritten.
    const bool matched = m_Position > 0 && m_Position <= m_Records.size() && m_Records[m_Position - 1].id == id;
    if (rect != nullptr && focusable && matched && event.type != InputEvent::kLayout)
        m_Records[m_Position - 1].rect = *rect;
    return id;
}

// --- Named controls ---

namespace IMGUI
{
void NamedKeyControlList::AddNamedControl(const std::string& name, int id, int windowID)
{
    // An ID keeps one name at most, so the reverse lookup has a single answer. A name already in
    // use passes to the new ID.
    for (auto it = m_Names.begin(); it != m_Names.end();)
        it = it->second.first == id ? m_Names.erase(it) : std::next(it);
    m_Names[name] = {id, windowID};
}

std::pair<int, int> NamedKeyControlList::GetNamedControl(const std::string& name) const
{
    const auto found = m_Names.find(name);
    return found != m_Names.end() ? found->second : std::pair<int, int>(0, -1);
}

std::string NamedKeyControlList::GetNameOfControl(int id) const
{
    for (const auto& [name, entry] : m_Names)
        if (entry.first == id)
            return name;
    return std::string();
}
}  // namespace IMGUI

MultiFrameGUIState::MultiFrameGUIState() = default;
MultiFrameGUIState::~MultiFrameGUIState() = default;

void MultiFrameGUIState::AddNamedControl(const std::string& name, int id, IMGUI::GUIWindowState* windowState)
{
    if (namedControls == nullptr)
        namedControls = std::make_unique<IMGUI::NamedKeyControlList>();
    const IMGUI::GUIWindow* window = windowState != nullptr ? windowState->m_CurrentWindow : nullptr;
    namedControls->AddNamedControl(name, id, window != nullptr ? window->m_ID : -1);
}

// --- The state ---

GUIState::GUIState() : m_Color(kWhite), m_BackgroundColor(kWhite), m_ContentColor(kWhite)
{
    m_OwnEvent.Init();
}

GUIState::~GUIState() = default;

void GUIState::SetEvent(const InputEvent& event)
{
    // The hook may repoint m_CurrentEvent, so it has to run before the copy; otherwise the values
    // would land in the record that was current before.
    if (gMakeMasterEventCurrent != nullptr)
        gMakeMasterEventCurrent();
    *m_CurrentEvent = event;
}

void GUIState::Internal_SetManagedEvent(InputEvent* event)
{
    m_CurrentEvent = event != nullptr ? event : &m_OwnEvent;
}

void GUIState::BeginOnGUI(ObjectGUIState& objectState)
{
    m_ObjectGUIState = &objectState;
    m_Color = m_BackgroundColor = m_ContentColor = kWhite;
    m_Enabled = 1;
    m_Changed = 0;
    m_Depth = 1;
    objectState.idList.BeginOnGUI();
    ++m_OnGUIDepth;
}

void GUIState::EndOnGUI()
{
    // A name that no control took is dropped, so it cannot attach to a control of the next
    // behaviour.
    m_NextControlName.clear();
    m_HasNextControlName = false;
    m_MouseTooltip.clear();
    m_HasMouseTooltip = false;
    m_KeyTooltip.clear();
    m_HasKeyTooltip = false;
    m_ObjectGUIState = nullptr;
    --m_OnGUIDepth;
}

int GUIState::GetControlID(int hint, int focusType)
{
    return NextControlID(hint, focusType, nullptr);
}

int GUIState::GetControlID(int hint, int focusType, const Rectf& rect)
{
    return NextControlID(hint, focusType, &rect);
}

int GUIState::NextControlID(int hint, int focusType, const Rectf* rect)
{
    if (m_ObjectGUIState == nullptr)
        return m_EternalGUIState.GetNextUniqueID();
    IDList& ids = m_ObjectGUIState->idList;
    const int id = rect != nullptr ? ids.GetNext(*this, hint, focusType, *rect) : ids.GetNext(*this, hint, focusType);
    // A passive control leaves the pending name for the next control that is not passive.
    if (focusType == kFocusPassive || !m_HasNextControlName)
        return id;
    m_MultiFrameGUIState.AddNamedControl(m_NextControlName, id, m_MultiFrameGUIState.windows.get());
    m_NextControlName.clear();
    m_HasNextControlName = false;
    return id;
}

void GUIState::CycleKeyboardFocus(const std::vector<IDList*>& lists, bool forward)
{
    m_MultiFrameGUIState.keyboardControl = GetNextKeyboardControlID(lists, forward);
}

int GUIState::GetNextKeyboardControlID(const std::vector<IDList*>& lists, bool forward)
{
    const int n = int(lists.size());
    if (n == 0)
        return 0;
    int holder = -1;
    for (int i = 0; i < n && holder < 0; ++i)
        if (lists[size_t(i)]->HasKeyboardControl())
            holder = i;
    // Wraps list indices both ways: with two lists, -1 % 2 is -1, plus 2 is 1, so index -1 means
    // the last list.
    const auto at = [&](int i) -> IDList& { return *lists[size_t(((i % n) + n) % n)]; };
    if (forward)
    {
        if (holder >= 0 && at(holder).GetNextKeyControl() != -1)
            return at(holder).GetNextKeyControl();
        // The holder's own list comes up last, at k = n - 1, so a single list wraps from its last
        // control to its first. Lists without a focusable control report -1 and are passed over.
        const int start = holder >= 0 ? holder + 1 : 0;
        for (int k = 0; k < n; ++k)
            if (at(start + k).GetFirstKeyControl() != -1)
                return at(start + k).GetFirstKeyControl();
        return 0;
    }
    if (holder >= 0 && at(holder).GetPreviousKeyControl() != -1)
        return at(holder).GetPreviousKeyControl();
    const int start = holder >= 0 ? holder - 1 : n - 1;
    for (int k = 0; k < n; ++k)
        if (at(start - k).GetLastKeyControl() != -1)
            return at(start - k).GetLastKeyControl();
    return 0;
}

GUIState& GetGUIState()
{
    return *gGUIState;
}

GUIState* GetGUIStatePtr()
{
    return gGUIState;
}

void InitGUIState()
{
    if (gGUIState == nullptr)
        gGUIState = NewWithLabel<GUIState>(kMemManager);
}

void CleanupGUIState()
{
    DeleteWithLabel(gGUIState, kMemManager);
    gGUIState = nullptr;
}

void SetMakeMasterEventCurrentHook(void (*hook)())
{
    gMakeMasterEventCurrent = hook;
}

// --- The keyboard state ---

GUIKeyboardState::GUIKeyboardState() = default;
GUIKeyboardState::~GUIKeyboardState() = default;

void GUIKeyboardState::LoadIntoGUIState(GUIState& state)
{
    MultiFrameGUIState& multi = state.m_MultiFrameGUIState;
    multi.keyboardControl = keyboardControl;
    state.m_ShowKeyboardControl = showKeyboardControl ? 1 : 0;
    // Moved, not copied: until SaveFromGUIState the state owns the windows and this object's
    // pointer is null, so EndFrame does nothing in that span.
    multi.windows = std::move(windows);
    multi.namedControls = std::move(namedControls);
}

void GUIKeyboardState::SaveFromGUIState(GUIState& state)
{
    MultiFrameGUIState& multi = state.m_MultiFrameGUIState;
    keyboardControl = multi.keyboardControl;
    showKeyboardControl = state.m_ShowKeyboardControl != 0;
    windows = std::move(multi.windows);
    namedControls = std::move(multi.namedControls);
}

void GUIKeyboardState::EndFrame()
{
    if (windows != nullptr)
        windows->ReleaseScriptingObjects();
}

// --- Event filters ---

namespace IMGUI
{
int GetEventType(const GUIState& state, const InputEvent& event)
{
    const int t = event.type;
    if (state.m_Enabled == 0)
        return t == InputEvent::kRepaint || t == InputEvent::kLayout || t == InputEvent::kUsed ? t : int(InputEvent::kIgnore);
    if (state.m_CanvasGUIState.IsMouseInsideClip())
        return t;
    // MouseDrag is not in this list, so a drag is still seen once the pointer has left the clip.
    const bool pointerOnly = t == InputEvent::kMouseDown || t == InputEvent::kMouseUp ||
                             t == InputEvent::kDragUpdated || t == InputEvent::kDragPerform ||
                             t == InputEvent::kContextClick;
    return pointerOnly ? int(InputEvent::kIgnore) : t;
}

int GetEventTypeForControl(const GUIState& state, const InputEvent& event, int id)
{
    const int hot = state.m_EternalGUIState.hotControl;
    if (hot == 0)
        return GetEventType(state, event);
    const int t = event.type;
    // Compares by number, so it depends on the order of the InputEvent types. It comes before the
    // enabled test, so Repaint and Layout reach disabled controls too.
    if (t >= InputEvent::kRepaint)
        return t;
    if (state.m_Enabled == 0)
        return InputEvent::kIgnore;
    if (state.m_CanvasGUIState.IsMouseInsideClip())
        return t;
    if (t <= InputEvent::kMouseDrag)
        return hot == id ? t : int(InputEvent::kIgnore);
    // With hot 5 and keyboard 7, a KeyDown outside the clip goes to both 5 and 7, and control 6
    // sees Ignore.
    return hot == id || state.m_MultiFrameGUIState.keyboardControl == id ? t : int(InputEvent::kIgnore);
}
}  // namespace IMGUI
