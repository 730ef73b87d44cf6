/*
 * Checks the nested alpha over a small transform chain and the clamping of an alpha that comes
 * from stored bytes. The fixture makes the game objects, keeps them in creation order and destroys
 * them after each test. A further test, disabled by default, writes seed files to a folder named
 * by the environment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <limits>
#include <vector>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
// One made object with its transform and group; `group` is null when the object was made without
// one.
struct Node
{
    Ludra::GameObject* gameObject;
    Transform* transform;
    UI::CanvasGroup* group;
};

class CanvasGroupTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Parents are made before their children, so going backwards destroys a child while its
        // parent still exists.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyObjectHighLevel(*it);
    }
    Node Make(const char* name, Transform* parent, bool withGroup)
    {
        Ludra::GameObject& go = withGroup ? CreateGameObject(name, "Transform", "CanvasGroup", nullptr)
                                          : CreateGameObject(name, "Transform", nullptr);
        // Recorded before anything else is done with the object, so TearDown reaches it even if
        // the test stops early at a failed assertion.
        m_Made.push_back(&go);
        Transform* t = go.QueryComponentTransform();
        if (parent != nullptr)
            t->SetParent(parent);
        return Node{&go, t, go.QueryComponent<UI::CanvasGroup>()};
    }
    std::vector<Ludra::GameObject*> m_Made;
};

TEST_F(CanvasGroupTest, NestedAlphaMultipliesTheEnabledGroupsAbove)
{
    Node root = Make("Root", nullptr, true);
    Node mid = Make("Mid", root.transform, true);
    Node leaf = Make("Leaf", mid.transform, false);
    ASSERT_NE(root.group, nullptr);
    ASSERT_NE(mid.group, nullptr);
    root.group->SetAlpha(0.5f);
    mid.group->SetAlpha(0.5f);
    // The leaf has no group of its own: 0.5 from Mid times 0.5 from Root gives 0.25, and a parent
    // alpha of 0.8 turns that into 0.2.
    EXPECT_FLOAT_EQ(UI::CalculateNestedAlpha(*leaf.transform, nullptr, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(UI::CalculateNestedAlpha(*leaf.transform, nullptr, 0.8f), 0.2f);
    // The walk stops below the stop transform.
    EXPECT_FLOAT_EQ(UI::CalculateNestedAlpha(*leaf.transform, root.transform, 1.0f), 0.5f);

    // A group that ignores its parents ends the walk, parent alpha and all.
    mid.group->SetIgnoreParentGroups(true);
    // Only Mid's own 0.5 is left; counting Root would give 0.25, and the parent alpha 0.2.
    EXPECT_FLOAT_EQ(UI::CalculateNestedAlpha(*leaf.transform, nullptr, 0.8f), 0.5f);
    mid.group->SetIgnoreParentGroups(false);

    // A disabled group counts nothing; alpha 0 above leaves nothing.
    mid.group->SetEnabled(false);
    // With Mid disabled, the 0.5 comes from Root alone.
    EXPECT_FLOAT_EQ(UI::CalculateNestedAlpha(*leaf.transform, nullptr, 1.0f), 0.5f);
    root.group->SetAlpha(0.0f);
    EXPECT_FLOAT_EQ(UI::CalculateNestedAlpha(*leaf.transform, nullptr, 1.0f), 0.0f);
}

TEST_F(CanvasGroupTest, ALoadedAlphaIsKeptWithinZeroToOne)
{
    Node node = Make("Group", nullptr, true);
    // The value must differ from the default alpha of 1 and be the very float searched for below,
    // since the search compares raw bytes.
    node.group->SetAlpha(0.3f);
    const std::vector<uint8_t> stored = transfertest::WriteVirtual(*node.group);
    // The stored alpha, found by its bytes and replaced.
    const float marker = 0.3f;
    std::vector<uint8_t>::const_iterator at = std::search(stored.begin(), stored.end(),
        reinterpret_cast<const uint8_t*>(&marker), reinterpret_cast<const uint8_t*>(&marker) + 4);
    // Without a match the offset would lie at the end of the buffer and the copy below would write
    // past it.
    ASSERT_NE(at, stored.end());
    const size_t offset = size_t(at - stored.begin());
    struct Case
    {
        float stored;
        float loaded;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The infinities load as 1, not as the nearer bound: the finite test comes before the clamp,
    // so even negative infinity gives 1 where -0.5 gives 0.
    for (const Case& c : {Case{1.7f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.25f, 0.25f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 1.0f}, Case{inf, 1.0f}, Case{-inf, 1.0f}})
    {
        // Each case patches a fresh copy, so only the four alpha bytes differ from the stored
        // group.
        std::vector<uint8_t> bytes = stored;
        std::memcpy(bytes.data() + offset, &c.stored, 4);
        transfertest::ReadVirtual(*node.group, bytes);
        // Reading alone leaves the raw value in place; the clamp is applied in this call.
        node.group->CheckConsistency();
        EXPECT_EQ(node.group->GetAlpha(), c.loaded) << c.stored;
    }
    // The flags still have their defaults, which shows that the patch touched the alpha only.
    EXPECT_TRUE(node.group->GetInteractable());
    EXPECT_TRUE(node.group->GetBlocksRaycasts());
    EXPECT_FALSE(node.group->GetIgnoreParentGroups());
}
}  // namespace

// Writes the canvas groups of the fuzz corpus (flag bit 1 clear): a group of
// alpha 0.5 that ignores its parents, read by the native and by the
// byte-swapping reader.
//   CANVASGROUP_FUZZ_SEEDS=<folder> ludra_ui_tests --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds
TEST_F(CanvasGroupTest, DISABLED_WriteFuzzSeeds)
{
    const char* folder = std::getenv("CANVASGROUP_FUZZ_SEEDS");
    // Stops here when the variable is not set, before the null pointer can reach std::string.
    ASSERT_NE(folder, nullptr);
    Node node = Make("Seed", nullptr, true);
    node.group->SetAlpha(0.5f);
    node.group->SetIgnoreParentGroups(true);
    const std::vector<uint8_t> body = transfertest::WriteVirtual(*node.group);
    // Both seeds have the same body. std::to_string promotes the byte to int, so the names end in
    // the digits 0 and 1.
    for (uint8_t flag : {0, 1})
    {
        ASSERT_TRUE(transfertest::WriteFuzzSeed(std::string(folder) + "/canvas-group-" + std::to_string(flag), flag,
                                                body));
    }
}
