// The multiplayer layer in the real player: the network demo's manager
// settings (tools/assetwriter/network-settings.txt), level objects
// (network-scene.txt) and prefab (network-prefab.txt, in the shared assets,
// which the settings name across the files) as the player loads them, and
// the prefab of three views copied by a server started in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "tools/netdemo/NetDemo/NetDemoScripts.h"

namespace
{
std::string Fixture(const char* name)
{
    std::ifstream in(std::string(LUDRA_SOURCE_ROOT) + "/tools/assetwriter/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The views of a game object, in component order.
std::vector<NetworkView*> ViewsOf(GameObject& gameObject)
{
    std::vector<NetworkView*> views;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ludra::Component& component = gameObject.GetComponentAtIndex(i);
        if (component.IsDerivedFrom(ClassID_NetworkView))
            views.push_back(static_cast<NetworkView*>(&component));
    }
    return views;
}

int RunNetworkDemoLevel()
{
    const std::string settings = Fixture("network-settings.txt"), scene = Fixture("network-scene.txt"),
                      prefabAsset = Fixture("network-prefab.txt");
    ScreenHarnessOptions options;
    options.networkSettings = settings.c_str();
    options.sharedAssets = prefabAsset.c_str();
    // The prefab carries the demo's script.
    options.classes = &netdemo::DeclareNetDemoClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Check(!settings.empty() && !scene.empty() && !prefabAsset.empty(), "the fixtures read");
    harness.Build(scene.c_str());
    if (!harness.Launch())
        return harness.Finish();
    harness.RunFrames(2);

    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
    {
        harness.Fail("the player has its network manager");
        return harness.Finish();
    }
    harness.Check(manager->GetSendRate() == 20.0f, "the stored send rate loads");
    const auto& prefabs = manager->GetAssetToPrefab();
    GameObject* prefab = prefabs.size() == 1 ? prefabs.begin()->second : nullptr;
    harness.Check(prefab != nullptr && std::string(prefab->GetName()) == "NetDemoMover",
                  "the one prefab's GUID names the demo's prefab");
    harness.Check(prefab != nullptr && prefab->IsPersistent() && prefab->IsSelfActive() && !prefab->IsActive(),
                  "the prefab is an asset of the shared assets, active as a prefab is yet in no scene");
    if (prefab == nullptr)
        return harness.Finish();
    const std::vector<NetworkView*> views = ViewsOf(*prefab);
    harness.Check(views.size() == 3 && views[0]->GetStateSynchronization() == NetworkView::kSyncUnreliable &&
                      views[1]->GetStateSynchronization() == NetworkView::kSyncReliableDelta &&
                      views[2]->GetStateSynchronization() == NetworkView::kSyncOff,
                  "the prefab holds its three views with their synchronisations");

    NetworkViewID scoreboardID;
    scoreboardID.SetSceneID(1);
    NetworkView* scoreboard = manager->ViewIDToNetworkView(scoreboardID);
    harness.Check(scoreboard != nullptr && std::string(scoreboard->GetGameObject().GetName()) == "Scoreboard",
                  "the level's scene view joins the manager under its scene identifier");

    // A server started in the player copies the prefab with an identifier
    // of its own batches for each view.
    harness.Check(manager->InitializeServer(4, 0) == 0 && manager->IsServer(), "a server starts on 127.0.0.1");
    GameObject* copy = manager->NetworkInstantiate(*prefab, Vector3f(1, 2, 3), Quaternionf::identity(), 0);
    std::set<uint32_t> numbers;
    int inPlay = 0;
    if (copy != nullptr)
        for (NetworkView* view : ViewsOf(*copy))
        {
            if (view->GetViewID().IsAllocatedID() && view->GetViewID().GetIndex() != 0)
                numbers.insert(view->GetViewID().GetIndex());
            inPlay += manager->ViewIDToNetworkView(view->GetViewID()) == view ? 1 : 0;
        }
    harness.Check(copy != nullptr && copy != prefab && numbers.size() == 3,
                  "the copy's three views take three allocated identifiers, none of them the all-zero one");
    // Copies of the prefab are in play: active, their views found by their
    // identifiers (their script's load is checked by the log: a missing one
    // is an error at the instantiation).
    harness.Check(copy != nullptr && copy->IsActive() && inPlay == 3, "the copy is active and its views are in play");
    manager->Disconnect(0, true);
    harness.RunFrames(1);
    return harness.Finish();
}

TEST(NetworkScene, HeadlessPlayerLoadsTheNetworkDemoLevel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunNetworkDemoLevel()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
