// Buff rows and packs from the fixture table: defaults of absent keys, the
// validity by health and by skill, effects by level, a pack's buffs looked
// up once, and the binary form without the display name.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/SkillModel.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/BuffStatusType.h"
#include "vask/zuv/battle/skill/BuffType.h"
#include "vask/zuv/battle/ZuvBattleLiterals.h"

using namespace vask::zuv::skill;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;

namespace
{
namespace L = LudraLiterals;

// The fixture gives a test its own host with the battle configuration and the buff table loaded,
// so a table that one test adds is not left for the next.
class BuffRowsTest : public ::testing::Test
{
protected:
    // The ItemModelOwner has to be registered before rows are loaded, since Buff finds them
    // through DomainUtil by alias. A table that fails to load gives null rather than an exception,
    // so the assertion prints the last log line to show the cause.
    void SetUp() override
    {
        host.Register(Kelto::New<ItemModelOwner>());
        vask::zuv::testing::LoadBattleConfig(host);
        ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvBuffModel>(Kelto::Str(L::kBuffTableName)), nullptr)
            << (testlog::Lines().empty() ? "" : testlog::Lines().back());
    }
    static ZuvBuffModel* Buff(const char* alias) { return DomainUtil::GetModel<ZuvBuffModel>(Kelto::Str(alias)); }
    // Only the health fields are set, which is what the validity check reads of a target.
    static battletest::FakeBattler* Target(int32_t hp, int32_t maxHP)
    {
        auto* target = Kelto::New<battletest::FakeBattler>();
        target->hp = hp;
        target->maxHP = maxHP;
        return target;
    }

    DomainTestHost host;
};
}  // namespace

TEST_F(BuffRowsTest, ARowReadsItsKeysAndAbsentOnesReadTheirDefaults)
{
    ZuvBuffModel* rage = Buff("buff_rage");
    EXPECT_EQ(rage->get_ItemType(), vask::zuv::basal::domain::ZuvItemType::BUFF);
    EXPECT_EQ(rage->GetTargetType(), BuffTargetType::BOTH);
    EXPECT_EQ(rage->GetBuffType(), BuffType::ForName(Kelto::Str("ABILITY_INC")));
    EXPECT_EQ(rage->GetUpdatePoint(), vask::zuv::battle::BattlerEventType::ROUND_END);
    ASSERT_EQ(rage->GetStatusInfos()->get_Count(), 2);
    EXPECT_EQ(rage->GetStatusInfos()->get_Item(1)->GetStatusType(), BuffStatusType::Get(StatusKind::P_ATTACK_PCT));
    EXPECT_EQ(rage->GetStatusInfos()->get_Item(0)->Param->get_C2(), 100.0f);
    // Reading the property builds a list, so adding to that result leaves the row's own entries
    // alone. GetStatusInfos hands out the list the row itself holds.
    EXPECT_NE(rage->get_StatusInfoList(), rage->GetStatusInfos());  // a new list
    EXPECT_EQ(rage->get_ValidSkillAliasList()->get_Count(), 2);
    EXPECT_EQ(rage->GetStageWorkLifecycle(), StageLifecycle::ROUND_END);

    // This row leaves its optional keys out, so the values below are the ones a new row starts
    // with. The name properties must agree with the enum fields behind them even though no setter
    // ran for the key.
    ZuvBuffModel* plain = Buff("buff_plain");
    EXPECT_EQ(plain->get_TargetType()->ToUTF8(), "RELEASER");
    EXPECT_EQ(plain->get_StageWorkLifecycle()->ToUTF8(), "ATTACK_START");
    EXPECT_EQ(plain->get_StageActionLifecycle()->ToUTF8(), "ACTION_START");
    EXPECT_EQ(plain->get_UpdatePoint()->ToUTF8(), "ROUND_START");
    EXPECT_EQ(plain->MaxRound, 1);
    EXPECT_TRUE(plain->IgnoreHitType);
    EXPECT_EQ(plain->get_ValidSkillAliasList()->get_Count(), 0);
    EXPECT_EQ(plain->GetStatusInfos()->get_Count(), 0);

    // A name of no kind fails the table.
    host.AddTable("BadBuffs", R"({"ModelList":[{"ItemID":1016000100,"Alias":"b","TargetType":"NOBODY"}]})");
    // The failed name lookup does not reach the caller as an exception: the load returns null for
    // the table as a whole. The second table shows the same for a name nested in a status entry.
    EXPECT_EQ(DomainUtil::AddItemModelsByText<ZuvBuffModel>(Kelto::Str("BadBuffs")), nullptr);
    host.AddTable("BadStatus", R"({"ModelList":[{"ItemID":1016000101,"Alias":"c","StatusInfoList":[{"Type":"P_NOTHING"}]}]})");
    EXPECT_EQ(DomainUtil::AddItemModelsByText<ZuvBuffModel>(Kelto::Str("BadStatus")), nullptr);
}

TEST_F(BuffRowsTest, ValidityFollowsTheTargetsHealthAndTheReleasingSkill)
{
    struct Case
    {
        const char* alias;
        int32_t hp, maxHP;
        bool valid;
    };
    // The bound includes its own value: 30 of 100 is 3000 per myriad and passes -3000, while 31 of
    // 100 is 3100 and fails. The 0 of 0 case shows that a row without a bound accepts a target
    // whose maximum health is zero.
    const Case cases[] = {
        {"buff_plain", 1, 100, true},       // 0: always
        {"buff_plain", 0, 0, true},
        {"buff_frail", 25, 100, true},      // -3000: at 30 % or less
        {"buff_frail", 31, 100, false},
        {"buff_frail", 30, 100, true},
    };
    // A null firer is enough here because these rows have no skill set; with one, the check would
    // fail before it looked at health.
    for (const Case& c : cases)
        EXPECT_EQ(Buff(c.alias)->CheckValid(Target(c.hp, c.maxHP), nullptr), c.valid) << c.alias << " " << c.hp;

    // 5000 with a set of skills: only those skills, and only at half health or more.
    ZuvBuffModel* rage = Buff("buff_rage");
    // Replaces the model of the firer's skill with a row that has just an alias, the part compared
    // with the set. The cast relies on MakeFirer giving the firer a FakeSkill.
    auto firerOf = [](const char* alias) {
        vask::zuv::battle::SkillFirer* firer = battletest::MakeFirer(1, 100);
        auto* row = Kelto::New<battletest::FakeSkillRow>();
        row->alias = Kelto::Str(alias);
        static_cast<battletest::FakeSkill*>(firer->get_Skill())->model = row;
        return firer;
    };
    // Full health meets the bound of 5000, so this failure and the next come from the skill alone.
    EXPECT_FALSE(rage->CheckValid(Target(100, 100), nullptr));  // no firer
    EXPECT_FALSE(rage->CheckValid(Target(100, 100), firerOf("skill_bite")));
    EXPECT_TRUE(rage->CheckValid(Target(5000, 10000), firerOf("skill_storm")));
    // skill_slash is in the set, as the next line proves, so the one missing point of health
    // decides.
    EXPECT_FALSE(rage->CheckValid(Target(4999, 10000), firerOf("skill_slash")));  // 49.99 %
    // 1 of 2 is exactly 5000 per myriad; a ratio taken by integer division would give 0 and fail.
    EXPECT_TRUE(rage->CheckValid(Target(1, 2), firerOf("skill_slash")));
}

TEST_F(BuffRowsTest, EffectsByLevelAndAPacksBuffsLookedUpOnce)
{
    // The effect rows are parsed straight from the fixture file and handed over as an argument, so
    // GetEffectModels does not depend on an owner registered with the host.
    EffectModelOwner* effects = EffectModelOwner::Create(
        vask::zuv::util::JsonUtil::ToObject<vask::zuv::basal::domain::ModelPackage<ZuvEffectModel>>(
            Kelto::Str(vask::zuv::testing::ReadFixture(vask::zuv::testing::BattleConfigFolder() + "/" +
                                                       L::kEffectTableName + ".json"))));
    ZuvBuffModel* rage = Buff("buff_rage");
    EXPECT_EQ(rage->GetEffectModels(3, effects)->get_Count(), 2);
    EXPECT_EQ(rage->GetEffectModels(7, effects)->get_Count(), 1);
    // The last level of the second entry is 10, so level 11 lies past it and the result is an
    // empty list, not null.
    EXPECT_EQ(rage->GetEffectModels(11, effects)->get_Count(), 0);
    EXPECT_EQ(Buff("buff_plain")->GetEffectModels(1, effects)->get_Count(), 0);

    // Parsing a pack stores the aliases only. The rows are looked up at GetBuffList, so the buff
    // table must be loaded by then.
    auto* pack = vask::zuv::util::JsonUtil::ToObject<ZuvBuffPackModel>(
        Kelto::Str(R"({"ReleasePoint": "AFTER_HIT", "BuffList": ["buff_frail", "buff_rage"]})"));
    EXPECT_EQ(pack->GetReleasePoint(), BuffReleasePoint::AFTER_HIT);
    ZuvBuffPackModel::Buffs* buffs = pack->GetBuffList();
    // The same pointer twice shows that the list is kept, not built again.
    EXPECT_EQ(pack->GetBuffList(), buffs);
    ASSERT_EQ(buffs->get_Count(), 2);
    // Position 1 holds the second alias, and it is the registry's own row rather than a copy.
    EXPECT_EQ(buffs->get_Item(1), rage);
    // An alias without a row passes the parse and fails at the first lookup.
    auto* missing = vask::zuv::util::JsonUtil::ToObject<ZuvBuffPackModel>(Kelto::Str(R"({"BuffList": ["buff_none"]})"));
    EXPECT_EQ(Kelto::testing::Raised([&] { missing->GetBuffList(); }).first, "ArgumentException");
}

TEST_F(BuffRowsTest, TheBinaryFormCarriesEveryTaggedKeyButTheName)
{
    ZuvBuffModel* rage = Buff("buff_rage");
    vask::core::ByteArray* bytes = rage->Serialize()->ToByteArray();
    // The window spans the whole array. Deserialize takes it by reference and moves it on, so a
    // count of 0 afterwards means that no byte was left unread.
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length};
    auto* copy = Kelto::New<ZuvBuffModel>();
    copy->Deserialize(window);
    EXPECT_EQ(window.count, 0);
    EXPECT_EQ(copy->Name, nullptr);
    EXPECT_EQ(copy->ItemID, 1016000001);
    EXPECT_EQ(copy->Alias->ToUTF8(), "buff_rage");
    EXPECT_EQ(copy->Desc->ToUTF8(), "Attack rises");
    EXPECT_EQ(copy->ActivateLevel, 2);
    EXPECT_EQ(copy->MaxRound, 3);
    // The enum getters read private fields that have no tag, so they are right on the copy only if
    // decoding went through the name properties.
    EXPECT_EQ(copy->GetTargetType(), BuffTargetType::BOTH);
    EXPECT_EQ(copy->get_BuffType()->ToUTF8(), "ABILITY_INC");
    EXPECT_FALSE(copy->IgnoreHitType);
    EXPECT_TRUE(copy->RemoveByDead);
    EXPECT_EQ(copy->MaxStackLevel, 4);
    EXPECT_EQ(copy->GetUpdatePoint(), vask::zuv::battle::BattlerEventType::ROUND_END);
    ASSERT_EQ(copy->GetStatusInfos()->get_Count(), 2);
    EXPECT_EQ(copy->GetStatusInfos()->get_Item(0)->get_Type()->ToUTF8(), "P_ATTACK");
    EXPECT_EQ(copy->GetStatusInfos()->get_Item(0)->Param->get_C1(), 10.0f);
    EXPECT_EQ(copy->GetStatusInfos()->get_Item(1)->Param->get_S1()->ToUTF8(), "note");
    EXPECT_EQ(copy->ValidHPPCT, 5000);
    EXPECT_EQ(copy->get_ValidSkillAliasList()->get_Item(0)->ToUTF8(), "skill_storm");
    EXPECT_EQ(copy->EffectInfoList->get_Item(1)->MaxLevel, 10);
    EXPECT_EQ(copy->GetStageActionLifecycle(), StageLifecycle::ATTACK_END);
    EXPECT_EQ(copy->StageActionDelay, 120);
    EXPECT_EQ(copy->GetStageWorkLifecycle(), StageLifecycle::ROUND_END);
    EXPECT_EQ(copy->StageWorkDelay, 30);
    EXPECT_EQ(copy->StageWorkTimeout, 700);
    // Writing the copy again must give the same bytes, which also covers tagged values not
    // compared one by one above. The lost name makes no difference, as it is not written.
    vask::core::ByteArray* again = copy->Serialize()->ToByteArray();
    EXPECT_EQ(std::vector<uint8_t>(again->begin(), again->end()), std::vector<uint8_t>(bytes->begin(), bytes->end()));
}
