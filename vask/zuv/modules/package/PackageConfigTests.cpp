// The inventory module's configuration: the domain phase's tables and
// domains, and the five views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackageConfig.h"
#include "vask/zuv/modules/package/PackagesGoods.h"
#include "vask/zuv/modules/package/ZuvPackageLiterals.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

using namespace vask::zuv::package;
using vask::zuv::basal::domain::DomainHost;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;
namespace L = LudraLiterals;

// Calls LoadDomains directly with a recording registration, so the tables and domains are made on
// the test's own thread. One of the three tables is left out on purpose.
TEST(PackageConfigTest, TheDomainPhaseLoadsTheTablesAndRegistersTheThreeDomains)
{
    DomainTestHost host;
    host.Register(Kelto::New<ItemModelOwner>());
    // The two goods rows need each other: a costs one b and b costs one a. That closes a
    // composition cycle, which the check over the finished table has to flag on row 1037000001
    // below.
    host.AddTable(
        L::kGoodsTableName,
        R"({"ModelList":[{"ItemID":1037000001,"Alias":"a","GoodsType":"EQUIP","CompositeCostList":["b"],"CompositeCostNums":[1]},)"
        R"({"ItemID":1037000002,"Alias":"b","GoodsType":"EQUIP_CHIP","CompositeCostList":["a"],"CompositeCostNums":[1]}]})");
    host.AddTable(L::kEquipTableName,
                  R"({"ModelList":[{"ItemID":1038000001,"Alias":"piece","RelateEquipID":1037000001}]})");
    // No group table: its loader logs, and the domains come all the same.
    std::vector<std::string> registered;
    // Stands in for the context: it notes each key's type name in the order of arrival and answers
    // true for each.
    auto* registration =
        PackageConfig::DomainRegistration::FromLambda([&](System::Object* key, System::Object* domain) {
            registered.push_back(Kelto::Cast<System::Type>(key)->get_Name()->ToUTF8());
            // The second cast keeps the sell owner out even where it also passes as a GoodsOwner,
            // so that GD<GoodsOwner> below finds the inventory itself.
            if (auto* owner = dynamic_cast<GoodsOwner*>(domain);
                owner != nullptr && dynamic_cast<SellGoodsOwner*>(domain) == nullptr)
                host.Register(owner);
            return true;
        });
    PackageConfig::LoadDomains(registration);
    // The comparison covers the order as well as the names, so moving a registration in
    // LoadDomains fails here.
    EXPECT_EQ(registered, (std::vector<std::string>{"PackagesGoods", "GoodsOwner", "SellGoodsOwner"}));
    EXPECT_TRUE(DomainUtil::HasModel(1038000001));
    EXPECT_TRUE(DomainUtil::GetModel<GoodsModel>(1037000001)->IsOnCompositeCycle());
    EXPECT_TRUE(testlog::Contains(L::kEquipGroupTableName)) << testing::PrintToString(testlog::Lines());
    // Demands of goods now count the registered inventory.
    auto* alteration = Kelto::New<dto::GoodsAlterDTO>();
    // An alteration carries the new total, not a difference: current 7 on goods that had none yet
    // makes the count read back below 7.
    alteration->set_itemID(1037000002);
    alteration->set_current(7);
    DomainUtil::GD<GoodsOwner>()->updateGoods(alteration);
    EXPECT_EQ(DomainHost::GetGoodsNumber(1037000002), 7);
    // The goods sources are static on DomainHost and would outlive this test; cleared, they leave
    // no later test counting against this inventory.
    DomainHost::SetGoods(nullptr);
    DomainHost::SetGoodsOverlap(nullptr);
}

TEST(PackageConfigTest, TheInventoryIsAPanelAndItsFourBoxesHaveNoBackground)
{
    DomainTestHost host;
    auto* views = Kelto::New<vask::zuv::basal::ViewManager>();
    PackageConfig::RegisterViews(views);
    using vask::zuv::basal::ViewKeys;
    using vask::zuv::basal::ViewType;
    auto* panel = views->GetView(Kelto::Str(ViewKeys::PACKAGE_VIEW));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->get_Type(), ViewType::PANEL);
    // The default is false, so this passes both when the attribute is absent and when it is set to
    // false.
    EXPECT_FALSE(panel->GetAttr<bool>(Kelto::Str(vask::zuv::basal::ViewAttrKeys::NO_BG), false));
    auto* loader = Kelto::Cast<vask::zuv::basal::PrefabViewRootLoader>(panel->viewRootLoader.Get());
    // Prefab and bundle are compared with the same literal because the inventory screen's prefab
    // is named like its bundle.
    EXPECT_EQ(loader->prefabName->ToUTF8(), L::kPackagePanelBundle);
    EXPECT_EQ(loader->assetBundleName->ToUTF8(), L::kPackagePanelBundle);
    for (const char* key :
         {ViewKeys::PROP_UESD_VIEW, ViewKeys::COMPOUND_VIEW, ViewKeys::BATCH_SELL_VIEW, ViewKeys::DETAILS_VIEW})
    {
        auto* box = views->GetView(Kelto::Str(key));
        ASSERT_NE(box, nullptr) << key;
        EXPECT_EQ(box->get_Type(), ViewType::BOX) << key;
        // With false as the default, only an attribute really set to true passes, unlike the
        // panel's check above.
        EXPECT_TRUE(box->GetAttr<bool>(Kelto::Str(vask::zuv::basal::ViewAttrKeys::NO_BG), false)) << key;
    }
}

// The main city's backpack entry reaches the event handler, which opens the
// inventory; other entries open nothing here.
TEST(PackageConfigTest, TheBackpackMenuEntryOpensTheInventory)
{
    vask::zuv::testing::FeatureTestContext ctx;
    ctx.AddView(vask::zuv::basal::ViewKeys::PACKAGE_VIEW);
    using namespace vask::zuv::manor;
    ManorEvents* events = ManorEvents::get_INS();
    events->onManorMenuClick->RemoveAll();  // what an earlier test's configuration subscribed
    Kelto::New<PackageEventHandler>()->AfterAdded();
    // WARE goes first and must open nothing; BACKPACK follows and must open the inventory. One key
    // in the list below therefore proves both halves.
    for (ManorMenuType type : {ManorMenuType::WARE, ManorMenuType::BACKPACK})
        events->onManorMenuClick->Trigger(nullptr, ManorMenuArgs::Create(ManorMenuInfo::Create(type)));
    events->onManorMenuClick->RemoveAll();
    // Both event sets are shared by the whole process, so the subscriptions of this handler are
    // dropped before the next test triggers them.
    vask::zuv::basal::ViewEvents::get_Instance()->onOpened->RemoveAll();
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{vask::zuv::basal::ViewKeys::PACKAGE_VIEW}));
    // The inventory is opened without a parameter.
    EXPECT_EQ(ctx.opened[0].param.Get(), nullptr);
}
