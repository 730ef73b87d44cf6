/*
 * Queues a behaviour's method by name on the delayed-call manager, keeps a table of native threads
 * attached to the script runtime, and translates between an animated float and a behaviour's
 * enabled flag. A queued call owns a heap copy of the method name: the forward function reads it,
 * the match function compares it and the clean-up function frees it. Attachments are counted per
 * thread under one lock, so scopes may nest and only the outermost one attaches and detaches. The
 * three parts share no state.
 */
#include "Runtime/KeltoBridge/DelayedInvoke.h"

#include <atomic>
#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

// --- Delayed calls by name ---

namespace
{
// Mode 3: the first fixed-step or frame-phase pass that finds it due.
constexpr int kInvokeMode = DelayedCallManager::kDelayedCallFixedStep | DelayedCallManager::kDelayedCallFramePhase;

// The cast holds because InvokeDelayed alone queues this function, and with a KeltoBehaviour. A
// behaviour without a script instance is passed over silently.
void ForwardInvokeDelayed(Object* object, void* userData)
{
    auto* behaviour = static_cast<KeltoBehaviour*>(object);
    if (behaviour->GetInstance() != nullptr)
        behaviour->CallMethodInactive(static_cast<const char*>(userData));
}

void ForwardInvokeDelayedCleanup(void* userData)
{
    // The label has to match the one the copy was allocated with in InvokeDelayed.
    free_alloc_internal(userData, kMemBaseObject);
}

// Compares text, not addresses, since the queued name is a private copy. A null `given` matches
// every queued name, which is how CancelInvoke cancels all.
bool SameName(void* queued, void* given)
{
    return given == nullptr || std::strcmp(static_cast<const char*>(queued), static_cast<const char*>(given)) == 0;
}
}  // namespace

void InvokeDelayed(KeltoBehaviour& behaviour, const char* methodName, float time, float repeatRate)
{
    // Written as a negated condition so that negative rates and NaN are refused too. 0.000001
    // raises, 0 and 0.0001 pass. The exception leaves the function before anything is allocated or
    // queued.
    if (!(repeatRate == 0.0f || repeatRate > 0.00001f))
        Scripting::RaiseKeltoException("Invoke repeat rate has to be larger than 0.00001F)");
    const char* name = methodName != nullptr ? methodName : "";
    // Includes the terminator: "Ping" takes 5 bytes.
    const size_t length = std::strlen(name) + 1;
    // The caller's string may be gone by the time the call is due, so the queue gets its own copy.
    auto* copy = static_cast<char*>(malloc_internal(length, 1, kMemBaseObject, 0, "", __LINE__));
    std::memcpy(copy, name, length);
    CallDelayed(&ForwardInvokeDelayed, PPtr<Object>(&behaviour), time, copy, repeatRate, &ForwardInvokeDelayedCleanup,
                kInvokeMode);
}

void CancelInvoke(KeltoBehaviour& behaviour, const char* methodName)
{
    // Object, function and name must all match, so other delayed calls on the same behaviour stay
    // queued. The const_cast is only for the signature; SameName does not write.
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->CancelCallDelayed(PPtr<Object>(&behaviour), &ForwardInvokeDelayed, &SameName,
                                   const_cast<char*>(methodName));
}

// --- Thread attachment ---

namespace
{
// One slot of the table. A count of 0 marks it free, and the other two fields mean something only
// while the count is above 0.
struct AttachedThread
{
    ThreadId thread;
    ScriptingThread* runtimeThread;
    int count;
};
// Guards gAttached; held for the whole of an attach or detach.
Mutex gAttachLock;
AttachedThread gAttached[kMaxAttachedScriptingThreads] = {};
// Atomic because it is set outside the lock.
std::atomic<bool> gRefusalLogged{false};

// The caller must hold gAttachLock, also for as long as it uses the returned entry.
AttachedThread* FindEntry(ThreadId self)
{
    for (AttachedThread& entry : gAttached)
        if (entry.count > 0 && Thread::EqualThreadID(entry.thread, self))
            return &entry;
    return nullptr;
}
}  // namespace

ThreadId AttachScriptingThread(ScriptingDomain* domain)
{
    Mutex::AutoLock lock(gAttachLock);
    const ThreadId self = Thread::GetCurrentThreadID();
    // Looked up before a free slot is sought, so a nested attach takes no second slot and succeeds
    // even when the table is full.
    if (AttachedThread* entry = FindEntry(self))
    {
        ++entry->count;
        return entry->thread;
    }
    for (AttachedThread& entry : gAttached)
    {
        if (entry.count != 0)
            continue;
        entry.runtimeThread = scripting_thread_attach(domain);
        entry.thread = self;
        entry.count = 1;
        return self;
    }
    return ThreadId();
}

bool DetachScriptingThread()
{
    Mutex::AutoLock lock(gAttachLock);
    AttachedThread* entry = FindEntry(Thread::GetCurrentThreadID());
    if (entry == nullptr)
        return false;
    // Two attaches and two detaches take the count through 1, 2, 1, 0; the runtime is told only at
    // 0, and the slot is then free for another thread.
    if (--entry->count == 0)
    {
        scripting_thread_detach(entry->runtimeThread);
        *entry = AttachedThread();
    }
    return true;
}

ScopedThreadAttach::ScopedThreadAttach(ScriptingDomain* domain)
{
    // The main thread takes no slot: m_Attached stays true and m_MustDetach false.
    if (Thread::CurrentThreadIsMainThread())
        return;
    m_MustDetach = AttachScriptingThread(domain) != ThreadId();
    m_Attached = m_MustDetach;
    // exchange returns false to one caller only, so several threads refused at once still log a
    // single message.
    if (!m_Attached && !gRefusalLogged.exchange(true))
        ErrorString("A native thread could not attach to the script runtime (all 4 attachments are in use); its "
                    "script calls are skipped.");
}

ScopedThreadAttach::~ScopedThreadAttach()
{
    // A refused scope must not detach, as it took no count.
    if (m_MustDetach)
        DetachScriptingThread();
}

// --- The enabled-state binding ---

namespace
{
const KeltoBehaviourPropertyBinding gEnabledBinding;
bool gEnabledBindingRegistered = false;

// Requires a curve that BindValue accepted; the cast itself checks nothing.
KeltoBehaviour& BehaviourOf(const LudraEngine::Animation::BoundCurve& curve)
{
    return *static_cast<KeltoBehaviour*>(curve.targetObject);
}
}  // namespace

float KeltoBehaviourPropertyBinding::GetFloatValue(const LudraEngine::Animation::BoundCurve& curve) const
{
    return BehaviourOf(curve).GetEnabled() ? 1.0f : 0.0f;
}

void KeltoBehaviourPropertyBinding::SetFloatValue(const LudraEngine::Animation::BoundCurve& curve, float value) const
{
    // Both bounds are strict: 0.0005 turns the behaviour off and -0.5 turns it on. NaN fails both
    // comparisons and turns it off.
    BehaviourOf(curve).SetEnabled(value > 0.001f || value < -0.001f);
}

bool KeltoBehaviourPropertyBinding::GenerateBinding(const std::string& attribute, bool isObjectReferenceCurve,
                                                    LudraEngine::Animation::GenericBinding&) const
{
    return !isObjectReferenceCurve && attribute == "m_Enabled";
}

int32_t KeltoBehaviourPropertyBinding::BindValue(Object& target, const LudraEngine::Animation::GenericBinding&,
                                                 LudraEngine::Animation::BoundCurve&) const
{
    // The value accessors read the target as a script behaviour.
    return dynamic_pptr_cast<KeltoBehaviour*>(&target) != nullptr ? kBooleanValueType : -1;
}

void InstallKeltoBehaviourPropertyBinding()
{
    IAnimation* animation = GetIAnimation();
    // Without a module the flag stays false, so a later call can still register.
    if (animation == nullptr || gEnabledBindingRegistered)
        return;
    // The interface takes a mutable binding; this one keeps no state.
    animation->RegisterIAnimationBinding(ClassID_KeltoBehaviour, KeltoBehaviourPropertyBinding::kBindingType,
                                         const_cast<KeltoBehaviourPropertyBinding*>(&gEnabledBinding));
    gEnabledBindingRegistered = true;
}

void UninstallKeltoBehaviourPropertyBinding()
{
    if (!gEnabledBindingRegistered)
        return;
    // The module must not keep routing curves to the binding once the class is gone.
    if (IAnimation* animation = GetIAnimation())
        animation->RegisterIAnimationBinding(ClassID_KeltoBehaviour, KeltoBehaviourPropertyBinding::kBindingType,
                                             nullptr);
    // Cleared even when the module has already gone, so that the next install registers again.
    gEnabledBindingRegistered = false;
}
