// Every owner's accessor on DomainUtil answers the domain registered under
// its type at the time of the call, and none without one.
#include <gtest/gtest.h>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/activity/ActivitySwitch.h"
#include "vask/zuv/activity/Announcement.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/activity/Sign.h"
#include "vask/zuv/basal/demand/DemandTypes.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/ZuvActions.h"
#include "vask/zuv/battle/BattleResultOwner.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/mail/MailDomain.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/ranking/Ranking.h"
#include "vask/zuv/shop/ShopModel.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/union/UnionWar.h"
#include "vask/zuv/ware/WareStore.h"

using vask::zuv::basal::domain::DomainUtil;

namespace
{
// One host of domains and one generic check, run for every accessor. The check compares addresses
// only, so the domains need neither tables nor contents.
class DomainAccessorsTest : public ::testing::Test
{
protected:
    // An object of the type without its script constructor (some read their
    // tables there): the accessor only looks it up.
    template <class T>
    static T* Blank()
    {
        // The fields hold only what allocation leaves in them, so a test must not call methods on
        // such an object; comparing its address is enough.
        return static_cast<T*>(Kelto::AllocateObject(Kelto::ClassOf<T>()));
    }
    // Takes one accessor through a domain's life: for Player the answers are null, the first
    // object, the first again, the second, and null. T is written out at each call, so an accessor
    // that returns a pointer to another type does not compile. The name serves only the failure
    // message.
    template <class T>
    void Check(T* (*accessor)(), const char* name)
    {
        // Also shows that no earlier check in the same test left a domain of this type behind.
        EXPECT_EQ(accessor(), nullptr) << name;
        // Register hands the object back as a T*, which gives the address to expect from the
        // accessor.
        T* first = host.Register(Blank<T>());
        EXPECT_EQ(accessor(), first) << name;
        EXPECT_EQ(accessor(), first) << name;  // the same object until another registration
        // The second object is registered without removing the first, so the newer registration
        // must replace the older one.
        T* second = host.Register(Blank<T>());
        EXPECT_EQ(accessor(), second) << name;  // nothing kept from the last call
        // Leaves the host without this type, so later checks start clean and an accessor that
        // looks up the wrong type finds nothing.
        host.Unregister<T>();
        EXPECT_EQ(accessor(), nullptr) << name;
    }
    // A member of the fixture, so each test gets a new one and registrations do not pass from test
    // to test.
    vask::zuv::testing::DomainTestHost host;
};
}  // namespace

// One test walks the whole list on one host. The checks use EXPECT, so a failing accessor does not
// hide the ones after it, and the name in the message tells them apart.
TEST_F(DomainAccessorsTest, EachAccessorAsksForItsTypeOnEveryCall)
{
        // The types are spelled from the global namespace because the domains are spread over many
        // modules. The order of the lines has no meaning: each check registers and removes its own
        // type.
        Check<::vask::zuv::player::LevelRightOwner>(&DomainUtil::get_LevelRightOwner, "LevelRightOwner");
        Check<::vask::zuv::battle::BattleResultOwner>(&DomainUtil::get_BattleResultOwner, "BattleResultOwner");
        Check<::vask::zuv::treasurebox::TreasureBoxOwner>(&DomainUtil::get_TreasureBoxOwner, "TreasureBoxOwner");
        Check<::vask::zuv::player::VIPOwner>(&DomainUtil::get_VIPOwner, "VIPOwner");
        Check<::vask::zuv::basal::domain::ResourceOwner>(&DomainUtil::get_ResourceOwner, "ResourceOwner");
        Check<::vask::zuv::formation::FormationOwner>(&DomainUtil::get_FormationOwner, "FormationOwner");
        Check<::vask::zuv::basal::domain::ItemModelOwner>(&DomainUtil::get_ItemModelOwner, "ItemModelOwner");
        Check<::vask::zuv::fighter::FighterOwner>(&DomainUtil::get_FighterOwner, "FighterOwner");
        Check<::vask::zuv::shop::ShopOwner>(&DomainUtil::get_ShopOwner, "ShopOwner");
        // ShopOwner and ShopModelOwner are separate registrations. Only one of them is present at
        // a time, so an accessor that asked for the other would answer null and fail.
        Check<::vask::zuv::shop::ShopModelOwner>(&DomainUtil::get_ShopModelOwner, "ShopModelOwner");
        Check<::vask::zuv::package::GoodsOwner>(&DomainUtil::get_GoodsOwner, "GoodsOwner");
        Check<::vask::zuv::mission::MissionOwner>(&DomainUtil::get_MissionOwner, "MissionOwner");
        // The namespace does not follow the folder here: the header lies under battle/skill, the
        // type in skill.
        Check<::vask::zuv::skill::EffectModelOwner>(&DomainUtil::get_EffectModelOwner, "EffectModelOwner");
        Check<::vask::zuv::colosseo::Colosseo>(&DomainUtil::get_Colosseo, "Colosseo");
        // The records are registered apart from Colosseo itself, so finding one says nothing about
        // the other.
        Check<::vask::zuv::colosseo::ColosseoRecordOwner>(&DomainUtil::get_ColosseoRecordOwner, "ColosseoRecordOwner");
        Check<::vask::zuv::ranking::RankingOwner>(&DomainUtil::get_RankingOwner, "RankingOwner");
        Check<::vask::zuv::chat::ChatChannelOwner>(&DomainUtil::get_ChatChannelOwner, "ChatChannelOwner");
        Check<::vask::zuv::chat::ChatSystemNoticeModelOwner>(&DomainUtil::get_ChatSystemNoticeModelOwner, "ChatSystemNoticeModelOwner");
        Check<::vask::zuv::campaign::CampaignOwner>(&DomainUtil::get_CampaignOwner, "CampaignOwner");
        // Not every domain is called an owner: Player, like Colosseo above and the campaign awards
        // below, is looked up by its own class in the same way.
        Check<::vask::zuv::player::Player>(&DomainUtil::get_Player, "Player");
        Check<::vask::zuv::expedition::ExpeditionOwner>(&DomainUtil::get_ExpeditionOwner, "ExpeditionOwner");
        Check<::vask::zuv::player::RoleHeadOwner>(&DomainUtil::get_RoleHeadOwner, "RoleHeadOwner");
        Check<::vask::zuv::campaign::CampaignZuvAward>(&DomainUtil::get_CampaignZuvAward, "CampaignZuvAward");
        Check<::vask::zuv::trial::TrialOwner>(&DomainUtil::get_TrialOwner, "TrialOwner");
        Check<::vask::zuv::package::SellGoodsOwner>(&DomainUtil::get_SellGoodsOwner, "SellGoodsOwner");
        // The namespace ends in an underscore because union is a keyword of C++.
        Check<::vask::zuv::union_::UnionOwner>(&DomainUtil::get_UnionOwner, "UnionOwner");
        Check<::vask::zuv::campaign::CampaignMopUpAwardInfo>(&DomainUtil::get_CampaignMopUpAwardInfo, "CampaignMopUpAwardInfo");
        Check<::vask::zuv::activity::SignOwner>(&DomainUtil::get_SignOwner, "SignOwner");
        Check<::vask::zuv::activity::FundOwner>(&DomainUtil::get_FundOwner, "FundOwner");
        Check<::vask::zuv::activity::OpenGiftOwner>(&DomainUtil::get_OpenGiftOwner, "OpenGiftOwner");
        Check<::vask::zuv::basal::domain::FuncSysOwner>(&DomainUtil::get_FuncSysOwner, "FuncSysOwner");
        Check<::vask::zuv::ware::WareMaterialStore>(&DomainUtil::get_WareMaterialStore, "WareMaterialStore");
        Check<::vask::zuv::mail::MailOwner>(&DomainUtil::get_MailOwner, "MailOwner");
        // Declared by a header of basal/demand, yet the type belongs to the namespace main.
        Check<::vask::zuv::main::DemandTypeModelOwner>(&DomainUtil::get_DemandTypeModelOwner, "DemandTypeModelOwner");
        Check<::vask::zuv::activity::AnnouncementOwner>(&DomainUtil::get_AnnouncementOwner, "AnnouncementOwner");
        Check<::vask::zuv::totemsecret::TotemSecretOwner>(&DomainUtil::get_TotemSecretOwner, "TotemSecretOwner");
        Check<::vask::zuv::basal::domain::ZuvActionModelOwner>(&DomainUtil::get_ZuvActionModelOwner, "ZuvActionModelOwner");
        Check<::vask::zuv::contentTip::ContentTipOwner>(&DomainUtil::get_ContentTipOwner, "ContentTipOwner");
        // A table of models with its own registration, distinct from the RankingOwner checked
        // earlier.
        Check<::vask::zuv::ranking::RankingTypeUIModelOwner>(&DomainUtil::get_RankingTypeUIModelOwner, "RankingTypeUIModelOwner");
        Check<::vask::zuv::manor::ManorActivityOwner>(&DomainUtil::get_ManorActivityOwner, "ManorActivityOwner");
        // The war is a domain beside UnionOwner, and its models on the next line are a third; each
        // of the three must be found without the other two.
        Check<::vask::zuv::union_::UnionWar>(&DomainUtil::get_UnionWar, "UnionWar");
        Check<::vask::zuv::union_::UnionWarModelOwner>(&DomainUtil::get_UnionWarModelOwner, "UnionWarModelOwner");
        // Nothing here lists the accessors of DomainUtil by itself, so a new one is covered only
        // once it has a line of its own.
        Check<::vask::zuv::activity::ActivitySwitchOwner>(&DomainUtil::get_ActivitySwitchOwner, "ActivitySwitchOwner");
}
