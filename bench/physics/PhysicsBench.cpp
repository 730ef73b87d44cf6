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
//
// Cloth: 16 cloth components on skinned renderers of a 32 x 32 vertex
// banner, its top row pinned, each naming two sphere colliders; one frame's
// exchange: the renderers skinned for their cloths and the skinned vertices
// handed over (target pose, motion and separation constraints, spheres),
// one clothing-scene step of 1/60 s at solver frequency 120, and every cloth
// read back into its renderer's buffer. Anchor: the same 16 kit cloths (the
// same particles, fabric and constraints, the spheres set once) in a scene
// of their own, one step of 1/60 s with nothing around it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Platform/Native/PhysicsKit/PhysicsKitCloth.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kBoxes = 200;
// Forty steps of 0.02 are 0.8 s. Under 9.81 the highest boxes fall 2.5 units, from a centre at 3
// to rest at 0.5, in about 0.71 s, so even they land before the next drop.
constexpr int kStepsPerDrop = 40;
constexpr float kStep = 0.02f;

// Twenty columns by ten rows, centred on the origin, with heights cycling through 1, 2 and 3. Box
// 0 starts at (-14.25, 1, -6.75) and box 199 at (14.25, 2, 6.75), well inside the floor's 20 units
// each way. Unit boxes 1.5 apart leave gaps of 0.5, so neighbours start without touching.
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
    // The cast relies on the handler being registered for this class ID alone. Reading the status
    // out of the message makes the handler touch the collision data rather than merely be called.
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

// Gives a bare object: no Reset and no AwakeFromLoad, which the callers do themselves. T's class
// must be registered first, so StartEngine has to run before any use.
template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// Starts the engine on the first call and hands every later caller the same manager, which is
// never destroyed. The benchmarks therefore share its state and must take their own objects out
// again.
PhysicsManager& StartEngine()
{
    static PhysicsManager* manager = nullptr;
    if (manager != nullptr)
        return *manager;
    SetLogEntryHandler(&Quiet);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterModuleClasses_Physics();
    RegisterClass_Mesh();
    RegisterClass_Renderer();
    RegisterClass_SkinnedMeshRenderer();
    // Registered before the classes are initialized, with InitializeClass as a second callback
    // that adds the message handlers. That is why the message identifiers are set up before
    // CallInitializeClass, and InitializeMessageHandlers runs only after it.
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

// The object is active with just a transform when it is returned. Components added later join an
// active object, so whoever adds them also has to wake them, as Add does.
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

// Defaults come first, then the attachment, then the wake-up, so AwakeFromLoad runs on a component
// that already has its game object. Settings made on the returned reference arrive after waking; a
// component that needs them earlier has to be assembled by hand, as the cloths are.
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
    // The size is the full extent, so with the centre at -0.5 the floor's top lies at y = 0 and a
    // resting box has its centre at 0.5.
    Add<BoxCollider>(floor).SetSize(Vector3f(40, 1, 40));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < kBoxes; ++i)
    {
        GameObject& go = NewObject(Start(i));
        Add<Listener>(go);
        // The body is added before the collider, so the collider wakes on an object that already
        // has its rigid body.
        bodies.push_back(&Add<Rigidbody>(go));
        Add<BoxCollider>(go);
        bodies.back()->SetInterpolation(1);
    }
    int step = 0;
    double sum = 0;
    for (auto _ : state)
    {
        // True on the first pass and on every fortieth after it, so the boxes are placed and at
        // rest before the first timed step too.
        if (step++ % kStepsPerDrop == 0)
        {
            state.PauseTiming();
            for (int i = 0; i < kBoxes; ++i)
            {
                bodies[size_t(i)]->SetPosition(Start(i));
                bodies[size_t(i)]->SetRotation(Quaternionf(0, 0, 0, 1));
                // Without clearing both velocities a box would carry the motion of its last
                // landing into the next drop, and the drops would differ.
                bodies[size_t(i)]->SetVelocity(Vector3f(0, 0, 0));
                bodies[size_t(i)]->SetAngularVelocity(Vector3f(0, 0, 0));
            }
            state.ResumeTiming();
        }
        manager.Step(kStep);
        // The counter was already raised above, so on the first pass it is 1: the fixed time is
        // 0.02 and the frame time 0.03, halfway into the next step. The pass thus has a real blend
        // to compute.
        manager.Interpolate(step * kStep + kStep * 0.5, step * kStep, kStep);
        sum += bodies[7]->GetGameObject().QueryComponentTransform()->GetPosition().y;
    }
    benchmark::DoNotOptimize(sum);
    // The engine outlives this benchmark, so boxes left behind would stay in the shared scene and
    // be stepped again when the function is next run.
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
    // The world keeps pointers to the four objects above. Being declared after them it is
    // destroyed before them, so the order of these declarations matters.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    // A global of Bullet, not a setting of this world. A body has to stay under its sleep
    // thresholds this long before it may sleep.
    gDeactivationTime = 0.4f;
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 6;
    // Split impulse corrects penetration apart from the real velocities, so pushing a box out of
    // the floor adds no bounce.
    world.getSolverInfo().m_splitImpulse = 1;
    // Bullet takes half extents: 20, 0.5 and 20 are the engine's 40 x 1 x 40 floor.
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
    // For a unit cube of mass 1 this gives 1/12 x (1 + 1), about 0.167 about each axis. A body
    // built with zero inertia would not turn on landing.
    boxShape.calculateLocalInertia(1.0f, inertia);
    std::vector<btRigidBody*> bodies;
    // An energy per unit mass of 0.005 turned into a speed: v²/2 = 0.005 gives v = 0.1, used for
    // both the linear and the angular threshold.
    const float sleep = std::sqrt(2.0f * 0.005f);
    for (int i = 0; i < kBoxes; ++i)
    {
        // No motion state is given, so the pose is set and read directly on the body and no
        // write-back is part of the anchor's step.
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
                // Forces the body awake and restarts its sleep timer; a box that came to rest in
                // the last drop would otherwise hang at its new place.
                bodies[size_t(i)]->activate(true);
            }
            state.ResumeTiming();
        }
        // With zero substeps allowed, Bullet takes a single step of exactly the time passed,
        // instead of gathering time and splitting it into fixed steps.
        world.stepSimulation(kStep, 0, kStep);
        sum += bodies[7]->getWorldTransform().getOrigin().y();
    }
    benchmark::DoNotOptimize(sum);
    for (btRigidBody* body : bodies)
    {
        // Each body leaves the world before it is deleted, as the world holds plain pointers to
        // them.
        world.removeRigidBody(body);
        delete body;
    }
    // The floor and both shapes are declared after the world and so are destroyed before it; the
    // floor must be out by then.
    world.removeCollisionObject(&floor);
}
BENCHMARK(BM_BulletStep200FallingBoxes)->Unit(benchmark::kMicrosecond);

constexpr int kCloths = 16;
// 32 x 32 is 1,024 vertices, which fits 16-bit indices, and 31 x 31 quads make 1,922 triangles.
constexpr int kClothSide = 32;
constexpr float kClothStep = 1.0f / 60;

// The banner: 32 x 32 vertices 0.05 apart hanging from y = 0, normals +z.
Mesh& ClothBanner()
{
    // Built once and shared by every renderer; no benchmark destroys it, so a repeated run finds
    // it ready.
    static Mesh* mesh = nullptr;
    if (mesh != nullptr)
        return *mesh;
    std::vector<Vector3f> vertices, normals;
    std::vector<uint16_t> indices;
    for (int row = 0; row < kClothSide; ++row)
        for (int column = 0; column < kClothSide; ++column)
        {
            vertices.push_back(Vector3f(0.05f * float(column), -0.05f * float(row), 0));
            normals.push_back(Vector3f(0, 0, 1));
        }
    for (int row = 0; row + 1 < kClothSide; ++row)
        for (int column = 0; column + 1 < kClothSide; ++column)
        {
            // a and b are neighbours in a row, c and d the pair below them. The first quad is 0,
            // 1, 32, 33 and gives the triangles (0, 32, 1) and (1, 32, 33), which wind
            // counter-clockwise seen from +z, in agreement with the normals.
            const uint16_t a = uint16_t(row * kClothSide + column), b = uint16_t(a + 1),
                           c = uint16_t(a + kClothSide), d = uint16_t(c + 1);
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    mesh = Make<Mesh>();
    mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return *mesh;
}

// One entry per vertex in the mesh's row order, so the first 32 are the top row. A distance of 0
// holds a vertex to its skinned place and 1 lets it stray one unit, the same radii the anchor
// gives its motion constraints.
std::vector<ClothConstrainCoefficients> TopRowPinned()
{
    std::vector<ClothConstrainCoefficients> coefficients(kClothSide * kClothSide);
    for (int column = 0; column < kClothSide; ++column)
        coefficients[size_t(column)].maxDistance = 0;
    for (size_t i = kClothSide; i < coefficients.size(); ++i)
        coefficients[i].maxDistance = 1;
    return coefficients;
}

// A 4 x 4 grid three units apart at height 2; cloth 5 stands at (3, 2, 3). A banner is 1.55 wide,
// so neighbours stay clear of each other at the start.
Vector3f ClothPlace(int i)
{
    return Vector3f(float(i % 4) * 3, 2, float(i / 4) * 3);
}

void BM_EngineClothFrame16Banners(benchmark::State& state)
{
    PhysicsManager& manager = StartEngine();
    Mesh& mesh = ClothBanner();
    std::vector<GameObject*> objects;
    dynamic_array<SkinnedMeshRenderer*> renderers;
    std::vector<Ludra::Cloth*> cloths;
    for (int i = 0; i < kCloths; ++i)
    {
        // The spheres sit at fixed offsets from the banner. With a radius of 0.3 and a centre 0.3
        // in front, each just touches the banner's plane at the start. The anchor repeats these
        // offsets and radii as sphere positions local to its cloth.
        GameObject& a = NewObject(ClothPlace(i) + Vector3f(0.5f, -1, 0.3f));
        GameObject& b = NewObject(ClothPlace(i) + Vector3f(1.2f, -1.2f, 0.3f));
        Add<SphereCollider>(a).SetRadius(0.3f);
        Add<SphereCollider>(b).SetRadius(0.3f);
        GameObject& go = NewObject(ClothPlace(i));
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(go);
        renderer.SetMesh(&mesh);
        // Made by hand rather than through Add, because coefficients, sleep threshold and
        // colliders are to be in place when AwakeFromLoad runs. The renderer and its mesh are
        // there before it as well.
        auto* cloth = Make<Ludra::Cloth>();
        cloth->Reset();
        cloth->SetCoefficients(TopRowPinned());
        // Awake every frame, as the anchor's.
        cloth->SetSleepThreshold(0);
        // Each pair names one sphere and leaves its second empty, so a cloth has two separate
        // spheres, as in the anchor.
        cloth->SetSphereColliders({{a.QueryComponent<SphereCollider>(), PPtr<SphereCollider>()},
                                   {b.QueryComponent<SphereCollider>(), PPtr<SphereCollider>()}});
        GameObject::AddComponentInternal(go, *cloth);
        cloth->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        renderers.push_back(&renderer);
        cloths.push_back(cloth);
        objects.insert(objects.end(), {&a, &b, &go});
    }
    PxScene& scene = *manager.GetClothingScene();
    double sum = 0;
    for (auto _ : state)
    {
        // Skinning comes first, since it hands the cloths this frame's targets; stepping before it
        // would simulate against the previous frame's.
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, renderers);
        manager.SimulateClothingScene(scene, kClothStep);
        const dynamic_array<uint8_t>& vertices = renderers[3]->GetClothVertices();
        // Takes one float near the end of the fourth renderer's vertex bytes, so that the result
        // of the exchange is used. The buffer must hold at least 20 bytes.
        sum += *reinterpret_cast<const float*>(vertices.data() + vertices.size() - 20);
    }
    benchmark::DoNotOptimize(sum);
    for (GameObject* go : objects)
        DestroyObjectHighLevel(go);
    manager.UpdateCloths();
}
BENCHMARK(BM_EngineClothFrame16Banners)->Unit(benchmark::kMicrosecond);

void BM_KitClothStep16Banners(benchmark::State& state)
{
    // Called for its side effect: the SDK fetched on the next line is dereferenced unchecked and
    // belongs to the started engine, which is also why it is not released at the end.
    StartEngine();
    PxPhysics& physics = *PhysicsManager::GetDynamicsSDK();
    PxSceneDesc desc(physics.getTolerancesScale());
    desc.gravity = PxVec3{0, -9.81f, 0};
    PxScene& scene = *physics.createScene(desc);
    std::vector<PxClothParticle> particles;
    std::vector<PxClothParticleMotionConstraint> motion;
    std::vector<PxClothParticleSeparationConstraint> separation;
    for (int row = 0; row < kClothSide; ++row)
        for (int column = 0; column < kClothSide; ++column)
        {
            const PxVec3 p{0.05f * float(column), -0.05f * float(row), 0};
            // An inverse weight of 0 makes a particle immovable, so the top row is pinned twice
            // over: by its weight and by the zero radius of its motion constraint.
            particles.emplace_back(p, row == 0 ? 0.0f : 1.0f);
            motion.push_back({p, row == 0 ? 0.0f : 1.0f});
            // A particle has to stay outside its separation sphere. The centre lies three units
            // behind the banner with a radius of 2, so the surface is at z = -1 and the particle
            // may move back one unit before meeting it.
            separation.push_back({PxVec3{p.x, p.y, p.z - 1.0f - 2.0f}, 2.0f});
        }
    std::vector<uint16_t> indices;
    for (int row = 0; row + 1 < kClothSide; ++row)
        for (int column = 0; column + 1 < kClothSide; ++column)
        {
            const uint16_t a = uint16_t(row * kClothSide + column), b = uint16_t(a + 1),
                           c = uint16_t(a + kClothSide), d = uint16_t(c + 1);
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    PxClothMeshDesc mesh;
    // Points and inverse masses are views into the one particle array, stepping a whole particle
    // at a time. The array must therefore not grow or move until the last fabric has been created
    // from this description.
    mesh.points = PxBoundedData{sizeof(PxClothParticle), uint32_t(particles.size()), &particles[0].pos};
    mesh.invMasses = PxBoundedData{sizeof(PxClothParticle), uint32_t(particles.size()), &particles[0].invWeight};
    // The stride of 6 bytes is three 16-bit indices, which the flag below has to agree with.
    mesh.triangles = PxBoundedData{6, uint32_t(indices.size() / 3), indices.data()};
    mesh.flags = PxMeshFlag::e16_BIT_INDICES;
    std::vector<uint32_t> virtualIndices;
    // A virtual particle takes four numbers: its triangle's three particles and an index into the
    // weight table. That table has the single entry of equal thirds, so the index is 0 and each
    // virtual particle sits at its triangle's centre.
    for (size_t t = 0; t < indices.size(); t += 3)
        virtualIndices.insert(virtualIndices.end(), {indices[t], indices[t + 1], indices[t + 2], 0u});
    const PxVec3 third{1.0f / 3, 1.0f / 3, 1.0f / 3};
    std::vector<PxCloth*> cloths;
    for (int i = 0; i < kCloths; ++i)
    {
        // Every cloth gets a fabric of its own, which the cleanup relies on when it releases one
        // fabric per cloth.
        PxClothFabric* fabric = PxClothFabricCreate(physics, mesh, PxVec3{0, -9.81f, 0});
        PxTransform pose;
        const Vector3f at = ClothPlace(i);
        pose.p = PxVec3{at.x, at.y, at.z};
        PxCloth* cloth = physics.createCloth(pose, *fabric, particles.data(), 0);
        const PxClothCollisionSphere spheres[2] = {{PxVec3{0.5f, -1, 0.3f}, 0.3f}, {PxVec3{1.2f, -1.2f, 0.3f}, 0.3f}};
        cloth->setCollisionSpheres(spheres, 2);
        cloth->setMotionConstraints(motion.data());
        cloth->setSeparationConstraints(separation.data());
        // At 120 solver iterations a second, a step of 1/60 s makes two.
        cloth->setSolverFrequency(120);
        cloth->setFrictionCoefficient(0.5f);
        cloth->setTetherConfig(PxClothTetherConfig());
        // As the component's defaults: no bending, a virtual particle a triangle.
        PxClothStretchConfig bending;
        bending.stiffness = 0;
        cloth->setStretchConfig(PxClothFabricPhaseType::eBENDING, bending);
        cloth->setVirtualParticles(uint32_t(virtualIndices.size() / 4), virtualIndices.data(), 1, &third);
        scene.addActor(*cloth);
        cloths.push_back(cloth);
    }
    double sum = 0;
    for (auto _ : state)
    {
        scene.simulate(kClothStep);
        // Waits for the step to finish. It belongs in the timing, because simulate only starts the
        // work, and the particles may be read only after it.
        scene.fetchResults(true);
        PxClothParticleData* data = cloths[3]->lockParticleData();
        // Particle 1,023 is the free bottom corner farthest from the first vertex. The lock is
        // given back before the next simulate.
        sum += data->particles[kClothSide * kClothSide - 1].pos.y;
        data->unlock();
    }
    benchmark::DoNotOptimize(sum);
    for (PxCloth* cloth : cloths)
    {
        // The fabric is asked for while the cloth still exists, then released after the cloth that
        // uses it. The scene goes last, once its actors are gone.
        PxClothFabric* fabric = cloth->getFabric();
        cloth->release();
        fabric->release();
    }
    scene.release();
}
BENCHMARK(BM_KitClothStep16Banners)->Unit(benchmark::kMicrosecond);
}  // namespace
