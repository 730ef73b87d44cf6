/*
 * Checks that occlusion areas and portals written from a text description come back with the same
 * values from a little-endian and a big-endian file, and that a flag out of range makes the whole
 * write fail.
 */
#include "tools/assetwriter/AssetWriter/RenderLayersDescription.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
// Before the test environment registers every class.
const bool gOcclusionInstalled = (RegisterClass_OcclusionArea(), RegisterClass_OcclusionPortal(), true);
}  // namespace

TEST(RenderLayersDescriptionTest, OcclusionBoxesReadBackFromBothByteOrders)
{
    ASSERT_TRUE(gOcclusionInstalled);
    RegisterRenderLayersDescriptionSetters();
    persistenttest::TempFolder folder;
    // The size differs on every axis, so swapped components would show up in the comparisons
    // below.
    const std::string boxes =
        "object 3 OcclusionArea\nset size 4 5 6\nset center 1 2 3\nset viewVolume 0\n"
        "object 4 OcclusionPortal\nset size 2 3 1\nset center 0 1 0\nset open 0\n";
    // The same objects go into two files of one description; only the second has the byteorder
    // line, so any difference on reading comes from the byte order.
    std::istringstream description("file little\n" + boxes + "file big\nbyteorder big\n" + boxes);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    for (const char* name : {"little", "big"})
    {
        OcclusionArea* area = persistenttest::ReadBackObject<OcclusionArea>(folder.Path(name), name, 3);
        OcclusionPortal* portal = persistenttest::ReadBackObject<OcclusionPortal>(folder.Path(name), name, 4);
        ASSERT_NE(area, nullptr) << name;
        ASSERT_NE(portal, nullptr) << name;
        EXPECT_EQ(area->GetSize(), Vector3f(4, 5, 6)) << name;
        EXPECT_EQ(area->GetCenter(), Vector3f(1, 2, 3)) << name;
        EXPECT_FALSE(area->GetIsViewVolume()) << name;
        EXPECT_EQ(portal->GetSize(), Vector3f(2, 3, 1)) << name;
        EXPECT_EQ(portal->GetCenter(), Vector3f(0, 1, 0)) << name;
        EXPECT_FALSE(portal->GetOpen()) << name;
        // No line of the description sets the index, so it has to read back as -1, that of a
        // portal with none assigned.
        EXPECT_EQ(portal->GetPortalIndex(), -1) << name;
    }

    // SetFlag takes only 0 or 1, so "open 2" is refused, and that one line fails the call.
    std::istringstream bad("file bad\nobject 5 OcclusionPortal\nset open 2\n");
    EXPECT_FALSE(WriteDataFolderFromDescription(bad, folder.Path(""), result));
}
