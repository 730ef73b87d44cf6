// System.Diagnostics.StackTrace and StackFrame: the script frames of the
// current thread's stack or of a raised exception (Runtime/KeltoStackTrace.h).
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace System::Diagnostics
{
class StackFrame : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // The registry's record of the frame's method; never null.
    const Kelto::ScriptMethod* GetMethod() const { return static_cast<const Kelto::ScriptMethod*>(m_Method); }
    // Null when the code has no line information.
    KELTO_METHOD_DECL(String*, GetFileName, ()) { return m_FileName; }
    KELTO_METHOD_DECL(int32_t, GetFileLineNumber, ()) const { return m_Line; }

    // A registry record, not a script object: native memory that lives for
    // the process, so the collector has nothing to keep alive here.
    KELTO_MEMBER(void*, m_Method, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(String*, m_FileName, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_Line, .Flags(Kelto::kFieldPrivate));
};

class StackTrace : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // The calling thread's script frames, leaving out the innermost
    // `skipFrames` of them; without `needFileInfo` frames carry no file.
    void Ctor(int32_t skipFrames, bool needFileInfo);
    void Ctor() { Ctor(0, false); }
    // The frames recorded when the exception was raised (none when it never was).
    void Ctor(Exception* exception, bool needFileInfo);

    KELTO_METHOD_DECL(int32_t, get_FrameCount, ()) const;
    // Null outside 0 .. FrameCount - 1.
    KELTO_METHOD_DECL(StackFrame*, GetFrame, (int32_t index));

    KELTO_MEMBER(Kelto::Array<StackFrame*>*, m_Frames, .Flags(Kelto::kFieldPrivate));
};
}  // namespace System::Diagnostics
