/*
 * Native side of the script GUI calls: small free functions that turn a script call into a read, a
 * write or a call on the engine's GUI state, its controls or an input event.
 * RegisterIMGUIInternalCalls binds the script-facing ones to their full script names, so they are
 * reached through that table and not by direct calls. The plain state accessors fetch the state
 * pointer anew each time and have an answer ready for null, while the drawing calls take their
 * state and style from IMGUIBindings. Events live in native memory that Init creates, the script
 * object points to and Cleanup frees.
 */
#include "Runtime/Export/IMGUI/IMGUIBindings.h"

#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Export/IMGUI/IMGUIStyleBindings.h"
#include "Runtime/IMGUI/Events/GUIEventManager.h"
#include "Runtime/IMGUI/Runtime/GUIControls.h"
#include "Runtime/IMGUI/Runtime/GUIState.h"
#include "Runtime/IMGUI/Runtime/GUIWindows.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Before the GUI module starts (and after it ends) there is no state: the
// calls answer as for a GUI nobody draws, and writes go nowhere.
GUIState* State()
{
    return GetGUIStatePtr();
}

// Without a state the answer is -1, the same value the state gives during an OnGUI call once the
// current event is used.
int32_t GUIUtility_CUSTOM_GetControlID(int32_t hint, int32_t focus)
{
    GUIState* state = State();
    return state != nullptr ? state->GetControlID(hint, focus) : -1;
}

// The rectangle goes to the state's three-argument overload. The layout pass and the event pass
// must ask with the same hints in the same order to get matching IDs.
int32_t GUIUtility_CUSTOM_INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, int32_t focus, Rectf& rect)
{
    GUIState* state = State();
    return state != nullptr ? state->GetControlID(hint, focus, rect) : -1;
}

// The hot control is kept in the eternal state and the keyboard control in the multi-frame state,
// so the two are independent. 0 is the answer when there is no state.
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

// The flag is stored as a number, so the bool is turned into exactly 1 or 0.
void GUIUtility_Set_Custom_PropMouseUsed(bool value)
{
    if (GUIState* state = State())
        state->m_MouseUsed = value ? 1 : 0;
}

// 0 is also the depth outside an OnGUI call, so a missing state looks the same to scripts as not
// being inside one. A single running call gives 1.
int32_t GUIUtility_CUSTOM_Internal_GetGUIDepth()
{
    GUIState* state = State();
    return state != nullptr ? state->GetOnGUIDepth() : 0;
}

// Nothing is left to unwind here: the engine ends the call and its clips.
void GUIUtility_CUSTOM_Internal_ExitGUI() {}

// The current event is passed along because a clip also moves its mouse position into the clip's
// own coordinates. With the mouse at (120, 130), a clip at (100, 100) and no offsets, the event
// reads (20, 30) afterwards. Each Push needs its Pop before the OnGUI call ends.
void GUIClip_CUSTOM_INTERNAL_CALL_Push(Rectf& screenRect, Vector2f& scrollOffset, Vector2f& renderOffset,
                                       bool resetOffset)
{
    if (GUIState* state = State())
        state->m_CanvasGUIState.Push(state->GetCurrentEvent(), screenRect, scrollOffset, renderOffset, resetOffset);
}

// Undoes the latest Push and turns the event's mouse position back, from (20, 30) to (120, 130) in
// the example above.
void GUIClip_CUSTOM_Pop()
{
    if (GUIState* state = State())
        state->m_CanvasGUIState.Pop(state->GetCurrentEvent());
}

// --- GUI ---

// The per-call values need a running GUI; outside one they read as a fresh
// call's and writes go nowhere.
void GUI_CUSTOM_INTERNAL_set_color(const ColorRGBAf& value)
{
    if (GUIState* state = State())
        state->m_Color = value;
}

// The colour is returned through the reference, which is assigned in both cases. Opaque white is
// the value when there is no state.
void GUI_CUSTOM_INTERNAL_get_color(ColorRGBAf& value)
{
    GUIState* state = State();
    value = state != nullptr ? state->m_Color : ColorRGBAf(1, 1, 1, 1);
}

bool GUI_Get_Custom_PropChanged()
{
    GUIState* state = State();
    return state != nullptr && state->m_Changed != 0;
}

void GUI_Set_Custom_PropChanged(bool value)
{
    if (GUIState* state = State())
        state->m_Changed = value ? 1 : 0;
}

// The test is the reverse of the one for the changed flag: a missing state counts as enabled here
// but as unchanged there.
bool GUI_Get_Custom_PropEnabled()
{
    GUIState* state = State();
    return state == nullptr || state->m_Enabled != 0;
}

void GUI_Set_Custom_PropEnabled(bool value)
{
    if (GUIState* state = State())
        state->m_Enabled = value ? 1 : 0;
}

// The style is resolved in a statement of its own, so it is settled before the state and the
// content are fetched. C++ leaves the order of those two arguments open, so neither may depend on
// the other.
void GUI_CUSTOM_INTERNAL_CALL_DoLabel(const Rectf& position, ScriptingObject* content, void* style)
{
    const GUIStyle& native = IMGUIBindings::StyleOf(style);
    IMGUI::GUILabel(IMGUIBindings::RunningState(), position, IMGUIBindings::ContentToNative(content), native);
}

bool GUI_CUSTOM_INTERNAL_CALL_DoButton(const Rectf& position, ScriptingObject* content, void* style)
{
    const GUIStyle& native = IMGUIBindings::StyleOf(style);
    return IMGUI::GUIButton(IMGUIBindings::RunningState(), position, IMGUIBindings::ContentToNative(content), native);
}

// The argument order changes on the way: scripts pass the ID before the value, while GUIToggle
// takes the value third and the ID last. Integers and bools convert into each other silently, so a
// mix-up here could still compile.
bool GUI_CUSTOM_INTERNAL_CALL_DoToggle(const Rectf& position, int32_t id, bool value, ScriptingObject* content,
                                       void* style)
{
    const GUIStyle& native = IMGUIBindings::StyleOf(style);
    return IMGUI::GUIToggle(IMGUIBindings::RunningState(), position, value, IMGUIBindings::ContentToNative(content), native, id);
}

bool GUI_Get_Custom_PropUsePageScrollbars()
{
    return true;
}

// No editor windows here.
void GUI_CUSTOM_InternalRepaintEditorWindow() {}

// The flag belongs to the input manager and not to the GUI state, so this works without a GUI
// state and does nothing without an input manager. It can raise the flag but not clear it.
void GUI_CUSTOM_Internal_NoteTextFieldFocus()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(true);
}

// The built-in skin's behaviour (made on first use by the resources); null
// when the built-in resources carry none (then the controls that read the
// skin raise the null-reference error, which says it each time).
// The layout's window calls: a window that is not there has an empty
// rectangle and is not moved.
Rectf GUILayoutUtility_CUSTOM_Internal_GetWindowRect(int32_t windowID)
{
    GUIState* state = State();
    return state != nullptr ? IMGUI::GetWindowRect(*state, windowID) : Rectf(0, 0, 0, 0);
}

void GUILayoutUtility_CUSTOM_INTERNAL_CALL_Internal_MoveWindow(int32_t windowID, const Rectf& rect)
{
    if (GUIState* state = State())
        IMGUI::MoveWindowFromLayout(*state, windowID, rect);
}

// The argument is unnamed and ignored, so every value yields the same built-in skin. The result is
// the script wrapper of the loaded object, not the native object itself.
ScriptingObject* GUIUtility_CUSTOM_Internal_GetDefaultSkin(int32_t)
{
    constexpr int32_t kBehaviourClassID = 114;
    constexpr int32_t kScriptClassID = 115;
    constexpr const char* kSkin = "GameSkin/GameSkin.guiskin";
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    // Looking up the instance ID first shows whether the resource exists; 0 means it does not, and
    // then nothing is loaded at all.
    if (resources.GetResourceInstanceID(kBehaviourClassID, kSkin) == 0)
        return nullptr;
    // The skin's script record first: a behaviour loaded alone would load
    // it in the middle of its own loading.
    resources.GetResource(kScriptClassID, "GUISkin");
    // The load can still give no object although the ID was found, so null is checked again before
    // a wrapper is requested.
    Object* skin = resources.GetResource(kBehaviourClassID, kSkin);
    return skin != nullptr ? Scripting::ScriptingWrapperFor(skin) : nullptr;
}

// --- Event ---

InputEvent& EventOf(ScriptingObject* self)
{
    // The reference is to the native event itself and not to a copy, so a write such as the one in
    // Use reaches it. The script object must be between its Init and its Cleanup.
    return *ScriptingObjectWithIntPtrField<InputEvent>(self);
}

void Event_CUSTOM_Init(ScriptingObject* self)
{
    // Raw memory and placement new go together with the explicit destructor call and labelled free
    // in Cleanup. The memory label must stay the same in both places, and a plain delete would not
    // match this allocation.
    void* memory =
        malloc_internal(sizeof(InputEvent), alignof(InputEvent), kMemScriptingNativeRuntime, 0, __FILE__, __LINE__);
    auto* event = new (memory) InputEvent();
    event->Init();
    // The pointer is stored last, when the event is fully built. It replaces whatever the field
    // held, so Init belongs to a fresh script object.
    ScriptingObjectWithIntPtrField<InputEvent>(self).SetPtr(event);
}

// A null pointer means there is no native event to release, so an object that never got one passes
// through harmlessly.
void Event_CUSTOM_Cleanup(ScriptingObject* self)
{
    InputEvent* event = ScriptingObjectWithIntPtrField<InputEvent>(self).GetPtr();
    if (event == nullptr)
        return;
    // The GUI state must not keep a freed event as its current one.
    GUIState* state = State();
    // The comparison is by address, since another event with equal contents is no reason to
    // detach. It has to come before the free, while the state's reference is still valid.
    if (state != nullptr && &state->GetCurrentEvent() == event)
        state->Internal_SetManagedEvent(nullptr);
    event->~InputEvent();
    free_alloc_internal(event, kMemScriptingNativeRuntime);
}

// Gives the stored type as it is; get_type below may answer differently because it asks the GUI
// state as well.
int32_t Event_Get_Custom_PropRawType(ScriptingObject* self)
{
    return EventOf(self).type;
}

int32_t Event_Get_Custom_PropType(ScriptingObject* self)
{
    const InputEvent& event = EventOf(self);
    GUIState* state = State();
    return state != nullptr ? IMGUI::GetEventType(*state, event) : event.type;
}

// Asks from the point of view of one control, so the same event can have different types for
// different IDs. Without a state it falls back to the stored type.
int32_t Event_CUSTOM_GetTypeForControl(ScriptingObject* self, int32_t controlID)
{
    const InputEvent& event = EventOf(self);
    GUIState* state = State();
    return state != nullptr ? IMGUI::GetEventTypeForControl(*state, event, controlID) : event.type;
}

// Push and Pop rewrite this position while the event is current, so it is then relative to the
// innermost clip.
void Event_CUSTOM_Internal_GetMousePosition(ScriptingObject* self, Vector2f& value)
{
    value = EventOf(self).mousePosition;
}

int32_t Event_Get_Custom_PropModifiers(ScriptingObject* self)
{
    return EventOf(self).modifiers;
}

uint16_t Event_Get_Custom_PropCharacter(ScriptingObject* self)
{
    return EventOf(self).character;
}

int32_t Event_Get_Custom_PropKeyCode(ScriptingObject* self)
{
    return EventOf(self).keyCode;
}

// A missing command name becomes an empty string, so scripts need not tell null from empty.
ScriptingString* Event_Get_Custom_PropCommandName(ScriptingObject* self)
{
    const char* name = EventOf(self).GetCommandName();
    return scripting_string_new(name != nullptr ? name : "");
}

// Only the type changes; position, key and modifiers stay readable. From then on the raw type
// reads as used too.
void Event_CUSTOM_Use(ScriptingObject* self)
{
    EventOf(self).type = InputEvent::kUsed;
}

// The popped event is written into the native event that outEvent already owns, so outEvent must
// have been initialised. The result says whether there was one.
bool Event_CUSTOM_PopEvent(ScriptingObject* outEvent)
{
    return GetGUIEventManager().PopEvent(EventOf(outEvent));
}

// The state gets a borrowed pointer and the script object stays the owner, which is why Cleanup
// detaches the event before freeing it. The address must be that of an InputEvent, as the cast
// checks nothing.
void Event_CUSTOM_Internal_SetNativeEvent(void* event)
{
    if (GUIState* state = State())
        state->Internal_SetManagedEvent(static_cast<InputEvent*>(event));
}

// The engine's hook before it fills the current event: the script's master
// event becomes current, so Event.current stays one long-lived object.
void MakeMasterEventCurrent()
{
    ScriptingClass* klass = scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "Event");
    // Before the script assemblies are listed (tools, tests): the declared assembly itself.
    if (klass == nullptr)
        if (Kelto::ScriptImage* image = Kelto::OpenAssembly("LudraEngine.dll"))
            klass = Kelto::FindClass(image, "LudraEngine", "Event");
    if (klass == nullptr)
        return;
    // The method is looked up with zero parameters and invoked without an instance, so it has to
    // stay static and parameterless on the script side. If it is not found, the current event is
    // left as it is.
    ScriptingMethod method = scripting_class_get_method_from_name(klass, "Internal_MakeMasterEventCurrent", 0);
    if (method.IsNull())
        return;
    // A script exception is collected here and logged, so it does not travel on into the engine
    // code that called the hook.
    ScriptingException* exception = nullptr;
    scripting_method_invoke(method, nullptr, nullptr, &exception);
    if (exception != nullptr)
        Scripting::LogException(exception, 0, nullptr);
}

// The cast drops the signature, so the compiler cannot compare a function with its script
// declaration. Parameter types and order must be kept in step by hand.
#define LUDRA_IMGUI_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

void RegisterIMGUIInternalCalls()
{
    struct Call
    {
        const char* name;
        const void* function;
    };
    // Each name is the namespace and class, two colons and the script method, with properties
    // under their get_ and set_ accessors. A new binding needs a row here as well as its function.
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
        {"LudraEngine.GUIUtility::Internal_GetDefaultSkin", LUDRA_IMGUI_FN(GUIUtility_CUSTOM_Internal_GetDefaultSkin)},
        {"LudraEngine.GUILayoutUtility::Internal_GetWindowRect",
         LUDRA_IMGUI_FN(GUILayoutUtility_CUSTOM_Internal_GetWindowRect)},
        {"LudraEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
         LUDRA_IMGUI_FN(GUILayoutUtility_CUSTOM_INTERNAL_CALL_Internal_MoveWindow)},
        {"LudraEngine.GUI::INTERNAL_set_color", LUDRA_IMGUI_FN(GUI_CUSTOM_INTERNAL_set_color)},
        {"LudraEngine.GUI::INTERNAL_get_color", LUDRA_IMGUI_FN(GUI_CUSTOM_INTERNAL_get_color)},
        {"LudraEngine.GUI::get_changed", LUDRA_IMGUI_FN(GUI_Get_Custom_PropChanged)},
        {"LudraEngine.GUI::set_changed", LUDRA_IMGUI_FN(GUI_Set_Custom_PropChanged)},
        {"LudraEngine.GUI::get_enabled", LUDRA_IMGUI_FN(GUI_Get_Custom_PropEnabled)},
        {"LudraEngine.GUI::set_enabled", LUDRA_IMGUI_FN(GUI_Set_Custom_PropEnabled)},
        {"LudraEngine.GUI::INTERNAL_CALL_DoLabel", LUDRA_IMGUI_FN(GUI_CUSTOM_INTERNAL_CALL_DoLabel)},
        {"LudraEngine.GUI::INTERNAL_CALL_DoButton", LUDRA_IMGUI_FN(GUI_CUSTOM_INTERNAL_CALL_DoButton)},
        {"LudraEngine.GUI::INTERNAL_CALL_DoToggle", LUDRA_IMGUI_FN(GUI_CUSTOM_INTERNAL_CALL_DoToggle)},
        {"LudraEngine.GUI::get_usePageScrollbars", LUDRA_IMGUI_FN(GUI_Get_Custom_PropUsePageScrollbars)},
        {"LudraEngine.GUI::InternalRepaintEditorWindow", LUDRA_IMGUI_FN(GUI_CUSTOM_InternalRepaintEditorWindow)},
        {"LudraEngine.GUI::Internal_NoteTextFieldFocus", LUDRA_IMGUI_FN(GUI_CUSTOM_Internal_NoteTextFieldFocus)},
        {"LudraEngine.Event::Init", LUDRA_IMGUI_FN(Event_CUSTOM_Init)},
        {"LudraEngine.Event::Cleanup", LUDRA_IMGUI_FN(Event_CUSTOM_Cleanup)},
        {"LudraEngine.Event::get_rawType", LUDRA_IMGUI_FN(Event_Get_Custom_PropRawType)},
        {"LudraEngine.Event::get_type", LUDRA_IMGUI_FN(Event_Get_Custom_PropType)},
        {"LudraEngine.Event::GetTypeForControl", LUDRA_IMGUI_FN(Event_CUSTOM_GetTypeForControl)},
        {"LudraEngine.Event::Internal_GetMousePosition", LUDRA_IMGUI_FN(Event_CUSTOM_Internal_GetMousePosition)},
        {"LudraEngine.Event::get_modifiers", LUDRA_IMGUI_FN(Event_Get_Custom_PropModifiers)},
        {"LudraEngine.Event::get_character", LUDRA_IMGUI_FN(Event_Get_Custom_PropCharacter)},
        {"LudraEngine.Event::get_keyCode", LUDRA_IMGUI_FN(Event_Get_Custom_PropKeyCode)},
        {"LudraEngine.Event::get_commandName", LUDRA_IMGUI_FN(Event_Get_Custom_PropCommandName)},
        {"LudraEngine.Event::Use", LUDRA_IMGUI_FN(Event_CUSTOM_Use)},
        {"LudraEngine.Event::PopEvent", LUDRA_IMGUI_FN(Event_CUSTOM_PopEvent)},
        {"LudraEngine.Event::Internal_SetNativeEvent", LUDRA_IMGUI_FN(Event_CUSTOM_Internal_SetNativeEvent)},
    };
    for (const Call& call : calls)
        Kelto::AddInternalCall(call.name, call.function);
    IMGUIBindings::RegisterStyleInternalCalls();
    // The hook looks up the script class each time it runs, so it can be installed before the
    // script assemblies are listed.
    SetMakeMasterEventCurrentHook(&MakeMasterEventCurrent);
}
#undef LUDRA_IMGUI_FN
