/*
 * Checks the rectangle arithmetic, the messages it causes and the stored form of the rect
 * transform on small live hierarchies. The fixture builds each node as an active game object with
 * a rect transform and a message recorder, so a test can change one node and then look at
 * rectangles, positions and received messages in the others. Most expected numbers start from a
 * root of 800 by 600 with its pivot in the corner. The last tests write objects to bytes and read
 * them back, once after damaging some floats and once from an older layout.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;
using UI::RectTransform;

namespace
{
class RectTransformTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Only nodes made without a parent are listed. They are kept as instance ids and looked up
        // again, so a root that is already gone gives null and is skipped.
        for (int32_t id : roots)
        {
            if (auto* go = static_cast<GameObject*>(Object::IDToPointer(id)))
                DestroyObjectHighLevel(go);
        }
    }
    // An active game object placed by a rect transform, with a recorder of
    // the messages scripts would get.
    RectTransform& Node(RectTransform* parent = nullptr)
    {
        GameObject* go = MakeGameObject(false, false);
        auto* rect = Make<RectTransform>();
        GameObject::AddComponentInternal(*go, *rect);
        // Gives the default vectors: anchors and pivot at 0.5, no offset, 100 by 100. The expected
        // numbers in the tests build on these.
        rect->Reset();
        go->AddComponentInternal(Make<FakeScriptBehaviour>());
        go->Activate();
        if (parent != nullptr)
            rect->SetParent(parent, Transform::kLocalPositionStays);
        else
            roots.push_back(go->GetInstanceID());
        return *rect;
    }
    // A root whose rectangle is (0, 0, 800, 600).
    RectTransform& Screen()
    {
        RectTransform& root = Node();
        // Without a parent the anchors have no effect and the size delta is the whole size. A
        // pivot of (0, 0) puts the rectangle's corner at the local origin, where the default would
        // give (-400, -300).
        root.SetPivot(Vector2f(0, 0));
        root.SetSizeDelta(Vector2f(800, 600));
        return root;
    }
    static std::vector<std::string>& Received(RectTransform& rect)
    {
        // Returns the recorder's own list, so a test can clear it. The node must come from Node(),
        // which adds the recorder.
        return rect.GetGameObject().QueryComponent<FakeScriptBehaviour>()->received;
    }
    static int DimensionChanges(RectTransform& rect)
    {
        int count = 0;
        for (const std::string& name : Received(rect))
            count += name == "OnRectTransformDimensionsChange" ? 1 : 0;
        return count;
    }
    std::vector<int32_t> roots;
};

void ExpectRect(const Rectf& r, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, width);
    EXPECT_FLOAT_EQ(r.height, height);
}

TEST_F(RectTransformTest, FreshChildIsCentredInItsParent)
{
    RectTransform& screen = Screen();
    ExpectRect(screen.GetRect(), 0, 0, 800, 600);
    RectTransform& child = Node(&screen);
    // The centre of the parent is already (400, 300), so only the depth is new. The rectangle does
    // not govern z, and each update carries it over.
    child.SetLocalPosition(Vector3f(400, 300, 7));
    ExpectRect(child.GetRect(), -50, -50, 100, 100);
    EXPECT_EQ(child.GetLocalPosition(), Vector3f(400, 300, 7));

    // Stretched over the parent with no size of its own: the parent's
    // rectangle, placed at the point the pivot selects.
    child.SetAnchorMin(Vector2f(0, 0));
    child.SetAnchorMax(Vector2f(1, 1));
    child.SetSizeDelta(Vector2f(0, 0));
    child.SetPivot(Vector2f(0.25f, 1));
    // The span is 800 by 600, so the pivot (0.25, 1) lies at (200, 600) in the parent, and the
    // corner seen from there is at (-200, -600).
    ExpectRect(child.GetRect(), -200, -600, 800, 600);
    EXPECT_EQ(child.GetLocalPosition(), Vector3f(200, 600, 7));
}

TEST_F(RectTransformTest, SettersIgnoreDifferencesInTheLeastSignificantBits)
{
    struct Case
    {
        float from, to;
        bool moves;
    };
    // Pairs on both sides of the tolerance, which is 0.00008 near 0 and 3 but 0.001 at 1000: there
    // a step of 0.0009 is ignored and one of 0.002 counts.
    const Case cases[] = {
        {0.0f, 0.00005f, false}, {0.0f, 0.0001f, true},    {1000.0f, 1000.0009f, false},
        {1000.0f, 1000.002f, true}, {-3.0f, -3.00007f, false}, {-3.0f, -3.0002f, true},
    };
    for (const Case& c : cases)
    {
        RectTransform& rect = Node();
        rect.SetAnchoredPosition(Vector2f(c.from, c.from));
        const Vector3f before = rect.GetLocalPosition();
        // y keeps its value, so x alone decides whether the setter acts.
        rect.SetAnchoredPosition(Vector2f(c.to, c.from));
        EXPECT_EQ(rect.GetLocalPosition() != before, c.moves) << c.from << " to " << c.to;
        EXPECT_EQ(UI::CompareIgnoreLeastSignificantBits(Vector2f(c.from, 0), Vector2f(c.to, 0)), !c.moves);
        // Both components must agree.
        EXPECT_FALSE(UI::CompareIgnoreLeastSignificantBits(Vector2f(c.from, 0), Vector2f(c.from, 1)));
    }
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheRectangle)
{
    RectTransform& screen = Screen();
    RectTransform& child = Node(&screen);
    child.SetAnchoredPosition(Vector2f(5, 6));
    // The anchors meet at (400, 300), so the child stands at (405, 306) before this. The move to x
    // 415 has to come back as an anchored x of 15.
    child.SetLocalPosition(child.GetLocalPosition() + Vector3f(10, 0, 0));
    EXPECT_FLOAT_EQ(child.GetAnchoredPosition().x, 15);
    EXPECT_FLOAT_EQ(child.GetAnchoredPosition().y, 6);
    ExpectRect(child.GetRect(), -50, -50, 100, 100);
    EXPECT_EQ(child.GetLocalPosition(), Vector3f(415, 306, 0));

    // Rotating and scaling leave the rectangle's vectors alone.
    child.SetLocalEulerAngles(Vector3f(0, 0, 30));
    child.SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_FLOAT_EQ(child.GetAnchoredPosition().x, 15);
    EXPECT_FLOAT_EQ(child.GetSizeDelta().x, 100);
}

TEST_F(RectTransformTest, ReparentingWithTheWorldPositionKeptKeepsSizeAndPlace)
{
    RectTransform& screen = Screen();
    RectTransform& child = Node(&screen);
    child.SetAnchoredPosition(Vector2f(20, -10));
    child.SetSizeDelta(Vector2f(120, 40));

    RectTransform& other = Node();
    other.SetAnchorMin(Vector2f(0, 0));
    other.SetSizeDelta(Vector2f(300, 200));
    other.SetLocalPosition(Vector3f(-70, 35, 0));
    // The scale makes a distance in the world differ from the same distance under the new parent,
    // so the offset is right only if it goes through the parent's matrix.
    other.SetLocalScale(Vector3f(2, 2, 1));
    RectTransform& target = Node(&other);
    target.SetAnchorMin(Vector2f(0, 0));
    // The target becomes 400 by 200: the full width of 300 and half the height of 200, plus the
    // default size delta of 100 each way.
    target.SetAnchorMax(Vector2f(1, 0.5f));

    const Vector3f world = child.GetPosition();
    const Rectf before = child.GetRect();
    ASSERT_TRUE(child.SetParent(&target, Transform::kWorldPositionStays));
    const Vector3f after = child.GetPosition();
    // The position passes through matrices and back, hence a tolerance. The sizes below are in the
    // child's own units.
    EXPECT_NEAR(after.x, world.x, 0.001f);
    EXPECT_NEAR(after.y, world.y, 0.001f);
    EXPECT_FLOAT_EQ(child.GetRect().width, before.width);
    EXPECT_FLOAT_EQ(child.GetRect().height, before.height);
}

TEST_F(RectTransformTest, DimensionsChangeReachesOnlyChildrenWhoseRectangleChanged)
{
    RectTransform& screen = Screen();
    RectTransform& stretched = Node(&screen);
    stretched.SetAnchorMin(Vector2f(0, 0));
    stretched.SetAnchorMax(Vector2f(1, 1));
    RectTransform& grandchild = Node(&stretched);
    // The upper anchor stays at 0.5, so this node spans half its parent and its size depends on
    // the parent's size.
    grandchild.SetAnchorMin(Vector2f(0, 0));
    RectTransform& fixed = Node(&screen);
    // Building the hierarchy sends dimension messages too; they are dropped so that the counts
    // show the next change alone.
    for (RectTransform* r : {&screen, &stretched, &grandchild, &fixed})
        Received(*r).clear();

    // The stretched child goes from 900 by 700 to 1124 by 868, and the grandchild's width from 550
    // to 662.
    screen.SetSizeDelta(Vector2f(1024, 768));
    EXPECT_EQ(DimensionChanges(screen), 1);
    EXPECT_EQ(DimensionChanges(stretched), 1);
    EXPECT_EQ(DimensionChanges(grandchild), 1);
    // Moved to the new centre, but its own rectangle is the same.
    EXPECT_EQ(DimensionChanges(fixed), 0);
    EXPECT_EQ(fixed.GetLocalPosition(), Vector3f(512, 384, 0));

    // Only moving the pivot's place changes no size anywhere below.
    for (RectTransform* r : {&screen, &stretched, &grandchild, &fixed})
        Received(*r).clear();
    // The rectangle is kept relative to the pivot, so the update reports a move only and the walk
    // over the children never starts.
    stretched.SetAnchoredPosition(Vector2f(3, 4));
    EXPECT_EQ(DimensionChanges(stretched), 0);
    EXPECT_EQ(DimensionChanges(grandchild), 0);
}

TEST_F(RectTransformTest, StoredFormFollowsTheTransformsFields)
{
    RectTransform& rect = Node();
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(static_cast<Object&>(rect), tree, 0, sizeof(RectTransform));
    EXPECT_STREQ(tree.Root().Type(), "RectTransform");
    std::vector<std::string> vectors;
    for (TypeTreeIterator field = tree.Root().Children(); !field.IsNull(); field = field.Next())
    {
        if (std::strcmp(field.Type(), "Vector2f") != 0)
            continue;
        vectors.push_back(field.Name());
        EXPECT_EQ(field.GetNode().m_MetaFlag & 0x200000u, 0x200000u) << field.Name();
    }
    const std::vector<std::string> expected = {"m_AnchorMin", "m_AnchorMax", "m_AnchoredPosition", "m_SizeDelta",
                                               "m_Pivot"};
    // Compares order as well as names: the byte offsets used below depend on it.
    EXPECT_EQ(vectors, expected);

    rect.SetAnchorMin(Vector2f(0.1f, 0.2f));
    rect.SetAnchorMax(Vector2f(0.3f, 0.4f));
    rect.SetAnchoredPosition(Vector2f(5, 6));
    rect.SetSizeDelta(Vector2f(7, 8));
    rect.SetPivot(Vector2f(0.9f, 1));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(static_cast<Object&>(rect), bytes);
    // Has to stop the test on failure, since the copy below starts 40 bytes before the end: ten
    // floats of four bytes.
    ASSERT_GE(bytes.size(), 40u);
    float tail[10];
    std::memcpy(tail, bytes.data() + bytes.size() - 40, 40);
    const float written[10] = {0.1f, 0.2f, 0.3f, 0.4f, 5, 6, 7, 8, 0.9f, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tail[i], written[i]) << i;

    // Values that are not finite read as the field's default.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Counted from the start of the ten floats, the damaged ones are number 0 (lower anchor x), 3
    // (upper anchor y) and 7 (size delta y).
    std::memcpy(bytes.data() + bytes.size() - 40, &nan, 4);
    std::memcpy(bytes.data() + bytes.size() - 28, &inf, 4);
    std::memcpy(bytes.data() + bytes.size() - 12, &nan, 4);
    RectTransform& read = Node();
    ReadObjectFromVector(static_cast<Object&>(read), bytes);
    // The fallback works per component: x becomes 0.5 while the intact 0.2 beside it stays.
    EXPECT_EQ(read.GetAnchorMin(), Vector2f(0.5f, 0.2f));
    EXPECT_EQ(read.GetAnchorMax(), Vector2f(0.3f, 0.5f));
    EXPECT_EQ(read.GetSizeDelta(), Vector2f(7, 100));
    EXPECT_EQ(read.GetPivot(), Vector2f(0.9f, 1));
}
// Data stored before the anchored position had its name.
struct OldRectTransform
{
    Vector2f m_Position = Vector2f(12, -3);
    // Carries the current type name, so the stored tree differs from today's in its fields and not
    // in its type.
    static const char* GetTypeString() { return "RectTransform"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Position, "m_Position");
    }
};

TEST_F(RectTransformTest, TheConvertingReaderTakesTheOldNameOfTheAnchoredPosition)
{
    OldRectTransform old;
    TypeTree stored(kMemTypeTree);
    GenerateTypeTree(old, stored, 0);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(old, bytes);
    RectTransform& rect = Node();
    SafeReadObjectFromVector(static_cast<Object&>(rect), stored, bytes);
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f(12, -3));
    // The old data has no size, so the field keeps what Node() gave it.
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(100, 100));
}
}  // namespace
