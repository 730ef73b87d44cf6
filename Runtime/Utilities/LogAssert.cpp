#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogWriter.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace
{
// Handler words are set at start-up and read without locks.
LogEntryHandler gEntryHandler = nullptr;
LogEntryObserver gEntryObserver = nullptr;
LogPreprocessor gPreprocessor = nullptr;
LogTraceCapturer gCapturer = nullptr;
std::FILE* gConsoleFile = nullptr;

// 1 while this thread is inside the message pipeline: a message logged from a
// handler is dropped rather than recursing.
thread_local int tInsidePipeline = 0;

void PrintConsole(LogType channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintConsole(LogType channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(channel, format, args);
    va_end(args);
}

void LogAt(int32_t mode, const char* message, int32_t instanceID, const std::source_location& where)
{
    DebugStringToFile(message, 0, "", static_cast<int>(where.line()), mode, instanceID, 0, nullptr);
}

void PrintNow(LogType type, const char* format, va_list args);

// What waits for the log writer, in the order it was logged: a message whose
// trace is still addresses, a console text logged after one, or a program's
// own writing.
struct PendingWrite
{
    // A message.
    std::string condition;
    std::string file;
    int line = 0;
    int errorNumber = 0;
    int32_t mode = 0;
    int32_t instanceID = 0;
    LogCapturedTrace trace;
    std::string stripped;
    std::string full;
    // A console text (when `isText`), already formatted.
    bool isText = false;
    LogType channel = LogType_Log;
    std::string text;
    std::function<void()> write;
};

// The writer's state. Never destroyed: messages are logged while static
// objects are torn down, and a condition destroyed under its waiter hangs.
// Two locks: the queue's, held only to add or take an entry (a thread that
// logs never waits for a handler's writing), and the printer's, held while
// an entry is written, so that no two are written at once.
struct LogWriter
{
    std::mutex queueLock;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<std::unique_ptr<PendingWrite>> queue;
    std::mutex printLock;
    // Set once the thread runs; cleared in a forked child, which has none
    // (messages there are written by the thread that logs them).
    std::atomic<bool> running{false};
    // Set under the queue's lock by StopLogWriter: the thread writes what
    // waits and ends.
    bool stopping = false;
    std::thread thread;
    // What the writer does with the entry at the queue's head, and whether
    // the process is crashing (the crash writes what waits; see
    // WriteWaitingForCrash).
    std::atomic<int> stage{0};
    std::atomic<bool> crashing{false};
};

enum WriterStage
{
    kWriterIdle,
    kWriterResolving,
    kWriterWriting,
    kWriterStopped
};

LogWriter& Writer()
{
    static LogWriter* writer = new LogWriter();
    return *writer;
}

thread_local bool tOnWriter = false;
// Set while this thread writes under the printer's lock: what it prints from
// there (a handler's own lines) goes straight out.
thread_local bool tWriting = false;

// Makes a message's traces from its addresses.
void Resolve(PendingWrite& entry)
{
    if (entry.trace.resolve == nullptr)
        return;
    entry.trace.resolve(entry.trace, entry.stripped, entry.full);
    entry.trace.resolve = nullptr;
}

void Write(PendingWrite& entry)
{
    if (entry.write)
        entry.write();
    else if (entry.isText)
        PrintConsole(entry.channel, "%s", entry.text.c_str());
    else
        DebugStringToFilePostprocessedStacktrace(entry.condition.c_str(), entry.stripped.c_str(), entry.full.c_str(),
                                                 entry.errorNumber, entry.file.c_str(), entry.line, entry.mode,
                                                 entry.instanceID, 0, nullptr);
}

void WriterLoop()
{
    tOnWriter = true;
    LogWriter& w = Writer();
    for (;;)
    {
        PendingWrite* entry = nullptr;
        {
            std::unique_lock<std::mutex> held(w.queueLock);
            w.wake.wait(held, [&] { return !w.queue.empty() || w.stopping; });
            if (w.queue.empty())
                return;
            // The entry stays at the queue's head until it is written, so
            // what is logged meanwhile waits behind it.
            entry = w.queue.front().get();
        }
        w.stage.store(kWriterResolving);
        Resolve(*entry);
        // A crash that began meanwhile writes this entry itself: the writer
        // stops before writing it (the crash waits for one it writes).
        w.stage.store(kWriterWriting);
        if (w.crashing.load())
        {
            w.stage.store(kWriterStopped);
            for (;;)
                pause();
        }
        {
            std::lock_guard<std::mutex> printing(w.printLock);
            tWriting = true;
            Write(*entry);
            tWriting = false;
        }
        std::lock_guard<std::mutex> held(w.queueLock);
        w.queue.pop_front();
        w.stage.store(kWriterIdle);
        if (w.queue.empty())
            w.drained.notify_all();
    }
}

void ForkPrepare()
{
    Writer().printLock.lock();
    Writer().queueLock.lock();
}
void ForkParent()
{
    Writer().queueLock.unlock();
    Writer().printLock.unlock();
}
void ForkChild()
{
    LogWriter& w = Writer();
    // What the parent's writer had yet to write is the parent's to write.
    w.queue.clear();
    w.running.store(false, std::memory_order_release);
    w.queueLock.unlock();
    w.printLock.unlock();
}

// --- Writing what waits when the process crashes ---
//
// A fatal signal (a fault, an abort, an unhandled exception's terminate)
// ends the process with entries still waiting for the writer. The crash
// writes them first, where the log goes, as plain text: each message with
// its trace (as return addresses when not made yet) and its place, each
// console text as it stands; a program's own writing (WriteInLogOrder) is
// code and is left. Only async-signal-safe calls: raw writes, sleeps and
// atomic operations; the queue's lock is tried, not waited for, as the
// crashing thread may hold it.

// -1: the console file's (standard output without one).
std::atomic<int> gCrashDescriptor{-1};
std::atomic<int> gConsoleDescriptor{-1};
std::atomic<LogRecoverableFault> gRecoverableFault{nullptr};
std::atomic<bool> gCrashWritten{false};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kCrashSignalCount = sizeof kCrashSignals / sizeof kCrashSignals[0];
struct sigaction gPreviousCrashActions[kCrashSignalCount];

// Text gathered in a fixed buffer and written out raw.
class CrashText
{
public:
    explicit CrashText(int descriptor) : m_Descriptor(descriptor) {}
    ~CrashText() { Flush(); }
    CrashText(const CrashText&) = delete;
    CrashText& operator=(const CrashText&) = delete;

    void Add(const char* text, size_t length)
    {
        while (length > 0)
        {
            if (m_Used == sizeof m_Buffer)
                Flush();
            const size_t n = length < sizeof m_Buffer - m_Used ? length : sizeof m_Buffer - m_Used;
            std::memcpy(m_Buffer + m_Used, text, n);
            m_Used += n;
            text += n;
            length -= n;
        }
    }
    void Add(const char* text) { Add(text, std::strlen(text)); }
    void Add(const std::string& text) { Add(text.data(), text.size()); }
    void AddNumber(long long value)
    {
        char digits[24];
        size_t n = 0;
        const bool negative = value < 0;
        unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : value;
        do
        {
            digits[sizeof digits - 1 - n++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative)
            digits[sizeof digits - 1 - n++] = '-';
        Add(digits + sizeof digits - n, n);
    }
    void AddAddress(const void* address)
    {
        char digits[2 + 16];
        uintptr_t value = reinterpret_cast<uintptr_t>(address);
        for (int i = 17; i >= 2; --i, value >>= 4)
            digits[i] = "0123456789abcdef"[value & 15];
        digits[0] = '0';
        digits[1] = 'x';
        Add(digits, sizeof digits);
    }
    void Flush()
    {
        for (size_t done = 0; done < m_Used;)
        {
            const ssize_t n = ::write(m_Descriptor, m_Buffer + done, m_Used - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        m_Used = 0;
    }

private:
    int m_Descriptor;
    char m_Buffer[1024];
    size_t m_Used = 0;
};

void SleepMilliseconds(long milliseconds)
{
    const timespec interval{0, milliseconds * 1000000L};
    nanosleep(&interval, nullptr);
}

// A message as DebugStringToFilePostprocessedStacktrace lays it out.
void WriteForCrash(CrashText& out, const PendingWrite& entry)
{
    if (entry.write)
        return;
    if (entry.isText)
        return out.Add(entry.text);
    out.Add(entry.condition);
    out.Add("\n");
    if (entry.trace.resolve == nullptr)
        out.Add(entry.full);
    else
        for (int i = 0; i < entry.trace.count && i < LogCapturedTrace::kMaxAddresses; ++i)
        {
            out.Add("  at ");
            out.AddAddress(entry.trace.addresses[i]);
            out.Add("\n");
        }
    out.Add(entry.errorNumber != 0 ? " \n(Error: " : " \n(");
    if (entry.errorNumber != 0)
    {
        out.AddNumber(entry.errorNumber);
        out.Add(" ");
    }
    out.Add("Filename: ");
    out.Add(entry.file);
    out.Add(" Line: ");
    out.AddNumber(entry.line);
    out.Add(")\n\n");
}

void WriteWaitingForCrash()
{
    if (gCrashWritten.exchange(true))
        return;
    LogWriter& w = Writer();
    if (!w.running.load(std::memory_order_acquire))
        return;
    w.crashing.store(true);
    // An entry the writer is writing is let through (at most a second);
    // one it has not begun it leaves to this.
    if (!tOnWriter)
        for (int i = 0; i < 1000 && w.stage.load() == kWriterWriting; ++i)
            SleepMilliseconds(1);
    bool locked = false;
    for (int i = 0; i < 100 && !(locked = w.queueLock.try_lock()); ++i)
        SleepMilliseconds(1);
    int descriptor = gCrashDescriptor.load();
    if (descriptor < 0)
        descriptor = gConsoleDescriptor.load() >= 0 ? gConsoleDescriptor.load() : STDOUT_FILENO;
    {
        CrashText out(descriptor);
        for (const std::unique_ptr<PendingWrite>& entry : w.queue)
            if (entry != nullptr)
                WriteForCrash(out, *entry);
    }
    if (locked)
        w.queueLock.unlock();
}

int CrashSlot(int signal)
{
    for (int i = 0; i < kCrashSignalCount; ++i)
        if (kCrashSignals[i] == signal)
            return i;
    return 0;
}

// To the handler installed before (the address sanitizer's, the script
// runtime's when it came first), or to the signal's default action.
void PassOnCrash(int signal, siginfo_t* info, void* context)
{
    const struct sigaction& previous = gPreviousCrashActions[CrashSlot(signal)];
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
        return previous.sa_sigaction(signal, info, context);
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
        return previous.sa_handler(signal);
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // A fault repeats when its instruction runs again on return; a signal
    // that was sent (an abort's) is raised again.
    if (info == nullptr || info->si_code <= 0)
        raise(signal);
}

// Not noexcept: a fault the script runtime raises as an exception unwinds
// through here.
void OnCrashSignal(int signal, siginfo_t* info, void* context)
{
    const LogRecoverableFault recoverable = gRecoverableFault.load(std::memory_order_relaxed);
    if (recoverable == nullptr || !recoverable(signal, info))
        WriteWaitingForCrash();
    PassOnCrash(signal, info, context);
}

void InstallCrashWriter()
{
    struct sigaction action = {};
    action.sa_sigaction = &OnCrashSignal;
    // SA_NODEFER: a null reference that the runtime's handler behind this
    // one raises leaves by throwing, and must not leave the signal blocked.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kCrashSignalCount; ++i)
        sigaction(kCrashSignals[i], &action, &gPreviousCrashActions[i]);
}

void StartWriter()
{
    static bool started = [] {
        pthread_atfork(&ForkPrepare, &ForkParent, &ForkChild);
        Writer().thread = std::thread(&WriterLoop);
        Writer().running.store(true, std::memory_order_release);
        std::atexit(&FlushLogWriter);
        InstallCrashWriter();
        return true;
    }();
    (void)started;
}

// Hands the entry to the writer; false when there is none to take it.
bool Enqueue(std::unique_ptr<PendingWrite>& entry)
{
    LogWriter& w = Writer();
    if (tOnWriter || !w.running.load(std::memory_order_acquire))
        return false;
    std::lock_guard<std::mutex> held(w.queueLock);
    // Stopped meanwhile: nothing would take it.
    if (!w.running.load(std::memory_order_relaxed))
        return false;
    w.queue.push_back(std::move(entry));
    w.wake.notify_one();
    return true;
}

// Queues `entry` when something waits for the writer (and this is not the
// writer): what is written now would pass it. False: write it here.
bool QueueBehindWaiting(std::unique_ptr<PendingWrite>& entry)
{
    LogWriter& w = Writer();
    if (tOnWriter)
        return false;
    std::lock_guard<std::mutex> held(w.queueLock);
    if (w.queue.empty())
        return false;
    w.queue.push_back(std::move(entry));
    w.wake.notify_one();
    return true;
}
}

LogType ModeToLogType(int32_t mode)
{
    if (mode & 0x20000)
        return LogType_Exception;
    if (mode & 0x102951)
        return LogType_Error;
    if (mode & 0x2)
        return LogType_Assert;
    if (mode & 0x1280)
        return LogType_Warning;
    return LogType_Log;
}

LogType ModeToConsoleChannel(int32_t mode)
{
    if (mode & 0x404)
        return LogType_Log;
    if (mode & 0x280)
        return LogType_Warning;
    if (mode & 0x2)
        return LogType_Assert;
    return LogType_Error;
}

void DebugStringToFile(const char* message, int errorNumber, const char* file, int line, int32_t mode,
                       int32_t instanceID, int32_t identifier, LogEntryCallback entryCallback)
{
    if (gCapturer != nullptr && gEntryObserver == nullptr && tInsidePipeline == 0)
    {
        auto entry = std::make_unique<PendingWrite>();
        entry->file = file ? file : "";
        entry->line = line;
        if (gCapturer(entry->file, &entry->line, mode, entry->trace))
        {
            entry->condition = message ? message : "";
            entry->errorNumber = errorNumber;
            entry->mode = mode;
            entry->instanceID = instanceID;
            if (!Enqueue(entry))
            {
                // No writer to take it (a forked child's, or the writer's own
                // message): the trace is made here.
                Resolve(*entry);
                Write(*entry);
            }
            return;
        }
    }
    if (gPreprocessor == nullptr)
    {
        DebugStringToFilePostprocessedStacktrace(message, "", "", errorNumber, file, line, mode, instanceID,
                                                 identifier, entryCallback);
        return;
    }
    std::string condition(message ? message : "");
    std::string fileString(file ? file : "");
    std::string stripped;
    std::string full;
    int lineCopy = line;
    gPreprocessor(condition, stripped, full, errorNumber, fileString, &lineCopy, mode, instanceID);
    DebugStringToFilePostprocessedStacktrace(message, stripped.c_str(), full.c_str(), errorNumber,
                                             fileString.c_str(), lineCopy, mode, instanceID, identifier,
                                             entryCallback);
}

void DebugStringToFilePostprocessedStacktrace(const char* condition, const char* strippedStackTrace,
                                              const char* stackTrace, int errorNumber, const char* file, int line,
                                              int32_t mode, int32_t instanceID, int32_t /*identifier*/,
                                              LogEntryCallback /*entryCallback*/)
{
    if (tInsidePipeline == 1)
        return;
    tInsidePipeline = 1;

    if (condition == nullptr)
        condition = "";
    if (file == nullptr)
        file = "";

    std::string consoleText(condition);
    if (stackTrace != nullptr)
    {
        consoleText += '\n';
        consoleText += stackTrace;
    }
    // The short text (condition and stripped trace) would feed the clean-message
    // handlers; nothing in the system registers one, so it is not built.
    (void)strippedStackTrace;

    if (gEntryObserver != nullptr)
        gEntryObserver(condition, stackTrace != nullptr ? stackTrace : "", mode, instanceID);

    const LogType channel = ModeToConsoleChannel(mode);
    const bool multiLine = consoleText.find('\n') != std::string::npos;
    if (multiLine)
    {
        if (errorNumber != 0)
            PrintConsole(channel, "%s \n(Error: %i Filename: %s Line: %i)\n\n", consoleText.c_str(), errorNumber,
                         file, line);
        else
            PrintConsole(channel, "%s \n(Filename: %s Line: %i)\n\n", consoleText.c_str(), file, line);
    }
    else
    {
        if (errorNumber != 0)
            PrintConsole(channel, "%s (Error: %i Filename: %s Line: %i)\n", consoleText.c_str(), errorNumber, file,
                         line);
        else
            PrintConsole(channel, "%s (Filename: %s Line: %i)\n", consoleText.c_str(), file, line);
    }

    tInsidePipeline = 0;
}

void printf_consolev(LogType type, const char* format, va_list args)
{
    LogWriter& w = Writer();
    if (tWriting || !w.running.load(std::memory_order_acquire))
    {
        PrintNow(type, format, args);
        return;
    }
    bool waiting = false;
    {
        std::lock_guard<std::mutex> held(w.queueLock);
        waiting = !tOnWriter && !w.queue.empty();
    }
    if (waiting)
    {
        auto entry = std::make_unique<PendingWrite>();
        entry->isText = true;
        entry->channel = type;
        va_list copy;
        va_copy(copy, args);
        const int length = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (length > 0)
        {
            entry->text.resize(static_cast<size_t>(length) + 1);
            std::vsnprintf(entry->text.data(), entry->text.size(), format, args);
            entry->text.pop_back();
        }
        if (QueueBehindWaiting(entry))
            return;
        // The writer drained the queue meanwhile: written here, in order.
        std::lock_guard<std::mutex> printing(w.printLock);
        tWriting = true;
        Write(*entry);
        tWriting = false;
        return;
    }
    std::lock_guard<std::mutex> printing(w.printLock);
    tWriting = true;
    PrintNow(type, format, args);
    tWriting = false;
}

void FlushLogWriter()
{
    if (tOnWriter || tWriting)
        return;
    LogWriter& w = Writer();
    if (!w.running.load(std::memory_order_acquire))
        return;
    std::unique_lock<std::mutex> held(w.queueLock);
    w.drained.wait(held, [&] { return w.queue.empty(); });
}

void StopLogWriter()
{
    LogWriter& w = Writer();
    // A forked child has no writer of its own to stop.
    if (tOnWriter || !w.running.load(std::memory_order_acquire))
        return;
    FlushLogWriter();
    {
        std::lock_guard<std::mutex> held(w.queueLock);
        w.running.store(false, std::memory_order_release);
        w.stopping = true;
        w.wake.notify_one();
    }
    // What was queued between the flush and the stop is written first.
    w.thread.join();
    w.drained.notify_all();
}

void WriteInLogOrder(std::function<void()> write)
{
    LogWriter& w = Writer();
    if (tWriting || !w.running.load(std::memory_order_acquire))
    {
        write();
        return;
    }
    auto entry = std::make_unique<PendingWrite>();
    entry->write = std::move(write);
    if (QueueBehindWaiting(entry))
        return;
    std::lock_guard<std::mutex> printing(w.printLock);
    tWriting = true;
    entry->write();
    tWriting = false;
}

namespace
{
void PrintNow(LogType type, const char* format, va_list args)
{
    if (gEntryHandler != nullptr)
    {
        va_list copy;
        va_copy(copy, args);
        const bool letThrough = gEntryHandler(type, format, copy);
        va_end(copy);
        if (!letThrough)
            return;
    }
    if (gConsoleFile == nullptr)
        gConsoleFile = stdout;
    if (gConsoleFile == nullptr)
        return;
    std::vfprintf(gConsoleFile, format, args);
    std::fflush(gConsoleFile);
}
}  // namespace

void printf_console(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Console, format, args);
    va_end(args);
}

void InternalLogConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Log, format, args);
    va_end(args);
}

void InternalWarningConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Warning, format, args);
    va_end(args);
}

void InternalAssertConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Assert, format, args);
    va_end(args);
}

void InternalErrorConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Error, format, args);
    va_end(args);
}

void SetLogEntryHandler(LogEntryHandler handler)
{
    gEntryHandler = handler;
}

void RegisterLogPreprocessor(LogPreprocessor preprocessor)
{
    gPreprocessor = preprocessor;
}

void RegisterLogTraceCapturer(LogTraceCapturer capturer)
{
    if (capturer != nullptr)
        StartWriter();
    else
        FlushLogWriter();
    gCapturer = capturer;
}

void SetLogEntryObserver(LogEntryObserver observer)
{
    gEntryObserver = observer;
}

void ReleaseLogHandlers()
{
    // No clean-message handlers are ever registered; nothing to release.
}

void SetConsoleFile(std::FILE* file)
{
    gConsoleFile = file;
    gConsoleDescriptor.store(file != nullptr ? fileno(file) : -1);
}

void SetLogCrashDescriptor(int descriptor)
{
    gCrashDescriptor.store(descriptor);
}

void SetLogRecoverableFault(LogRecoverableFault recoverable)
{
    gRecoverableFault.store(recoverable);
}

void DebugTextLineByLine(const char* text, int maxLineLength)
{
    if (text == nullptr)
        return;
    const size_t maxLength = maxLineLength == -1 ? 1023 : static_cast<size_t>(maxLineLength < 1 ? 1 : maxLineLength);
    auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    while (isBreak(*text))
        ++text;
    std::string line;
    while (*text != '\0')
    {
        size_t length = 0;
        while (text[length] != '\0' && !isBreak(text[length]))
            ++length;
        const bool cut = length > maxLength;
        if (cut)
            length = maxLength;
        line.assign(text, length);
        printf_console("%s\n", line.c_str());
        text += length;
        if (!cut)
            while (isBreak(*text))
                ++text;
    }
}

void ErrorString(const char* message, std::source_location where)
{
    LogAt(LogMode::Error, message, 0, where);
}

void ErrorString(const std::string& message, std::source_location where)
{
    LogAt(LogMode::Error, message.c_str(), 0, where);
}

void ErrorStringObject(const std::string& message, int32_t instanceID, std::source_location where)
{
    LogAt(LogMode::Error, message.c_str(), instanceID, where);
}

void WarningString(const std::string& message, std::source_location where)
{
    LogAt(LogMode::Warning, message.c_str(), 0, where);
}

void WarningStringObject(const std::string& message, int32_t instanceID, std::source_location where)
{
    LogAt(LogMode::Warning, message.c_str(), instanceID, where);
}

void LogString(const std::string& message, std::source_location where)
{
    LogAt(LogMode::Log, message.c_str(), 0, where);
}

void AssertString(const std::string& message, std::source_location where)
{
    LogAt(LogMode::Assert, message.c_str(), 0, where);
}
