// Three small services of the bridge: a behaviour's own method called by
// name later (Invoke), native threads attached to the script runtime for the
// length of a call, and the animation binding of a behaviour's enabled state.
#pragma once

#include <cstdint>

#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Threads/Thread.h"

class KeltoBehaviour;

// --- Delayed calls by name ---
// Calls `methodName` on the behaviour's script after `time` seconds, then
// every `repeatRate` seconds when that is not 0; raises LudraException for a
// repeat rate that is neither 0 nor above 0.00001.
void InvokeDelayed(KeltoBehaviour& behaviour, const char* methodName, float time, float repeatRate);
void CancelInvoke(KeltoBehaviour& behaviour, const char* methodName);  // all when null

// --- Thread attachment ---
// At most this many native threads are attached at a time.
inline constexpr int kMaxAttachedScriptingThreads = 4;
// The calling thread's entry, counted per thread; 0 (nothing attached) when
// every entry belongs to another thread.
ThreadId AttachScriptingThread(ScriptingDomain* domain);
// Drops one count; at zero the thread is detached. False when not attached.
bool DetachScriptingThread();

// Attaches a thread other than the main thread for its scope. A refused
// attach is logged once per process and leaves Attached() false: the caller
// must then make no script call.
class ScopedThreadAttach
{
public:
    explicit ScopedThreadAttach(ScriptingDomain* domain);
    ~ScopedThreadAttach();
    ScopedThreadAttach(const ScopedThreadAttach&) = delete;
    ScopedThreadAttach& operator=(const ScopedThreadAttach&) = delete;
    bool Attached() const { return m_Attached; }

private:
    bool m_Attached = true;
    bool m_MustDetach = false;
};

// --- The enabled-state binding of animation curves ---
// Registered with the animation module for script behaviours (class 114)
// under its custom binding type while the script behaviour class is set up;
// a curve on "m_Enabled" turns the behaviour on or off.
class KeltoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingType = 24;
    static constexpr int32_t kBooleanValueType = 100001;
    // 1 when the bound behaviour is enabled, else 0.
    float GetFloatValue(const LudraEngine::Animation::BoundCurve& curve) const override;
    // Enabled for values above 0.001 or below -0.001.
    void SetFloatValue(const LudraEngine::Animation::BoundCurve& curve, float value) const override;
    void SetPPtrValue(const LudraEngine::Animation::BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const LudraEngine::Animation::BoundCurve&) const override { return 0; }
    // Only "m_Enabled" on a float curve binds.
    bool GenerateBinding(const std::string& attribute, bool isObjectReferenceCurve,
                         LudraEngine::Animation::GenericBinding& out) const override;
    // A boolean value (kBooleanValueType) for a script behaviour, else -1.
    int32_t BindValue(Object& target, const LudraEngine::Animation::GenericBinding& binding,
                      LudraEngine::Animation::BoundCurve& bound) const override;
};
// With the script behaviour class: registers the binding when an animation
// module is present, and takes the route away again.
void InstallKeltoBehaviourPropertyBinding();
void UninstallKeltoBehaviourPropertyBinding();
