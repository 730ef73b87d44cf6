/*
 * Drives whole particle systems, built on real game objects, through a clock the tests control.
 * The fixture creates the job system and installs the clock; System builds a silent system, Burst
 * gives it particles and Frame runs one complete update of all listed systems. Other tests call
 * ParticleSystem::Update directly to step a single system on their own thread. The groups for
 * sub-emitters, simulation and bounds are aliases of the same fixture, so they share its setup and
 * teardown.
 */
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Allocator/MemoryReport.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
// The clock's functions read these two at the time of the call, so assigning them is enough to
// change time. They outlive a test and the fixture does not reset them, so a test that changes the
// fixed step puts it back.
float gDelta = 0.0f;
float gFixedDelta = 0.02f;

class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateJobSystem(2);
        SetParticleSystemClock(ParticleSystemClock{[] { return gDelta; }, [] { return gFixedDelta; }});
    }
    void TearDown() override
    {
        // Jobs may still be working on the systems, so they are waited for before the objects go;
        // the job system itself is destroyed last.
        ParticleSystem::SyncJobs();
        for (GameObject* go : objects)
            DestroyObjectHighLevel(go);
        ResetParticleSystemClock();
        DestroyJobSystem();
    }
    // A system on an active game object, emitting nothing until told to,
    // with particles living `lifetime` seconds.
    ParticleSystem& System(float lifetime = 5.0f, bool active = true)
    {
        GameObject* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        Transform* transform = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        if (active)
            go->Activate();
        // Registered here so that TearDown destroys it; tests need not clean up what they create.
        objects.push_back(go);
        ParticleSystem* system = static_cast<ParticleSystem*>(
            Object::Produce(ClassID_ParticleSystem, 0, kMemBaseObject, kCreateAndRegister));
        system->GetInitialModule().GetLifeTimeCurve().SetScalar(lifetime);
        system->GetEmissionModule().GetEmissionData().rate.SetScalar(0.0f);
        // Has to be set before the awakening below, which would otherwise start the system on an
        // active object.
        system->GetReadOnlyState().playOnAwake = false;
        go->AddComponentInternal(system);
        system->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *system;
    }
    // Begins and ends the update in one call, so the results can be read as soon as it returns.
    static void Frame(float dt)
    {
        gDelta = dt;
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
    // Replaces the system's first burst with one at time 0, so it fires when a cycle starts. Most
    // callers stay well inside the default cycle of 5 s and see it once.
    static void Burst(ParticleSystem& system, uint16_t count)
    {
        ParticleSystemEmissionData& d = system.GetEmissionModule().GetEmissionData();
        d.burstCount = 1;
        d.burstTime[0] = 0.0f;
        d.burstParticleCount[0] = count;
    }
    std::vector<GameObject*> objects;
};

TEST_F(ParticleSystemTest, FramesAreCutIntoEqualStepsOfAtMostThirtyMilliseconds)
{
    // 0.1 needs four parts to stay at or below 0.03, hence 0.025; 0.02 is short enough to remain
    // whole. With the fixed step asked for, the frame's length does not matter.
    EXPECT_FLOAT_EQ(ParticleSystem::GetTimeStep(0.1f, false), 0.025f);
    EXPECT_FLOAT_EQ(ParticleSystem::GetTimeStep(0.02f, false), 0.02f);
    gFixedDelta = 0.015f;
    EXPECT_FLOAT_EQ(ParticleSystem::GetTimeStep(0.1f, true), 0.015f);
    gFixedDelta = 0.02f;

    ParticleSystem& system = System();
    system.Play();
    // Four steps of 0.025 use up the frame, so no time is left pending.
    ParticleSystem::Update(system, 0.1f, false, false);
    EXPECT_FLOAT_EQ(system.GetState().systemTime, 0.1f);
    EXPECT_NEAR(system.GetState().pendingTime, 0.0f, 1e-6f);

    // Speed scales the frame's time, so at 0 the clock stands still although the system goes on
    // playing.
    system.GetReadOnlyState().speed = 0.0f;
    ParticleSystem::Update(system, 0.1f, false, false);
    EXPECT_FLOAT_EQ(system.GetState().systemTime, 0.1f);
}

TEST_F(ParticleSystemTest, ATinyFrameRunsNoPhase)
{
    ParticleSystem& system = System();
    Burst(system, 3);
    system.Play();
    // Far below the length at which an update starts work, so no jobs may be pending after the
    // begin phase.
    gDelta = 0.00005f;
    ParticleSystem::BeginUpdateAll();
    EXPECT_FALSE(GetParticleSystemManager().jobsPending);
    ParticleSystem::SyncJobs();
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_EQ(system.GetState().systemTime, 0.0f);
    // The skipped frame must not have used up the burst at time 0: it fires in the first frame of
    // normal length.
    Frame(0.02f);
    EXPECT_EQ(system.GetParticleCount(), 3);
}

TEST_F(ParticleSystemTest, ADelayedOneShotEmitsFromItsDelayStopsAtItsLengthAndLeavesTheList)
{
    ParticleSystem& system = System(0.2f);
    ParticleSystemReadOnlyState& ro = system.GetReadOnlyState();
    ro.looping = false;
    ro.lengthInSec = 1.0f;
    ro.startDelay = 0.5f;
    system.GetEmissionModule().GetEmissionData().rate.SetScalar(50.0f);
    system.Play();
    // 24 frames of 0.02 make 0.48 s, just short of the delay of 0.5.
    for (int frame = 0; frame < 24; ++frame)
    {
        Frame(0.02f);
        ASSERT_EQ(system.GetParticleCount(), 0) << frame;
    }
    // The 25th frame ends right at the delay, where rounding may decide either way, so particles
    // are expected after the 26th, at 0.52 s.
    Frame(0.02f);
    Frame(0.02f);
    EXPECT_GT(system.GetParticleCount(), 0);
    int frames = 0;
    // The frame limit makes a system that does not stop fail the checks below instead of hanging
    // the test.
    while (!system.GetState().emissionStopped && frames < 100)
    {
        Frame(0.02f);
        ++frames;
    }
    EXPECT_NEAR(system.GetState().systemTime, 1.0f, 1e-4f);
    EXPECT_TRUE(system.GetState().restartPending);
    // Emission has ended, but particles living 0.2 s remain, and they still need updates. The
    // system leaves the list once the last one is gone.
    EXPECT_TRUE(system.IsListed());
    while (system.GetParticleCount() > 0 && frames < 200)
    {
        Frame(0.02f);
        ++frames;
    }
    EXPECT_FALSE(system.IsListed());
    EXPECT_FALSE(system.GetState().isPlaying);
}

TEST_F(ParticleSystemTest, EmissionStopsAtMaxNumParticles)
{
    ParticleSystem& system = System();
    system.GetInitialModule().SetMaxNumParticles(10);
    Burst(system, 25);
    system.Play();
    Frame(0.02f);
    EXPECT_EQ(system.GetParticleCount(), 10);
}

TEST_F(ParticleSystemTest, ParticlesBornEarlyInALongFrameStartWhereTheEmitterWas)
{
    ParticleSystem& system = System();
    system.GetReadOnlyState().moveWithTransform = false;
    // Without a shape and with a start speed of 0, the particle's position depends on the
    // emitter's movement alone.
    system.GetShapeModule().SetEnabled(false);
    system.GetInitialModule().GetSpeedCurve().SetScalar(0.0f);
    Burst(system, 1);
    system.Play();
    Transform& transform = *system.QueryComponent<Transform>();
    const float dt = 0.075f;  // three steps of 0.025
    // 0.75 units in 0.075 s is a velocity of 10. The particle is expected at 0.75 - 0.5 = 0.25,
    // which is where the emitter was at the end of the first step.
    transform.SetPosition(Vector3f(0.75f, 0.0f, 0.0f));
    Frame(dt);
    ASSERT_EQ(system.GetParticleCount(), 1);
    // Born in the first step with f = 0 (a burst): −v·(0 + 2)·step from the
    // emitter's position at the end of the frame.
    EXPECT_NEAR(system.GetParticles().position[0].x, 0.75f - 10.0f * 2.0f * 0.025f, 1e-4f);
}

TEST_F(ParticleSystemTest, PlayWhilePlayingRestartsTheCycleAndKeepsParticles)
{
    ParticleSystem& system = System();
    Burst(system, 4);
    system.GetReadOnlyState().startDelay = 0.25f;
    system.Play();
    // This frame outlasts the delay of 0.25, so the clock is running and the burst has fired
    // before Play is called again.
    Frame(0.3f);
    Frame(0.1f);
    ASSERT_EQ(system.GetParticleCount(), 4);
    system.Play();
    EXPECT_EQ(system.GetState().systemTime, 0.0f);
    EXPECT_EQ(system.GetState().loopCount, 0);
    // The delay is armed again in full, and the particles of the interrupted cycle live on.
    EXPECT_FLOAT_EQ(system.GetState().delayRemaining, 0.25f);
    EXPECT_EQ(system.GetParticleCount(), 4);
}

TEST_F(ParticleSystemTest, ASubEmitterOnlyListsItselfOnPlay)
{
    ParticleSystem& system = System();
    system.GetReadOnlyState().startDelay = 1.0f;
    // Marked by hand, without a parent. Play then leaves out the restart: the time of 0.5 survives
    // and the start delay of 1 is not loaded.
    system.GetState().isSubEmitter = true;
    system.GetState().systemTime = 0.5f;
    system.Play();
    EXPECT_TRUE(system.IsListed());
    EXPECT_TRUE(system.GetState().isPlaying);
    EXPECT_EQ(system.GetState().systemTime, 0.5f);
    EXPECT_EQ(system.GetState().delayRemaining, 0.0f);
}

TEST_F(ParticleSystemTest, AnInactiveSystemIsNotPlayedAtLoad)
{
    ParticleSystem& inactive = System(5.0f, false);
    inactive.GetReadOnlyState().playOnAwake = true;
    // System has awakened it once with playOnAwake off, so this second awakening is the one under
    // test.
    inactive.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_FALSE(inactive.IsListed());
    EXPECT_FALSE(inactive.GetState().isPlaying);

    ParticleSystem& active = System();
    active.GetReadOnlyState().playOnAwake = true;
    active.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_TRUE(active.IsListed());
}

TEST_F(ParticleSystemTest, ReadingInvalidatesTheProceduralPathAndKeepsTheModules)
{
    ParticleSystem& source = System();
    source.GetInitialModule().SetMaxNumParticles(77);
    source.GetReadOnlyState().lengthInSec = 3.0f;
    source.GetVelocityModule().SetEnabled(true);
    const std::vector<uint8_t> bytes = transfertest::Write(source);
    // A new system with default settings, so the values checked below can come only from the
    // bytes.
    ParticleSystem& read = System();
    transfertest::Read(read, bytes);
    EXPECT_TRUE(read.GetState().proceduralInvalidated);
    EXPECT_TRUE(read.GetState().proceduralCapable);
    EXPECT_EQ(read.GetInitialModule().GetMaxNumParticles(), 77);
    EXPECT_EQ(read.GetReadOnlyState().lengthInSec, 3.0f);
    EXPECT_TRUE(read.GetVelocityModule().GetEnabled());
    // Writing the read system again gives the same bytes, which covers the settings not checked
    // one by one above.
    EXPECT_EQ(transfertest::Write(read), bytes);
    // LUDRA_PARTICLE_CORPUS=<folder> also writes the fuzz target's seed of a
    // whole system: the byte 15, then the stored form.
    if (const char* folder = std::getenv("LUDRA_PARTICLE_CORPUS"))
    {
        FILE* file = std::fopen((std::string(folder) + "/ParticleSystem").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputc(15, file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

TEST_F(ParticleSystemTest, ProceduralSupportFollowsTheSettings)
{
    ParticleSystem& system = System();
    EXPECT_TRUE(ParticleSystem::DetermineSupportsProcedural(system));
    system.GetReadOnlyState().moveWithTransform = false;
    EXPECT_FALSE(ParticleSystem::DetermineSupportsProcedural(system));
    // Put back first, so that the clamp module alone accounts for the next refusal.
    system.GetReadOnlyState().moveWithTransform = true;
    system.GetClampVelocityModule().SetEnabled(true);
    EXPECT_FALSE(ParticleSystem::DetermineSupportsProcedural(system));
}

TEST_F(ParticleSystemTest, AnEmptyStoreHasAZeroBox)
{
    ParticleSystem& system = System();
    // With no particles to enclose, the box has to collapse to the origin.
    system.Clear(true);
    EXPECT_EQ(system.GetState().bounds.GetMin(), Vector3f::zero);
    EXPECT_EQ(system.GetState().bounds.GetMax(), Vector3f::zero);
}
}  // namespace

namespace
{
using SubEmitterTest = ParticleSystemTest;

TEST_F(SubEmitterTest, TargetsAreListedByKindInSlotOrder)
{
    ParticleSystem& parent = System();
    ParticleSystem& child = System();
    parent.SetSubEmitter(5, &child);  // "subEmitterDeath1"
    ParticleSystem* kind[2] = {};
    // Slot 5 is the second death slot, yet its target comes first in the list: the empty slot
    // before it leaves no gap.
    EXPECT_EQ(parent.GetSubModule().GetSubEmitterPtrs(kParticleSystemSubTypeDeath, kind), 1);
    EXPECT_EQ(kind[0], &child);
    EXPECT_EQ(parent.GetSubModule().GetSubEmitterTypeCount(kParticleSystemSubTypeBirth), 0);
    // A kind that does not exist counts as having no targets instead of reading past the slots.
    EXPECT_EQ(parent.GetSubModule().GetSubEmitterTypeCount(7), 0);
    ParticleSystem* all[SubModule::kSlotCount];
    EXPECT_EQ(parent.GetSubModule().GetSubEmitterPtrs(all), 1);
    EXPECT_EQ(all[0], &child);
}

TEST_F(SubEmitterTest, TheCommandBufferCoversEveryParticleOfTheFrame)
{
    ParticleSystem& parent = System();
    parent.GetParticles().array_resize(200);
    // One step of 0.02 without births: 200 commands for the step, 200 more and 5 in reserve.
    EXPECT_EQ(ParticleSystem::CalculateMaximumSubEmitterEmitCount(parent, parent.GetState(), 0.02f, false), 405);
}

TEST_F(SubEmitterTest, ADeathBurstStartsItsCountPerDyingParticle)
{
    // A lifetime shorter than a frame: the particles are still there at the end of the frame that
    // bears them and die in the next.
    ParticleSystem& parent = System(0.01f);
    Burst(parent, 3);
    ParticleSystem& child = System();
    Burst(child, 5);
    parent.GetSubModule().SetEnabled(true);
    parent.SetSubEmitter(4, &child);
    parent.Play();
    Frame(0.02f);
    ASSERT_EQ(parent.GetParticleCount(), 3);
    Frame(0.02f);
    EXPECT_EQ(parent.GetParticleCount(), 0);
    // Three dying particles start the child's burst of five each. The child was not played itself;
    // the emission put it on the update list.
    EXPECT_EQ(child.GetParticleCount(), 15);
    EXPECT_TRUE(child.IsListed());
    EXPECT_TRUE(child.GetState().isSubEmitter);
}

TEST_F(SubEmitterTest, ABirthSubEmitterRunsOnEachParentParticlesClockAfterItsDelay)
{
    ParticleSystem& parent = System();
    Burst(parent, 1);
    ParticleSystem& child = System();
    child.GetEmissionModule().GetEmissionData().rate.SetScalar(10.0f);
    child.GetReadOnlyState().startDelay = 0.5f;
    parent.GetSubModule().SetEnabled(true);
    parent.SetSubEmitter(0, &child);
    parent.Play();
    // 20 frames are 0.4 s, less than the child's delay of 0.5 s, so the parent's particle has not
    // started anything yet.
    for (int i = 0; i < 20; ++i)
        Frame(0.02f);
    ASSERT_EQ(parent.GetParticleCount(), 1);
    EXPECT_EQ(child.GetParticleCount(), 0);
    for (int i = 0; i < 50; ++i)
        Frame(0.02f);
    // About 0.9 s of the child's rate past the delay.
    EXPECT_GE(child.GetParticleCount(), 8);
    // After 70 frames, or 1.4 s, 0.9 s at 10 per second gives 9 particles; one either way is
    // allowed for rounding.
    EXPECT_LE(child.GetParticleCount(), 10);
    EXPECT_TRUE(child.GetState().isSubEmitter);
}

TEST_F(SubEmitterTest, EmittedParticlesLeaveAlongTheParentsVelocity)
{
    // One direction per axis. Along z the usual up vector would be parallel to the direction, so
    // that case exercises the choice of another one.
    for (const Vector3f& velocity : {Vector3f(0, 2, 0), Vector3f(0, 0, 3), Vector3f(1, 0, 0)})
    {
        ParticleSystem& child = System();
        child.GetShapeModule().SetEnabled(false);
        child.GetInitialModule().GetSpeedCurve().SetScalar(1.0f);
        // The members not set below are zero. With no time alive the particle is not stepped after
        // its start and still sits at the command's position. The child is at the origin, so its
        // own space and the world agree.
        SubEmitterEmitCommand command{};
        command.position = Vector3f(1, 2, 3);
        command.velocity = velocity;
        command.amount = 1;
        command.deltaTime = 0.02f;
        ParticleSystem::Emit(child, command, kParticleSystemEmitLive);
        ASSERT_EQ(child.GetParticleCount(), 1);
        const Vector3f v = child.GetParticles().velocity[0];
        // The start speed is 1, so the projection on the unit direction reaches 1 when the
        // particle leaves along it.
        EXPECT_NEAR(Dot(v, velocity / Magnitude(velocity)), 1.0f, 1e-4f) << velocity.x << velocity.y << velocity.z;
        EXPECT_NEAR(Magnitude(child.GetParticles().position[0] - Vector3f(1, 2, 3)), 0.0f, 1e-4f);
    }
}

TEST_F(SubEmitterTest, TheFramesTargetTablesLeaveNoCurvesBehind)
{
    // Each frame copies every target's emission settings, whose rate curve
    // owns its keys, into the tables; the keys go back when the tables do.
    // (On the caller's thread: the job queue's pools may grow meanwhile.)
    ParticleSystem& parent = System();
    ParticleSystem& birth = System();
    ParticleSystem& death = System();
    parent.GetSubModule().SetEnabled(true);
    parent.SetSubEmitter(0, &birth);
    parent.SetSubEmitter(4, &death);
    parent.Play();
    // One update before measuring lets memory that is kept between frames be allocated, so that it
    // does not count as growth.
    ParticleSystem::Update(parent, 0.02f, false, false);
    const size_t before = GetHeapBytesInUse();
    for (int i = 0; i < 20; ++i)
        ParticleSystem::Update(parent, 0.02f, false, false);
    // Building the tables sets this flag, so it proves that entries were really made and the equal
    // byte counts mean something.
    EXPECT_TRUE(death.GetState().isSubEmitter);
    EXPECT_EQ(GetHeapBytesInUse(), before);
}

TEST_F(SubEmitterTest, TargetsLeadingBackToTheirSystemAreRefused)
{
    ParticleSystem& a = System();
    ParticleSystem& b = System();
    ParticleSystem& c = System();
    // The shortest cycle: a system that is its own sub-emitter.
    a.SetSubEmitter(0, &a);
    EXPECT_TRUE(a.GetSubModule().GetSlot(0).IsNull());
    a.SetSubEmitter(0, &b);
    b.SetSubEmitter(2, &c);
    // Would close a -> b -> c -> a. Only this last link is refused; the two before it stay.
    c.SetSubEmitter(4, &a);
    EXPECT_TRUE(c.GetSubModule().GetSlot(4).IsNull());
    EXPECT_EQ(b.GetSubModule().GetSlot(2).GetInstanceID(), c.GetInstanceID());
    // Loaded with the cycle in place: the awakening system drops its slot.
    c.GetSubModule().SetSlot(4, &a);
    // The walk from slot 0 passes b and c and comes back to a, so it is a's own slot that is
    // emptied.
    a.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_TRUE(a.GetSubModule().GetSlot(0).IsNull());
}
}  // namespace

namespace
{
using SimulateTest = ParticleSystemTest;

TEST_F(SimulateTest, SimulatingWithoutRestartRunsFixedStepsAndPauses)
{
    // 1/64 is exact in binary, so 64 steps add up to exactly 1 and no rest is left pending.
    gFixedDelta = 0.015625f;
    ParticleSystem& system = System();
    system.Play();
    system.Simulate(1.0f, false);
    EXPECT_FLOAT_EQ(system.GetState().systemTime, 1.0f);
    EXPECT_EQ(system.GetState().pendingTime, 0.0f);
    // Simulate leaves the system paused and off the update list, even though it was playing
    // before.
    EXPECT_FALSE(system.GetState().isPlaying);
    EXPECT_FALSE(system.IsListed());
    gFixedDelta = 0.02f;
}

TEST_F(SimulateTest, PrewarmSimulatesTheLastLifetimeOfTheCycleBefore)
{
    ParticleSystem& system = System(2.0f);
    system.GetReadOnlyState().prewarm = true;
    system.GetReadOnlyState().lengthInSec = 5.0f;
    system.GetEmissionModule().GetEmissionData().rate.SetScalar(10.0f);
    float simulateTime = 0.0f;
    // A cycle of 5 s and a lifetime of 2 s: whatever was born before second 3 is dead by the end,
    // so simulating from 3 to 5 is enough.
    ASSERT_TRUE(system.ComputePrewarmStartParameters(simulateTime, 0.0f));
    EXPECT_FLOAT_EQ(simulateTime, 2.0f);
    EXPECT_FLOAT_EQ(system.GetState().systemTime, 3.0f);
    const float accumulator = system.GetState().emissionState.accumulator;
    EXPECT_GT(accumulator, 0.0f);
    EXPECT_LE(accumulator, 1.0001f);

    system.Play(true);
    EXPECT_EQ(system.GetState().systemTime, 0.0f);
    EXPECT_EQ(system.GetState().emissionState.accumulator, 0.0f);
    // 2 s at a rate of 10 give about 20 particles; the bound leaves room for those at the edges of
    // the stretch.
    EXPECT_GT(system.GetParticleCount(), 10);
}

TEST_F(SimulateTest, RestartingPastTheEndOfAOneShotFinishesIt)
{
    ParticleSystem& system = System(1.0f);
    system.GetReadOnlyState().looping = false;
    system.GetReadOnlyState().lengthInSec = 1.0f;
    Burst(system, 3);
    // The burst fires at 0 and its particles live 1 s, so both the cycle and the particles are
    // over well before 2.5 s.
    system.Simulate(2.5f, true);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_TRUE(system.GetState().restartPending);
    EXPECT_TRUE(system.GetState().emissionStopped);
}

TEST_F(SimulateTest, TheStartDelayConsumesTheFirstPartOfTheTime)
{
    ParticleSystem& system = System();
    system.GetReadOnlyState().startDelay = 1.0f;
    Burst(system, 3);
    // The whole 0.4 s goes into the delay of 1 s. 0.6 s remains, and the burst at time 0 has not
    // fired.
    system.Simulate(0.4f, true);
    EXPECT_FLOAT_EQ(system.GetState().delayRemaining, 0.6f);
    EXPECT_EQ(system.GetParticleCount(), 0);
}

TEST_F(SimulateTest, SubEmitterChainsLengthenTheSimulatedStretch)
{
    ParticleSystem& a = System(2.0f);
    ParticleSystem& b = System(1.0f);
    ParticleSystem& c = System(3.0f);
    a.SetSubEmitter(0, &b);
    b.SetSubEmitter(4, &c);
    // The lifetimes add up along the chain, 2 + 1 + 3, whether a link is a birth or a death slot.
    EXPECT_FLOAT_EQ(a.CalculateSubEmitterMaximumLifeTime(2.0f), 6.0f);
}
}  // namespace

namespace
{
using BoundsTest = ParticleSystemTest;

TEST_F(BoundsTest, AStretchedParticlesTailIsInsideTheBox)
{
    ParticleSystem& system = System();
    system.AddParticleSystemRenderer();
    ParticleSystemRenderer* renderer = system.QueryComponent<ParticleSystemRenderer>();
    ASSERT_NE(renderer, nullptr);
    ParticleSystemParticles& ps = system.GetParticles();
    particletest::MakeStore(ps, 2);
    // The first particle moves by its own velocity and the second by its module velocity, so the
    // box has to take both into account.
    ps.velocity[0] = Vector3f(0.0f, 0.0f, 4.0f);
    ps.position[1] = Vector3f(1.0f, 0.0f, 0.0f);
    ps.moduleVelocity[1] = Vector3f(0.0f, -2.0f, 0.0f);
    renderer->GetData().velocityScale = 0.5f;
    renderer->GetData().lengthScale = 2.0f;
    // The box of the particles themselves, not the settings'.
    system.GetState().proceduralInvalidated = true;
    // The margin is the start size's 0.71 on every side.
    for (bool stretched : {false, true})
    {
        // The billboard pass shows the plain box of the same particles, so the difference in the
        // stretched pass comes from the tails alone.
        renderer->GetData().renderMode = stretched ? kRenderStretchedBillboard : kRenderCameraBillboard;
        ParticleSystem::UpdateBounds(system, ps, system.GetState());
        const MinMaxAABB& box = system.GetState().bounds;
        // Tails at (0, 0, 0) - (0, 0, 4) × (0.5 + 2 / 4) and (1, 0, 0) + (0, 2, 0) × (0.5 + 2 / 2).
        EXPECT_FLOAT_EQ(box.GetMin().z, stretched ? -4.71f : -0.71f);
        EXPECT_FLOAT_EQ(box.GetMax().y, stretched ? 3.71f : 0.71f);
        // Neither particle moves along x, so this side is 1 + 0.71 in both modes.
        EXPECT_FLOAT_EQ(box.GetMax().x, 1.71f);
    }
}

TEST_F(BoundsTest, TheProceduralBoxHoldsEveryStepwisePosition)
{
    // Each seed gives other random directions, so that the box is tried against many sets of
    // particles.
    for (uint32_t seed = 1; seed <= 100; ++seed)
    {
        ParticleSystem& system = System(1.0f);
        system.GetReadOnlyState().randomSeed = seed;
        system.GetEmissionModule().GetEmissionData().rate.SetScalar(40.0f);
        system.GetInitialModule().GetSpeedCurve().SetScalar(5.0f);
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.SetEnabled(true);
        velocity.GetXCurve().SetScalar(1.5f);
        velocity.GetYCurve().SetScalar(-0.5f);
        // Awakened again after the settings changed, so that procedural support is judged by the
        // modules now in use.
        system.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // Without this the loop could pass on a box measured from the particles, which would say
        // nothing about the one derived from the settings.
        ASSERT_TRUE(ParticleSystem::CheckSupportsProcedural(system));
        system.Play();
        // 30 frames of 0.05 s make 1.5 s, more than the lifetime of 1 s, so the box is checked
        // both while the store fills and while particles die.
        for (int frame = 0; frame < 30; ++frame)
        {
            ParticleSystem::Update(system, 0.05f, false, false);
            const MinMaxAABB& box = system.GetState().bounds;
            const ParticleSystemParticles& ps = system.GetParticles();
            for (size_t i = 0; i < ps.array_size(); ++i)
            {
                const Vector3f& p = ps.position[i];
                ASSERT_TRUE(p.x >= box.GetMin().x && p.y >= box.GetMin().y && p.z >= box.GetMin().z &&
                            p.x <= box.GetMax().x && p.y <= box.GetMax().y && p.z <= box.GetMax().z)
                    << "seed " << seed << " frame " << frame << " particle " << i;
            }
        }
        // Removes the component of this round; its game object stays in the fixture's list until
        // TearDown.
        DestroyObjectHighLevel(&system);
    }
}
}  // namespace

TEST_F(ParticleSystemTest, AStoredSpeedCannotMakeAnUpdateEndless)
{
    // With the fixed step a stretch this long does not even shrink when a
    // step is taken off it.
    for (bool fixedStep : {false, true})
    {
        ParticleSystem& system = System();
        // 0.02 s become a stretch of 2e10 s. Floats of that size lie 2048 apart, so subtracting a
        // step of 0.02 changes nothing.
        system.GetReadOnlyState().speed = 1e12f;
        system.Play();
        ParticleSystem::Update(system, 0.02f, fixedStep, false);
        // The part that was not simulated must be dropped: carried over, it would burden the next
        // update as well.
        EXPECT_EQ(system.GetState().pendingTime, 0.0f) << fixedStep;
        ParticleSystem::Update(system, 0.02f, fixedStep, false);
        EXPECT_EQ(system.GetState().pendingTime, 0.0f) << fixedStep;
    }
}

TEST_F(ParticleSystemTest, EveryParticleOfALargeStoreMovesByItsVelocityAndTheModules)
{
    // More particles than the step takes in one block and no multiple of
    // four, every seventh dying within the step: each survivor moves by
    // exactly (velocity + module velocity) x dt and holds this step's module
    // velocity, whether the step stores a constant module velocity itself
    // (velocity module alone), the module does (rotation by speed reads it
    // between them) or there is none.
    struct Case
    {
        bool velocity;
        bool rotationBySpeed;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}})
    {
        ParticleSystem& system = System();
        system.GetReadOnlyState().moveWithTransform = true;
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.SetEnabled(c.velocity);
        velocity.GetXCurve().SetScalar(0.5f);
        velocity.GetYCurve().SetScalar(2.0f);
        velocity.GetZCurve().SetScalar(-1.25f);
        system.GetRotationBySpeedModule().SetEnabled(c.rotationBySpeed);
        system.Play();
        ParticleSystemParticles& ps = system.GetParticles();
        const size_t n = 2 * ParticleSystem::kSimulationBlock + 503;
        particletest::MakeStore(ps, n);
        std::vector<Vector3f> start(n), startVelocity(n);
        size_t dying = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const float f = float(i);
            // Positions and velocities differ from particle to particle, so one that got its
            // neighbour's values is noticed.
            ps.position[i] = start[i] = Vector3f(0.25f * f, -f, 1.0f / (f + 1.0f));
            ps.velocity[i] = startVelocity[i] = Vector3f(0.001f * f, 3.0f, -0.5f * f);
            // A leftover value that the step has to replace, also when no module supplies a
            // velocity.
            ps.moduleVelocity[i] = Vector3f(7, 7, 7);
            const bool dies = i % 7 == 3;
            dying += dies;
            // 0.01 ends within the step of 0.02, while 10 is far from ending.
            ps.lifetime[i] = ps.startLifetime[i] = dies ? 0.01f : 10.0f;
        }
        ParticleSystem::Update(system, 0.02f, false, false);
        ASSERT_EQ(size_t(system.GetParticleCount()), n - dying);
        const Vector3f m = c.velocity ? Vector3f(0.5f, 2.0f, -1.25f) : Vector3f::zero;
        size_t wrong = 0, firstWrong = 0;
        for (size_t j = 0; j < ps.array_size(); ++j)
        {
            // Removing the dead may reorder the store, so a survivor is traced to its start values
            // by its seed. This relies on MakeStore giving particle i the seed i + 1.
            const size_t k = ps.randomSeed[j] - 1;
            // Compared exactly and not within a tolerance: the expected values repeat the step's
            // arithmetic, so any other order of operations shows up.
            const bool right = k % 7 != 3 && ps.moduleVelocity[j] == m && ps.lifetime[j] == 10.0f - 0.02f &&
                               ps.position[j] == start[k] + (startVelocity[k] + m) * 0.02f;
            // Counts every mismatch but remembers the first, so a broken block gives one message
            // instead of thousands.
            if (!right && wrong++ == 0)
                firstWrong = k;
        }
        EXPECT_EQ(wrong, 0u) << c.velocity << c.rotationBySpeed << " first at " << firstWrong;
    }
}

TEST_F(ParticleSystemTest, AConstantModuleVelocityReachesEveryParticleWhateverChangesBetweenSteps)
{
    // Births, deaths, a sort's swaps and the module changing its value,
    // switching off or turning random for a frame: after each step every
    // particle holds the module velocity of that step.
    ParticleSystem& system = System(0.1f);
    system.GetReadOnlyState().moveWithTransform = true;
    // 40 births per frame and a lifetime of 0.1 s, or five frames, keep births and deaths going at
    // the same time.
    system.GetEmissionModule().GetEmissionData().rate.SetScalar(2000.0f);
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.SetEnabled(true);
    velocity.GetXCurve().SetScalar(1.0f);
    velocity.GetYCurve().SetScalar(2.0f);
    velocity.GetZCurve().SetScalar(3.0f);
    system.Play();
    ParticleSystemParticles& ps = system.GetParticles();
    for (int frame = 0; frame < 24; ++frame)
    {
        bool random = false;
        switch (frame)
        {
        case 8: velocity.GetXCurve().SetScalar(-4.0f); break;
        case 11: velocity.SetEnabled(false); break;
        case 12: velocity.SetEnabled(true); break;
        case 15:
            // With two constants the y value varies by particle, so this frame has no single
            // expected value. The next one does, and must show nothing left of the random values.
            velocity.GetYCurve().SetMinMaxState(kMMCTwoConstants);
            random = true;
            break;
        case 16: velocity.GetYCurve().SetMinMaxState(kMMCScalar); break;
        case 19:
            for (size_t i = 0; i + 1 < ps.array_size(); i += 2)
                ps.element_swap(i, ps.array_size() - 1 - i);
            break;
        default: break;
        }
        ParticleSystem::Update(system, 0.02f, false, false);
        // One frame's births alone are 40, so the check below cannot pass on an almost empty
        // store.
        ASSERT_GE(ps.array_size(), 40u) << frame;
        if (random)
            continue;
        // Frame 11 runs with the module off and expects zero. The new x of -4 holds from frame 8
        // on, through the switch off and on again.
        const Vector3f want = !velocity.GetEnabled() ? Vector3f::zero
                              : frame < 8            ? Vector3f(1, 2, 3)
                                                     : Vector3f(-4, 2, 3);
        size_t wrong = 0;
        for (size_t i = 0; i < ps.array_size(); ++i)
            wrong += !(ps.moduleVelocity[i] == want);
        EXPECT_EQ(wrong, 0u) << frame << " of " << ps.array_size();
    }
}

TEST_F(ParticleSystemTest, TheModuleVelocityHoldsOnlyThisStepsModules)
{
    // The velocity module sets the module velocity the initial module left
    // uncleared; with the force module on too (a force of zero) the values
    // are the same.
    for (bool alone : {true, false})
    {
        ParticleSystem& system = System();
        system.GetReadOnlyState().moveWithTransform = true;
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.SetEnabled(true);
        velocity.GetXCurve().SetScalar(1.0f);
        velocity.GetYCurve().SetScalar(0.0f);
        velocity.GetZCurve().SetScalar(0.0f);
        ForceModule& force = system.GetForceModule();
        force.SetEnabled(!alone);
        // A force of zero adds nothing, so both rounds must end in the same numbers although
        // different modules take part.
        for (MinMaxCurve* axis : {&force.GetXCurve(), &force.GetYCurve(), &force.GetZCurve()})
            axis->SetScalar(0.0f);
        system.Play();
        ParticleSystemParticles& ps = system.GetParticles();
        particletest::MakeStore(ps, 3);
        for (int i = 0; i < 3; ++i)
            ps.lifetime[i] = ps.startLifetime[i] = 10.0f;
        // One dies in the second step and goes; the others move by the
        // module's velocity only.
        ps.lifetime[2] = 0.03f;
        // A stale value, which would move this particle visibly if the step added to it instead of
        // replacing it.
        ps.moduleVelocity[1] = Vector3f(5, 5, 5);
        for (int frame = 0; frame < 2; ++frame)
            ParticleSystem::Update(system, 0.02f, false, false);
        ASSERT_EQ(system.GetParticleCount(), 2) << alone;
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(ps.moduleVelocity[i], Vector3f(1, 0, 0)) << alone << i;
            // Two steps of 0.02 at a module velocity of 1.
            EXPECT_NEAR(ps.position[i].x, 0.04f, 1e-6f) << alone << i;
            EXPECT_EQ(ps.position[i].y, 0.0f) << alone << i;
        }
        velocity.SetEnabled(false);
        ParticleSystem::Update(system, 0.02f, false, false);
        // With the module off, its last value must not linger: the velocity is zero again and the
        // particle stays at 0.04.
        EXPECT_EQ(ps.moduleVelocity[0], Vector3f::zero) << alone;
        EXPECT_NEAR(ps.position[0].x, 0.04f, 1e-6f) << alone;
    }
}
