/*
 * Checks transforms on live game objects: change notifications, reparenting, world matrices,
 * sibling order, value repair and scale types. The fixture's Node builds hierarchies whose objects
 * carry a recording component, and the tests read what it logged from the shared Events list.
 * Building and linking can log events too, so tests that count them clear the list just before the
 * step they measure.
 */
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

namespace
{
class TransformTest : public ::testing::Test
{
protected:
    void SetUp() override { Events().clear(); }
    // Looks objects up by ID, not through the stored pointers, because one destroyed along with
    // its root must come back as null. Objects that still have a parent are left to their root.
    void TearDown() override
    {
        for (int32_t id : ids)
        {
            auto* go = static_cast<GameObject*>(Object::IDToPointer(id));
            if (go != nullptr && go->QueryComponentTransform()->GetParent() == nullptr)
                DestroyObjectHighLevel(go);
        }
    }
    // An active game object with a reset transform and a component that
    // records transform changes.
    Transform& Node(Transform* parent = nullptr)
    {
        GameObject* go = MakeGameObject(true);
        go->AddComponentInternal(Make<RecordingComponent>());
        Transform& t = *go->QueryComponentTransform();
        t.Reset();
        // Keeping local values leaves the reset ones intact. Keeping the world pose would give a
        // child under a parent of scale 2 a local scale of 0.5.
        if (parent != nullptr)
            t.SetParent(parent, Transform::kLocalPositionStays);
        // Creation order is kept, so a test can reach its first node as made[0].
        made.push_back(go);
        ids.push_back(go->GetInstanceID());
        return t;
    }
    static int Notifications()
    {
        // Both spellings of the change event count; other recorded events are ignored.
        int n = 0;
        for (const Event& e : Events())
            n += e.what == "OnTransformChanged" || e.what == "TransformChanged" ? 1 : 0;
        return n;
    }
    std::vector<GameObject*> made;
    std::vector<int32_t> ids;
};

TEST_F(TransformTest, SameLocalPositionNotifiesOnce)
{
    Transform& t = Node();
    // Without a listener no event could arrive, and the count below would say nothing about the
    // comparison of values.
    ASSERT_TRUE(t.GetGameObject().WillHandleMessage(kTransformChanged));
    Events().clear();
    t.SetLocalPosition(Vector3f(1, 2, 3));
    t.SetLocalPosition(Vector3f(1, 2, 3));
    EXPECT_EQ(Events().size(), 1u);
    // The expectation above lets the test go on after a failure, so this stops it before an empty
    // list is indexed.
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events()[0].value, kPositionChanged);
    // Without a parent, the world position is the local one.
    t.SetPosition(Vector3f(4, 5, 6));
    EXPECT_EQ(t.GetLocalPosition(), Vector3f(4, 5, 6));
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalValues)
{
    Transform& scaled = Node();
    scaled.SetLocalScale(Vector3f(2, 2, 2));
    scaled.SetLocalPosition(Vector3f(10, 0, 0));
    Transform& plain = Node();

    Transform& child = Node(&scaled);
    child.SetLocalPosition(Vector3f(1, 0, 0));
    const Vector3f world = child.GetPosition();
    // The parent's scale applies to the child's offset: 10 + 2 * 1 = 12.
    EXPECT_TRUE(CompareApproximately(world, Vector3f(12, 0, 0)));
    ASSERT_TRUE(child.SetParent(&plain, Transform::kWorldPositionStays));
    EXPECT_TRUE(CompareApproximately(child.GetPosition(), world));
    // The new parent has scale 1, so the child's own scale must take over the factor 2 it used to
    // inherit.
    EXPECT_TRUE(CompareApproximately(child.GetLocalScale(), Vector3f(2, 2, 2)));
    EXPECT_EQ(scaled.GetChildrenCount(), 0);
    EXPECT_EQ(plain.GetChildrenCount(), 1);

    Transform& other = Node(&scaled);
    other.SetLocalPosition(Vector3f(1, 0, 0));
    ASSERT_TRUE(other.SetParent(&plain, Transform::kLocalPositionStays));
    EXPECT_EQ(other.GetLocalPosition(), Vector3f(1, 0, 0));
    EXPECT_EQ(other.GetLocalScale(), Vector3f(1, 1, 1));
    // The local offset of 1 now hangs from an unscaled parent at the origin, so the world position
    // drops from 12 to 1.
    EXPECT_TRUE(CompareApproximately(other.GetPosition(), Vector3f(1, 0, 0)));
}

TEST_F(TransformTest, ReparentingUnderOwnChildFails)
{
    Transform& root = Node();
    Transform& child = Node(&root);
    Transform& grandchild = Node(&child);
    // Either link would close a loop, and walks up the parents would not end. The refusal must
    // also leave both ends of the link untouched.
    EXPECT_FALSE(root.SetParent(&grandchild));
    EXPECT_FALSE(root.SetParent(&root));
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(grandchild.GetChildrenCount(), 0);
    EXPECT_EQ(GetTransformDepth(grandchild), 2);
}

TEST_F(TransformTest, DeepWorldMatrixIsTheProductOfLocals)
{
    Transform* parent = nullptr;
    Matrix4x4f product = Matrix4x4f::identity;
    for (int depth = 0; depth < 40; ++depth)
    {
        Transform& t = Node(parent);
        t.SetLocalPosition(Vector3f(0.5f, -0.25f * (depth % 3), 0.1f));
        t.SetLocalEulerAngles(Vector3f(3.0f * depth, 5.0f, -2.0f));
        // Every fourth level, starting at the root, is scaled unevenly. With rotated levels below,
        // the result can contain skew, so whole matrices are compared and not separate position,
        // rotation and scale.
        t.SetLocalScale(depth % 4 == 0 ? Vector3f(1.02f, 0.99f, 1.0f) : Vector3f(1, 1, 1));
        Matrix4x4f local;
        local.SetTRS(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
        Matrix4x4f next;
        // The accumulated parent product stands on the left and the new local matrix on the right;
        // swapping them would apply the levels in the wrong order.
        MultiplyMatrices3x4(product, local, next);
        product = next;
        parent = &t;
    }
    EXPECT_TRUE(CompareApproximately(parent->GetLocalToWorldMatrix(), product, 0.0005f));
    EXPECT_TRUE(CompareApproximately(parent->GetLocalToWorldMatrix().GetPosition(), parent->GetPosition(), 0.0005f));
    // A change high up invalidates the cache below it.
    made[0]->QueryComponentTransform()->SetLocalPosition(Vector3f(100, 0, 0));
    // The matrix reads above came before the root moved from x 0.5 to 100, so a stale cached
    // matrix would be off by 99.5 along x.
    EXPECT_TRUE(CompareApproximately(parent->GetLocalToWorldMatrix().GetPosition(), parent->GetPosition(), 0.001f));
}

TEST_F(TransformTest, ZeroScaleInverseTransformsToZero)
{
    Transform& t = Node();
    t.SetLocalScale(Vector3f(0, 1, 1));
    const Vector3f local = t.InverseTransformPoint(Vector3f(5, 2, 3));
    // An axis of zero scale has no inverse and must give 0, not infinity or NaN; the other axes
    // keep their values.
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 2.0f);
    EXPECT_EQ(local.z, 3.0f);
}

TEST_F(TransformTest, SiblingIndexClampsAndSameIndexDoesNothing)
{
    Transform& root = Node();
    Transform& a = Node(&root);
    Transform& b = Node(&root);
    Node(&root);
    // Three children make 2 the last index, so 99 is clamped to it and b moves up to 0.
    a.SetSiblingIndexInternal(99, true);
    EXPECT_EQ(a.GetSiblingIndex(), 2);
    Events().clear();
    b.SetSiblingIndexInternal(0, true);
    EXPECT_EQ(b.GetSiblingIndex(), 0);
    Events().clear();
    b.SetSiblingIndexInternal(0, true);
    EXPECT_TRUE(Events().empty());
}

TEST_F(TransformTest, ConsistencyRepairsLoadedValues)
{
    Transform& t = Node();
    t.SetLocalRotation(Quaternionf(0, 0, 0, 0));
    t.SetLocalPosition(Vector3f(std::nanf(""), 1, INFINITY));
    t.CheckConsistency();
    // An all-zero quaternion is no rotation and becomes identity. Positions are repaired per
    // component: NaN and infinity turn into 0 while the finite 1 stays.
    EXPECT_EQ(t.GetLocalRotation(), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(t.GetLocalPosition(), Vector3f(0, 1, 0));
}

TEST_F(TransformTest, TransformTypes)
{
    EXPECT_EQ(ComputeLocalTransformType(Vector3f(1, 1, 1)), 0);
    EXPECT_EQ(ComputeLocalTransformType(Vector3f(2, 2, 2)), 1);
    // A negative scale is never reported as uniform, even with three equal components: the result
    // is 4 | 2.
    EXPECT_EQ(ComputeLocalTransformType(Vector3f(-2, -2, -2)), 6);
    EXPECT_EQ(ComputeLocalTransformType(Vector3f(1, 2, 3)), 2);
    EXPECT_EQ(ComputeLocalTransformType(Vector3f(-1, 2, 3)), 6);
    // Two mirrored levels cancel, so bit 4 disappears, and the uneven bit 2 replaces the uniform
    // bit 1.
    EXPECT_EQ(CombineTransformTypes(4 | 2, 4 | 1), 2);
    EXPECT_EQ(CombineTransformTypes(1, 0), 1);
}
}  // namespace

// Writers off the main thread settle the changes nobody listens for; a
// subtree with a listener keeps its change for the main thread's pass.
TEST_F(TransformTest, ChangesWithoutListenersSettleOffTheMainThreadAndListenedOnesWait)
{
    Transform& root = Node();
    // Made without Node, so it has no recorder and nothing in its subtree listens.
    Transform& quiet = *MakeGameObject(true)->QueryComponentTransform();
    quiet.SetParent(&root, Transform::kLocalPositionStays);
    Transform& quietLeaf = *MakeGameObject(true)->QueryComponentTransform();
    quietLeaf.SetParent(&quiet, Transform::kLocalPositionStays);
    Transform& listened = Node(&root);
    // New transforms start with position, rotation and scale pending; sending them now keeps them
    // out of the results below.
    root.SendTransformChangedToModifiedTransforms();
    quiet.SetHasChanged(false);
    quietLeaf.SetHasChanged(false);
    EXPECT_EQ(quietLeaf.GetPosition(), Vector3f(0, 0, 0));
    Events().clear();

    quiet.SetLocalPositionWithoutNotification(Vector3f(1, 0, 0));
    listened.SetLocalRotationWithoutNotification(Quaternionf(0, 1, 0, 0));
    // The listened change makes this false, yet the quiet subtree is settled in the same call.
    EXPECT_FALSE(root.SettleChangesWithoutListeners());
    EXPECT_TRUE(quiet.GetHasChanged());
    EXPECT_TRUE(quietLeaf.GetHasChanged());
    EXPECT_EQ(quietLeaf.GetPosition(), Vector3f(1, 0, 0));
    EXPECT_EQ(Notifications(), 0);
    root.SendTransformChangedToModifiedTransforms();
    // Only the listened rotation is left to send; the settled position must not be reported again.
    ASSERT_EQ(Notifications(), 1);
    EXPECT_EQ(Events()[0].value, kRotationChanged);

    Events().clear();
    quietLeaf.SetLocalScaleWithoutNotification(Vector3f(2, 2, 2));
    EXPECT_TRUE(root.SettleChangesWithoutListeners());
    root.SendTransformChangedToModifiedTransforms();
    EXPECT_EQ(Notifications(), 0);
}
