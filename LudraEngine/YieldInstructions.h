// What a coroutine yields to say when it wants its next step; the engine
// reads them by class (and the seconds by their place, the first field).
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class YieldInstruction : public System::Object
{
    KELTO_CLASS(YieldInstruction, System::Object)
};

class WaitForSeconds : public YieldInstruction
{
    KELTO_CLASS(WaitForSeconds, YieldInstruction)
public:
    KELTO_MEMBER(float, m_Seconds, .Flags(Kelto::kFieldPrivate));
    void Ctor(float seconds) { m_Seconds = seconds; }
};

class WaitForFixedUpdate : public YieldInstruction
{
    KELTO_CLASS(WaitForFixedUpdate, YieldInstruction)
};

class WaitForEndOfFrame : public YieldInstruction
{
    KELTO_CLASS(WaitForEndOfFrame, YieldInstruction)
};

// The handle of a running coroutine; m_Ptr is the engine's record of it.
// Its finaliser hands the record back to the engine on the main thread.
class Coroutine : public YieldInstruction
{
    KELTO_CLASS(Coroutine, YieldInstruction)
    KELTO_FINALIZER()
public:
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Releases the record, then the root finaliser runs, also when the release raised.
    void Finalize() override;

private:
    void ReleaseCoroutine();
};

// An engine operation that finishes later; m_Ptr is the engine's operation.
// Holds one reference to the operation, dropped on the main thread after finalisation.
class AsyncOperation : public YieldInstruction
{
    KELTO_CLASS(AsyncOperation, YieldInstruction)
    KELTO_FINALIZER()
public:
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The operation's own answer; a null m_Ptr raises NullReferenceException "GetRef".
    bool get_isDone();
    void Finalize() override;

private:
    void InternalDestroy();
};
}  // namespace LudraEngine
