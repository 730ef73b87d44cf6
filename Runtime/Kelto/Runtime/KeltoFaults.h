// Null references in script code become NullReferenceException: a fault at an
// address below kNullGuardSize on a thread attached to the runtime is raised
// as one from the faulting instruction (see KeltoFaults.cpp and
// docs/kelto-runtime.md). Other faults go to the handler installed before, or
// to the signal's default action.
#pragma once

#include <cstdint>

namespace Kelto
{
// Every field offset of a script object lies below it.
inline constexpr uintptr_t kNullGuardSize = 64 * 1024;

// Reserves the low pages and installs the fault handler, once (Initialize
// calls it, after the collector has started).
void InstallNullReferenceFaults();
}  // namespace Kelto
