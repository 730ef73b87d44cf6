/*
 * Checks the callback arrays through the process-wide GlobalCallbacks instance: the limit of 22,
 * the calling order, the reuse of freed slots and the removal of duplicates. As that instance is
 * shared, each test clears its array first and leaves it empty.
 */
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::vector<int> gFired;

template <int N>
void Record()
{
    gFired.push_back(N);
}

// Each N yields a separate function, so the recorded numbers reveal which callback ran and when.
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
    // Slot 3 is the first free one, so the late callback now runs before those in slots 4 to 21.
    EXPECT_EQ(array.GetSlot(3), callbacks[22]);
    array.Clear();
}

TEST(GlobalCallbacks, UnregisterClearsEverySlotOfTheFunction)
{
    CallbackArray<Camera&>& array = GlobalCallbacks::Get().cameraWillRender;
    array.Clear();
    void (*render)(Camera&) = [](Camera&) {};
    array.Register(render);
    // Register does not look for duplicates, so the same function takes a second slot.
    array.Register(render);
    EXPECT_EQ(array.GetRegisteredCount(), 2);
    array.Unregister(render);
    EXPECT_EQ(array.GetRegisteredCount(), 0);
}

