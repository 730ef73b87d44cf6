// Script behaviours' Update passes and coroutine steps, each against the
// native work it stands on, measured in the same run.
//
// Update: 10k script behaviours in 5 execution orders, one per game object,
// against the anchor of bench/gamecode (BM_BehaviourUpdate10kIn5Orders): 10k
// native behaviours in the same five orders and the same layout walked by the
// same behaviour manager, each Update a real virtual call that the compiler
// cannot remove. The ratio is the price of the script call (method cache
// slot, invocation, the runtime's invoker and exception boundary).
//
// Coroutines: 10k coroutines that yield null once per frame, one frame per
// iteration, against 10k native delayed calls that re-queue themselves for the
// next frame through the same delayed-call manager and mode: the ratio is the
// coroutine protocol's own cost (MoveNext, Current, references) over the queue.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ScriptEngine.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace BenchScripts
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class Mover : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(int32_t, steps);
    KELTO_METHOD_DECL(void, Update, ()) { benchmark::DoNotOptimize(++steps); }
    KELTO_METHOD_DECL(Kelto::Enumerator, Spin, ())
    {
        for (;;)
        {
            benchmark::DoNotOptimize(++steps);
            co_yield nullptr;
        }
    }
};
}  // namespace BenchScripts

KELTO_DEFINE(BenchScripts::Mover)

namespace
{
int gCounter = 0;

class NativeBehaviour : public Behaviour
{
public:
    static constexpr int32_t kClassID = 22;
    using Super = Behaviour;
    static void RegisterClass() { RegisterObjectClass<NativeBehaviour>("BenchBehaviour", false); }
    NativeBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Update() override { benchmark::DoNotOptimize(++gCounter); }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, order); }
    void RemoveFromManager() override { BaseBehaviourManager::RemoveBehaviour(m_Node); }
    int32_t order = 0;

private:
    BehaviourListNode m_Node;
};

void StartEngine()
{
    bench::StartScriptEngine({[] { Kelto::ClassOf<BenchScripts::Mover>(); },
                              [] {
                                  RegisterInitializeClassCallback(NativeBehaviour::kClassID,
                                                                  &NativeBehaviour::RegisterClass, nullptr, nullptr,
                                                                  nullptr);
                              }});
}

constexpr int kCount = 10000;

std::vector<KeltoScript*> OrderScripts()
{
    std::vector<KeltoScript*> scripts;
    for (int order = -2; order <= 2; ++order)
    {
        auto* script =
            static_cast<KeltoScript*>(Object::Produce(ClassID_KeltoScript, 0, kMemBaseObject, kCreateAndRegister));
        script->InitializeAndRegisterScript("", "Mover", "BenchScripts", ::Kelto::kGameAssembly, false);
        script->SetExecutionOrder(order);
        script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        scripts.push_back(script);
    }
    return scripts;
}

KeltoBehaviour* AddScriptBehaviour(GameObject& go, KeltoScript* script)
{
    auto* b =
        static_cast<KeltoBehaviour*>(Object::Produce(ClassID_KeltoBehaviour, 0, kMemBaseObject, kCreateAndRegister));
    go.AddComponentInternal(b);
    b->SetScript(script);
    b->AwakeFromLoad(kDefaultAwakeFromLoad);
    return b;
}

void BM_ScriptBehaviourUpdate10kIn5Orders(benchmark::State& state)
{
    StartEngine();
    const std::vector<KeltoScript*> scripts = OrderScripts();
    std::vector<GameObject*> made;
    for (int i = 0; i < kCount; ++i)
    {
        made.push_back(bench::NewGameObject());
        AddScriptBehaviour(*made.back(), scripts[size_t(i % 5)]);
    }
    GetBehaviourManager().Update();  // the Start rule, once
    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * kCount);
    for (GameObject* go : made)
        DestroyObjectHighLevel(go);
    for (KeltoScript* script : scripts)
        DestroyObjectHighLevel(script);
}
BENCHMARK(BM_ScriptBehaviourUpdate10kIn5Orders);

// The anchor: bench/gamecode's native loop, in this process.
void BM_NativeBehaviourUpdate10kIn5Orders(benchmark::State& state)
{
    StartEngine();
    std::vector<GameObject*> made;
    for (int i = 0; i < kCount; ++i)
    {
        auto* b = static_cast<NativeBehaviour*>(
            Object::Produce(NativeBehaviour::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        b->order = (i % 5) - 2;
        made.push_back(bench::NewGameObject());
        made.back()->AddComponentInternal(b);
    }
    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * kCount);
    for (GameObject* go : made)
        DestroyObjectHighLevel(go);
}
BENCHMARK(BM_NativeBehaviourUpdate10kIn5Orders);

void NextFramePass()
{
    ++bench::Clocks().frame;
    bench::Clocks().time += 0.016;
    GetDelayedCallManager().Update(DelayedCallManager::kDelayedCallFramePhase);
}

void BM_Coroutines10kOnYieldNull(benchmark::State& state)
{
    StartEngine();
    const std::vector<KeltoScript*> scripts = OrderScripts();
    GameObject* go = bench::NewGameObject();
    // 100 behaviours with 100 coroutines each.
    std::vector<KeltoBehaviour*> owners;
    for (int i = 0; i < 100; ++i)
        owners.push_back(AddScriptBehaviour(*go, scripts[0]));
    for (KeltoBehaviour* b : owners)
        for (int i = 0; i < 100; ++i)
            b->StartCoroutine("Spin", nullptr);
    for (auto _ : state)
        NextFramePass();
    state.SetItemsProcessed(state.iterations() * kCount);
    DestroyObjectHighLevel(go);
    for (KeltoScript* script : scripts)
        DestroyObjectHighLevel(script);
    NextFramePass();
}
BENCHMARK(BM_Coroutines10kOnYieldNull);

void Requeue(Object* object, void* data)
{
    benchmark::DoNotOptimize(++gCounter);
    CallDelayed(&Requeue, PPtr<Object>(object), 0, data, 0, nullptr,
                DelayedCallManager::kDelayedCallFramePhase | DelayedCallManager::kDelayedCallNextFrame);
}

// The anchor: the same queue traffic without scripts.
void BM_NativeDelayedCalls10kNextFrame(benchmark::State& state)
{
    StartEngine();
    GameObject* go = bench::NewGameObject();
    for (int i = 0; i < kCount; ++i)
        Requeue(go, nullptr);
    for (auto _ : state)
        NextFramePass();
    state.SetItemsProcessed(state.iterations() * kCount);
    DestroyObjectHighLevel(go);
    NextFramePass();
}
BENCHMARK(BM_NativeDelayedCalls10kNextFrame);
}  // namespace
