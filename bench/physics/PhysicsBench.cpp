// One fixed step of 200 awake boxes falling onto a floor, through the engine
// against Bullet's own step of the same world.
//
// Engine: 200 game objects, each with a rigid body and a box collider of
// half extent 0.5 in a 20 x 10 grid 1.5 apart, 1 to 3 units over a static
// 40 x 1 x 40 box floor, each box's game object with a behaviour that hears
// every collision message (so each touching pair is reported, recorded and
// dispatched); one PhysicsManager::Step of 0.02 (the kit step, write-back
// of the 200 poses to their transforms, the reports) and one interpolation
// pass. Anchor: btDiscreteDynamicsWorld::stepSimulation(0.02, 0) over the
// same 200 boxes (box shapes, no margin, mass 1, the same solver iteration
// count and sleep thresholds) and the same floor, with nothing around it.
// Both drop their boxes again every 40 steps, outside the timing, so every
// timed step has them awake, falling or landing. Both sum a box's height
// into the result, so neither step can be dropped.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kBoxes = 200;
constexpr int kStepsPerDrop = 40;
constexpr float kStep = 0.02f;

Vector3f Start(int i)
{
    return Vector3f(float(i % 20) * 1.5f - 14.25f, 1.0f + float(i % 3), float(i / 20) * 1.5f - 6.75f);
}

// Hears the collision messages, as a script handling them would.
class Listener : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = 32;
    static void RegisterClass() { RegisterObjectClass<Listener>("BenchCollisionListener", false); }
    static void InitializeClass()
    {
        for (const MessageIdentifier* message : {&kEnterContact, &kExitContact, &kStayContact})
            GameObject::RegisterMessageHandler(kClassID, *message, &Heard, 0);
    }
    static void Heard(Object* receiver, int, MessageData& data)
    {
        static_cast<Listener*>(receiver)->heard += static_cast<const Collision*>(data.GetPointer())->status;
    }
    Listener(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    uint32_t CalculateSupportedMessages() override { return 1; }
    int64_t heard = 0;
};

bool Quiet(LogType, const char*, va_list)
{
    return true;
}

template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

PhysicsManager& StartEngine()
{
    static PhysicsManager* manager = nullptr;
    if (manager != nullptr)
        return *manager;
    SetLogEntryHandler(&Quiet);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterModuleClasses_Physics();
    RegisterInitializeClassCallback(Listener::kClassID, &Listener::RegisterClass, &Listener::InitializeClass, nullptr,
                                    nullptr);
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    InitializePhysicsModule();
    manager = Make<PhysicsManager>();
    SetManagerPtrInContext(ManagerContext::kPhysicsManager, manager);
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    return *manager;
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

void BM_EngineStep200FallingBoxes(benchmark::State& state)
{
    PhysicsManager& manager = StartEngine();
    GameObject& floor = NewObject(Vector3f(0, -0.5f, 0));
    Add<BoxCollider>(floor).SetSize(Vector3f(40, 1, 40));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < kBoxes; ++i)
    {
        GameObject& go = NewObject(Start(i));
        Add<Listener>(go);
        bodies.push_back(&Add<Rigidbody>(go));
        Add<BoxCollider>(go);
        bodies.back()->SetInterpolation(1);
    }
    int step = 0;
    double sum = 0;
    for (auto _ : state)
    {
        if (step++ % kStepsPerDrop == 0)
        {
            state.PauseTiming();
            for (int i = 0; i < kBoxes; ++i)
            {
                bodies[size_t(i)]->SetPosition(Start(i));
                bodies[size_t(i)]->SetRotation(Quaternionf(0, 0, 0, 1));
                bodies[size_t(i)]->SetVelocity(Vector3f(0, 0, 0));
                bodies[size_t(i)]->SetAngularVelocity(Vector3f(0, 0, 0));
            }
            state.ResumeTiming();
        }
        manager.Step(kStep);
        manager.Interpolate(step * kStep + kStep * 0.5, step * kStep, kStep);
        sum += bodies[7]->GetGameObject().QueryComponentTransform()->GetPosition().y;
    }
    benchmark::DoNotOptimize(sum);
    for (Rigidbody* body : bodies)
        DestroyObjectHighLevel(body->GetGameObjectPtr());
    DestroyObjectHighLevel(&floor);
}
BENCHMARK(BM_EngineStep200FallingBoxes)->Unit(benchmark::kMicrosecond);

void BM_BulletStep200FallingBoxes(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    gDeactivationTime = 0.4f;
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 6;
    world.getSolverInfo().m_splitImpulse = 1;
    btBoxShape floorShape(btVector3(20, 0.5f, 20));
    floorShape.setMargin(0);
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    btTransform floorPose;
    floorPose.setIdentity();
    floorPose.setOrigin(btVector3(0, -0.5f, 0));
    floor.setWorldTransform(floorPose);
    world.addCollisionObject(&floor);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    boxShape.setMargin(0);
    btVector3 inertia;
    boxShape.calculateLocalInertia(1.0f, inertia);
    std::vector<btRigidBody*> bodies;
    const float sleep = std::sqrt(2.0f * 0.005f);
    for (int i = 0; i < kBoxes; ++i)
    {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
        info.m_linearSleepingThreshold = sleep;
        info.m_angularSleepingThreshold = sleep;
        bodies.push_back(new btRigidBody(info));
        world.addRigidBody(bodies.back());
    }
    int step = 0;
    double sum = 0;
    for (auto _ : state)
    {
        if (step++ % kStepsPerDrop == 0)
        {
            state.PauseTiming();
            for (int i = 0; i < kBoxes; ++i)
            {
                btTransform pose;
                pose.setIdentity();
                const Vector3f at = Start(i);
                pose.setOrigin(btVector3(at.x, at.y, at.z));
                bodies[size_t(i)]->setWorldTransform(pose);
                bodies[size_t(i)]->setLinearVelocity(btVector3(0, 0, 0));
                bodies[size_t(i)]->setAngularVelocity(btVector3(0, 0, 0));
                bodies[size_t(i)]->activate(true);
            }
            state.ResumeTiming();
        }
        world.stepSimulation(kStep, 0, kStep);
        sum += bodies[7]->getWorldTransform().getOrigin().y();
    }
    benchmark::DoNotOptimize(sum);
    for (btRigidBody* body : bodies)
    {
        world.removeRigidBody(body);
        delete body;
    }
    world.removeCollisionObject(&floor);
}
BENCHMARK(BM_BulletStep200FallingBoxes)->Unit(benchmark::kMicrosecond);
}  // namespace
