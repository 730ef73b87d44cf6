/*
 * Moves and adjusts cameras: following a target, bobbing the head, kicking the field of view and
 * refocusing on what lies ahead. The two followers work in LateUpdate and write their own
 * transform. The bob and kick helpers keep state between calls, and their timed effects are
 * coroutines that advance by the frame's delta time. CurveControlledBob and FOVKick need their
 * Setup before use, and CameraRefocus needs GetFocusPoint before SetFocusPoint.
 */
#include "LudraStandardAssets/Utility/CameraMotion.h"

#include <cmath>

#include "LudraEngine/LudraException.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Ray.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/YieldInstructions.h"
#include "LudraStandardAssets/Utility/StoredDuration.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace LudraStandardAssets::Utility
{
using LudraEngine::Mathf;
using LudraEngine::Object;
using LudraEngine::Quaternion;
using LudraEngine::Time;
using LudraEngine::Vector3;

void SmoothFollow::Ctor()
{
    KeltoBehaviour::Ctor();
    distance = 10;
    height = 5;
}

// Eases yaw and height separately toward the target's, then places the camera behind it at the
// eased yaw. Without a target the camera stays where it is.
void SmoothFollow::LateUpdate()
{
    if (!Object::op_Implicit(target))
        return;
    const float dt = Time::get_deltaTime();
    const float wantedYaw = target->get_eulerAngles().y;
    const float wantedHeight = target->get_position().y + height;
    // Damping times delta time is the share of the remaining gap closed this frame: a damping of 3
    // at 0.02 seconds closes 6 percent. LerpAngle takes the short way round, so going from 350 to
    // 10 degrees turns 20 and not 340.
    const float yaw = Mathf::LerpAngle(get_transform()->get_eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float currentHeight = Mathf::Lerp(get_transform()->get_position().y, wantedHeight, heightDamping * dt);
    // Only yaw is used, so the offset behind the target stays horizontal and the height can be set
    // on its own below.
    const Quaternion rotation = Quaternion::Euler(0, yaw, 0);
    Vector3 position = target->get_position();
    position = position - (rotation * Vector3::get_forward()) * distance;
    position.y = currentHeight;
    get_transform()->set_position(position);
    // Aiming has to follow the move, since the direction to the target depends on the new
    // position.
    get_transform()->LookAt(target.Get());
}

void FollowTarget::Ctor()
{
    KeltoBehaviour::Ctor();
    offset = Vector3(0, 7.5f, 0);
}

// The offset is added along world axes, so the follower does not swing around when the target
// turns.
void FollowTarget::LateUpdate()
{
    get_transform()->set_position(target->get_position() + offset);
}

void CurveControlledBob::Ctor()
{
    HorizontalBobRange = 0.33f;
    VerticalBobRange = 0.33f;
    auto* keys = Kelto::Array<LudraEngine::Keyframe>::New(5);
    // One full wave over two units of time: up to 1 at 0.5, back through 0 at 1, down to -1 at 1.5
    // and back to 0 at 2, so the end joins the start.
    const LudraEngine::Keyframe shape[] = {{0, 0}, {0.5f, 1}, {1, 0}, {1.5f, -1}, {2, 0}};
    for (int32_t k = 0; k < 5; ++k)
        (*keys)[k] = shape[k];
    Bobcurve = Kelto::New<LudraEngine::AnimationCurve>(keys);
    VerticaltoHorizontalRatio = 1;
}

// Stores the rest position and takes the last key's time as the cycle length, 2 for the default
// curve. The curve must have at least one key, or the index would be -1.
void CurveControlledBob::Setup(LudraEngine::Camera* camera, float bobBaseInterval)
{
    m_BobBaseInterval = bobBaseInterval;
    m_OriginalCameraPosition = camera->get_transform()->get_localPosition();
    Kelto::Array<LudraEngine::Keyframe>* keys = Bobcurve->get_keys();
    m_Time = (*keys)[keys->m_Length - 1].m_Time;
}

// Samples the curve at the current phases and then advances them, so the first call after Setup on
// a fresh object uses phase 0.
Vector3 CurveControlledBob::DoHeadBob(float speed)
{
    const float x = m_OriginalCameraPosition.x + Bobcurve->Evaluate(m_CyclePositionX) * HorizontalBobRange;
    const float y = m_OriginalCameraPosition.y + Bobcurve->Evaluate(m_CyclePositionY) * VerticalBobRange;
    const float step = speed * Time::get_deltaTime() / m_BobBaseInterval;
    m_CyclePositionX += step;
    m_CyclePositionY += step * VerticaltoHorizontalRatio;
    // Subtracting the cycle length instead of resetting to zero keeps the overshoot: with a length
    // of 2, a phase of 2.01 becomes 0.01. The two axes wrap separately because the ratio can make
    // them run at different speeds.
    if (m_CyclePositionX > m_Time)
        m_CyclePositionX -= m_Time;
    if (m_CyclePositionY > m_Time)
        m_CyclePositionY -= m_Time;
    return Vector3(x, y, 0);
}

// Raises the offset to BobAmount and lowers it again, each over the full duration, which is read
// once at the start. A zero duration skips both loops, so nothing is divided by zero.
Kelto::Enumerator LerpControlledBob::DoBobCycle()
{
    const float duration = StoredDuration(BobDuration);
    for (float t = 0; t < duration; t += Time::get_deltaTime())
    {
        m_Offset = Mathf::Lerp(0, BobAmount, t / duration);
        co_yield Kelto::New<LudraEngine::WaitForFixedUpdate>();
    }
    for (float t = 0; t < duration; t += Time::get_deltaTime())
    {
        m_Offset = Mathf::Lerp(BobAmount, 0, t / duration);
        co_yield Kelto::New<LudraEngine::WaitForFixedUpdate>();
    }
    // The last pass of the loop stops slightly above zero, so the offset is cleared explicitly.
    m_Offset = 0;
}

void FOVKick::Ctor()
{
    FOVIncrease = 3;
    TimeToIncrease = 1;
    TimeToDecrease = 1;
}

void FOVKick::CheckStatus(LudraEngine::Camera* camera)
{
    if (!LudraEngine::Object::op_Implicit(camera))
        Kelto::Raise<System::Exception>(kNoCamera);
    if (IncreaseCurve.Get() == nullptr)
        Kelto::Raise<System::Exception>(kNoCurve);
}

// The current field of view becomes the base that kicks are measured from and return to, so Setup
// belongs at a time when no kick is running.
void FOVKick::Setup(LudraEngine::Camera* camera)
{
    CheckStatus(camera);
    Camera = camera;
    originalFov = camera->get_fieldOfView();
}

// The share of the kick already applied: 61.5 against a base of 60 with an increase of 3 gives
// 0.5. Both coroutines start their timer from it.
float FOVKick::KickTime()
{
    return std::fabs((Camera->get_fieldOfView() - originalFov) / FOVIncrease);
}

Kelto::Enumerator FOVKick::FOVKickUp()
{
    const float increase = StoredDuration(TimeToIncrease);
    for (float t = KickTime(); t < increase; t += Time::get_deltaTime())
    {
        Camera->set_fieldOfView(originalFov + IncreaseCurve->Evaluate(t / increase) * FOVIncrease);
        co_yield Kelto::New<LudraEngine::WaitForEndOfFrame>();
    }
}

// Runs the timer backward to 0 along the same curve. The timer can start above 0 even when the
// decrease time is 0, hence the guard on the division.
Kelto::Enumerator FOVKick::FOVKickDown()
{
    const float decrease = StoredDuration(TimeToDecrease);
    for (float t = KickTime(); t > 0; t -= Time::get_deltaTime())
    {
        Camera->set_fieldOfView(originalFov + IncreaseCurve->Evaluate(decrease > 0 ? t / decrease : 0) * FOVIncrease);
        co_yield Kelto::New<LudraEngine::WaitForEndOfFrame>();
    }
    // Restores the exact base, since the last pass of the loop still had a positive time.
    Camera->set_fieldOfView(originalFov);
}

void CameraRefocus::Ctor(LudraEngine::Camera* camera, LudraEngine::Transform* parent, Vector3 origCameraPos)
{
    Camera = camera;
    Parent = parent;
    m_OrigCameraPos = origCameraPos;
}

// Casts a ray up to 100 units along the parent's forward direction. A miss clears only the flag,
// so Lookatpoint keeps its old value and must be read together with m_Refocus.
void CameraRefocus::GetFocusPoint()
{
    LudraEngine::RaycastHit hit;
    const LudraEngine::Ray ray(Parent->get_position() + m_OrigCameraPos, Parent->get_forward());
    if (LudraEngine::Physics::Raycast(ray, hit, 100.0f, LudraEngine::Physics::kDefaultRaycastLayers))
    {
        Lookatpoint = hit.get_point();
        m_Refocus = true;
        return;
    }
    m_Refocus = false;
}

// Turns the camera only if the latest GetFocusPoint hit something; otherwise its rotation is left
// alone.
void CameraRefocus::SetFocusPoint()
{
    if (m_Refocus)
        Camera->get_transform()->LookAt(Lookatpoint);
}
}  // namespace LudraStandardAssets::Utility

KELTO_DEFINE(LudraStandardAssets::Utility::SmoothFollow)
KELTO_DEFINE(LudraStandardAssets::Utility::FollowTarget)
KELTO_DEFINE(LudraStandardAssets::Utility::CurveControlledBob)
KELTO_DEFINE(LudraStandardAssets::Utility::LerpControlledBob)
KELTO_DEFINE(LudraStandardAssets::Utility::FOVKick)
KELTO_DEFINE(LudraStandardAssets::Utility::CameraRefocus)
