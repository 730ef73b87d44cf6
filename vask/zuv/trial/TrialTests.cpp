// Trials: family replies replacing the owner's trials, the cool-down on the
// server clock, the fight test's order of tips, the grade-to-team table,
// the alteration step, the event handler's hooks and the configuration.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/TrialDTO.h"
#include "vask/dto/TrialInfoDTO.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/trial/TrialConfig.h"
#include "vask/zuv/trial/TrialEvents.h"
#include "vask/zuv/trial/TrialEventsHandler.h"
#include "vask/zuv/trial/TrialSOHandler.h"
#include "vask/zuv/trial/ZuvTrialLiterals.h"

using vask::zuv::testing::ClickBuilding;
using vask::zuv::testing::ClickMenu;
using vask::zuv::testing::UnsubscribeCityClicks;

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

using namespace vask::zuv::trial;
using vask::zuv::ZuvClock;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::basal::domain::ResourceOwner;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::TestClock;
namespace L = LudraLiterals;

namespace
{
// The first row costs 6 energy and lists EASY twice, with teams a and c, to show which pairing
// wins. The second has no costs and no grades, for the cases where a row lacks them.
constexpr const char* kRows =
    R"({"ModelList":[)"
    R"({"ItemID":1049000001,"Alias":"t1","Type":"CASTLE","TotalTimes":3,"ChallangeCostAliasList":["energy"],)"
    R"("ChallangeCostNumList":[6],"MonsterLevelList":["EASY","HARD","EASY"],"MosterAliasList":["a","b","c"]},)"
    R"({"ItemID":1049000002,"Alias":"t2","Type":"NONE","TotalTimes":3}]})";

// Left to its defaults, the trial is open, has one challenge left and no cool-down, so a test
// names only what it is about.
dto::TrialDTO* Record(int32_t itemID, int64_t spaceTime = 0, int32_t remain = 1, bool open = true, int32_t level = 1)
{
    auto* record = Kelto::New<dto::TrialDTO>();
    record->set_itemID(itemID);
    record->set_spaceTime(spaceTime);
    record->set_open(open);
    record->set_remainTimes(remain);
    record->set_level(level);
    return record;
}

System::Collections::Generic::List<dto::TrialDTO*>* Records(std::initializer_list<dto::TrialDTO*> records)
{
    auto* list = Kelto::New<System::Collections::Generic::List<dto::TrialDTO*>>();
    for (auto* r : records)
        list->Add(r);
    return list;
}

// The handler accepts the default result 100 as a success; a test passes 400 to get a failed
// reply.
vask::zuv::basal::ZuvResponse* Reply(int32_t classify, std::initializer_list<dto::TrialDTO*> records, int32_t result = 100)
{
    auto* info = Kelto::New<dto::TrialInfoDTO>();
    info->set_classify(classify);
    info->set_trialList(Records(records));
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = info;
    return response;
}

// Keeps the order of the owner's list, so a comparison checks the sorting as well as the content.
std::vector<int32_t> Ids(TrialOwner* owner)
{
    std::vector<int32_t> ids;
    auto* list = owner->GetTrialList();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        ids.push_back(list->get_Item(i)->ItemID);
    return ids;
}

// Gives each test a fresh context with an energy resource, the two trial rows and the TrialOwner
// that LoadDomains makes. The handlers added in SetUp count the module's events in changes and
// collect the requested tips' texts in tips.
class TrialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With the test clock installed and a fixed server start, time moves only where a test
        // moves it.
        TestClock::Install();
        TestClock::Now() = 10.0f;
        ZuvClock::set_ServerStartTime(1'700'000'000'000);
        auto* registry = ctx.host.Register(Kelto::New<ItemModelOwner>());
        // The first row names its cost by the alias "energy"; this model is the one that carries
        // the alias.
        auto* energy = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
        energy->ItemID = static_cast<int32_t>(ResourcesType::ENERGY);
        energy->Alias = Kelto::Str("energy");
        registry->AddModel(energy);
        resources = ctx.host.Register(Kelto::New<ResourceOwner>());
        ctx.host.AddTable(L::kTrialTableName, kRows);
        // Stands in for the pipeline's registration: it notes the type's name and puts the owner
        // into the host, where the code under test looks it up through DomainUtil::GD.
        TrialConfig::LoadDomains(vask::zuv::DomainPhase::Registration::FromLambda([&](System::Object* key, System::Object* value) {
            registered.push_back(Kelto::Cast<System::Type>(key)->get_Name()->ToUTF8());
            owner = Kelto::Cast<TrialOwner>(value);
            ctx.host.Register(owner);
            return true;
        }));
        TrialEvents::get_INS()->onChangedTrialDomain->Add(
            TrialEvents::E::Handler::FromLambda([this](TrialEvents::E::Info*) { ++changes; }));
        using TipEvent = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
        vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(TipEvent::Handler::FromLambda(
            [this](TipEvent::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    }
    void TearDown() override
    {
        // The event sets are static and outlive the fixture, while the handlers hold its this
        // pointer; left in place, they would write into a destroyed object during the next test.
        // The marker goes too, since a test lets it capture a local variable.
        TrialEvents::get_INS()->onChangedTrialDomain->RemoveAll();
        vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->RemoveAll();
        TrialEventsHandler::SetScreenChanged(nullptr);
    }
    void Second()
    {
        // The clock moves before the frame runs, so the frame sees the new time and the count-down
        // can take its step.
        TestClock::Now() += 1.0f;
        ctx.host.runner.Frame();
    }
    void Energy(int32_t number) { resources->GetResourceByType(ResourcesType::ENERGY)->set_Number(number); }

    FeatureTestContext ctx;
    ResourceOwner* resources = nullptr;
    TrialOwner* owner = nullptr;
    std::vector<std::string> registered;
    std::vector<std::string> tips;
    int changes = 0;
};
}  // namespace

TEST_F(TrialTest, AFamilyReplyReplacesTheTrialsSortedAndAnnouncesOnce)
{
    EXPECT_EQ(registered, (std::vector<std::string>{"TrialOwner"}));
    auto* handler = Kelto::New<TrialSOHandler>();
    // The records arrive as 5, 2, 9 and are listed as 2, 5, 9. Classify 2 becomes DAILY_HUNTING,
    // and level 3 becomes HARD.
    handler->GetTrialClassifyInfoHandler(Reply(2, {Record(5), Record(2, 0, 4, false, 3), Record(9)}));
    EXPECT_EQ(Ids(owner), (std::vector<int32_t>{2, 5, 9}));
    EXPECT_EQ(changes, 1);
    TrialInfo* two = owner->GetTrialByItemID(2);
    EXPECT_EQ(two->Classify, TrialClassify::DAILY_HUNTING);
    EXPECT_EQ(two->RemainTimes, 4);
    EXPECT_FALSE(two->Open);
    EXPECT_EQ(two->TrialLevelType, TrialLevel::HARD);

    // The failed reply changes neither the list nor the count of events: changes ends at 2, one
    // for each successful reply.
    handler->GetTrialClassifyInfoHandler(Reply(1, {Record(7)}, 400));
    EXPECT_EQ(Ids(owner), (std::vector<int32_t>{2, 5, 9}));
    handler->GetTrialClassifyInfoHandler(Reply(1, {Record(7)}));
    EXPECT_EQ(Ids(owner), (std::vector<int32_t>{7}));
    // A reply replaces the list and is not merged into it, so trial 2 of the earlier family is
    // gone.
    EXPECT_EQ(owner->GetTrialByItemID(2), nullptr);
    EXPECT_EQ(changes, 2);
}

TEST_F(TrialTest, AFamilyPastTenThousandTrialsKeepsTheFirstAndSaysSo)
{
    auto* info = Kelto::New<dto::TrialInfoDTO>();
    info->set_classify(2);
    info->set_trialList(Kelto::New<System::Collections::Generic::List<dto::TrialDTO*>>());
    // The IDs run one past the limit, so exactly one record, the last, is dropped, and the log has
    // to mention it.
    for (int32_t id = 1; id <= TrialOwner::kMaxEntries + 1; ++id)
        info->get_trialList()->Add(Record(id));
    owner->ApplyTrialInfo(info);
    EXPECT_EQ(owner->GetTrialList()->get_Count(), TrialOwner::kMaxEntries);
    EXPECT_EQ(owner->GetTrialByItemID(TrialOwner::kMaxEntries + 1), nullptr);
    EXPECT_TRUE(testlog::Contains("left out"));
}

TEST_F(TrialTest, TheCoolDownCountsDownOnTheServerClockAndRestarts)
{
    // Zero and negative times start no count-down, and the value is handed back as it came: -5
    // stays -5, so callers compare with <= 0 and not with == 0.
    for (int64_t t : {0, -5})
    {
        auto* info = TrialInfo::Create(Record(1, t), TrialClassify::DAILY_EXPERIENCE);
        EXPECT_FALSE(info->IsCounting());
        EXPECT_EQ(info->GetSpaceTime(), t);
    }
    auto* info = TrialInfo::Create(Record(1, 3000), TrialClassify::DAILY_EXPERIENCE);
    // A frame without moving the clock lets the count-down begin before the first second passes.
    ctx.host.runner.Frame();
    std::vector<int64_t> left;
    for (int i = 0; i < 4; ++i)
    {
        Second();
        left.push_back(info->GetSpaceTime());
    }
    // Each second takes off 1000: 3000 becomes 2000, 1000 and 0, and the fourth second leaves it
    // at 0 and not below.
    EXPECT_EQ(left, (std::vector<int64_t>{2000, 1000, 0, 0}));
    EXPECT_FALSE(info->IsCounting());

    info->SetSpaceTime(65000);
    ctx.host.runner.Frame();
    // 65000 milliseconds are one minute and five seconds, hence 01:05. A result of 0 from rfind
    // with start 0 means that the text begins with the prefix.
    EXPECT_NE(info->GetCountDownDes()->ToUTF8().find("01:05"), std::string::npos);
    EXPECT_EQ(info->GetCountDownDes()->ToUTF8().rfind(L::kTrialCountDownPrefix, 0), 0u);
    Second();
    info->SetSpaceTime(5000);  // the first count-down stops; one runs
    ctx.host.runner.Frame();
    Second();
    EXPECT_EQ(info->GetSpaceTime(), 4000);
    // Stopping freezes the remaining time and does not clear it: the value is still 4000 a second
    // later, though nothing counts any more.
    info->StopCoroutine();
    Second();
    EXPECT_EQ(info->GetSpaceTime(), 4000);
    EXPECT_FALSE(info->IsCounting());
}

TEST_F(TrialTest, TheFightTestTipsTheFirstReasonOnly)
{
    struct Case
    {
        int32_t remain;
        int32_t energy;
        int64_t spaceTime;
        const char* tip;  // none: the fight may start
    };
    // The row costs 6 energy. The first case fails all three checks and the second fails both
    // energy (5 is less than 6) and cool-down, yet each gives one tip, which fixes the order:
    // challenges left, energy, cool-down. In the third, exactly 6 energy is enough, so only the
    // cool-down stops the fight.
    for (const Case& c : {Case{0, 1, 5000, L::kTrialNoTimesTip}, Case{1, 5, 5000, L::kTrialNoEnergyTip},
                          Case{1, 6, 5000, L::kTrialCoolDownTip}, Case{1, 6, 0, nullptr}})
    {
        // In a failure message 105 reads as one challenge left and 5 energy.
        SCOPED_TRACE(c.remain * 100 + c.energy);
        tips.clear();
        Energy(c.energy);
        auto* info = TrialInfo::Create(Record(1049000001, c.spaceTime, c.remain), TrialClassify::DAILY_EXPERIENCE);
        EXPECT_EQ(info->CheckChallenge(), c.tip == nullptr);
        EXPECT_EQ(tips, c.tip == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.tip});
    }
    Energy(0);
    // A row without costs asks for no energy.
    EXPECT_TRUE(TrialInfo::Create(Record(1049000002), TrialClassify::DAILY_EXPERIENCE)->CheckChallenge());
}

TEST_F(TrialTest, TheFirstPairingOfAGradeNamesItsTeamAndTheKindItsFormation)
{
    auto* row = DomainUtil::GetModel<TrialModel>(1049000001);
    // EASY is paired with both a and c; the first pairing wins. A grade that the row does not list
    // throws and does not give an empty alias.
    EXPECT_EQ(row->GetMonsterTeamAlias(Kelto::Str("EASY"))->ToUTF8(), "a");
    EXPECT_EQ(row->GetMonsterTeamAlias(Kelto::Str("HARD"))->ToUTF8(), "b");
    EXPECT_THROW(row->GetMonsterTeamAlias(Kelto::Str("PURGATORY")), Kelto::ScriptThrow);
    EXPECT_EQ(row->GetFirstCost()->GetExpectValue(), 6);
    // Two calls give the same object, so a caller may ask for the cost repeatedly, as the item
    // does on each redraw.
    EXPECT_EQ(row->GetFirstCost(), row->GetFirstCost());

    auto* castle = TrialInfo::Create(Record(1049000001), TrialClassify::DAILY_EXPERIENCE)->CreateFightAttr();
    // The fallback -1 tells a key that was never set from a stored 0, which is what the row of
    // type NONE gets below.
    EXPECT_EQ(castle->Get<int32_t>(Kelto::Str(L::kFormationKindKey), -1), 1022001100);
    EXPECT_EQ(castle->Get<int32_t>(Kelto::Str(L::kTrialIDKey), -1), 1049000001);
    auto* unknown = TrialInfo::Create(Record(1049000002), TrialClassify::DAILY_EXPERIENCE)->CreateFightAttr();
    EXPECT_EQ(unknown->Get<int32_t>(Kelto::Str(L::kFormationKindKey), -1), 0);
    EXPECT_EQ(TrialLevels::GetFormationID(TrialType::FURNACE), 1022000800);
    // A kind without a formation, here the value 6, gives 0 and no exception.
    EXPECT_EQ(TrialLevels::GetFormationID(static_cast<TrialType>(6)), 0);
    EXPECT_EQ(TrialLevels::GetDesc(TrialLevel::PURGATORY)->ToUTF8(), L::kTrialLevelDescs[3]);
}

TEST_F(TrialTest, TheAlterationReplacesSingleTrialsInTheFoughtFamily)
{
    owner->UpdateTrial(TrialInfo::Create(Record(4, 0, 3), TrialClassify::DAILY_EXPERIENCE));
    auto* settlement = Kelto::New<dto::BaseDTO>();
    // Trial 4 is already held and gets replaced, its remaining challenges going from 3 to 2; trial
    // 8 is not held yet and gets added.
    settlement->set__trialAlterList(Records({Record(4, 0, 2), Record(8)}));
    TrialOwner::ApplyAlterations(settlement);
    EXPECT_EQ(owner->GetTrialByItemID(4)->RemainTimes, 2);
    // No trial selected: the family is left unset.
    EXPECT_EQ(owner->GetTrialByItemID(8)->Classify, TrialClassify{});
    // The selected trial lends its family to every altered one, so trial 4, DAILY_EXPERIENCE at
    // first, becomes DAILY_HUNTING. This is why the item stores SelectTrialInfo when a fight is
    // prepared.
    owner->SelectTrialInfo = TrialInfo::Create(Record(8), TrialClassify::DAILY_HUNTING);
    TrialOwner::ApplyAlterations(settlement);
    EXPECT_EQ(owner->GetTrialByItemID(4)->Classify, TrialClassify::DAILY_HUNTING);
    // A settlement without an alteration list leaves the owner's trials as they are.
    TrialOwner::ApplyAlterations(Kelto::New<dto::BaseDTO>());
    EXPECT_EQ(Ids(owner), (std::vector<int32_t>{4, 8}));
    // Neither UpdateTrial nor ApplyAlterations triggers the module's event; the open screen hears
    // of a finished battle through the marker instead.
    EXPECT_EQ(changes, 0);
}

TEST_F(TrialTest, TheBuildingsOpenTheirFamilyWhichTheOpenedScreenAsksFor)
{
    auto* trialView = ctx.AddView(ViewKeys::TRIAL_VIEW);
    ctx.AddView(ViewKeys::TRIAL_AWARD_VIEW, vask::zuv::basal::ViewType::BOX);
    auto* handler = Kelto::New<TrialEventsHandler>();
    // Type 3 belongs to neither family, so no view may open.
    handler->OnBuildingClikHandler(3);
    EXPECT_TRUE(ctx.opened.empty());
    handler->OnBuildingClikHandler(TrialEventsHandler::kHuntingBuilding);
    ASSERT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::TRIAL_VIEW}));
    EXPECT_EQ(*Kelto::Unbox<TrialClassify>(ctx.opened[0].param.Get()), TrialClassify::DAILY_HUNTING);

    using Event = vask::zuv::basal::ViewEvents::ArgsEvent;
    auto* info = Kelto::New<Event::Info>();
    info->Sender = trialView;
    // The parameter recorded at the opening is fed back in, so boxing by the click handler and
    // unboxing by the opened handler are tested against each other.
    info->Args = Kelto::New<vask::zuv::basal::ViewEventArgs>(ctx.opened[0].param.Get());
    handler->OnOpendViewHandler(info);
    ASSERT_EQ(ctx.Requests().size(), 1u);
    EXPECT_EQ(ctx.Requests()[0].handlerID, 104901);
    // The request carries the family's number, 2 for DAILY_HUNTING.
    EXPECT_EQ(ctx.Requests()[0].params, (std::vector<int64_t>{2}));
    // A string is refused even when it spells a valid family: the parameter's class decides, and
    // nothing is parsed.
    info->Args = Kelto::New<vask::zuv::basal::ViewEventArgs>(Kelto::Str("2"));
    EXPECT_THROW(handler->OnOpendViewHandler(info), Kelto::ScriptThrow);

    int marks = 0;
    TrialEventsHandler::SetScreenChanged(TrialEventsHandler::Marker::FromLambda([&] { ++marks; }));
    // The view exists but is not OPENED yet, so the marker stays quiet; once the state is set by
    // hand, the same call marks once.
    handler->OnBattleStageFinishedHandler();
    EXPECT_EQ(marks, 0);
    trialView->state = vask::zuv::basal::ViewState::OPENED;
    handler->OnBattleStageFinishedHandler();
    EXPECT_EQ(marks, 1);
}

TEST_F(TrialTest, TheConfigurationRegistersTheScreenAndTheBackgroundlessPreview)
{
    Kelto::New<TrialConfig>()->ConfigView();
    auto* preview = ctx.views->GetView(Kelto::Str(ViewKeys::TRIAL_AWARD_VIEW));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->get_Type(), vask::zuv::basal::ViewType::BOX);
    // The fallback is false, so this passes only if ConfigView really set the attribute to true.
    EXPECT_TRUE(preview->GetAttr<bool>(Kelto::Str(vask::zuv::basal::ViewAttrKeys::NO_BG), false));
    EXPECT_EQ(ctx.views->GetView(Kelto::Str(ViewKeys::TRIAL_VIEW))->get_Type(), vask::zuv::basal::ViewType::PANEL);
}

TEST_F(TrialTest, TheMainCitysBuildingClicksReachTheHandler)
{
    ctx.AddView(ViewKeys::TRIAL_VIEW);
    UnsubscribeCityClicks();  // what an earlier test's configuration subscribed
    // Subscribes the handler to the real city events, where the test above calls its methods
    // directly.
    Kelto::New<TrialEventsHandler>()->AfterAdded();
    // CAMPAIGN is clicked first and must open nothing; the single key expected below comes from
    // the second click alone.
    ClickBuilding(vask::zuv::manor::BuildingType::CAMPAIGN);
    ClickBuilding(vask::zuv::manor::BuildingType::DAILY_EXPERIENCE);
    // Done before the assertions, because a failing ASSERT_EQ leaves the test at once and the
    // subscription would then reach later tests.
    UnsubscribeCityClicks();
    ASSERT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::TRIAL_VIEW}));
    EXPECT_EQ(*Kelto::Unbox<TrialClassify>(ctx.opened[0].param.Get()), TrialClassify::DAILY_EXPERIENCE);
}
