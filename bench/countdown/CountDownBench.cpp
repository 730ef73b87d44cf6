// The per-second count-downs of the shops, treasure boxes and trials: 50
// records (17 shops' close times, 16 boxes' free times, 17 trials'
// cool-downs), each counted down by its own fiber that waits a second of
// the engine clock between steps, over 600 s of manual clock at 30 frames a
// second (18,000 frames). The anchor is the fastest alternative: one fiber
// on the same manager, waiting the same second, that walks 50 plain records
// doing the same subtraction. One iteration is one frame (its frame-phase
// and end-of-frame passes, as the player loop runs them), so the times are
// per frame; target: at most 3x the anchor. Both check afterwards that every
// record counted the 600 s down.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/ScriptEngine.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/fiber/FiberManager.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/ZuvClock.h"

void RegisterAllStrippedInternalCalls();

namespace BenchScripts
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class CountDownHost : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};
}  // namespace BenchScripts
KELTO_DEFINE(BenchScripts::CountDownHost)

namespace
{
constexpr int kShops = 17;
constexpr int kBoxes = 16;
constexpr int kTrials = 17;
constexpr int kRecords = kShops + kBoxes + kTrials;
constexpr int kFrames = 600 * 30;
constexpr double kFrameSeconds = 1.0 / 30.0;
// Longer than the run: no count-down ends inside it.
constexpr int64_t kLeft = 1'000'000'000;

void StartEngine()
{
    bench::StartScriptEngine({[] { Kelto::ClassOf<BenchScripts::CountDownHost>(); }, nullptr,
                              [] {
                                  RegisterAllStrippedInternalCalls();
                                  RegisterObjectInternalCalls();
                              }});
    vask::zuv::ZuvClock::SetRealTimeSource(
        vask::zuv::ZuvClock::RealTimeSource::FromLambda([] { return static_cast<float>(bench::Clocks().time); }));
    vask::zuv::ZuvClock::set_ServerStartTime(1'700'000'000'000);
}

struct Host
{
    GameObject* go;
    KeltoScript* script;
    BenchScripts::CountDownHost* behaviour;
};

Host NewHost()
{
    auto* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
    auto* t = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
    GameObject::AddComponentInternal(*go, *t);
    t->Reset();
    go->Activate();
    auto* script = static_cast<KeltoScript*>(Object::Produce(ClassID_KeltoScript, 0, kMemBaseObject, kCreateAndRegister));
    script->InitializeAndRegisterScript("", "CountDownHost", "BenchScripts", ::Kelto::kGameAssembly, false);
    script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    auto* b = static_cast<KeltoBehaviour*>(Object::Produce(ClassID_KeltoBehaviour, 0, kMemBaseObject, kCreateAndRegister));
    go->AddComponentInternal(b);
    b->SetScript(script);
    b->AwakeFromLoad(kDefaultAwakeFromLoad);
    return {go, script, static_cast<BenchScripts::CountDownHost*>(b->GetInstance())};
}

void DropHost(const Host& host)
{
    DestroyObjectHighLevel(host.go);
    DestroyObjectHighLevel(host.script);
}

void NextFrame()
{
    ++bench::Clocks().frame;
    bench::Clocks().time += kFrameSeconds;
    GetDelayedCallManager().Update(DelayedCallManager::kDelayedCallFramePhase);
    GetDelayedCallManager().Update(DelayedCallManager::kDelayedCallEndOfFrame);
}

// Every record has counted down about the run's 600 s (a step a second).
bool CountedDown(int64_t left)
{
    const int64_t counted = kLeft - left;
    return counted >= 598'000 && counted <= 601'000;
}

using vask::zuv::basal::FiberManager;
using vask::zuv::basal::domain::DomainHost;

void InstallFibers(FiberManager* manager)
{
    DomainHost::SetFibers(DomainHost::RunFiber::FromLambda([manager](System::Object* steps) {
                              return manager->RunFiber(Kelto::Cast<System::Collections::IEnumerator>(steps));
                          }),
                          DomainHost::StopFiber::FromLambda([manager](uint32_t id) { manager->StopFiber(id); }));
}

void BM_FiftyCountDownFibers(benchmark::State& state)
{
    StartEngine();
    Host host = NewHost();
    Kelto::Handle<FiberManager> manager(FiberManager::Create(host.behaviour));
    InstallFibers(manager.Get());
    std::vector<Kelto::Handle<System::Object>> records;
    for (int i = 0; i < kShops; ++i)
    {
        auto* space = Kelto::New<vask::zuv::shop::ShopSpace>(vask::zuv::shop::ShopType::NORMAL);
        space->SetCloseSpaceTime(vask::zuv::shop::ShopType::NORMAL, kLeft);
        records.emplace_back(space);
    }
    for (int i = 0; i < kBoxes; ++i)
    {
        auto* box = Kelto::New<vask::zuv::treasurebox::TreasureBoxImpl>(vask::zuv::treasurebox::TreasureBoxType::GOLD,
                                                                        int64_t{1040000001});
        box->set_FreeSpace(kLeft);
        records.emplace_back(box);
    }
    for (int i = 0; i < kTrials; ++i)
    {
        auto* trial = Kelto::New<vask::zuv::trial::TrialInfo>();
        trial->SetSpaceTime(kLeft);
        records.emplace_back(trial);
    }
    for (auto _ : state)
        NextFrame();
    for (int i = 0; i < kRecords; ++i)
    {
        System::Object* record = records[i].Get();
        int64_t left = 0;
        if (i < kShops)
            left = static_cast<vask::zuv::shop::ShopSpace*>(record)->GetCloseSpaceTime();
        else if (i < kShops + kBoxes)
            left = static_cast<vask::zuv::treasurebox::TreasureBoxImpl*>(record)->get_FreeSpace();
        else
            left = static_cast<vask::zuv::trial::TrialInfo*>(record)->GetSpaceTime();
        if (!CountedDown(left))
            state.SkipWithError("a count-down did not follow the clock");
    }
    manager->Dispose();
    DomainHost::SetFibers(nullptr, nullptr);
    records.clear();
    DropHost(host);
    NextFrame();
}
BENCHMARK(BM_FiftyCountDownFibers)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The anchor: one fiber, one second's wait, fifty plain records.
struct Plain
{
    int64_t left;
    int64_t last;
};
std::vector<Plain> gPlain;

// Its fastest form: one wait object made once and yielded every second, as
// the count-downs yield their shared one.
Kelto::Enumerator WalkEverySecond()
{
    Kelto::Ref<LudraEngine::WaitForSeconds> second = Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
    for (;;)
    {
        const int64_t now = vask::zuv::ZuvClock::GetServerTime();
        for (Plain& record : gPlain)
        {
            if (record.left <= 0)
                continue;
            record.left += record.last - now;
            record.last = now;
        }
        benchmark::DoNotOptimize(gPlain.data());
        co_yield second;
    }
}

void BM_OneSecondTimerOverFiftyRecords(benchmark::State& state)
{
    StartEngine();
    Host host = NewHost();
    Kelto::Handle<FiberManager> manager(FiberManager::Create(host.behaviour));
    gPlain.assign(kRecords, Plain{kLeft, vask::zuv::ZuvClock::GetServerTime()});
    manager->RunFiber(static_cast<vask::zuv::basal::StepSequence*>(WalkEverySecond()));
    for (auto _ : state)
        NextFrame();
    for (const Plain& record : gPlain)
        if (!CountedDown(record.left))
            state.SkipWithError("a record did not follow the clock");
    manager->Dispose();
    DropHost(host);
    NextFrame();
}
BENCHMARK(BM_OneSecondTimerOverFiftyRecords)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
}  // namespace
