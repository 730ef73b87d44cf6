/*
 * Writes described canvas objects to files in both byte orders, reads them back and compares each
 * field with the described value, then checks that unfitting values are refused. It covers the
 * path from text through the registered setters and the file writer to the stored bytes.
 */
#include "tools/assetwriter/AssetWriter/CanvasDescription.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIClasses.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
// Before the test environment registers every class.
const bool gUIInstalled = (RegisterUIClasses(), true);
}  // namespace

TEST(CanvasDescriptionTest, CanvasesGroupsAndRenderersReadBackFromBothByteOrders)
{
    ASSERT_TRUE(gUIInstalled);
    // Needed before any description is read: without the setters the reader finds no field
    // "renderMode" and refuses the line.
    RegisterCanvasDescriptionSetters();
    persistenttest::TempFolder folder;
    const std::string objects =
        "object 3 Canvas\nset renderMode 1\nset planeDistance 40\nset pixelPerfect 1\nset receivesEvents 0\n"
        "set overrideSorting 1\nset overridePixelPerfect 1\nset sortingLayerID 77\nset sortingOrder -300\n"
        "object 4 CanvasGroup\nset alpha 0.25\nset interactable 0\nset blocksRaycasts 0\nset ignoreParentGroups 1\n"
        "object 5 CanvasRenderer\n"
        "object 6 RectTransform\nset anchorMin 0.1 0.2\nset anchorMax 0.9 1\nset anchoredPosition 10 -5\n"
        "set sizeDelta 30 40\nset pivot 0 1\n";
    // Both files hold the same objects text; the identifiers 3 to 6 may repeat because they need
    // to be unique only within one file. The byte order line follows its "file" line since it
    // applies to the file then open.
    std::istringstream description("file little\n" + objects + "file big\nbyteorder big\n" + objects);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    for (const char* name : {"little", "big"})
    {
        auto* canvas = persistenttest::ReadBackObject<UI::Canvas>(folder.Path(name), name, 3);
        auto* group = persistenttest::ReadBackObject<UI::CanvasGroup>(folder.Path(name), name, 4);
        // ASSERT rather than EXPECT, as a null pointer must end the test before the field checks
        // dereference it.
        ASSERT_NE(canvas, nullptr) << name;
        ASSERT_NE(group, nullptr) << name;
        EXPECT_NE(persistenttest::ReadBackObject<UI::CanvasRenderer>(folder.Path(name), name, 5), nullptr) << name;
        auto* rect = persistenttest::ReadBackObject<UI::RectTransform>(folder.Path(name), name, 6);
        ASSERT_NE(rect, nullptr) << name;
        EXPECT_EQ(rect->GetAnchorMin(), Vector2f(0.1f, 0.2f)) << name;
        EXPECT_EQ(rect->GetAnchorMax(), Vector2f(0.9f, 1)) << name;
        EXPECT_EQ(rect->GetAnchoredPosition(), Vector2f(10, -5)) << name;
        EXPECT_EQ(rect->GetSizeDelta(), Vector2f(30, 40)) << name;
        EXPECT_EQ(rect->GetPivot(), Vector2f(0, 1)) << name;
        EXPECT_EQ(canvas->GetStoredRenderMode(), 1) << name;
        // 40, like the alpha of 0.25 below, is exact in binary floating point, so equality needs
        // no tolerance.
        EXPECT_EQ(canvas->GetPlaneDistance(), 40.0f) << name;
        EXPECT_TRUE(canvas->GetOwnPixelPerfect()) << name;
        EXPECT_FALSE(canvas->GetReceivesEvents()) << name;
        EXPECT_TRUE(canvas->GetOverrideSorting()) << name;
        EXPECT_TRUE(canvas->GetOverridePixelPerfect()) << name;
        EXPECT_EQ(canvas->GetSortingLayerID(), 77) << name;
        // A negative value with two different bytes shows both sign and byte order: -300 is FED4
        // in hexadecimal, and with its bytes swapped would read as -11010.
        EXPECT_EQ(canvas->GetSortingOrder(), -300) << name;
        EXPECT_EQ(group->GetAlpha(), 0.25f) << name;
        EXPECT_FALSE(group->GetInteractable()) << name;
        EXPECT_FALSE(group->GetBlocksRaycasts()) << name;
        EXPECT_TRUE(group->GetIgnoreParentGroups()) << name;
    }

    // Every entry has a single bad line: a number out of range, NaN, or one number where two are
    // needed. The reader stops at that line, before any file is laid out or written.
    for (const char* bad : {"object 6 Canvas\nset renderMode 3\n", "object 6 Canvas\nset sortingOrder 40000\n",
                            "object 6 Canvas\nset planeDistance nan\n", "object 6 CanvasGroup\nset alpha 1.5\n",
                            "object 6 RectTransform\nset pivot 1\n", "object 6 RectTransform\nset sizeDelta nan 1\n"})
    {
        std::istringstream refused(std::string("file bad\n") + bad);
        // The result can be reused from the earlier write because each reading starts by resetting
        // it.
        EXPECT_FALSE(WriteDataFolderFromDescription(refused, folder.Path(""), result)) << bad;
    }
}
