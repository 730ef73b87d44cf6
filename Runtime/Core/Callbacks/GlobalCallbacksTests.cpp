#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Interfaces/IClusterRenderer.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ITextRendering.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::vector<int> gFired;

template <int N>
void Record()
{
    gFired.push_back(N);
}

template <int... N>
std::vector<CallbackArray<>::Callback> Callbacks(std::integer_sequence<int, N...>)
{
    return {&Record<N>...};
}
}

TEST(GlobalCallbacks, TwentyThirdRegistrationIsDropped)
{
    CallbackArray<>& array = GlobalCallbacks::Get().cleanupAfterLoad;
    array.Clear();
    gFired.clear();
    const auto callbacks = Callbacks(std::make_integer_sequence<int, 23>());
    for (int i = 0; i < 22; ++i)
        EXPECT_TRUE(array.Register(callbacks[i]));
    EXPECT_FALSE(array.Register(callbacks[22]));
    EXPECT_FALSE(array.IsRegistered(callbacks[22]));
    array.Invoke();
    std::vector<int> expected;
    for (int i = 0; i < 22; ++i)
        expected.push_back(i);
    EXPECT_EQ(gFired, expected);

    // Unregistering frees the slot for the next registration, in place.
    array.Unregister(callbacks[3]);
    array.Unregister(callbacks[22]);  // not registered: no change
    EXPECT_EQ(array.GetRegisteredCount(), 21);
    EXPECT_TRUE(array.Register(callbacks[22]));
    EXPECT_EQ(array.GetSlot(3), callbacks[22]);
    array.Clear();
}

TEST(GlobalCallbacks, UnregisterClearsEverySlotOfTheFunction)
{
    CallbackArray<Camera&>& array = GlobalCallbacks::Get().cameraWillRender;
    array.Clear();
    void (*render)(Camera&) = [](Camera&) {};
    array.Register(render);
    array.Register(render);
    EXPECT_EQ(array.GetRegisteredCount(), 2);
    array.Unregister(render);
    EXPECT_EQ(array.GetRegisteredCount(), 0);
}

namespace
{
int gLoadCallbacks = 0;
int gRuntimeInitializations = 0;
RegisterRuntimeInitializeAndCleanup gCountInitializations([] { ++gRuntimeInitializations; }, nullptr, 1);
}

TEST(ModuleManager, LoadsOnce)
{
    ModuleManager& manager = ModuleManager::Get();
    EXPECT_EQ(&manager, &ModuleManager::Get());
    ASSERT_FALSE(manager.IsLoaded());
    manager.load.Register([](ModuleManager&) { ++gLoadCallbacks; });
    const int initializeSlots = manager.initialize.GetRegisteredCount();
    manager.Load();
    manager.Load();
    EXPECT_TRUE(manager.IsLoaded());
    EXPECT_EQ(gLoadCallbacks, 1);
    EXPECT_EQ(gRuntimeInitializations, 1);
    EXPECT_EQ(manager.initialize.GetRegisteredCount(), initializeSlots);

    // Module arrays have the same 22-slot limit.
    const auto callbacks = Callbacks(std::make_integer_sequence<int, 23>());
    CallbackArray<> initialize;
    int accepted = 0;
    for (CallbackArray<>::Callback callback : callbacks)
        accepted += initialize.Register(callback) ? 1 : 0;
    EXPECT_EQ(accepted, 22);
}

TEST(ModuleInterfaces, SlotsStartEmptyAndHoldWhatIsSet)
{
    EXPECT_EQ(GetIClusterRenderer(), nullptr);
    EXPECT_EQ(GetIPhysics(), nullptr);
    struct Physics : IPhysics
    {
    } physics;
    SetIPhysics(&physics);
    EXPECT_EQ(GetIPhysics(), &physics);
    SetIPhysics(nullptr);
    EXPECT_EQ(TextRendering::GetITextRendering(), nullptr);
}

TEST(IRaycast, BatchBoundsAndInclusiveBoxTest)
{
    dynamic_array<BatchedRaycast> batch;
    EXPECT_EQ(IRaycast::ComputeBatchAABB(batch).m_Min.x, MinMaxAABB::kInfinity);
    EXPECT_EQ(IRaycast::ComputeBatchAABB(batch).m_Max.y, -MinMaxAABB::kInfinity);
    batch.push_back() = BatchedRaycast{0, {0, 0, 0}, {1, 2, 3}};
    batch.push_back() = BatchedRaycast{0, {-1, 5, 0}, {0, 0, -2}};
    const MinMaxAABB box = IRaycast::ComputeBatchAABB(batch);
    EXPECT_EQ(box.m_Min.x, -1);
    EXPECT_EQ(box.m_Min.y, 0);
    EXPECT_EQ(box.m_Min.z, -2);
    EXPECT_EQ(box.m_Max.x, 1);
    EXPECT_EQ(box.m_Max.y, 5);
    EXPECT_EQ(box.m_Max.z, 3);

    const BatchedRaycast ray{0, {0, 0, 0}, {2, 0, 0}};
    const AABB touching[] = {{{3, 0, 0}, {1, 1, 1}}};
    const AABB apart[] = {{{3.5f, 0, 0}, {1, 1, 1}}, {{0, 5, 0}, {1, 1, 1}}};
    EXPECT_TRUE(IRaycast::IntersectAny(ray, touching, 1));
    EXPECT_FALSE(IRaycast::IntersectAny(ray, apart, 2));
    EXPECT_FALSE(IRaycast::IntersectAny(ray, touching, 0));
}
