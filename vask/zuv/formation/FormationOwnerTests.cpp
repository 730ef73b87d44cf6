// The formation owner over the fixture roster with every kind's row loaded
// by the module's domain phase: built once, stored lineups, the copying
// kinds' first fetch, the screen's edits with their tips and events, the
// close button's undo; and the kinds' table with the battle request each
// kind queues on the server object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/EmbattleDTO.h"
#include "vask/dto/FormationDTO.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/Formationer.h"
#include "vask/zuv/formation/FormationEvents.h"
#include "vask/zuv/formation/FormationIDS.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"
#include "vask/zuv/util/Enums.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

using namespace vask::zuv::formation;
using namespace vask::zuv::testing::fighterfix;
using vask::zuv::basal::Attr;
using vask::zuv::basal::domain::BattleMark;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::fighter::FormationID;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
namespace L = LudraLiterals;

namespace
{
using Slots = std::vector<int64_t>;

Slots PlacesOf(System::Collections::Generic::List<int64_t>* list)
{
    // A null list gives an empty vector, which does not equal six zeros, so a missing list cannot
    // pass for an empty lineup.
    Slots places;
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
        places.push_back(list->get_Item(i));
    return places;
}

System::Collections::Generic::List<int64_t>* ListOf(const Slots& places)
{
    // No padding to six here: short lists go in as they are, so the tests can see the owner fill
    // them up.
    auto* list = Kelto::New<System::Collections::Generic::List<int64_t>>();
    for (int64_t id : places)
        list->Add(id);
    return list;
}

// The campaign level shared by the automatic battle test and the campaign request case. The Levels
// table below spells the same number out in its text, so the two must change together.
constexpr int32_t kLevel = 1004000101;

// Every kind's row; the campaign's and the arena's need the lord.
std::string FormationTable()
{
    std::string rows;
    const char* const kinds[] = {"MONSTER", "CAMPAIGN", "COLOSSEO_ATK", "COLOSSEO_DEF", "EXPEDITION", "TRIAL",
                                 "TOTEM_SECRET", "EXPEDITION_DEF", "FURNACE", "CANYOU", "SAINTESS", "CASTLE", "NEST",
                                 "UNION_WAR_DEF", "UNION_WAR_ATT"};
    for (const char* kind : kinds)
    {
        // The id comes from the enum member of the same name, which keeps each row's ItemID equal
        // to its FormationID. A kind missing from the list above gets no row, and fetching it
        // would raise.
        const auto id = static_cast<int64_t>(vask::zuv::util::Enums::ToEnum<FormationID>(Kelto::Str(kind)));
        // These two rows start with the lord at place 2 and refuse to let him go. The other rows
        // start with six zeros, unless their kind copies the campaign lineup.
        const bool lord = std::string(kind) == "CAMPAIGN" || std::string(kind) == "COLOSSEO_ATK";
        rows += std::string(rows.empty() ? "" : ",") + R"({"ItemID":)" + std::to_string(id) + R"(,"Alias":")" + kind +
                R"(","IsNeedLord":")" + (lord ? "true" : "false") +
                R"(","LowestLevel":1,"LowestStar":1,"LowestQuality":"WHITE","LimitGender":""})";
    }
    return R"({"ModelList":[)" + rows + "]}";
}

class FormationOwnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tips are collected as text in the order shown, so a test can compare the whole list and
        // also notice a tip that should not have come.
        vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
            vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
                [this](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
        FormationEvents::get_INS()->onFormationOwnerChanged->Add(
            FormationEvents::E::Handler::FromLambda([this](auto*) { ++changes; }));
        ctx.AddView(vask::zuv::basal::ViewKeys::FORMATION_VIEW);
        // The table has to be in place before LoadDomains, which reads the rows that InitFormation
        // later turns into formations.
        world.host.AddTable(L::kFormationTableName, FormationTable());
        FormationConfig::LoadDomains(vask::zuv::DomainPhase::Registration::FromLambda([this](System::Object*, System::Object* value) {
            // The owner under test is the one the module registers, caught here on its way into
            // the host, so the tests also cover the module's own wiring.
            owner = world.host.Register(Kelto::Cast<FormationOwner>(value));
            return true;
        }));
        // The lord must be in the roster before the campaign's start places are asked for: they
        // look him up there, and without him place 2 would stay zero.
        for (int32_t id : {kLord, kAda, kBo, kCy})
            world.Own(FighterWorld::Message(id, id == kLord ? FighterType::LORD : FighterType::GENERAL, 20));
        world.Own(FighterWorld::Message(kTotem, FighterType::TOTEM, 20));
        owner->InitFormation();
    }
    // The handler added in SetUp captures this fixture. Dropping the singleton keeps the next
    // test's events from calling into a fixture that no longer exists.
    void TearDown() override { FormationEvents::INS = nullptr; }

    Attr* Bag(FormationID kind)
    {
        auto* bag = Kelto::New<Attr>();
        // The kind is boxed as a 32-bit integer under the key that GetCurFormation reads. Tests
        // add further entries, such as a level id, to the same bag.
        bag->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(static_cast<int32_t>(kind)));
        return bag;
    }
    FormationImpl* Open(FormationID kind)
    {
        // Opening also takes the undo copy, so edits made after this call are what ResetFormation
        // takes back. For a copying kind the first opening fills it from the campaign as well.
        owner->OpenFormation(Bag(kind));
        return owner->GetCurFormation();
    }
    Formationer* Candidate(int32_t id) { return Formationer::Create(world.roster->GetFighter(id)); }

    FeatureTestContext ctx;
    FighterWorld world;
    FormationOwner* owner = nullptr;
    std::vector<std::string> tips;
    // Counts onFormationOwnerChanged. Tests set it back to zero to count from a later point.
    int changes = 0;
};

// Builds the message as the server would store it. A null list is allowed and stands for a lineup
// that brings no places.
dto::FormationDTO* Stored(FormationID kind, System::Collections::Generic::List<int64_t>* places, int64_t totem)
{
    auto* message = Kelto::New<dto::FormationDTO>();
    message->set_itemID(static_cast<int32_t>(kind));
    message->set_indexList(places);
    message->set_totem(totem);
    return message;
}
}  // namespace

TEST_F(FormationOwnerTest, BuiltOnceAndStoredLineupsAreCopiedIntoTheirKindOnly)
{
    FormationImpl* campaign = owner->GetFormation(static_cast<int32_t>(FormationID::CAMPAIGN));
    owner->InitFormation();
    // Comparing the pointers shows that the second InitFormation kept the formation object and did
    // not build an equal one.
    EXPECT_EQ(owner->GetFormation(static_cast<int32_t>(FormationID::CAMPAIGN)), campaign) << "built once";
    EXPECT_EQ(PlacesOf(campaign->GetIndexList()), (Slots{0, 0, kLord, 0, 0, 0}));

    auto* sent = ListOf({kAda, 0, kLord});
    owner->UpdateFormation(Stored(FormationID::CAMPAIGN, sent, kTotem));
    // Changes the sender's list after the update. If the owner had kept that list, place 0 would
    // now hold kBo.
    sent->set_Item(0, kBo);
    EXPECT_EQ(PlacesOf(campaign->GetIndexList()), (Slots{kAda, 0, kLord, 0, 0, 0})) << "a copy, six places";
    EXPECT_EQ(campaign->get_TotemID(), kTotem);
    EXPECT_TRUE(campaign->Cloned);

    // The lineup was {kAda, 0, kLord} just before, so the return to the lord alone shows that a
    // null list resets the places and does not keep the old ones.
    owner->UpdateFormation(Stored(FormationID::CAMPAIGN, nullptr, 0));
    EXPECT_EQ(PlacesOf(campaign->GetIndexList()), (Slots{0, 0, kLord, 0, 0, 0})) << "no places: the row's start";

    // This id has no row in the table. The update must neither raise nor create an entry, and the
    // campaign must stay as it was.
    owner->UpdateFormation(Stored(static_cast<FormationID>(1022009900), ListOf({kAda}), 0));
    EXPECT_FALSE(owner->HasFormation(1022009900));
    EXPECT_EQ(PlacesOf(campaign->GetIndexList()), (Slots{0, 0, kLord, 0, 0, 0}));
    EXPECT_EQ(changes, 0) << "stored lineups raise no event";
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { owner->GetFormation(1022009900); }), "KeyNotFoundException");
}

TEST_F(FormationOwnerTest, TheArenaStartsAsACopyOfTheCampaignLineupUntilTheServerStoresOne)
{
    FormationImpl* campaign = owner->GetFormation(static_cast<int32_t>(FormationID::CAMPAIGN));
    // The campaign is filled before the arena is first fetched, because the copy is taken at that
    // fetch and not when the rows are built.
    campaign->AddFighter(kAda, 0);
    campaign->AddTotem(kTotem);

    FormationImpl* arena = Open(FormationID::COLOSSEO_ATK);
    EXPECT_EQ(PlacesOf(arena->GetIndexList()), (Slots{kAda, 0, kLord, 0, 0, 0}));
    EXPECT_EQ(arena->get_TotemID(), kTotem);
    owner->PutOn(Candidate(kBo));
    // After the copy both sides are edited: the arena gains kBo at place 3 and the campaign loses
    // kAda. Each list shows just its own edit, so the two share no storage.
    campaign->RemoveFighter(0);
    EXPECT_EQ(PlacesOf(arena->GetIndexList()), (Slots{kAda, 0, kLord, kBo, 0, 0})) << "apart from the campaign";
    EXPECT_EQ(PlacesOf(campaign->GetIndexList()), (Slots{0, 0, kLord, 0, 0, 0}));

    // The stored lineup replaces the earlier copy. The campaign then changes again, and reopening
    // the arena must still give the stored places, since a filled kind is not copied a second
    // time.
    owner->UpdateFormation(Stored(FormationID::COLOSSEO_ATK, ListOf({0, 0, kLord, kCy, 0, 0}), 0));
    campaign->AddFighter(kAda, 0);
    EXPECT_EQ(PlacesOf(Open(FormationID::COLOSSEO_ATK)->GetIndexList()), (Slots{0, 0, kLord, kCy, 0, 0}));
}

TEST_F(FormationOwnerTest, PuttingOnFillsTheRolesPlaceOrTheFirstFreeOneUntilFullWhileATotemStillReplaces)
{
    FormationImpl* campaign = Open(FormationID::CAMPAIGN);
    owner->PutOn(Candidate(kAda));  // OUTPUT: 0
    owner->PutOn(Candidate(kCy));   // OUTPUT again: the first free of 2, 3, 4
    owner->PutOn(Candidate(kBo));   // SHIELDS: 3 is taken
    // The lord already holds 2, so kCy, whose place 0 is taken, gets 3, and kBo, whose own place
    // is 3, moves on to 4. Index 1 is passed over and stays empty.
    EXPECT_EQ(PlacesOf(campaign->GetIndexList()), (Slots{kAda, 0, kLord, kCy, kBo, 0}));
    EXPECT_TRUE(tips.empty());

    // Four fighters make the lineup full although it has six places. The count of changes stays at
    // the three successful puts.
    owner->PutOn(Candidate(kAda));
    EXPECT_EQ(tips, (std::vector<std::string>{L::kFormationFullTip}));
    EXPECT_EQ(changes, 3) << "a full lineup raises no event";

    // Set directly on the formation, so it raises no event through the owner and the count below
    // rises by one, for the PutOn alone.
    campaign->set_TotemID(kTotem + 1);  // a former totem
    owner->PutOn(Candidate(kTotem));
    EXPECT_EQ(campaign->get_TotemID(), kTotem) << "the totem replaces the former one in a full lineup";
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(owner->HasFormationed(kTotem));
    EXPECT_TRUE(owner->HasFormationed(kBo));

    // The two places swap: kAda goes from 0 to 3 and kCy from 3 to 0.
    owner->Change(0, 3);
    EXPECT_EQ(PlacesOf(campaign->GetIndexList()), (Slots{kCy, 0, kLord, kAda, kBo, 0}));
}

TEST_F(FormationOwnerTest, TakingOffKeepsANeededLordAndTheCloseButtonRestoresTheOpeningLineup)
{
    FormationImpl* campaign = Open(FormationID::CAMPAIGN);
    owner->PutOn(Candidate(kAda));
    owner->PutOn(Candidate(kTotem));
    // The two puts above raised events of their own; from here the removals alone are counted.
    changes = 0;
    // The removal by id finds the fighter's type in the roster and his place in the lineup. The
    // campaign's row needs the lord, so a tip is shown, nothing moves and no event follows.
    owner->Remove(kLord);
    EXPECT_EQ(tips, (std::vector<std::string>{L::kFormationLordTip}));
    EXPECT_EQ(changes, 0);
    owner->Remove(kTotem);
    owner->Remove(kAda);
    EXPECT_EQ(PlacesOf(campaign->GetIndexList()), (Slots{0, 0, kLord, 0, 0, 0}));
    EXPECT_EQ(campaign->get_TotemID(), 0);
    EXPECT_FALSE(owner->HasFormationed(kAda));
    EXPECT_EQ(changes, 2);

    // The lord leaves a kind that does not need him, from his own place only.
    FormationImpl* expedition = Open(FormationID::EXPEDITION);
    // The expedition neither needs the lord nor copies the campaign, so it starts empty and he has
    // to be put on before he can be taken off.
    owner->PutOn(Candidate(kLord));
    owner->PutOn(Candidate(kAda));
    owner->Remove(kLord);
    // kAda staying at 0 shows that the lord's place was looked up, not assumed.
    EXPECT_EQ(PlacesOf(expedition->GetIndexList()), (Slots{kAda, 0, 0, 0, 0, 0}));

    // Reopening replaces the undo copy left by the expedition. The campaign holds the lord alone
    // at this moment, and that is what the reset has to bring back.
    Open(FormationID::CAMPAIGN);
    owner->PutOn(Candidate(kBo));
    owner->ResetFormation();
    EXPECT_EQ(PlacesOf(campaign->GetIndexList()), (Slots{0, 0, kLord, 0, 0, 0}));
}

TEST_F(FormationOwnerTest, TheCandidateListsTakeTheLordsFirstAndFilterByRole)
{
    // Keeps the list's order, so front() can show that the lord comes first.
    auto ids = [](FormationOwner::Candidates* list) {
        std::vector<int64_t> out;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            out.push_back(list->get_Item(i)->GetID());
        return out;
    };
    EXPECT_EQ(ids(owner->GetAllFighterList()).front(), kLord);
    // Four fighters and one totem; the general list below leaves the totem out and has four.
    EXPECT_EQ(ids(owner->GetAllFighterList()).size(), 5u);
    EXPECT_EQ(ids(owner->GetGeneralList()).front(), kLord);
    EXPECT_EQ(ids(owner->GetGeneralList()).size(), 4u);
    // A single match: kBo is the one SHIELDS fighter among the four.
    EXPECT_EQ(ids(owner->GetGeneralList(vask::zuv::basal::domain::FightAdept::SHIELDS)), (std::vector<int64_t>{kBo}));
    EXPECT_EQ(ids(owner->GetTotemList()), (std::vector<int64_t>{kTotem}));
}

TEST_F(FormationOwnerTest, TheKindsTableAnswersFamilyCopyBarsAndFightingPerKind)
{
    struct Case
    {
        FormationID kind;
        bool clone, hp, notFight;
    };
    const Case cases[] = {
        {FormationID::CAMPAIGN, false, false, false},     {FormationID::COLOSSEO_ATK, true, false, false},
        {FormationID::COLOSSEO_DEF, true, false, true},   {FormationID::EXPEDITION, false, true, false},
        {FormationID::TOTEM_SECRET, true, false, false},  {FormationID::FURNACE, false, false, false},
        {FormationID::CASTLE, true, false, false},        {FormationID::NEST, true, false, false},
        {FormationID::UNION_WAR_DEF, false, false, true}, {FormationID::UNION_WAR_ATT, false, false, false},
        {FormationID::MONSTER, false, false, false},
    };
    // The kind's number is printed with a failure, since a loop over cases would not otherwise
    // tell which one broke.
    for (const Case& c : cases)
    {
        EXPECT_EQ(FormationIDS::IsNeedClone(c.kind), c.clone) << static_cast<int64_t>(c.kind);
        EXPECT_EQ(FormationIDS::ShowHP(c.kind), c.hp) << static_cast<int64_t>(c.kind);
        EXPECT_EQ(FormationIDS::IsNotFight(c.kind), c.notFight) << static_cast<int64_t>(c.kind);
    }
    // Several kinds can belong to one family: SAINTESS answers with TRIAL, not with a type of its
    // own.
    EXPECT_EQ(FormationIDS::GetFormationType(FormationID::SAINTESS), FormationType::TRIAL);
    EXPECT_EQ(static_cast<int32_t>(FormationIDS::GetFormationType(FormationID::UNION_WAR_ATT)), 1022001100);
    // These kinds have a formation row but no entry in the kinds' table, so asking for their type
    // or their battle raises. The yes-or-no questions are gentler: MONSTER answers false to the
    // three asked above.
    for (FormationID none : {FormationID::MONSTER, FormationID::TRIAL, FormationID::EXPEDITION_DEF})
    {
        EXPECT_EQ(Kelto::testing::RaisedClass([&] { FormationIDS::GetFormationType(none); }), "KeyNotFoundException");
        EXPECT_EQ(Kelto::testing::RaisedClass([&] { FormationIDS::RequestBattle(none, Bag(none), nullptr); }),
                  "KeyNotFoundException");
    }
}

TEST_F(FormationOwnerTest, AutomaticBattleIsOpenToTheCampaignOnlyAfterAnA)
{
    world.host.AddTable("Levels", R"({"ModelList":[{"ID":1004000101,"Alias":"l11","Chapter":1,"Section":1,)"
                                  R"("CampaignType":"NORMAL","LevelsType":"BOSS","LimitLevel":1}]})");
    vask::zuv::basal::domain::DomainUtil::AddItemModelsByText<vask::zuv::campaign::ZuvCampaignLevelsModel>(Kelto::Str("Levels"));
    // The level's mark is looked up through the registered campaign owner, so the level has to sit
    // in a chapter there as well as in the Levels table.
    auto* campaign = world.host.Register(Kelto::New<vask::zuv::campaign::CampaignOwner>());
    auto* level = Kelto::New<vask::zuv::campaign::CampaignLevelInfo>();
    level->ItemID = kLevel;
    auto* chapter = Kelto::New<vask::zuv::campaign::CampaignChapter>();
    chapter->ChapterNum = 1;
    chapter->SetCampaignLevel(level);
    campaign->SetCampaginChapter(vask::zuv::campaign::CampaignType::NORMAL, chapter);

    Attr* bag = Bag(FormationID::CAMPAIGN);
    bag->Set(Kelto::Str(L::kCampaignLevelKey), Kelto::Box(kLevel));
    for (BattleMark mark : {BattleMark::NO_PASS, BattleMark::C, BattleMark::B, BattleMark::A})
    {
        // The owner's chapter was given this same object, so changing Star here is enough and
        // nothing has to be registered again. Of the four marks tried, A alone opens the automatic
        // battle.
        level->Star = mark;
        EXPECT_EQ(FormationIDS::IsAutoBattleEnable(FormationID::CAMPAIGN, bag), mark == BattleMark::A);
    }
    // The known level still has its A from the last pass, so a false answer here can come only
    // from the level id in the bag.
    bag->Set(Kelto::Str(L::kCampaignLevelKey), Kelto::Box(int32_t{7}));
    EXPECT_FALSE(FormationIDS::IsAutoBattleEnable(FormationID::CAMPAIGN, bag)) << "an unknown level";
    // The bag still names the unknown level, which does not matter to a kind outside the campaign.
    // The two defence kinds refuse because they do not fight.
    EXPECT_TRUE(FormationIDS::IsAutoBattleEnable(FormationID::NEST, bag));
    EXPECT_FALSE(FormationIDS::IsAutoBattleEnable(FormationID::COLOSSEO_DEF, bag));
    EXPECT_FALSE(FormationIDS::IsAutoBattleEnable(FormationID::UNION_WAR_DEF, bag));
}

// Each fighting kind queues its own request with the bag's entries and the
// current lineup; the defence kinds queue Embattle named by their kind.
TEST_F(FormationOwnerTest, EachKindRequestsItsBattleWithTheCurrentLineup)
{
    struct Case
    {
        FormationID kind;
        const char* key;
        int64_t value;
        int32_t handler;
        std::vector<int64_t> numbers;  // the request's number parameters before the lineup
    };
    // A defence kind's first parameter is its name, which reads as 0 among the numbers. The
    // arena's player id, 1 << 40, does not fit 32 bits and checks that it reaches the request
    // whole.
    const Case cases[] = {
        {FormationID::CAMPAIGN, L::kCampaignLevelKey, kLevel, 102301, {kLevel}},
        {FormationID::COLOSSEO_ATK, L::kColosseoPlayerKey, int64_t{1} << 40, 102302, {int64_t{1} << 40, 0}},
        {FormationID::EXPEDITION, L::kExpeditionLevelKey, 55, 102304, {55}},
        {FormationID::COLOSSEO_DEF, L::kFormationKindKey, static_cast<int64_t>(FormationID::COLOSSEO_DEF), 102305, {0}},
        {FormationID::FURNACE, L::kTrialIDKey, 1049000001, 102306, {1049000001}},
        {FormationID::TOTEM_SECRET, L::kTotemSecretIDKey, 1059000001, 102307, {0, 1059000001}},
        {FormationID::UNION_WAR_DEF, L::kFormationKindKey, static_cast<int64_t>(FormationID::UNION_WAR_DEF), 102305, {0}},
        {FormationID::UNION_WAR_ATT, L::kCastleLevelKey, 9, 102309, {0, 9}},
    };
    auto* totems = world.host.Register(Kelto::New<vask::zuv::totemsecret::TotemSecretOwner>());
    // Set to an object first, so that finding null after the loop shows that the totem secret
    // request cleared it.
    totems->CurrTotemSecretInfo = Kelto::New<vask::zuv::totemsecret::TotemSecretInfo>();
    for (const Case& c : cases)
    {
        // Each case opens its own kind with a new bag, because the request takes the lineup of the
        // kind that is open.
        owner->OpenFormation(Bag(c.kind));
        owner->PutOn(Candidate(kAda));
        Attr* bag = owner->GetParam();
        // The kind is already in the bag, so the defence cases add nothing. Other values are boxed
        // at 32 bits when they fit and at 64 when they do not, as with the arena's player id.
        if (std::string(c.key) != L::kFormationKindKey)
            bag->Set(Kelto::Str(c.key), c.value > INT32_MAX ? Kelto::Box(c.value) : Kelto::Box(static_cast<int32_t>(c.value)));
        FormationIDS::RequestBattle(c.kind, bag, nullptr);
        std::vector<FeatureTestContext::Sent> sent = ctx.Requests();
        // Stops the test here when nothing was queued, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().handlerID, c.handler) << static_cast<int64_t>(c.kind);
        // Compares just the leading numbers; the lineup that follows them is examined after the
        // loop.
        std::vector<int64_t> numbers(sent.back().params.begin(), sent.back().params.begin() + c.numbers.size());
        EXPECT_EQ(numbers, c.numbers) << static_cast<int64_t>(c.kind);
    }

    EXPECT_EQ(totems->CurrTotemSecretInfo, nullptr) << "a totem the owner does not hold";

    // The last request's lineup is a copy: a later edit leaves it alone.
    auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, vask::zuv::basal::ZuvRequest*>*>(
        ctx.server.server->sendQueue);
    // The queue is sorted by its integer key, so the highest index is taken as the latest request,
    // here the one for UNION_WAR_ATT.
    auto* params = queue->GetByIndex(queue->get_Count() - 1)->paramList.Get();
    auto* lineup = Kelto::Cast<dto::EmbattleDTO>(params->get_Item(params->get_Count() - 1));
    // That kind neither needs the lord nor copies the campaign, so kAda stands alone at place 0.
    EXPECT_EQ(PlacesOf(lineup->get_fighterIndexs()), (Slots{kAda, 0, 0, 0, 0, 0}));
    // Moves kAda from 0 to 2 in the formation still open. The queued lineup must keep her at 0, or
    // an edit made before sending would change a battle already asked for.
    owner->Change(0, 2);
    EXPECT_EQ(PlacesOf(lineup->get_fighterIndexs()), (Slots{kAda, 0, 0, 0, 0, 0}));

    // A defensive save names its kind.
    owner->OpenFormation(Bag(FormationID::COLOSSEO_DEF));
    // The loop saw the name only as a 0, so the defensive save is queued once more to read the
    // text itself.
    FormationIDS::RequestBattle(FormationID::COLOSSEO_DEF, owner->GetParam(), nullptr);
    params = queue->GetByIndex(queue->get_Count() - 1)->paramList.Get();
    EXPECT_EQ(Kelto::Cast<System::String>(params->get_Item(0))->ToUTF8(), "COLOSSEO_DEF");
}
