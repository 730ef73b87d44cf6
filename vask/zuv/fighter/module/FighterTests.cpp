// The player's fighters from the server's messages and the roster over them:
// level-ups reported outside battles, equipment slots by quality, fight
// statuses, the red-dot tips, the lists the messages leave alone, the power
// total with its event, the orders, received experience and the lookups of
// ids the roster does not hold.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/FighterReceiveDTO.h"
#include "vask/dto/FighterReceiveExpDTO.h"
#include "vask/dto/FightStatusChangeDTO.h"
#include "vask/dto/FightStatusDTO.h"
#include "vask/dto/WareDTO.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterReceiveManager.h"
#include "vask/zuv/ware/Ware.h"

using namespace vask::zuv::fighter;
using namespace vask::zuv::testing::fighterfix;
using vask::zuv::Zuv;
using vask::zuv::basal::domain::FightAbility;
using vask::zuv::basal::domain::FighterQuality;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::basal::domain::ZuvItemType;
using vask::zuv::testing::FighterWorld;

namespace
{
using Types = FighterOwner::Types;

// Keeps the order of the arguments, which matters to `GetFighterList`: it lists the fighters type
// by type in that order.
Types* TypesOf(std::initializer_list<FighterType> types)
{
    auto* list = Kelto::New<Types>();
    for (FighterType type : types)
        list->Add(type);
    return list;
}

// Ids come out in list order, so one comparison checks both the content and the sorting.
std::vector<int32_t> IdsOf(FighterOwner::FighterList* list)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        ids.push_back(list->get_Item(i)->get_ItemID());
    return ids;
}

template <class T>
System::Collections::Generic::List<T*>* ListOf(std::initializer_list<T*> items)
{
    auto* list = Kelto::New<System::Collections::Generic::List<T*>>();
    for (T* item : items)
        list->Add(item);
    return list;
}

// Derives two fields from `hp`: MP is half of it, rounded down, and 0 marks the fighter dead.
// `Status(formation, 5, 2)` has 2 MP and is alive.
dto::FightStatusDTO* Status(FormationID formation, int32_t hp, int32_t deadTime)
{
    auto* status = Kelto::New<dto::FightStatusDTO>();
    status->set_formationID(static_cast<int64_t>(formation));
    status->set_currentHP(hp);
    status->set_currentMP(hp / 2);
    status->set_dead(hp == 0);
    status->set_deadTime(deadTime);
    return status;
}

// Every piece has physical defence 2 and magical defence 1, so two worn pieces total 4 and 2.
dto::WareDTO* Worn(int32_t itemID, int32_t power, int32_t hp, int32_t attack)
{
    auto* ware = Kelto::New<dto::WareDTO>();
    // Widened before multiplying: an item id above about 715 million times three would overflow 32
    // bits.
    ware->set_id(int64_t{itemID} * 3);
    ware->set_itemID(itemID);
    ware->set_power(power);
    ware->set_star(1);
    ware->set_qualityID(1);
    ware->set_abilitys(FighterWorld::Abilities(hp, attack, 2, 1));
    return ware;
}

class FighterTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees fighters another one
    // added to its world.
    FighterWorld world;
};
}  // namespace

// `get_OldLevel` marks the last level dealt with. A report is due while the level is ahead of it,
// and a battle only postpones that report.
TEST_F(FighterTest, TheLordsLevelUpIsReportedOutsideBattlesOnlyAndNeverForAFirstLevel)
{
    std::vector<std::pair<int32_t, int32_t>> reported;
    vask::zuv::player::PlayerEvents::get_INS()->onPlayerUpgraded->Add(
        vask::zuv::player::PlayerEvents::E<vask::zuv::player::PlayerUpgradedArgs*>::Handler::FromLambda(
            [&](auto* info) { reported.emplace_back(info->Args->get_OldLevel(), info->Args->get_NewLevel()); }));
    FighterImpl* lord = world.Own(FighterWorld::Message(kLord, FighterType::LORD, 30));
    EXPECT_TRUE(reported.empty()) << "a fighter's first level is no level-up";

    lord->UpdateByData(FighterWorld::Message(kLord, FighterType::LORD, 31));
    EXPECT_EQ(reported, (std::vector<std::pair<int32_t, int32_t>>{{30, 31}}));

    Zuv::IsInBattle = true;
    lord->UpdateByData(FighterWorld::Message(kLord, FighterType::LORD, 32));
    // Both ways to a report are tried during the battle, the message and the direct call.
    lord->Upgrade();
    EXPECT_EQ(reported.size(), 1u) << "held back while a battle runs";
    // The level is 32 by now while the mark stays at 31; this gap is what the next `Upgrade`
    // outside the battle reports.
    EXPECT_EQ(lord->get_OldLevel(), 31);
    Zuv::IsInBattle = false;
    lord->Upgrade();
    // The second call finds the mark already at 32, so it must add nothing.
    lord->Upgrade();
    EXPECT_EQ(reported, (std::vector<std::pair<int32_t, int32_t>>{{30, 31}, {31, 32}})) << "caught up once";

    // A general's level-up is no player's.
    FighterImpl* ada = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 10));
    // The mark follows a general's level too, from 10 to 11, but no player event is raised.
    ada->set_Level(11);
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(ada->get_OldLevel(), 11);

    // The lord shows the player's name as the host has it now, while a general keeps a name of its
    // own.
    world.host.playerName = "Rhea";
    EXPECT_EQ(lord->get_Name()->ToUTF8(), "Rhea");
    EXPECT_EQ(ada->get_Name()->ToUTF8(), "Ada");
    EXPECT_EQ(lord->GetFighterAudioName()->ToUTF8(), "voice_lord");
    EXPECT_EQ(ada->get_TopLevel(), 60);
    EXPECT_EQ(ada->get_MaxExp(), 100);
}

// The quality decides which slots exist, so a slot's index has meaning only within one quality:
// armor is at 1 in the first group and at 0 in the green one.
TEST_F(FighterTest, EquipmentSlotsFollowTheQualitysGroupAndAPromotionDropsWhatWasWorn)
{
    dto::FighterDTO* message = FighterWorld::Message(kAda, FighterType::GENERAL, 12);
    message->set_equipList(ListOf<dto::EquipDTO>({FighterWorld::Piece(kArmor, 1)}));
    FighterImpl* ada = world.Own(message);
    ASSERT_EQ(ada->get_EquipList()->get_Count(), 2);  // helm, armor
    EXPECT_FALSE(ada->get_EquipList()->get_Item(0)->get_Equiped());
    EXPECT_EQ(ada->get_EquipList()->get_Item(1)->Equip->ItemID, kArmor);

    // The same quality keeps the piece and fills the other slot; an index
    // the slots lack is logged and skipped, the rest of the list applies.
    dto::FighterDTO* same = FighterWorld::Message(kAda, FighterType::GENERAL, 12);
    // The bad index comes first on purpose: the helm after it must still be put on. Slot 1 is
    // named by neither entry and keeps its armor from the first message.
    same->set_equipList(ListOf<dto::EquipDTO>({FighterWorld::Piece(kArmor, 7), FighterWorld::Piece(kHelm, 0)}));
    ada->UpdateByData(same);
    EXPECT_TRUE(ada->get_EquipList()->get_Item(0)->get_Equiped());
    EXPECT_TRUE(ada->get_EquipList()->get_Item(1)->get_Equiped());
    EXPECT_TRUE(testlog::Contains("no equipment slot 7"));

    // Armor belongs to both groups, yet the worn piece is not carried over: a change of quality
    // builds new, empty slots.
    ada->UpdateByData(FighterWorld::Message(kAda, FighterType::GENERAL, 12, 100, FighterQuality::GREEN));
    ASSERT_EQ(ada->get_EquipList()->get_Count(), 1);  // the green group: armor alone
    EXPECT_EQ(ada->get_EquipList()->get_Item(0)->Model->ItemID, kArmor);
    EXPECT_FALSE(ada->get_EquipList()->get_Item(0)->get_Equiped());
    EXPECT_EQ(ada->get_AvatarID()->ToUTF8(), "avatar_a2");

    // A quality without a group has no slots.
    ada->UpdateByData(FighterWorld::Message(kAda, FighterType::GENERAL, 12, 100, FighterQuality::BLUE));
    // The list is empty, not null, so callers can loop over it without a check.
    EXPECT_EQ(ada->get_EquipList()->get_Count(), 0);
}

// The change names one formation and the status it carries may name another. If the fighter holds
// the first, that status is removed; otherwise the carried one is stored under its own formation.
TEST_F(FighterTest, AStatusChangeRemovesAHeldFormationsStatusAndStoresAnotherUnderItsOwnFormation)
{
    dto::FighterDTO* message = FighterWorld::Message(kAda, FighterType::GENERAL, 12);
    message->set_fightStatusList(ListOf<dto::FightStatusDTO>({Status(FormationID::TRIAL, 10, 0), Status(FormationID::TRIAL, 20, 1)}));
    FighterImpl* ada = world.Own(message);
    ASSERT_TRUE(ada->HasFightStatus(FormationID::TRIAL));
    EXPECT_EQ(ada->GetFightStatus(FormationID::TRIAL)->CurrentHP, 20) << "a later entry of one formation wins";
    // Reading a formation that is not held raises, so callers need `HasFightStatus` first.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { ada->GetFightStatus(FormationID::NEST); }), "KeyNotFoundException");

    // Takes the change's formation apart from the status's own, so a test can make the two differ.
    auto change = [&](FormationID formation, dto::FightStatusDTO* status) {
        auto* dto = Kelto::New<dto::FightStatusChangeDTO>();
        dto->set_itemID(kAda);
        dto->set_formationID(static_cast<int64_t>(formation));
        dto->set_status(status);
        world.roster->UpdateFighter(dto);
    };
    // TRIAL is held, so this is a removal, and the EXPEDITION status that comes with it must not
    // be stored.
    change(FormationID::TRIAL, Status(FormationID::EXPEDITION, 5, 2));
    EXPECT_FALSE(ada->HasFightStatus(FormationID::TRIAL));
    EXPECT_FALSE(ada->HasFightStatus(FormationID::EXPEDITION)) << "a removal ignores the status it carries";

    // CAMPAIGN is not held, so the carried status is stored, and under EXPEDITION. Its HP of 0
    // makes it dead.
    change(FormationID::CAMPAIGN, Status(FormationID::EXPEDITION, 0, 2));
    ASSERT_TRUE(ada->HasFightStatus(FormationID::EXPEDITION));
    FightStatus* kept = ada->GetFightStatus(FormationID::EXPEDITION);
    EXPECT_TRUE(kept->Dead);
    EXPECT_EQ(kept->FormationID, FormationID::EXPEDITION);
    // Nothing was ever stored under CAMPAIGN, so this stores again instead of removing. The same
    // object takes the new values, which keeps references to it current, and 30 HP clears the dead
    // mark.
    change(FormationID::CAMPAIGN, Status(FormationID::EXPEDITION, 30, 3));
    EXPECT_EQ(ada->GetFightStatus(FormationID::EXPEDITION), kept) << "overwritten in place";
    EXPECT_EQ(kept->CurrentHP, 30);
    EXPECT_EQ(kept->DeadTime, 3);
    EXPECT_FALSE(kept->Dead);
    // Neither a held formation nor a status to store: the call changes nothing and does not raise.
    change(FormationID::CAMPAIGN, nullptr);
    EXPECT_FALSE(ada->HasFightStatus(FormationID::CAMPAIGN));
    EXPECT_TRUE(ada->HasFightStatus(FormationID::EXPEDITION));
}

// Each step takes away the goods of the one before, so every tip rests on a single cause.
TEST_F(FighterTest, TipsForEquipmentStarsAndQuality)
{
    // One general with an empty helm slot (use level 10), one totem.
    FighterImpl* ada = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 9));
    EXPECT_FALSE(ada->HasTips());
    world.Hold(kHelmGoods, 1);
    EXPECT_FALSE(ada->HasTips()) << "below the helm's use level";
    // The use level itself is enough: the tip is missing at 9 and there at 10.
    ada->set_Level(10);
    EXPECT_TRUE(ada->HasTips()) << "a held piece for an empty slot";
    EXPECT_TRUE(ada->EquipSatisfy(kHelmGoods));
    world.Hold(kHelmGoods, 0);
    world.Hold(kHelmChip, 3);
    EXPECT_TRUE(ada->HasTips()) << "a piece that can be composed";
    world.Hold(kHelmChip, 0);
    world.Hold(kSoulA, 5);
    EXPECT_TRUE(ada->HasTips()) << "the star's goods are held";
    // The soul goods are still held here, so it is the star limit alone that ends the tip.
    ada->set_Star(5);
    EXPECT_FALSE(ada->HasTips()) << "at the roster's top star";

    // A totem's quality rule needs the level the roster's rule names for
    // its quality (40 at PURPLE_2) and the quality costs; past PURPLE_2 it
    // is not asked.
    world.Hold(kEmber, 2);
    struct Case
    {
        FighterQuality quality;
        int32_t level;
        bool tip;
    };
    // The first two cases sit on either side of the level limit for PURPLE_2. PURPLE_3 gets no tip
    // even at level 60, because its quality is past the rule.
    for (const Case& c : {Case{FighterQuality::PURPLE_2, 39, false}, Case{FighterQuality::PURPLE_2, 40, true},
                          Case{FighterQuality::PURPLE_1, 20, true}, Case{FighterQuality::PURPLE_3, 60, false}})
    {
        // Created without being added to the roster, which keeps the first fighter of an id and
        // would ignore the later totems. The tips need only the fighter and the goods held.
        FighterImpl* totem = FighterImpl::Create(FighterWorld::Message(kTotem, FighterType::TOTEM, c.level, 1, c.quality));
        EXPECT_EQ(totem->HasTips(), c.tip) << static_cast<int>(c.quality) << " at level " << c.level;
    }
    // Repeats the case that passed, level 40 at PURPLE_2, with one ember less, so only the cost
    // can fail it.
    world.Hold(kEmber, 1);
    EXPECT_FALSE(FighterImpl::Create(FighterWorld::Message(kTotem, FighterType::TOTEM, 40, 1, FighterQuality::PURPLE_2))->HasTips())
        << "an unpaid quality cost";
    EXPECT_EQ(FighterOwner::GetUpgradeQualityLevel(FighterQuality::PURPLE_2), 40);
    EXPECT_EQ(FighterOwner::GetFighter2ChipNum(3), 30);
}

// One condition changes at a time while the others are met, so each refusal has one cause.
TEST_F(FighterTest, SkillTipsNeedLevelFivePointsAndAnAffordableSkill)
{
    dto::FighterDTO* message = FighterWorld::Message(kAda, FighterType::GENERAL, 4);
    message->set_skillList(ListOf<dto::SkillDTO>({FighterWorld::SkillLevel(kCut, 1)}));
    FighterImpl* ada = world.Own(message);
    // The amounts are just enough: 10 coins pay for the skill and 9 do not, and one point is
    // sufficient.
    world.SetResource(ResourcesType::COIN, 10);
    world.SetResource(ResourcesType::SKILL_POINT, 1);
    EXPECT_FALSE(ada->HasSkillTips()) << "level 4";
    ada->set_Level(5);
    EXPECT_TRUE(ada->HasSkillTips());
    world.SetResource(ResourcesType::COIN, 9);
    EXPECT_FALSE(ada->HasSkillTips()) << "the coins fall short";
    world.SetResource(ResourcesType::COIN, 10);
    world.SetResource(ResourcesType::SKILL_POINT, 0);
    EXPECT_FALSE(ada->HasSkillTips()) << "no skill point";

    // Totems count their own points.
    dto::FighterDTO* totemMessage = FighterWorld::Message(kTotem, FighterType::TOTEM, 8);
    totemMessage->set_skillList(ListOf<dto::SkillDTO>({FighterWorld::SkillLevel(kGuard, 1)}));
    FighterImpl* totem = world.Own(totemMessage);
    // Three ordinary points do nothing for a totem, while one totem point does. The coins are
    // still 10 from the general's part above.
    world.SetResource(ResourcesType::SKILL_POINT, 3);
    EXPECT_FALSE(totem->HasSkillTips());
    world.SetResource(ResourcesType::TOTEM_SKILL_POINT, 1);
    EXPECT_TRUE(totem->HasSkillTips());
}

// A list missing from a message means no change, not an empty list. Plain values such as level and
// power are still taken from the same message.
TEST_F(FighterTest, MissingListsAndUnknownSkillsLeaveTheFighterAsItWas)
{
    dto::FighterDTO* message = FighterWorld::Message(kAda, FighterType::GENERAL, 12);
    message->set_equipList(ListOf<dto::EquipDTO>({FighterWorld::Piece(kArmor, 1)}));
    message->set_skillList(ListOf<dto::SkillDTO>({FighterWorld::SkillLevel(kCut, 3)}));
    message->set_wareList(ListOf<dto::WareDTO>({Worn(kCrown, 10, 5, 3), Worn(kRing, 7, 4, 0)}));
    FighterImpl* ada = world.Own(message);
    // The message names one skill but the fighter has two, so the skills do not come from the
    // message; it only sets their levels.
    ASSERT_EQ(ada->get_SkillList()->get_Count(), 2);
    EXPECT_EQ(ada->get_SkillList()->get_Item(0)->ItemID, kCut);
    EXPECT_EQ(ada->get_SkillList()->get_Item(0)->Level, 3);
    EXPECT_EQ(ada->get_SkillList()->get_Item(1)->Level, 0) << "a skill without an element is not learned";
    EXPECT_EQ(ada->get_SkillList()->get_Item(1)->Quality, FighterQuality::GREEN);
    // Sums over both pieces: power 10 + 7, health 5 + 4, attack 3 + 0.
    EXPECT_EQ(ada->get_WareTotalPower(), 17);
    EXPECT_EQ(ada->get_WareTotalHP(), 9);
    EXPECT_EQ(ada->get_WareTotalAtk(), 3);
    EXPECT_EQ(ada->get_WareTotalPHY_DEF(), 4);
    EXPECT_EQ(ada->get_WareTotalMAG_DEF(), 2);
    EXPECT_EQ(ada->GetWareByItemID(kCrown)->Ware->ItemID, kCrown);

    dto::FighterDTO* bare = FighterWorld::Message(kAda, FighterType::GENERAL, 13, 120);
    // This id is none of the fighter's skills, so its level 9 must not end up on either of them.
    bare->set_skillList(ListOf<dto::SkillDTO>({FighterWorld::SkillLevel(1015000099, 9)}));
    ada->UpdateByData(bare);
    EXPECT_EQ(ada->get_Level(), 13);
    EXPECT_EQ(ada->get_Power(), 120);
    // The armor is still worn although this message has no equipment list.
    EXPECT_TRUE(ada->get_EquipList()->get_Item(1)->get_Equiped());
    EXPECT_EQ(ada->get_SkillList()->get_Item(0)->Level, 3);
    EXPECT_EQ(ada->get_SkillList()->get_Item(1)->Level, 0);
    EXPECT_EQ(ada->GetWareByItemID(kRing)->Ware->ItemID, kRing);
    EXPECT_EQ(ada->get_WareTotalPower(), 17);

    // A later list re-sums the totals; a slot its list lacks keeps its ware.
    dto::FighterDTO* one = FighterWorld::Message(kAda, FighterType::GENERAL, 13, 120);
    one->set_wareList(ListOf<dto::WareDTO>({Worn(kCrown, 1, 1, 1)}));
    ada->UpdateByData(one);
    // The ring is still in its slot with power 7, yet the total is 1: totals are summed from the
    // latest list, not from the slots.
    EXPECT_EQ(ada->get_WareTotalPower(), 1);
    EXPECT_EQ(ada->GetWareByItemID(kRing)->Ware->ItemID, kRing);

    // The copy takes level, power and abilities but no equipment slots, so it serves to compare
    // values before and after an upgrade and not to show what is worn.
    FighterImpl* copy = ada->Clone();
    EXPECT_EQ(copy->get_Level(), 13);
    EXPECT_EQ(copy->get_OldLevel(), 13);
    EXPECT_EQ(copy->get_Power(), 120);
    EXPECT_EQ(copy->GetAbilityValue(FightAbility::MAX_HP), 1000);
    EXPECT_EQ(copy->get_EquipList()->get_Count(), 0);
}

// The total is kept by the roster and compared on each update; only a changed total raises the
// event, and it does so before the fighter itself changes.
TEST_F(FighterTest, TheRosterAddsOnceTotalsPowerAndAnnouncesAChangedTotalBeforeTheUpdate)
{
    FighterImpl* ada = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 20, 100));
    world.Own(FighterWorld::Message(kBo, FighterType::GENERAL, 20, 200));
    EXPECT_EQ(world.roster->get_Powers(), 300);
    // The second fighter has another level and a power of 999, so any merging or replacing would
    // show in the total or in the object returned below.
    world.roster->AddFighter(FighterImpl::Create(FighterWorld::Message(kAda, FighterType::GENERAL, 50, 999)));
    EXPECT_EQ(world.roster->get_Powers(), 300) << "a held id changes nothing";
    EXPECT_EQ(world.roster->GetFighter(kAda), ada);
    EXPECT_EQ(world.roster->GetAllFighter()->get_Count(), 2);

    std::vector<int32_t> seen;
    vask::zuv::player::PlayerEvents::get_INS()->onPlayerFightersPowerChanged->Add(
        vask::zuv::player::PlayerEvents::E<vask::core::EventArgs*>::Handler::FromLambda(
            [&](auto*) { seen.push_back(ada->get_Power()); }));
    world.roster->UpdateFighter(FighterWorld::Message(kAda, FighterType::GENERAL, 21, 150));
    EXPECT_EQ(seen, std::vector<int32_t>{100}) << "raised before the fighter takes its power";
    // The total moves by the difference, 150 - 100, from 300 to 350, and the value before that
    // stays readable as the old total.
    EXPECT_EQ(world.roster->get_Powers(), 350);
    EXPECT_EQ(world.roster->get_OldPowers(), 300);
    EXPECT_EQ(ada->get_Power(), 150);
    // Only the level differs here; it must be applied although no event is raised.
    world.roster->UpdateFighter(FighterWorld::Message(kAda, FighterType::GENERAL, 22, 150));
    EXPECT_EQ(seen.size(), 1u) << "an unchanged total raises nothing";
    EXPECT_EQ(ada->get_Level(), 22);

    // Ids the roster lacks are ignored by every update.
    world.roster->UpdateFighter(FighterWorld::Message(kCy, FighterType::GENERAL, 22, 5000));
    auto* exp = Kelto::New<dto::FighterReceiveExpDTO>();
    exp->set_id(kCy);
    exp->set_exp(10);
    world.roster->UpdateFighter(exp);
    auto* status = Kelto::New<dto::FightStatusChangeDTO>();
    status->set_itemID(kCy);
    world.roster->UpdateFighter(status);
    // Had the 5000 of the unknown fighter been counted, it would show here.
    EXPECT_EQ(world.roster->get_Powers(), 350);
    EXPECT_FALSE(world.roster->HasFighter(kCy));
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { world.roster->GetFighter(kCy); }), "KeyNotFoundException");
}

// Order is by level, then star, then item id, each from high to low. Level 25 puts kCy first in
// spite of its single star, and at level 20 five stars put kBo ahead of kAda.
TEST_F(FighterTest, ListsSortByLevelStarAndItemIdAndKeepTheTypesApart)
{
    world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 20, 1, FighterQuality::WHITE, 3));
    world.Own(FighterWorld::Message(kBo, FighterType::GENERAL, 20, 1, FighterQuality::WHITE, 5));
    world.Own(FighterWorld::Message(kCy, FighterType::GENERAL, 25, 1, FighterQuality::WHITE, 1));
    world.Own(FighterWorld::Message(kLord, FighterType::LORD, 40));
    world.Own(FighterWorld::Message(kTotem, FighterType::TOTEM, 22));

    FighterOwner::FighterList* generals = world.roster->GetFighterList(FighterType::GENERAL);
    EXPECT_EQ(IdsOf(generals), (std::vector<int32_t>{kCy, kBo, kAda}));
    EXPECT_EQ(world.roster->GetFighterList(FighterType::GENERAL), generals) << "the roster's own list";
    // Sorted within each type only: the lord comes last at level 40 because its type was named
    // last.
    EXPECT_EQ(IdsOf(world.roster->GetFighterList(TypesOf({FighterType::GENERAL, FighterType::LORD}))),
              (std::vector<int32_t>{kCy, kBo, kAda, kLord}));
    // The sorted variant orders across types, so levels 40, 25 and 22 lead and stars settle the
    // two at 20.
    EXPECT_EQ(IdsOf(world.roster->GetSortedFighterList(TypesOf({FighterType::GENERAL, FighterType::LORD, FighterType::TOTEM}))),
              (std::vector<int32_t>{kLord, kCy, kTotem, kBo, kAda}));
    EXPECT_EQ(IdsOf(world.roster->GetFighterList(vask::zuv::basal::domain::FightAdept::OUTPUT,
                                                 TypesOf({FighterType::GENERAL}))),
              (std::vector<int32_t>{kCy, kAda}));
    // A type without fighters gives an empty list rather than null.
    EXPECT_EQ(world.roster->GetFighterList(FighterType::MONSTER)->get_Count(), 0);

    // Equal level and star: the higher item id first.
    Fighter* a = world.roster->GetFighter(kAda);
    Fighter* b = world.roster->GetFighter(kBo);
    Kelto::Cast<FighterImpl>(b)->set_Star(3);
    // A positive result places the second argument first, here kBo, now that level and star are
    // equal.
    EXPECT_GT(FighterOwner::FighterComparor(a, b), 0);
    EXPECT_EQ(FighterOwner::FighterComparor(a, a), 0);
}

TEST_F(FighterTest, UnCalledRowsPutTheRecruitableFirstAndGiveTheRosterItsTips)
{
    // Owned fighters past PURPLE_2 at the top star have no tips of their own.
    world.Own(FighterWorld::Message(kLord, FighterType::LORD, 40, 1, FighterQuality::ORANGE, 5));
    auto ids = [](FighterOwner::Models* rows) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < rows->get_Count(); ++i)
            out.push_back(rows->get_Item(i)->get_ItemID());
        return out;
    };
    // None can be recruited yet, so only the initial stars decide the order.
    EXPECT_EQ(ids(world.roster->GetUnCallFighterList(ZuvItemType::GENERAL)), (std::vector<int32_t>{kAda, kCy, kBo}))
        << "fewer initial stars first";
    world.Hold(kSoulB, 10);
    EXPECT_EQ(ids(world.roster->GetUnCallFighterList(ZuvItemType::GENERAL)), (std::vector<int32_t>{kBo, kAda, kCy}))
        << "a met recruit cost first, whatever the stars";
    // The lord has no tip of its own, so this one comes from the general that can now be
    // recruited. The totem query below is not affected by it.
    EXPECT_TRUE(world.roster->HasTips(TypesOf({FighterType::LORD})));
    EXPECT_FALSE(world.roster->HasTips(TypesOf({FighterType::TOTEM})));
    // Once owned, kBo leaves the rows and its recruit tip ends, although the souls are still held.
    world.Own(FighterWorld::Message(kBo, FighterType::GENERAL, 20, 1, FighterQuality::ORANGE, 5));
    EXPECT_EQ(ids(world.roster->GetUnCallFighterList(ZuvItemType::GENERAL, vask::zuv::basal::domain::FightAdept::OUTPUT)),
              (std::vector<int32_t>{kAda, kCy}));
    EXPECT_FALSE(world.roster->HasTips(TypesOf({FighterType::LORD, FighterType::GENERAL})));
    EXPECT_FALSE(world.roster->HasWareTips(TypesOf({FighterType::GENERAL})));
}

TEST_F(FighterTest, ReceivedExperienceMovesOnlyTheBarWithoutAFighterAndAnnouncesTheSelectedOnesGains)
{
    FighterImpl* ada = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 20, 100));
    FighterImpl* bo = world.Own(FighterWorld::Message(kBo, FighterType::GENERAL, 20, 100));
    ada->set_Exp(40);
    // One entry per event: the ability values in list order, then the fighter's id as an offset
    // from kAda, so a final 0 means kAda.
    std::vector<std::vector<int32_t>> gains;
    int changed = 0;
    FighterEvents* events = FighterEventsEX::GetFighterEvents(nullptr);
    events->onFighterAbilityChanged->Add(FighterEvents::E<FighterAbilityChangedArgs*>::Handler::FromLambda([&](auto* info) {
        std::vector<int32_t> values;
        FighterAbilityChangedArgs::Abilities* list = info->Args->GetAbilityList();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            values.push_back(list->get_Item(i)->GetValue());
        values.push_back(static_cast<int32_t>(info->Args->get_FighterID() - kAda));
        gains.push_back(values);
    }));
    events->onFighterOwnerChanged->Add(FighterEvents::E<vask::core::EventArgs*>::Handler::FromLambda([&](auto*) { ++changed; }));

    auto* bar = Kelto::New<dto::FighterReceiveExpDTO>();
    bar->set_id(kAda);
    bar->set_exp(70);
    world.roster->UpdateFighter(bar);
    // Without a fighter inside, the message sets the experience and keeps the former value, 40, as
    // the old one; level and total power stay.
    EXPECT_EQ(ada->get_Exp(), 70);
    EXPECT_EQ(ada->get_OldExp(), 40);
    EXPECT_EQ(ada->get_Level(), 20);
    EXPECT_EQ(world.roster->get_Powers(), 200);

    world.roster->set_SelectedFighter(ada);
    // Selecting raises the owner event, and the count of one also shows that the roster's update
    // above raised none. Code that updates the roster must announce it itself, as the operation
    // handler does.
    EXPECT_EQ(changed, 1);
    // The message says 999 experience and the fighter inside says 5, so the result shows which one
    // was used.
    auto whole = [](int32_t id, int32_t power, dto::FightAbilitysDTO* values) {
        auto* dto = Kelto::New<dto::FighterReceiveExpDTO>();
        dto->set_id(id);
        dto->set_exp(999);
        dto::FighterDTO* fighter = FighterWorld::Message(id, FighterType::GENERAL, 21, power);
        fighter->set_exp(5);
        fighter->set_fightAbilitys(values);
        dto->set_fighter(fighter);
        return dto;
    };
    // kAda is selected, so the gains of kBo stay silent, but its power still counts: 200 becomes
    // 230.
    world.roster->UpdateFighter(whole(kBo, 130, FighterWorld::Abilities(2000, 100, 50, 40)));
    EXPECT_TRUE(gains.empty()) << "another fighter's gains are not announced";
    EXPECT_EQ(bo->get_Power(), 130);
    EXPECT_EQ(world.roster->get_Powers(), 230);

    world.roster->UpdateFighter(whole(kAda, 110, FighterWorld::Abilities(1100, 90, 0, 45)));
    ASSERT_EQ(gains.size(), 1u);
    // Health goes from 1000 to 1100, hence 100. Falls such as -10 and zeros are listed too, unlike
    // in the quality and equipment replies, which keep only rises. The last 0 is the id offset.
    EXPECT_EQ(gains[0], (std::vector<int32_t>{100, -10, 0, 5, 0})) << "health, attack, both defences; none held is 0";
    EXPECT_EQ(ada->get_Exp(), 5) << "the fighter's experience, not the message's";
    EXPECT_EQ(ada->GetAbilityValue(FightAbility::MAX_HP), 1100);
}

TEST_F(FighterTest, AReceivedFighterWithoutItsMessageIsNoRosterFighter)
{
    auto* received = Kelto::New<dto::FighterReceiveDTO>();
    received->set_itemID(kCy);
    received->set_star(2);
    auto* info = Kelto::New<FighterReceiveInfo>();
    info->set_ItemID(received->get_itemID());
    // No fighter in the message means the player was taken to have it already, so the flag is true
    // here even though the roster lacks kCy.
    info->set_Called(received->get_fighter() == nullptr);
    if (dto::FighterDTO* fighter = received->get_fighter())
        world.Own(fighter);
    EXPECT_FALSE(world.roster->HasFighter(kCy));
    // The entry holds just the id and asks the roster each time: the same entry gives null now and
    // the fighter once it is owned.
    EXPECT_EQ(info->get_Fighter(), nullptr);
    FighterImpl* cy = world.Own(FighterWorld::Message(kCy, FighterType::GENERAL, 1));
    EXPECT_EQ(info->get_Fighter(), cy);
}
