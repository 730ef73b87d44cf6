/*
 * Builds the StackFrame array of a trace from native code addresses, captured on the spot or
 * recorded in an exception. Both constructors hand their addresses to MakeFrames, which resolves
 * them to script frames. Each constructor leaves an array in place, possibly empty, and the
 * accessors also accept a trace whose constructor has not run.
 */
#include "Runtime/Kelto/System/Diagnostics/StackTrace.h"

#include "Runtime/Kelto/Runtime/KeltoStackTrace.h"

namespace System::Diagnostics
{
namespace
{
Kelto::Array<StackFrame*>* MakeFrames(void* const* addresses, int count, int skip, bool needFileInfo)
{
    Kelto::MetaVector<Kelto::ScriptStackFrame> frames = Kelto::ResolveScriptFrames(addresses, count);
    // The skip applies after resolving, so it counts script frames, not native ones. With 5
    // frames, skipping 2 keeps 3, and skipping 9 gives an empty array.
    int first = skip < 0 ? 0 : skip;
    int total = static_cast<int>(frames.size());
    int kept = first < total ? total - first : 0;
    auto* array = Kelto::Array<StackFrame*>::New(kept);
    for (int i = 0; i < kept; ++i)
    {
        const Kelto::ScriptStackFrame& source = frames[static_cast<size_t>(first + i)];
        StackFrame* frame = Kelto::New<StackFrame>();
        frame->m_Method = const_cast<Kelto::ScriptMethod*>(source.method);
        // The line number is set only together with a file name.
        if (needFileInfo && !source.file.empty())
        {
            frame->m_FileName = String::FromUTF8(source.file.c_str());
            frame->m_Line = source.line;
        }
        (*array)[i] = frame;
    }
    return array;
}
}  // namespace

__attribute__((noinline)) void StackTrace::Ctor(int32_t skipFrames, bool needFileInfo)
{
    // This caps native addresses, so the script frames resolved from them may stop short on a deep
    // stack.
    constexpr int kMaxFrames = 128;
    void* addresses[kMaxFrames];
    int count = Kelto::CaptureNativeStack(addresses, kMaxFrames, 0);
    m_Frames = MakeFrames(addresses, count, skipFrames, needFileInfo);
}

void StackTrace::Ctor(Exception* exception, bool needFileInfo)
{
    // A null exception and one without a recorded trace both end up with zero frames.
    System::Array* recorded = exception ? exception->_nativeTrace.Get() : nullptr;
    if (recorded == nullptr)
    {
        m_Frames = Kelto::Array<StackFrame*>::New(0);
        return;
    }
    auto* addresses = static_cast<Kelto::Array<void*>*>(recorded);
    m_Frames = MakeFrames(addresses->Elements(), addresses->get_Length(), 0, needFileInfo);
}

int32_t StackTrace::get_FrameCount() const
{
    return m_Frames ? m_Frames->get_Length() : 0;
}

StackFrame* StackTrace::GetFrame(int32_t index)
{
    if (m_Frames == nullptr || index < 0 || index >= m_Frames->get_Length())
        return nullptr;
    return (*m_Frames)[index];
}
}  // namespace System::Diagnostics

KELTO_DEFINE(System::Diagnostics::StackFrame)

KELTO_DEFINE(System::Diagnostics::StackTrace)
