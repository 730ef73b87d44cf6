// Three small services of the bridge: a behaviour's own method called by
// name later (Invoke), native threads attached to the script runtime for the
// length of a call, and the animation binding of a behaviour's enabled state.
#pragma once

#include <cstdint>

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
class KeltoBehaviourPropertyBinding
{
public:
    static constexpr int32_t kBooleanValueType = 100001;
    // Only "m_Enabled" on a float curve binds.
    static bool GenerateBinding(const char* attribute, bool isObjectReferenceCurve);
    static int32_t BindValue() { return kBooleanValueType; }
    static float GetFloatValue(const KeltoBehaviour& behaviour);
    static void SetFloatValue(KeltoBehaviour& behaviour, float value);
    static void SetPPtrValue(KeltoBehaviour&, int32_t) {}
    static int32_t GetPPtrValue(const KeltoBehaviour&) { return 0; }
};
