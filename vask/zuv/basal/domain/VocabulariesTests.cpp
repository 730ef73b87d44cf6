// The shared vocabularies: battle grades, attribute texts and values from the
// server, roles, palette colours and grades.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/util/Enums.h"

using namespace vask::zuv::basal::domain;
using Kelto::testing::RaisedClass;

namespace
{
// GoogleTest builds a new fixture for each test, so `host` is constructed before a test's body
// runs and destroyed after it.
class VocabulariesTest : public ::testing::Test
{
protected:
    vask::zuv::testing::DomainTestHost host;
};
}  // namespace

TEST_F(VocabulariesTest, GradesRolesAndAttributeTextsAnswerFromTheirTables)
{
    // A is numbered 4 but has 3 stars, so this would fail if the number were returned in place of
    // the table's value.
    EXPECT_EQ(BattleMarks::GetStarNum(BattleMark::A), 3);
    EXPECT_TRUE(BattleMarks::IsWin(BattleMark::A));
    EXPECT_EQ(BattleMarks::GetStarNum(BattleMark::C), 1);
    EXPECT_EQ(BattleMarks::GetStarNum(BattleMark::NO_PASS), 0);
    EXPECT_FALSE(BattleMarks::IsWin(BattleMark::NO_PASS));
    EXPECT_EQ(FightAdepts::GetIndex(FightAdept::OUTPUT), 0);
    EXPECT_EQ(FightAdepts::GetIndex(FightAdept::ALL), 2);
    EXPECT_EQ(FightAdepts::GetIndex(FightAdept::AID), 4);

    struct Case
    {
        int32_t value;
        const char* percent;
    };
    // The cases sit around the truncation: 1550 / 100 is 15, 99 drops to 0, and -150 gives -1
    // where rounding down would give -2.
    for (const Case& c : {Case{1550, "15%"}, Case{99, "0%"}, Case{-150, "-1%"}, Case{0, "0%"}})
    {
        const std::string text = Ability::Create(FightAbility::ATTACK, c.value)->GetPercentDesc()->ToUTF8();
        // The expected name comes from GetDesc, so rewording a display name does not break this
        // check.
        EXPECT_EQ(text, FightAbilitys::GetDesc(FightAbility::ATTACK)->ToUTF8() + ": " + c.percent) << c.value;
    }
    EXPECT_EQ(Ability::Create(FightAbility::HIT, -7)->GetValueDesc()->ToUTF8(), FightAbilitys::GetDesc(FightAbility::HIT)->ToUTF8() + ": -7");

    // 29 named attributes under 25 names; the damage modifiers have none.
    auto* map = FightAbilitys::GetDescMap();
    EXPECT_EQ(map->get_Count(), 29);
    std::set<std::string> names;
    for (auto entry : *map)
        names.insert(entry.Value->V1->ToUTF8());
    // Three attributes share "Health" and each defence name is used twice, so 29 - 2 - 1 - 1 = 25.
    EXPECT_EQ(names.size(), 25u);
    EXPECT_EQ(FightAbilitys::GetDesc(FightAbility::MAX_HP_PCT)->ToUTF8(), FightAbilitys::GetDesc(FightAbility::HP)->ToUTF8());
    for (FightAbility unnamed : {FightAbility::DAM_INC_PCT, FightAbility::DAM_RED_RCT, FightAbility::DAM_INC, FightAbility::DAM_RED})
        EXPECT_EQ(RaisedClass([unnamed] { FightAbilitys::GetDesc(unnamed); }), "KeyNotFoundException");
    EXPECT_EQ(RaisedClass([] { BattleMarks::IsWin(static_cast<BattleMark>(9)); }), "KeyNotFoundException");
}

TEST_F(VocabulariesTest, ASetOfAttributesHoldsAllThirtyThreeInTheMessagesOrder)
{
    auto* record = Kelto::New<dto::FightAbilitysDTO>();
    // This field is not among those the ZuvAbilitys constructor reads, so even at 500 it must
    // leave all 33 values at zero.
    record->set_phyDamIncPct(500);
    ZuvAbilitys* none = ZuvAbilitys::Create(record);
    EXPECT_EQ(none->abilityMap->get_Count(), 33);
    // Relies on the enumerators running from 1 to 33 without a gap. GetAbilityValue raises for a
    // missing key, so the loop also proves that each type is present.
    for (int32_t type = 1; type <= 33; ++type)
    {
        EXPECT_EQ(none->GetAbilityValue(static_cast<FightAbility>(type)), 0) << type;
        EXPECT_FALSE(none->HasAbility(static_cast<FightAbility>(type)));
    }
    EXPECT_EQ(none->GetFighterAbility()->get_Count(), 0);

    record->set_hp(10);
    record->set_attack(3);
    record->set_crit(-4);
    // A second object is needed because `none` copied its values before these fields were set.
    ZuvAbilitys* some = ZuvAbilitys::Create(record);
    auto* listed = some->GetFighterAbility();
    // ASSERT ends the test here on a wrong count, so the reads by index below do not run on a
    // shorter list.
    ASSERT_EQ(listed->get_Count(), 2);
    // ATTACK before HP shows the constructor's order; sorting by number would put HP, 2, ahead of
    // ATTACK, 10. CRIT is negative and so is not listed.
    EXPECT_EQ(listed->get_Item(0), FightAbility::ATTACK);
    EXPECT_EQ(listed->get_Item(1), FightAbility::HP);
    EXPECT_TRUE(some->HasAbility(FightAbility::CRIT));  // negative counts as held
    EXPECT_EQ(some->GetAbilityValue(FightAbility::CRIT), -4);
    EXPECT_EQ(RaisedClass([] { ZuvAbilitys::Create(nullptr); }), "NullReferenceException");
}

TEST_F(VocabulariesTest, PaletteColoursAndGradesReadAsTheirTablesSay)
{
    EXPECT_EQ(ZuvColors::GetColorValueBy16(ZuvColor::BLUE)->ToUTF8(), "2b8dff");
    EXPECT_EQ(ZuvColors::GetColorValueBy16(ZuvColor::GREEN)->ToUTF8(), "00ff00");
    EXPECT_EQ(ZuvColors::GetColorValueBy16(ZuvColor::PURPLE)->ToUTF8(), "f104ff");
    // PALE_BLUE's red channel is 2, which checks the leading zero at the start of the text, as
    // PURPLE's 4 does in the middle.
    EXPECT_EQ(ZuvColors::GetColorValueBy16(ZuvColor::PALE_BLUE)->ToUTF8(), "02d7fd");
    EXPECT_EQ(ZuvColors::GetColorValueBy16(ZuvColor::BLACK)->ToUTF8(), "000000");
    const LudraEngine::Color gold = ZuvColors::GetColor(ZuvColor::GOLD);
    EXPECT_FLOAT_EQ(gold.g, 200 / 255.0f);
    EXPECT_FLOAT_EQ(gold.a, 1.0f);
    // The palette's enumerators run from 0 to 18, so 19 entries means no colour lacks channels.
    EXPECT_EQ(ZuvColors::GetMap()->get_Count(), 19);

    EXPECT_EQ(Qualitys::GetZuvColor(Quality::ORANGE), ZuvColor::ORANGE);
    EXPECT_EQ(FighterQualitys::GetZuvColor(FighterQuality::PURPLE_3), ZuvColor::PURPLE);
    EXPECT_EQ(FighterQualitys::GetFighterQualityNumDesc(FighterQuality::BLUE)->ToUTF8(), "");
    // The step text depends only on the step, so both give "+2"; the full names compared next also
    // carry the colour and must differ.
    EXPECT_EQ(FighterQualitys::GetFighterQualityNumDesc(FighterQuality::BLUE_2)->ToUTF8(),
              FighterQualitys::GetFighterQualityNumDesc(FighterQuality::ORANGE_2)->ToUTF8());
    EXPECT_NE(FighterQualitys::GetFighterQualityDesc(FighterQuality::BLUE_2)->ToUTF8(),
              FighterQualitys::GetFighterQualityDesc(FighterQuality::ORANGE_2)->ToUTF8());
    // The text passed in is the name paired with the constant in the enumeration's member list, so
    // a changed name there would show up here.
    EXPECT_EQ(vask::zuv::util::Enums::ToEnum<FighterQuality>(Kelto::Str("ORANGE_3")), FighterQuality::ORANGE_3);
    EXPECT_EQ(vask::zuv::util::Enums::ToEnum<Gender>(Kelto::Str("FEMALE")), Gender::FEMALE);
}
