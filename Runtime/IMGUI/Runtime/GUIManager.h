// The immediate-mode GUI's dispatch: the behaviours with an OnGUI method,
// each queued input event sent to them front to back, and one repaint a
// frame back to front, both in the order of the depth each behaviour's
// layout call leaves, with the GUI windows bracketed among them.
//
// Calling a behaviour's OnGUI is the script bridge's: it installs the
// wrapper's operations, so the manager never sees a script.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/IMGUI/Events/InputEvent.h"
#include "Runtime/IMGUI/Runtime/GUIState.h"

class Object;
class GUIManager;

// A behaviour's link in the GUI manager's list; the behaviour owns it, and
// it unlinks itself when it goes.
class GUIScriptNode
{
public:
    explicit GUIScriptNode(Object* behaviour) : m_Behaviour(behaviour) {}
    ~GUIScriptNode() { RemoveFromList(); }
    GUIScriptNode(const GUIScriptNode&) = delete;
    GUIScriptNode& operator=(const GUIScriptNode&) = delete;

    bool IsInList() const { return m_Owner != nullptr; }
    void RemoveFromList();
    Object* GetBehaviour() const { return m_Behaviour; }

private:
    friend class GUIManager;
    Object* m_Behaviour;
    GUIManager* m_Owner = nullptr;
    GUIScriptNode* m_Previous = nullptr;
    GUIScriptNode* m_Next = nullptr;
};

// Layout types a behaviour's OnGUI is called with.
enum GUILayoutType : int32_t
{
    kGUINoLayout = 0,
    kGUIGameLayout = 1,
};

// The bridge's operations on a behaviour: its OnGUI for the current event
// (true when the event came back used), its ID lists, whether it lays its
// controls out automatically.
struct GUIObjectOperations
{
    bool (*doGUI)(Object& behaviour, int layoutType) = nullptr;
    ObjectGUIState& (*getObjectGUIState)(Object& behaviour) = nullptr;
    bool (*usesGUILayout)(Object& behaviour) = nullptr;
};

class GUIManager
{
public:
    struct GUIObjectWrapper
    {
        Object* object = nullptr;
        bool DoGUI(int layoutType) const;
        ObjectGUIState& GetObjectGUIState() const;
    };
    struct SortedScript
    {
        int depth;
        GUIObjectWrapper wrapper;
    };

    GUIManager();
    ~GUIManager();

    static void SetObjectOperations(const GUIObjectOperations& operations);
    // Whether the cursor is locked (the screen manager's answer when null);
    // a locked cursor puts the pointer at (-10000, -10000) for controls.
    static void SetCursorLockQuery(bool (*query)());

    void AddGUIScript(GUIScriptNode& node);
    size_t GetGUIScriptCount() const;

    // Every queued event but MouseMoves, oldest first; the ones a control
    // used leave the queue, the others stay for the script side.
    void SendQueuedEvents();
    // One Repaint, from the frame's newest event.
    void Repaint();
    // One dispatch; the event comes back Used when a control used it.
    void DoGUIEvent(InputEvent& event, bool frontToBack);

    bool GetMouseUsed() const { return m_MouseUsed; }
    float GetLastInputEventTime() const { return m_LastInputEventTime; }
    const std::vector<SortedScript>& GetSortedScripts() const { return m_SortedScripts; }
    GUIKeyboardState& GetMasterState() { return m_MasterState; }

private:
    friend class GUIScriptNode;
    void Unlink(GUIScriptNode& node);
    // A behaviour that leaves the list during a dispatch (disabled or
    // destroyed by another's OnGUI) is dropped from the dispatch's own lists,
    // which would otherwise keep calling it through a stale pointer.
    void ForgetDuringDispatch(const Object* behaviour);
    // The layout list, and the behaviours without layout called at once.
    bool CollectAndCallUnlaidOut(GUIState& state);
    void LayoutPass(GUIState& state, bool modal);
    void FrontToBack(GUIState& state, bool usedAlready, bool modal, int entryType);
    void BackToFront(GUIState& state, bool modal);
    void CycleFocus(GUIState& state, int direction);
    void SetMouseUsed(bool used);

    GUIScriptNode* m_First = nullptr;
    GUIScriptNode* m_Last = nullptr;
    bool m_MouseUsed = false;
    std::vector<GUIObjectWrapper> m_CallList;
    std::vector<GUIObjectWrapper> m_LayoutList;
    std::vector<SortedScript> m_SortedScripts;
    float m_LastInputEventTime = 0;
    InputEvent m_LastInputEvent;
    GUIKeyboardState m_MasterState;
};

GUIManager& GetGUIManager();
GUIManager* GetGUIManagerPtr();
// The manager, then the GUI state; the state, then the manager.
void InitGUIManager();
void CleanupGUIManager();

// Puts the GUI into the engine: the manager and state with the engine's
// start-up and shut-down, its dispatch and repaint into the player loop.
void InstallIMGUIModule();
