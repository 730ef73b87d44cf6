/*
 * Checks the order and timing of behaviour updates by running BehaviourManager passes and
 * comparing the instance identifiers recorded in the shared event list. The cases change
 * registrations before, between and during passes, the last through an onUpdate hook that runs
 * inside a behaviour's update. The manager outlives a single test, so each test destroys its
 * GameObject at the end to leave no behaviours listed for the next.
 */
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

namespace
{
class BehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override { Events().clear(); }

    TestBehaviour& AddBehaviour(GameObject& go, int32_t order)
    {
        TestBehaviour* behaviour = Make<TestBehaviour>();
        // Set before the component is added, because adding to an active object registers it under
        // its order at once.
        behaviour->executionOrder = order;
        go.AddComponentInternal(behaviour);
        return *behaviour;
    }

    // The instance identifiers updated in one pass, in order.
    std::vector<int32_t> RunPass()
    {
        // Drops events from set-up and earlier passes, so the result covers this pass alone.
        Events().clear();
        GetBehaviourManager().Update();
        std::vector<int32_t> ids;
        for (const Event& e : Events())
            if (e.what == "update")
                ids.push_back(e.instanceID);
        return ids;
    }
};

// Orders 0, -1, 0 are added in that sequence; -1 runs first, and the two equal orders keep their
// add order.
TEST_F(BehaviourTest, ExecutionOrderDecidesWhateverTheAddOrder)
{
    GameObject* go = MakeGameObject(true);
    TestBehaviour& late = AddBehaviour(*go, 0);
    TestBehaviour& early = AddBehaviour(*go, -1);
    TestBehaviour& second = AddBehaviour(*go, 0);
    EXPECT_EQ(RunPass(), (std::vector<int32_t>{early.GetInstanceID(), late.GetInstanceID(), second.GetInstanceID()}));
    DestroyObjectHighLevel(go);
    EXPECT_TRUE(RunPass().empty());
}

// Disabling b empties its slot between a and c, and enabling it again puts it in the pending list.
// The first pass therefore gives a, c and the next a, c, b.
TEST_F(BehaviourTest, ReenabledBeforeItsTurnIsSkippedOnceAndGoesToTheEnd)
{
    GameObject* go = MakeGameObject(true);
    TestBehaviour& a = AddBehaviour(*go, 0);
    TestBehaviour& b = AddBehaviour(*go, 0);
    TestBehaviour& c = AddBehaviour(*go, 0);
    a.user = &b;
    a.onUpdate = [](TestBehaviour& self) {
        auto* next = static_cast<TestBehaviour*>(self.user);
        next->SetEnabled(false);
        next->SetEnabled(true);
        // The hook is dropped so that the second pass does not toggle b again.
        self.onUpdate = nullptr;
    };
    EXPECT_EQ(RunPass(), (std::vector<int32_t>{a.GetInstanceID(), c.GetInstanceID()}));
    EXPECT_EQ(RunPass(), (std::vector<int32_t>{a.GetInstanceID(), c.GetInstanceID(), b.GetInstanceID()}));
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, AddedDuringAPassRunsFromTheNextPass)
{
    GameObject* go = MakeGameObject(true);
    TestBehaviour& a = AddBehaviour(*go, 0);
    // Static so that the lambda can set it without a capture; it is reset below in case the test
    // is repeated in one process.
    static TestBehaviour* added = nullptr;
    added = nullptr;
    a.onUpdate = [](TestBehaviour& self) {
        // A later execution order than the one being walked still waits.
        added = Make<TestBehaviour>();
        added->executionOrder = 5;
        self.GetGameObject().AddComponentInternal(added);
        self.onUpdate = nullptr;
    };
    // The walk does reach the new order 5, but finds its active list empty because the behaviour
    // is still pending.
    EXPECT_EQ(RunPass(), (std::vector<int32_t>{a.GetInstanceID()}));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->IsActiveAndEnabled());
    EXPECT_EQ(RunPass(), (std::vector<int32_t>{a.GetInstanceID(), added->GetInstanceID()}));
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, DisablingTheNextBehaviourStopsItsCall)
{
    GameObject* go = MakeGameObject(true);
    TestBehaviour& a = AddBehaviour(*go, 0);
    TestBehaviour& b = AddBehaviour(*go, 0);
    a.user = &b;
    a.onUpdate = [](TestBehaviour& self) { static_cast<TestBehaviour*>(self.user)->SetEnabled(false); };
    EXPECT_EQ(RunPass(), (std::vector<int32_t>{a.GetInstanceID()}));
    EXPECT_FALSE(b.IsActiveAndEnabled());
    EXPECT_FALSE(b.GetEnabled() && b.IsActiveAndEnabled());
    DestroyObjectHighLevel(go);
}

// Of 40 behaviours, 14 are switched off (0, 3, up to 39), which leaves 25 in place plus the
// toggled one at the end.
TEST_F(BehaviourTest, RemovalsBetweenPassesKeepTheOthersInOrder)
{
    GameObject* go = MakeGameObject(true);
    std::vector<TestBehaviour*> all;
    for (int i = 0; i < 40; ++i)
        all.push_back(&AddBehaviour(*go, 0));
    RunPass();
    // Every third one switched off, and one switched off and on many times
    // with no pass between: the rest run in the order they were added, the
    // toggled one last.
    std::vector<int32_t> expected;
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (i % 3 == 0)
            all[i]->SetEnabled(false);
        else if (i != 1)
            expected.push_back(all[i]->GetInstanceID());
    }
    // Forty adds grow a fresh pending list to 64 slots (16, 32, 64), so 100 toggles fill it with
    // holes and make PushBack compact it.
    for (int i = 0; i < 100; ++i)
    {
        all[1]->SetEnabled(false);
        all[1]->SetEnabled(true);
    }
    expected.push_back(all[1]->GetInstanceID());
    EXPECT_EQ(RunPass(), expected);
    // Nothing changed since the last pass, so the same order must come out again.
    EXPECT_EQ(RunPass(), expected);
    DestroyObjectHighLevel(go);
    EXPECT_TRUE(RunPass().empty());
}

TEST_F(BehaviourTest, EnablingOnAnInactiveObjectRegistersOnActivation)
{
    GameObject* go = MakeGameObject(false);
    TestBehaviour& a = AddBehaviour(*go, 0);
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_TRUE(a.GetEnabled());
    // SetEnabled stored the flag, but the inactive object kept the behaviour out of the manager.
    EXPECT_FALSE(a.IsActiveAndEnabled());
    EXPECT_TRUE(RunPass().empty());
    // Deactivating what is not registered calls nothing.
    a.Deactivate(kNormalDeactivate);
    go->Activate();
    EXPECT_TRUE(a.IsActiveAndEnabled());
    EXPECT_EQ(RunPass(), (std::vector<int32_t>{a.GetInstanceID()}));
    go->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(a.IsActiveAndEnabled());
    EXPECT_TRUE(RunPass().empty());
    DestroyObjectHighLevel(go);
}
}  // namespace
