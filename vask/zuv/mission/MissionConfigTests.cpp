// The mission module's configuration: the domain phase's owners and tables,
// and the three views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/mission/MissionConfig.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/mission/ZuvMissionLiterals.h"

using namespace vask::zuv::mission;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;
namespace L = LudraLiterals;

// Covers three outcomes in one run: tables 0 and 3 are readable, table 1 is malformed and table 2
// is never added. Finding the row of table 3 shows that loading goes on after both failures.
TEST(MissionConfigTest, TheDomainPhaseRegistersBothOwnersAndLoadsEveryReadableTable)
{
    DomainTestHost host;
    // LoadDomains registers only the mission owners, so the registry that receives the rows has to
    // be supplied here.
    host.Register(Kelto::New<ItemModelOwner>());
    host.AddTable(L::kMissionTableNames[0], R"({"ModelList":[{"ItemID":1031000001,"Alias":"d","MissionType":"DAILY"}]})");
    host.AddTable(L::kMissionTableNames[1], "not a table");
    host.AddTable(L::kMissionTableNames[3], R"({"ModelList":[{"ItemID":1031000004,"Alias":"o","MissionType":"OS_ENERGY"}]})");
    std::vector<std::string> registered;
    // Stands in for the context's registration: it records the name of each key's type and reports
    // success.
    MissionConfig::LoadDomains(MissionConfig::DomainRegistration::FromLambda([&](System::Object* key, System::Object*) {
        registered.push_back(Kelto::Cast<System::Type>(key)->get_Name()->ToUTF8());
        return true;
    }));
    // Comparing whole vectors checks the order and that nothing else was registered.
    EXPECT_EQ(registered, (std::vector<std::string>{"MissionOwner", "MissionModelOwner"}));
    EXPECT_TRUE(DomainUtil::HasModel(1031000001));
    EXPECT_TRUE(DomainUtil::HasModel(1031000004));
    // Only the absent table's name is looked for in the log; the malformed one is covered just by
    // the later table still loading.
    EXPECT_TRUE(testlog::Contains(L::kMissionTableNames[2])) << testing::PrintToString(testlog::Lines());
}

TEST(MissionConfigTest, TheTwoPanelsAndTheRewardBoxAreRegistered)
{
    DomainTestHost host;
    auto* views = Kelto::New<vask::zuv::basal::ViewManager>();
    MissionConfig::RegisterViews(views);
    using vask::zuv::basal::ViewKeys;
    using vask::zuv::basal::ViewType;
    struct Case
    {
        const char* key;
        ViewType type;
        const char* prefab;
    };
    for (const Case& c : {Case{ViewKeys::GOAL_MISSION_VIEW, ViewType::PANEL, L::kGoalMissionPrefab},
                          Case{ViewKeys::DAILY_MISSION_VIEW, ViewType::PANEL, L::kDailyMissionPrefab},
                          Case{ViewKeys::MISSION_REWARD_VIEW, ViewType::BOX, L::kMissionRewardPrefab}})
    {
        auto* view = views->GetView(Kelto::Str(c.key));
        // An assertion rather than an expectation, since the view is dereferenced right after.
        ASSERT_NE(view, nullptr) << c.key;
        EXPECT_EQ(view->get_Type(), c.type) << c.key;
        // The cast reaches the concrete loader, whose prefab and bundle names show what the view
        // would load without loading it.
        auto* loader = Kelto::Cast<vask::zuv::basal::PrefabViewRootLoader>(view->viewRootLoader.Get());
        EXPECT_EQ(loader->prefabName->ToUTF8(), c.prefab);
        EXPECT_EQ(loader->assetBundleName->ToUTF8(), L::kMissionBundle);
    }
}
