/*
 * Turns SIGINT and SIGTERM into either a request or an immediate exit, depending on gFramesRun.
 * Once the frame loop has called FramesRun, OnStop just stores the signal and the loop polls it
 * through Asked; until then OnStop prints the line itself and leaves.
 */
#include "Classes/HeadlessPlayer/RunStop.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace runstop
{
namespace
{
volatile sig_atomic_t gAsked = 0;
volatile sig_atomic_t gConsole = STDOUT_FILENO;
std::atomic<bool> gFramesRun {false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

// A write may take part of the text, so it goes on from where the last one stopped. An error ends
// it silently.
void WriteAll(int descriptor, const char* text, size_t size)
{
    while (size > 0)
    {
        const ssize_t wrote = write(descriptor, text, size);
        if (wrote <= 0)
            return;
        text += wrote;
        size -= size_t(wrote);
    }
}

void OnStop(int signal)
{
    if (gFramesRun.load(std::memory_order_acquire))
    {
        // A later signal replaces an earlier one: SIGINT then SIGTERM reads as 15.
        gAsked = signal;
        return;
    }
    // Only what is safe in a handler: write and _exit.
    const char* said = Said(signal);
    const char* rest = " before the first frame: the run ends\n";
    const int console = gConsole;
    WriteAll(console, said, std::strlen(said));
    WriteAll(console, rest, std::strlen(rest));
    if (console != STDOUT_FILENO)
    {
        WriteAll(STDOUT_FILENO, said, std::strlen(said));
        WriteAll(STDOUT_FILENO, rest, std::strlen(rest));
    }
    // Gives 130 for SIGINT (2) and 143 for SIGTERM (15); _exit runs no atexit handlers and flushes
    // no stdio buffers.
    _exit(128 + signal);
}
}  // namespace

void Install()
{
    struct sigaction action {};
    action.sa_handler = &OnStop;
    sigemptyset(&action.sa_mask);
    // A wait the signal cuts short goes on; the frame loop reads the flag.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void SetConsole(int descriptor)
{
    gConsole = descriptor;
}

void FramesRun()
{
    gFramesRun.store(true, std::memory_order_release);
}

int Asked()
{
    return gAsked;
}

const char* Said(int signal)
{
    return signal == SIGINT ? "Interrupted (SIGINT)" : signal == SIGTERM ? "Terminated (SIGTERM)" : "Stopped by a signal";
}
}  // namespace runstop
