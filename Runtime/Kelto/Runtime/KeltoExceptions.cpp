// Script exceptions as C++ exceptions: ScriptThrow and the runtime's throws.

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <cxxabi.h>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoAllocation.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoDeclare.h"
#include "Runtime/Kelto/Runtime/KeltoFaults.h"
#include "Runtime/Kelto/Runtime/KeltoRuntimeInternal.h"
#include "Runtime/Kelto/Runtime/KeltoStackTraceInternal.h"
#include "Runtime/Kelto/System/Collections/Generic/Enumeration.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Kelto
{
namespace
{
// The copy must be released with free_alloc_internal under the same kMemKelto label, as the
// destructor and assignment do.
char* CopyWhat(const char* text, size_t length)
{
    auto* copy = static_cast<char*>(malloc_internal(length + 1, 1, kMemKelto, 0, __FILE__, __LINE__));
    if (copy == nullptr)
        throw std::bad_alloc();
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}
}  // namespace

ScriptThrow::ScriptThrow(System::Exception* exception) : m_Exception(exception)
{
    if (exception == nullptr)
        return;
    MetaString what = exception->GetKeltoClass()->name;
    System::String* message = nullptr;
    // Whatever get_Message throws is swallowed: message stays null and the text is the class name
    // alone, with no colon.
    try
    {
        message = exception->get_Message();
    }
    catch (...)
    {
    }
    if (!System::String::IsNullOrEmpty(message))
    {
        what += ": ";
        what += message->ToUTF8().c_str();
    }
    m_What = CopyWhat(what.data(), what.size());
}

// Each object frees its own text, so a copy needs a separate one; a shared pointer would be freed
// twice.
ScriptThrow::ScriptThrow(const ScriptThrow& other)
    : std::exception(other), m_Exception(other.m_Exception),
      m_What(other.m_What != nullptr ? CopyWhat(other.m_What, std::strlen(other.m_What)) : nullptr)
{
}

ScriptThrow& ScriptThrow::operator=(const ScriptThrow& other)
{
    if (this != &other)
    {
        // Copied before the old text is freed: if the allocation throws, this object keeps its
        // text and exception unchanged.
        char* what = other.m_What != nullptr ? CopyWhat(other.m_What, std::strlen(other.m_What)) : nullptr;
        free_alloc_internal(m_What, kMemKelto);
        m_What = what;
        m_Exception = other.m_Exception;
    }
    return *this;
}

ScriptThrow::~ScriptThrow()
{
    free_alloc_internal(m_What, kMemKelto);
}

System::Exception* ScriptThrow::Get() const
{
    return m_Exception.Get();
}

const char* ScriptThrow::what() const noexcept
{
    // Without a text of its own, the object still returns a valid string.
    return m_What == nullptr ? "script exception" : m_What;
}

// A null exception is replaced by a new NullReferenceException, so handlers receive an object in
// that case too.
void Throw(System::Exception* exception)
{
    if (exception == nullptr)
        exception = New<System::NullReferenceException>();
    // The trace is where the exception was first raised: throwing it again
    // from a handler keeps the place of the fault. Recording allocates, so an
    // exception raised while recording (out of memory) goes without one.
    static thread_local bool recording = false;
    if (exception->_nativeTrace == nullptr && !recording)
    {
        recording = true;
        // The destructor clears the flag on every way out, also when the array allocation below
        // throws. That second exception then leaves this function in place of the first.
        struct Done
        {
            ~Done() { recording = false; }
        } done;
        constexpr int kMaxFrames = 64;
        void* addresses[kMaxFrames];
        // Keeps at most 64 frames; the array made below has exactly the captured count.
        int count = CaptureNativeStack(addresses, kMaxFrames, 0);
        // Has to run before the copy, since it works on the local buffer and later changes there
        // would not reach the trace.
        ApplyFaultingInstruction(addresses, count);
        auto* trace = Array<void*>::New(count);
        std::memcpy(trace->Elements(), addresses, sizeof(void*) * static_cast<size_t>(count));
        // Stored only once filled, so a failed recording leaves the field null and a later throw
        // of the same exception can try again.
        exception->_nativeTrace = trace;
    }
    throw ScriptThrow(exception);
}

void ThrowNullReference()
{
    Raise<System::NullReferenceException>("Object reference not set to an instance of an object");
}

void ThrowIndexOutOfRange()
{
    Raise<System::IndexOutOfRangeException>("Array index is out of range.");
}

void ThrowCollectionModified()
{
    Raise<System::InvalidOperationException>("Collection was modified; enumeration operation may not execute.");
}

}  // namespace Kelto
