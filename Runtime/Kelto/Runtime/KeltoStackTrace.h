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
// line information; `line` is then 0. A native frame (of a trace without
// script frames) has no method and the function's name.
struct ScriptStackFrame
{
    const ScriptMethod* method = nullptr;
    MetaString name;
    MetaString file;
    int32_t line = 0;
    // Offset of the return address into the method's code.
    uintptr_t offset = 0;
};

// Fills `addresses` with up to `capacity` return addresses of the calling
// thread, innermost first, leaving out this function's own frame and the
// `skip` frames below it. Returns how many were written. Takes no lock and
// allocates nothing after the first call.
int CaptureNativeStack(void** addresses, int capacity, int skip);

// The script frames among captured addresses, innermost first, the methods
// the compiler inlined into another among them. Each is placed at the
// innermost line of its own code or of code inlined into it that lies
// outside the runtime's headers and the C++ library's (so a null reference
// caught by a Ref's test is placed at the game's dereference). A method
// that appears through both its own code and its invoker shows once. With
// `nativeWithoutScript`, addresses with no script frame among them give
// their native frames instead: every function outside the runtime up to
// the first of the game's code (its file under vask/ or a test's). Thread-
// safe (the debug-information session is shared under a lock).
MetaVector<ScriptStackFrame> ResolveScriptFrames(void* const* addresses, int count, bool nativeWithoutScript = false);
}  // namespace Kelto
