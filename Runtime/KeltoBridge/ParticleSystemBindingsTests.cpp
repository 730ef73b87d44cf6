/*
 * Tests the script wrapper of a particle system against the native system while its update jobs
 * are pending. The fixture adds a job system and a fixed clock to the bridge's environment and
 * builds each system by hand. One test begins a frame, calls through the wrapper and checks that
 * the call waited for the jobs; another destroys the native system and expects the wrapper to
 * raise. The last covers the script-side particle value and needs no fixture.
 */
#include "LudraEngine/ParticleSystem.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
// The particle classes join the ones the bridge's environment registers.
const bool gParticlesInstalled = (InstallParticleSystemModule(), true);

class ScriptParticleSystemTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        CreateJobSystem(2);
        // A constant step of 0.02 makes the frames independent of real time.
        SetParticleSystemClock(ParticleSystemClock{[] { return 0.02f; }, [] { return 0.02f; }});
    }
    void TearDown() override
    {
        // The jobs are finished first, since they may still work on systems that the base
        // tear-down destroys. The job system itself goes last, once nothing is left to wait on it.
        ParticleSystem::SyncJobs();
        BridgeTest::TearDown();
        ResetParticleSystemClock();
        DestroyJobSystem();
    }
    ::ParticleSystem& System()
    {
        GameObject* go = NewGameObject(true);
        auto* system =
            static_cast<::ParticleSystem*>(Object::Produce(ClassID_ParticleSystem, 0, kMemBaseObject, kCreateAndRegister));
        system->GetInitialModule().GetLifeTimeCurve().SetScalar(2.5f);
        // A rate of 100 over a step of 0.02 comes to 2 particles, enough for the test to expect
        // some after one frame.
        system->GetEmissionModule().GetEmissionData().rate.SetScalar(100.0f);
        // Keeps the system still until a test calls Play.
        system->GetReadOnlyState().playOnAwake = false;
        go->AddComponentInternal(system);
        // Comes after the curves, the flag and the owner are set, so the system already has them
        // when it wakes.
        system->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *system;
    }
    static LudraEngine::ParticleSystem* Wrapper(::ParticleSystem& system)
    {
        return Kelto::Cast<LudraEngine::ParticleSystem>(Scripting::ScriptingWrapperFor(&system));
    }
};
}  // namespace

TEST_F(ScriptParticleSystemTest, ScriptsSwitchEmissionAndReadTheStartLifetimeAfterTheFramesJobs)
{
    // The initialiser installs the module and then yields true, so a true value shows that the
    // installation ran.
    ASSERT_TRUE(gParticlesInstalled);
    ::ParticleSystem& system = System();
    LudraEngine::ParticleSystem* wrapper = Wrapper(system);
    ASSERT_NE(wrapper, nullptr);
    system.Play();

    ParticleSystem::BeginUpdateAll();
    // Without pending jobs the check after the getter would prove nothing about waiting.
    ASSERT_TRUE(GetParticleSystemManager().jobsPending);
    EXPECT_EQ(wrapper->get_startLifetime(), 2.5f);
    EXPECT_FALSE(GetParticleSystemManager().jobsPending) << "the jobs were waited for";
    EXPECT_GT(system.GetParticleCount(), 0) << "and their particles merged";
    ParticleSystem::EndUpdateAll();

    // A second frame is needed because the getter has already waited for the first one's jobs.
    ParticleSystem::BeginUpdateAll();
    ASSERT_TRUE(GetParticleSystemManager().jobsPending);
    wrapper->set_enableEmission(false);
    EXPECT_FALSE(GetParticleSystemManager().jobsPending);
    EXPECT_FALSE(system.GetEnableEmission());
    // Switching emission off is also expected to mark the procedural state as invalid.
    EXPECT_TRUE(system.GetState().proceduralInvalidated);
    ParticleSystem::EndUpdateAll();
}

TEST_F(ScriptParticleSystemTest, ADestroyedSystemsWrapperRaisesNullReference)
{
    ::ParticleSystem& system = System();
    // The wrapper is fetched while the system is alive, and then outlives it.
    LudraEngine::ParticleSystem* wrapper = Wrapper(system);
    DestroyObjectHighLevel(&system);
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { wrapper->get_startLifetime(); }), "NullReferenceException");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { wrapper->set_enableEmission(true); }), "NullReferenceException");
}

TEST(ScriptParticleTest, AParticleKeepsEveryValueWrittenToIt)
{
    // The scalar values all differ, so a setter that wrote to another scalar's storage would show
    // up in the getters below.
    LudraEngine::Particle particle {};
    particle.set_energy(2.5f);
    particle.set_startEnergy(4.0f);
    particle.set_size(0.5f);
    particle.set_rotation(90.0f);
    particle.set_angularVelocity(-3.0f);
    particle.set_position(LudraEngine::Vector3(1, 2, 3));
    particle.set_velocity(LudraEngine::Vector3(-1, 0, 1));
    particle.set_color(LudraEngine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(particle.get_energy(), 2.5f);
    EXPECT_EQ(particle.get_startEnergy(), 4.0f);
    EXPECT_EQ(particle.get_size(), 0.5f);
    EXPECT_EQ(particle.get_rotation(), 90.0f);
    EXPECT_EQ(particle.get_angularVelocity(), -3.0f);
    EXPECT_EQ(particle.get_position().y, 2.0f);
    EXPECT_EQ(particle.get_velocity().x, -1.0f);
    EXPECT_EQ(particle.get_color().b, 0.75f);
    EXPECT_NE(scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "Particle"), nullptr);
    EXPECT_NE(scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "Terrain"), nullptr);
}
