#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
size_t OffsetOf(const std::vector<uint8_t>& bytes, const void* marker)
{
    const auto* first = static_cast<const uint8_t*>(marker);
    auto at = std::search(bytes.begin(), bytes.end(), first, first + 4);
    return at == bytes.end() ? bytes.size() : size_t(at - bytes.begin());
}

class CanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::RecordProblems);
    }
    void TearDown() override
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyObjectHighLevel(*it);
        SetLogEntryHandler(nullptr);
    }
    // A canvas listed with the given mode and sorting order: it leaves the
    // manager while it is changed, as a disabled canvas does.
    UI::Canvas& Make(UI::RenderMode mode, int16_t order)
    {
        Ludra::GameObject& go = CreateGameObject("Canvas", "Transform", "Canvas", nullptr);
        m_Made.push_back(&go);
        UI::Canvas* canvas = go.QueryComponent<UI::Canvas>();
        canvas->SetEnabled(false);
        canvas->SetRenderMode(mode);
        canvas->SetSortingOrder(order);
        canvas->SetEnabled(true);
        return *canvas;
    }
    static std::vector<const UI::Canvas*> Listed()
    {
        std::vector<const UI::Canvas*> listed;
        for (size_t i = 0; i < UI::GetCanvasManager().GetCanvasCount(); ++i)
            listed.push_back(&UI::GetCanvasManager().GetCanvas(i));
        return listed;
    }
    std::vector<Ludra::GameObject*> m_Made;
};

TEST_F(CanvasTest, LoadingKeepsTheRenderModeAndPlaneDistanceUsable)
{
    UI::Canvas& canvas = Make(UI::kRenderModeWorldSpace, 0);
    EXPECT_EQ(canvas.GetStoredRenderMode(), UI::kRenderModeWorldSpace);
    EXPECT_EQ(canvas.GetPlaneDistance(), 100.0f);
    EXPECT_EQ(canvas.GetScaleFactor(), 1.0f);
    EXPECT_EQ(canvas.GetReferencePixelsPerUnit(), 100.0f);
    EXPECT_TRUE(canvas.GetReceivesEvents());

    // The stored mode and distance, found by their bytes and replaced.
    const int32_t modeMarker = 0x1234567;
    canvas.SetRenderMode(static_cast<UI::RenderMode>(modeMarker));
    std::vector<uint8_t> stored = transfertest::WriteVirtual(canvas);
    const size_t modeAt = OffsetOf(stored, &modeMarker);
    const float held = 100.0f;
    const size_t distanceAt = OffsetOf(stored, &held);
    ASSERT_LT(modeAt, stored.size());
    ASSERT_LT(distanceAt, stored.size());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int32_t storedMode;
        float storedDistance;
        int32_t loadedMode;
        float loadedDistance;
        int warnings;
    };
    for (const Case& c : {Case{0, 50.0f, 0, 50.0f, 0}, Case{1, -20.0f, 1, -20.0f, 0}, Case{2, nan, 2, 100.0f, 0},
                          Case{3, 50.0f, 2, 50.0f, 1}, Case{-1, nan, 2, 100.0f, 1},
                          Case{INT_MIN, 7.0f, 2, 7.0f, 1}, Case{INT_MAX, 7.0f, 2, 7.0f, 1}})
    {
        // Back to a held distance of 100 before each case.
        std::memcpy(stored.data() + modeAt, &c.loadedMode, 4);
        std::memcpy(stored.data() + distanceAt, &held, 4);
        transfertest::ReadVirtual(canvas, stored);
        std::vector<uint8_t> bytes = stored;
        std::memcpy(bytes.data() + modeAt, &c.storedMode, 4);
        std::memcpy(bytes.data() + distanceAt, &c.storedDistance, 4);
        testlog::Clear();
        transfertest::ReadVirtual(canvas, bytes);
        canvas.CheckConsistency();
        EXPECT_EQ(canvas.GetStoredRenderMode(), c.loadedMode) << c.storedMode;
        EXPECT_EQ(canvas.GetPlaneDistance(), c.loadedDistance) << c.storedDistance;
        EXPECT_EQ(testlog::Count("Canvas render mode " + std::to_string(c.storedMode) + " is not 0, 1 or 2"),
                  c.warnings);
        EXPECT_EQ(int(testlog::Lines().size()), c.warnings);
        // Checked again, a corrected mode warns no more.
        canvas.CheckConsistency();
        EXPECT_EQ(int(testlog::Lines().size()), c.warnings);
    }
}

TEST_F(CanvasTest, TheManagerListsOverlaysBySortingOrderAndTheRestAfter)
{
    UI::CanvasManager& manager = UI::GetCanvasManager();
    const size_t before = manager.GetCanvasCount();
    ASSERT_EQ(before, 0u);
    UI::Canvas& world = Make(UI::kRenderModeWorldSpace, -100);
    UI::Canvas& five = Make(UI::kRenderModeScreenSpaceOverlay, 5);
    UI::Canvas& minusThree = Make(UI::kRenderModeScreenSpaceOverlay, -3);
    UI::Canvas& laterFive = Make(UI::kRenderModeScreenSpaceOverlay, 5);
    // A camera canvas without a camera is an overlay.
    UI::Canvas& noCamera = Make(UI::kRenderModeScreenSpaceCamera, 0);
    EXPECT_EQ(noCamera.GetRenderMode(), UI::kRenderModeScreenSpaceOverlay);
    UI::Canvas& secondWorld = Make(UI::kRenderModeWorldSpace, -200);
    // An overlay goes before the first canvas of a greater order, whatever
    // its mode; the world canvas of order -100 stays ahead.
    const std::vector<const UI::Canvas*> expected{&world, &minusThree, &noCamera, &five, &laterFive, &secondWorld};
    EXPECT_EQ(Listed(), expected);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(manager.GetRenderOrder(*expected[i]), int(i));

    // Disabled or destroyed, a canvas leaves the list; its order is then
    // the list's length.
    world.SetEnabled(false);
    EXPECT_EQ(manager.GetRenderOrder(world), 5);
    DestroyObjectHighLevel(m_Made[1]);
    m_Made.erase(m_Made.begin() + 1);
    EXPECT_EQ(Listed(), (std::vector<const UI::Canvas*>{&minusThree, &noCamera, &laterFive, &secondWorld}));
    world.SetEnabled(true);
    EXPECT_EQ(manager.GetRenderOrder(world), 4);
}

TEST_F(CanvasTest, SortingMovesOverlaysOnlyPastTheOnesTheyDrawBefore)
{
    // Listed as they came (all of order 0), then reordered.
    UI::Canvas& a = Make(UI::kRenderModeScreenSpaceOverlay, 0);
    UI::Canvas& b = Make(UI::kRenderModeScreenSpaceOverlay, 0);
    UI::Canvas& world = Make(UI::kRenderModeWorldSpace, 0);
    UI::Canvas& c = Make(UI::kRenderModeScreenSpaceOverlay, 0);
    UI::Canvas& d = Make(UI::kRenderModeScreenSpaceOverlay, 0);
    ASSERT_EQ(Listed(), (std::vector<const UI::Canvas*>{&a, &b, &world, &c, &d}));
    a.SetSortingOrder(5);
    b.SetSortingOrder(-3);
    c.SetSortingOrder(5);
    d.SetSortingOrder(-3);
    UI::CanvasManager& manager = UI::GetCanvasManager();
    manager.SortList();
    // The world canvas compares equal to every overlay, so d stops behind
    // it; equal overlays keep the order they came in.
    const std::vector<const UI::Canvas*> sorted{&b, &a, &world, &d, &c};
    EXPECT_EQ(Listed(), sorted);
    manager.SortList();
    EXPECT_EQ(Listed(), sorted);
}
}  // namespace

// Writes the canvases of the fuzz corpus (flag bit 1): a camera canvas of
// sorting order 7 and plane distance 100, read by the native and by the
// byte-swapping reader.
//   CANVAS_FUZZ_SEEDS=<folder> ludra_ui_tests --gtest_also_run_disabled_tests --gtest_filter=*WriteCanvasFuzzSeeds
TEST_F(CanvasTest, DISABLED_WriteCanvasFuzzSeeds)
{
    const char* folder = std::getenv("CANVAS_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    UI::Canvas& canvas = Make(UI::kRenderModeScreenSpaceCamera, 7);
    const std::vector<uint8_t> body = transfertest::WriteVirtual(canvas);
    for (uint8_t flag : {2, 3})
    {
        const std::string path = std::string(folder) + "/canvas-" + std::to_string(flag & 1);
        ASSERT_TRUE(transfertest::WriteFuzzSeed(path, flag, body));
    }
}
