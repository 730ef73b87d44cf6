// The script side's entry to the immediate-mode GUI: control IDs, the hot
// and keyboard controls, the begin and end of one OnGUI call, and the clip
// stack. The state itself is the engine's; these reach it by internal calls.
#pragma once

#include "LudraEngine/Object.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"

namespace LudraEngine
{
class GUISkin;

// Which controls take keyboard focus: only Keyboard ones join Tab cycling,
// and Passive ones never take a pending control name.
enum class FocusType : int32_t
{
    Native = 0,
    Keyboard = 1,
    Passive = 2,
};
KELTO_ENUM(FocusType)

// Ends an OnGUI call quietly when it escapes it (directly or as the inner
// exception).
class ExitGUIException : public System::Exception
{
    KELTO_SCRIPT_CLASS(System::Exception)
public:
    void Ctor() { System::Exception::Ctor(System::String::FromUTF8("The GUI call was ended.")); }
};

// Per-control state objects (a text field's editor, a slider's state) by
// control ID. Entries stay, but past kMaxObjects the cache starts over (a
// drag or edit in progress restarts).
class GUIStateObjects : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr int32_t kMaxObjects = 4096;
    KELTO_STATIC_MEMBER((System::Collections::Generic::Dictionary<int32_t, System::Object*>*), s_StateCache,
                        .Flags(Kelto::kFieldPrivate));

    // The object under the ID when it is exactly of type t; else a new one
    // made with t's parameterless constructor, stored in its place.
    KELTO_METHOD_DECL(static System::Object*, GetStateObject, (System::Type * t, int32_t controlID));
    template <class T>
    static T* Get(int32_t controlID)
    {
        return static_cast<T*>(GetStateObject(TypeOfClass<T>(), controlID));
    }
};

class GUIUtility : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_MEMBER(int32_t, s_SkinMode, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(int32_t, s_OriginalID, .Flags(Kelto::kFieldPrivate));

    // The next control ID of the running call; -1 once the event is used.
    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetControlID, (FocusType focus));
    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetControlID, (int32_t hint, FocusType focus));
    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetControlID, (int32_t hint, FocusType focus, Rect position));
    KELTO_METHOD_DECL(static int32_t, Internal_GetNextControlID2, (int32_t hint, FocusType focus, Rect rect));
    KELTO_METHOD_DECL(static int32_t, INTERNAL_CALL_Internal_GetNextControlID2,
                      (int32_t hint, FocusType focus, Rect& rect));

    KELTO_METHOD_DECL(static System::Object*, GetStateObject, (System::Type * t, int32_t controlID))
    {
        return GUIStateObjects::GetStateObject(t, controlID);
    }
    // The built-in skin (the mode is passed on and ignored); null when the
    // built-in resources have none.
    KELTO_METHOD_DECL(static GUISkin*, GetDefaultSkin, ()) { return Internal_GetDefaultSkin(s_SkinMode); }
    KELTO_METHOD_DECL(static GUISkin*, Internal_GetDefaultSkin, (int32_t skinMode));

    // 0 = none.
    KELTO_STATIC_PROPERTY_DECL(int32_t, hotControl, ;, ;)
    KELTO_METHOD_DECL(static int32_t, Internal_GetHotControl, ());
    KELTO_METHOD_DECL(static void, Internal_SetHotControl, (int32_t value));
    KELTO_STATIC_PROPERTY_DECL(int32_t, keyboardControl, ;, ;)
    // The GUI took the mouse this frame: the scene's mouse messages skip it.
    KELTO_METHOD_DECL(static void, set_mouseUsed, (bool value));
    // The process's copy buffer ("" until set).
    KELTO_STATIC_PROPERTY_DECL(System::String*, systemCopyBuffer, ;, ;)

    // Called by the engine around every OnGUI call.
    KELTO_METHOD_DECL(static void, BeginGUI, (int32_t skinMode, int32_t instanceID, int32_t useGUILayout));
    KELTO_METHOD_DECL(static void, EndGUI, (int32_t layoutType));
    // True when the exception (or its inner one) is an ExitGUIException.
    KELTO_METHOD_DECL(static bool, EndGUIFromException, (System::Exception * exception));

    // Raises an ArgumentException outside an OnGUI call.
    KELTO_METHOD_DECL(static void, CheckOnGUI, ());
    KELTO_METHOD_DECL(static int32_t, Internal_GetGUIDepth, ());
    KELTO_METHOD_DECL(static void, Internal_ExitGUI, ());
};

// The clip stack: later coordinates are relative to the pushed rectangle's
// corner, and drawing is clipped to it.
class GUIClip : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static void, Push,
                      (Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_Push,
                      (Rect & screenRect, Vector2& scrollOffset, Vector2& renderOffset, bool resetOffset));
    KELTO_METHOD_DECL(static void, Pop, ());
};
}  // namespace LudraEngine
