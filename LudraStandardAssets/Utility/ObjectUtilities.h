// Utility behaviours for objects and scenes: triggers that act on a target,
// shader swaps for mobile, constant motion, a rigid-body dragger, shadow
// settings that follow the camera's height, pose resets, particle systems
// that stop and go, platform-specific content, an object menu, and timed
// activation and destruction. Stored durations are outside data: a negative
// or non-finite one counts as 0.
#pragma once

#include <cstdint>

#include "LudraEngine/Camera.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/GUIText.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Resources.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector3.h"
#include "LudraStandardAssets/Utility/UtilityAssembly.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace LudraStandardAssets::Utility
{
// Counts trigger entries and, when the count runs out, applies one action to a target. Triggers
// can be chained, since one action broadcasts the message that runs this same method on others.
class ActivateTrigger : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Trigger is the zero value, so the constructor sets Activate explicitly as the default.
    enum class Mode : int32_t
    {
        Trigger = 0,
        Replace = 1,
        Activate = 2,
        Enable = 3,
        Animate = 4,
        Deactivate = 5,
    };
    // Has to equal the name of the DoActivateTrigger method, because receivers are found by that
    // name.
    static constexpr const char* kTriggerMessage = "DoActivateTrigger";

    KELTO_MEMBER(Mode, action);
    // A game object or a behaviour; null means this component's own object. Enable has an effect
    // only when this is a behaviour.
    KELTO_MEMBER(LudraEngine::Object*, target);
    // Read by Replace alone, as the object to copy into the target's place.
    KELTO_MEMBER(LudraEngine::GameObject*, source);
    // Entries still to come before the action runs; it is counted down in place, so the configured
    // number is not kept.
    KELTO_MEMBER(int32_t, triggerCount);
    KELTO_MEMBER(bool, repeatTrigger);

    KELTO_METHOD_DECL(void, Ctor, ());
    // Which collider entered plays no part; each entry counts the same.
    KELTO_METHOD_DECL(void, OnTriggerEnter, (LudraEngine::Collider * other)) { (void)other, DoActivateTrigger(); }

private:
    KELTO_METHOD_DECL(void, DoActivateTrigger, ());
};
KELTO_ENUM(ActivateTrigger::Mode)

class AutoMobileShaderSwitch : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // One swap rule: materials whose shader is exactly the original get a copy that uses the
    // replacement.
    class ReplacementDefinition : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
        KELTO_CLASS_OPTIONS(.Serializable())
    public:
        KELTO_MEMBER(LudraEngine::Shader*, original);
        KELTO_MEMBER(LudraEngine::Shader*, replacement);
    };
    class ReplacementList : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
        KELTO_CLASS_OPTIONS(.Serializable())
    public:
        KELTO_MEMBER(Kelto::Array<ReplacementDefinition*>*, items);
        // Starts as an empty array so that OnEnable can loop over it when no rule was set.
        KELTO_METHOD_DECL(void, Ctor, ()) { items = Kelto::Array<ReplacementDefinition*>::New(0); }
    };

    KELTO_MEMBER(ReplacementList*, m_ReplacementList);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
};

// Moves and turns its object at constant rates, each in its own space, on either scaled or real
// time.
class AutoMoveAndRotate : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // A per-second rate together with the space its axes refer to, the object's own by default.
    class Vector3andSpace : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
        KELTO_CLASS_OPTIONS(.Serializable())
    public:
        KELTO_MEMBER(LudraEngine::Vector3, value);
        KELTO_MEMBER(LudraEngine::Space, space);
        KELTO_METHOD_DECL(void, Ctor, ()) { space = LudraEngine::Space::Self; }
    };

    KELTO_MEMBER(Vector3andSpace*, moveUnitsPerSecond);
    KELTO_MEMBER(Vector3andSpace*, rotateDegreesPerSecond);
    KELTO_MEMBER(bool, ignoreTimescale);
    // Real-time reading of the previous step; Update uses and advances it only when
    // ignoreTimescale is set.
    KELTO_MEMBER(float, m_LastRealTime, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
};

// Lets the mouse pull non-kinematic bodies by a spring. Update picks the body and sets up the
// joint, then DragObject moves the joint until the button is released.
class DragRigidbody : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr float k_Spring = 50;
    static constexpr float k_Damper = 5;
    // Drag values the body has while held; DragObject puts the body's own values back afterwards.
    static constexpr float k_Drag = 10;
    static constexpr float k_AngularDrag = 5;
    static constexpr float k_Distance = 0.2f;
    static constexpr const char* kDraggerName = "Rigidbody dragger";

    // Sits on a separate dragger object, not on this one, and is kept between drags.
    KELTO_MEMBER(LudraEngine::SpringJoint*, m_SpringJoint, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Update, ());
    // Expects m_SpringJoint to be connected to a body already; distance is measured along the
    // mouse ray from the camera.
    KELTO_METHOD_DECL(Kelto::Enumerator, DragObject, (float distance));

private:
    KELTO_METHOD_DECL(LudraEngine::Camera*, FindCamera, ());
};

// Adapts shadow distance, bias and strength to the height above ground, blending between the
// values for minHeight and maxHeight.
class DynamicShadowSettings : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::Light*, sunLight);
    KELTO_MEMBER(float, minHeight);
    KELTO_MEMBER(float, minShadowDistance);
    // Min and max here mean at minHeight and at maxHeight, not smaller and larger: by default the
    // bias falls from 1 to 0.1 as the height grows.
    KELTO_MEMBER(float, minShadowBias);
    KELTO_MEMBER(float, maxHeight);
    KELTO_MEMBER(float, maxShadowDistance);
    KELTO_MEMBER(float, maxShadowBias);
    // Smoothing time for the height, in seconds; larger values make the shadows follow more
    // slowly.
    KELTO_MEMBER(float, adaptTime);
    KELTO_MEMBER(float, m_SmoothHeight, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // SmoothDamp's running speed, carried from frame to frame together with m_SmoothHeight.
    KELTO_MEMBER(float, m_ChangeSpeed, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, m_OriginalStrength, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
};

// No fields and no messages.
class FPSCounter : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS_WITHOUT_MEMBERS(LudraEngine::KeltoBehaviour, 0)
};

// Returns its object to the world pose it had at Start, sheds transforms added since, stops its
// body and then sends kResetMessage.
class ObjectResetter : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr const char* kResetMessage = "OnReset";
    using TransformList = System::Collections::Generic::List<LudraEngine::Transform*>;

    KELTO_MEMBER(LudraEngine::Vector3, originalPosition, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Quaternion, originalRotation, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The object and its active descendants as found at Start; a reset uses it to tell newcomers
    // from original parts.
    KELTO_MEMBER(TransformList*, originalStructure, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Rigidbody*, Rigidbody, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Start, ());
    // Returns at once; the reset follows after the delay. Start must have run, as it records what
    // is restored.
    KELTO_METHOD_DECL(void, DelayedReset, (float delay));
    KELTO_METHOD_DECL(Kelto::Enumerator, ResetCoroutine, (float delay));
};

// Lets its particle systems run for a random time, stops their emission, and destroys the object
// once the last particles have had time to die.
class ParticleSystemDestroyer : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr const char* kExtinguishMessage = "Extinguish";
    static constexpr const char* kStoppingText = "stopping ";

    KELTO_MEMBER(float, minDuration);
    KELTO_MEMBER(float, maxDuration);
    // Longest start lifetime among the systems found, and so the length of the final wait.
    KELTO_MEMBER(float, m_MaxLifetime, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_EarlyStop, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, Start, ());
    // Ends the wait: the next frame stops emission.
    KELTO_METHOD_DECL(void, Stop, ()) { m_EarlyStop = true; }
};

// Switches its content on when it is marked Mobile and off when it is marked Standalone, each time
// it is enabled.
class PlatformSpecificContent : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class BuildTargetGroup : int32_t
    {
        Standalone = 0,
        Mobile = 1,
    };

    KELTO_MEMBER(BuildTargetGroup, m_BuildTargetGroup);
    KELTO_MEMBER(Kelto::Array<LudraEngine::GameObject*>*, m_Content);
    KELTO_MEMBER(Kelto::Array<LudraEngine::KeltoBehaviour*>*, m_KeltoBehaviours);
    // Adds this object's direct children to what is switched, next to the two arrays.
    KELTO_MEMBER(bool, m_ChildrenOfThisObject);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, OnEnable, ()) { CheckEnableContent(); }

private:
    KELTO_METHOD_DECL(void, CheckEnableContent, ());
    KELTO_METHOD_DECL(void, EnableContent, (bool enabled));
};
KELTO_ENUM(PlatformSpecificContent::BuildTargetGroup)

class SimpleActivatorMenu : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::GUIText*, camSwitchButton);
    KELTO_MEMBER(Kelto::Array<LudraEngine::GameObject*>*, objects);
    // Index into objects. OnEnable resets it to 0 and sets the caption without switching anything,
    // so the first object is taken to be the active one.
    KELTO_MEMBER(int32_t, m_CurrentActiveObject, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, NextCamera, ());
};

// Runs a list of delayed actions, all timed from Awake and independent of one another.
class TimedObjectActivator : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class Action : int32_t
    {
        Activate = 0,
        Deactivate = 1,
        Destroy = 2,
        ReloadLevel = 3,
        Call = 4,
    };
    class Entry : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
        KELTO_CLASS_OPTIONS(.Serializable())
    public:
        KELTO_MEMBER(LudraEngine::GameObject*, target);
        KELTO_MEMBER(Action, action);
        // Seconds from Awake, not from the entry before it.
        KELTO_MEMBER(float, delay);
    };
    class Entries : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
        KELTO_CLASS_OPTIONS(.Serializable())
    public:
        KELTO_MEMBER(Kelto::Array<Entry*>*, entries);
        KELTO_METHOD_DECL(void, Ctor, ()) { entries = Kelto::Array<Entry*>::New(0); }
    };

    KELTO_MEMBER(Entries*, entries);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, Activate, (Entry * entry));
    KELTO_METHOD_DECL(Kelto::Enumerator, Deactivate, (Entry * entry));
    KELTO_METHOD_DECL(Kelto::Enumerator, ReloadLevel, (Entry * entry));
};
KELTO_ENUM(TimedObjectActivator::Action)

class TimedObjectDestructor : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Seconds from Awake until DestroyNow; the constructor sets 1.
    KELTO_MEMBER(float, m_TimeOut);
    KELTO_MEMBER(bool, m_DetachChildren);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Awake, ());
    // Called through Invoke by its name, so renaming it means changing the string in Awake as
    // well.
    KELTO_METHOD_DECL(void, DestroyNow, ());
};
}  // namespace LudraStandardAssets::Utility
