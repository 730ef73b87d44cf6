#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace System
{
KELTO_DEFINE(IDisposable)
namespace Collections
{
KELTO_DEFINE(IEnumerator)
KELTO_DEFINE(IEnumerable)
}  // namespace Collections
}  // namespace System

namespace Kelto
{
namespace
{
using Frame = std::coroutine_handle<Enumerator::promise_type>;
}

Enumerator Enumerator::promise_type::get_return_object()
{
    enumerator = New<CoroutineEnumerator>();
    void* frame = Frame::from_promise(*this).address();
    StorePointer(&enumerator->m_Frame, frame);
    // The collector does not move blocks: the frame's extent stays.
    const ObjectExtent extent = ExtentOf(frame);
    enumerator->m_FrameStart = extent.start;
    enumerator->m_FrameBytes = extent.bytes;
    enumerator->m_FrameOnOnePage =
        detail::g_TrackStores && extent.start != nullptr && LiesOnOnePage(extent.start, extent.bytes);
    // The new frame holds the arguments and this promise, written into it
    // past the barrier; a step reports it again only when it runs.
    enumerator->MarkFrameChanged();
    return Enumerator(enumerator);
}

ScriptClass* Enumerator::KeltoStaticClass()
{
    return ClassOf<System::Collections::IEnumerator>();
}

System::Collections::IEnumerator* Enumerator::Get() const
{
    return m_Enumerator;
}

System::Object* Enumerator::GetEnumeratorObject() const
{
    return m_Enumerator;
}

KELTO_DEFINE_IN(CoroutineEnumerator, ::Kelto::kCoreAssembly, "System.Runtime.CompilerServices", "CoroutineEnumerator")

void CoroutineEnumerator::TraceFrame(System::Object* object, Tracer& tracer)
{
    auto* e = static_cast<CoroutineEnumerator*>(object);
    if (e->m_Frame != nullptr)
        TraceConservatively(e->m_Frame, tracer);
}

bool CoroutineEnumerator::Ended()
{
    Frame frame = Frame::from_address(m_Frame);
    m_Finished = true;
    if (frame.promise().error)
        std::rethrow_exception(std::exchange(frame.promise().error, nullptr));
    // Its locals are gone; the frame's arguments go now, so that the
    // collector has nothing left to finalise.
    Dispose();
    WithdrawFinalizer(this);
    return false;
}

CoroutineEnumerator* CoroutineOf(System::Collections::IEnumerator* steps)
{
    // By the object's class (the coroutine's is sealed), its object part
    // found without a search of the class's bases.
    System::Object* object = ToObject(steps);
    return object != nullptr && object->GetKeltoClass() == ClassOf<CoroutineEnumerator>()
               ? static_cast<CoroutineEnumerator*>(object)
               : nullptr;
}

void CoroutineEnumerator::Reset()
{
    Raise<System::NotSupportedException>("A coroutine cannot be reset.");
}

void CoroutineEnumerator::Dispose()
{
    if (m_Frame == nullptr)
        return;
    Frame::from_address(m_Frame).destroy();
    m_Frame = nullptr;
    m_FrameStart = nullptr;
    m_FrameOnOnePage = false;
    m_Finished = true;
}

void CoroutineEnumerator::Finalize()
{
    Dispose();
}
}  // namespace Kelto
