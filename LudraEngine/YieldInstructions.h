// What a coroutine yields to say when it wants its next step; the engine
// reads them by class (and the seconds by their place, the first field).
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class YieldInstruction : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
};

class WaitForSeconds : public YieldInstruction
{
    KELTO_SCRIPT_CLASS(YieldInstruction)
public:
    KELTO_MEMBER(float, m_Seconds, .Flags(Kelto::kFieldPrivate));
    void Ctor(float seconds) { m_Seconds = seconds; }
};

class WaitForFixedUpdate : public YieldInstruction
{
    KELTO_SCRIPT_CLASS(YieldInstruction)
};

class WaitForEndOfFrame : public YieldInstruction
{
    KELTO_SCRIPT_CLASS(YieldInstruction)
};

// A wait the engine tests itself, without stepping the coroutine: the next
// step comes in the first frame pass in which the test says so, at the place
// in that pass a wait for the next frame would have (a test that says no
// keeps the coroutine in the order a wait for the next frame asked again
// would). The engine reads the test and its subject when the wait is
// yielded; the subject must live as long as the coroutine, and the test must
// neither raise nor step the coroutine.
class TestedWait : public YieldInstruction
{
    KELTO_SCRIPT_CLASS(YieldInstruction)
    KELTO_CLASS_OPTIONS(.Sealed())
public:
    // Given the subject as it is stored.
    using Test = bool (*)(void* subject);
    void Set(Test test, System::Object* subject)
    {
        m_Test = reinterpret_cast<void*>(test);
        m_Subject = subject;
    }
    KELTO_MEMBER(void*, m_Test, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(System::Object*, m_Subject, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
};

// The handle of a running coroutine; m_Ptr is the engine's record of it.
// Its finaliser hands the record back to the engine on the main thread.
class Coroutine : public YieldInstruction
{
    KELTO_SCRIPT_CLASS(YieldInstruction)
    KELTO_FINALIZER()
public:
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Releases the record, then the root finaliser runs, also when the release raised.
    void Finalize() override;
    // For a starter that keeps no handle (one that stops its routine by the
    // enumerator): gives the record up now, as the finaliser would once the
    // handle died, and withdraws the finaliser. The record then goes with the
    // routine's end rather than with a later collection, and that collection
    // has no dead handle to finalise (each one costs the collection's last
    // stop, then a finaliser call). The handle stands for nothing afterwards.
    void Discard();

private:
    KELTO_METHOD_DECL(void, ReleaseCoroutine, ());
};

// An engine operation that finishes later; m_Ptr is the engine's operation.
// Holds one reference to the operation, dropped on the main thread after finalisation.
class AsyncOperation : public YieldInstruction
{
    KELTO_SCRIPT_CLASS(YieldInstruction)
    KELTO_FINALIZER()
public:
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The operation's own answer; a null m_Ptr raises NullReferenceException "GetRef".
    KELTO_PROPERTY_GET_DECL(bool, isDone, ;)
    void Finalize() override;

private:
    KELTO_METHOD_DECL(void, InternalDestroy, ());
};
}  // namespace LudraEngine
