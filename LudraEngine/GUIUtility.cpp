/*
 * Connects scripts to the engine's immediate-mode GUI and brackets each OnGUI call. BeginGUI
 * stores the skin mode and the owner's ID and resets the skin and the changed flag; EndGUI runs
 * the pending layout, selects the owner's list again by the stored ID and leaves the GUI. When a
 * call ends by exception, EndGUIFromException decides whether it was a deliberate exit. Control
 * IDs, hot and keyboard controls and clips are forwarded to internal calls, while the per-control
 * state objects live in a static dictionary here.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/GUIUtility.h"

#include "LudraEngine/GUI.h"
#include "LudraEngine/GUILayoutUtility.h"
#include "LudraEngine/InternalCall.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace LudraEngine
{
namespace
{
constexpr const char* kOutsideOnGUI = "GUI calls are only allowed inside OnGUI.";
}

int32_t GUIUtility::GetControlID(FocusType focus)
{
    return GetControlID(0, focus);
}

int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus)
{
    LUDRA_ICALL(fn, int32_t (*)(int32_t, FocusType),
                "LudraEngine.GUIUtility::GetControlID(System.Int32,LudraEngine.FocusType)");
    return fn(hint, focus);
}

int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus, Rect position)
{
    return Internal_GetNextControlID2(hint, focus, position);
}

// The rectangle arrives by value, so the reference handed on refers to this call's copy and the
// caller's rectangle stays as it was.
int32_t GUIUtility::Internal_GetNextControlID2(int32_t hint, FocusType focus, Rect rect)
{
    return INTERNAL_CALL_Internal_GetNextControlID2(hint, focus, rect);
}

int32_t GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, FocusType focus, Rect& rect)
{
    LUDRA_ICALL(fn, int32_t (*)(int32_t, FocusType, Rect&),
                "LudraEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(System.Int32,"
                "LudraEngine.FocusType,LudraEngine.Rect&)");
    return fn(hint, focus, rect);
}

int32_t GUIUtility::get_hotControl()
{
    return Internal_GetHotControl();
}

void GUIUtility::set_hotControl(int32_t value)
{
    Internal_SetHotControl(value);
}

int32_t GUIUtility::Internal_GetHotControl()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.GUIUtility::Internal_GetHotControl()");
    return fn();
}

void GUIUtility::Internal_SetHotControl(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(int32_t), "LudraEngine.GUIUtility::Internal_SetHotControl(System.Int32)");
    fn(value);
}

int32_t GUIUtility::get_keyboardControl()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.GUIUtility::get_keyboardControl()");
    return fn();
}

void GUIUtility::set_keyboardControl(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(int32_t), "LudraEngine.GUIUtility::set_keyboardControl(System.Int32)");
    fn(value);
}

void GUIUtility::set_mouseUsed(bool value)
{
    LUDRA_ICALL(fn, void (*)(bool), "LudraEngine.GUIUtility::set_mouseUsed(System.Boolean)");
    fn(value);
}

System::String* GUIUtility::get_systemCopyBuffer()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.GUIUtility::get_systemCopyBuffer()");
    return fn();
}

void GUIUtility::set_systemCopyBuffer(System::String* value)
{
    LUDRA_ICALL(fn, void (*)(System::String*), "LudraEngine.GUIUtility::set_systemCopyBuffer(System.String)");
    fn(value);
}

GUISkin* GUIUtility::Internal_GetDefaultSkin(int32_t skinMode)
{
    LUDRA_ICALL(fn, GUISkin* (*)(int32_t), "LudraEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)");
    return fn(skinMode);
}

void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout)
{
    s_SkinMode = skinMode;
    s_OriginalID = instanceID;
    GUI::set_skin(nullptr);
    // With 0 the call does no automatic layout and both steps are skipped. Otherwise the
    // instance's list is selected first, and Begin then works for the same ID.
    if (useGUILayout != 0)
    {
        GUILayoutUtility::SelectIDList(instanceID, false);
        GUILayoutUtility::Begin(instanceID);
    }
    GUI::set_changed(false);
}

void GUIUtility::EndGUI(int32_t layoutType)
{
    try
    {
        Event* event = Event::get_current();
        if (event != nullptr && event->get_type() == EventType::Layout)
        {
            // Reached only in a Layout event. 1 runs the ordinary layout and 2 the editor
            // window's; another value, such as 0, runs neither.
            if (layoutType == 1)
                GUILayoutUtility::Layout();
            else if (layoutType == 2)
                GUILayoutUtility::LayoutFromEditorWindow();
        }
        // Windows run inside the owner's call select their own caches.
        GUILayoutUtility::SelectIDList(s_OriginalID, false);
        GUIContent::ClearStaticCache();
    }
    catch (...)
    {
        // The GUI must be left on the failing path too, before the exception travels on. The call
        // for the normal path stands after the try block, so an exception raised by it does not
        // lead back here and leave twice.
        Internal_ExitGUI();
        throw;
    }
    Internal_ExitGUI();
}

bool GUIUtility::EndGUIFromException(System::Exception* exception)
{
    if (exception == nullptr)
        return false;
    const auto isExit = [](System::Exception* e) { return dynamic_cast<ExitGUIException*>(e) != nullptr; };
    // Looks at the exception and one level below it: an exit wrapped once is recognised, one
    // wrapped twice is not. On false, Internal_ExitGUI has not been called here. A missing inner
    // exception is harmless, as dynamic_cast of null gives null.
    if (!isExit(exception) && !isExit(exception->get_InnerException()))
        return false;
    Internal_ExitGUI();
    return true;
}

void GUIUtility::CheckOnGUI()
{
    // Depth 0 raises the error; 1 and deeper, nested calls pass.
    if (Internal_GetGUIDepth() < 1)
        Kelto::Raise<System::ArgumentException>(kOutsideOnGUI);
}

int32_t GUIUtility::Internal_GetGUIDepth()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.GUIUtility::Internal_GetGUIDepth()");
    return fn();
}

void GUIUtility::Internal_ExitGUI()
{
    LUDRA_ICALL(fn, void (*)(), "LudraEngine.GUIUtility::Internal_ExitGUI()");
    fn();
}

void GUIClip::Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
{
    INTERNAL_CALL_Push(screenRect, scrollOffset, renderOffset, resetOffset);
}

void GUIClip::INTERNAL_CALL_Push(Rect& screenRect, Vector2& scrollOffset, Vector2& renderOffset, bool resetOffset)
{
    LUDRA_ICALL(fn, void (*)(Rect&, Vector2&, Vector2&, bool),
                "LudraEngine.GUIClip::INTERNAL_CALL_Push(LudraEngine.Rect&,LudraEngine.Vector2&,"
                "LudraEngine.Vector2&,System.Boolean)");
    fn(screenRect, scrollOffset, renderOffset, resetOffset);
}

void GUIClip::Pop()
{
    LUDRA_ICALL(fn, void (*)(), "LudraEngine.GUIClip::Pop()");
    fn();
}

System::Object* GUIStateObjects::GetStateObject(System::Type* t, int32_t controlID)
{
    if (t == nullptr)
        Kelto::Raise<System::ArgumentNullException>("t");
    using Cache = System::Collections::Generic::Dictionary<int32_t, System::Object*>;
    if (s_StateCache == nullptr)
        s_StateCache = Kelto::New<Cache>();
    System::Object* found = nullptr;
    const bool known = s_StateCache->TryGetValue(controlID, found);
    // The classes are compared for identity, so an object of a class derived from t does not count
    // as a match and is replaced.
    if (known && found != nullptr && found->GetKeltoClass() == t->m_Class)
        return found;
    // Only an ID not yet in the cache can start it over. With 4096 entries, asking for a new ID
    // drops them all and leaves just the new one, while a known ID whose type changed overwrites
    // its own entry and the count stays at 4096.
    if (!known && s_StateCache->get_Count() >= kMaxObjects)
        s_StateCache = Kelto::New<Cache>();
    ScriptingObject* made = scripting_object_new(t->m_Class);
    if (made == nullptr)
        Kelto::Raise<System::ArgumentException>("The state object's type cannot be made.");
    ScriptingException* exception = nullptr;
    scripting_object_invoke_default_constructor(made, &exception);
    // Raised before the object is stored, so a half-constructed one never enters the cache and a
    // later request for the ID tries again.
    if (exception != nullptr)
        Kelto::Throw(exception);
    s_StateCache->set_Item(controlID, made);
    return made;
}

KELTO_DEFINE_ENUM(FocusType, "LudraEngine.dll", "LudraEngine", "FocusType")
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::ExitGUIException)
KELTO_DEFINE(LudraEngine::GUIStateObjects)
KELTO_DEFINE(LudraEngine::GUIUtility)
KELTO_DEFINE(LudraEngine::GUIClip)
