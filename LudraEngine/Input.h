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
    KELTO_VALUETYPE(Touch)
public:
    int32_t m_FingerId = 0;
    Vector2 m_Position;
    Vector2 m_RawPosition;
    Vector2 m_PositionDelta;
    float m_TimeDelta = 0;
    int32_t m_TapCount = 0;
    TouchPhase m_Phase = TouchPhase::Began;

    int32_t get_fingerId() const { return m_FingerId; }
    Vector2 get_position() const { return m_Position; }
    int32_t get_tapCount() const { return m_TapCount; }
    TouchPhase get_phase() const { return m_Phase; }
};

class Input : public System::Object
{
    KELTO_CLASS(Input, System::Object)
public:
    // Held, or went down this frame. Key codes outside 0 to 569 raise
    // ArgumentException "Invalid KeyCode enum."; 0 is false.
    static bool GetKey(KeyCode key) { return GetKeyInt(int32_t(key)); }
    static bool GetKeyDown(KeyCode key) { return GetKeyDownInt(int32_t(key)); }
    static bool GetKeyUp(KeyCode key) { return GetKeyUpInt(int32_t(key)); }
    // Buttons 0 to 6; others raise ArgumentException "Invalid mouse button index.".
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    // An unknown name gives 0 or false.
    static float GetAxis(System::String* axisName);
    static float GetAxisRaw(System::String* axisName);
    static bool GetButtonDown(System::String* buttonName);
    static bool GetButtonUp(System::String* buttonName);
    static bool get_anyKeyDown();
    // Pixels from the bottom left, z = 0.
    static Vector3 get_mousePosition();
    static Vector2 get_mouseScrollDelta();
    // This platform has touches and no mouse.
    static bool get_mousePresent() { return false; }
    static bool get_touchSupported() { return true; }
    static int32_t get_touchCount();
    // An index outside the frame's touches raises ArgumentException "Index out of bounds.".
    static Touch GetTouch(int32_t index);
    static System::String* get_inputString();
    static System::String* get_compositionString();
    static void set_imeCompositionMode(IMECompositionMode value);
    static void set_compositionCursorPos(Vector2 value) { INTERNAL_set_compositionCursorPos(value); }

private:
    static bool GetKeyInt(int32_t key);
    static bool GetKeyDownInt(int32_t key);
    static bool GetKeyUpInt(int32_t key);
    static void INTERNAL_set_compositionCursorPos(Vector2& value);
};
}  // namespace LudraEngine
