// Enumerators and script coroutines. A method that returns Kelto::Enumerator
// is a C++20 coroutine and, to the engine, an IEnumerator method:
//
//   Kelto::Enumerator Blink()
//   {
//       for (int i = 0; i < 3; ++i)
//           co_yield Kelto::New<LudraEngine::WaitForSeconds>(0.5f);
//   }
//
// The coroutine frame lives on the collected heap, so what it keeps across a
// yield (this, locals) stays alive while the enumerator does. Locals that
// own native resources are released only if the coroutine runs to its end or
// is disposed.
#pragma once

#include <coroutine>
#include <exception>

#include "Runtime/Kelto/System/Object.h"

namespace System
{
class IDisposable
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual void, Dispose, ()) = 0;

protected:
    ~IDisposable() = default;
};

namespace Collections
{
class IEnumerator
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual bool, MoveNext, ()) = 0;
    KELTO_METHOD_DECL(virtual Object*, get_Current, ()) = 0;
    KELTO_METHOD_DECL(virtual void, Reset, ()) = 0;

protected:
    ~IEnumerator() = default;
};

class IEnumerable
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual IEnumerator*, GetEnumerator, ()) = 0;

protected:
    ~IEnumerable() = default;
};
}  // namespace Collections
}  // namespace System

namespace Kelto
{
class CoroutineEnumerator;

// The return type of a script coroutine.
class Enumerator
{
public:
    struct promise_type
    {
        System::Object* current = nullptr;
        std::exception_ptr error;
        CoroutineEnumerator* enumerator = nullptr;

        static void* operator new(size_t size) { return AllocateCollectedBlock(size); }
        // The collector reclaims the frame once nothing points at it.
        static void operator delete(void*) noexcept {}

        Enumerator get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(std::nullptr_t) noexcept
        {
            current = nullptr;
            return {};
        }
        template <class T>
        std::suspend_always yield_value(T* value) noexcept
        {
            current = value ? ToObject(value) : nullptr;
            return {};
        }
        template <class T>
        std::suspend_always yield_value(Ref<T> value) noexcept
        {
            return yield_value(value.Get());
        }
        void return_void() noexcept { current = nullptr; }
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    static ScriptClass* KeltoStaticClass();
    System::Collections::IEnumerator* Get() const;
    System::Object* GetEnumeratorObject() const;
    operator System::Collections::IEnumerator*() const { return Get(); }

private:
    friend struct promise_type;
    explicit Enumerator(CoroutineEnumerator* e) : m_Enumerator(e) {}
    CoroutineEnumerator* m_Enumerator;
};

// The script object behind a coroutine: one step per MoveNext.
class CoroutineEnumerator : public System::Object,
                            public System::Collections::IEnumerator,
                            public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
    KELTO_CLASS_OPTIONS(.Implements(ClassOf<System::Collections::IEnumerator>())
                            .Implements(ClassOf<System::IDisposable>())
                            .Sealed()
                            .TraceExtra(&TraceFrame))
public:
    KELTO_METHOD_DECL(bool, MoveNext, ()) override { return Step(); }
    KELTO_METHOD_DECL(System::Object*, get_Current, ()) override { return Yielded(); }
    // MoveNext and get_Current for a caller that holds the coroutine itself
    // (CoroutineOf): no interface call, and the step inline but for its end.
    bool Step();
    System::Object* Yielded() const;
    KELTO_METHOD_DECL(void, Reset, ()) override;
    KELTO_METHOD_DECL(void, Dispose, ()) override;
    void Finalize() override;
    // The frame is collected memory the collector scans as it is.
    static void TraceFrame(System::Object* object, Tracer& tracer);
    void MarkFrameChanged();

    void* m_Frame;  // the coroutine frame (collected memory)
    // The frame's extent, looked up once: every step reports the frame
    // changed, and the collector's lookup of a block costs more than the step.
    void* m_FrameStart;
    size_t m_FrameBytes;
    // With the barrier on, most frames lie on one of the pages the collector
    // is told of: one report each time, and nothing else to test.
    bool m_FrameOnOnePage;
    bool m_Finished;

private:
    using Frame = std::coroutine_handle<Enumerator::promise_type>;
    // The step that raised or ran to the end: rethrows, or releases the frame.
    bool Ended();
};

// The coroutine behind a sequence, or null for any other kind of sequence.
CoroutineEnumerator* CoroutineOf(System::Collections::IEnumerator* steps);

inline void CoroutineEnumerator::MarkFrameChanged()
{
    if (m_FrameOnOnePage) [[likely]]
        GC_end_stubborn_change(m_FrameStart);
    else if (m_FrameStart != nullptr)
    {
        MarkRangeChanged(m_FrameStart, m_FrameBytes);
    }
    else
    {
        MarkBlockChanged(m_Frame);
    }
}

inline bool CoroutineEnumerator::Step()
{
    if (m_Finished || m_Frame == nullptr)
        return false;
    Frame frame = Frame::from_address(m_Frame);
    // A step stores its locals into the frame, which the barrier does not
    // see: the frame is reported changed before the step (for a collection
    // under way), and that report stands for the stores after it unless the
    // collector began a mark meanwhile, which takes one more after it. A
    // collection that ends inside the step finds the frame with its roots.
    const uint32_t marks = MarksBegun();
    MarkFrameChanged();
    {
        detail::WritingBlock written(m_Frame);
        frame.resume();
    }
    if (MarksBegun() != marks) [[unlikely]]
        MarkFrameChanged();
    if (frame.promise().error || frame.done()) [[unlikely]]
        return Ended();
    return true;
}

inline System::Object* CoroutineEnumerator::Yielded() const
{
    return m_Frame ? Frame::from_address(m_Frame).promise().current : nullptr;
}
}  // namespace Kelto
