// The activity module's sign-in, opening-gift, announcement and switch
// owners: records filling the owner of the kind asked for, repeated rows,
// the doubling level, the claims' follow-up requests, the opening gift's
// order; the announcements' windows, priorities and shown names on the
// device; the switches' strict windows, order, values and reply.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/ActivitySwitchDTO.h"
#include "vask/dto/ActivitySwitchListDTO.h"
#include "vask/dto/SignRecordDTO.h"
#include "vask/dto/SignRewardItemDTO.h"
#include "vask/zuv/activity/ActivityEvents.h"
#include "vask/zuv/activity/ActivitySOHandler.h"
#include "vask/zuv/activity/ActivitySwitch.h"
#include "vask/zuv/activity/ActivityTypes.h"
#include "vask/zuv/activity/Announcement.h"
#include "vask/zuv/activity/Sign.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/LocalData.h"
#include "vask/zuv/ZuvClock.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::MemoryLocalStore, "Tests", "ActivityOwnersLocalStore")

using namespace vask::zuv::activity;
using vask::zuv::basal::domain::DomainHost;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::TestClock;
namespace L = LudraLiterals;

namespace
{
// In milliseconds, like the switch windows below, which add to it directly; LocalAt takes seconds
// and multiplies by 1000.
constexpr int64_t kOwnersNow = 1'430'000'000'000;  // 2015-04-25 22:13:20 UTC

// By default a row needs one sign-in and has -1 as its doubling level, which no player level
// satisfies, so a test names only what it checks.
dto::SignRewardItemDTO* SignRow(int32_t id, SignState state, int32_t need = 1, int32_t vip = -1)
{
    auto* row = Kelto::New<dto::SignRewardItemDTO>();
    row->set_itemID(id);
    row->set_signNum(need);
    row->set_state(static_cast<int32_t>(state));
    row->set_doubleRewardVipLevel(vip);
    return row;
}

// Builds a reply together with the request it answers, because the sign body carries no kind: the
// owner is chosen by the request's first parameter. That parameter is a kind for records and a row
// id for claims. Result 100 counts as success, and the tests pass 400 for a failed reply.
vask::zuv::basal::ZuvResponse* Answer(System::Object* body, int32_t asked, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = body;
    response->request = Kelto::New<vask::zuv::basal::ZuvRequest>();
    response->request->paramList = Kelto::New<System::Collections::Generic::List<System::Object*>>();
    response->request->paramList->Add(Kelto::Box(asked));
    return response;
}

// Empty braces give a record with an empty row list, not one without a list.
dto::SignRecordDTO* SignRecord(int32_t signNum, std::initializer_list<dto::SignRewardItemDTO*> rows)
{
    auto* record = Kelto::New<dto::SignRecordDTO>();
    record->set_signNum(signNum);
    record->set_rewardItemList(Kelto::New<System::Collections::Generic::List<dto::SignRewardItemDTO*>>());
    for (auto* r : rows)
        record->get_rewardItemList()->Add(r);
    return record;
}

std::vector<int32_t> SignIds(SignOwner::Signs* signs)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < signs->get_Count(); ++i)
        ids.push_back(signs->get_Item(i)->ItemID);
    return ids;
}

// Each test gets fresh owners registered with the host, while the events, checks, reply sinks, VIP
// level source and local data are static and outlive the test. SetUp therefore fills them and
// TearDown empties them again. The event names collected in fired show which owners reported a
// change, and in what order.
class ActivityOwnersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestClock::Install();
        // Fixes the server time that the announcement and switch windows are measured against.
        vask::zuv::ZuvClock::set_ServerStartTime(kOwnersNow);
        ctx.host.Register(Kelto::New<ItemModelOwner>());
        signs = ctx.host.Register(Kelto::New<SignOwner>());
        gift = ctx.host.Register(Kelto::New<OpenGiftOwner>());
        switches = ctx.host.Register(Kelto::New<ActivitySwitchOwner>());
        // ActivitySOHandler only forwards sign and switch replies to registered sinks. Without
        // these installs the replies would be dropped with a warning and the owners would stay
        // empty.
        SignReplies::Install();
        ActivitySwitchOwner::Install();
        AnnouncementOwner::Install();
        // The lambda reads the vip field at each call, so a test can still change the level after
        // SetUp.
        DomainHost::SetVipLevel(DomainHost::VipLevel::FromLambda([this] { return vip; }));
        // The lambda copies the event pointer, since the loop variable is gone when the handler
        // runs. Comparing pointers is enough to name the event because each getter returns the one
        // object it made first.
        for (auto* event : {ActivityEventsEx::GetOnSignOwnerChange(), ActivityEventsEx::GetOnOpenGiftOwnerChange(),
                            ActivityEventsEx::GetOnSwitchOwnerChanged()})
            event->Add(ActivityEventsEx::E::Handler::FromLambda([this, event](ActivityEventsEx::E::Info*) {
                fired.push_back(event == ActivityEventsEx::GetOnSignOwnerChange()       ? "sign"
                                : event == ActivityEventsEx::GetOnOpenGiftOwnerChange() ? "gift"
                                                                                         : "switch");
            }));
        // The announcement owner keeps the names already shown here; the in-memory store starts
        // anew with each fixture.
        vask::zuv::Zuv::LocalData = Kelto::New<vask::zuv::util::LocalData>(Kelto::Str("open-1"), store.Get());
    }
    // The handlers and the VIP lambda hold this fixture's address, so leaving them in the static
    // events would let a later test call into a destroyed object.
    void TearDown() override
    {
        for (auto* event : {ActivityEventsEx::GetOnSignOwnerChange(), ActivityEventsEx::GetOnOpenGiftOwnerChange(),
                            ActivityEventsEx::GetOnSwitchOwnerChanged()})
            event->RemoveAll();
        for (ActivityType type : {ActivityType::SIGN, ActivityType::OPEN_GIFT, ActivityType::SWITCH_ACTIVITY, ActivityType::ANNOUNCEMENT})
            ActivityTypes::SetChecks(type, nullptr, nullptr);
        // Dropping the whole map removes the sinks at once; the next SetUp installs them again and
        // SetReplySink makes a new map.
        ActivitySOHandler::replySinks = nullptr;
        DomainHost::SetVipLevel(nullptr);
        vask::zuv::Zuv::LocalData = nullptr;
    }
    // Returns the parameters of the requests sent for one operation, in sending order, so a test
    // can check both how many went out and what they asked for.
    std::vector<std::vector<int64_t>> Sent(int32_t id)
    {
        std::vector<std::vector<int64_t>> out;
        for (const FeatureTestContext::Sent& s : ctx.Requests())
            if (s.handlerID == id)
                out.push_back(s.params);
        return out;
    }

    FeatureTestContext ctx;
    Kelto::Handle<vask::zuv::testing::MemoryLocalStore> store{Kelto::New<vask::zuv::testing::MemoryLocalStore>()};
    SignOwner* signs = nullptr;
    OpenGiftOwner* gift = nullptr;
    ActivitySwitchOwner* switches = nullptr;
    int32_t vip = 0;
    std::vector<std::string> fired;
};
}  // namespace

// The kind in the request alone decides which owner a record fills, and each applied record fires
// that owner's event once.
TEST_F(ActivityOwnersTest, ARecordFillsTheOwnerOfTheKindAskedFor)
{
    // The handler is called directly, not through its listeners, so their success filter does not
    // apply and a failed reply reaches the sink too.
    auto* handler = Kelto::New<ActivitySOHandler>();
    // An empty daily record: no rows, no red dot, not all claimed.
    handler->GetSignRecordHandler(Answer(SignRecord(0, {}), SignOwner::kSignKind));
    EXPECT_TRUE(signs->GetSignList()->get_Count() == 0);
    EXPECT_FALSE(signs->HasFinished());
    EXPECT_FALSE(signs->IsAllFinished());
    EXPECT_FALSE(ActivityTypes::IsShowTip(ActivityType::SIGN));
    // An opening-gift record never touches the daily owner, whatever it holds.
    handler->GetSignRecordHandler(Answer(SignRecord(3, {SignRow(1, SignState::FINISHED)}), SignOwner::kOpenGiftKind));
    EXPECT_EQ(signs->GetSignList()->get_Count(), 0);
    EXPECT_EQ(gift->SignNum, 3);
    EXPECT_TRUE(gift->HasFinished());
    EXPECT_TRUE(ActivityTypes::IsShowTip(ActivityType::OPEN_GIFT));
    EXPECT_EQ(fired, (std::vector<std::string>{"sign", "gift"}));
    // A repeated id keeps the first row; a failed reply changes nothing.
    handler->GetSignRecordHandler(
        Answer(SignRecord(2, {SignRow(7, SignState::FINISHED, 1), SignRow(7, SignState::LOCK, 9), SignRow(8, SignState::REWARDED)}), SignOwner::kSignKind));
    // Three rows go in and two stay. The second row with id 7 needs 9 sign-ins, so the SignNum of
    // 1 checked next proves that the first row was kept.
    EXPECT_EQ(SignIds(signs->GetSignList()), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(signs->GetSign(7)->SignNum, 1);
    EXPECT_TRUE(ActivityTypes::IsShowTip(ActivityType::SIGN));
    // This failed record is empty; had it been applied, the count would fall from 2 to 0.
    handler->GetSignRecordHandler(Answer(SignRecord(0, {}), SignOwner::kSignKind, 400));
    EXPECT_EQ(signs->GetSignList()->get_Count(), 2);
    // Asking for an id the record does not hold raises instead of returning null.
    EXPECT_THROW(signs->GetSign(99), Kelto::ScriptThrow);
}

// With the player at level 5, a row doubling from 5 counts and one from 6 does not. The -1 row
// needs a case of its own: a plain "level at least" test would accept it for every player.
TEST_F(ActivityOwnersTest, TheDoublingLevelCountsFromEqualAndMinusOneNever)
{
    vip = 5;
    auto* handler = Kelto::New<ActivitySOHandler>();
    handler->GetSignRecordHandler(Answer(SignRecord(1, {SignRow(1, SignState::LOCK, 1, -1), SignRow(2, SignState::LOCK, 2, 5),
                                                   SignRow(3, SignState::LOCK, 3, 6)}),
                                        SignOwner::kSignKind));
    EXPECT_FALSE(signs->GetSign(1)->get_DoubleAward());
    EXPECT_TRUE(signs->GetSign(2)->get_DoubleAward());
    EXPECT_FALSE(signs->GetSign(3)->get_DoubleAward());
}

TEST_F(ActivityOwnersTest, ClaimsAskForTheirRecordAgainAndTheGiftListsClaimableFirst)
{
    auto* handler = Kelto::New<ActivitySOHandler>();
    // The first claim succeeds and the second fails, so exactly one request is expected. It
    // carries the daily kind 1077000000, not the claimed row's id 1077000005.
    handler->GetSignRewardHandler(Answer(nullptr, 1077000005));
    handler->GetSignRewardHandler(Answer(nullptr, 1077000006, 400));
    EXPECT_EQ(Sent(vask::zuv::server::SignService::OPERATION_ID_GetSignRecord), (std::vector<std::vector<int64_t>>{{1077000000}}));
    // A claim of a row the record no longer holds shows nothing and still refreshes.
    handler->GetOpenGiftRewardHandler(Answer(nullptr, 42));
    // The opening gift refreshes with its own kind. The last entry is read because the daily
    // request from above is still in the list.
    EXPECT_EQ(Sent(vask::zuv::server::SignService::OPERATION_ID_GetSignRecord).back(), (std::vector<int64_t>{1078000000}));

    handler->GetSignRecordHandler(Answer(SignRecord(10, {SignRow(1, SignState::REWARDED), SignRow(2, SignState::LOCK), SignRow(3, SignState::FINISHED),
                                                    SignRow(4, SignState::FINISHED)}),
                                        SignOwner::kOpenGiftKind));
    // An insertion sort by the comparer. Neighbours are swapped only when they compare greater
    // than 0, so equal rows keep their order. From 1, 2, 3, 4 it goes to 2, 1, 3, 4, then 3, 2, 1,
    // 4, then 3, 4, 2, 1: claimable rows first, locked next, claimed last.
    SignOwner::Signs* rows = gift->GetSignList();
    for (int32_t i = 1; i < rows->get_Count(); ++i)
        for (int32_t j = i; j > 0 && OpenGiftSignComparer::Compare(rows->get_Item(j - 1), rows->get_Item(j)) > 0; --j)
        {
            Sign* moved = rows->get_Item(j);
            rows->set_Item(j, rows->get_Item(j - 1));
            rows->set_Item(j - 1, moved);
        }
    EXPECT_EQ(SignIds(rows), (std::vector<int32_t>{3, 4, 2, 1}));
    // Unclaimed rows keep the activity open; the next record holds just one claimed row, which
    // closes it.
    EXPECT_TRUE(ActivityTypes::IsOpen(ActivityType::OPEN_GIFT));
    handler->GetSignRecordHandler(Answer(SignRecord(10, {SignRow(1, SignState::REWARDED)}), SignOwner::kOpenGiftKind));
    EXPECT_TRUE(gift->IsAllFinished());
    EXPECT_FALSE(ActivityTypes::IsOpen(ActivityType::OPEN_GIFT));
}

namespace
{
// A local time text of the server's clock, seconds off.
std::string LocalAt(int64_t offsetSeconds)
{
    // Converted with the Local kind so that the texts mean the same moments in whatever time zone
    // the test runs.
    const System::DateTime t = System::DateTime::FromUnixTimeMilliseconds(kOwnersNow + offsetSeconds * 1000, System::DateTimeKind::Local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.get_Year(), t.get_Month(), t.get_Day(), t.get_Hour(),
                  t.get_Minute(), t.get_Second());
    return text;
}

// The texts are put in without escaping, so a quote or backslash in a time would break the JSON.
std::string AnnouncementRow(int32_t id, const std::string& start, const std::string& end, int32_t priority)
{
    return R"({"ID":)" + std::to_string(id) + R"(,"Title":"T","Content":"C","StartTime":")" + start + R"(","EndTime":")" + end +
           R"(","Priority":)" + std::to_string(priority) + "}";
}
}  // namespace

TEST_F(ActivityOwnersTest, AnnouncementsAreValidInTheirWindowAndNewUntilShown)
{
    // The table has to be in place before the owner is registered, because the rows are expected
    // in the owner right afterwards.
    ctx.host.AddTable(L::kAnnouncementTableName,
                      R"({"ModelList":[)" + AnnouncementRow(1, LocalAt(-60), LocalAt(0), 5) + "," + AnnouncementRow(2, LocalAt(1), LocalAt(60), 0) + "," +
                          AnnouncementRow(3, LocalAt(-60), LocalAt(60), 1) + "," + AnnouncementRow(4, "2015/04/25 10:00", LocalAt(60), 0) + "]}");
    auto* owner = ctx.host.Register(Kelto::New<AnnouncementOwner>());
    // The full list keeps row 4 although its start time cannot be read; only the valid list leaves
    // it out, and the log names it.
    ASSERT_EQ(owner->GetAllList()->get_Count(), 4);
    // The end equal to now counts, a start a second ahead not, a time of
    // another format never; priority 1 before 5.
    AnnouncementOwner::Announcements* valid = owner->GetValidList();
    ASSERT_EQ(valid->get_Count(), 2);
    EXPECT_EQ(valid->get_Item(0)->ID, 3);
    EXPECT_EQ(valid->get_Item(1)->ID, 1);
    // The shown names are built from the id, so the names stored below must have this same form to
    // match.
    EXPECT_EQ(valid->get_Item(0)->get_AnnounceLocalName()->ToUTF8(), "ANNOUNCEMENT3");
    EXPECT_TRUE(testlog::Contains("The announcement 4 has a time"));
    // Nothing stored: both are new; once shown, none is.
    EXPECT_TRUE(ActivityTypes::IsShowTip(ActivityType::ANNOUNCEMENT));
    auto* names = Kelto::New<AnnouncementOwner::Names>();
    names->Add(Kelto::Str("ANNOUNCEMENT3"));
    names->Add(Kelto::Str("ANNOUNCEMENT1"));
    owner->UpdateShowedNameList(names);
    EXPECT_FALSE(owner->HasNewAnnounce());
    // Read back from the device by a new owner; a damaged text reads as none.
    auto* again = Kelto::New<AnnouncementOwner>();
    // This owner is not registered and was never told what was shown, so it can only know it from
    // the stored text.
    EXPECT_FALSE(again->HasNewAnnounce());
    // The closing bracket is missing, so the list cannot be parsed. Although it names announcement
    // 3, both valid ones count as new again.
    vask::zuv::Zuv::LocalData->SetString(Kelto::Str(vask::zuv::util::LocalDataKey::ANNOUNCE_LIST), Kelto::Str("[\"ANNOUNCEMENT3\""));
    EXPECT_TRUE(Kelto::New<AnnouncementOwner>()->HasNewAnnounce());
    // With nothing valid an empty list is stored.
    owner->UpdateShowedNameList(Kelto::New<AnnouncementOwner::Names>());
    EXPECT_EQ(vask::zuv::Zuv::LocalData->GetString(Kelto::Str(vask::zuv::util::LocalDataKey::ANNOUNCE_LIST), nullptr)->ToUTF8(), "[]");
}

namespace
{
// The times are milliseconds on the same clock as kOwnersNow.
dto::ActivitySwitchDTO* SwitchRecord(int32_t id, int64_t on, int64_t off, double value = 1)
{
    auto* record = Kelto::New<dto::ActivitySwitchDTO>();
    record->set_itemID(id);
    record->set_onTime(on);
    record->set_offTime(off);
    record->set_value(value);
    return record;
}
}  // namespace

// Both ends of a window are exclusive here, unlike an announcement's end, which still counts when
// it equals now.
TEST_F(ActivityOwnersTest, SwitchesAreOpenStrictlyInsideTheirWindowsByOpeningTime)
{
    auto* handler = Kelto::New<ActivitySOHandler>();
    EXPECT_FALSE(switches->HasSwitch());
    EXPECT_FALSE(ActivityTypes::IsOpen(ActivityType::SWITCH_ACTIVITY));
    auto* list = Kelto::New<dto::ActivitySwitchListDTO>();
    list->set_swithesList(Kelto::New<System::Collections::Generic::List<dto::ActivitySwitchDTO*>>());
    // Switch 1 opens exactly now and switch 2 closes exactly now, so neither is open. Switches 3
    // and 4 are; 4 opened 900 ms ago and 3 only 500 ms ago, so 4 comes first although it was added
    // last.
    for (auto* s : {SwitchRecord(1, kOwnersNow, kOwnersNow + 1000), SwitchRecord(2, kOwnersNow - 1000, kOwnersNow), SwitchRecord(3, kOwnersNow - 500, kOwnersNow + 1000),
                    SwitchRecord(4, kOwnersNow - 900, kOwnersNow + 1000)})
        list->get_swithesList()->Add(s);
    handler->GetActivitySwitchesHandler(Answer(list, 0));
    ActivitySwitchOwner::Switches* open = switches->GetOpenSwitchList();
    ASSERT_EQ(open->get_Count(), 2);
    EXPECT_EQ(open->get_Item(0)->ItemID, 4);
    EXPECT_EQ(open->get_Item(1)->ItemID, 3);
    // The full list is sorted by opening time as well and keeps closed switches: number 2 opened
    // 1000 ms ago, earlier than the others.
    EXPECT_EQ(switches->GetSwitchList()->get_Item(0)->ItemID, 2);
    EXPECT_TRUE(ActivityTypes::IsOpen(ActivityType::SWITCH_ACTIVITY));
    EXPECT_EQ(fired, (std::vector<std::string>{"switch"}));
    // A failed reply keeps the list; an empty one empties it.
    handler->GetActivitySwitchesHandler(Answer(Kelto::New<dto::ActivitySwitchListDTO>(), 0, 400));
    EXPECT_EQ(switches->GetSwitchList()->get_Count(), 4);
    // No list was ever set on this reply; a successful one still empties the owner.
    handler->GetActivitySwitchesHandler(Answer(Kelto::New<dto::ActivitySwitchListDTO>(), 0));
    EXPECT_EQ(switches->GetSwitchList()->get_Count(), 0);
    EXPECT_FALSE(switches->HasSwitch());
}

// Covers the three forms a row's OperationType can take here: a known operation, the marker text
// and no field at all. The last two both read as EMPTY.
TEST_F(ActivityOwnersTest, ASwitchRowsLinkIsEmptyForNoTextOrTheMarker)
{
    ctx.host.AddTable(L::kSwitchTableName,
                      R"({"ModelList":[{"ItemID":1097000001,"Alias":"a","Name":"A","OperationType":"OPEN_SHOP"},)"
                      R"({"ItemID":1097000002,"Alias":"b","Name":"B","OperationType":")" +
                          std::string(L::kSwitchNoLinkMarker) + R"("},{"ItemID":1097000003,"Alias":"c","Name":"C"}]})");
    ASSERT_NE(vask::zuv::basal::domain::DomainUtil::AddItemModelsByText<ActivitySwitchModel>(Kelto::Str(L::kSwitchTableName)), nullptr);
    auto* made = Kelto::New<ActivitySwitch>();
    // One switch object is reused with changing ids, so each read must look up the row of its
    // current ItemID; a link remembered from the first row would fail the checks below.
    made->ItemID = 1097000001;
    EXPECT_EQ(made->get_MissionOperationType(), vask::zuv::mission::MissionOperationType::OPEN_SHOP);
    made->ItemID = 1097000002;
    EXPECT_EQ(made->get_MissionOperationType(), vask::zuv::mission::MissionOperationType::EMPTY);
    made->ItemID = 1097000003;
    EXPECT_EQ(made->get_MissionOperationType(), vask::zuv::mission::MissionOperationType::EMPTY);
}
