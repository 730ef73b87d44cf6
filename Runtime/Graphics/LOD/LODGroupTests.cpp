/*
 * Exercises LOD groups together with the scene nodes of their renderers, the global manager's
 * records and the stored form of a group. The fixture builds real game objects, and most tests
 * then compare the group index and level mask in a renderer's node with what the manager holds.
 * The manager outlives each test, so the fixture restores its bias and maximum level and destroys
 * the objects listed in it. The fade test needs no scene and feeds hand-made masks to the static
 * function, while the storage test edits the written bytes directly.
 */
#include "Runtime/Graphics/LOD/LODGroup.h"

#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Tests/Runtime/Culling/RendererTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

using namespace rendertest;

namespace
{
// Whatever a test adds to `objects` is destroyed in TearDown; objects made outside that list must
// be destroyed by the test itself.
class LODGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        // Brings pending renderer changes up to date before the test starts, so that none are left
        // over from earlier work.
        Renderer::UpdateAllRenderersInternal();
    }
    void TearDown() override
    {
        for (GameObject* go : objects)
            DestroyObjectHighLevel(go);
        Renderer::UpdateAllRenderersInternal();
        // Both settings live in the shared manager, so a value left behind would change the level
        // chosen in later tests.
        GetLODGroupManager().SetLODBias(1.0f);
        GetLODGroupManager().SetMaximumLODLevel(0);
    }
    // The update after naming puts the renderer into the scene, which Node() relies on for a
    // usable scene handle.
    BoxRenderer& InScene(const char* name)
    {
        BoxRenderer& r = MakeRenderer();
        r.GetGameObject().SetName(name);
        Renderer::UpdateAllRenderersInternal();
        objects.push_back(r.GetGameObjectPtr());
        return r;
    }
    // A group on its own game object with one level per height; levels[i]
    // lists the renderers of level i.
    LODGroup& Group(const char* name, std::vector<float> heights, std::vector<std::vector<Renderer*>> levels = {},
                    float scale = 1.0f)
    {
        GameObject* go = MakeObject<GameObject>();
        go->SetName(name);
        Transform* transform = MakeObject<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        // A uniform scale lets a test change the group's world size without touching the group's
        // own size.
        transform->SetLocalScale(Vector3f(scale, scale, scale));
        go->Activate();
        LODGroup* group = MakeObject<LODGroup>();
        GameObject::AddComponentInternal(*go, *group);
        go->SetSupportedMessagesDirty();
        std::vector<LODGroup::LOD> lods(heights.size());
        for (size_t i = 0; i < heights.size(); ++i)
        {
            lods[i].screenRelativeHeight = heights[i];
            // `levels` may be shorter than `heights`; the remaining levels then have no renderers.
            if (i < levels.size())
                for (Renderer* r : levels[i])
                    lods[i].renderers.push_back({PPtr<Renderer>(r)});
        }
        // The levels are set before the group awakes, so they are in place when it does.
        group->SetLODs(lods.data(), int(lods.size()));
        group->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        objects.push_back(go);
        return *group;
    }
    static const SceneNode& Node(const Renderer& r) { return Ludra::GetScene().GetRendererNode(r.GetSceneHandle()); }
    std::vector<GameObject*> objects;
};

// The box of every level's renderers in the group's own space; an empty
// group gives the empty box.
TEST_F(LODGroupTest, TheGroupsBoxHoldsItsRenderersInItsOwnSpace)
{
    // Each box reaches 1 unit from its centre, so together they span x 9 .. 13, y -1 .. 5 and z -1
    // .. 1 in world space. Subtracting the group's position (10, 0, 0) and dividing by its scale
    // of 2 gives the expected corners. `near` is listed in two levels, which does not change the
    // union.
    BoxRenderer& near = MakeRenderer(Vector3f(12, 0, 0));
    BoxRenderer& far = MakeRenderer(Vector3f(10, 4, 0));
    objects.push_back(near.GetGameObjectPtr());
    objects.push_back(far.GetGameObjectPtr());
    LODGroup& group = Group("group", {0.6f, 0.3f}, {{&near}, {&far, &near}}, 2.0f);
    group.QueryComponent<Transform>()->SetPosition(Vector3f(10, 0, 0));
    MinMaxAABB box;
    GetLODGroupAABB(box, group);
    EXPECT_EQ(box.m_Min, Vector3f(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(box.m_Max, Vector3f(1.5f, 2.5f, 0.5f));
    LODGroup& empty = Group("empty", {0.5f});
    // The box is made to hold a point first, so the check below shows that the call replaces old
    // contents instead of adding to them.
    box.Encapsulate(Vector3f(0, 0, 0));
    GetLODGroupAABB(box, empty);
    EXPECT_FALSE(box.IsValid());
}

TEST_F(LODGroupTest, TheLevelFollowsDistanceAndBias)
{
    LODGroup& group = Group("group", {0.6f, 0.3f}, {}, 2.0f);
    const int index = group.GetLODGroupManagerIndex();
    // Index 0 is the shared record of disabled groups, so a registered group must lie above it.
    ASSERT_GT(index, 0);
    const struct
    {
        float distance;
        float bias;
        int maxLevel;
        // At 60 degrees the distance is scaled by 1.155 / bias, and a world size of 2 puts the
        // switches at 3.33 and 6.67. Distance 5 gives 5.77, which is level 1; 7 gives 8.08, beyond
        // both; bias 2 brings that back to 4.04. Distance 1 gives level 0 unless the maximum level
        // forbids it.
        uint8_t mask;
    } cases[] = {{5, 1, 0, 2}, {7, 1, 0, 0}, {7, 2, 0, 2}, {1, 1, 0, 1}, {1, 1, 1, 2}};
    LODGroupManager& manager = GetLODGroupManager();
    for (const auto& c : cases)
    {
        manager.SetLODBias(c.bias);
        manager.SetMaximumLODLevel(c.maxLevel);
        CullingParameters parameters;
        parameters.lodFieldOfView = 60.0f;
        parameters.lodPosition = Vector3f(0, 0, -c.distance);
        // The manager writes one entry per record, including the reserved one, so both arrays are
        // sized by its count.
        std::vector<uint8_t> masks(manager.GetLODGroupCount());
        std::vector<float> fades(manager.GetLODGroupCount());
        manager.CalculateLODMasks(parameters, masks.data(), fades.data());
        EXPECT_EQ(masks[index], c.mask) << c.distance << " bias " << c.bias << " max " << c.maxLevel;
    }
}

TEST_F(LODGroupTest, ARendererInTwoLevelsCarriesBothBits)
{
    BoxRenderer& r = InScene("shared");
    LODGroup& group = Group("group", {0.6f, 0.3f}, {{&r}, {&r}});
    // One bit per level: level 0 and level 1 together give 1 | 2 = 3.
    EXPECT_EQ(Node(r).lodMask, 3u);
    EXPECT_EQ(Node(r).lodGroupIndex, group.GetLODGroupManagerIndex());
    EXPECT_EQ(r.GetLODGroup(), &group);
    // Re-entering the scene takes the same fields from the group.
    r.SetEnabled(false);
    r.SetEnabled(true);
    Renderer::UpdateAllRenderersInternal();
    EXPECT_EQ(Node(r).lodMask, 3u);
}

// A level may name a renderer that is gone: it is skipped.
TEST_F(LODGroupTest, ARendererThatDoesNotResolveIsSkipped)
{
    BoxRenderer& kept = InScene("kept");
    BoxRenderer& gone = MakeRenderer();
    // The identifier is read while the renderer still exists; afterwards it is the only way to
    // name it.
    const int32_t goneID = gone.GetInstanceID();
    DestroyRenderer(gone);
    LODGroup& group = Group("group", {0.5f});
    LODGroup::LOD level = group.GetLOD(0);
    level.renderers = {{PPtr<Renderer>::FromInstanceID(goneID)}, {PPtr<Renderer>(&kept)}};
    group.SetLODs(&level, 1);
    // The level names two renderers, but only the one that resolves is cached.
    EXPECT_EQ(group.GetCachedRendererCount(), 1);
    EXPECT_EQ(Node(kept).lodMask, 1u);
    EXPECT_EQ(kept.GetLODGroup(), &group);
}

TEST_F(LODGroupTest, RemovingARecordMovesTheLastAndRewritesItsNodes)
{
    LODGroupManager& manager = GetLODGroupManager();
    const int before = manager.GetLODGroupCount();
    BoxRenderer& a = InScene("a");
    BoxRenderer& c = InScene("c");
    LODGroup& first = Group("first", {0.5f}, {{&a}});
    // The middle group makes the removal a real move: the third record jumps two places into the
    // first's slot, while the second keeps its index.
    Group("second", {0.5f});
    LODGroup& third = Group("third", {0.5f}, {{&c}});
    ASSERT_EQ(manager.GetLODGroupCount(), before + 3);
    const int firstIndex = first.GetLODGroupManagerIndex();
    first.Cleanup();
    EXPECT_EQ(third.GetLODGroupManagerIndex(), firstIndex);
    // The node holds a copy of the index, so it has to follow the record or culling would read
    // another group's mask.
    EXPECT_EQ(Node(c).lodGroupIndex, firstIndex);
    EXPECT_EQ(Node(a).lodMask, 0u);
    EXPECT_EQ(a.GetLODGroup(), nullptr);
}

TEST_F(LODGroupTest, ARendererInTwoGroupsStaysWithTheFirstWithAWarning)
{
    BoxRenderer& r = InScene("rock");
    LODGroup& first = Group("near", {0.5f}, {{&r}});
    Group("far", {0.5f}, {{&r}});
    EXPECT_EQ(r.GetLODGroup(), &first);
    // The group that arrives later is named first in the message.
    EXPECT_TRUE(testlog::Contains("Renderer 'rock' is registered with more than one LODGroup ('far' and 'near')."));
}

TEST_F(LODGroupTest, ADisabledGroupDrawsEveryLevelUnfaded)
{
    BoxRenderer& r = InScene("level1");
    LODGroup& group = Group("off", {0.6f, 0.3f}, {{}, {&r}});
    group.SetEnabled(false);
    // A disabled group has no record of its own and its renderers point to entry 0. They keep
    // their level bits, which the 0xFF mask there matches.
    EXPECT_EQ(group.GetLODGroupManagerIndex(), 0);
    EXPECT_EQ(Node(r).lodGroupIndex, 0u);
    EXPECT_EQ(Node(r).lodMask, 2u);
    LODGroupManager& manager = GetLODGroupManager();
    std::vector<uint8_t> masks(manager.GetLODGroupCount());
    std::vector<float> fades(manager.GetLODGroupCount());
    manager.CalculateLODMasks(CullingParameters(), masks.data(), fades.data());
    EXPECT_NE(masks[0] & Node(r).lodMask, 0u);
    EXPECT_EQ(LODGroupManager::CalculateLODFade(0, Node(r).lodMask, masks.data(), fades.data()), 0.0f);
}

TEST_F(LODGroupTest, FadeOfACrossFadingPair)
{
    // Two bits set: the finer level's renderers get g(f), the next level's g(1 - f).
    const uint8_t masks[2] = {0xFF, 0b0110};
    const float fades[2] = {0.0f, 0.25f};
    // The lowest set bit, 0b0010, is the finer level and takes 0.25 as it is; 0b0100 takes 1 -
    // 0.25. A renderer in both levels is drawn throughout, so it does not fade.
    EXPECT_FLOAT_EQ(LODGroupManager::CalculateLODFade(1, 0b0010, masks, fades), 0.25f);
    EXPECT_FLOAT_EQ(LODGroupManager::CalculateLODFade(1, 0b0100, masks, fades), 0.75f);
    EXPECT_FLOAT_EQ(LODGroupManager::CalculateLODFade(1, 0b0110, masks, fades), 0.0f);
    const uint8_t single[2] = {0xFF, 0b0010};
    const float half[2] = {0.0f, 0.5f};
    // A single level gives a negative fade, and exactly 0.5 is replaced by 0.499.
    EXPECT_FLOAT_EQ(LODGroupManager::CalculateLODFade(1, 0b0010, single, half), -0.499f);
}
}  // namespace

namespace
{
// A stored group of nine levels reads as its first eight; the fields after
// the levels still read.
TEST_F(LODGroupTest, StoredLevelsBeyondEightAreCut)
{
    LODGroup* source = MakeObject<LODGroup>();
    LODGroup::LOD level;
    level.screenRelativeHeight = 0.5f;
    source->SetLODs(&level, 1);
    source->SetEnabled(false);
    const std::vector<uint8_t> one = transfertest::WriteVirtual(*source);
    // Component (a 12-byte reference), reference point, size, then the levels:
    // a count and 16 bytes each.
    constexpr size_t kCount = 12 + 12 + 4;
    // The last 4 bytes are the enabled flag and its padding. This check guards the offsets used
    // below.
    ASSERT_EQ(one.size(), kCount + 4 + 16 + 4);
    std::vector<uint8_t> nine(one.begin(), one.begin() + kCount);
    const int32_t count = 9;
    nine.insert(nine.end(), reinterpret_cast<const uint8_t*>(&count), reinterpret_cast<const uint8_t*>(&count) + 4);
    // Repeats the only level's 16 bytes, at offsets 32 to 47, nine times; the tail from offset 48
    // then follows.
    for (int i = 0; i < 9; ++i)
        nine.insert(nine.end(), one.begin() + kCount + 4, one.begin() + kCount + 20);
    nine.insert(nine.end(), one.begin() + kCount + 20, one.end());
    LODGroup* read = MakeObject<LODGroup>();
    transfertest::ReadVirtual(*read, nine);
    EXPECT_EQ(read->GetLODCount(), 8);
    EXPECT_EQ(read->GetLOD(7).screenRelativeHeight, 0.5f);
    // The flag lies behind the ninth level, so reading it correctly shows that the surplus level
    // was consumed and not left in the stream.
    EXPECT_FALSE(read->GetEnabled());
    // Neither group is in `objects`, so TearDown would not destroy them.
    DestroySingleObject(source);
    DestroySingleObject(read);
}
}  // namespace
