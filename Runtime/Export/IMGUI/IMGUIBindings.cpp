#include "Runtime/Export/IMGUI/IMGUIBindings.h"

#include "Runtime/IMGUI/Runtime/GUIState.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

namespace
{
// Before the GUI module starts (and after it ends) there is no state: the
// calls answer as for a GUI nobody draws, and writes go nowhere.
GUIState* State()
{
    return GetGUIStatePtr();
}

int32_t GUIUtility_CUSTOM_GetControlID(int32_t hint, int32_t focus)
{
    GUIState* state = State();
    return state != nullptr ? state->GetControlID(hint, focus) : -1;
}

int32_t GUIUtility_CUSTOM_INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, int32_t focus, Rectf& rect)
{
    GUIState* state = State();
    return state != nullptr ? state->GetControlID(hint, focus, rect) : -1;
}

int32_t GUIUtility_CUSTOM_Internal_GetHotControl()
{
    GUIState* state = State();
    return state != nullptr ? state->m_EternalGUIState.hotControl : 0;
}

void GUIUtility_CUSTOM_Internal_SetHotControl(int32_t value)
{
    if (GUIState* state = State())
        state->m_EternalGUIState.hotControl = value;
}

int32_t GUIUtility_Get_Custom_PropKeyboardControl()
{
    GUIState* state = State();
    return state != nullptr ? state->m_MultiFrameGUIState.keyboardControl : 0;
}

void GUIUtility_Set_Custom_PropKeyboardControl(int32_t value)
{
    if (GUIState* state = State())
        state->m_MultiFrameGUIState.keyboardControl = value;
}

void GUIUtility_Set_Custom_PropMouseUsed(bool value)
{
    if (GUIState* state = State())
        state->m_MouseUsed = value ? 1 : 0;
}

int32_t GUIUtility_CUSTOM_Internal_GetGUIDepth()
{
    GUIState* state = State();
    return state != nullptr ? state->GetOnGUIDepth() : 0;
}

// Nothing is left to unwind here: the engine ends the call and its clips.
void GUIUtility_CUSTOM_Internal_ExitGUI() {}

void GUIClip_CUSTOM_INTERNAL_CALL_Push(Rectf& screenRect, Vector2f& scrollOffset, Vector2f& renderOffset,
                                       bool resetOffset)
{
    if (GUIState* state = State())
        state->m_CanvasGUIState.Push(state->GetCurrentEvent(), screenRect, scrollOffset, renderOffset, resetOffset);
}

void GUIClip_CUSTOM_Pop()
{
    if (GUIState* state = State())
        state->m_CanvasGUIState.Pop(state->GetCurrentEvent());
}

#define LUDRA_IMGUI_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

void RegisterIMGUIInternalCalls()
{
    struct Call
    {
        const char* name;
        const void* function;
    };
    const Call calls[] = {
        {"LudraEngine.GUIUtility::GetControlID", LUDRA_IMGUI_FN(GUIUtility_CUSTOM_GetControlID)},
        {"LudraEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
         LUDRA_IMGUI_FN(GUIUtility_CUSTOM_INTERNAL_CALL_Internal_GetNextControlID2)},
        {"LudraEngine.GUIUtility::Internal_GetHotControl", LUDRA_IMGUI_FN(GUIUtility_CUSTOM_Internal_GetHotControl)},
        {"LudraEngine.GUIUtility::Internal_SetHotControl", LUDRA_IMGUI_FN(GUIUtility_CUSTOM_Internal_SetHotControl)},
        {"LudraEngine.GUIUtility::get_keyboardControl", LUDRA_IMGUI_FN(GUIUtility_Get_Custom_PropKeyboardControl)},
        {"LudraEngine.GUIUtility::set_keyboardControl", LUDRA_IMGUI_FN(GUIUtility_Set_Custom_PropKeyboardControl)},
        {"LudraEngine.GUIUtility::set_mouseUsed", LUDRA_IMGUI_FN(GUIUtility_Set_Custom_PropMouseUsed)},
        {"LudraEngine.GUIUtility::Internal_GetGUIDepth", LUDRA_IMGUI_FN(GUIUtility_CUSTOM_Internal_GetGUIDepth)},
        {"LudraEngine.GUIUtility::Internal_ExitGUI", LUDRA_IMGUI_FN(GUIUtility_CUSTOM_Internal_ExitGUI)},
        {"LudraEngine.GUIClip::INTERNAL_CALL_Push", LUDRA_IMGUI_FN(GUIClip_CUSTOM_INTERNAL_CALL_Push)},
        {"LudraEngine.GUIClip::Pop", LUDRA_IMGUI_FN(GUIClip_CUSTOM_Pop)},
    };
    for (const Call& call : calls)
        Kelto::AddInternalCall(call.name, call.function);
}
#undef LUDRA_IMGUI_FN
