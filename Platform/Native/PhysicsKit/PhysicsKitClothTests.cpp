/*
 * Checks cloth behaviour through the public calls: fabric building, hanging and frame inertia,
 * constraints and collision shapes, and sleep. The tests build their square cloths with Banner,
 * advance the scene with Steps and read results through Particles, which locks, copies and
 * unlocks. Positions come back in the cloth's own frame, so a moved pose shows up as a shift of
 * the particles rather than as new world coordinates. Particles are numbered row by row: index row
 * × side + column.
 */
#include "Platform/Native/PhysicsKit/PhysicsKitCloth.h"

#include "Tests/Platform/Native/PhysicsKit/PhysicsKitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace clothtest
{
using kittest::At;

float Distance(const PxVec3& a, const PxVec3& b)
{
    const PxVec3 d{a.x - b.x, a.y - b.y, a.z - b.z};
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

class PhysicsKitClothTest : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp so it is in place while that runs; Banner hands the same
        // vector to the fabric, which sorts edges along and across it.
        gravity = {0, -10, 0};
        KitTest::SetUp();
    }
    void TearDown() override
    {
        // The fabric pointer is fetched first because the cloth is gone after its release. The
        // cloth drops its reference, then fabric->release() drops the creator's, before the base
        // tears down.
        for (PxCloth* cloth : cloths)
        {
            PxClothFabric* fabric = cloth->getFabric();
            cloth->release();
            fabric->release();
        }
        KitTest::TearDown();
    }
    // A square of side × side particles 0.1 apart in the x–y plane, its top
    // row (y = 0) pinned when asked, hanging down from there; or lying flat
    // in the x–z plane.
    PxCloth& Banner(int side, bool pinTop, bool flat = false)
    {
        std::vector<PxClothParticle> particles;
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column)
                particles.emplace_back(flat ? PxVec3{0.1f * float(column), 0, 0.1f * float(row)}
                                            : PxVec3{0.1f * float(column), -0.1f * float(row), 0},
                                       pinTop && row == 0 ? 0.0f : 1.0f);
        std::vector<uint16_t> triangles;
        for (int row = 0; row + 1 < side; ++row)
            for (int column = 0; column + 1 < side; ++column)
            {
                // A cell's corners are a, b on its upper row and c, d below. With side 3 the first
                // cell is 0, 1, 3, 4 and gives triangles (0, 3, 1) and (1, 3, 4), sharing the
                // diagonal 1–3.
                const uint16_t a = uint16_t(row * side + column), b = uint16_t(a + 1), c = uint16_t(a + side),
                               d = uint16_t(c + 1);
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        PxClothMeshDesc desc;
        // Points and inverse weights are two views of one interleaved array, so both step by the
        // whole particle's size.
        desc.points = PxBoundedData{sizeof(PxClothParticle), uint32_t(particles.size()), &particles[0].pos};
        desc.invMasses = PxBoundedData{sizeof(PxClothParticle), uint32_t(particles.size()), &particles[0].invWeight};
        // The stride is a whole triangle, three 16-bit indices of 2 bytes, hence the division by 3
        // and the e16_BIT_INDICES flag.
        desc.triangles = PxBoundedData{6, uint32_t(triangles.size() / 3), triangles.data()};
        desc.flags = PxMeshFlag::e16_BIT_INDICES;
        PxClothFabric* fabric = PxClothFabricCreate(*physics, desc, gravity);
        EXPECT_NE(fabric, nullptr);
        PxCloth* cloth = physics->createCloth(PxTransform(), *fabric, particles.data(), 0);
        // At the default step of 0.02 s this is a share of 240 × 0.02 = 4.8 iterations.
        cloth->setSolverFrequency(240);
        scene->addActor(*cloth);
        cloths.push_back(cloth);
        return *cloth;
    }
    void Steps(int count, float dt = 0.02f)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(dt);
            scene->fetchResults(true);
        }
    }
    static std::vector<PxClothParticle> Particles(PxCloth& cloth)
    {
        // A second lock gives null until the first is undone, so the data is copied out and
        // unlocked at once; the copy also stays unchanged through later steps.
        PxClothParticleData* data = cloth.lockParticleData();
        std::vector<PxClothParticle> copy(data->particles, data->particles + cloth.getNbParticles());
        data->unlock();
        return copy;
    }
    std::vector<PxCloth*> cloths;
};

TEST_F(PhysicsKitClothTest, AFabricSortsItsEdgesIntoPhasesAndTethersToThePinned)
{
    PxCloth& cloth = Banner(3, true);
    const PxClothFabric& fabric = *cloth.getFabric();
    EXPECT_EQ(fabric.getNbParticles(), 9u);
    // Stops the test here on a mismatch, since the lines below index phases 0 to 3.
    ASSERT_EQ(fabric.getNbPhases(), 4u);
    // 3 × 2 edges down, 3 × 2 across, 4 diagonals; a bending pair across each inner edge.
    EXPECT_EQ(fabric.getPhaseType(0), PxClothFabricPhaseType::eVERTICAL);
    EXPECT_EQ(fabric.getNbConstraints(0), 6u);
    EXPECT_EQ(fabric.getNbConstraints(1), 6u);
    // One pair for each inner edge: the 4 cell diagonals, 2 edges on the middle column and 2 on
    // the middle row.
    EXPECT_EQ(fabric.getNbConstraints(2), 4u + 2u + 2u);
    EXPECT_EQ(fabric.getNbConstraints(3), 4u);
    EXPECT_EQ(fabric.getNbTethers(), 6u) << "each free particle to a pinned one";
    EXPECT_EQ(scene->getNbActors(PxActorTypeSelection::eCLOTH), 1u);
    PxCloth* listed = nullptr;
    EXPECT_EQ(scene->getCloths(&listed, 1), 1u);
    EXPECT_EQ(listed, &cloth);

    // An empty description must give null and exactly one reported error.
    PxClothMeshDesc bad;
    EXPECT_EQ(PxClothFabricCreate(*physics, bad, gravity), nullptr);
    EXPECT_EQ(errors.codes.size(), 1u);
}

TEST_F(PhysicsKitClothTest, APinnedBannerHangsAtItsLengthAndFollowsItsFrame)
{
    PxCloth& cloth = Banner(9, true);
    cloth.setDampingCoefficient(PxVec3{0.05f, 0.05f, 0.05f});
    // Pushed sideways at first: it swings, then hangs.
    cloth.setExternalAcceleration(PxVec3{0, 0, 20});
    // Ten steps are 0.2 s of push; the 150 that follow give 3 s to settle.
    Steps(10);
    cloth.setExternalAcceleration(PxVec3{0, 0, 0});
    Steps(150);
    std::vector<PxClothParticle> p = Particles(cloth);
    for (int column = 0; column < 9; ++column)
    {
        EXPECT_EQ(p[column].pos.y, 0.0f) << "pinned";
        // The bottom row starts 8 × 0.1 = 0.8 below the pinned one; the tolerance allows a tenth
        // of that in stretch or sag.
        EXPECT_NEAR(p[8 * 9 + column].pos.y, -0.8f, 0.08f) << column;
        EXPECT_NEAR(p[8 * 9 + column].pos.z, 0.0f, 0.05f) << column;
    }
    for (int row = 0; row + 1 < 9; ++row)
        EXPECT_NEAR(Distance(p[row * 9 + 4].pos, p[(row + 1) * 9 + 4].pos), 0.1f, 0.01f) << row;

    // A frame moved by 1 along x with no inertia carries a free cloth
    // rigidly; with full inertia its particles stay where they were in the world.
    PxCloth& free = Banner(3, false);
    // Without pins or gravity, the frame's motion is what remains to shift the particles.
    free.setActorFlag(PxActorFlag::eDISABLE_GRAVITY, true);
    for (float inertia : {0.0f, 1.0f, 0.5f})
    {
        free.setInertiaScale(inertia);
        PxTransform moved = free.getGlobalPose();
        moved.p.x += 1;
        const PxVec3 before = Particles(free)[4].pos;
        free.setTargetPose(moved);
        Steps(1);
        // Frame coordinates turn the meaning round: carried rigidly (inertia 0) the centre
        // particle keeps its position, left behind in the world (inertia 1) it shifts by -1, and
        // at 0.5 by -0.5.
        EXPECT_NEAR(Particles(free)[4].pos.x - before.x, -inertia, 1e-4f) << inertia;
        EXPECT_EQ(free.getGlobalPose().p.x, moved.p.x);
        free.setParticles(nullptr, nullptr);
        std::vector<PxClothParticle> still = Particles(free);
        // Equal current and previous positions leave no speed over for the next inertia value.
        free.setParticles(still.data(), still.data());
    }
}

TEST_F(PhysicsKitClothTest, ConstraintsAndCollisionShapesKeepParticlesInTheirPlace)
{
    // A free banner falling flat onto a sphere drapes over it.
    PxCloth& cloth = Banner(9, false, true);
    PxClothCollisionSphere sphere;
    // The sphere sits under the middle particle (0.4, 0, 0.4) with its top at y = -0.2. The sheet
    // reaches 0.4 from the centre line on every side, past the radius of 0.3, so its edges can
    // hang down.
    sphere.pos = {0.4f, -0.5f, 0.4f};
    sphere.radius = 0.3f;
    cloth.setCollisionSpheres(&sphere, 1);
    cloth.setFrictionCoefficient(0.5f);
    Steps(40);
    float lowest = 0;
    const std::vector<PxClothParticle> draped = Particles(cloth);
    for (const PxClothParticle& particle : draped)
    {
        EXPECT_GE(Distance(particle.pos, sphere.pos), sphere.radius - 1e-3f);
        lowest = std::min(lowest, particle.pos.y);
    }
    // Index 40 is row 4, column 4, the particle straight above the sphere's centre.
    EXPECT_GT(draped[40].pos.y, -0.5f) << "the middle rests on top";
    EXPECT_LT(lowest, -0.55f) << "the edges hang below the sphere's middle";

    // Motion constraints hold; separation constraints push out.
    std::vector<PxClothParticleMotionConstraint> motion(cloth.getNbParticles());
    // A radius left at 0 would hold its particle at the centre, so the others get one too wide to
    // matter.
    for (PxClothParticleMotionConstraint& m : motion)
        m.radius = 1000;
    motion[0] = {PxVec3{5, 5, 5}, 0};
    cloth.setMotionConstraints(motion.data());
    std::vector<PxClothParticleSeparationConstraint> apart(cloth.getNbParticles());
    // Centred on the last particle's present position, so it has to be pushed out by about the
    // whole radius; the entries left at radius 0 keep nothing away.
    apart[80] = {Particles(cloth)[80].pos, 0.5f};
    cloth.setSeparationConstraints(apart.data());
    Steps(1);
    std::vector<PxClothParticle> p = Particles(cloth);
    EXPECT_EQ(p[0].pos.x, 5.0f);
    EXPECT_GE(Distance(p[80].pos, apart[80].pos), 0.5f - 1e-4f);
    EXPECT_EQ(cloth.getNbCollisionSpheres(), 1u);
    cloth.addCollisionCapsule(0, 3);
    EXPECT_EQ(cloth.getNbCollisionCapsules(), 0u) << "no sphere 3";
}

TEST_F(PhysicsKitClothTest, AStillClothFallsAsleepAndAMovedFrameWakesIt)
{
    PxCloth& cloth = Banner(4, true);
    // A threshold this high counts the cloth as still in every step, so the test shows how long
    // stillness must last: awake after nine steps, asleep after the tenth.
    cloth.setSleepLinearVelocity(1000);
    Steps(9);
    EXPECT_FALSE(cloth.isSleeping());
    Steps(1);
    EXPECT_TRUE(cloth.isSleeping());
    const std::vector<PxClothParticle> asleep = Particles(cloth);
    Steps(5);
    // Particle 15 is a free bottom corner; an exact match shows that no step moved it.
    EXPECT_EQ(Particles(cloth)[15].pos.y, asleep[15].pos.y);
    PxTransform moved = cloth.getGlobalPose();
    moved.p.y += 1;
    // Setting the target wakes the cloth by itself, before another step runs.
    cloth.setTargetPose(moved);
    EXPECT_FALSE(cloth.isSleeping());
    cloth.putToSleep();
    EXPECT_TRUE(cloth.isSleeping());
}
}  // namespace clothtest
