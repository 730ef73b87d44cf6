// The platform input layer: the shell's touch callbacks become the engine's
// touch records one event frame at a time, a snapshot of them answers the
// queries while the player loop runs, and the frame step drives the mouse
// simulation and the controllers. Accelerometer samples and motion-sensor
// values are kept here too. Main thread, except the accelerometer samples.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

enum TouchPhase : int32_t
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4,
};

// The engine's touch record; the script-facing touch has the same layout.
struct Touch
{
    int32_t m_FingerId = 0;
    Vector2f m_Position;       // screen pixels, origin at the bottom left
    Vector2f m_RawPosition;    // points in the measuring view, origin at the top left
    Vector2f m_PositionDelta;  // pixels since the touch was last reported
    float m_TimeDelta = 0;     // seconds since the touch was last reported
    int32_t m_TapCount = 0;
    int32_t m_Phase = kTouchCanceled;
};
static_assert(sizeof(Touch) == 40, "the script-facing touch copies this record byte for byte");

inline constexpr int kMaxTouches = 128;

// One platform touch as the shell reports it: its identity (non-zero and
// never reused in the process), the view it is on, and its location and
// previous location in points both in that view and in the engine view,
// with those views' bounds sizes.
struct PlatformTouch
{
    uint64_t identity = 0;
    const void* view = nullptr;
    int32_t phase = kTouchBegan;
    int32_t tapCount = 0;
    double timestamp = 0;
    Vector2f location;
    Vector2f previousLocation;
    Vector2f viewSize;
    Vector2f engineLocation;
    Vector2f enginePreviousLocation;
    Vector2f engineViewSize;
};

namespace iphone
{
// Ingests one touch callback: its touches and the identities of all the
// event's touches (a tracked touch missing from them is cancelled).
void OnProcessTouchEvents(const PlatformTouch* touches, int count, const uint64_t* allTouches, int allCount);
// 0: the view's touches are dropped; 1: measured in the engine view; any
// other value: measured in their own view.
void SetTouchPolicy(const void* view, int policy);
void DropTouchPolicy(const void* view);
uint32_t GetEventFrame();

struct Acceleration
{
    Vector3f acc;     // in g
    float deltaTime;  // seconds since the previous sample
};
// A sample from the accelerometer (any thread).
void OnDidAccelerate(const Vector3f& acceleration, double timestamp);
void ResetAccelerations();
// The samples since the first one of the current event frame.
int GetAccelerationCount();
Acceleration GetAcceleration(int index);
Vector3f GetLastAcceleration();

// The interface orientation's compensation of a sensor vector (portrait 1,
// upside down 2, landscape left 3, landscape right 4).
Vector3f CompensateSensorVector(const Vector3f& v, int orientation);
}  // namespace iphone

void InputInit();
// The frame step: deferred ends and stationary touches, the snapshot, the
// next event frame, the mouse simulation and the controllers.
void InputProcess();
void InputShutdown();
// Nothing is cleared on focus changes, level loads or pauses.
inline void ResetInput() {}
inline void ResetInputAfterPause() {}

// The touches of the snapshot's frame, in slot order.
unsigned GetTouchCount();
// False, leaving out untouched, when there are fewer touches.
bool GetTouch(unsigned index, Touch& out);
// Touches of the snapshot that have not ended or been cancelled.
unsigned GetActiveTouchCount();

// The controllers' step at the end of every frame step, installed by the shell.
void SetJoystickUpdate(void (*update)());

// Motion sensors; the index is ignored. With the gyroscope off (as here)
// the rates and accelerations stay zero and the attitude is the identity.
void SetGyroRotationRate(int index, float x, float y, float z);
void SetGyroRotationRateUnbiased(int index, float x, float y, float z);
void SetGravity(int index, float x, float y, float z);
void SetUserAcceleration(int index, float x, float y, float z);
void SetAttitude(int index, float x, float y, float z, float w);
struct MotionSensorState
{
    Vector3f rotationRate;
    Vector3f rotationRateUnbiased;
    Vector3f gravity;
    Vector3f userAcceleration;
    float attitude[4] = {0, 0, 0, 1};
};
const MotionSensorState& GetMotionSensorState();
