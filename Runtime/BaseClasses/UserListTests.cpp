/*
 * Exercises the two-way links between user lists and their nodes, message delivery through such a
 * list, and the conversion of a collision record into the data a script receives. The list tests
 * watch entry order closely, because a removal fills the gap with the last entry and delivery has
 * to cope with that.
 */
#include "Runtime/BaseClasses/MessageParameters.h"
#include "Runtime/BaseClasses/UserList.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

TEST(UserList, NodesMoveBetweenListsAndRemovalKeepsBackReferences)
{
    UserList a(nullptr), b(nullptr);
    UserListNode n0(nullptr), n1(nullptr), n2(nullptr);
    // A node sits in one list at a time, so adding n0 to b also takes it out of a, which is why a
    // is empty below.
    a.AddUser(n0);
    b.AddUser(n0);
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(n0.GetList(), &b);

    a.AddUser(n1);
    a.AddUser(n2);
    a.AddUser(n0);
    EXPECT_EQ(b.GetSize(), 0u);
    a.RemoveIndex(0);  // n1 goes, n0 (last) moves into its place
    EXPECT_EQ(a.GetSize(), 2u);
    EXPECT_EQ(a.GetEntry(0).target, &n0);
    EXPECT_EQ(n0.GetIndex(), 0);
    // n1 already left through RemoveIndex, so clearing it again must not disturb the two remaining
    // entries.
    n1.Clear();
    EXPECT_EQ(a.GetSize(), 2u);

    UserList c(nullptr);
    a.AddUser(c);
    EXPECT_EQ(c.GetSize(), 1u);
    a.RemoveIndex(0);  // the link to c moves to 0; c's reciprocal index follows
    EXPECT_EQ(c.GetEntry(0).index, 0);
    a.Clear();
    EXPECT_EQ(c.GetSize(), 0u);
    EXPECT_FALSE(n2.IsInList());
}

TEST(UserList, DeliveryReachesEveryTargetOnceWhenOneDetaches)
{
    static UserListNode* detachOnPause = nullptr;
    RecordingComponent::hook = [](Object* receiver) {
        if (detachOnPause != nullptr && detachOnPause->GetOwner() == receiver)
            detachOnPause->Clear();
    };
    Component* owners[3] = {Make<RecordingComponent>(), Make<RecordingComponent>(), Make<RecordingComponent>()};
    UserList list(nullptr);
    UserListNode n0(owners[0]), n1(owners[1]), n2(owners[2]);
    list.AddUser(n0);
    list.AddUser(n1);
    list.AddUser(n2);
    Events().clear();
    detachOnPause = &n1;  // the middle target detaches itself: n2 moves into its place
    list.SendMessage(kPlayerPause);
    RecordingComponent::hook = nullptr;
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[1].instanceID, owners[1]->GetInstanceID());
    // Delivery runs from the last entry to the first. When n1 detaches at index 1, n2, already
    // served, drops into that slot and n0 still waits at index 0, so none is skipped or served
    // twice.
    EXPECT_EQ(Events()[0].instanceID, owners[2]->GetInstanceID());
    EXPECT_EQ(Events()[2].instanceID, owners[0]->GetInstanceID());
}

TEST(MessageParameters, CollisionSeenFromEitherSide)
{
    Object* colliderA = Make<RecordingComponent>();
    Object* colliderB = Make<RecordingComponent>();
    CollisionRecord record{};
    record.collider[0] = colliderA;
    record.collider[1] = colliderB;
    record.relativeVelocity[0] = 2.0f;
    EXPECT_TRUE(ConvertContactToKelto(record).contacts.empty());

    record.contacts.push_back({{1, 2, 3}, {0, 1, 0}, colliderA, colliderB});
    record.reportFirstPair = true;
    ScriptCollisionData first = ConvertContactToKelto(record);
    EXPECT_EQ(first.collider, colliderA);
    EXPECT_EQ(first.relativeVelocity[0], 2.0f);
    // Reporting the first pair turns the stored normal (0, 1, 0) round but keeps the velocity; the
    // second pair does the reverse.
    EXPECT_EQ(first.contacts[0].normal[1], -1.0f);
    EXPECT_EQ(first.contacts[0].thisColliderInstanceID, colliderB->GetInstanceID());

    record.reportFirstPair = false;
    ScriptCollisionData second = ConvertContactToKelto(record);
    EXPECT_EQ(second.collider, colliderB);
    EXPECT_EQ(second.relativeVelocity[0], -2.0f);
    EXPECT_EQ(second.contacts[0].normal[1], 1.0f);
    EXPECT_EQ(second.contacts[0].thisColliderInstanceID, colliderA->GetInstanceID());
}
