// Skill rows from the fixture table: defaults of absent keys, the attack
// state codes, the skipped judgements as a set, hit timing, passive packs,
// bubble texts, the rule formulas (the cure at single precision, a failing
// target harm read as 0), effects and shared shakes by level, and the
// binary form of every tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/ZuvBattleLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

using namespace vask::zuv::skill;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::basal::domain::ModelPackage;
using vask::zuv::battlestage::AvatarState;
using vask::zuv::testing::DomainTestHost;
using vask::zuv::testing::ReadFixture;

namespace
{
namespace L = LudraLiterals;

// Turns the list into std::string values, so a check compares the texts themselves and not the
// String pointers.
std::vector<std::string> Names(ZuvSkillModel::Texts* texts)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < texts->get_Count(); ++i)
        names.push_back(texts->get_Item(i)->ToUTF8());
    return names;
}

// Sets nothing but the level, which is what the effect, shake and added damage calls below vary.
// Each call makes a new skill, so no level carries over from one check to the next.
battletest::FakeSkill* SkillOfLevel(int32_t level)
{
    auto* skill = Kelto::New<battletest::FakeSkill>();
    skill->level = level;
    return skill;
}

// Loads the fixture's buff and skill tables for each test, since gtest builds a new fixture
// object, and with it a new host, every time. The tests then fetch rows by alias: skill_slash has
// nearly every key filled, skill_ward leaves many of them out.
class SkillRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The item owner goes in before any table is added, because rows are added to it and
        // looked up through it.
        host.Register(Kelto::New<ItemModelOwner>());
        vask::zuv::testing::LoadBattleConfig(host);
        ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvBuffModel>(Kelto::Str(L::kBuffTableName)), nullptr);
        // A failed load returns null. The last captured log line is printed with the failure, as
        // the null alone doesn't tell which row was refused. A failed ASSERT here also keeps gtest
        // from running the test body on missing rows.
        ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvSkillModel>(Kelto::Str(L::kSkillTableName)), nullptr)
            << (testlog::Lines().empty() ? "" : testlog::Lines().back());
    }
    static ZuvSkillModel* Skill(const char* alias) { return DomainUtil::GetModel<ZuvSkillModel>(Kelto::Str(alias)); }

    DomainTestHost host;
};
}  // namespace

TEST_F(SkillRowsTest, ARowReadsItsKeysAndAbsentOnesReadTheirDefaults)
{
    ZuvSkillModel* slash = Skill("skill_slash");
    EXPECT_EQ(slash->get_ItemType(), vask::zuv::basal::domain::ZuvItemType::SKILL);
    EXPECT_EQ(slash->GetCategory(), SkillCategory::NORMAL);
    EXPECT_EQ(slash->GetTargetPosType(), TargetPosType::CENTER);
    EXPECT_EQ(slash->GetReleasePosType(), SkillReleasePosType::TARGET_FRONT);
    // Scan modes compare by pointer: Get returns the one object of an id, and the row holds that
    // same object.
    EXPECT_EQ(slash->GetScanMode(), ScanMode::Get(ScanModeId::BACK_CENTER));
    EXPECT_EQ(slash->GetFilter(), TargetFilter::LIFE_WEAKEST);
    EXPECT_EQ(slash->GetRange(), SkillRange::PLUS);
    EXPECT_EQ(slash->GetAttackState(), AvatarState::ATTACK_3);
    EXPECT_EQ(slash->get_AttackState(), 3);
    // The set is one number in memory and a list of names in the table. CRIT and BLOCK together
    // make 5, and the same two names come back, without AVOID.
    EXPECT_EQ(static_cast<int32_t>(slash->GetUnjudgeHitSet()), 5);
    EXPECT_EQ(Names(slash->get_UnjudgeHitSet()), (std::vector<std::string>{"CRIT", "BLOCK"}));
    // The first hit waits only for the delay and each later one adds an interval: 200 + 150 x (3 -
    // 1) = 500.
    EXPECT_EQ(slash->HitTime(3), 500);
    EXPECT_EQ(slash->get_CostMP(), 40);
    EXPECT_FALSE(slash->get_Passive());

    ZuvSkillModel* ward = Skill("skill_ward");
    EXPECT_EQ(ward->get_Category()->ToUTF8(), "SKILL");
    // These keys are absent from the row, and their defaults are not all zero: a distance of -1, a
    // target harm that is on and a filter of ALL. A scan mode that was not given reads as null,
    // not as an empty name.
    EXPECT_EQ(ward->Distance, -1);
    EXPECT_TRUE(ward->HasTargetHarm);
    EXPECT_FALSE(ward->HasSelfHarm);
    EXPECT_EQ(ward->GetFilter(), TargetFilter::ALL);
    EXPECT_EQ(ward->get_ScanMode(), nullptr);
    EXPECT_EQ(ward->get_AttackState(), 0);
    EXPECT_TRUE(ward->get_Passive());  // one pack of two releases at PASSIVE
    // The property builds a new list on each read, so adding to that list doesn't change the row.
    // GetBuffPacks hands out the list the row itself uses.
    EXPECT_NE(ward->get_BuffPackList(), ward->GetBuffPacks());

    // Codes outside 0 to 5 keep the state and are logged.
    for (int32_t code : {6, -1})
    {
        // Cleared on each pass, so the line found below comes from this code and not from the one
        // before. The text looked for is the item id of slash.
        testlog::Clear();
        slash->set_AttackState(code);
        EXPECT_EQ(slash->get_AttackState(), 3) << code;
        EXPECT_TRUE(testlog::Contains("1015000001")) << code;
    }
    // Unlike 6 and -1, 0 is a valid code and does replace the stored state: it means no attack
    // state.
    slash->set_AttackState(0);
    EXPECT_EQ(slash->GetAttackState(), AvatarState::NONE);
    slash->set_AttackState(3);

    // A name of no mode or member fails the table.
    for (const char* row : {R"({"ModelList":[{"ItemID":1015000100,"Alias":"a","ScanMode":"SIDEWAYS"}]})",
                            R"({"ModelList":[{"ItemID":1015000101,"Alias":"b","UnjudgeHitSet":["DODGE"]}]})"})
    {
        host.AddTable("BadSkills", row);
        // One unknown name fails the whole load with null; the row is not just skipped. The two
        // rows differ in id and alias, so the second can't fail by clashing with the first.
        EXPECT_EQ(DomainUtil::AddItemModelsByText<ZuvSkillModel>(Kelto::Str("BadSkills")), nullptr) << row;
    }
}

TEST_F(SkillRowsTest, BubbleTextsStopAtTheFirstSmallerLevel)
{
    ZuvSkillModel* slash = Skill("skill_slash");
    // The comparison is strict: 10 still reads the first text, while 15 has a bubble level below
    // it and reads the next one. At 99 the later level 30 is below as well, but the search has
    // already stopped at the first match, so the answer is still the second text.
    const std::pair<int32_t, const char*> cases[] = {{5, "first"}, {10, "first"}, {15, "second"}, {25, "second"},
                                                     {99, "second"}};
    for (const auto& [level, text] : cases)
        EXPECT_EQ(slash->GetBubbleDesc(level)->ToUTF8(), text) << level;
    EXPECT_EQ(Skill("skill_ward")->GetBubbleDesc(5)->ToUTF8(), "");
}

TEST_F(SkillRowsTest, TheRuleFormulasRunThroughTheSharedLuaObject)
{
    ZuvSkillModel* slash = Skill("skill_slash");
    vask::zuv::battle::SkillFirer* firer = battletest::MakeFirer(1, 1000);
    // Cure rates are per myriad, so 8000 stands for 0.8.
    static_cast<battletest::FakeBattler*>(firer->get_Releaser())->cure = 8000;
    EXPECT_EQ(slash->CountDamageFactor(firer->get_Skill()), 15000);
    // Traced: attack 1000 x factor 15000 / 10000 x cure 8000 / 10000 = 1000 x 1.5 x 0.8 = 1200. No
    // bout is needed for this.
    EXPECT_EQ(slash->CountCure(firer, nullptr), 1200);
    EXPECT_EQ(slash->CountDamageAdded(SkillOfLevel(4)), 28);
    // Each of the four calls the function its own name field gives. The expected numbers all
    // differ, so two swapped names would show.
    EXPECT_EQ(slash->CountSelfHarm(battletest::MakeFirer(2, 0), nullptr), 6);
    EXPECT_EQ(slash->CountTargetHarm(battletest::MakeFirer(2, 0), nullptr), 200);
    EXPECT_EQ(slash->CountSelfCure(battletest::MakeFirer(2, 0), nullptr), 3);
    EXPECT_EQ(slash->CountTargetCure(battletest::MakeFirer(2, 0), nullptr), 4);
    EXPECT_EQ(slash->GetSatisfyLevel(3), 15);
    // The row's text is "Deals {0}% and {1} more" with two parameters: at level 3 the rule gives
    // 4.5 for the first and 20 for the second.
    EXPECT_EQ(slash->GetEffectDesc(3)->ToUTF8(), "Deals 4.5% and 20 more");
    // Item rows for the two aliases that slash names as upgrade costs, added to the owner before
    // the costs are asked for.
    for (auto [id, alias] : std::vector<std::pair<int32_t, const char*>>{{1010000001, "coin"}, {1037000102, "scroll"}})
    {
        auto* row = Kelto::New<battletest::FakeSkillRow>();
        row->itemID = id;
        row->alias = Kelto::Str(alias);
        DomainUtil::get_ItemModelOwner()->AddModel(row);
    }
    // The demands follow the order of the alias list, coin and then scroll, each with its own
    // amount for level 4. A row without cost aliases gives an empty list, not null.
    ZuvSkillModel::Demands* costs = slash->GetUpgradeCosts(4);
    ASSERT_EQ(costs->get_Count(), 2);
    EXPECT_EQ(costs->get_Item(0)->GetAlias()->ToUTF8(), "coin");
    EXPECT_EQ(costs->get_Item(0)->GetExpectValue(), 400);
    EXPECT_EQ(costs->get_Item(1)->GetExpectValue(), 3);
    EXPECT_TRUE(costs->get_Item(0)->IsResource());
    EXPECT_EQ(Skill("skill_ward")->GetUpgradeCosts(4)->get_Count(), 0);

    // The cure truncates toward zero at single precision: 333 x 1.5 x 0.3333.
    static_cast<battletest::FakeBattler*>(firer->get_Releaser())->attack = 333;
    // 333 x 1.5 is 499.5, and 499.5 x 0.3333 is about 166.48, which leaves 166.
    static_cast<battletest::FakeBattler*>(firer->get_Releaser())->cure = 3333;
    EXPECT_EQ(slash->CountCure(firer, nullptr), 166);

    // A failing target harm is logged and reads 0; the other formulas raise.
    vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
    ZuvSkillModel* ward = Skill("skill_ward");
    testlog::Clear();
    EXPECT_EQ(ward->CountTargetHarm(battletest::MakeFirer(1, 0), nullptr), 0);
    EXPECT_TRUE(testlog::Contains("1015000002"));
    testlog::Clear();  // the failure this test asked for
    EXPECT_EQ(Kelto::testing::Raised([&] { ward->CountSelfHarm(battletest::MakeFirer(1, 0), nullptr); }).first,
              "NullReferenceException");  // no formula named
    // This name is built from the item id, so unlike the one above it is never null. The call gets
    // as far as the rule and fails there, hence the other exception.
    EXPECT_EQ(Kelto::testing::Raised([&] { ward->GetSatisfyLevel(1); }).first, "LuaException");
    // The sink is static and would outlive this test. The checks since it was set are EXPECTs, so
    // a failing one doesn't skip this line.
    vask::core::LuaTable::SetLogSink(nullptr);
}

TEST_F(SkillRowsTest, EffectsAndSharedShakesByLevel)
{
    EffectModelOwner* effects = EffectModelOwner::Create(vask::zuv::testing::FixtureTable<ZuvEffectModel>(L::kEffectTableName));
    SkillShakeMap* shakes = MakeShakeMap(vask::zuv::testing::FixtureTable<ZuvSkillShakeModel>(L::kSkillShakeTableName));
    ZuvSkillModel* slash = Skill("skill_slash");
    ZuvSkillModel* ward = Skill("skill_ward");
    // The map is not part of the table, so it has to be handed over before shakes are asked for.
    // Both rows get the same one, which the check on the shared delay below relies on.
    slash->ShakeModelMap = shakes;
    ward->ShakeModelMap = shakes;

    EXPECT_EQ(slash->GetEffectModels(SkillOfLevel(3), effects)->get_Count(), 2);
    // An entry counts up to and including its highest level, so at level 7 one of the two has
    // dropped out. A row with nothing to show gives an empty list.
    EXPECT_EQ(slash->GetEffectModels(SkillOfLevel(7), effects)->get_Count(), 1);
    EXPECT_EQ(ward->GetEffectModels(SkillOfLevel(1), effects)->get_Count(), 0);

    ZuvSkillModel::Shakes* low = slash->GetShakeModelList(SkillOfLevel(2));
    ASSERT_EQ(low->get_Count(), 2);
    EXPECT_EQ(low->get_Item(0)->GetDelay(), 40);
    EXPECT_EQ(low->get_Item(1)->GetDelay(), 5);
    EXPECT_EQ(slash->GetShakeModelList(SkillOfLevel(5))->get_Count(), 1);
    // The rows are shared: the second skill's delay stays on them.
    ZuvSkillModel::Shakes* other = ward->GetShakeModelList(SkillOfLevel(1));
    EXPECT_EQ(other->get_Item(0), low->get_Item(0));
    // The same object read 40 after slash's call and reads 90 after ward's. A delay must therefore
    // be used before another skill asks for its shakes.
    EXPECT_EQ(low->get_Item(0)->GetDelay(), 90);

    // With an empty map the ids named by the row's entries find nothing. That raises; the entry is
    // not left out quietly.
    slash->ShakeModelMap = Kelto::New<SkillShakeMap>();
    EXPECT_EQ(Kelto::testing::Raised([&] { slash->GetShakeModelList(SkillOfLevel(1)); }).first,
              "KeyNotFoundException");
}

TEST_F(SkillRowsTest, TheBinaryFormCarriesEveryTag)
{
    ZuvSkillModel* slash = Skill("skill_slash");
    vask::core::ByteArray* bytes = slash->Serialize()->ToByteArray();
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length};
    // Starts from a bare row, so whatever differs from a default below must have come from the
    // bytes.
    auto* copy = Kelto::New<ZuvSkillModel>();
    copy->Deserialize(window);
    // Reading moves the window forward; a count of 0 means that every written byte was consumed.
    EXPECT_EQ(window.count, 0);
    EXPECT_EQ(copy->ItemID, 1015000001);
    EXPECT_EQ(copy->Alias->ToUTF8(), "skill_slash");
    EXPECT_EQ(copy->Name->ToUTF8(), "Slash");
    EXPECT_EQ(copy->GetCategory(), SkillCategory::NORMAL);
    EXPECT_EQ(copy->Distance, 2);
    EXPECT_EQ(copy->GetTargetPosType(), TargetPosType::CENTER);
    EXPECT_EQ(copy->GetAttackState(), AvatarState::ATTACK_3);
    EXPECT_EQ(copy->GetReleasePosType(), SkillReleasePosType::TARGET_FRONT);
    EXPECT_EQ(copy->GetSkillType(), SkillType::NOMAL);
    EXPECT_EQ(copy->GetDamageType(), DamageType::PHY);
    EXPECT_EQ(copy->GetTarget(), SkillTarget::OTHER);
    EXPECT_EQ(copy->GetScanMode(), ScanMode::Get(ScanModeId::BACK_CENTER));
    EXPECT_EQ(copy->GetFilter(), TargetFilter::LIFE_WEAKEST);
    EXPECT_TRUE(copy->UniqueSkill);
    EXPECT_EQ(copy->GetRange(), SkillRange::PLUS);
    EXPECT_EQ(copy->TargetNum, 2);
    EXPECT_EQ(static_cast<int32_t>(copy->GetUnjudgeHitSet()), 5);
    EXPECT_EQ(copy->CostMP, 40);
    EXPECT_EQ(copy->AddMP, 10);
    EXPECT_EQ(Names(copy->UpgradeCostAliasList), (std::vector<std::string>{"coin", "scroll"}));
    EXPECT_EQ(copy->UnlockDesc->ToUTF8(), "At level 5");
    EXPECT_EQ(copy->Desc->ToUTF8(), "Deals {0}% and {1} more");
    EXPECT_EQ(copy->DescParamNum, 2);
    EXPECT_EQ(copy->BubbleLevels->get_Item(2), 30);
    EXPECT_EQ(copy->BubbleDescs->get_Item(1)->ToUTF8(), "second");
    // Setting the pack list appends to what is there, so a count of one also shows that the copy
    // started empty and the tag was applied once.
    ASSERT_EQ(copy->GetBuffPacks()->get_Count(), 1);
    EXPECT_EQ(copy->GetBuffPacks()->get_Item(0)->GetReleasePoint(), BuffReleasePoint::AFTER_HIT);
    EXPECT_EQ(copy->EffectInfoList->get_Item(1)->ID->ToUTF8(), "fx_burn");
    EXPECT_EQ(copy->ShakeInfoList->get_Item(1)->Delay, 5);
    EXPECT_TRUE(copy->HasSelfHarm);
    // The default of this flag is true, as ward shows, so a false has to be written out. If it
    // were left out as an empty value, the copy would read true.
    EXPECT_FALSE(copy->HasTargetHarm);
    EXPECT_TRUE(copy->HasSelfCure);
    EXPECT_TRUE(copy->HasTargetCure);
    EXPECT_EQ(copy->CountSelfHarmLuaName->ToUTF8(), "SelfHarm");
    EXPECT_EQ(copy->CountTargetHarmLuaName->ToUTF8(), "TargetHarm");
    EXPECT_EQ(copy->CountSelfCureLuaName->ToUTF8(), "SelfCure");
    EXPECT_EQ(copy->CountTargetCureLuaName->ToUTF8(), "TargetCure");
    EXPECT_EQ(copy->CountDamageFactorLuaName->ToUTF8(), "Factor");
    EXPECT_EQ(copy->CountDamageAddedLuaName->ToUTF8(), "Added");
    EXPECT_TRUE(copy->Pluviose);
    EXPECT_EQ(copy->HurtDelay, 200);
    EXPECT_EQ(copy->HurtInterval, 150);
    // Writing the copy again must give the same bytes, which also covers the parts of nested
    // entries that have no check of their own above.
    vask::core::ByteArray* again = copy->Serialize()->ToByteArray();
    EXPECT_EQ(std::vector<uint8_t>(again->begin(), again->end()), std::vector<uint8_t>(bytes->begin(), bytes->end()));
}
