// A script behaviour's OnGUI call and its part of the GUI state. The GUI
// manager only sees the operations installed here, so it never includes the
// bridge.
#include "Runtime/IMGUI/Runtime/GUIClip.h"
#include "Runtime/IMGUI/Runtime/GUIManager.h"
#include "Runtime/IMGUI/Runtime/GUIState.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
constexpr const char* kGUIUtilityClass = "GUIUtility";
// The game's skin; the other modes belong to tools this player has none of.
constexpr int kGameSkinMode = 0;

// A static method of GUIUtility, or null while the engine assembly lacks it
// (only on an exception's way: the two per-call ones are the common classes').
ScriptingMethod GUIUtilityMethod(const char* name)
{
    return Scripting::GetMethod(kEngineAssemblyName, kEngineNameSpace, kGUIUtilityClass, name);
}

bool KeltoBehaviourDoGUI(Object& behaviour, int layoutType)
{
    return static_cast<KeltoBehaviour&>(behaviour).DoGUI(layoutType, kGameSkinMode);
}

ObjectGUIState& KeltoBehaviourGetObjectGUIState(Object& behaviour)
{
    return static_cast<KeltoBehaviour&>(behaviour).GetObjectGUIState();
}

bool KeltoBehaviourUsesGUILayout(Object& behaviour)
{
    return static_cast<KeltoBehaviour&>(behaviour).GetUseGUILayout();
}
}  // namespace

void InstallKeltoBehaviourGUI()
{
    GUIObjectOperations operations;
    operations.doGUI = &KeltoBehaviourDoGUI;
    operations.getObjectGUIState = &KeltoBehaviourGetObjectGUIState;
    operations.usesGUILayout = &KeltoBehaviourUsesGUILayout;
    GUIManager::SetObjectOperations(operations);
}

void UninstallKeltoBehaviourGUI()
{
    GUIManager::SetObjectOperations(GUIObjectOperations());
}

ObjectGUIState& KeltoBehaviour::GetObjectGUIState()
{
    if (m_GUIState == nullptr)
        m_GUIState = std::make_unique<ObjectGUIState>();
    return *m_GUIState;
}

bool KeltoBehaviour::IsInGUIList() const
{
    return m_GUINode != nullptr && m_GUINode->IsInList();
}

bool KeltoBehaviour::DoGUI(int layoutType, int skinMode)
{
    GUIState* state = GetGUIStatePtr();
    ScriptingMethod onGUI = GetMethod(kSlotOnGUI);
    if (state == nullptr || GetInstance() == nullptr || onGUI.IsNull())
        return false;
    ApplyStartRule();
    // Start may have destroyed the behaviour's instance or left it disabled.
    if (!InstanceIsLive())
        return false;

    InputEvent& event = state->GetCurrentEvent();
    state->m_CanvasGUIState.BeginOnGUI(event);
    state->BeginOnGUI(GetObjectGUIState());
    // Looked up once with the runtime's common classes: this runs for every
    // behaviour at every event.
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (ScriptingMethod begin = common.beginGUI; !begin.IsNull())
    {
        ScriptingInvocation invocation(begin);
        invocation.arguments.AddInt(skinMode);
        invocation.arguments.AddInt(GetInstanceID());
        invocation.arguments.AddInt(layoutType);
        invocation.objectInstanceIDContextForException = ContextID();
        invocation.Invoke();
    }

    ScriptingInvocationNoArgs call(onGUI);
    call.object = GetInstance();
    call.objectInstanceIDContextForException = ContextID();
    call.logException = false;
    ScriptingException* exception = nullptr;
    call.Invoke(&exception);

    if (exception == nullptr)
    {
        if (ScriptingMethod end = common.endGUI; !end.IsNull())
        {
            ScriptingInvocation invocation(end);
            invocation.arguments.AddInt(layoutType);
            invocation.objectInstanceIDContextForException = ContextID();
            invocation.Invoke();
        }
        // The script's end may have pointed the state at another event.
        InputEvent& current = state->GetCurrentEvent();
        state->EndOnGUI();
        state->m_CanvasGUIState.EndOnGUI(current);
        return current.type == InputEvent::kUsed;
    }

    bool handled = false;
    if (ScriptingMethod fromException = GUIUtilityMethod("EndGUIFromException"); !fromException.IsNull())
    {
        ScriptingInvocation invocation(fromException);
        invocation.arguments.AddObject(reinterpret_cast<ScriptingObject*>(exception));
        invocation.objectInstanceIDContextForException = ContextID();
        handled = invocation.InvokeBool();
    }
    state->m_CanvasGUIState.EndThroughException(state->GetCurrentEvent());
    state->EndOnGUI();
    if (!handled)
    {
        Scripting::LogException(exception, ContextID(), "");
        return false;
    }
    return state->GetCurrentEvent().type == InputEvent::kUsed;
}
