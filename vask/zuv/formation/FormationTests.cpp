// A lineup over the fixture roster: the row's default places, which places
// count and which is the first free, who the row lets in (the lord always,
// the limits at their edge, the dead only in their own kind, the barred
// gender for generals only), refusals shown as tips, the power, and the
// messages that carry the lineup away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/EmbattleDTO.h"
#include "vask/dto/FightStatusChangeDTO.h"
#include "vask/dto/FightStatusDTO.h"
#include "vask/dto/FormationDTO.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationModel.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"

using namespace vask::zuv::formation;
using namespace vask::zuv::testing::fighterfix;
using vask::zuv::basal::domain::FighterQuality;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::fighter::FormationID;
using vask::zuv::testing::FighterWorld;
namespace L = LudraLiterals;

namespace
{
// Copies a game list into a std::vector, so that a test can compare a whole lineup in one
// expectation and a mismatch prints each place.
std::vector<int64_t> Places(System::Collections::Generic::List<int64_t>* list)
{
    std::vector<int64_t> places;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        places.push_back(list->get_Item(i));
    return places;
}

// Builds the record of a death that counts in one formation kind only. The tests use it both
// inside a fighter's message and as a later status change.
dto::FightStatusDTO* Fallen(FormationID kind)
{
    auto* status = Kelto::New<dto::FightStatusDTO>();
    status->set_formationID(static_cast<int64_t>(kind));
    status->set_dead(true);
    return status;
}

class FormationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each tip the code under test opens is kept as UTF-8 in the order shown, so a test can
        // compare the texts and also their number.
        vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
            vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
                [this](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    }

    // A trial row: level 20, 2 stars, BLUE at least, no women generals.
    FormationModelImpl* Row(bool needLord, const char* gender = "")
    {
        // The flag is spelled "true" or "FALSE" on purpose: the first test reads "True" back, so
        // the row takes the word in either case and returns one fixed spelling.
        auto* row = Kelto::New<FormationModelImpl>();
        row->set_ItemID(static_cast<int32_t>(FormationID::TRIAL));
        row->set_IsNeedLord(Kelto::Str(needLord ? "true" : "FALSE"));
        row->set_LowestLevel(20);
        row->set_LowestStar(2);
        row->set_LowestQuality(Kelto::Str("BLUE"));
        row->set_LimitGender(Kelto::Str(gender));
        return row;
    }
    // The defaults sit exactly on the limits set by Row, so a fighter made with them is let in and
    // one lowered argument is enough to have him refused. Message takes power and quality before
    // star, unlike this helper.
    vask::zuv::fighter::FighterImpl* Own(int32_t id, FighterType type, int32_t level = 20, int32_t star = 2,
                                         FighterQuality quality = FighterQuality::BLUE, int32_t power = 100)
    {
        return world.Own(FighterWorld::Message(id, type, level, power, quality, star));
    }

    FighterWorld world;
    std::vector<std::string> tips;
};
}  // namespace

TEST_F(FormationTest, TheRowsDefaultPlacesHoldTheLordOnlyWhenTheKindNeedsHimAndAreKeptOnceAsked)
{
    // The lord has to be owned before the places are read, as his id is expected at index 2 of the
    // default list.
    Own(kLord, FighterType::LORD);
    FormationModelImpl* withLord = Row(true);
    EXPECT_EQ(Places(withLord->get_IndexList()), (std::vector<int64_t>{0, 0, kLord, 0, 0, 0}));
    EXPECT_EQ(withLord->get_IsNeedLord()->ToUTF8(), "True");
    EXPECT_EQ(withLord->get_LowestQuality()->ToUTF8(), "BLUE");
    // The round brackets make six zeros, where braces would make the two values 6 and 0. A zero
    // stands for an empty place.
    EXPECT_EQ(Places(Row(false)->get_IndexList()), (std::vector<int64_t>(6, 0)));

    FormationImpl* lineup = FormationImpl::Create(withLord);
    EXPECT_EQ(lineup->get_ItemID(), static_cast<int32_t>(FormationID::TRIAL));
    EXPECT_TRUE(lineup->NeedLord());
    // Both this check and the next compare pointers, not contents. The lineup must hand out the
    // same list each time, because callers edit it in place, and that list must not be the row's.
    EXPECT_EQ(lineup->GetIndexList(), lineup->GetIndexList()) << "kept, not rebuilt per call";
    EXPECT_NE(lineup->GetIndexList(), withLord->get_IndexList());
}

TEST_F(FormationTest, FullCountsFourPlacesAndTheFirstEmptyPlaceSkipsOneAndFive)
{
    Own(kAda, FighterType::GENERAL);
    FormationImpl* lineup = FormationImpl::Create(Row(false));
    struct Case
    {
        std::vector<int32_t> taken;
        bool full;
        int32_t firstEmpty;
    };
    // Only places 0, 2, 3 and 4 count. With 0 and 2 taken the answer is 3, since 1 is passed over.
    // With all four taken the lineup is full and the answer is -1, though 1 and 5 are still empty.
    // Taking just 1 and 5 leaves 0 as the first free place.
    const Case cases[] = {
        {{}, false, 0},
        {{0, 2}, false, 3},
        {{0, 2, 3}, false, 4},
        {{0, 2, 3, 4}, true, -1},
        {{1, 5}, false, 0},
    };
    for (const Case& c : cases)
    {
        // One lineup serves all the cases, so the places of the case before are emptied first.
        for (int32_t i = 0; i < 6; ++i)
            lineup->RemoveFighter(i);
        // The ids go straight into the list, past the checks of AddFighter. This test adds only
        // kAda to the roster, so ids such as kAda + 2 show that a place is taken by a nonzero id
        // alone.
        for (int32_t place : c.taken)
            lineup->GetIndexList()->set_Item(place, kAda + place);
        lineup->AddTotem(0);
        EXPECT_EQ(lineup->Full(), c.full) << ::testing::PrintToString(c.taken);
        EXPECT_EQ(lineup->GetFirstEmptyIndex(), c.firstEmpty) << ::testing::PrintToString(c.taken);
    }
}

TEST_F(FormationTest, TheRowLetsInTheLordAlwaysAndOthersByItsLimits)
{
    // The gender belongs to the model, not to the message, so it is set once here. A female totem
    // that gets in shows that the barred gender binds generals only.
    auto* female = static_cast<vask::zuv::fighter::ZuvFighterModel*>(world.registry->GetModel(kTotem));
    female->set_Gender(Kelto::Str("FEMALE"));
    // This lord fails every limit at once: level 1 against 20, one star against two, WHITE against
    // BLUE, and dead in the lineup's own kind. His being let in therefore shows that he skips all
    // the checks.
    auto* lord = FighterWorld::Message(kLord, FighterType::LORD, 1, 100, FighterQuality::WHITE, 1);
    lord->set_fightStatusList(Kelto::New<System::Collections::Generic::List<dto::FightStatusDTO*>>());
    lord->get_fightStatusList()->Add(Fallen(FormationID::TRIAL));
    world.Own(lord);
    struct Case
    {
        const char* what;
        int32_t id;
        FighterType type;
        int32_t level;
        int32_t star;
        FighterQuality quality;
        bool allowed;
        const char* tip;
    };
    // Each refused general or totem breaks a single rule, so the expected tip can come from that
    // rule alone. The level tip is the row's number followed by the shared text.
    const Case cases[] = {
        {"a male general at every edge", kBo, FighterType::GENERAL, 20, 2, FighterQuality::BLUE,
         true, ""},
        {"one level short", kBo, FighterType::GENERAL, 19, 2, FighterQuality::BLUE, false,
         "20 is the lowest level allowed here"},
        {"one star short", kBo, FighterType::GENERAL, 20, 1, FighterQuality::BLUE, false,
         L::kFormationStarTip},
        {"one quality short", kBo, FighterType::GENERAL, 20, 2, FighterQuality::GREEN_1, false,
         L::kFormationQualityTip},
        {"a female general", kAda, FighterType::GENERAL, 20, 2, FighterQuality::BLUE, false,
         L::kFormationGenderTip},
        {"a female totem", kTotem, FighterType::TOTEM, 20, 2, FighterQuality::BLUE, true, ""},
        {"a low totem", kTotem, FighterType::TOTEM, 19, 2, FighterQuality::BLUE, false,
         "20 is the lowest level allowed here"},
        {"the fallen lord below every limit", kLord, FighterType::LORD, 1, 1, FighterQuality::WHITE, true,
         ""},
        {"an id the roster lacks", kCy, FighterType::GENERAL, 20, 2, FighterQuality::BLUE, false, L::kFormationStrangerTip},
    };
    FormationImpl* lineup = FormationImpl::Create(Row(false, "FEMALE"));
    for (const Case& c : cases)
    {
        // The lord keeps the values and the death given above, and kCy has to stay out of the
        // roster for the stranger case.
        if (c.id != kLord && c.id != kCy)
        {
            auto* dto = FighterWorld::Message(c.id, c.type, c.level, 100, c.quality, c.star);
            // Several cases share kBo or kTotem, so the fighter is added the first time and
            // updated in place afterwards.
            if (world.roster->HasFighter(c.id))
                world.roster->GetFighter(c.id)->UpdateByData(dto);
            else
                world.Own(dto);
        }
        EXPECT_EQ(lineup->CanPutOnFormation(c.id), c.allowed) << c.what;
        if (!c.allowed)
        {
            // The check leaves its reason in the lineup, so the tip is read right after the
            // refusal it belongs to.
            EXPECT_EQ(lineup->get_TipsInfo()->ToUTF8(), c.tip) << c.what;
        }
    }

    // Fallen in this lineup's kind: refused here, allowed in another kind's.
    world.roster->GetFighter(kBo)->UpdateByData(
        FighterWorld::Message(kBo, FighterType::GENERAL, 20, 100, FighterQuality::BLUE, 2));
    // The table left kBo at GREEN_1, and the update above put him back on the limits. The death
    // reported here is then the only ground for refusing him.
    auto* fall = Kelto::New<dto::FightStatusChangeDTO>();
    fall->set_itemID(kBo);
    fall->set_status(Fallen(FormationID::TRIAL));
    world.roster->UpdateFighter(fall);
    EXPECT_FALSE(lineup->CanPutOnFormation(kBo));
    EXPECT_EQ(lineup->get_TipsInfo()->ToUTF8(), L::kFormationDeadTip);
    // This row asks for the same level, stars and quality, so the other kind is what lets the
    // fallen kBo in.
    FormationModelImpl* campaign = Row(false);
    campaign->set_ItemID(static_cast<int32_t>(FormationID::CAMPAIGN));
    EXPECT_TRUE(FormationImpl::Create(campaign)->CanPutOnFormation(kBo));
}

TEST_F(FormationTest, ARefusedPlacementShowsItsTipAndChangesNothing)
{
    Own(kBo, FighterType::GENERAL);
    Own(kCy, FighterType::GENERAL, 5);
    Own(kTotem, FighterType::TOTEM);
    FormationImpl* lineup = FormationImpl::Create(Row(false));
    lineup->AddFighter(kBo, 0);
    lineup->AddFighter(kCy, 3);
    lineup->AddTotem(kTotem);
    // The totem place is held to the same level limit: kCy at level 5 is turned away and kTotem
    // keeps the place.
    lineup->AddTotem(kCy);
    EXPECT_EQ(Places(lineup->GetIndexList()), (std::vector<int64_t>{kBo, 0, 0, 0, 0, 0}));
    EXPECT_EQ(lineup->get_TotemID(), kTotem);
    // One tip comes from AddFighter and one from AddTotem, both refusing kCy.
    EXPECT_EQ(tips, (std::vector<std::string>{"20 is the lowest level allowed here", "20 is the lowest level allowed here"}));

    // Placed under laxer rules, then checked: the low general goes, the totem stays.
    lineup->GetIndexList()->set_Item(4, kCy);
    // The two places swap their ids without a check of the limits, so kCy moves to 0 although
    // AddFighter would refuse him.
    lineup->ChangeFighter(0, 4);
    EXPECT_EQ(Places(lineup->GetIndexList()), (std::vector<int64_t>{kCy, 0, 0, 0, kBo, 0}));
    // Check empties the place of a fighter who no longer passes and leaves the others where they
    // are, so kBo stays at 4 and does not move up.
    lineup->Check();
    EXPECT_EQ(Places(lineup->GetIndexList()), (std::vector<int64_t>{0, 0, 0, 0, kBo, 0}));
    EXPECT_EQ(lineup->get_TotemID(), kTotem);
}

TEST_F(FormationTest, PowerCountsHeldFightersAndTheTotemAndTheMessagesKeepTheirOwnPlaces)
{
    Own(kBo, FighterType::GENERAL, 20, 2, FighterQuality::BLUE, 300);
    Own(kTotem, FighterType::TOTEM, 20, 2, FighterQuality::BLUE, 40);
    FormationImpl* lineup = FormationImpl::Create(Row(false));
    lineup->AddFighter(kBo, 2);
    lineup->GetIndexList()->set_Item(3, kCy);  // not in the roster: an empty place
    lineup->AddTotem(kTotem);
    // The sum is 300 for kBo and 40 for the totem; the id without an owned fighter adds nothing.
    EXPECT_EQ(lineup->Power(), 340);
    auto* fighters = lineup->GetFighterList();
    // The fighter list runs parallel to the places, with null where no owned fighter stands, so an
    // index means the same in both.
    ASSERT_EQ(fighters->get_Count(), 6);
    EXPECT_EQ(fighters->get_Item(2), world.roster->GetFighter(kBo));
    EXPECT_EQ(fighters->get_Item(3), nullptr);

    // Both messages are made before the edits below, which would show in them if they shared the
    // lineup's list.
    dto::EmbattleDTO* battle = lineup->Change2EmbattleDTO();
    dto::FormationDTO* stored = lineup->Change2FormationDTO();
    lineup->ChangeFighter(2, 4);
    lineup->RemoveTotem();
    // The messages carry the ids as they stand, so kCy is sent although the roster lacks him.
    const std::vector<int64_t> sent{0, 0, kBo, kCy, 0, 0};
    EXPECT_EQ(Places(battle->get_fighterIndexs()), sent) << "an edit after the request leaves its lineup";
    EXPECT_EQ(Places(stored->get_indexList()), sent);
    EXPECT_EQ(battle->get_totem(), kTotem);
    EXPECT_EQ(stored->get_totem(), kTotem);
    EXPECT_EQ(stored->get_itemID(), static_cast<int32_t>(FormationID::TRIAL));
    // Moving kBo does not change the power; only the totem's 40 is gone from 340.
    EXPECT_EQ(lineup->Power(), 300);
}
