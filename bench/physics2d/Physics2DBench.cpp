// The 2D physics module against Box2D's own calls on the same work.
//
// Script ray casts: 1,000 game objects with 1 x 1 trigger box colliders (a
// widget screen's touch targets) in a 40 x 25 grid 1.5 apart; 256
// Physics2D.Raycast calls from script a pass, each from the gap left of a
// box along +x over 1 unit, so each meets one box (the internal call, the
// start-inside test the settings ask for, the segment query with its layer
// and depth filters, the wrapper of the hit). Anchor: b2World::RayCast
// with a closest-hit callback over the same 256 segments in the same world.
//
// Fixed update: 500 awake (never-sleeping) 1 x 1 boxes resting side by side
// on an edge floor; one Physics2DManager::Step of 0.02 (the world's step with
// the settings' 8 and 3 iterations, then the write-back of the 500 poses to
// their transforms by depth). Anchor: b2World::Step (0.02, 8, 3) of a world
// of the same boxes and floor, then a plain loop writing each body's pose
// into the transform of one of 500 other game objects.
//
// Contact messages: the same 500 boxes, each with a script that hears
// "OnCollisionStay2D" (it sums the collision's relative velocity); one
// Physics2DManager::Step, so the step, the write-back and, per box, the
// listener's record, its message and the script Collision2D made for it.
// Anchor: b2World::Step (0.02, 8, 3) of the same world with no listener,
// then the same 500 calls of the same script method through the script
// runtime's invocation, each with one prebuilt Collision2D: what the step
// would cost if the messages came for free.
//
// Each sums what it found into the result, so no pass can be dropped.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Physics2D.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Export/Physics2D/Physics2DBindings.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/Physics2D/Collision2D.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace BenchScripts
{
using Kelto::Game::kKeltoAssembly;

class Stayer : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(float, heard);
    KELTO_METHOD_DECL(void, OnCollisionStay2D, (LudraEngine::Collision2D * collision))
    {
        // A field's store is kept as it is; DoNotOptimize on the field lost the
        // store under GCC 12 at -O2 (its in-out constraint wrote a copy).
        heard += collision->relativeVelocity.y + 1.0f;
    }
};
}  // namespace BenchScripts

KELTO_DEFINE(BenchScripts::Stayer)

namespace
{
constexpr int kTargets = 1000;
constexpr int kRays = 256;
constexpr int kBoxes = 500;
constexpr float kStep = 0.02f;

template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetLogEntryHandler([](LogType, const char*, va_list) { return true; });
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterModuleClasses_Physics2D();
    RegisterAllClasses();
    RegisterKeltoBridgeClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    InitializeModule_Physics2D();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    auto* settings = Make<Physics2DSettings>();
    SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, settings);
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    RegisterPhysics2DInternalCalls();
    DeclareLudraEngineAssembly();
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] { Kelto::ClassOf<BenchScripts::Stayer>(); });
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
    InitializeKeltoBridge();
}

GameObject& NewObject(const Vector3f& position)
{
    GameObject* go = Make<GameObject>();
    Transform* transform = Make<Transform>();
    GameObject::AddComponentInternal(*go, *transform);
    transform->Reset();
    transform->SetPosition(position);
    go->Activate();
    return *go;
}

template <class T>
T& Add(GameObject& go)
{
    T* component = Make<T>();
    component->Reset();
    GameObject::AddComponentInternal(go, *component);
    go.SetSupportedMessagesDirty();
    component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return *component;
}

Vector2f Target(int i)
{
    return Vector2f(float(i % 40) * 1.5f, 1000.0f + float(i / 40) * 1.5f);
}

// The gap left of target i·(1000/256), a quarter unit from its edge.
Vector2f RayOrigin(int ray)
{
    const Vector2f centre = Target(ray * kTargets / kRays);
    return Vector2f(centre.x - 0.75f, centre.y + 0.1f);
}

void MakeTargets()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    for (int i = 0; i < kTargets; ++i)
    {
        const Vector2f at = Target(i);
        Add<BoxCollider2D>(NewObject(Vector3f(at.x, at.y, 0))).SetIsTrigger(true);
    }
}

void BM_ScriptRaycastIntoWidgetTriggers(benchmark::State& state)
{
    StartEngine();
    MakeTargets();
    double sum = 0;
    for (auto _ : state)
    {
        for (int r = 0; r < kRays; ++r)
        {
            const Vector2f o = RayOrigin(r);
            const LudraEngine::RaycastHit2D hit = LudraEngine::Physics2D::Raycast(
                LudraEngine::Vector2{o.x, o.y}, LudraEngine::Vector2{1, 0}, 1.0f, -1);
            sum += hit.get_fraction();
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ScriptRaycastIntoWidgetTriggers)->Unit(benchmark::kMicrosecond);

class ClosestHit final : public b2RayCastCallback
{
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override
    {
        closest = fixture;
        this->fraction = fraction;
        return fraction;
    }
    b2Fixture* closest = nullptr;
    float fraction = 1;
};

void BM_Box2DRaycastClosestHit(benchmark::State& state)
{
    StartEngine();
    MakeTargets();
    b2World& world = *GetPhysicsWorld2D();
    double sum = 0;
    for (auto _ : state)
    {
        for (int r = 0; r < kRays; ++r)
        {
            const Vector2f o = RayOrigin(r);
            ClosestHit hit;
            world.RayCast(&hit, b2Vec2(o.x, o.y), b2Vec2(o.x + 1, o.y));
            sum += hit.closest != nullptr ? hit.fraction : 0.0f;
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Box2DRaycastClosestHit)->Unit(benchmark::kMicrosecond);

float BoxX(int i)
{
    return -2000.0f + float(i) * 1.2f;
}

void BM_EngineFixedUpdate500RestingBoxes(benchmark::State& state)
{
    StartEngine();
    GameObject& floor = NewObject(Vector3f(0, 0, 0));
    const Vector2f ends[] = {Vector2f(-2010, 0), Vector2f(-1390, 0)};
    Add<EdgeCollider2D>(floor).SetPoints(ends, 2);
    std::vector<GameObject*> boxes;
    for (int i = 0; i < kBoxes; ++i)
    {
        GameObject& go = NewObject(Vector3f(BoxX(i), 0.52f, 0));
        Add<Rigidbody2D>(go).SetSleepMode(kNeverSleep2D);
        Add<BoxCollider2D>(go);
        boxes.push_back(&go);
    }
    Physics2DManager& manager = *GetPhysicsManager2D();
    for (int i = 0; i < 100; ++i)
        manager.Step(kStep);
    double sum = 0;
    for (auto _ : state)
    {
        manager.Step(kStep);
        sum += boxes[7]->QueryComponentTransform()->GetPosition().y;
    }
    benchmark::DoNotOptimize(sum);
    for (GameObject* go : boxes)
        DestroyObjectHighLevel(go);
    DestroyObjectHighLevel(&floor);
}
BENCHMARK(BM_EngineFixedUpdate500RestingBoxes)->Unit(benchmark::kMicrosecond);

// The engine's floor and never-sleeping boxes as Box2D's own bodies.
std::vector<b2Body*> MakeBox2DBoxes(b2World& world)
{
    b2BodyDef groundDefinition;
    b2Body* ground = world.CreateBody(&groundDefinition);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-2010, 0), b2Vec2(-1390, 0));
    ground->CreateFixture(&edge, 1.0f);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    box.m_radius = 0.01f;
    std::vector<b2Body*> bodies;
    for (int i = 0; i < kBoxes; ++i)
    {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.allowSleep = false;
        definition.position.Set(BoxX(i), 0.52f);
        definition.angularDamping = 0.05f;
        b2Body* body = world.CreateBody(&definition);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1;
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
        bodies.push_back(body);
    }
    return bodies;
}

void BM_Box2DStepAndPlainWriteBack500RestingBoxes(benchmark::State& state)
{
    StartEngine();
    b2World world(b2Vec2(0, -9.81f));
    const std::vector<b2Body*> bodies = MakeBox2DBoxes(world);
    std::vector<Transform*> transforms;
    for (int i = 0; i < kBoxes; ++i)
        transforms.push_back(NewObject(Vector3f(BoxX(i), 0.52f, 0)).QueryComponentTransform());
    for (int i = 0; i < 100; ++i)
        world.Step(kStep, 8, 3);
    double sum = 0;
    for (auto _ : state)
    {
        world.Step(kStep, 8, 3);
        for (int i = 0; i < kBoxes; ++i)
        {
            const b2Transform& pose = bodies[size_t(i)]->GetTransform();
            const float angle = bodies[size_t(i)]->GetAngle();
            transforms[size_t(i)]->SetPositionAndRotationSafe(
                Vector3f(pose.p.x, pose.p.y, 0), Quaternionf(0, 0, std::sin(0.5f * angle), std::cos(0.5f * angle)));
        }
        sum += transforms[7]->GetPosition().y;
    }
    benchmark::DoNotOptimize(sum);
    for (Transform* transform : transforms)
        DestroyObjectHighLevel(transform->GetGameObjectPtr());
}
BENCHMARK(BM_Box2DStepAndPlainWriteBack500RestingBoxes)->Unit(benchmark::kMicrosecond);
KeltoScript* StayerScript()
{
    static KeltoScript* script = nullptr;
    if (script == nullptr)
    {
        script = static_cast<KeltoScript*>(Object::Produce(ClassID_KeltoScript, 0, kMemBaseObject, kCreateAndRegister));
        script->InitializeAndRegisterScript("", "Stayer", "BenchScripts", ::Kelto::kGameAssembly, false);
        script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    }
    return script;
}

KeltoBehaviour& AddStayer(GameObject& go)
{
    auto* b =
        static_cast<KeltoBehaviour*>(Object::Produce(ClassID_KeltoBehaviour, 0, kMemBaseObject, kCreateAndRegister));
    go.AddComponentInternal(b);
    b->SetScript(StayerScript());
    b->AwakeFromLoad(kDefaultAwakeFromLoad);
    go.SetSupportedMessagesDirty();
    return *b;
}

float StayerSum(const KeltoBehaviour& behaviour)
{
    return Kelto::Cast<BenchScripts::Stayer>(behaviour.GetInstance())->heard;
}

void BM_EngineFixedUpdate500BoxesHearingStays(benchmark::State& state)
{
    StartEngine();
    GameObject& floor = NewObject(Vector3f(0, 0, 0));
    const Vector2f ends[] = {Vector2f(-2010, 0), Vector2f(-1390, 0)};
    Add<EdgeCollider2D>(floor).SetPoints(ends, 2);
    std::vector<GameObject*> boxes;
    std::vector<KeltoBehaviour*> stayers;
    for (int i = 0; i < kBoxes; ++i)
    {
        GameObject& go = NewObject(Vector3f(BoxX(i), 0.52f, 0));
        Add<Rigidbody2D>(go).SetSleepMode(kNeverSleep2D);
        Add<BoxCollider2D>(go);
        stayers.push_back(&AddStayer(go));
        boxes.push_back(&go);
    }
    Physics2DManager& manager = *GetPhysicsManager2D();
    for (int i = 0; i < 100; ++i)
        manager.Step(kStep);
    const float before = StayerSum(*stayers[7]);
    for (auto _ : state)
        manager.Step(kStep);
    // Every box heard a stay each step.
    if (StayerSum(*stayers[7]) == before)
        state.SkipWithError("the scripts heard no stays");
    state.SetItemsProcessed(state.iterations() * kBoxes);
    for (GameObject* go : boxes)
        DestroyObjectHighLevel(go);
    DestroyObjectHighLevel(&floor);
}
BENCHMARK(BM_EngineFixedUpdate500BoxesHearingStays)->Unit(benchmark::kMicrosecond);

void BM_Box2DStepAnd500DirectStayCalls(benchmark::State& state)
{
    StartEngine();
    b2World world(b2Vec2(0, -9.81f));
    MakeBox2DBoxes(world);
    std::vector<GameObject*> holders;
    std::vector<KeltoBehaviour*> stayers;
    for (int i = 0; i < kBoxes; ++i)
    {
        holders.push_back(&NewObject(Vector3f(0, 5000, 0)));
        stayers.push_back(&AddStayer(*holders.back()));
    }
    for (int i = 0; i < 100; ++i)
        world.Step(kStep, 8, 3);
    // One collision as a receiver would get it, made once.
    Collision2D record;
    record.contactCount = 2;
    ScriptingObject* collision = ConvertCollision2DToScripting(record);
    ScriptingMethod method = scripting_class_get_method_from_name(
        scripting_object_get_class(stayers[0]->GetInstance()), "OnCollisionStay2D", 1);
    for (auto _ : state)
    {
        world.Step(kStep, 8, 3);
        for (KeltoBehaviour* stayer : stayers)
        {
            ScriptingInvocation invocation(method);
            invocation.object = stayer->GetInstance();
            invocation.arguments.AddObject(collision);
            ScriptingException* exception = nullptr;
            invocation.Invoke(&exception);
        }
    }
    benchmark::DoNotOptimize(StayerSum(*stayers[7]));
    state.SetItemsProcessed(state.iterations() * kBoxes);
    for (GameObject* go : holders)
        DestroyObjectHighLevel(go);
}
BENCHMARK(BM_Box2DStepAnd500DirectStayCalls)->Unit(benchmark::kMicrosecond);
}  // namespace
