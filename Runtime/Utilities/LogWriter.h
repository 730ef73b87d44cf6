// The log writer: a thread that writes the messages whose stack traces were
// taken as addresses, making their text there (Runtime/Utilities/LogAssert.cpp,
// beside the message pipeline it takes them from).
#pragma once

#include <signal.h>

#include <cstdint>
#include <functional>
#include <string>

// A message's stack trace taken as return addresses where it is logged and
// made text only where it is written, by the log writer's thread: looking
// names and lines up in the debug information takes far longer than a frame.
struct LogCapturedTrace
{
    static constexpr int kMaxAddresses = 128;
    void* addresses[kMaxAddresses];
    int count = 0;
    // What the resolver needs of the logging thread's state, and a text it
    // appends to the raw trace before cleaning it.
    std::string context;
    std::string tail;
    // Fills the cleaned and the raw trace; runs on the writer's thread.
    void (*resolve)(const LogCapturedTrace& trace, std::string& strippedStackTrace, std::string& stackTrace) = nullptr;
};
// Takes a message's trace (true) or leaves it to the preprocessor (false).
// May replace file and line, as a preprocessor may.
using LogTraceCapturer = bool (*)(std::string& file, int* line, int32_t mode, LogCapturedTrace& trace);

// Installing a capturer starts the log writer: from then on a message whose
// trace it takes is written on the writer's thread, and whatever is logged
// after it, from any thread, is written after it. While an observer is set
// traces are made at once, on the thread that logs, for the observer to read.
void RegisterLogTraceCapturer(LogTraceCapturer capturer);
// Returns once every message handed to the log writer is written (at once
// on the writer's own thread). Runs at exit too.
void FlushLogWriter();
// At the process's end, before exit runs: writes what waits, then ends the
// writer's thread, which would otherwise still be writing while exit
// destroys what it uses. What is logged afterwards, from any thread, is
// written at once by the thread that logs it; the writer does not start
// again.
void StopLogWriter();
// A fatal signal (a fault, an abort, an unhandled exception's terminate)
// once the writer runs first writes the entries still waiting for it, as
// plain text (traces as return addresses when not made yet), to this
// descriptor: by default the console file's (SetConsoleFile), else standard
// output. A program whose entry handler writes the log elsewhere names it.
void SetLogCrashDescriptor(int descriptor);
// A fault that a handler installed after the log's turns into something
// other than the process's end (the script runtime's null references, which
// become exceptions): passed on without writing anything.
using LogRecoverableFault = bool (*)(int signal, const siginfo_t* info);
void SetLogRecoverableFault(LogRecoverableFault recoverable);
// Runs `write` in the log's order: at once when nothing waits for the log
// writer, else after what waits, on the writer's thread; never alongside
// another entry's writing. For a program's own lines written beside the
// engine's (a player's milestones in its log file).
void WriteInLogOrder(std::function<void()> write);
