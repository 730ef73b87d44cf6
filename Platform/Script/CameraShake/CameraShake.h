// Our camera-shake kit for the battle stage: Shake moves the main camera to
// and fro about where it stood, a number of times, each swing weaker by the
// decay, at a speed in swings per second of game time (or of real time), and
// puts it back where it stood at the end.
//
// One swing of amplitude a moves the camera by a * distance * amount * sin(2 pi p)
// and turns it by a * rotation * sin(2 pi p) degrees while p runs from 0 to
// 1; a starts at 1 and is multiplied by (1 - decay) after each swing (decay
// clamped to 0 .. 1). A new shake of a camera that is still shaking starts
// over from the same resting place. Every shake is reported to the screen
// harness's event log (LudraEngine/ShakeReport.h).
//
// The game assembly declares CameraShake, which Shake adds to the camera.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
class Camera;
}

namespace CameraShakeKit
{
class CameraShake : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Shakes the main camera and returns at once; without a main camera it
    // warns and shakes nothing. The GUI modifier is kept for screens that
    // shake with the camera; the stage has none.
    KELTO_METHOD_DECL(static void, Shake,
                      (int32_t numberOfShakes, LudraEngine::Vector3 shakeAmount, LudraEngine::Vector3 rotationAmount,
                       float distance, float speed, float decay, float guiShakeModifier, bool multiplyByTimeScale));
    // The same for a given camera.
    KELTO_METHOD_DECL(static CameraShake*, ShakeCamera,
                      (LudraEngine::Camera * camera, int32_t numberOfShakes, LudraEngine::Vector3 shakeAmount,
                       LudraEngine::Vector3 rotationAmount, float distance, float speed, float decay,
                       float guiShakeModifier, bool multiplyByTimeScale));
    KELTO_PROPERTY_GET_DECL(bool, IsShaking, { return shakesLeft > 0; })
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_MEMBER(int32_t, shakesLeft);
    KELTO_MEMBER(LudraEngine::Vector3, amount);
    KELTO_MEMBER(LudraEngine::Vector3, rotation);
    KELTO_MEMBER(float, distance);
    KELTO_MEMBER(float, speed);
    KELTO_MEMBER(float, decay);
    KELTO_MEMBER(float, guiModifier);
    KELTO_MEMBER(bool, scaledTime);
    KELTO_MEMBER(float, phase);
    KELTO_MEMBER(float, amplitude);
    KELTO_MEMBER(LudraEngine::Vector3, restPosition);
    KELTO_MEMBER(LudraEngine::Quaternion, restRotation);

private:
    void Place(float swing);
};
}  // namespace CameraShakeKit
