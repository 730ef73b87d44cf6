/*
 * Round-trip and refusal tests for the multiplayer description lines. One set of objects is
 * written to a little-endian and a big-endian file, and the manager and view are read back from
 * each and compared with the text. A second test feeds single faulty descriptions and expects each
 * write to fail.
 */
#include "tools/assetwriter/AssetWriter/NetworkDescription.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/GUID.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
// Before the test environment registers every class.
const bool gNetworkInstalled = (RegisterNetworkDescriptionClass(), true);

// The digits within each group of eight differ from one another, so a mistake in the order of
// digits inside a word changes the printed text.
const char kGUID[] = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

TEST(NetworkDescriptionTest, TheManagersSettingsAndViewsReadBackFromBothByteOrders)
{
    RegisterNetworkDescriptionSetters();
    persistenttest::TempFolder folder;
    // The manager refers to object 2 and the view to object 3 by id. Object 2 is declared after
    // the manager, so this also covers a reference to a later object.
    const std::string objects = std::string("object 1 NetworkManager\nset sendrate 20\nset debugLevel 2\n") +
                                "set prefab " + kGUID + "\nref prefab 2\n"
                                "object 2 GameObject\nref component 3\nref component 4\n"
                                "object 3 Transform\n"
                                "object 4 NetworkView\nset stateSynchronization 2\nset sceneID 7\nref observed 3\n";
    std::istringstream description("file little\n" + objects + "file big\nbyteorder big\n" + objects);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    for (const char* name : {"little", "big"})
    {
        auto* manager = persistenttest::ReadBackObject<NetworkManager>(folder.Path(name), name, 1);
        ASSERT_NE(manager, nullptr) << name;
        EXPECT_EQ(manager->GetSendRate(), 20.0f) << name;
        EXPECT_EQ(manager->GetDebugLevel(), 2) << name;
        // The engine's own text of the stored GUID is the one written.
        ASSERT_EQ(manager->GetAssetToPrefab().size(), 1u) << name;
        EXPECT_EQ(std::string(GUIDToString(manager->GetAssetToPrefab().begin()->first).c_str()), kGUID) << name;
        auto* view = persistenttest::ReadBackObject<NetworkView>(folder.Path(name), name, 4);
        ASSERT_NE(view, nullptr) << name;
        EXPECT_EQ(view->GetStateSynchronization(), 2) << name;
        // "set sceneID 7" must come back as a scene identifier, not merely as the number 7.
        EXPECT_EQ(view->GetViewID(), NetworkViewID(0, 7, NetworkViewID::kScene)) << name;
    }
}

TEST(NetworkDescriptionTest, BadNetworkLinesAreRefused)
{
    RegisterNetworkDescriptionSetters();
    // Valid by itself; the list below makes it faulty by giving it twice or by following it with a
    // target of the wrong class.
    const std::string guid = std::string("set prefab ") + kGUID + "\n";
    // Several entries sit right at a limit: a rate of 0, debug level 3, scene id 0, and 536870912,
    // which is 2^29 and one more than the highest id allowed. The GUIDs fail by length, by the
    // letter g, and by being all zero.
    const std::string bad[] = {
        "object 1 NetworkManager\nset sendrate 0\n",
        "object 1 NetworkManager\nset sendrate -5\n",
        "object 1 NetworkManager\nset debugLevel 3\n",
        "object 1 NetworkManager\nset prefab 0f1e2d3c\n",
        "object 1 NetworkManager\nset prefab 0f1e2d3c4b5a69788796a5b4c3d2e1fg\n",
        "object 1 NetworkManager\nset prefab 00000000000000000000000000000000\n",
        "object 1 NetworkManager\n" + guid + guid,
        // A reference with no GUID before it, and one to what is no game object.
        "object 1 NetworkManager\nref prefab 2\nobject 2 GameObject\n",
        "object 1 NetworkManager\n" + guid + "ref prefab 2\nobject 2 Transform\n",
        "object 1 NetworkView\nset stateSynchronization 3\n",
        "object 1 NetworkView\nset sceneID 0\n",
        "object 1 NetworkView\nset sceneID 536870912\n",
        "object 1 NetworkView\nref observed 2\nobject 2 GameObject\n",
    };
    for (const std::string& lines : bad)
    {
        // A fresh folder for each entry keeps one attempt's output away from the next.
        persistenttest::TempFolder folder;
        std::istringstream description("file f\n" + lines);
        DataDescriptionResult result;
        EXPECT_FALSE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << lines;
    }
}
}  // namespace
