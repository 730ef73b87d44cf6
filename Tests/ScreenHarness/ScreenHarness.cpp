#include "Tests/ScreenHarness/ScreenHarness.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "Classes/LudraAppController.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Platform/UIKit/Host.h"
#include "Platform/UIKit/Touches.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

KELTO_DEFINE_NAMED(EventRecorder, "Tests", "EventRecorder")

namespace
{
// Static, fixed-size storage: see EventLog in the header. Engine lines may
// come from the loading thread and the job workers, hence the lock (a mutex
// allocates nothing).
constexpr int kLines = 8192;
constexpr int kLineRoom = 240;
struct Line
{
    int32_t frame;
    char text[kLineRoom];
};
Line gLines[kLines];
int gLineCount = 0;
int gDropped = 0;
std::mutex gLogMutex;

constexpr int kFailures = 64;
char gFailures[kFailures][kLineRoom];
int gFailureCount = 0;

constexpr int kExpected = 16;
char gExpected[kExpected][kLineRoom];
bool gExpectedSeen[kExpected];
int gExpectedCount = 0;

void (*gTestClasses)() = nullptr;

void AddFailure(const char* text)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (gFailureCount < kFailures)
        std::snprintf(gFailures[gFailureCount], kLineRoom, "%s", text);
    ++gFailureCount;
}

void AddLine(int32_t frame, const char* format, va_list args)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (gLineCount == kLines)
    {
        ++gDropped;
        return;
    }
    Line& line = gLines[gLineCount++];
    line.frame = frame;
    std::vsnprintf(line.text, kLineRoom, format, args);
}

void AddLineAt(int32_t frame, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AddLineAt(int32_t frame, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AddLine(frame, format, args);
    va_end(args);
}

// True when the line was expected (and is now used up).
bool TakeExpected(const char* text)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    for (int i = 0; i < gExpectedCount; ++i)
        if (!gExpectedSeen[i] && std::strstr(text, gExpected[i]) != nullptr)
        {
            gExpectedSeen[i] = true;
            return true;
        }
    return false;
}

bool gEngineRunning = false;

int32_t CurrentFrame()
{
    return gEngineRunning ? LudraEngine::Time::get_frameCount() : -1;
}

// Lines every headless start writes today, whatever the scene: left out of
// the log and never failures. Each entry holds all of its parts.
struct KnownLine
{
    const char* parts[2];
};
constexpr KnownLine kKnownLines[] = {
    // Script classes and methods the runtime does not declare yet.
    {{"Unable to find type [", nullptr}},
    {{"Unable to find method ", nullptr}},
    // The built-in resources, which a test's data folder does not hold.
    {{"could not be loaded from the resource file", nullptr}},
    {{"A reference cannot be resolved", "ludra default resources"}},
    {{"More references cannot be resolved", nullptr}},
    // No sound device on a test machine: the null output takes over.
    {{"failed to initialize the output device, attempting to initialize the null output", nullptr}},
};

bool IsKnownLine(const char* condition)
{
    for (const KnownLine& known : kKnownLines)
    {
        bool all = true;
        for (const char* part : known.parts)
            all = all && (part == nullptr || std::strstr(condition, part) != nullptr);
        if (all)
            return true;
    }
    return false;
}

// Error and warning lines of the engine join the log; an error nobody
// expected is a failure naming it.
void ObserveLogEntry(const char* condition, const char*, int32_t mode, int32_t)
{
    if (IsKnownLine(condition))
        return;
    const LogType type = ModeToLogType(mode);
    const bool error = type == LogType_Error || type == LogType_Assert || type == LogType_Exception;
    if (!error && type != LogType_Warning)
        return;
    // The frame count is the main thread's; other threads' lines carry -1.
    const int32_t frame = gEngineRunning && Thread::CurrentThreadIsMainThread() ? CurrentFrame() : -1;
    AddLineAt(frame, "%s %s", error ? "error" : "warning", condition);
    if (error && !TakeExpected(condition))
    {
        char text[kLineRoom];
        std::snprintf(text, sizeof text, "unexpected engine error: %.200s", condition);
        AddFailure(text);
    }
}

void DeclareClasses()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {
        Kelto::ClassOf<EventRecorder>();
        if (gTestClasses != nullptr)
            gTestClasses();
    });
}
}  // namespace

namespace EventLog
{
void Add(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AddLine(CurrentFrame(), format, args);
    va_end(args);
}

void AddAt(int32_t frame, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AddLine(frame, format, args);
    va_end(args);
}

int Count()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    return gLineCount;
}

const char* Text(int index)
{
    return index >= 0 && index < Count() ? gLines[index].text : "";
}

int32_t Frame(int index)
{
    return index >= 0 && index < Count() ? gLines[index].frame : -1;
}

int Find(const char* text, int from)
{
    const int count = Count();
    for (int i = from < 0 ? 0 : from; i < count; ++i)
        if (std::strcmp(gLines[i].text, text) == 0)
            return i;
    return -1;
}

int CountOf(const char* text)
{
    int n = 0;
    for (int i = Find(text); i >= 0; i = Find(text, i + 1))
        ++n;
    return n;
}

void Clear()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLineCount = 0;
}

void Print()
{
    const int count = Count();
    for (int i = 0; i < count; ++i)
        std::fprintf(stderr, "  %d %s\n", int(gLines[i].frame), gLines[i].text);
}
}  // namespace EventLog

void EventRecorder::Record(const char* message, const char* arguments)
{
    // The path from the root down, built from the transform upwards.
    std::string path;
    for (LudraEngine::Transform* t = get_transform(); t != nullptr; t = t->get_parent())
        path = path.empty() ? t->get_name()->ToUTF8() : t->get_name()->ToUTF8() + "/" + path;
    if (arguments != nullptr && *arguments != '\0')
        EventLog::Add("%s %s %s", path.c_str(), message, arguments);
    else
        EventLog::Add("%s %s", path.c_str(), message);
}

ScreenHarness::ScreenHarness(HeadlessHost& host) : m_Host(host)
{
}

ScreenHarness& ScreenHarness::Start(const ScreenHarnessOptions& options)
{
    gTestClasses = options.classes;
    HeadlessPlayerSetup setup = options.player;
    setup.declareClasses = &DeclareClasses;
    // Like the front's, the host and the controller outlive the engine.
    HeadlessHost& host = *new HeadlessHost();
    LudraAppController& controller = *new LudraAppController();
    ScreenHarness& harness = *new ScreenHarness(host);
    SetLogEntryObserver(&ObserveLogEntry);
    if (!PrepareHeadlessPlayer(host, setup))
    {
        harness.Fail("the data folder could not be written or the player prepared");
        return harness;
    }
    host.Launch(controller);
    gEngineRunning = true;
    host.BecomeActive();
    host.RunTurn();
    return harness;
}

int32_t ScreenHarness::Frame() const
{
    return CurrentFrame();
}

// The player's frames need not fall on every refresh of the display (its
// target frame rate may be below the host's 60 a second): refreshes until
// the frame count moves, at most a second's worth.
bool ScreenHarness::StepFrame()
{
    if (!gEngineRunning)
        return false;
    const int32_t before = Frame();
    for (int i = 0; i < 60; ++i)
    {
        m_Host.Refresh(1);
        if (Frame() != before)
            return true;
    }
    Fail("a second of refreshes ran no frame");
    return false;
}

void ScreenHarness::RunFrames(int count)
{
    for (int i = 0; i < count && StepFrame(); ++i)
    {
    }
}

bool ScreenHarness::RunUntil(const std::function<bool()>& predicate, const char* description, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (predicate())
            return true;
        if (!StepFrame())
            break;
    }
    if (gEngineRunning && predicate())
        return true;
    char text[kLineRoom];
    std::snprintf(text, sizeof text, "after %d frames, still not: %.200s", maxFrames, description);
    Fail(text);
    return false;
}

void ScreenHarness::Input(const char* what, int64_t pointer, float x, float y)
{
    EventLog::AddAt(Frame() + 1, "input %s %lld %.6g %.6g", what, static_cast<long long>(pointer), double(x), double(y));
}

void ScreenHarness::Press(int64_t pointer, float x, float y)
{
    Input("press", pointer, x, y);
    TouchTracker::Get().PointerDown(pointer, x, y, m_Host.Now());
}

void ScreenHarness::Move(int64_t pointer, float x, float y)
{
    Input("move", pointer, x, y);
    TouchTracker::Get().PointerMoved(pointer, x, y, m_Host.Now());
}

void ScreenHarness::Release(int64_t pointer, float x, float y)
{
    Input("release", pointer, x, y);
    TouchTracker::Get().PointerUp(pointer, x, y, m_Host.Now());
}

void ScreenHarness::Tap(float x, float y)
{
    const int64_t pointer = m_NextTapPointer++;
    Press(pointer, x, y);
    RunFrames(1);
    Release(pointer, x, y);
    RunFrames(1);
}

void ScreenHarness::Key(const char* name, bool down)
{
    EventLog::AddAt(Frame() + 1, "input key %s %s", name, down ? "down" : "up");
    const HostInputHandler& input = GetHostInputHandler();
    if (input.key == nullptr)
        Fail("the shell installed no key handler");
    else
        input.key(name, down);
}

void ScreenHarness::Type(const char* utf8)
{
    EventLog::AddAt(Frame() + 1, "input text %s", utf8);
    const HostInputHandler& input = GetHostInputHandler();
    if (input.text == nullptr)
        Fail("the shell installed no text handler");
    else
        input.text(utf8);
}

void ScreenHarness::ExpectError(const char* part)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (gExpectedCount < kExpected)
    {
        std::snprintf(gExpected[gExpectedCount], kLineRoom, "%s", part);
        gExpectedSeen[gExpectedCount++] = false;
    }
}

void ScreenHarness::Fail(const char* text)
{
    AddFailure(text);
}

void ScreenHarness::Check(bool condition, const char* what, std::source_location where)
{
    if (condition)
        return;
    char text[kLineRoom];
    std::snprintf(text, sizeof text, "%.100s:%u: check failed: %.120s", where.file_name(), unsigned(where.line()), what);
    Fail(text);
}

int ScreenHarness::Failures() const
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    return gFailureCount;
}

int ScreenHarness::Finish()
{
    if (!m_Finished && gEngineRunning)
    {
        m_Host.Terminate();
        gEngineRunning = false;
    }
    m_Finished = true;
    SetLogEntryObserver(nullptr);
    for (int i = 0; i < gExpectedCount; ++i)
        if (!gExpectedSeen[i])
        {
            char text[kLineRoom];
            std::snprintf(text, sizeof text, "an expected engine error never came: %.200s", gExpected[i]);
            AddFailure(text);
        }
    if (gDropped != 0)
        AddFailure("the event log ran out of room");
    const int failures = Failures();
    for (int i = 0; i < failures && i < kFailures; ++i)
        std::fprintf(stderr, "%s\n", gFailures[i]);
    if (failures != 0)
    {
        std::fprintf(stderr, "event log:\n");
        EventLog::Print();
    }
    std::fflush(nullptr);
    return failures == 0 ? 0 : 1;
}
