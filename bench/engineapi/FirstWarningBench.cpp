// The first warning of a process, logged from a script method on the main
// thread, where the bridge gives it the script stack, against the anchor: a
// line of the same road without a trace, logged just before it. Each
// iteration is a process of its own (a child), since the first trace is the
// one that opens the debug information and meets its call sites; the lines
// are written to a log file, as a player writes them.
//
// Figures, the thread's CPU time of each call: first_warning_us, the
// warning (what the frame's thread pays: its stack taken as addresses, the
// text left to the log writer); plain_line_us, the anchor; second_warning_us,
// a warning from the same place after it; writer_ms, the wall time until the
// log writer has written the first warning (names, files and lines looked up).
// BM_FirstWarningResolvedAtOnce is the same without the trace capturer: the
// bridge's preprocessor makes the text on the thread that logs, as it does
// while a log observer is set (and did for every message before the writer).
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>

#include "bench/MeasureInChild.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogWriter.h"

namespace BenchScripts
{
using Kelto::Game::kKeltoAssembly;

class Warner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(__attribute__((noinline)) static void, Warn, (System::String* text))
    {
        LudraEngine::Debug::LogWarning(text);
        asm volatile("");
    }
};
}  // namespace BenchScripts

KELTO_DEFINE(BenchScripts::Warner)

namespace
{
std::FILE* gLog = nullptr;

bool ToLogFile(LogType, const char* format, va_list args)
{
    std::vfprintf(gLog, format, args);
    std::fflush(gLog);
    return false;
}

double ThreadMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// As the engine starts scripting: the assemblies opened, the internal calls
// registered, the bridge's preprocessor and trace capturer installed.
void StartScripting(bool byTheWriter)
{
    gLog = std::tmpfile();
    SetLogEntryHandler(&ToLogFile);
    Kelto::Initialize();
    DeclareLudraEngineAssembly();
    Kelto::ClassOf<BenchScripts::Warner>();
    auto* manager = new ScriptingAssemblies();
    manager->GetAssemblyNames() = {"LudraEngine.dll", ::Kelto::kGameAssembly};
    manager->LoadAssemblies();
    RegisterAllInternalCalls();
    RegisterLogPreprocessor(&ExtractStacktrace);
    if (byTheWriter)
        RegisterLogTraceCapturer(&CaptureStacktrace);
}

template <bool byTheWriter>
void MeasureFirstWarning(double (&figures)[4])
{
    StartScripting(byTheWriter);
    System::String* text = Kelto::Str("the battle's reply came late");
    double start = ThreadMicros();
    DebugStringToFile("the battle's reply came late", 0, "", 0, LogMode::ScriptWarning | LogMode::DontExtractStacktrace);
    figures[1] = ThreadMicros() - start;
    start = ThreadMicros();
    BenchScripts::Warner::Warn(text);
    figures[0] = ThreadMicros() - start;
    const auto written = std::chrono::steady_clock::now();
    FlushLogWriter();
    figures[3] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - written).count();
    start = ThreadMicros();
    BenchScripts::Warner::Warn(text);
    figures[2] = ThreadMicros() - start;
    FlushLogWriter();
}

template <bool byTheWriter>
void FirstWarning(benchmark::State& state)
{
    double sums[4] = {};
    for (auto _ : state)
    {
        double figures[4] = {};
        if (!bench::MeasureInChild(&MeasureFirstWarning<byTheWriter>, figures))
        {
            state.SkipWithError("the measuring child failed");
            return;
        }
        state.SetIterationTime(figures[0] / 1e6);
        for (int i = 0; i < 4; ++i)
            sums[i] += figures[i];
    }
    const double n = double(state.iterations());
    state.counters["first_warning_us"] = sums[0] / n;
    state.counters["plain_line_us"] = sums[1] / n;
    state.counters["second_warning_us"] = sums[2] / n;
    state.counters["writer_ms"] = sums[3] / n;
}
void BM_FirstWarningOverPlainLine(benchmark::State& state)
{
    FirstWarning<true>(state);
}
BENCHMARK(BM_FirstWarningOverPlainLine)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FirstWarningResolvedAtOnce(benchmark::State& state)
{
    FirstWarning<false>(state);
}
BENCHMARK(BM_FirstWarningResolvedAtOnce)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
