// Results of asynchronous work that a fiber can wait on: set on a pool
// thread, polled on the main thread through IsFinished.
#pragma once

#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace vask::zuv::basal
{
// What a waiter sees of a result without knowing its value type. Success and error are separate
// flags, and finished means that either is set, so a waiter that sees it finished still has to ask
// which one.
class CResult
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual bool get_IsSucceed() = 0;
    virtual bool get_IsError() = 0;
    virtual bool get_IsFinished() = 0;
    virtual System::Object* get_ResultObject() = 0;

protected:
    ~CResult() = default;
};

// The flags are read and written with full barriers: the value stored
// before SetSucceed is seen by whoever sees the result finished.
class CResultFlags
{
public:
    static bool Load(const bool& flag) { return __atomic_load_n(&flag, __ATOMIC_SEQ_CST); }
    // A flag can only be raised: there is no way back to unfinished, so a result serves one piece
    // of work.
    static void Store(bool& flag) { __atomic_store_n(&flag, true, __ATOMIC_SEQ_CST); }
};

// The untyped result. The setter must call SetResult before SetSucceed: the value is a plain
// field, and only the flag's barrier makes it visible to the polling thread.
class SimpleCResult : public System::Object, public CResult, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::CResult>()))
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    void Ctor() {}
    // Gives a value to read before the work ends; neither flag is set, so the result still counts
    // as unfinished.
    void Ctor(System::Object* initial) { result = initial; }
    KELTO_METHOD_DECL(void, SetSucceed, ()) { CResultFlags::Store(succeed); }
    KELTO_METHOD_DECL(void, SetError, ()) { CResultFlags::Store(error); }
    KELTO_METHOD_DECL(void, SetResult, (System::Object* value)) { result = value; }
    KELTO_METHOD_DECL(System::Object*, get_Result, ()) { return result; }
    bool get_IsSucceed() override { return CResultFlags::Load(succeed); }
    bool get_IsError() override { return CResultFlags::Load(error); }
    bool get_IsFinished() override { return get_IsSucceed() || get_IsError(); }
    System::Object* get_ResultObject() override { return result; }
    // Clears the value; the flags stay.
    KELTO_METHOD_DECL(void, Dispose, ()) override { result = nullptr; }

    KELTO_MEMBER(System::Object*, result);
    KELTO_MEMBER(bool, succeed);
    KELTO_MEMBER(bool, error);
};

// The typed result (script name SimpleCResult`1).
template <class T>
class SimpleCResultOf : public System::Object, public CResult, public System::IDisposable
{
    KELTO_GENERIC_CLASS(SimpleCResultOf, System::Object, "vask.zuv.basal", "SimpleCResult`1")
    {
        c.template GenericArgument<T>();
        c.template Implements<CResult>();
        c.template Implements<System::IDisposable>();
    }

public:
    void Ctor() {}
    void Ctor(T initial) { result = initial; }
    KELTO_METHOD_DECL(void, SetSucceed, ()) { CResultFlags::Store(succeed); }
    KELTO_METHOD_DECL(void, SetError, ()) { CResultFlags::Store(error); }
    KELTO_METHOD_DECL(void, SetResult, (T value)) { result = value; }
    KELTO_METHOD_DECL(T, get_Result, ()) { return result; }
    bool get_IsSucceed() override { return CResultFlags::Load(succeed); }
    bool get_IsError() override { return CResultFlags::Load(error); }
    bool get_IsFinished() override { return get_IsSucceed() || get_IsError(); }
    // The value as an object, whatever T is. A value type is boxed, so an int32_t result that
    // holds 0 gives a boxed 0 and not null.
    System::Object* get_ResultObject() override
    {
        if constexpr (Kelto::ScriptPointer<T>)
            return Kelto::ToObject(result);
        else
            return Kelto::Box(result);
    }
    // Puts back T's default (null for a pointer, 0 for an int32_t) and leaves the flags, so a
    // finished result still reads as finished after its value is gone.
    KELTO_METHOD_DECL(void, Dispose, ()) override { result = T{}; }

    KELTO_MEMBER(T, result);
    KELTO_MEMBER(bool, succeed);
    KELTO_MEMBER(bool, error);
};
}  // namespace vask::zuv::basal
