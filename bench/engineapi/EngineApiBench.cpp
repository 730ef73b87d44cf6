// The script-facing log and value types against what they stand on, in the
// same run.
//
// Log: one Debug.Log line written on the main thread, where the bridge's log
// preprocessor extracts the script stack (native frames, registry lookup and
// debug-information files and lines, then the trace cleaner), against the
// anchor BM_DebugLogLineOnWorkerThread: the same line from the same script
// method on an attached worker thread, where the preprocessor returns at once,
// so the ratio is the price of the trace. Handlers swallow the lines, so no
// console output is measured; wall time, since the worker runs the loop.
//
// Math: 1e6 quaternion-times-vector and 1e6 matrix products per iteration
// through LudraEngine.Quaternion and Matrix4x4 against the anchors that call
// ludra_math directly (RotateVectorByQuat, MultiplyMatrices4x4_NEON) on the
// same data; the inputs vary per element and every result is summed, so
// neither loop folds away.
#include <benchmark/benchmark.h>

#include <bit>
#include <thread>
#include <vector>

#include "LudraEngine/Debug.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Matrix4x4.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Matrix4x4_NEON.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace BenchScripts
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class Chatter : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(__attribute__((noinline)) static void, Say, (System::String* text))
    {
        LudraEngine::Debug::Log(text);
        asm volatile("");
    }
};
}  // namespace BenchScripts

KELTO_DEFINE(BenchScripts::Chatter)

namespace
{
bool Swallow(LogType, const char*, va_list)
{
    return false;
}

void StartLogging()
{
    static bool started = [] {
        // As the engine starts scripting: the script manager opens the
        // assemblies, registers the internal calls and installs the bridge's
        // log preprocessor.
        Kelto::Initialize();
        DeclareLudraEngineAssembly();
        Kelto::ClassOf<BenchScripts::Chatter>();
        auto* manager = new ScriptingAssemblies();
        manager->GetAssemblyNames() = {"LudraEngine.dll", ::Kelto::kGameAssembly};
        manager->LoadAssemblies();
        RegisterLogPreprocessor(&ExtractStacktrace);
        RegisterAllInternalCalls();
        SetLogEntryHandler(&Swallow);
        return true;
    }();
    (void)started;
}

void BM_DebugLogLineOnMainThreadWithTrace(benchmark::State& state)
{
    StartLogging();
    System::String* text = Kelto::Str("the player joined the battle");
    for (auto _ : state)
        BenchScripts::Chatter::Say(text);
}
BENCHMARK(BM_DebugLogLineOnMainThreadWithTrace)->UseRealTime();

void BM_DebugLogLineOnWorkerThread(benchmark::State& state)
{
    StartLogging();
    std::thread worker([&] {
        Kelto::ThreadScope attached;
        System::String* text = Kelto::Str("the player joined the battle");
        for (auto _ : state)
            BenchScripts::Chatter::Say(text);
    });
    worker.join();
}
BENCHMARK(BM_DebugLogLineOnWorkerThread)->UseRealTime();

constexpr int kProducts = 1000000;

struct RotationData
{
    std::vector<LudraEngine::Quaternion> rotations;
    std::vector<LudraEngine::Vector3> points;
    std::vector<LudraEngine::Matrix4x4> matrices;
    RotationData()
    {
        for (int i = 0; i < kProducts; ++i)
        {
            float a = static_cast<float>(i % 997) * 0.01f;
            Quaternionf q = NormalizeSafe(Quaternionf(a, 0.3f, -a * 0.5f, 1.0f));
            rotations.push_back(std::bit_cast<LudraEngine::Quaternion>(q));
            points.emplace_back(a, 1.0f - a, 2.0f * a);
        }
        for (int i = 0; i < 64; ++i)
        {
            Matrix4x4f m;
            Quaternionf q = NormalizeSafe(Quaternionf(0.1f * i, 0.2f, 0.3f, 1.0f));
            m.SetTRS(Vector3f(float(i), 2.0f, 3.0f), q, Vector3f(1.0f, 1.5f, 0.5f));
            matrices.push_back(std::bit_cast<LudraEngine::Matrix4x4>(m));
        }
    }
};
const RotationData& Data()
{
    static RotationData data;
    return data;
}

void BM_ScriptQuaternionTimesVector(benchmark::State& state)
{
    const RotationData& d = Data();
    for (auto _ : state)
    {
        float sum = 0;
        for (int i = 0; i < kProducts; ++i)
            sum += (d.rotations[i] * d.points[i]).x;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ScriptQuaternionTimesVector)->Unit(benchmark::kMillisecond);

void BM_EngineQuaternionTimesVector(benchmark::State& state)
{
    const RotationData& d = Data();
    for (auto _ : state)
    {
        float sum = 0;
        for (int i = 0; i < kProducts; ++i)
        {
            Vector3f p(d.points[i].x, d.points[i].y, d.points[i].z);
            sum += RotateVectorByQuat(std::bit_cast<Quaternionf>(d.rotations[i]), p).x;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EngineQuaternionTimesVector)->Unit(benchmark::kMillisecond);

void BM_ScriptMatrixProduct(benchmark::State& state)
{
    const RotationData& d = Data();
    for (auto _ : state)
    {
        float sum = 0;
        for (int i = 0; i < kProducts; ++i)
            sum += (d.matrices[i & 63] * d.matrices[(i >> 6) & 63]).m03;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ScriptMatrixProduct)->Unit(benchmark::kMillisecond);

void BM_EngineMatrixProduct(benchmark::State& state)
{
    const RotationData& d = Data();
    for (auto _ : state)
    {
        float sum = 0;
        for (int i = 0; i < kProducts; ++i)
        {
            float out[16];
            MultiplyMatrices4x4_NEON(&d.matrices[i & 63].m00, &d.matrices[(i >> 6) & 63].m00, out);
            sum += out[12];
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EngineMatrixProduct)->Unit(benchmark::kMillisecond);
}  // namespace
