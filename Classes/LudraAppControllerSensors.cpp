// The motion sensors and the game controllers: accelerometer samples from
// the motion manager's queue, the gyroscope and device motion read once a
// frame, and the connected controllers' sticks and buttons, each turned to
// the interface orientation where it applies and handed to the engine.
#include <cstdio>
#include <vector>

#include "Classes/LudraAppController.h"
#include "Platform/Native/UIKit/Motion.h"
#include "Platform/Native/UIKit/RunLoop.h"
#include "Platform/Native/UIKit/Touches.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "Runtime/Input/TouchInput.h"

bool gCompensateSensors = true;

namespace
{
CMMotionManager* sMotionManager = nullptr;
OperationQueue* sMotionQueue = nullptr;
float sGyroUpdateInterval = 0;

const BundleClass* sControllerClass = nullptr;
bool gJoysticksInited = false;
bool sPauseFlags[4] = {};

Vector3f Compensated(const CMVector3& v, int orientation)
{
    const Vector3f raw(float(v.x), float(v.y), float(v.z));
    return gCompensateSensors ? iphone::CompensateSensorVector(raw, orientation) : raw;
}

void AccelerometerHandler(const CMAccelerometerData* data)
{
    const CMVector3 a = data != nullptr ? data->acceleration : CMVector3();
    const Vector3f v = Compensated(a, LudraCurrentOrientation());
    LudraDidAccelerate(v.x, v.y, v.z, data != nullptr ? data->timestamp : 0.0);
}

struct Quat
{
    float x, y, z, w;
};

// a × b, Hamilton's product.
Quat Multiply(const Quat& a, const Quat& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The attitude as the interface is turned: a fixed rotation about z.
Quat CompensateAttitude(const Quat& q, int orientation)
{
    if (!gCompensateSensors)
        return q;
    switch (orientation)
    {
        case 2: return Multiply(q, {0, 0, 1, 0});
        case 3: return Multiply(q, {0, 0, 0.70710677f, -0.70710677f});
        case 4: return Multiply(q, {0, 0, -0.70710677f, -0.70710677f});
        default: return q;
    }
}

std::vector<GameControllerState>* QueryControllerCollection()
{
    return sControllerClass != nullptr ? &GameControllers() : nullptr;
}

// One handler for every controller: the pause press toggles the flag of
// the controller's index, for the first four only.
void ControllerPaused(GameControllerState& controller)
{
    std::vector<GameControllerState>* controllers = QueryControllerCollection();
    if (controllers == nullptr)
        return;
    for (size_t i = 0; i < controllers->size() && i < 4; ++i)
    {
        if (&(*controllers)[i] == &controller)
            sPauseFlags[i] = !sPauseFlags[i];
    }
}

// Both the key of the joystick's own button and the key of that button on
// any joystick.
void SetJoystickButtonState(int joystick, int button, bool pressed)
{
    char name[48];
    std::snprintf(name, sizeof name, "joystick %d button %d", joystick, button);
    LudraSetKeyState(LudraStringToKey(name), pressed);
    std::snprintf(name, sizeof name, "joystick button %d", button);
    LudraSetKeyState(LudraStringToKey(name), pressed);
}

void SetButton(int joystick, int number, float value)
{
    SetJoystickButtonState(joystick, number, value > 0.5f);
    // The axis of the same number holds the value truncated: 1 only when
    // fully pressed.
    LudraSetJoystickPosition(joystick, number, float(int(value)));
}
}  // namespace

void LudraCoreMotionStart()
{
    if (sMotionQueue == nullptr)
        // One at a time, so the samples reach the engine in their order.
        sMotionQueue = new OperationQueue(1);
    const bool created = sMotionManager == nullptr;
    if (created)
        sMotionManager = new CMMotionManager();
    if (gEnableGyroscope)
    {
        if (sMotionManager->IsGyroAvailable())
        {
            sMotionManager->SetGyroUpdateInterval(sGyroUpdateInterval);
            sMotionManager->StartGyroUpdates();
        }
        if (sMotionManager->IsDeviceMotionAvailable())
        {
            sMotionManager->SetDeviceMotionUpdateInterval(sGyroUpdateInterval);
            sMotionManager->StartDeviceMotionUpdates();
        }
    }
    if (!created)
        return;
    const int frequency = LudraGetAccelerometerFrequency();
    if (sMotionManager->IsAccelerometerAvailable() && frequency >= 1)
    {
        sMotionManager->StartAccelerometerUpdates(sMotionQueue, &AccelerometerHandler);
        sMotionManager->SetAccelerometerUpdateInterval(1.0 / frequency);
    }
}

void LudraUpdateGyroData()
{
    Vector3f rate, unbiased, user, gravity;
    Quat attitude {0, 0, 0, 1};
    if (sMotionManager != nullptr)
    {
        const int orientation = LudraCurrentOrientation();
        CMGyroData gyro;
        if (sMotionManager->GyroData(gyro))
            rate = Compensated(gyro.rotationRate, orientation);
        CMDeviceMotion motion;
        if (sMotionManager->DeviceMotion(motion))
        {
            unbiased = Compensated(motion.rotationRate, orientation);
            user = Compensated(motion.userAcceleration, orientation);
            gravity = Compensated(motion.gravity, orientation);
            const CMQuaternion& q = motion.attitude;
            attitude = motion.hasAttitude ? Quat {float(q.x), float(q.y), float(q.z), float(q.w)} : Quat {0, 0, 0, 0};
            // Only a measured attitude is turned: without device motion the
            // attitude stays the identity in every orientation.
            attitude = CompensateAttitude(attitude, orientation);
        }
    }
    LudraSensorsSetGyroRotationRate(0, rate.x, rate.y, rate.z);
    LudraSensorsSetGyroRotationRateUnbiased(0, unbiased.x, unbiased.y, unbiased.z);
    LudraSensorsSetUserAcceleration(0, user.x, user.y, user.z);
    LudraSensorsSetGravity(0, gravity.x, gravity.y, gravity.z);
    LudraSensorsSetAttitude(0, attitude.x, attitude.y, attitude.z, attitude.w);
}

void SensorsCleanup()
{
    if (sMotionManager != nullptr)
    {
        sMotionManager->StopGyroUpdates();
        sMotionManager->StopDeviceMotionUpdates();
        sMotionManager->StopAccelerometerUpdates();
        delete sMotionManager;
        sMotionManager = nullptr;
    }
    // Waits for the samples already queued.
    delete sMotionQueue;
    sMotionQueue = nullptr;
}

void LudraInitJoysticks()
{
    if (gJoysticksInited)
        return;
    const BundleClass* found =
        LookUpBundleClass("/System/Library/Frameworks/GameController.framework", "GCController");
    sControllerClass = found != nullptr && found->respondsToControllers ? found : nullptr;
    gJoysticksInited = true;
}

void LudraUpdateJoystickData()
{
    std::vector<GameControllerState>* controllers = QueryControllerCollection();
    if (controllers == nullptr)
        return;
    for (size_t i = 0; i < controllers->size(); ++i)
    {
        GameControllerState& c = (*controllers)[i];
        const int j = int(i) + 1;
        if (c.pausedHandler == nullptr)
            c.pausedHandler = &ControllerPaused;
        if (c.extended)
        {
            LudraSetJoystickPosition(j, 0, c.leftX);
            LudraSetJoystickPosition(j, 1, -c.leftY);
            LudraSetJoystickPosition(j, 2, c.rightX);
            LudraSetJoystickPosition(j, 3, -c.rightY);
        }
        else
        {
            LudraSetJoystickPosition(j, 0, c.dpadX);
            LudraSetJoystickPosition(j, 1, -c.dpadY);
        }
        SetButton(j, 4, c.dpadUp);
        SetButton(j, 5, c.dpadRight);
        SetButton(j, 6, c.dpadDown);
        SetButton(j, 7, c.dpadLeft);
        SetButton(j, 14, c.a);
        SetButton(j, 13, c.b);
        SetButton(j, 12, c.y);
        SetButton(j, 15, c.x);
        SetButton(j, 8, c.leftShoulder);
        SetButton(j, 9, c.rightShoulder);
        if (c.extended)
        {
            SetButton(j, 10, c.leftTrigger);
            SetButton(j, 11, c.rightTrigger);
        }
        // A pause press shows as button 0 for one frame. Only the first four
        // controllers have a flag; the others never report button 0.
        const bool paused = i < 4 && sPauseFlags[i];
        if (i < 4)
            sPauseFlags[i] = false;
        SetJoystickButtonState(j, 0, paused);
    }
}
