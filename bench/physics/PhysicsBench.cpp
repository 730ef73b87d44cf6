// The touch road's ray cast from script against Bullet's own closest-hit ray
// test on the same world.
//
// The world: 1,000 widget boxes (size 200 x 60 x 0 under a scale of 0.0025,
// so 0.5 x 0.15 x 2^-23 as the kit holds them) on a 40 x 25 grid at z = 0,
// each on its own static actor, the way the widget toolkit lays out its
// touch targets. The work: one ray per box, from z = -10 straight at the
// box's centre, 1,000 rays per iteration.
//
// Measured: LudraEngine::Physics::Raycast from script (the internal call
// resolved once, the direction normalised, the manager's filtered query and
// the collider's wrapper handed back) against the anchor, Bullet's
// btCollisionWorld::rayTest with its ClosestRayResultCallback over the very
// world the kit's scene keeps (the same broadphase tree and shapes), its
// fastest form for one closest hit. Both rays reach 100 units; each
// iteration sums the hit distances so that no cast can be dropped.
#include <benchmark/benchmark.h>

#include <vector>

#include <btBulletCollisionCommon.h>

#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Physics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Export/Physics/PhysicsBindings.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr float kReach = 100.0f;

std::vector<Vector3f>& Targets()
{
    static std::vector<Vector3f> targets;
    return targets;
}

void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    InstallPhysicsModule();
    RegisterAllClasses();
    RegisterKeltoBridgeClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    RegisterPhysicsInternalCalls();
    DeclareLudraEngineAssembly();
    MakeKeltoManager({"LudraEngine.dll"});
    InitializeKeltoBridge();
    Object* manager = Object::Produce(ClassID_PhysicsManager, 0, kMemBaseObject, kCreateAndRegister);
    SetManagerPtrInContext(ManagerContext::kPhysicsManager, manager);
    for (int row = 0; row < kRows; ++row)
    {
        for (int column = 0; column < kColumns; ++column)
        {
            const Vector3f centre(float(column) * 0.6f, float(row) * 0.2f, 0);
            auto* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
            auto* t = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
            GameObject::AddComponentInternal(*go, *t);
            t->Reset();
            t->SetPosition(centre);
            t->SetLocalScale(Vector3f(0.0025f, 0.0025f, 1));
            go->Activate();
            auto* box = static_cast<BoxCollider*>(
                Object::Produce(ClassID_BoxCollider, 0, kMemBaseObject, kCreateAndRegister));
            box->Reset();
            go->AddComponentInternal(box);
            go->SetSupportedMessagesDirty();
            box->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            box->SetSize(Vector3f(200, 60, 0));
            Targets().push_back(centre);
        }
    }
}

void BM_ScriptPhysicsRaycast(benchmark::State& state)
{
    StartEngine();
    LudraEngine::RaycastHit hit{};
    int hits = 0;
    for (auto _ : state)
    {
        float sum = 0;
        for (const Vector3f& target : Targets())
        {
            const LudraEngine::Vector3 origin{target.x, target.y, -10.0f};
            if (LudraEngine::Physics::Raycast(origin, LudraEngine::Vector3{0, 0, 1}, hit, kReach, -5))
            {
                sum += hit.get_distance();
                ++hits;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["hits/iteration"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_ScriptPhysicsRaycast)->Unit(benchmark::kMicrosecond);

void BM_BulletClosestRayTest(benchmark::State& state)
{
    StartEngine();
    auto* world = static_cast<btCollisionWorld*>(PhysicsManager::GetDynamicsScene()->getBulletWorld());
    int hits = 0;
    for (auto _ : state)
    {
        float sum = 0;
        for (const Vector3f& target : Targets())
        {
            const btVector3 from(target.x, target.y, -10.0f);
            const btVector3 to(target.x, target.y, -10.0f + kReach);
            btCollisionWorld::ClosestRayResultCallback closest(from, to);
            world->rayTest(from, to, closest);
            if (closest.hasHit())
            {
                sum += closest.m_closestHitFraction * kReach;
                ++hits;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["hits/iteration"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_BulletClosestRayTest)->Unit(benchmark::kMicrosecond);
}  // namespace
