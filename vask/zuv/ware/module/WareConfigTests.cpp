// The ware module's configuration and reactions: the domain phase's rows
// and owners, the six screens with the two backgroundless pop-ups, and the
// ware menu entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/ware/module/WareConfig.h"
#include "vask/zuv/ware/module/ZuvWareModuleLiterals.h"
#include "vask/zuv/ware/WareModel.h"

using vask::zuv::testing::ClickBuilding;
using vask::zuv::testing::ClickMenu;
using vask::zuv::testing::UnsubscribeCityClicks;

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

using vask::zuv::basal::ViewKeys;
using namespace vask::zuv::ware;
namespace L = LudraLiterals;

// Only the first of the three tables is supplied, so the test covers both a row that loads and
// tables that are missing: loading must go on past them and still register both owners.
TEST(WareConfigTest, TheDomainPhaseLoadsTheRowsAndRegistersTheSelectionOwners)
{
    vask::zuv::testing::FeatureTestContext ctx;
    ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    ctx.host.AddTable(L::kWareTableNames[0], R"({"ModelList":[{"ItemID":1052000001,"Alias":"w1"}]})");
    std::vector<std::string> registered;
    // The lambda stands in for the real registration: it notes the type name of each key and
    // returns true without storing the owner.
    WareConfig::LoadDomains(vask::zuv::DomainPhase::Registration::FromLambda([&](System::Object* key, System::Object*) {
        registered.push_back(Kelto::Cast<System::Type>(key)->get_Name()->ToUTF8());
        return true;
    }));
    // Comparing whole vectors also fixes the order of the two registrations and rules out a third.
    EXPECT_EQ(registered, (std::vector<std::string>{"WareOneKeyStrengthenResult", "WareMaterialStore"}));
    EXPECT_EQ(vask::zuv::basal::domain::DomainUtil::GetModel<WareModel>(1052000001)->get_Alias()->ToUTF8(), "w1");
    EXPECT_TRUE(testlog::Contains(L::kWareTableNames[1]));  // a missing table is logged
}

TEST(WareConfigTest, TheSixScreensAndTheWareMenuEntry)
{
    vask::zuv::testing::FeatureTestContext ctx;
    WareConfig::RegisterViews(ctx.views.Get());
    const std::pair<const char*, bool> screens[] = {
        {ViewKeys::WARE_VIEW, false},           {ViewKeys::WARE_FETTER_VIEW, true},    {ViewKeys::WEARWAREBOX_VIEW, true},
        {ViewKeys::WARE_ENCHANTING_VIEW, false}, {ViewKeys::WARE_BATCH_ADD_VIEW, false}, {ViewKeys::WARE_UPGRADE_STAR_VIEW, false}};
    for (const auto& [key, noBackground] : screens)
    {
        auto* view = ctx.views->GetView(Kelto::Str(key));
        ASSERT_NE(view, nullptr) << key;
        // Only the ware screen is a panel; the other five must be boxes, whatever their
        // background.
        const bool screen = std::string(key) == ViewKeys::WARE_VIEW;
        EXPECT_EQ(view->get_Type(), screen ? vask::zuv::basal::ViewType::PANEL : vask::zuv::basal::ViewType::BOX) << key;
        // The default false stands for the four screens on which RegisterViews sets no attribute.
        EXPECT_EQ(view->GetAttr<bool>(Kelto::Str(vask::zuv::basal::ViewAttrKeys::NO_BG), false), noBackground) << key;
    }
    // A key that RegisterViews does not list has no view.
    EXPECT_EQ(ctx.views->GetView(Kelto::Str(ViewKeys::WAREINFOPANEL_VIEW)), nullptr);

    // AfterAdded is not called here, so the click handler is tested without any subscription.
    auto* handler = Kelto::New<WareEventHandler>();
    // 5 differs from kWareMenu, which is 1, and must open nothing; the single key expected below
    // proves it.
    handler->ManorMenuClickHandler(5);
    handler->ManorMenuClickHandler(WareEventHandler::kWareMenu);
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::WARE_VIEW}));
}

// Unlike the direct calls above, this goes through the subscription made by AfterAdded and the
// unwrapping of the event in OnManorMenuEvent.
TEST(WareConfigTest, TheMainCitysWareEntryReachesTheHandler)
{
    vask::zuv::testing::FeatureTestContext ctx;
    ctx.AddView(ViewKeys::WARE_VIEW);
    UnsubscribeCityClicks();  // what an earlier test's configuration subscribed
    Kelto::New<WareEventHandler>()->AfterAdded();
    // The backpack click reaches the handler too, but must leave no trace in the opened keys.
    ClickMenu(vask::zuv::manor::ManorMenuType::BACKPACK);
    ClickMenu(vask::zuv::manor::ManorMenuType::WARE);
    // Removes the handler subscribed above, so that clicks in later tests do not reach it.
    UnsubscribeCityClicks();
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::WARE_VIEW}));
}
