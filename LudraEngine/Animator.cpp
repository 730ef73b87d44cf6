/*
 * Compares hashed names for the state and transition records and passes the animator's own
 * operations to engine functions found by script signature. StringToHash links the two halves: the
 * records hold only hashes, so a name is hashed before it is compared, and the string overloads of
 * Play and CrossFade hash theirs before calling the versions here. Parameter setters instead hand
 * the string itself to the engine.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Animator.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
// Hashes once and accepts any of the three stored forms. A null name hashes to 0, so it matches a
// record with a zero hash, such as the all-zero one returned for a layer that is not there.
bool AnimatorStateInfo::IsName(System::String* name)
{
    const int32_t hash = Animator::StringToHash(name);
    return hash == m_FullPath || hash == m_Name || hash == m_Path;
}
bool AnimatorStateInfo::IsTag(System::String* tag)
{
    return Animator::StringToHash(tag) == m_Tag;
}

// The user name is left out on purpose of this match; IsUserName tests it alone.
bool AnimatorTransitionInfo::IsName(System::String* name)
{
    const int32_t hash = Animator::StringToHash(name);
    return hash == m_Name || hash == m_FullPath;
}
bool AnimatorTransitionInfo::IsUserName(System::String* name)
{
    return Animator::StringToHash(name) == m_UserName;
}

Object* AnimatorClipInfo::get_clip()
{
    // Identifier 0 stands for no clip and is answered here; other identifiers are looked up on
    // every call, as the record keeps no object reference and is declared pointer-free.
    return m_ClipInstanceID != 0 ? ClipInstanceToScriptingObject(m_ClipInstanceID) : nullptr;
}
Object* AnimatorClipInfo::ClipInstanceToScriptingObject(int32_t instanceID)
{
    LUDRA_ICALL(fn, Object* (*)(int32_t), "LudraEngine.AnimatorClipInfo::ClipInstanceToScriptingObject(System.Int32)");
    return fn(instanceID);
}

int32_t Animator::StringToHash(System::String* name)
{
    // Static, so the pointer type has no receiver. The 32-bit hash comes back signed and may be
    // negative; it is fit for equality tests, not for a sign check.
    LUDRA_ICALL(fn, int32_t (*)(System::String*), "LudraEngine.Animator::StringToHash(System.String)");
    return fn(name);
}
void Animator::SetBoolString(System::String* name, bool value)
{
    LUDRA_ICALL(fn, void (*)(Animator*, System::String*, bool),
                "LudraEngine.Animator::SetBoolString(System.String,System.Boolean)");
    fn(this, name, value);
}
void Animator::SetTriggerString(System::String* name)
{
    LUDRA_ICALL(fn, void (*)(Animator*, System::String*), "LudraEngine.Animator::SetTriggerString(System.String)");
    fn(this, name);
}
void Animator::ResetTriggerString(System::String* name)
{
    LUDRA_ICALL(fn, void (*)(Animator*, System::String*), "LudraEngine.Animator::ResetTriggerString(System.String)");
    fn(this, name);
}
float Animator::GetLayerWeight(int32_t layerIndex)
{
    LUDRA_ICALL(fn, float (*)(Animator*, int32_t), "LudraEngine.Animator::GetLayerWeight(System.Int32)");
    return fn(this, layerIndex);
}
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layerIndex)
{
    // The record is returned by value, so its layout must agree with the engine's; the header's
    // size assertion catches a change in size but not two swapped fields of equal size. The caller
    // holds a snapshot that does not follow the animator.
    LUDRA_ICALL(fn, AnimatorStateInfo (*)(Animator*, int32_t),
                "LudraEngine.Animator::GetCurrentAnimatorStateInfo(System.Int32)");
    return fn(this, layerIndex);
}
Kelto::Array<AnimatorClipInfo>* Animator::GetCurrentAnimatorClipInfo(int32_t layerIndex)
{
    LUDRA_ICALL(fn, Kelto::Array<AnimatorClipInfo>* (*)(Animator*, int32_t),
                "LudraEngine.Animator::GetCurrentAnimatorClipInfo(System.Int32)");
    return fn(this, layerIndex);
}
void Animator::set_speed(float value)
{
    LUDRA_ICALL(fn, void (*)(Animator*, float), "LudraEngine.Animator::set_speed(System.Single)");
    fn(this, value);
}
// The duration comes before the layer here, while Play takes the layer straight after the hash.
// Numeric arguments convert silently, so a mixed-up order still compiles.
void Animator::CrossFade(int32_t stateNameHash, float transitionDuration, int32_t layer, float normalizedTime)
{
    LUDRA_ICALL(fn, void (*)(Animator*, int32_t, float, int32_t, float),
                "LudraEngine.Animator::CrossFade(System.Int32,System.Single,System.Int32,System.Single)");
    fn(this, stateNameHash, transitionDuration, layer, normalizedTime);
}
void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    // The hash and the layer are both 32-bit integers; keep their order the same in the pointer
    // type, the signature and the call.
    LUDRA_ICALL(fn, void (*)(Animator*, int32_t, int32_t, float),
                "LudraEngine.Animator::Play(System.Int32,System.Int32,System.Single)");
    fn(this, stateNameHash, layer, normalizedTime);
}
Object* Animator::get_runtimeAnimatorController()
{
    LUDRA_ICALL(fn, Object* (*)(Animator*), "LudraEngine.Animator::get_runtimeAnimatorController()");
    return fn(this);
}
void Animator::Update(float deltaTime)
{
    LUDRA_ICALL(fn, void (*)(Animator*, float), "LudraEngine.Animator::Update(System.Single)");
    fn(this, deltaTime);
}
}  // namespace LudraEngine

// These stand outside the namespace and therefore use qualified names. Types without any method
// body in this file, such as SkeletonBone and HumanLimit, are defined here too.
KELTO_DEFINE(LudraEngine::AnimatorStateInfo)
KELTO_DEFINE(LudraEngine::AnimatorTransitionInfo)
KELTO_DEFINE(LudraEngine::AnimatorClipInfo)
KELTO_DEFINE(LudraEngine::SkeletonBone)
KELTO_DEFINE(LudraEngine::HumanLimit)
KELTO_DEFINE(LudraEngine::HumanBone)
KELTO_DEFINE(LudraEngine::Animator)
KELTO_DEFINE(LudraEngine::StateMachineBehaviour)
KELTO_DEFINE(LudraEngine::SharedBetweenAnimatorsAttribute)
