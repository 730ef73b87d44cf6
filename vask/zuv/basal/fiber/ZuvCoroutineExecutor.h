// A registry of engine coroutines by integer identifier on one host
// behaviour: a step may wait for a nested step sequence (run under an
// identifier of its own) or for a result, and stopping a coroutine stops the
// nested one it waits for. The game's own tasks are fibers; this is the
// general facility beside them.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/CResult.h"

namespace LudraEngine
{
class KeltoBehaviour;
}
namespace vask::zuv::basal
{
class CoroutineExecutor;

// A definition the executor can (re)start: gives the sequence to run under an identifier.
class CoroutineEx
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual System::Collections::IEnumerator* Execute(CoroutineExecutor* executor, int32_t id) = 0;

protected:
    ~CoroutineEx() = default;
};

class CoroutineExecutor
{
    KELTO_SCRIPT_INTERFACE()
public:
    using CoroutineStart = Kelto::Delegate<System::Collections::IEnumerator*()>;
    using DefinitionMap = System::Collections::Generic::Dictionary<int32_t, CoroutineEx*>;

    virtual int32_t Start(CoroutineStart* coroutineStart) = 0;
    virtual int32_t Start(System::Collections::IEnumerator* coroutine) = 0;
    virtual int32_t Start(CoroutineEx* coroutineEx) = 0;
    virtual bool Stop(int32_t id) = 0;
    virtual void StopAll() = 0;
    virtual int32_t Count() = 0;
    virtual DefinitionMap* Executings() = 0;
    virtual CoroutineEx* Get(int32_t id) = 0;
    virtual bool Has(int32_t id) = 0;

protected:
    ~CoroutineExecutor() = default;
};

// One stored sequence; a function that makes it is called once, at construction.
class InnerCoroutineEx : public System::Object, public CoroutineEx
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<CoroutineEx>()))
public:
    void Ctor(System::Collections::IEnumerator* sequence) { coroutine = sequence; }
    void Ctor(CoroutineExecutor::CoroutineStart* make) { coroutine = Kelto::NotNull(make)->Invoke(); }
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, Execute, (CoroutineExecutor*, int32_t)) override { return coroutine; }
    KELTO_MEMBER(System::Collections::IEnumerator*, coroutine);
};

class ExecutingInfo : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    KELTO_METHOD_DECL(void, Dispose, ()) override
    {
        innerCoroutine = nullptr;
        coroutine = nullptr;
        coroutineEx = nullptr;
        disposed = true;
    }
    KELTO_MEMBER(int32_t, ID);
    KELTO_MEMBER(System::Collections::IEnumerator*, innerCoroutine);
    KELTO_MEMBER(System::Collections::IEnumerator*, coroutine);
    KELTO_MEMBER(CoroutineEx*, coroutineEx);
    // The nested coroutine started last, when hasSubID.
    KELTO_MEMBER(int32_t, subID);
    KELTO_MEMBER(bool, hasSubID);
    KELTO_MEMBER(bool, disposed);
};

class ZuvCoroutineExecutor : public System::Object, public CoroutineExecutor, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<CoroutineExecutor>()))
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using InfoMap = System::Collections::Generic::Dictionary<int32_t, ExecutingInfo*>;

    void Ctor(LudraEngine::KeltoBehaviour* host);
    // Starts every definition of the source here under the same identifier.
    void Ctor(LudraEngine::KeltoBehaviour* host, ZuvCoroutineExecutor* source);

    int32_t Start(CoroutineStart* coroutineStart) override;
    KELTO_OVERLOAD_DECL(int32_t, Start, (System::Collections::IEnumerator* coroutine)) override;
    KELTO_OVERLOAD_DECL(int32_t, Start, (CoroutineEx* coroutineEx)) override;
    KELTO_METHOD_DECL(bool, Stop, (int32_t id)) override;
    KELTO_METHOD_DECL(void, StopAll, ()) override;
    KELTO_METHOD_DECL(int32_t, Count, ()) override { return executings != nullptr ? executings->get_Count() : 0; }
    KELTO_METHOD_DECL(DefinitionMap*, Executings, ()) override;
    // Raises KeyNotFoundException for an identifier that is not registered.
    KELTO_METHOD_DECL(CoroutineEx*, Get, (int32_t id)) override;
    KELTO_METHOD_DECL(bool, Has, (int32_t id)) override { return executings != nullptr && executings->ContainsKey(id); }
    KELTO_METHOD_DECL(void, EndCoroutineEx, (int32_t id)) { Remove(id); }
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_STATIC_MEMBER(int32_t, lastID);
    KELTO_MEMBER(LudraEngine::KeltoBehaviour*, driver);
    KELTO_MEMBER(InfoMap*, executings);

private:
    void StartUnder(int32_t id, CoroutineEx* definition);
    void Remove(int32_t id);
    KELTO_METHOD_DECL(Kelto::Enumerator, Wrap, (ExecutingInfo* info, int32_t id));
};
}  // namespace vask::zuv::basal
