// The guild's replies and reactions: the state reply setting the player's
// guild and applications, the guild's header with its default announcement,
// war entry, dissolution and applicants, the member replies that replace,
// add and remove records, the feast's state.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/RankDTO.h"
#include "vask/dto/RanklistDTO.h"
#include "vask/dto/RanklistRankFieldDTO.h"
#include "vask/dto/UnionApplicantDTO.h"
#include "vask/dto/UnionApplicantListDTO.h"
#include "vask/dto/UnionDTO.h"
#include "vask/dto/UnionFeastDTO.h"
#include "vask/dto/UnionMemberDTO.h"
#include "vask/dto/UnionMemberListDTO.h"
#include "vask/dto/UnionMemberQuitDTO.h"
#include "vask/dto/UnionStateDTO.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/ranking/Ranking.h"
#include "vask/zuv/union/UnionEvents.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/union/UnionSOHandler.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"
#include "vask/zuv/ZuvClock.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "UnionNeverLoadedRoot")

using namespace vask::zuv::union_;
using vask::zuv::basal::ViewKeys;
using vask::zuv::manor::ManorMenuType;
using vask::zuv::server::UnionService;
using vask::zuv::testing::TestClock;
namespace L = LudraLiterals;
template <class T>
using ListOf = System::Collections::Generic::List<T*>;

namespace
{
// A result of 100 counts as success and 200, passed by some tests, as a refusal. The tests hand
// the reply straight to a handler method, so the bindings made in OnInit play no part.
vask::zuv::basal::ZuvResponse* GuildReply(System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = body;
    return response;
}

// The id is ten times the player id, so a mix-up of the two shows: player 5 has ID 50. The two -1
// values make the member online and without a donation.
dto::UnionMemberDTO* MemberRecord(int64_t playerID, int32_t position, int64_t contribution)
{
    auto* record = Kelto::New<dto::UnionMemberDTO>();
    record->set_playerID(playerID);
    record->set_id(playerID * 10);
    record->set_unionPositionID(position);
    record->set_unionContribution(contribution);
    record->set_power(1234);
    record->set_name(Kelto::Str("m" + std::to_string(playerID)));
    record->set_offLineTime(-1);
    record->set_lastBuildTime(-1);
    return record;
}

// The contribution equals the player id, which fixes the sorted order: the higher id comes first,
// after the player's own record. The position 3 is a plain member.
dto::UnionMemberListDTO* Members(const std::vector<int64_t>& ids)
{
    auto* list = Kelto::New<dto::UnionMemberListDTO>();
    list->set_memberList(Kelto::New<ListOf<dto::UnionMemberDTO>>());
    for (int64_t id : ids)
        list->get_memberList()->Add(MemberRecord(id, 3, id));
    return list;
}

// The rank is the id plus 100, so a rank ends up recognisably with its own applicant.
dto::UnionApplicantListDTO* Applicants(const std::vector<int64_t>& ids)
{
    auto* list = Kelto::New<dto::UnionApplicantListDTO>();
    list->set_applicantList(Kelto::New<ListOf<dto::UnionApplicantDTO>>());
    for (int64_t id : ids)
    {
        auto* applicant = Kelto::New<dto::UnionApplicantDTO>();
        applicant->set_playerID(id);
        applicant->set_gendar(1);
        applicant->set_coloseoRank(static_cast<int32_t>(id) + 100);
        list->get_applicantList()->Add(applicant);
    }
    return list;
}

// The header's fixed part: position 2 is the vice chairman, and -1 for the power turns automatic
// acceptance off. There is no applicant list until a test sets one.
dto::UnionDTO* Guild(const char* notice, int64_t warID, int64_t dismissTime)
{
    auto* guild = Kelto::New<dto::UnionDTO>();
    guild->set_unionID(42);
    guild->set_unionName(Kelto::Str("Oaks"));
    guild->set_chairmanName(Kelto::Str("Ada"));
    guild->set_level(3);
    guild->set_memberNum(12);
    guild->set_maxMemberNum(30);
    guild->set_autoAcceptPower(-1);
    guild->set_notice(Kelto::Str(notice));
    guild->set_warID(warID);
    guild->set_dismissTime(dismissTime);
    guild->set_position(2);
    return guild;
}

class UnionRepliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // From here time moves only when Second is called, so the count-down's steps can be
        // counted.
        TestClock::Install();
        TestClock::Now() = 10.0f;
        vask::zuv::ZuvClock::set_ServerStartTime(1'700'000'000'000);
        // Registering is what lets the handler's lookups find the player, the owner and the
        // activities; without the owner the guild replies would be dropped at the first check.
        player = ctx.host.Register(Kelto::New<vask::zuv::player::Player>());
        player->set_UnionID(-1);
        owner = ctx.host.Register(Kelto::New<UnionOwner>());
        activities = ctx.host.Register(Kelto::New<vask::zuv::manor::ManorActivityOwner>());
        auto* events = UnionEvents::get_INS();
        // Notes who sent the change in the order of arrival. The handler passes itself as the
        // sender, so any other sender is noted as the owner.
        events->onChangedUnionInfoDomain->Add(UnionEvents::E::Handler::FromLambda([this](UnionEvents::E::Info* info) {
            changes.push_back(info->Sender == handler ? "by the handler" : "by the owner");
        }));
        events->onFinishCountDown->Add(UnionEvents::E::Handler::FromLambda([this](UnionEvents::E::Info*) { ++finished; }));
    }
    void TearDown() override
    {
        // The events are reached through a shared instance, while the lambdas hold this fixture.
        // Left in place, they would be called by the next test with a pointer to a destroyed
        // object.
        UnionEvents::get_INS()->onChangedUnionInfoDomain->RemoveAll();
        UnionEvents::get_INS()->onFinishCountDown->RemoveAll();
    }
    void Second()
    {
        // The clock must move before the frame runs: the count-down takes off the time passed, and
        // in the other order its step would still see the old time.
        TestClock::Now() += 1.0f;
        ctx.host.runner.Frame();
    }
    // The order is the one of GetUnionMemberInfoList, the player's own record first and then by
    // contribution, not the order of the reply.
    std::vector<int64_t> MemberIDs()
    {
        std::vector<int64_t> ids;
        auto* list = owner->GetUnionMemberInfoList();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            ids.push_back(list->get_Item(i)->PlayerID);
        return ids;
    }
    std::vector<int64_t> ApplicantIDs()
    {
        std::vector<int64_t> ids;
        auto* list = owner->GetUnionApplicantPlayerList();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            ids.push_back(list->get_Item(i)->PlayerID);
        return ids;
    }

    // Declared first because members are initialised in the order of declaration: the context must
    // stand before the handler below is created with Kelto::New.
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::player::Player* player = nullptr;
    UnionOwner* owner = nullptr;
    vask::zuv::manor::ManorActivityOwner* activities = nullptr;
    UnionSOHandler* handler = Kelto::New<UnionSOHandler>();
    std::vector<std::string> changes;
    int finished = 0;
};
}  // namespace

TEST_F(UnionRepliesTest, AStateReplySetsThePlayersGuildAndApplicationsAndHisGuildsHeader)
{
    // No guild, an empty list of applications: the owner keeps its values.
    owner->UnionName = Kelto::Str("old");
    // The old application 5 has to give way to 8; a count of 1 below shows the list was replaced
    // and not extended.
    player->AddApplyUnionID(5);
    auto* state = Kelto::New<dto::UnionStateDTO>();
    state->set_unionID(-1);
    state->set_applyUnionIDList(Kelto::New<System::Collections::Generic::List<int64_t>>());
    state->get_applyUnionIDList()->Add(8);
    handler->GetUnionStateHandler(GuildReply(state));
    EXPECT_EQ(player->get_UnionID(), -1);
    ASSERT_EQ(player->GetApplyUnionIDList()->get_Count(), 1);
    EXPECT_EQ(player->GetApplyUnionIDList()->get_Item(0), 8);
    EXPECT_EQ(owner->UnionName->ToUTF8(), "old");
    // Without a guild in the state SetUnionInfo isn't reached, so there is no change event.
    EXPECT_TRUE(changes.empty());

    // Without the list the applications go; the guild's header is written.
    state->set_applyUnionIDList(nullptr);
    state->set_unionID(42);
    // The empty announcement asks for the default text, the war id 7 opens the city's entry, and 0
    // means no dissolution.
    auto* guild = Guild("", 7, 0);
    guild->set_applicantList(Applicants({3, 4}));
    state->set_union(guild);
    handler->GetUnionStateHandler(GuildReply(state));
    // The application 8 from the first reply is gone because the list was null this time.
    EXPECT_FALSE(player->HasApplyUnion());
    EXPECT_EQ(player->get_UnionID(), 42);
    EXPECT_EQ(owner->UnionID, 42);
    EXPECT_EQ(owner->UnionName->ToUTF8(), "Oaks");
    EXPECT_EQ(owner->ChairmanName->ToUTF8(), "Ada");
    EXPECT_EQ(owner->MemberNum, 12);
    EXPECT_EQ(owner->MaxMemberNum, 30);
    EXPECT_FALSE(owner->IsAutoAccept());
    EXPECT_TRUE(owner->SelfIsViceChairMan());
    EXPECT_EQ(owner->Notice->ToUTF8(), L::kUnionDefaultNotice);
    EXPECT_EQ(ApplicantIDs(), (std::vector<int64_t>{3, 4}));
    // Applicant 3 was given the rank 3 + 100.
    EXPECT_EQ(owner->GetUnionApplicantPlayerList()->get_Item(0)->ColoseoRank, 103);
    EXPECT_TRUE(activities->IsOpen(ManorMenuType::UNION_WAR));
    // One event for the whole reply, though it wrote the header, the war entry and the applicants.
    EXPECT_EQ(changes, (std::vector<std::string>{"by the handler"}));

    // A failed reply changes nothing.
    state->set_unionID(99);
    // The same state now carries 99 but a result of 200; the player's id staying 42 shows the
    // handler left before its first write.
    handler->GetUnionStateHandler(GuildReply(state, 200));
    EXPECT_EQ(player->get_UnionID(), 42);
    EXPECT_EQ(changes.size(), 1u);
}

// Each case starts with an old applicant and a running count-down, so both the replacing and the
// stopping have something to act on.
TEST_F(UnionRepliesTest, TheGuildsHeaderRestartsOrStopsTheDissolutionAndReplacesTheApplicants)
{
    struct Case
    {
        const char* what;
        const char* notice;
        int64_t warID;
        int64_t dismissTime;
        bool withApplicants;
        const char* wantNotice;
        bool warOpen;
        std::vector<int64_t> wantApplicants;
    };
    const Case cases[] = {
        {"a notice, a war, a dissolution", "We hunt at dawn", 7, 2500, true, "We hunt at dawn", true, {3, 4}},
        {"no notice, no war, no dissolution, no applicants", "", -1, 0, false, L::kUnionDefaultNotice, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Its player id is left unset, so it would show up beside 3 and 4, or in the list expected
        // to be empty.
        owner->SetApplicantPlayer(Kelto::New<UnionApplicantPlayer>());
        // 5000 ms would reach 0 only at the fifth second and be told at the step after, outside
        // the five seconds run below. A surviving old count-down would thus go unnoticed by the
        // event, hence the check of its fiber.
        owner->SetDismissTime(5000);
        // The id must be taken before the reply, since the owner's field then changes to the new
        // count-down or to 0.
        const uint32_t running = owner->CountDownFiber();
        auto* guild = Guild(c.notice, c.warID, c.dismissTime);
        if (c.withApplicants)
            guild->set_applicantList(Applicants({3, 4}));
        handler->GetUnionInfoHandler(GuildReply(guild));
        EXPECT_EQ(owner->Notice->ToUTF8(), c.wantNotice);
        EXPECT_EQ(activities->IsOpen(ManorMenuType::UNION_WAR), c.warOpen);
        EXPECT_EQ(ApplicantIDs(), c.wantApplicants);
        EXPECT_FALSE(ctx.host.runner.Running(running));
        // A new fiber exists only when the header brought a time above 0.
        EXPECT_EQ(owner->CountDownFiber() != 0, c.dismissTime > 0);
        // 2500 ms go down to 1500 and 500 and are used up by the third second; the step after
        // tells the screens. Five seconds leave room for that and would also show a second,
        // unwanted event.
        for (int i = 0; i < 5; ++i)
            Second();
        EXPECT_EQ(finished, c.dismissTime > 0 ? 1 : 0);
        // Reset because the cases share the fixture. The list of changes isn't, so it holds one
        // entry from each case at the end.
        finished = 0;
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"by the handler", "by the handler"}));
}

TEST_F(UnionRepliesTest, MemberRepliesReplaceAddAndRemoveRecordsButLeaveTheMemberCount)
{
    // Makes member 1 the player's own record. It has the lowest contribution, so its first place
    // can only come from that rule.
    ctx.host.playerID = 1;
    owner->MemberNum = 12;
    handler->GetMembersListHandler(GuildReply(Members({1, 2, 3})));
    // Member 2 is missing and 5 is new, so the result tells a replaced map from a merged one,
    // which would hold four members.
    handler->GetMembersListHandler(GuildReply(Members({1, 5, 3})));
    EXPECT_EQ(MemberIDs(), (std::vector<int64_t>{1, 5, 3}));
    // Looked up by player id 5, while the record's own ID is 50.
    UnionMemberInfo* record = owner->unionMemberMap->get_Item(5);
    EXPECT_EQ(record->ID, 50);
    EXPECT_EQ(record->get_Power(), 1234);
    EXPECT_EQ(record->get_Name()->ToUTF8(), "m5");
    EXPECT_TRUE(record->IsOnLine());
    EXPECT_FALSE(record->IsBuild());
    // The record carried no cost, so none was created.
    EXPECT_EQ(record->TodayBuildCost, nullptr);

    // Accepting adds, appointing replaces: the count stays the header's.
    handler->GetUnionMemberInfoHandler(GuildReply(MemberRecord(9, 3, 0)));
    // Member 3 again, now with position 2 and the same contribution, so only the position and the
    // cost change and the order stays.
    auto* appointed = MemberRecord(3, 2, 3);
    appointed->set_todayBuildCost(Kelto::New<dto::ActionResultDTO>());
    handler->GetUnionMemberInfoHandler(GuildReply(appointed));
    // Member 9 comes last with a contribution of 0; the own record still leads with 1.
    EXPECT_EQ(MemberIDs(), (std::vector<int64_t>{1, 5, 3, 9}));
    EXPECT_TRUE(owner->unionMemberMap->get_Item(3)->IsViceChairMan());
    EXPECT_NE(owner->unionMemberMap->get_Item(3)->TodayBuildCost, nullptr);
    // Four members are in the map, but the count is the 12 set above: member replies don't derive
    // it from the map.
    EXPECT_EQ(owner->MemberNum, 12);

    // A kick of a stranger changes nothing; of a member lowers the count.
    auto* quit = Kelto::New<dto::UnionMemberQuitDTO>();
    // The id 77 was in no list, so neither the map nor the count moves, and no event follows.
    quit->set_playerID(77);
    handler->GetUnionMemberQuitHandler(GuildReply(quit));
    quit->set_playerID(5);
    handler->GetUnionMemberQuitHandler(GuildReply(quit));
    EXPECT_EQ(MemberIDs(), (std::vector<int64_t>{1, 3, 9}));
    // One below 12, for member 5 alone.
    EXPECT_EQ(owner->MemberNum, 11);
    // Two list replies and two single records are announced by the handler. The last entry is the
    // removal of 5, which the owner announces; the removal of 77 left no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"by the handler", "by the handler", "by the handler", "by the handler",
                                                 "by the owner"}));

    // The applicant list's reply replaces the applicants and tells nobody.
    owner->SetApplicantPlayer(Kelto::New<UnionApplicantPlayer>());
    handler->GetApplicationListHandler(GuildReply(Applicants({6})));
    EXPECT_EQ(ApplicantIDs(), (std::vector<int64_t>{6}));
    // The helper's gender number 1 arrives as MALE.
    EXPECT_EQ(owner->GetUnionApplicantPlayerList()->get_Item(0)->get_Gender(), vask::zuv::basal::domain::Gender::MALE);
    // Still the five events from before the applicant list.
    EXPECT_EQ(changes.size(), 5u);

    // Lists longer than the owner holds keep their first records.
    std::vector<int64_t> many(UnionOwner::kMaxMembers + 5);
    // 1005 ids, from 100 to 1104.
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<int64_t>(i) + 100;
    handler->GetMembersListHandler(GuildReply(Members(many)));
    handler->GetApplicationListHandler(GuildReply(Applicants(many)));
    // The first 1000 ids, 100 to 1099, fill the map. The members 1, 3 and 9 from before must be
    // gone for that, or they would take up places.
    EXPECT_EQ(owner->unionMemberMap->get_Count(), UnionOwner::kMaxMembers);
    // 1100 is the first id beyond the limit, so the list is cut at its end.
    EXPECT_FALSE(owner->unionMemberMap->ContainsKey(100 + UnionOwner::kMaxMembers));
    EXPECT_EQ(owner->GetUnionApplicantPlayerList()->get_Count(), UnionOwner::kMaxMembers);
}

TEST_F(UnionRepliesTest, TheFeastsStateKeepsItsCostOnlyWhileItIsClosedAndTakingPartClosesItsEntry)
{
    auto* feast = Kelto::New<dto::UnionFeastDTO>();
    // The cost is in both replies, so its absence after the second one comes from the open flag
    // alone.
    feast->set_openResult(Kelto::New<dto::ActionResultDTO>());
    feast->set_open(false);
    feast->set_rewarded(true);
    handler->GetUnionFeastHandler(GuildReply(feast));
    EXPECT_FALSE(owner->IsOpenFeast);
    EXPECT_TRUE(owner->IsRewardedFeast);
    EXPECT_NE(owner->FeastCost, nullptr);
    feast->set_open(true);
    handler->GetUnionFeastHandler(GuildReply(feast));
    EXPECT_TRUE(owner->IsOpenFeast);
    // The cost kept from the first reply has to be dropped, not merely left out of the new one.
    EXPECT_EQ(owner->FeastCost, nullptr);

    // Taking part closes the city's feast entry; a refused reply leaves it.
    activities->SetOpen(ManorMenuType::UNION_FEAST, true);
    // The entry was opened just before, so it would show if a refusal closed it.
    handler->FeastingHandler(GuildReply(nullptr, 200));
    EXPECT_TRUE(activities->IsOpen(ManorMenuType::UNION_FEAST));
    // A success without an award: no pop-up can be shown, yet the entry closes, since that step
    // comes before the look at the award.
    handler->FeastingHandler(GuildReply(nullptr));
    EXPECT_FALSE(activities->IsOpen(ManorMenuType::UNION_FEAST));
}

TEST_F(UnionRepliesTest, TheStatesRankingPageIsStoredAndTheSearchKeepsItsGuild)
{
    using vask::zuv::ranking::RankingFieldType;
    using vask::zuv::ranking::ZuvRankType;
    // The fixture doesn't register this owner; only this test needs it, to hold the stored rows.
    auto* rankings = ctx.host.Register(Kelto::New<vask::zuv::ranking::RankingOwner>());
    // The guild's values sit in a nested field record, not in the ranking record itself.
    auto guild = [](int64_t id, int32_t rank) {
        auto* field = Kelto::New<dto::RanklistRankFieldDTO>();
        field->set_unionID(id);
        field->set_rank(rank);
        field->set_unionName(Kelto::Str("g" + std::to_string(id)));
        auto* record = Kelto::New<dto::RankDTO>();
        record->set_field(field);
        return record;
    };
    auto* page = Kelto::New<dto::RanklistDTO>();
    page->set_rankType(static_cast<int32_t>(ZuvRankType::UNION_RANK));
    page->set_maxPageNum(1);
    page->set_itemList(Kelto::New<ListOf<dto::RankDTO>>());
    page->get_itemList()->Add(guild(11, 1));
    page->get_itemList()->Add(guild(12, 2));
    auto* state = Kelto::New<dto::UnionStateDTO>();
    // No guild comes with this state, which shows that the page is stored independently of the
    // guild's header.
    state->set_unionID(-1);
    state->set_ranklist(page);
    handler->GetUnionStateHandler(GuildReply(state));
    auto* rows = rankings->GetRankingItemList(ZuvRankType::UNION_RANK, nullptr);
    ASSERT_EQ(rows->get_Count(), 2);
    // The second row is guild 12, so the rows keep the page's order.
    EXPECT_EQ(rows->get_Item(1)->GetField<int64_t>(RankingFieldType::UnionID), 12);

    // Guild 13 isn't on the stored page, so the item found below can only come from this reply.
    handler->GetUnionRankInfoHandler(GuildReply(guild(13, 9)));
    ASSERT_NE(owner->SeachRankingItem, nullptr);
    EXPECT_EQ(owner->SeachRankingItem->get_RankingType(), ZuvRankType::UNION_RANK);
    EXPECT_EQ(owner->SeachRankingItem->GetField<int64_t>(RankingFieldType::UnionID), 13);
}
