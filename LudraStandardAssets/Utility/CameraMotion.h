// Utilities that move or aim cameras: two follow behaviours and four plain
// classes a camera controller embeds and drives (a head bob along a curve, a
// one-shot dip, a field-of-view kick, a refocus on what a ray hits).
#pragma once

#include <cstdint>

#include "LudraEngine/AnimationCurve.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector3.h"
#include "LudraStandardAssets/Utility/UtilityAssembly.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace LudraStandardAssets::Utility
{
// Keeps its object behind and above a target, damped in yaw and height,
// looking at it; without a live target it does nothing.
class SmoothFollow : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::Transform*, target);
    KELTO_MEMBER(float, distance);
    KELTO_MEMBER(float, height);
    KELTO_MEMBER(float, rotationDamping);
    KELTO_MEMBER(float, heightDamping);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Start, ()) {}
    KELTO_METHOD_DECL(void, LateUpdate, ());
};

class FollowTarget : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::Transform*, target);
    KELTO_MEMBER(LudraEngine::Vector3, offset);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, LateUpdate, ());
};

class CurveControlledBob : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(float, HorizontalBobRange);
    KELTO_MEMBER(float, VerticalBobRange);
    KELTO_MEMBER(LudraEngine::AnimationCurve*, Bobcurve);
    KELTO_MEMBER(float, VerticaltoHorizontalRatio);
    KELTO_MEMBER(float, m_CyclePositionX, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, m_CyclePositionY, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, m_BobBaseInterval, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector3, m_OriginalCameraPosition, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, m_Time, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Setup, (LudraEngine::Camera * camera, float bobBaseInterval));
    // A local camera position for the owner to apply.
    KELTO_METHOD_DECL(LudraEngine::Vector3, DoHeadBob, (float speed));
};

class LerpControlledBob : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(float, BobDuration);
    KELTO_MEMBER(float, BobAmount);
    KELTO_MEMBER(float, m_Offset, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(float, Offset, ()) { return m_Offset; }
    // Run by the owner's behaviour; a duration that is not a positive
    // number counts as 0.
    Kelto::Enumerator DoBobCycle();
};

class FOVKick : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    static constexpr const char* kNoCamera = "FOVKick camera is null";
    static constexpr const char* kNoCurve = "FOVKick curve is null";

    KELTO_MEMBER(LudraEngine::Camera*, Camera);
    KELTO_MEMBER(float, originalFov);
    KELTO_MEMBER(float, FOVIncrease);
    KELTO_MEMBER(float, TimeToIncrease);
    KELTO_MEMBER(float, TimeToDecrease);
    KELTO_MEMBER(LudraEngine::AnimationCurve*, IncreaseCurve);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Setup, (LudraEngine::Camera * camera));
    KELTO_METHOD_DECL(void, ChangeCamera, (LudraEngine::Camera * camera)) { Camera = camera; }
    Kelto::Enumerator FOVKickUp();
    Kelto::Enumerator FOVKickDown();

private:
    KELTO_METHOD_DECL(void, CheckStatus, (LudraEngine::Camera * camera));
    float KickTime();
};

class CameraRefocus : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(LudraEngine::Camera*, Camera);
    KELTO_MEMBER(LudraEngine::Vector3, Lookatpoint);
    KELTO_MEMBER(LudraEngine::Transform*, Parent);
    KELTO_MEMBER(LudraEngine::Vector3, m_OrigCameraPos, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_Refocus, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, (LudraEngine::Camera * camera, LudraEngine::Transform* parent,
                                   LudraEngine::Vector3 origCameraPos));
    KELTO_METHOD_DECL(void, ChangeCamera, (LudraEngine::Camera * camera)) { Camera = camera; }
    KELTO_METHOD_DECL(void, ChangeParent, (LudraEngine::Transform * parent)) { Parent = parent; }
    KELTO_METHOD_DECL(void, GetFocusPoint, ());
    KELTO_METHOD_DECL(void, SetFocusPoint, ());
};
}  // namespace LudraStandardAssets::Utility
