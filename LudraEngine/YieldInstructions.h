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
class Coroutine : public YieldInstruction
{
    KELTO_CLASS(Coroutine, YieldInstruction)
public:
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
};

// An engine operation that finishes later; m_Ptr is the engine's operation.
class AsyncOperation : public YieldInstruction
{
    KELTO_CLASS(AsyncOperation, YieldInstruction)
public:
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
};
}  // namespace LudraEngine
