// The totem challenge: list replies replacing the totems, the guard team's
// totals and destroyed fraction, the alteration updating the fought totem
// in place, the event handler's requests and the formation record
// conversion the guard teams go through.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/FighterInfoDTO.h"
#include "vask/dto/FormationInfoDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/dto/TotemSecretDTO.h"
#include "vask/dto/TotemSecretListDTO.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/FormationRecords.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/TotemSecretConfig.h"
#include "vask/zuv/totemsecret/TotemSecretEventHandler.h"
#include "vask/zuv/totemsecret/TotemSecretEvents.h"
#include "vask/zuv/totemsecret/TotemSecretSOHandler.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"

using vask::zuv::testing::ClickBuilding;
using vask::zuv::testing::ClickMenu;
using vask::zuv::testing::UnsubscribeCityClicks;

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

using namespace vask::zuv::totemsecret;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::FeatureTestContext;
namespace L = LudraLiterals;
using Formations = System::Collections::Generic::List<dto::FormationInfoDTO*>;

namespace
{
// MP defaults to 0 of 0, so tests about HP alone can leave it out.
dto::FighterInfoDTO* Fighter(int32_t hp, int32_t maxHP, int32_t mp = 0, int32_t maxMP = 0)
{
    auto* f = Kelto::New<dto::FighterInfoDTO>();
    f->set_HP(hp);
    f->set_maxHP(maxHP);
    f->set_MP(mp);
    f->set_maxMP(maxMP);
    return f;
}

// Without guards the record's team stays null, and the totem made from it then has a null
// Formation. With guards they all go into the team's single lineup.
dto::TotemSecretDTO* Record(int32_t itemID, bool open = false, std::initializer_list<dto::FighterInfoDTO*> guards = {})
{
    auto* record = Kelto::New<dto::TotemSecretDTO>();
    record->set_itemID(itemID);
    record->set_open(open);
    if (guards.size() > 0)
    {
        auto* formation = Kelto::New<dto::FormationInfoDTO>();
        formation->set_indexList(Kelto::New<System::Collections::Generic::List<dto::FighterInfoDTO*>>());
        for (auto* g : guards)
            formation->get_indexList()->Add(g);
        auto* team = Kelto::New<dto::TeamInfoDTO>();
        team->set_formations(Kelto::New<Formations>());
        team->get_formations()->Add(formation);
        record->set_guadeTeam(team);
    }
    return record;
}

// The default result 100 counts as success; a test passes another, such as 400, to get a failed
// reply.
vask::zuv::basal::ZuvResponse* Reply(std::initializer_list<dto::TotemSecretDTO*> records, int32_t result = 100)
{
    auto* list = Kelto::New<dto::TotemSecretListDTO>();
    list->set_secretList(Kelto::New<System::Collections::Generic::List<dto::TotemSecretDTO*>>());
    for (auto* r : records)
        list->get_secretList()->Add(r);
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = list;
    return response;
}

// Keeps the owner's list order, so a comparison checks the sorting as well as the content.
std::vector<int32_t> Ids(TotemSecretOwner* owner)
{
    std::vector<int32_t> ids;
    auto* list = owner->GetTotemSecretList();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        ids.push_back(list->get_Item(i)->ItemID);
    return ids;
}

// Loads the owner through the module's own LoadDomains, with two table rows whose level limits are
// 20 and 21, and counts the changed events in changes.
class TotemSecretTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The row registry and the table text must be there before LoadDomains, which reads the
        // one into the other.
        ctx.host.Register(Kelto::New<ItemModelOwner>());
        ctx.host.AddTable(L::kTotemSecretTableName,
                          R"({"ModelList":[{"ItemID":1059000001,"Alias":"t1","Name":"Oak","LimitLevel":20,"Monster":"m"},)"
                          R"({"ItemID":1059000002,"Alias":"t2","LimitLevel":21}]})");
        // Stands in for the domain phase: the owner is caught as it is registered and put into the
        // host, where the reply handler looks it up.
        TotemSecretConfig::LoadDomains(vask::zuv::DomainPhase::Registration::FromLambda([&](System::Object*, System::Object* value) {
            owner = Kelto::Cast<TotemSecretOwner>(value);
            ctx.host.Register(owner);
            return true;
        }));
        TotemSecretEvents::get_INS()->onChangedTotemSecretDomain->Add(
            TotemSecretEvents::E::Handler::FromLambda([this](TotemSecretEvents::E::Info*) { ++changes; }));
    }
    void TearDown() override
    {
        // The event set and the screen marker are static and outlive the fixture. A handler left
        // behind would hold a dangling pointer to this test when the next one stores a totem.
        TotemSecretEvents::get_INS()->onChangedTotemSecretDomain->RemoveAll();
        TotemSecretOwner::SetScreenChanged(nullptr);
    }

    FeatureTestContext ctx;
    TotemSecretOwner* owner = nullptr;
    int changes = 0;
};
}  // namespace

TEST_F(TotemSecretTest, AListReplyReplacesTheTotemsSortedWithAnEventEach)
{
    auto* handler = Kelto::New<TotemSecretSOHandler>();
    // Records come in as 3, 1, 2 so that the expected 1, 2, 3 can only result from sorting.
    handler->GetTotemSecretInfoHandler(Reply({Record(3), Record(1, true), Record(2)}));
    EXPECT_EQ(Ids(owner), (std::vector<int32_t>{1, 2, 3}));
    // With no change between the calls, the same list object is returned.
    EXPECT_EQ(owner->GetTotemSecretList(), owner->GetTotemSecretList());
    auto* list = owner->GetTotemSecretList();
    // The comparison returns the difference of the IDs, here 3 - 1 = 2, not just its sign.
    EXPECT_EQ(TotemSecretOwner::CompareByItemID(list->get_Item(2), list->get_Item(0)), 2);
    EXPECT_TRUE(owner->GetTotemSecret(1)->Open);
    EXPECT_EQ(owner->GetTotemSecret(1)->Formation, nullptr);
    EXPECT_EQ(changes, 3);
    // Result 400 is a failure, so record 9 must not appear and the old three stay.
    handler->GetTotemSecretInfoHandler(Reply({Record(9)}, 400));
    EXPECT_EQ(Ids(owner), (std::vector<int32_t>{1, 2, 3}));
    // An empty successful list removes every totem but stores none, so the event count stays at 3.
    handler->GetTotemSecretInfoHandler(Reply({}));
    EXPECT_TRUE(Ids(owner).empty());
    EXPECT_EQ(changes, 3);
    // Looking up a totem that is not held throws; it does not return null.
    EXPECT_THROW(owner->GetTotemSecret(1), Kelto::ScriptThrow);
}

TEST_F(TotemSecretTest, AListPastTenThousandRecordsKeepsTheFirstAndSaysSo)
{
    auto* list = Kelto::New<dto::TotemSecretListDTO>();
    list->set_secretList(Kelto::New<System::Collections::Generic::List<dto::TotemSecretDTO*>>());
    // One record more than the cap, with IDs counting up from 1, so the one left out is the last,
    // kMaxEntries + 1.
    for (int32_t id = 1; id <= TotemSecretOwner::kMaxEntries + 1; ++id)
        list->get_secretList()->Add(Record(id));
    owner->ApplyList(list);
    EXPECT_EQ(owner->GetTotemSecretList()->get_Count(), TotemSecretOwner::kMaxEntries);
    EXPECT_THROW(owner->GetTotemSecret(TotemSecretOwner::kMaxEntries + 1), Kelto::ScriptThrow);
    EXPECT_TRUE(testlog::Contains("left out"));
}

TEST_F(TotemSecretTest, TheDestroyedFractionShiftsThePreviousOne)
{
    // Current HP is 300 + 200 = 500. The maximum is the sum plus one, 600 + 399 + 1 = 1000, which
    // is why the second guard has 399. MP follows the same rule: 5 + 1 = 6 of 10 + 2 + 1 = 13.
    auto* info = TotemSecretOwner::SetTotemSecretInfo(Record(1, true, {Fighter(300, 600, 5, 10), Fighter(200, 399, 1, 2)}));
    EXPECT_EQ(info->GetCurrFighterFormationHP(), 500);
    EXPECT_EQ(info->GetFighterFormationMaxHP(), 1000);
    EXPECT_EQ(info->GetCurrFighterFormaitonMP(), 6);
    EXPECT_EQ(info->GetFighterFormationMaxMP(), 13);
    // The fraction is the destroyed share, 1 - 500 / 1000 = 0.5, and after this first read the old
    // value is the same.
    EXPECT_FLOAT_EQ(info->GetHPPercent(), 0.5f);
    EXPECT_FLOAT_EQ(info->GetOldHPPercent(), 0.5f);
    // HP falls to 50 + 200 = 250, so 1 - 250 / 1000 = 0.75 is destroyed while the old value keeps
    // the 0.5 read before.
    info->Formation->GetFighterList()->get_Item(0)->HP = 50;
    EXPECT_FLOAT_EQ(info->GetHPPercent(), 0.75f);
    EXPECT_FLOAT_EQ(info->GetOldHPPercent(), 0.5f);
    // Reading has a side effect: it moves the previous result into the old value. A second read
    // with unchanged HP therefore turns the old 0.5 into 0.75, so a caller that needs both ends
    // must not read twice.
    info->GetHPPercent();
    EXPECT_FLOAT_EQ(info->GetOldHPPercent(), 0.75f);

    // Without guards the added one keeps the maximum at 1, so nothing is divided by zero, and 1 -
    // 0 / 1 shows the totem as wholly destroyed.
    auto* bare = TotemSecretOwner::SetTotemSecretInfo(Record(2));
    EXPECT_EQ(bare->GetCurrFighterFormationHP(), 0);
    EXPECT_EQ(bare->GetFighterFormationMaxHP(), 1);
    EXPECT_EQ(bare->GetFighterFormationMaxMP(), 1);
    EXPECT_FLOAT_EQ(bare->GetHPPercent(), 1.0f);
}

TEST_F(TotemSecretTest, TheLevelRowAndFightBagOfATotem)
{
    // Level 20 sits on the first row's limit and one below the second's 21, which shows that the
    // limit itself is enough.
    ctx.host.level = 20;
    auto* matched = TotemSecretOwner::SetTotemSecretInfo(Record(1059000001));
    auto* locked = TotemSecretOwner::SetTotemSecretInfo(Record(1059000002));
    EXPECT_TRUE(matched->IsMatchLevel());
    EXPECT_FALSE(locked->IsMatchLevel());
    EXPECT_EQ(matched->GetTotemName()->ToUTF8(), "Oak");
    auto* bag = matched->CreateFightAttr();
    // The fallback of -1 differs from both expected values, so a missing key fails the check.
    EXPECT_EQ(bag->Get<int32_t>(Kelto::Str(L::kFormationKindKey), -1), 1022000600);
    EXPECT_EQ(bag->Get<int32_t>(Kelto::Str(L::kTotemSecretIDKey), -1), 1059000001);
}

// Follows one held totem through several alterations: a changed one, one for a totem not held, one
// that takes the guards away and one with no totem block.
TEST_F(TotemSecretTest, TheAlterationUpdatesOnlyAHeldTotemInPlace)
{
    Kelto::New<TotemSecretSOHandler>()->GetTotemSecretInfoHandler(Reply({Record(1, false, {Fighter(900, 999)})}));
    TotemSecretInfo* held = owner->GetTotemSecret(1);
    owner->CurrTotemSecretInfo = held;
    // 900 of 999 + 1 leaves a tenth destroyed. This read also records the value that the result
    // bar later starts from.
    EXPECT_NEAR(held->GetHPPercent(), 0.1f, 1e-6);
    int marks = 0;
    TotemSecretOwner::SetScreenChanged(TotemSecretOwner::Marker::FromLambda([&] { ++marks; }));
    // The list reply above already raised an event; from here only those of the alterations count.
    changes = 0;

    auto* message = Kelto::New<dto::BaseDTO>();
    message->set__totemSecretUpdate(Record(1, true, {Fighter(500, 999)}));
    TotemSecretOwner::ApplyTotemSecretUpdate(message);
    // The same object must survive, since holders such as CurrTotemSecretInfo keep a pointer to it
    // across the battle.
    EXPECT_EQ(owner->GetTotemSecret(1), held);
    EXPECT_TRUE(held->Open);
    // The result bar: from the fraction shown before the fight to the new one.
    EXPECT_NEAR(held->GetOldHPPercent(), 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(held->GetHPPercent(), 0.5f);
    EXPECT_NEAR(held->GetOldHPPercent(), 0.1f, 1e-6);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(marks, 0);  // no totem screen registered

    // With the screen's view registered, the marker can now be called, so a count of 0 after the
    // next update is due to the unheld totem.
    ctx.AddView(ViewKeys::TOTEMSECRET_VIEW);
    // A totem the list did not hold: nothing changes, the screen included.
    message->set__totemSecretUpdate(Record(4, true));
    TotemSecretOwner::ApplyTotemSecretUpdate(message);
    EXPECT_EQ(Ids(owner), (std::vector<int32_t>{1}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(marks, 0);
    // Totem 1 is held, so it closes and, as the record has no guards, loses its formation. This is
    // the second event and the first marker call.
    message->set__totemSecretUpdate(Record(1, false));
    TotemSecretOwner::ApplyTotemSecretUpdate(message);
    EXPECT_FALSE(held->Open);
    EXPECT_EQ(static_cast<vask::zuv::fighter::FighterFormation*>(held->Formation), nullptr);
    EXPECT_EQ(marks, 1);
    // A message without a totem block is ignored: no event beyond the two already counted.
    TotemSecretOwner::ApplyTotemSecretUpdate(Kelto::New<dto::BaseDTO>());
    EXPECT_EQ(changes, 2);
}

TEST_F(TotemSecretTest, TheScreenAndTotemBattlesAskForTheList)
{
    auto* totemView = ctx.AddView(ViewKeys::TOTEMSECRET_VIEW);
    auto* otherView = ctx.AddView(ViewKeys::TRIAL_VIEW);
    auto* handler = Kelto::New<TotemSecretEventHandler>();
    // Building 7 is not the totem building and opens nothing, so only one key is expected below.
    handler->OnBuildingClickHandler(7);
    handler->OnBuildingClickHandler(TotemSecretEventHandler::kTotemSecretBuilding);
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::TOTEMSECRET_VIEW}));
    using Event = vask::zuv::basal::ViewEvents::ArgsEvent;
    // The other view asks for nothing, and the totem view asks on both openings, not just the
    // first.
    for (auto* view : {otherView, totemView, totemView})
    {
        auto* info = Kelto::New<Event::Info>();
        info->Sender = view;
        handler->ViewOpenedHandler(info);
    }
    handler->OnBattleStageClosedHandler(vask::zuv::battle::BattleType::DAILY_EXPERIENCE);
    handler->OnBattleStageClosedHandler(vask::zuv::battle::BattleType::TOTEM_SECRET);
    // Two requests come from the totem view's openings and one from the closed totem battle; the
    // daily experience battle adds none.
    EXPECT_EQ(ctx.RequestIDs(), (std::vector<int32_t>{105901, 105901, 105901}));
}

TEST(FormationRecordsTest, FightersInOrderThenTheTotemLastAndATeamShowsItsFirstLineup)
{
    using vask::zuv::fighter::FormationRecords;
    // A null record gives an empty formation, not null, unlike the null team further down.
    EXPECT_EQ(FormationRecords::SetFormation(nullptr)->GetFighterList()->get_Count(), 0);
    auto* record = Kelto::New<dto::FormationInfoDTO>();
    record->set_itemID(1022000600);
    record->set_power(77);
    record->set_indexList(Kelto::New<System::Collections::Generic::List<dto::FighterInfoDTO*>>());
    auto* first = Fighter(10, 20, 3, 4);
    // Index 2 on the first record shows that the fighters keep the order of the record list and
    // are not sorted by index.
    first->set_index(2);
    // An ID beyond 32 bits would be cut off by any narrower step on the way.
    first->set_id(int64_t{1} << 40);
    first->set_qualityID(3);
    record->get_indexList()->Add(first);
    // The null entry is skipped: two fighters and the totem make the expected count of 3.
    record->get_indexList()->Add(nullptr);
    record->get_indexList()->Add(Fighter(1, 2));
    record->set_totem(Fighter(0, 0));
    auto* formation = FormationRecords::SetFormation(record);
    EXPECT_EQ(formation->FormationItemID, 1022000600);
    EXPECT_EQ(formation->Power, 77);
    auto* fighters = formation->GetFighterList();
    ASSERT_EQ(fighters->get_Count(), 3);
    EXPECT_EQ(fighters->get_Item(0)->Index, 2);
    EXPECT_EQ(fighters->get_Item(0)->ID, int64_t{1} << 40);
    EXPECT_EQ(fighters->get_Item(0)->MaxMP, 4);
    EXPECT_EQ(static_cast<int32_t>(fighters->get_Item(0)->FighterQuality), 3);
    // The totem in the fighter list is the very object that Totem points to, so a change through
    // one shows in the other.
    EXPECT_EQ(fighters->get_Item(2), formation->Totem);

    // A team shows its first lineup; one named without any shows none and
    // says whose, once; no team at all is no fault.
    FeatureTestContext logging;
    auto* team = Kelto::New<dto::TeamInfoDTO>();
    team->set_id(31);
    team->set_formations(Kelto::New<System::Collections::Generic::List<dto::FormationInfoDTO*>>());
    team->get_formations()->Add(record);
    // The second lineup has no power set, so 77 can only come from the first.
    team->get_formations()->Add(Kelto::New<dto::FormationInfoDTO>());
    EXPECT_EQ(FormationRecords::SetTeamFormation(team)->Power, 77);
    testlog::Clear();
    EXPECT_EQ(FormationRecords::SetTeamFormation(nullptr), nullptr);
    // An empty lineup list and a null one are treated alike: both give no formation and one
    // warning each, while the null team above gives none, hence 2 in all.
    team->get_formations()->Clear();
    EXPECT_EQ(FormationRecords::SetTeamFormation(team), nullptr);
    team->set_formations(nullptr);
    EXPECT_EQ(FormationRecords::SetTeamFormation(team), nullptr);
    int warned = 0;
    for (const std::string& line : testlog::Lines())
        warned += line.find("team 31 came without a lineup") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warned, 2) << "one warning per lineup-less team";
}

TEST_F(TotemSecretTest, TheMainCitysTotemBuildingReachesTheHandler)
{
    ctx.AddView(ViewKeys::TOTEMSECRET_VIEW);
    UnsubscribeCityClicks();  // what an earlier test's configuration subscribed
    Kelto::New<TotemSecretEventHandler>()->AfterAdded();
    // The hunting building's click passes through the same event and must be ignored. The second
    // click opens the screen only if the city's TOTEM_SECRET type equals the handler's
    // kTotemSecretBuilding, so the two constants are checked against each other here.
    ClickBuilding(vask::zuv::manor::BuildingType::DAILY_HUNTING);
    ClickBuilding(vask::zuv::manor::BuildingType::TOTEM_SECRET);
    // The city's click event is shared between tests, so this handler's subscription is removed
    // before the next one runs.
    UnsubscribeCityClicks();
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::TOTEMSECRET_VIEW}));
}
