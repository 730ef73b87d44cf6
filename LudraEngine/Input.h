// What game code polls: keys, mouse buttons, virtual axes and buttons, the
// pointer, typed and composition text and the touches of the frame. Every
// query answers for the current frame.
#pragma once

#include "LudraEngine/KeyCode.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
enum class TouchPhase : int32_t
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};
KELTO_ENUM(TouchPhase)

enum class IMECompositionMode : int32_t
{
    Auto = 0,
    On = 1,
    Off = 2,
};
KELTO_ENUM(IMECompositionMode)

// One touch; the platform's touch record, copied as it is.
struct Touch
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, m_FingerId, .Flags(Kelto::kFieldPrivate)) = 0;
    KELTO_MEMBER(Vector2, m_Position, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector2, m_RawPosition, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector2, m_PositionDelta, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_TimeDelta, .Flags(Kelto::kFieldPrivate)) = 0;
    KELTO_MEMBER(int32_t, m_TapCount, .Flags(Kelto::kFieldPrivate)) = 0;
    KELTO_MEMBER(TouchPhase, m_Phase, .Flags(Kelto::kFieldPrivate)) = TouchPhase::Began;

    KELTO_PROPERTY_GET_DECL(int32_t, fingerId, const { return m_FingerId; })
    KELTO_PROPERTY_GET_DECL(Vector2, position, const { return m_Position; })
    KELTO_PROPERTY_GET_DECL(int32_t, tapCount, const { return m_TapCount; })
    KELTO_PROPERTY_GET_DECL(TouchPhase, phase, const { return m_Phase; })
};

class Input : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Held, or went down this frame. Key codes outside 0 to 569 raise
    // ArgumentException "Invalid KeyCode enum."; 0 is false.
    KELTO_METHOD_DECL(static bool, GetKey, (KeyCode key)) { return GetKeyInt(int32_t(key)); }
    KELTO_METHOD_DECL(static bool, GetKeyDown, (KeyCode key)) { return GetKeyDownInt(int32_t(key)); }
    KELTO_METHOD_DECL(static bool, GetKeyUp, (KeyCode key)) { return GetKeyUpInt(int32_t(key)); }
    // Buttons 0 to 6; others raise ArgumentException "Invalid mouse button index.".
    KELTO_METHOD_DECL(static bool, GetMouseButton, (int32_t button));
    KELTO_METHOD_DECL(static bool, GetMouseButtonDown, (int32_t button));
    KELTO_METHOD_DECL(static bool, GetMouseButtonUp, (int32_t button));
    // An unknown name gives 0 or false.
    KELTO_METHOD_DECL(static float, GetAxis, (System::String* axisName));
    KELTO_METHOD_DECL(static float, GetAxisRaw, (System::String* axisName));
    KELTO_METHOD_DECL(static bool, GetButtonDown, (System::String* buttonName));
    KELTO_METHOD_DECL(static bool, GetButtonUp, (System::String* buttonName));
    KELTO_METHOD_DECL(static bool, get_anyKeyDown, ());
    // Pixels from the bottom left, z = 0.
    KELTO_METHOD_DECL(static Vector3, get_mousePosition, ());
    KELTO_METHOD_DECL(static Vector2, get_mouseScrollDelta, ());
    // This platform has touches and no mouse.
    KELTO_METHOD_DECL(static bool, get_mousePresent, ()) { return false; }
    KELTO_METHOD_DECL(static bool, get_touchSupported, ()) { return true; }
    KELTO_METHOD_DECL(static int32_t, get_touchCount, ());
    // An index outside the frame's touches raises ArgumentException "Index out of bounds.".
    KELTO_METHOD_DECL(static Touch, GetTouch, (int32_t index));
    KELTO_METHOD_DECL(static System::String*, get_inputString, ());
    KELTO_METHOD_DECL(static System::String*, get_compositionString, ());
    KELTO_METHOD_DECL(static void, set_imeCompositionMode, (IMECompositionMode value));
    KELTO_METHOD_DECL(static void, set_compositionCursorPos, (Vector2 value)) { INTERNAL_set_compositionCursorPos(value); }

private:
    KELTO_METHOD_DECL(static bool, GetKeyInt, (int32_t key));
    KELTO_METHOD_DECL(static bool, GetKeyDownInt, (int32_t key));
    KELTO_METHOD_DECL(static bool, GetKeyUpInt, (int32_t key));
    KELTO_METHOD_DECL(static void, INTERNAL_set_compositionCursorPos, (Vector2& value));
};
}  // namespace LudraEngine
