// A failure tip's tab: its group's name read as a tab kind, and the tab
// selected in the registry's group of that kind.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "vask/zuv/battle/BattleResultOwner.h"
#include "vask/zuv/battlestage/FailTipTabs.h"
#include "vask/zuv/common/hosts/ZuvUI.h"

namespace
{
using namespace vask::zuv;
using common::ZuvTabItemType;
using common::ZuvTabType;

// The class of what GetTabType raises for the tip ("" when it returns).
std::string RaisedBy(battle::BattleFailTipsModel* tip)
{
    try
    {
        battlestage::GetTabType(tip);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        return e.Get()->GetKeltoClass()->name.c_str();
    }
    return "";
}

battle::BattleFailTipsModel* Tip(const char* group, int32_t index)
{
    auto* tip = Kelto::New<battle::BattleFailTipsModel>();
    tip->TabGroup = Kelto::Str(group);
    tip->TabIndex = index;
    return tip;
}

TEST(FailTipTabsTest, AGroupNameReadsAsItsTabKindAndAnyOtherRaises)
{
    LudraEngine::testing::StartScripting();
    const struct
    {
        const char* group;
        ZuvTabType type;
    } cases[] = {{"GENERAL", ZuvTabType::GENERAL}, {"WARE", ZuvTabType::WARE}, {"RANK", ZuvTabType::RANK},
                 {"NULL", ZuvTabType::NULL_}};
    for (const auto& c : cases)
        EXPECT_EQ(battlestage::GetTabType(Tip(c.group, 0)), c.type) << c.group;
    EXPECT_EQ(RaisedBy(Tip("WEAR", 0)), "ArgumentException");  // an item, not a group
    EXPECT_EQ(RaisedBy(nullptr), "NullReferenceException");
}

TEST(FailTipTabsTest, TheTipSelectsItsTabInTheRegisteredGroupOnly)
{
    LudraEngine::testing::StartScripting();
    main::ZuvTabManager* tabs = main::ZuvTabManager::Get();
    auto* items = Kelto::New<common::ZuvTab::ItemTypeList>();
    for (ZuvTabItemType item : {ZuvTabItemType::WEAR, ZuvTabItemType::STRENGTHEN, ZuvTabItemType::ENCHANTING})
        items->Add(item);
    tabs->AddTab(ZuvTabType::WARE, items);

    battlestage::SelectTipTab(Tip("WARE", 2));
    EXPECT_EQ(tabs->GetSelectedItemType(ZuvTabType::WARE), ZuvTabItemType::ENCHANTING);
    battlestage::SelectTipTab(Tip("UNION", 1));  // no screen made that group
    EXPECT_FALSE(tabs->HasTab(ZuvTabType::UNION));
    EXPECT_EQ(tabs->GetSelectedItemType(ZuvTabType::WARE), ZuvTabItemType::ENCHANTING);
}
}  // namespace
