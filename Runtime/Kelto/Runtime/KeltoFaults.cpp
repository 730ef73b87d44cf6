// Null references in script code. Script code compiles with
// -fnon-call-exceptions (a load or store may throw, so the unwinder finds the
// handlers around it) and -fno-delete-null-pointer-checks (the compiler keeps
// the null tests it could prove away by assuming that a dereferenced pointer
// is valid). A read or write through a null pointer then faults in the low
// pages, and this handler raises NullReferenceException from the faulting
// instruction, as the script semantics do.
#include "Runtime/Kelto/Runtime/KeltoFaults.h"

#include <signal.h>
#include <ucontext.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoStackTraceInternal.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogWriter.h"

namespace Kelto
{
namespace
{
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS};
struct sigaction g_Previous[2];
bool g_Installed = false;

int SignalSlot(int signal)
{
    return signal == SIGSEGV ? 0 : 1;
}

// Hands a fault that is not a null reference on: to the handler that was
// installed before (the address sanitizer's, the log's crash writer when
// its writer started first; the collector protects no pages and installs
// none), or to
// the signal's default action, so that a wild pointer still ends the process
// with its signal.
void PassOn(int signal, siginfo_t* info, void* context)
{
    const struct sigaction& previous = g_Previous[SignalSlot(signal)];
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
    {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
    {
        previous.sa_handler(signal);
        return;
    }
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // A fault repeats when its instruction runs again on return; a signal that
    // was sent is raised again.
    if (info->si_code <= 0)
        raise(signal);
}

// The instruction that faulted, where the exception's trace starts.
const void* FaultingInstruction(void* context)
{
    const auto* machine = &static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(machine->gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(machine->pc);
#else
    (void)machine;
    return nullptr;
#endif
}

// A fault in the low pages on a thread attached to the runtime: a null
// reference, raised from the faulting instruction. The log's crash writer
// asks the same, so that it writes nothing for one.
bool IsNullReference(int signal, const siginfo_t* info)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    return (signal == SIGSEGV || signal == SIGBUS) && info->si_code > 0 && address < kNullGuardSize &&
           CurrentThread() != nullptr;
}

void OnFault(int signal, siginfo_t* info, void* context)
{
    if (IsNullReference(signal, info))
    {
        NoteFaultingInstruction(FaultingInstruction(context));
        ThrowNullReference();
    }
    PassOn(signal, info, context);
}

// Linux maps nothing below vm.mmap_min_addr; the rest of the guard is
// reserved here, so that every field of a null object faults.
void ReserveLowPages()
{
    uintptr_t lowest = kNullGuardSize;
    if (std::FILE* f = std::fopen("/proc/sys/vm/mmap_min_addr", "r"))
    {
        unsigned long value = 0;
        if (std::fscanf(f, "%lu", &value) == 1)
            lowest = value;
        std::fclose(f);
    }
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    lowest = lowest < page ? page : (lowest + page - 1) / page * page;
    if (lowest >= kNullGuardSize)
        return;
    void* wanted = reinterpret_cast<void*>(lowest);
    void* got = mmap(wanted, kNullGuardSize - lowest, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE,
                     -1, 0);
    if (got == wanted)
        return;
    if (got != MAP_FAILED)
        munmap(got, kNullGuardSize - lowest);
    WarningString("The low pages below 64 KiB could not be reserved: a null reference to a field far into an object "
                  "may read memory mapped there");
}
}  // namespace

void InstallNullReferenceFaults()
{
    if (g_Installed)
        return;
    g_Installed = true;
    ReserveLowPages();
    struct sigaction action = {};
    action.sa_sigaction = &OnFault;
    // SA_NODEFER: the handler leaves by throwing, so the signal must not stay
    // blocked for the next null reference on the thread; a fault inside the
    // raise itself reaches the chain again.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kFaultSignals)
        sigaction(signal, &action, &g_Previous[SignalSlot(signal)]);
    SetLogRecoverableFault(&IsNullReference);
}
}  // namespace Kelto
