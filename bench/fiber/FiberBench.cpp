// Fibers against the engine coroutines they run on: 10,000 fibers whose step
// sequence yields null each frame, one frame per iteration, against the
// anchor of 10,000 bare engine coroutines running the same sequence on the
// same host behaviour, started through the same script call. The ratio is
// the fiber driver's own cost (its routine, the stack's MoveNext and Current,
// the instruction test) per step.
#include <benchmark/benchmark.h>

#include "bench/ScriptEngine.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/LudraEngineAssembly.h"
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
#include "vask/zuv/basal/fiber/FiberManager.h"

void RegisterAllStrippedInternalCalls();

namespace BenchScripts
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class FiberHost : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};
}  // namespace BenchScripts
KELTO_DEFINE(BenchScripts::FiberHost)

namespace
{
constexpr int kCount = 10000;
int64_t gSteps = 0;

Kelto::Enumerator Spin()
{
    for (;;)
    {
        benchmark::DoNotOptimize(++gSteps);
        co_yield nullptr;
    }
}

void StartEngine()
{
    bench::StartScriptEngine({[] { Kelto::ClassOf<BenchScripts::FiberHost>(); }, nullptr,
                              [] {
                                  RegisterAllStrippedInternalCalls();
                                  RegisterObjectInternalCalls();
                              }});
}

struct Host
{
    GameObject* go;
    KeltoScript* script;
    BenchScripts::FiberHost* behaviour;
};

Host NewHost()
{
    auto* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
    auto* t = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
    GameObject::AddComponentInternal(*go, *t);
    t->Reset();
    go->Activate();
    auto* script = static_cast<KeltoScript*>(Object::Produce(ClassID_KeltoScript, 0, kMemBaseObject, kCreateAndRegister));
    script->InitializeAndRegisterScript("", "FiberHost", "BenchScripts", ::Kelto::kGameAssembly, false);
    script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    auto* b = static_cast<KeltoBehaviour*>(Object::Produce(ClassID_KeltoBehaviour, 0, kMemBaseObject, kCreateAndRegister));
    go->AddComponentInternal(b);
    b->SetScript(script);
    b->AwakeFromLoad(kDefaultAwakeFromLoad);
    return {go, script, static_cast<BenchScripts::FiberHost*>(b->GetInstance())};
}

void DropHost(const Host& host)
{
    DestroyObjectHighLevel(host.go);
    DestroyObjectHighLevel(host.script);
}

void NextFramePass()
{
    ++bench::Clocks().frame;
    bench::Clocks().time += 0.016;
    GetDelayedCallManager().Update(DelayedCallManager::kDelayedCallFramePhase);
}

void BM_Fibers10kOnYieldNull(benchmark::State& state)
{
    StartEngine();
    Host host = NewHost();
    Kelto::Handle<vask::zuv::basal::FiberManager> manager(vask::zuv::basal::FiberManager::Create(host.behaviour));
    for (int i = 0; i < kCount; ++i)
        manager->RunFiber(static_cast<vask::zuv::basal::StepSequence*>(Spin()));
    for (auto _ : state)
        NextFramePass();
    state.SetItemsProcessed(state.iterations() * kCount);
    manager->Dispose();
    DropHost(host);
    NextFramePass();
}
BENCHMARK(BM_Fibers10kOnYieldNull);

// The anchor: the same sequences as bare engine coroutines of the same host.
void BM_EngineCoroutines10kOnYieldNull(benchmark::State& state)
{
    StartEngine();
    Host host = NewHost();
    for (int i = 0; i < kCount; ++i)
        host.behaviour->StartCoroutine(static_cast<System::Collections::IEnumerator*>(Spin()));
    for (auto _ : state)
        NextFramePass();
    state.SetItemsProcessed(state.iterations() * kCount);
    host.behaviour->StopAllCoroutines();
    DropHost(host);
    NextFramePass();
}
BENCHMARK(BM_EngineCoroutines10kOnYieldNull);
}  // namespace
