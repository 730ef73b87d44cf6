/*
 * Builds small banner meshes, hangs them from skinned renderers as cloths, steps them by hand and
 * checks the outcome through the cloth's getters, the kit's cloth object, the log and the uploaded
 * vertex bytes. The fixture stands in for the player loop: a late update queues the cloth's
 * renderer, the manager steps the clothing and then finishes it, and after that the vertices can
 * be read back. It remembers just the renderer of the latest cloth it made, so vertex reads refer
 * to that one. Particles are pinned by coefficients whose maximum distance is 0.
 */
#include "Runtime/Dynamics/Cloth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

using namespace physicstest;

namespace
{
// The largest finite float, which stands for "no limit" on a particle's distance. The tests
// compare it exactly, both in the coefficients and in the kit's motion constraints.
constexpr float kLargest = 3.4028235e38f;

// Meshes made by Banner belong to this fixture and are destroyed in TearDown. m_Renderer is a
// plain pointer, usable just as long as its game object lives.
class ClothTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // A time manager that already exists is kept. A new one is updated once here, so the
        // frames the tests run are not its first.
        if (GetTimeManagerPtr() == nullptr)
        {
            auto* time = MakeObject<TimeManager>();
            SetManagerPtrInContext(ManagerContext::kTimeManager, time);
            time->Update();
        }
        ClothRandomReset();
    }
    void TearDown() override
    {
        // The manager is used again after the base teardown, so it has to outlive it.
        PhysicsTest::TearDown();
        for (Mesh* mesh : m_Meshes)
            DestroySingleObject(mesh);
        m_Meshes.clear();
        // An empty clothing scene goes at the next update.
        Manager()->UpdateCloths();
    }
    // side × side vertices 0.1 apart hanging down from y = 0 in the x–y
    // plane, normals towards +z; with a seam, the middle column is doubled
    // (the right half's copies share the left half's positions).
    Mesh& Banner(int side, bool normals = true, bool seam = false)
    {
        std::vector<Vector3f> vertices;
        std::vector<uint16_t> indices;
        // For side 5 with a seam there are 6 columns, at x = 0, 0.1, 0.2, 0.2, 0.3 and 0.4. That
        // makes 30 vertices at 25 distinct places.
        const int columns = seam ? side + 1 : side;
        auto columnX = [&](int c) { return seam && c > side / 2 ? 0.1f * float(c - 1) : 0.1f * float(c); };
        for (int row = 0; row < side; ++row)
            for (int c = 0; c < columns; ++c)
                vertices.push_back(Vector3f(columnX(c), -0.1f * float(row), 0));
        for (int row = 0; row + 1 < side; ++row)
            for (int c = 0; c + 1 < columns; ++c)
            {
                if (seam && c == side / 2)
                    continue;  // the seam itself has no width
                // The quad's corners: a top left, b to its right, d and e below them. With 3
                // columns the first quad is 0, 1, 3 and 4.
                const uint16_t a = uint16_t(row * columns + c), b = uint16_t(a + 1), d = uint16_t(a + columns),
                               e = uint16_t(d + 1);
                // Both triangles run counter-clockwise seen from +z, which agrees with the
                // normals. Side 3 gives 4 quads, so 8 triangles and 24 indices.
                indices.insert(indices.end(), {a, d, b, b, d, e});
            }
        Mesh* mesh = MakeObject<Mesh>();
        mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
        if (normals)
        {
            const std::vector<Vector3f> up(vertices.size(), Vector3f(0, 0, 1));
            mesh->SetNormals(up.data(), uint32_t(up.size()));
        }
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
        mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Meshes.push_back(mesh);
        return *mesh;
    }
    // A renderer of the mesh and a cloth on one game object; the first
    // `pinned` particles (the top row first) held by coefficients.
    Ludra::Cloth& Cloth(Mesh* mesh, int pinned = 0, const Vector3f& at = Vector3f(0, 2, 0))
    {
        GameObject& go = Object(at);
        // Replaces the remembered renderer, so Vertex and Normal read the cloth made last. The
        // renderer must be on the object before the cloth wakes, because waking without one logs
        // an error and builds nothing.
        m_Renderer = MakeObject<SkinnedMeshRenderer>();
        GameObject::AddComponentInternal(go, *m_Renderer);
        m_Renderer->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        if (mesh != nullptr)
            m_Renderer->SetMesh(mesh);
        auto* cloth = MakeObject<Ludra::Cloth>();
        cloth->Reset();
        if (pinned > 0 && mesh != nullptr)
        {
            // One entry for each mesh vertex, which matches the particles as long as no vertices
            // coincide. A seam mesh has fewer particles than vertices, so its test pins through
            // the vertex map instead.
            std::vector<ClothConstrainCoefficients> coefficients(mesh->GetVertexCount());
            for (int i = 0; i < pinned; ++i)
                coefficients[size_t(i)].maxDistance = 0;
            cloth->SetCoefficients(coefficients);
        }
        GameObject::AddComponentInternal(go, *cloth);
        cloth->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *cloth;
    }
    // One frame of 0.02 s: late update, skinning, the clothing step, upload.
    void Frames(Ludra::Cloth& cloth, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            GetTimeManager().SetPause(true);
            GetTimeManager().Update();
            // Called directly, since nothing in this loop runs the behaviour lists. It has to come
            // before UpdateCloths, which works on the renderers queued here; a disabled cloth
            // queues nothing.
            if (cloth.IsActiveAndEnabled())
                cloth.LateUpdate();
            Manager()->UpdateCloths();
            Manager()->FinishUpdatingCloths();
        }
    }
    // Reads the position at the start of the vertex's record in the uploaded bytes. The stride
    // follows from the buffer size, so 9 vertices in 216 bytes would give 24; a frame must have
    // been uploaded before.
    Vector3f Vertex(int i) const
    {
        const dynamic_array<uint8_t>& bytes = m_Renderer->GetClothVertices();
        const size_t stride = bytes.size() / m_Renderer->GetMesh()->GetVertexCount();
        Vector3f v;
        std::memcpy(&v, bytes.data() + stride * size_t(i), sizeof(v));
        return v;
    }
    // The normal lies 12 bytes into the record, behind the three floats of the position, so this
    // expects a mesh built with normals.
    Vector3f Normal(int i) const
    {
        const dynamic_array<uint8_t>& bytes = m_Renderer->GetClothVertices();
        const size_t stride = bytes.size() / m_Renderer->GetMesh()->GetVertexCount();
        Vector3f v;
        std::memcpy(&v, bytes.data() + stride * size_t(i) + 12, sizeof(v));
        return v;
    }
    std::vector<Mesh*> m_Meshes;
    SkinnedMeshRenderer* m_Renderer = nullptr;
};

// A sphere named several times gets one index, and a pair of two different spheres becomes a
// capsule between their indices. A pair with one sphere, or the same one twice, makes no capsule.
// In the third case a is 0 and b is 1, and {a, b} and {b, a} stay two capsules.
TEST_F(ClothTest, SphereAndCapsuleCollidersBecomeDistinctSpheresAndCapsules)
{
    SphereCollider& a = Add<SphereCollider>(Object(Vector3f(0, 1, 0)));
    SphereCollider& b = Add<SphereCollider>(Object(Vector3f(1, 1, 0)));
    CapsuleCollider& capsule = Add<CapsuleCollider>(Object(Vector3f(0, 0, 0)));
    struct Case
    {
        const char* name;
        std::vector<ClothSphereColliderPair> pairs;
        bool withCapsule;
        uint32_t spheres;
        std::vector<std::pair<uint32_t, uint32_t>> capsules;
    };
    const PPtr<SphereCollider> none;
    const Case cases[] = {
        {"same collider twice", {{&a, &a}}, false, 1, {}},
        {"a missing reference", {{&a, none}}, false, 1, {}},
        {"a sphere in several pairs", {{&a, &b}, {&b, &a}, {&b, none}}, false, 2, {{0, 1}, {1, 0}}},
        {"a capsule after the spheres", {{&a, &b}}, true, 2, {{0, 1}, {2, 3}}},
    };
    for (const Case& c : cases)
    {
        Ludra::Cloth& cloth = Cloth(&Banner(3), 3);
        cloth.SetSphereColliders(c.pairs);
        cloth.SetCapsuleColliders(c.withCapsule ? std::vector<PPtr<CapsuleCollider>>{&capsule}
                                                : std::vector<PPtr<CapsuleCollider>>{});
        // The helper already built the cloth once while waking it; this builds it again with the
        // colliders set since then.
        cloth.Create();
        ASSERT_NE(cloth.GetKitCloth(), nullptr) << c.name;
        EXPECT_EQ(cloth.GetSphereCount(), c.spheres) << c.name;
        EXPECT_EQ(cloth.GetCapsules(), c.capsules) << c.name;
        // A capsule collider adds two end spheres to the kit that the cloth's own count leaves
        // out. In the last case the count is 2, the kit holds 4, and the added capsule joins
        // spheres 2 and 3.
        EXPECT_EQ(cloth.GetKitCloth()->getNbCollisionSpheres(), c.spheres + (c.withCapsule ? 2 : 0)) << c.name;
        EXPECT_EQ(cloth.GetKitCloth()->getNbCollisionCapsules(), c.capsules.size()) << c.name;
    }
}

TEST_F(ClothTest, SettersClampWithTheirMessages)
{
    Ludra::Cloth& cloth = Cloth(&Banner(3), 3);
    struct Case
    {
        void (Ludra::Cloth::*set)(float);
        float (Ludra::Cloth::*get)() const;
        float value, stored;
        const char* message;
    };
    // A null message marks a value within range, which must be stored as given without a log line.
    // A stretching stiffness of 0 is reported yet stored as 0, while 2 is cut to 1.
    const Case cases[] = {
        {&Ludra::Cloth::SetStretchingStiffness, &Ludra::Cloth::GetStretchingStiffness, 0, 0,
         "value must be greater than 0"},
        {&Ludra::Cloth::SetStretchingStiffness, &Ludra::Cloth::GetStretchingStiffness, 2, 1,
         "value must be smaller than or equal to 1"},
        {&Ludra::Cloth::SetBendingStiffness, &Ludra::Cloth::GetBendingStiffness, -1, 0,
         "value must be greater than or equal to 0"},
        {&Ludra::Cloth::SetDamping, &Ludra::Cloth::GetDamping, 1.5f, 1, "value must be smaller than or equal to 1"},
        {&Ludra::Cloth::SetFriction, &Ludra::Cloth::GetFriction, 0.25f, 0.25f, nullptr},
        {&Ludra::Cloth::SetSleepThreshold, &Ludra::Cloth::GetSleepThreshold, -3, 0,
         "value must be greater than or equal to 0"},
    };
    for (const Case& c : cases)
    {
        // Emptied for each case, so the count below covers this one call.
        testlog::Clear();
        (cloth.*c.set)(c.value);
        EXPECT_EQ((cloth.*c.get)(), c.stored) << c.value;
        EXPECT_EQ(testlog::Count("value must be"), c.message != nullptr ? 1 : 0) << c.value;
        if (c.message != nullptr)
        {
            EXPECT_TRUE(testlog::Contains(c.message)) << c.message;
        }
    }
    // A stretching stiffness of 0 reaches the kit as 0.
    cloth.SetStretchingStiffness(0);
    EXPECT_EQ(cloth.GetKitCloth()->getStretchConfig(PxClothFabricPhaseType::eHORIZONTAL).stiffness, 0.0f);
    testlog::Clear();
    // The frequency is a whole number in the cloth and a float in the kit; 0 has to arrive as 1 in
    // both.
    cloth.SetSolverFrequency(0);
    EXPECT_EQ(cloth.GetSolverFrequency(), 1u);
    EXPECT_TRUE(testlog::Contains("value must be greater than or equal to 1"));
    EXPECT_EQ(cloth.GetKitCloth()->getSolverFrequency(), 1.0f);
}

// Three builds that end without a kit cloth. A missing renderer and a fully pinned mesh are
// logged, a missing mesh is not, so code that uses GetKitCloth has to expect null.
TEST_F(ClothTest, ClothsThatCannotBeBuiltSayWhyAndHoldNoKitCloth)
{
    // No renderer.
    GameObject& bare = Object();
    // Put together by hand, because the Cloth helper would add a renderer.
    auto* lone = MakeObject<Ludra::Cloth>();
    lone->Reset();
    GameObject::AddComponentInternal(bare, *lone);
    lone->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_TRUE(testlog::Contains("Cannot initialize Cloth: Missing SkinnedMeshRenderer component"));
    EXPECT_EQ(lone->GetKitCloth(), nullptr);
    // A renderer without a mesh: nothing said.
    testlog::Clear();
    EXPECT_EQ(Cloth(nullptr).GetKitCloth(), nullptr);
    EXPECT_TRUE(testlog::Lines().empty());
    // Every particle pinned.
    Ludra::Cloth& pinned = Cloth(&Banner(2), 4);
    // Banner(2) has 4 vertices, so pinning 4 leaves no particle to simulate.
    EXPECT_TRUE(testlog::Contains("All cloth particles are fixed so the Cloth component is not initialized"));
    EXPECT_EQ(pinned.GetKitCloth(), nullptr);
}

TEST_F(ClothTest, SeamVerticesShareAParticleAndPinnedOnesKeepTheSkinnedPlace)
{
    // 5 rows of 6 vertices, the middle column twice: 25 particles.
    Mesh& mesh = Banner(5, true, true);
    Ludra::Cloth& cloth = Cloth(&mesh, 0);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetParticleCount(), 25u);
    std::vector<ClothConstrainCoefficients> coefficients = cloth.GetCoefficients();
    ASSERT_EQ(coefficients.size(), 25u);
    // Pin the top row (its five particles) and build again.
    for (int v = 0; v < 6; ++v)
        coefficients[cloth.GetVertexMap()[size_t(v)]].maxDistance = 0;
    // The six top vertices map to five particles, the doubled one being set twice to the same
    // value. Create then builds the cloth anew with these coefficients.
    cloth.SetCoefficients(coefficients);
    cloth.Create();
    EXPECT_TRUE(cloth.HasPinnedParticles());
    Frames(cloth, 50);
    // Row 2, column 2 in rows of 6 is vertex 14, and its copy is 15.
    const int doubled = 2 * 6 + 2, copy = doubled + 1;  // the seam pair of the middle row
    EXPECT_EQ(cloth.GetVertexMap()[doubled], cloth.GetVertexMap()[copy]);
    // Exact equality holds because both vertices are written from one particle.
    EXPECT_EQ(Vertex(doubled), Vertex(copy));
    EXPECT_EQ(Normal(doubled), Normal(copy));
    EXPECT_NEAR(Magnitude(Normal(doubled)), 1.0f, 1e-4f);
    std::vector<Vector3f> skinned(mesh.GetVertexCount());
    // The object stands at y = 2, yet the pinned vertices must equal the mesh's own, so the
    // uploaded positions are in the object's local space.
    mesh.ExtractVertexArray(skinned.data());
    for (int v = 0; v < 6; ++v)
        EXPECT_EQ(Vertex(v), skinned[size_t(v)]) << "pinned " << v;
    // The kit lends out its particle data under a lock, which has to be given back before the
    // cloth is used further. An inverse weight of 0 means infinite mass, so the solver leaves the
    // particle where it is.
    PxClothParticleData* data = cloth.GetKitCloth()->lockParticleData();
    EXPECT_EQ(data->particles[cloth.GetVertexMap()[0]].invWeight, 0.0f);
    data->unlock();
    // The kit fills in one constraint per particle, so the buffer needs that size beforehand.
    std::vector<PxClothParticleMotionConstraint> motion(cloth.GetParticleCount());
    ASSERT_TRUE(cloth.GetKitCloth()->getMotionConstraints(motion.data()));
    EXPECT_EQ(motion[cloth.GetVertexMap()[0]].radius, 0.0f);
    EXPECT_EQ(motion[cloth.GetVertexMap()[doubled]].radius, kLargest) << "free: no limit";
    // Separation constraints depend on the mesh having normals, as it does here; the next test
    // finds none without them.
    EXPECT_GT(cloth.GetKitCloth()->getNbSeparationConstraints(), 0u);
    // The free bottom hangs at the banner's length.
    EXPECT_NEAR(Vertex(4 * 6).y, -0.4f, 0.05f);
}

// Coefficients belong to one mesh's particles. After the swap from 9 to 16 particles the old pins
// must not carry over, so entry 0 goes from 0 back to no limit.
TEST_F(ClothTest, WithoutNormalsNoSeparationAndANewMeshStartsOver)
{
    Ludra::Cloth& cloth = Cloth(&Banner(3, false), 3);
    Frames(cloth, 2);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getNbSeparationConstraints(), 0u);
    EXPECT_EQ(cloth.GetCoefficients().size(), 9u);
    EXPECT_EQ(cloth.GetCoefficients()[0].maxDistance, 0.0f);
    // Another mesh on the renderer: rebuilt at the next exchange, coefficients emptied.
    m_Renderer->SetMesh(&Banner(4));
    Frames(cloth, 1);
    EXPECT_EQ(cloth.GetParticleCount(), 16u);
    ASSERT_EQ(cloth.GetCoefficients().size(), 16u);
    EXPECT_EQ(cloth.GetCoefficients()[0].maxDistance, kLargest);
    EXPECT_FALSE(cloth.HasPinnedParticles());
}

TEST_F(ClothTest, LateUpdateAccelerationDragAndBlendingIn)
{
    Ludra::Cloth& cloth = Cloth(&Banner(3), 3);
    cloth.SetExternalAcceleration(Vector3f(1, 2, 3));
    Frames(cloth, 3);
    EXPECT_EQ(cloth.GetAppliedAcceleration(), Vector3f(1, 2, 3)) << "no random part";
    // Pinned and moving: a drag against the motion, v |v| × 0.5.
    Transform& root = *cloth.GetGameObject().QueryComponentTransform();
    // Moving 0.02 in a frame of 0.02 s is a speed of 1, so the drag is 1 × 1 × 0.5 and x drops
    // from 1 to 0.5.
    root.SetPosition(root.GetPosition() + Vector3f(0.02f, 0, 0));
    Frames(cloth, 1);
    EXPECT_NEAR(cloth.GetAppliedAcceleration().x, 1 - 0.5f, 1e-3f);
    cloth.SetRandomAcceleration(Vector3f(0, 10, 0));
    Frames(cloth, 1);
    // The random part may reach 10 either way around the external 2, so y lies between -8 and 12.
    // A draw of exactly 0 would fail this first check.
    EXPECT_NE(cloth.GetAppliedAcceleration().y, 2.0f);
    EXPECT_LE(std::fabs(cloth.GetAppliedAcceleration().y - 2), 10.0f);

    // Nothing pinned: no drag.
    Ludra::Cloth& free = Cloth(&Banner(3), 0, Vector3f(5, 2, 0));
    Transform& freeRoot = *free.GetGameObject().QueryComponentTransform();
    freeRoot.SetPosition(freeRoot.GetPosition() + Vector3f(0.02f, 0, 0));
    Frames(free, 1);
    // No external acceleration is set on this cloth, so a drag from the move would show up here as
    // a negative x.
    EXPECT_EQ(free.GetAppliedAcceleration(), Vector3f(0, 0, 0));

    // Enabled again: the skinned pose first, the simulation fully after 0.1 s.
    cloth.SetEnabled(false);
    cloth.SetEnabled(true);
    // Each frame of 0.02 s adds 0.2 to the weight: 0.4 after two frames, 0.8 after four. Six would
    // make 1.2, which is held at 1.
    EXPECT_EQ(cloth.GetBlendWeight(), 0.0f);
    Frames(cloth, 2);
    EXPECT_NEAR(cloth.GetBlendWeight(), 0.4f, 1e-4f);
    Frames(cloth, 2);
    EXPECT_NEAR(cloth.GetBlendWeight(), 0.8f, 1e-4f);
    Frames(cloth, 2);  // the last step does not pass the target
    EXPECT_EQ(cloth.GetBlendWeight(), 1.0f);
}

// A behaviour of the default order in the late list, outside the registry:
// what the cloth had applied by the time it ran.
class LateProbe final : public Behaviour
{
public:
    // The list node lives inside the probe, so the probe has to stay alive while the list runs,
    // and the watched cloth has to outlive the reads.
    explicit LateProbe(const Ludra::Cloth& watched)
        : Behaviour(kMemBaseObject, kCreateAndRegister), m_Node(this), m_Watched(watched)
    {
    }
    void LateUpdate() override { seen = m_Watched.GetAppliedAcceleration(); }
    // Empty, like its counterpart, so the probe sits in a list just where the test adds its node.
    void AddToManager() override {}
    void RemoveFromManager() override {}
    BehaviourListNode& Node() { return m_Node; }
    // Differs from any acceleration expected here, so a probe that did not run is told apart from
    // a cloth that applied zero.
    Vector3f seen = Vector3f(-1, -1, -1);

private:
    BehaviourListNode m_Node;
    const Ludra::Cloth& m_Watched;
};

TEST_F(ClothTest, LateUpdatesBeforeBehavioursOfTheDefaultOrder)
{
    // Assembled without the Cloth helper, which would wake the cloth before the probe could join
    // the list.
    Mesh& mesh = Banner(3);
    GameObject& go = Object(Vector3f(0, 2, 0));
    auto* renderer = MakeObject<SkinnedMeshRenderer>();
    GameObject::AddComponentInternal(go, *renderer);
    renderer->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    renderer->SetMesh(&mesh);
    auto* cloth = MakeObject<Ludra::Cloth>();
    cloth->Reset();
    cloth->SetExternalAcceleration(Vector3f(1, 2, 3));
    LateProbe probe(*cloth);
    // The probe joins its list first; the cloth still runs before it.
    GetLateBehaviourManager().AddBehaviour(probe.Node(), 0);
    GameObject::AddComponentInternal(go, *cloth);
    cloth->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    ASSERT_TRUE(cloth->IsActiveAndEnabled());
    GetTimeManager().Update();
    // Runs the whole list through its manager rather than calling LateUpdate directly, since the
    // order within the list is what is being tested.
    GetLateBehaviourManager().Update();
    EXPECT_EQ(probe.seen, Vector3f(1, 2, 3));
    // The frame's clothing step ends it, as the player loop does, so the
    // renderer the late update queued is not left queued past its object.
    Manager()->UpdateCloths();
    Manager()->FinishUpdatingCloths();
}

// A script may destroy an object at once between the late update, which
// queues the object's renderer for the clothing step, and the step: the step
// leaves it out and still skins, steps and uploads the other cloths.
TEST_F(ClothTest, AnObjectDestroyedBeforeTheClothingStepIsLeftOutOfIt)
{
    Ludra::Cloth& doomed = Cloth(&Banner(3));
    GameObject* doomedObject = &doomed.GetGameObject();
    // Made last, so Vertex reads this cloth. The single frame after it fills the vertex buffer,
    // which gives a height to compare with.
    Ludra::Cloth& kept = Cloth(&Banner(3), 0, Vector3f(2, 2, 0));
    Frames(kept, 1);
    const Vector3f before = Vertex(8);
    GetTimeManager().Update();
    // Both late updates are called by hand to leave a gap before the clothing step, with the
    // doomed cloth queued ahead of the kept one.
    doomed.LateUpdate();
    kept.LateUpdate();
    // Taken off the fixture's list before it is destroyed, so the list holds no dangling pointer
    // at teardown.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), doomedObject));
    DestroyObjectHighLevel(doomedObject);
    Manager()->UpdateCloths();
    Manager()->FinishUpdatingCloths();
    EXPECT_LT(Vertex(8).y, before.y) << "the kept cloth still falls";
}
}  // namespace
