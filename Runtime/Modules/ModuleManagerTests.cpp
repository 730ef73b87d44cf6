/*
 * Tests module loading, the interface slots and the ray batch helpers. For the load test, module
 * functions defined here register callbacks that append names to a shared list, and counters
 * record how often other callbacks ran, so both order and number can be checked. The manager is
 * one object for the whole program, so what the test registers with it stays registered.
 */
#include "Runtime/Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Interfaces/IClusterRenderer.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IParticleSystem.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ITextRendering.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
void Ignore()
{
}
int gLoadCallbacks = 0;
int gRuntimeInitializations = 0;
// Constructed before main, so it is registered by the time the test calls Load.
RegisterRuntimeInitializeAndCleanup gCountInitializations([] { ++gRuntimeInitializations; }, nullptr, 1);
// The order in which the modules' initialise functions run.
std::vector<std::string>& Initialized()
{
    static std::vector<std::string> names;
    return names;
}
}  // namespace

// Two built-in modules of this program, in place of their stand-ins, around
// the place of a module that a front links.
void RegisterModule_ParticlesLegacy()
{
    // Load only registers this callback; the name is added later, when InitializeModules runs.
    ModuleManager::Get().initialize.Register([] { Initialized().push_back("legacy particles"); });
}
void RegisterModule_Physics2D()
{
    ModuleManager::Get().initialize.Register([] { Initialized().push_back("2D physics"); });
}

namespace
{
}

TEST(ModuleManager, LoadsOnce)
{
    ModuleManager& manager = ModuleManager::Get();
    EXPECT_EQ(&manager, &ModuleManager::Get());
    // Nothing sets a loaded manager back, so this test needs to be the first code in the program
    // to call Load.
    ASSERT_FALSE(manager.IsLoaded());
    manager.load.Register([](ModuleManager&) { ++gLoadCallbacks; });
    // A module a front linked registers with the built-in ones, once.
    static int linkedRegistrations = 0;
    // Runs inside Load, between the registrations of the legacy particles and 2D physics, and so
    // takes the slot between theirs.
    manager.linkedModules.Register([] {
        ++linkedRegistrations;
        ModuleManager::Get().initialize.Register([] { Initialized().push_back("linked"); });
    });
    // Taken before Load, so the difference afterwards is the three modules that register here:
    // legacy particles, linked and 2D physics.
    const int initializeSlots = manager.initialize.GetRegisteredCount();
    manager.Load();
    manager.Load();
    EXPECT_TRUE(manager.IsLoaded());
    EXPECT_EQ(gLoadCallbacks, 1);
    EXPECT_EQ(linkedRegistrations, 1);
    EXPECT_EQ(gRuntimeInitializations, 1);
    EXPECT_EQ(manager.initialize.GetRegisteredCount(), initializeSlots + 3);
    // The linked module (physics) initialises in its place among the others.
    manager.InitializeModules();
    EXPECT_EQ(Initialized(), (std::vector<std::string>{"legacy particles", "linked", "2D physics"}));

    // Module arrays have the same 22-slot limit.
    CallbackArray<> initialize;
    int accepted = 0;
    // The same function takes a new slot each time; the 23rd attempt finds none free and returns
    // false.
    for (int i = 0; i < 23; ++i)
        accepted += initialize.Register(&Ignore) ? 1 : 0;
    EXPECT_EQ(accepted, 22);
}

TEST(ModuleInterfaces, SlotsStartEmptyAndHoldWhatIsSet)
{
    EXPECT_EQ(GetIClusterRenderer(), nullptr);
    EXPECT_EQ(GetIPhysics(), nullptr);
    struct Particles : IParticleSystem
    {
        void SyncJobs() override {}
    } particles;
    SetIParticleSystem(&particles);
    EXPECT_EQ(GetIParticleSystem(), &particles);
    // Clears the slot, which would otherwise keep the address of a local object after the test
    // ends.
    SetIParticleSystem(nullptr);
    EXPECT_EQ(TextRendering::GetITextRendering(), nullptr);
}

TEST(IRaycast, BatchBoundsAndInclusiveBoxTest)
{
    dynamic_array<BatchedRaycast> batch;
    // An empty batch gives an inverted box, the starting point from which any finite point sets
    // both bounds.
    EXPECT_EQ(IRaycast::ComputeBatchAABB(batch).m_Min.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(IRaycast::ComputeBatchAABB(batch).m_Max.y, -std::numeric_limits<float>::infinity());
    batch.push_back() = BatchedRaycast{0, {0, 0, 0}, {1, 2, 3}};
    batch.push_back() = BatchedRaycast{0, {-1, 5, 0}, {0, 0, -2}};
    // Both rays contribute: the first gives the maxima x = 1 and z = 3, the second the minima x =
    // -1 and z = -2 and the maximum y = 5.
    const MinMaxAABB box = IRaycast::ComputeBatchAABB(batch);
    EXPECT_EQ(box.m_Min.x, -1);
    EXPECT_EQ(box.m_Min.y, 0);
    EXPECT_EQ(box.m_Min.z, -2);
    EXPECT_EQ(box.m_Max.x, 1);
    EXPECT_EQ(box.m_Max.y, 5);
    EXPECT_EQ(box.m_Max.z, 3);

    const BatchedRaycast ray{0, {0, 0, 0}, {2, 0, 0}};
    // Centred at x = 3 with extent 1, the box begins at x = 2, exactly where the ray ends, and
    // touching counts as a hit. At 3.5 it begins at 2.5, out of reach.
    const AABB touching[] = {{{3, 0, 0}, {1, 1, 1}}};
    const AABB apart[] = {{{3.5f, 0, 0}, {1, 1, 1}}, {{0, 5, 0}, {1, 1, 1}}};
    EXPECT_TRUE(IRaycast::IntersectAny(ray, touching, 1));
    EXPECT_FALSE(IRaycast::IntersectAny(ray, apart, 2));
    // A count of zero tests no box, so even the one that was hit above gives false.
    EXPECT_FALSE(IRaycast::IntersectAny(ray, touching, 0));
}
