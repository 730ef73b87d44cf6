// The stack traces' side the runtime itself calls: the registry entering
// methods, the fault handler's note, the raw trace text and the symbol
// lookup the tests compare. Not for other libraries.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/KeltoStackTrace.h"

namespace Kelto
{
// Enters a recorded method in the index the traces are resolved with (the
// registry calls it for each method it finishes).
void NoteScriptMethod(const ScriptMethod* method);

// The mangled name of the function an address lies in, and its entry, as
// the traces look them up: with `sortedTable`, from the program's symbols
// sorted once where they decide; without, from elfutils' lookup alone (what
// the tests compare with). Null where no symbol holds the address.
const char* NativeFunctionAt(const void* address, uintptr_t& start, bool sortedTable);

// Marks the calling thread's next recorded trace as starting at a fault at
// `instruction` (the fault handler's), not at a return address: the
// instruction's own line is the place, not the one before it.
void NoteFaultingInstruction(const void* instruction);
// Applies and clears the calling thread's note to addresses just captured.
void ApplyFaultingInstruction(void** addresses, int count);

// The runtime's raw trace text (KeltoTraceText.h), one line per script frame.
MetaString FormatRawStackTrace(const MetaVector<ScriptStackFrame>& frames);
}  // namespace Kelto
