/*
 * Swings a camera about a remembered resting pose. A shaken camera carries one component, which
 * ShakeCamera finds or adds, fills with the settings and winds back to the first swing; Update
 * then moves the phase on and hands Place the current swing. Place works from the stored pose, not
 * from the current one, so swings do not pile up. While shakesLeft is positive the camera may be
 * displaced, so the pose must not be read anew.
 */
#include "Platform/Script/CameraShake/CameraShake.h"

#include <cmath>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/ShakeReport.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"

namespace CameraShakeKit
{
using LudraEngine::Vector3;

void CameraShake::Shake(int32_t numberOfShakes, Vector3 shakeAmount, Vector3 rotationAmount, float distance,
                        float speed, float decay, float guiShakeModifier, bool multiplyByTimeScale)
{
    LudraEngine::Camera* camera = LudraEngine::Camera::get_main();
    if (camera == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("No main camera to shake"));
        return;
    }
    ShakeCamera(camera, numberOfShakes, shakeAmount, rotationAmount, distance, speed, decay, guiShakeModifier,
                multiplyByTimeScale);
}

CameraShake* CameraShake::ShakeCamera(LudraEngine::Camera* camera, int32_t numberOfShakes, Vector3 shakeAmount,
                                      Vector3 rotationAmount, float distance, float speed, float decay,
                                      float guiShakeModifier, bool multiplyByTimeScale)
{
    LudraEngine::GameObject* go = Kelto::NotNull(camera)->get_gameObject();
    CameraShake* shake = go->GetComponent<CameraShake>();
    if (shake == nullptr)
        shake = go->AddComponent<CameraShake>();
    LudraEngine::Transform* t = go->get_transform();
    // A shake under way starts over from where the camera rests.
    if (shake->shakesLeft <= 0)
    {
        shake->restPosition = t->get_localPosition();
        shake->restRotation = t->get_localRotation();
    }
    shake->shakesLeft = numberOfShakes;
    shake->amount = shakeAmount;
    shake->rotation = rotationAmount;
    shake->distance = distance;
    shake->speed = speed;
    shake->decay = decay < 0 ? 0 : decay > 1 ? 1 : decay;
    shake->guiModifier = guiShakeModifier;
    shake->scaledTime = multiplyByTimeScale;
    shake->phase = 0;
    shake->amplitude = 1;
    const float a[3] = {shakeAmount.x, shakeAmount.y, shakeAmount.z};
    const float r[3] = {rotationAmount.x, rotationAmount.y, rotationAmount.z};
    const std::string name = go->get_name()->ToUTF8();
    // The report borrows name, a and r, which live until the call returns, and gets the clamped
    // decay, not the argument.
    LudraEngine::ReportShake({name.c_str(), numberOfShakes, a, r, distance, speed, shake->decay, multiplyByTimeScale});
    // Update does nothing at a count of 0, so a running shake cut off this way would leave the
    // camera mid-swing if it were not put back here.
    if (numberOfShakes <= 0)
        shake->Place(0);
    return shake;
}

void CameraShake::Update()
{
    if (shakesLeft <= 0)
        return;
    const float seconds =
        scaledTime ? LudraEngine::Time::get_deltaTime() : LudraEngine::Time::get_unscaledDeltaTime();
    // A speed of 0 or less ends the shake at once rather than never.
    phase += speed > 0 ? seconds * speed : 1.0f;
    // One long frame may end several swings: from phase 0.9, 0.4 s at speed 3 gives 2.1, so two
    // swings end, about 0.1 is left and the amplitude is weakened twice.
    while (phase >= 1.0f && shakesLeft > 0)
    {
        phase -= 1.0f;
        shakesLeft -= 1;
        amplitude *= 1.0f - decay;
    }
    // After the last swing an exact 0 goes in, so no remainder of the sine is left in the pose.
    Place(shakesLeft > 0 ? std::sin(6.28318530718f * phase) * amplitude : 0.0f);
}

void CameraShake::Place(float swing)
{
    LudraEngine::Transform* t = get_transform();
    // Distance scales the movement alone: at 0 the camera still turns.
    const float reach = swing * distance;
    t->set_localPosition(Vector3(restPosition.x + amount.x * reach, restPosition.y + amount.y * reach,
                                 restPosition.z + amount.z * reach));
    t->set_localRotation(restRotation *
                         LudraEngine::Quaternion::Euler(rotation.x * swing, rotation.y * swing, rotation.z * swing));
}
}  // namespace CameraShakeKit

KELTO_DEFINE(CameraShakeKit::CameraShake)
