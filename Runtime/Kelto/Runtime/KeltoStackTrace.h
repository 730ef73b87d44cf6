// Script stack traces from the native stack. Script code is C++ compiled
// ahead of time, so a script call stack is the thread's native stack with
// every frame that is not a registered script method left out. Return
// addresses are captured cheaply; names, files and lines are looked up later
// in the debug information (elfutils' libdw), only when a trace is shown.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/Runtime/KeltoTraceText.h"

namespace Kelto
{
// One frame of a script stack trace. `file` is empty when the code has no
// line information; `line` is then 0.
struct ScriptStackFrame
{
    const ScriptMethod* method = nullptr;
    MetaString file;
    int32_t line = 0;
    // Offset of the return address into the method's code.
    uintptr_t offset = 0;
};

// Enters a recorded method in the index the traces are resolved with (the
// registry calls it for each method it finishes).
void NoteScriptMethod(const ScriptMethod* method);

// Fills `addresses` with up to `capacity` return addresses of the calling
// thread, innermost first, leaving out this function's own frame and the
// `skip` frames below it. Returns how many were written. Takes no lock and
// allocates nothing after the first call.
int CaptureNativeStack(void** addresses, int capacity, int skip);

// The script frames among captured addresses, innermost first. A method that
// appears through both its own code and its invoker shows once. Thread-safe
// (the debug-information session is shared under a lock).
MetaVector<ScriptStackFrame> ResolveScriptFrames(void* const* addresses, int count);

// The runtime's raw trace text (KeltoTraceText.h), one line per script frame.
MetaString FormatRawStackTrace(const MetaVector<ScriptStackFrame>& frames);
}  // namespace Kelto
