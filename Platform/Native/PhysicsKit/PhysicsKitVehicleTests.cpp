/*
 * Drives wheeled bodies over a flat ground box and checks the suspension, the tyres, the
 * sprung-mass split and the ray batch. The fixture starts the vehicle support, builds the ground
 * and one batch whose rays land in a shared results array. Car adds a four-wheeled body and Steps
 * advances it, leaving the last step's findings in the wheels array that the tests read. Each step
 * must run in order: rays, vehicle update, then the scene's step. The mass test uses no fixture,
 * as it is plain arithmetic.
 */
#include "Platform/Native/PhysicsKit/PhysicsKitVehicle.h"

#include "Tests/Platform/Native/PhysicsKit/PhysicsKitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vehicletest
{
using kittest::At;

// Word 2 names the vehicle; a wheel's ray passes its own.
PxQueryHitType::Enum OwnVehiclePasses(PxFilterData query, PxFilterData object, const void*, uint32_t, uint16_t&)
{
    // Without the non-zero test, a query with no mark would pass through every unmarked shape, the
    // ground included.
    return query.word2 != 0 && query.word2 == object.word2 ? PxQueryHitType::eNONE : PxQueryHitType::eBLOCK;
}

// A tyre whose force grows with the slip up to the load.
void LinearTire(const void*, float, float longSlip, float latSlip, float, float, float radius, float, float, float,
                float load, float, float, float& wheelTorque, float& longForce, float& latForce, float& align)
{
    // Positive slip means the wheel's surface outruns the ground, so the body is pushed forward
    // and the torque below slows the wheel by the same force.
    longForce = std::max(-1.0f, std::min(1.0f, longSlip)) * load;
    // The sign opposes the sideways slip, and the force is full from 0.2 rad: at 0.1 rad under a
    // 250 N load it is -125 N.
    latForce = -std::max(-1.0f, std::min(1.0f, latSlip * 5)) * load;
    wheelTorque = -longForce * radius;
    align = 0;
}

class PhysicsKitVehicleTest : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        gravity = {0, -10, 0};
        KitTest::SetUp();
        ASSERT_TRUE(PxInitVehicleSDK(*physics));
        // Half a metre of half-height centred at -0.5 puts the top at y = 0, so heights in the
        // tests are measured from there.
        PxRigidStatic* ground = physics->createRigidStatic(At(0, -0.5f, 0));
        ground->createShape(PxBoxGeometry(PxVec3{50, 0.5f, 50}), *material, 0x3);
        scene->addActor(*ground);
        actors.push_back(ground);
        desc.queryMemory.userRaycastResultBuffer = results;
        desc.queryMemory.raycastResultBufferSize = 8;
        desc.preFilterShader = &OwnVehiclePasses;
        batch = scene->createBatchQuery(desc);
        pairs = PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(1, 1);
    }
    void TearDown() override
    {
        // Stays null in a test that never calls Car.
        if (vehicle != nullptr)
            vehicle->free();
        pairs->release();
        batch->release();
        // Closed only after the vehicle is freed, since vehicles use the allocator it was started
        // with.
        PxCloseVehicleSDK();
        KitTest::TearDown();
    }
    // A 100 kg box 2 × 0.5 × 4 with a wheel of radius 0.4 at each corner,
    // its rest place 0.3 below the box's underside.
    void Car(float height)
    {
        chassis = physics->createRigidDynamic(At(0, height, 0));
        PxShape* box = chassis->createShape(PxBoxGeometry(PxVec3{1, 0.25f, 2}), *material, 0x3);
        PxFilterData mark;
        // The box and the wheels' rays carry the same mark, which is what lets the rays out of the
        // body.
        mark.word2 = 1 << 16;
        box->setQueryFilterData(mark);
        PxRigidBodyExt::setMassAndUpdateInertia(*chassis, 100);
        scene->addActor(*chassis);
        actors.push_back(chassis);
        PxVehicleWheelsSimData* data = PxVehicleWheelsSimData::allocate(4);
        const PxVec3 corners[4] = {{-1, -0.55f, 1.5f}, {1, -0.55f, 1.5f}, {-1, -0.55f, -1.5f}, {1, -0.55f, -1.5f}};
        PxVec3 coordinates[4];
        for (uint32_t w = 0; w < 4; ++w)
            coordinates[w] = corners[w];
        float masses[4];
        // Axis 1 is y; the symmetric corners get 25 kg each.
        PxVehicleComputeSprungMasses(4, coordinates, PxVec3{}, 100, 1, masses);
        for (uint32_t w = 0; w < 4; ++w)
        {
            PxVehicleSuspensionData suspension;
            suspension.mSpringStrength = 20000;
            // Above the critical rate for 25 kg on this spring, 2 × sqrt(20000 × 25) ≈ 1414, so a
            // corner settles without bouncing.
            suspension.mSpringDamperRate = 2000;
            suspension.mMaxCompression = suspension.mMaxDroop = 0.15f;
            suspension.mSprungMass = masses[w];
            data->setSuspensionData(w, suspension);
            PxVehicleWheelData wheel;
            wheel.mRadius = 0.4f;
            wheel.mMass = 20;
            // A solid disc, half the mass times the radius squared: 1.6.
            wheel.mMOI = 0.5f * 20 * 0.16f;
            data->setWheelData(w, wheel);
            data->setWheelCentreOffset(w, corners[w]);
            data->setSuspForceAppPointOffset(w, corners[w]);
            data->setTireForceAppPointOffset(w, corners[w]);
            data->setSceneQueryFilterData(w, mark);
        }
        vehicle = PxVehicleNoDrive::allocate(4);
        ASSERT_TRUE(vehicle->setup(physics, chassis, *data));
        // Setup took a copy, so this one can go.
        data->free();
        vehicle->setToRestState();
        vehicle->mWheelsDynData.setTireForceShaderFunction(&LinearTire);
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            PxVehicleWheels* vehicles[1] = {vehicle};
            // The update works from the last rays, so they are cast anew at each step; 8 is the
            // array's size, of which four are used.
            PxVehicleSuspensionRaycasts(batch, 1, vehicles, 8, results);
            PxVehicleWheelQueryResult query{wheels, 4};
            PxVehicleUpdates(0.02f, gravity, *pairs, 1, vehicles, &query);
            scene->simulate(0.02f);
            scene->fetchResults(true);
        }
    }
    PxBatchQueryDesc desc;
    // The batch writes here through the pointer in desc, so the size must match the one given in
    // SetUp.
    PxRaycastQueryResult results[8];
    PxWheelQueryResult wheels[4];
    PxBatchQuery* batch = nullptr;
    PxVehicleDrivableSurfaceToTireFrictionPairs* pairs = nullptr;
    PxRigidDynamic* chassis = nullptr;
    PxVehicleNoDrive* vehicle = nullptr;
};

TEST_F(PhysicsKitVehicleTest, ACarDroppedOnItsWheelsSettlesAtItsRestHeight)
{
    // The box's centre rests 0.55 + 0.4 above the ground: dropped from 0.2 higher.
    Car(1.15f);
    // Three seconds. The tyres start 0.2 above the ground, past the 0.15 droop, so the car first
    // falls free.
    Steps(150);
    EXPECT_NEAR(chassis->getGlobalPose().p.y, 0.95f, 0.03f);
    EXPECT_NEAR(chassis->getLinearVelocity().y, 0.0f, 0.02f);
    for (const PxWheelQueryResult& wheel : wheels)
    {
        EXPECT_FALSE(wheel.isInAir);
        // A quarter of the weight: 100 × 10 / 4.
        EXPECT_NEAR(wheel.suspSpringForce, 250.0f, 10.0f);
        EXPECT_NE(wheel.tireContactActor, chassis) << "the ray passes its own body";
        EXPECT_NEAR(wheel.tireContactNormal.y, 1.0f, 1e-4f);
    }
    // A disabled wheel casts no ray and stands in the air.
    vehicle->mWheelsSimData.disableWheel(2);
    // The body may have fallen asleep by now.
    chassis->wakeUp();
    Steps(1);
    EXPECT_TRUE(wheels[2].isInAir);
    EXPECT_FALSE(wheels[1].isInAir);
}

TEST_F(PhysicsKitVehicleTest, RollingWheelsTakeTheGroundSpeedAndHoldTheBodysLine)
{
    Car(0.95f);
    // A slip angle of about 0.124 rad, so the tyres push back with about 0.62 of their load.
    chassis->setLinearVelocity(PxVec3{0.5f, 0, 4});
    Steps(50);
    const PxVec3 v = chassis->getLinearVelocity();
    // The still wheels take speed from the body as they spin up: each counts as 1.6 / 0.16 = 10
    // kg, giving about 400 / 140 = 2.9 before damping.
    EXPECT_GT(v.z, 2.0f);
    EXPECT_NEAR(v.x, 0.0f, 0.05f) << "the tyres take the sideways drift";
    for (uint32_t w = 0; w < 4; ++w)
        EXPECT_NEAR(vehicle->mWheelsDynData.getWheelRotationSpeed(w) * 0.4f, v.z, 0.1f) << w;
    EXPECT_NE(vehicle->mWheelsDynData.getWheelRotationAngle(0), 0.0f);
}

TEST(PhysicsKitSprungMassTest, MassesSumToTheTotalAndBalanceAboutTheCentre)
{
    struct Case
    {
        std::vector<PxVec3> points;
        std::vector<float> expected;
    };
    // With both points ahead, m1 + 2 × m2 = 0 and m1 + m2 = 100 give 200 and -100, so a negative
    // mass is a valid answer.
    const Case cases[] = {
        {{{0, 0, 0}}, {100}},
        {{{-1, 0, 1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, -1}}, {25, 25, 25, 25}},
        // Nearer the centre carries more: 1 × m1 = 3 × m2.
        {{{0, 0, 1}, {0, 0, -3}}, {75, 25}},
        // Both ahead of the centre: no positive balance exists.
        {{{0, 0, 1}, {0, 0, 2}}, {200, -100}},
        // Three in a row across: the smallest set of the many that balance.
        {{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {100.0f / 3, 100.0f / 3, 100.0f / 3}},
    };
    for (const Case& c : cases)
    {
        std::vector<float> masses(c.points.size());
        PxVehicleComputeSprungMasses(uint32_t(c.points.size()), c.points.data(), PxVec3{}, 100, 1, masses.data());
        for (size_t i = 0; i < masses.size(); ++i)
            EXPECT_NEAR(masses[i], c.expected[i], 1e-3f) << c.points.size() << " points, wheel " << i;
    }
}

TEST_F(PhysicsKitVehicleTest, ABatchRefusesRaysPastItsBufferAndNeedsOne)
{
    PxQueryFilterData filter;
    for (int i = 0; i < 9; ++i)
        batch->raycast(PxVec3{0, 5, 0}, PxVec3{0, -1, 0}, 10, PxHitFlag::eDISTANCE, filter);
    // Only the ninth ray is refused; the eight before it still run.
    EXPECT_EQ(errors.codes.size(), 1u);
    batch->execute();
    EXPECT_TRUE(results[7].hasBlock);
    EXPECT_NEAR(results[7].block.distance, 5.0f, 1e-4f);
    PxBatchQueryDesc empty;
    EXPECT_EQ(scene->createBatchQuery(empty), nullptr);
    EXPECT_EQ(errors.codes.size(), 2u);
}
}  // namespace vehicletest
