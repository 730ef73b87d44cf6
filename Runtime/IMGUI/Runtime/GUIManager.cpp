/*
 * Carries input events and repaints to the listed behaviours. For each dispatch DoGUIEvent loads
 * the master keyboard state into the shared GUI state, makes a layout call to learn the
 * behaviours' depths, then calls them in depth order and saves the state back. The lists of calls
 * still to make are members, so a behaviour leaving the list in the middle of a dispatch can be
 * blanked out in them. The player loop enters through SendQueuedEvents and Repaint, which do their
 * work only while a manager exists.
 */
#include "Runtime/IMGUI/Runtime/GUIManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GameCode/UserAuthorizationManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/Events/GUIEventManager.h"
#include "Runtime/IMGUI/Runtime/GUIWindows.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Player/PlayerLoopSteps.h"

namespace
{
GUIManager* gGUIManager = nullptr;
// Shared by all managers. Without doGUI no behaviour is called, and without usesGUILayout each
// counts as having no layout.
GUIObjectOperations gOperations;
bool (*gCursorLockQuery)() = nullptr;

constexpr uint16_t kTab = 9;
constexpr uint16_t kBackTab = 25;
constexpr float kLockedCursor = -10000.0f;

bool IsPointerButton(int type)
{
    return type == InputEvent::kMouseDown || type == InputEvent::kMouseUp;
}

// 1 for forwards, -1 for backwards, 0 when the event is no tab press. The shift modifier decides
// the direction, not which of the two characters came.
int TabDirection(const InputEvent& event)
{
    if (event.type != InputEvent::kKeyDown || (event.character != kTab && event.character != kBackTab))
        return 0;
    return (event.modifiers & InputEvent::kShift) != 0 ? -1 : 1;
}

// An installed query has the last word; with neither a query nor a screen manager the cursor
// counts as unlocked.
bool CursorLocked()
{
    if (gCursorLockQuery != nullptr)
        return gCursorLockQuery();
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->GetLockCursor() != 0;
}

float RealTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetRealtime()) : 0.0f;
}

// The step stays registered when the manager is gone, hence the null test.
void SendQueuedEventsStep()
{
    if (gGUIManager != nullptr)
        gGUIManager->SendQueuedEvents();
}

void RepaintStep()
{
    if (gGUIManager != nullptr)
        gGUIManager->Repaint();
}
}  // namespace

// --- The list ---

void GUIScriptNode::RemoveFromList()
{
    if (m_Owner == nullptr)
        return;
    // Unlink clears m_Owner, so the owner is kept here for the second call.
    GUIManager* owner = m_Owner;
    owner->Unlink(*this);
    // The node's destructor comes through here too, so a dying behaviour is also blanked out of a
    // dispatch that is running.
    owner->ForgetDuringDispatch(m_Behaviour);
}

void GUIManager::AddGUIScript(GUIScriptNode& node)
{
    // Adding a listed node moves it to the end: adding a to a, b, c gives b, c, a. Plain Unlink
    // leaves a running dispatch's entries for it alone.
    if (node.m_Owner != nullptr)
        node.m_Owner->Unlink(node);
    node.m_Owner = this;
    node.m_Previous = m_Last;
    node.m_Next = nullptr;
    (m_Last != nullptr ? m_Last->m_Next : m_First) = &node;
    m_Last = &node;
}

// A missing neighbour means the node is at that end, so m_First or m_Last is patched instead. The
// node must be in this list: one with no neighbours would otherwise empty it.
void GUIManager::Unlink(GUIScriptNode& node)
{
    (node.m_Previous != nullptr ? node.m_Previous->m_Next : m_First) = node.m_Next;
    (node.m_Next != nullptr ? node.m_Next->m_Previous : m_Last) = node.m_Previous;
    node.m_Owner = nullptr;
    node.m_Previous = node.m_Next = nullptr;
}

// Entries are set to null, not erased, because the dispatch loops walk these lists by index while
// a call runs; erasing would make them skip an entry.
void GUIManager::ForgetDuringDispatch(const Object* behaviour)
{
    for (std::vector<GUIObjectWrapper>* list : {&m_CallList, &m_LayoutList})
        for (GUIObjectWrapper& wrapper : *list)
            if (wrapper.object == behaviour)
                wrapper.object = nullptr;
    for (SortedScript& script : m_SortedScripts)
        if (script.wrapper.object == behaviour)
            script.wrapper.object = nullptr;
}

size_t GUIManager::GetGUIScriptCount() const
{
    size_t count = 0;
    for (const GUIScriptNode* node = m_First; node != nullptr; node = node->m_Next)
        ++count;
    return count;
}

// --- The wrapper ---

void GUIManager::SetObjectOperations(const GUIObjectOperations& operations)
{
    gOperations = operations;
}

void GUIManager::SetCursorLockQuery(bool (*query)())
{
    gCursorLockQuery = query;
}

bool GUIManager::GUIObjectWrapper::DoGUI(int layoutType) const
{
    return object != nullptr && gOperations.doGUI != nullptr && gOperations.doGUI(*object, layoutType);
}

ObjectGUIState& GUIManager::GUIObjectWrapper::GetObjectGUIState() const
{
    // The object must not be null here; CycleFocus tests it before calling.
    return gOperations.getObjectGUIState(*object);
}

// --- Dispatch ---

GUIManager::GUIManager()
{
    m_LastInputEvent.Init();
}

GUIManager::~GUIManager()
{
    // The behaviours own their nodes, so they are only detached. With m_Owner null, a node
    // destroyed later no longer reaches for this manager.
    while (m_First != nullptr)
        Unlink(*m_First);
}

// The member and the process-wide flag are written together so that they cannot disagree.
void GUIManager::SetMouseUsed(bool used)
{
    m_MouseUsed = used;
    SetGUIMouseUsed(used);
}

void GUIManager::SendQueuedEvents()
{
    GUIEventManager& queue = GetGUIEventManager();
    const int count = queue.GetEventCount();
    // Taken even when it is a MouseMove, which is not dispatched below: the repaint needs the
    // newest pointer position.
    if (count > 0)
        m_LastInputEvent = queue.GetEventAtIndex(count - 1);
    std::vector<int> used;
    for (int i = 0; i < count; ++i)
    {
        // The dispatch writes its result into this copy; the queue itself changes only in the
        // removal loop below.
        InputEvent event = queue.GetEventAtIndex(i);
        if (event.type == InputEvent::kMouseMove)
            continue;
        if (IsPointerButton(event.type) || event.type == InputEvent::kKeyDown)
            m_LastInputEventTime = RealTime();
        DoGUIEvent(event, true);
        if (event.type == InputEvent::kUsed)
            used.push_back(i);
    }
    // From the highest index down, so the remaining indices stay right: with 1 and 3 used,
    // removing 1 first would move the other event to 2.
    for (size_t k = used.size(); k-- > 0;)
        queue.RemoveEventAtIndex(used[k]);
}

void GUIManager::Repaint()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(false);
    // A copy, so m_LastInputEvent keeps its own type for later frames.
    InputEvent event = m_LastInputEvent;
    event.type = InputEvent::kRepaint;
    DoGUIEvent(event, false);
}

bool GUIManager::CollectAndCallUnlaidOut(GUIState& state)
{
    // The list is copied first: an OnGUI may take any behaviour out of it.
    for (GUIScriptNode* node = m_First; node != nullptr; node = node->m_Next)
        m_CallList.push_back(GUIObjectWrapper {node->m_Behaviour});
    bool used = false;
    for (size_t i = 0; i < m_CallList.size(); ++i)
    {
        const GUIObjectWrapper wrapper = m_CallList[i];
        if (wrapper.object == nullptr)
            continue;
        // Behaviours without layout run in list order, whatever their depth. Once one has used the
        // event the rest of them are skipped, but those with layout are still gathered for their
        // layout pass.
        if (gOperations.usesGUILayout != nullptr && gOperations.usesGUILayout(*wrapper.object))
            m_LayoutList.push_back(wrapper);
        else if (!used)
            used = wrapper.DoGUI(kGUINoLayout) || state.GetCurrentEvent().type == InputEvent::kUsed;
    }
    return used;
}

void GUIManager::LayoutPass(GUIState& state, bool modal)
{
    InputEvent& event = state.GetCurrentEvent();
    // Layout is only a temporary type. If a behaviour without layout has used the event, this
    // holds Used, and restoring it below lets DoGUIEvent report that.
    const int entryType = event.type;
    event.type = InputEvent::kLayout;
    IMGUI::BeginWindows(state, true, !modal);
    // By index, and the wrapper copied before its call: the list may be
    // written (a behaviour forgotten) while a call runs.
    for (size_t i = 0; i < m_LayoutList.size(); ++i)
    {
        const GUIObjectWrapper wrapper = m_LayoutList[i];
        if (wrapper.object == nullptr)
            continue;
        wrapper.DoGUI(kGUIGameLayout);
        // The list entry is read again, not the copy, because the call may have removed its own
        // behaviour. The depth is read at once, before the next behaviour's call can change it.
        if (m_LayoutList[i].object != nullptr)
            m_SortedScripts.push_back(SortedScript {state.m_Depth, wrapper});
    }
    state.m_CanvasGUIState.BeginOnGUI(state.GetCurrentEvent());
    IMGUI::EndWindows(state, !modal);
    state.m_CanvasGUIState.EndOnGUI(state.GetCurrentEvent());
    // Stable, so behaviours of equal depth keep their list order.
    std::stable_sort(m_SortedScripts.begin(), m_SortedScripts.end(),
                     [](const SortedScript& a, const SortedScript& b) { return a.depth < b.depth; });
    state.GetCurrentEvent().type = entryType;
}

void GUIManager::FrontToBack(GUIState& state, bool usedAlready, bool modal, int entryType)
{
    // Starts from the flag earlier events left, so a press used in this frame still counts after
    // an unused release; the repaint clears it.
    state.m_MouseUsed = m_MouseUsed ? 1 : 0;
    bool windowsBegun = false;
    const auto isUsed = [&] { return state.GetCurrentEvent().type == InputEvent::kUsed; };
    for (size_t i = 0; !usedAlready && i < m_SortedScripts.size() && !isUsed(); ++i)
    {
        const SortedScript script = m_SortedScripts[i];
        const bool last = i + 1 == m_SortedScripts.size();
        // The windows are bracketed around one behaviour: the first of positive depth, or else the
        // last. With depths -1, 0 and 2 that is the third, with -1 and 0 the second. A modal
        // window moves the bracket to the very first, ahead of all behaviours.
        const bool beginHere = !windowsBegun && (modal || last || script.depth > 0);
        if (beginHere)
        {
            IMGUI::BeginWindows(state, true, !modal);
            windowsBegun = true;
        }
        script.wrapper.DoGUI(kGUIGameLayout);
        if (beginHere)
            IMGUI::EndWindows(state, !modal);
    }
    const bool used = usedAlready || isUsed();
    // The type at entry is tested because the current one may have changed during the calls. A
    // press nobody used takes the keyboard from its control.
    if (entryType == InputEvent::kMouseDown && !used)
        state.m_MultiFrameGUIState.keyboardControl = 0;
    if (IsPointerButton(entryType))
        state.m_MouseUsed = state.m_MouseUsed != 0 || used ? 1 : 0;
}

void GUIManager::BackToFront(GUIState& state, bool modal)
{
    state.m_MouseUsed = 0;
    SetMouseUsed(false);
    IMGUI::BeginWindows(state, true, !modal);
    bool windowsEnded = false;
    // The list is sorted by rising depth, so walking it backwards draws the lowest depth last, on
    // top. With depths -1, 0 and 2 the order is 2, 0, the windows, -1.
    for (size_t i = m_SortedScripts.size(); i-- > 0;)
    {
        const SortedScript script = m_SortedScripts[i];
        script.wrapper.DoGUI(kGUIGameLayout);
        // The windows go over the behaviours of positive depth, under the rest.
        if (!windowsEnded && (i == 0 || script.depth <= 0))
        {
            state.m_CanvasGUIState.BeginOnGUI(state.GetCurrentEvent());
            IMGUI::EndWindows(state, !modal);
            state.m_CanvasGUIState.EndOnGUI(state.GetCurrentEvent());
            windowsEnded = true;
        }
    }
    // Drawn after everything else, so the modal window covers the behaviours and the other
    // windows.
    if (modal)
    {
        state.m_CanvasGUIState.BeginOnGUI(state.GetCurrentEvent());
        IMGUI::RepaintModalWindow(state);
        state.m_CanvasGUIState.EndOnGUI(state.GetCurrentEvent());
    }
}

void GUIManager::CycleFocus(GUIState& state, int direction)
{
    std::vector<IDList*> lists;
    // A focused window keeps the cycling among its own controls. Otherwise the behaviours' lists
    // are joined in depth order, leaving out those removed during the dispatch.
    if (IMGUI::GUIWindow* window = IMGUI::GetFocusedWindow(state))
        lists.push_back(&window->m_ObjectGUIState.idList);
    else
        for (const SortedScript& script : m_SortedScripts)
            if (script.wrapper.object != nullptr)
                lists.push_back(&script.wrapper.GetObjectGUIState().idList);
    state.CycleKeyboardFocus(lists, direction > 0);
}

void GUIManager::DoGUIEvent(InputEvent& event, bool frontToBack)
{
    if (GetGUIStatePtr() == nullptr)
        return;
    GUIState& state = GetGUIState();
    state.SetEvent(event);
    m_MasterState.LoadIntoGUIState(state);
    state.BeginFrame();
    Object* dialog = GetUserAuthorizationManager().GetAuthorizationDialog();
    if (dialog == nullptr && m_First == nullptr)
    {
        // Nothing has run, so nothing is saved back to the master state and the event keeps its
        // type.
        SetMouseUsed(false);
        return;
    }
    InputEvent& current = state.GetCurrentEvent();
    if (CursorLocked())
        current.mousePosition = Vector2f(kLockedCursor, kLockedCursor);
    // Both are read before any OnGUI runs, since a call may turn the type into Used.
    const int entryType = current.type;
    const int tabDirection = TabDirection(current);

    // Cleared at the start, not the end, so GetSortedScripts still shows the last full dispatch
    // afterwards.
    m_CallList.clear();
    m_LayoutList.clear();
    m_SortedScripts.clear();
    // A wanted authorization dialog takes every event from the behaviours.
    bool usedWithoutLayout = false;
    if (dialog != nullptr)
        m_LayoutList.push_back(GUIObjectWrapper {dialog});
    else
        usedWithoutLayout = CollectAndCallUnlaidOut(state);
    // Read before the layout pass, so a modal window first declared in that pass is treated as
    // modal from the next dispatch on.
    IMGUI::GUIWindowState* windows = state.m_MultiFrameGUIState.windows.get();
    const bool modal = windows != nullptr && windows->m_ModalWindow != nullptr;
    if (!m_LayoutList.empty())
        LayoutPass(state, modal);
    if (frontToBack)
        FrontToBack(state, usedWithoutLayout, modal, entryType);
    else
        BackToFront(state, modal);

    const bool used = state.GetCurrentEvent().type == InputEvent::kUsed;
    // A control that uses the tab keeps it from moving the focus. Behaviours without layout are
    // not in m_SortedScripts, so the cycling does not visit their own ID lists.
    if (tabDirection != 0 && !used && !m_SortedScripts.empty())
        CycleFocus(state, tabDirection);
    // Saved only after the focus has moved, or the next dispatch would load the old keyboard
    // control again.
    m_MasterState.SaveFromGUIState(state);
    m_MasterState.EndFrame();
    SetMouseUsed(state.m_MouseUsed != 0);
    event.type = state.GetCurrentEvent().type;
}

// --- The process's manager ---

GUIManager& GetGUIManager()
{
    // Valid only between InitGUIManager and CleanupGUIManager; GetGUIManagerPtr gives null outside
    // that time.
    return *gGUIManager;
}

GUIManager* GetGUIManagerPtr()
{
    return gGUIManager;
}

void InitGUIManager()
{
    // A repeated call keeps the existing manager and its list.
    if (gGUIManager == nullptr)
        gGUIManager = NewWithLabel<GUIManager>(kMemManager);
    InitGUIState();
}

void CleanupGUIManager()
{
    CleanupGUIState();
    DeleteWithLabel(gGUIManager, kMemManager);
    // Set to null so the player loop steps find no manager and do nothing.
    gGUIManager = nullptr;
}

void InstallIMGUIModule()
{
    static bool installed = false;
    // Keeps a second call from registering the same callbacks and steps again.
    if (installed)
        return;
    installed = true;
    ModuleManager& modules = ModuleManager::Get();
    modules.initialize.Register(&InitGUIManager);
    modules.cleanup.Register(&CleanupGUIManager);
    RegisterPlayerLoopStep(PlayerLoopPhase::kGUIEvents, PlayerLoopStep::guiSendQueuedEvents, &SendQueuedEventsStep);
    RegisterPlayerLoopStep(PlayerLoopPhase::kRenderGUI, PlayerLoopStep::guiRepaint, &RepaintStep);
}
