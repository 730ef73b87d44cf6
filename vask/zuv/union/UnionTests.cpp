// The guild owner: the member order with the player's own record first, the
// applicants, members leaving and coming back, the first guild-level row's
// dissolution wait, the dissolution count-down on the server clock, a member
// row's donation line on the local calendar, the positions' texts and the
// contribution totals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/ZuvBasalLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/union/UnionEvents.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"
#include "vask/zuv/ZuvClock.h"

using namespace vask::zuv::union_;
using vask::zuv::ZuvClock;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;
using vask::zuv::testing::TestClock;

namespace
{
UnionMemberInfo* Member(int64_t playerID, int64_t contribution)
{
    auto* member = Kelto::New<UnionMemberInfo>();
    member->PlayerID = playerID;
    member->UnionContribution = contribution;
    return member;
}

UnionApplicantPlayer* Applicant(int64_t playerID, int32_t rank)
{
    auto* applicant = Kelto::New<UnionApplicantPlayer>();
    applicant->PlayerID = playerID;
    applicant->ColoseoRank = rank;
    return applicant;
}

// Each test gets a fresh UnionOwner, a clock it moves by hand and two counters that the guild
// events raise. The player's id is 7, and no record has that id unless a test adds one, so the
// ordering can be checked with and without the player's own record.
class UnionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestClock::Install();
        TestClock::Now() = 10.0f;
        ZuvClock::set_ServerStartTime(1'700'000'000'000);
        host.playerID = 7;
        owner = Kelto::New<UnionOwner>();
        auto* events = UnionEventsEx::GetUnionEvents(nullptr);
        // Both handlers capture this fixture, while the event object they hang on is shared beyond
        // it; TearDown has to take them off, or a later event would call into a destroyed fixture.
        events->onChangedUnionInfoDomain->Add(UnionEvents::E::Handler::FromLambda([this](UnionEvents::E::Info*) { ++changed; }));
        events->onFinishCountDown->Add(UnionEvents::E::Handler::FromLambda([this](UnionEvents::E::Info*) { ++finished; }));
    }
    void TearDown() override
    {
        UnionEvents::get_INS()->onChangedUnionInfoDomain->RemoveAll();
        UnionEvents::get_INS()->onFinishCountDown->RemoveAll();
    }
    // Reads the list as contributions alone. That identifies the records only while each
    // contribution in a test is different, so keep them distinct when adding members.
    std::vector<int64_t> Order()
    {
        std::vector<int64_t> contributions;
        auto* list = owner->GetUnionMemberInfoList();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            contributions.push_back(list->get_Item(i)->UnionContribution);
        return contributions;
    }
    // The clock moves before the frame runs, so a count-down resumed in that frame already sees
    // the full second gone by.
    void Second()
    {
        TestClock::Now() += 1.0f;
        host.runner.Frame();
    }

    DomainTestHost host;
    UnionOwner* owner = nullptr;
    int changed = 0;
    int finished = 0;
};
}  // namespace

TEST_F(UnionTest, TheOwnRecordComesFirstAndTheOthersByContributionHighestFirst)
{
    owner->SetUnionMemeber(Member(1, 5));
    owner->SetUnionMemeber(Member(2, 20));
    owner->SetUnionMemeber(Member(3, 10));
    EXPECT_EQ(Order(), (std::vector<int64_t>{20, 10, 5}));  // the player is no member
    // The player's record has the smallest contribution, 1, and still comes first, so its place
    // cannot come from the contribution order.
    owner->SetUnionMemeber(Member(7, 1));
    EXPECT_EQ(Order(), (std::vector<int64_t>{1, 20, 10, 5}));
    EXPECT_TRUE(owner->GetUnionMemberInfoList()->get_Item(0)->IsSelf());
    // The gap of 2^40 does not fit in 32 bits, and its low 32 bits are all zero: plain narrowing
    // would give 0 and make the two members equal. The result has to be held at INT32_MAX instead,
    // positive because the second member sorts first.
    EXPECT_EQ(UnionOwner::Compare(Member(1, 0), Member(2, int64_t{1} << 40)), INT32_MAX);

    // An update of a new id adds it and keeps the count; leaving lowers the
    // count and tells once; an unknown id changes nothing.
    owner->MemberNum = 4;
    owner->UpdateUnionMember(Member(9, 15));
    // Id 2 is known already, so its record is replaced and not added: its contribution falls from
    // 20 to 3 and it moves from second place to last.
    owner->UpdateUnionMember(Member(2, 3));
    EXPECT_EQ(Order(), (std::vector<int64_t>{1, 15, 10, 5, 3}));
    // The list now has five records against a MemberNum of 4, so the number is a value of its own
    // and must not be taken from the list's size.
    EXPECT_EQ(owner->MemberNum, 4);
    owner->RemoveUnionMemeber(42);
    // Still 0 here shows that setting, updating and removing an unknown id raise no change event;
    // the removal of id 9 below is the first to do so.
    EXPECT_EQ(changed, 0);
    owner->RemoveUnionMemeber(9);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(owner->MemberNum, 3);
    EXPECT_FALSE(owner->HasMember(9));
    owner->ClearUnionMemberMap();
    EXPECT_EQ(Order(), (std::vector<int64_t>{}));
}

TEST_F(UnionTest, OnlyAChairmanOrViceHasApplicantsAndTheLastMatchLeaves)
{
    const struct
    {
        UnionPosition position;
        bool anyWaiting;
        bool has;
    } cases[] = {{UnionPosition::CHAIRMAN, true, true},     {UnionPosition::VICE_CHAIRMAN, true, true},
                 {UnionPosition::MEMBER, true, false},      {UnionPosition::NON_UNION, true, false},
                 {UnionPosition::CHAIRMAN, false, false}};
    // A new owner for each case keeps the waiting applicant of one case out of the next. The last
    // case is a chairman with nobody waiting, so the position alone is not enough.
    for (const auto& c : cases)
    {
        auto* cased = Kelto::New<UnionOwner>();
        cased->UnionPosition = c.position;
        if (c.anyWaiting)
            cased->SetApplicantPlayer(Applicant(1, 1));
        EXPECT_EQ(cased->HasApplicant(), c.has) << static_cast<int>(c.position) << c.anyWaiting;
    }
    // Id 5 applies twice, with ranks 1 and 3, and both entries are kept. Removing id 5 once takes
    // the later one, rank 3, which leaves ranks 1 and 2 in their order of arrival; id 99 matches
    // nothing and changes nothing.
    for (auto [id, rank] : {std::pair{5, 1}, std::pair{6, 2}, std::pair{5, 3}})
        owner->SetApplicantPlayer(Applicant(id, rank));
    owner->RemoveApplicant(5);
    owner->RemoveApplicant(99);
    auto* left = owner->GetUnionApplicantPlayerList();
    ASSERT_EQ(left->get_Count(), 2);
    EXPECT_EQ(left->get_Item(0)->ColoseoRank, 1);
    EXPECT_EQ(left->get_Item(1)->ColoseoRank, 2);
    // Nothing has set these two on the fixture's owner, so they show the values a new owner starts
    // with.
    EXPECT_FALSE(owner->IsAutoAccept());
    EXPECT_EQ(owner->UnionPosition, UnionPosition::NON_UNION);
}

TEST_F(UnionTest, TheDissolutionCountsDownOnTheServerClockAndTellsOnceTheStepAfterItRanOut)
{
    // The time left is in milliseconds and each Second takes 1000 off: 2500, 1500, 500, -500. The
    // value may go below 0, and the finish event is not raised in the step that crosses it but in
    // the one after.
    owner->SetDismissTime(2500);
    std::vector<int64_t> left{owner->GetDismissTime()};
    for (int i = 0; i < 3; ++i)
    {
        Second();
        left.push_back(owner->GetDismissTime());
    }
    EXPECT_EQ(left, (std::vector<int64_t>{2500, 1500, 500, -500}));
    EXPECT_EQ(finished, 0);
    Second();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(host.runner.Running(owner->CountDownFiber()));
    // One more step after the fiber has ended shows that the event is not raised again.
    Second();
    EXPECT_EQ(finished, 1);

    // A new time stops the running count-down first; 0 starts none and
    // tells nothing.
    owner->SetDismissTime(5000);
    // The id is kept because the next SetDismissTime starts another fiber, after which
    // CountDownFiber no longer gives this one.
    const uint32_t first = owner->CountDownFiber();
    Second();
    owner->SetDismissTime(3000);
    EXPECT_FALSE(host.runner.Running(first));
    Second();
    // One second off 3000 gives 2000.
    EXPECT_EQ(owner->GetDismissTime(), 2000);
    owner->SetDismissTime(0);
    EXPECT_EQ(owner->CountDownFiber(), 0u);
    // Several steps are run because the finish event comes a step late; a count-down started from
    // 0 would have told within them. The count of 1 is still the one from the first count-down.
    for (int i = 0; i < 3; ++i)
        Second();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(owner->GetDismissTime(), 0);
}

TEST_F(UnionTest, TheDissolutionWaitIsTheFirstGuildLevelRowsAndNoneWithoutRows)
{
    // The registry is there but holds no rows yet, so this covers the empty table and not a
    // missing registry.
    auto* registry = host.Register(Kelto::New<ItemModelOwner>());
    EXPECT_EQ(UnionOwner::GetModelDismissTime(), 0);
    // The waits are far apart, so a result of 86'400'000 can only come from the first row; reading
    // the last or the shortest would give 5.
    for (auto [id, wait] : {std::pair{1066000001, int64_t{86'400'000}}, std::pair{1066000002, int64_t{5}}})
    {
        auto* row = Kelto::New<UnionModel>();
        row->ItemID = id;
        row->Alias = Kelto::Str("level" + std::to_string(id));
        row->DimissTime = wait;
        registry->AddModel(row);
    }
    EXPECT_EQ(UnionOwner::GetModelDismissTime(), 86'400'000);
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(UnionTest, ADonationLineCountsDaysFromTodaysResetOnTheLocalCalendar)
{
    namespace L = LudraLiterals;
    using vask::zuv::basal::domain::ResourcesType;
    // Nine hours east of UTC, the reset at 5:00: at 03:00 UTC on 10 January
    // it is noon there, and today's reset was at 20:00 UTC on the 9th.
    const char* zone = std::getenv("TZ");
    // The value is copied because setenv may invalidate the text getenv pointed to. Afterwards
    // zone is only compared with null, to tell an unset variable from an empty one.
    const std::string kept = zone != nullptr ? zone : "";
    // POSIX counts the offset westwards, so -9 means nine hours ahead of UTC. The tzset call makes
    // the C library take up the new zone before any local time is worked out.
    setenv("TZ", "JST-9", 1);
    tzset();
    ZuvClock::set_ServerStartTime(1'768'014'000'000);
    vask::zuv::Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>(
        Kelto::Str(std::string(L::kUnionResetHourKey) + L::kPropertiesSeparator + "5\n"));
    auto* registry = host.Register(Kelto::New<ItemModelOwner>());
    for (ResourcesType kind : {ResourcesType::COIN, ResourcesType::DIAMOND})
    {
        auto* model = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
        // The row's id is the resource type's number, the same number the cost entries below
        // carry.
        model->ItemID = static_cast<int32_t>(kind);
        model->Alias = Kelto::Str("resource" + std::to_string(model->ItemID));
        registry->AddModel(model);
    }
    constexpr int64_t kReset = 1'767'988'800'000;
    constexpr int64_t kHour = 3'600'000;
    struct Case
    {
        const char* what;
        // Server time of the last donation in milliseconds; -1 stands for none.
        int64_t last;
        std::vector<std::pair<ResourcesType, int32_t>> cost;
        std::string text;
    };
    // In local time the second case falls at 17:00 on the 7th, three dates before the 10th, and
    // reads 3 days. The third falls at 04:00 on the 10th, the same date as now but ahead of the
    // 5:00 reset, so its 20000 coins do not count as today's. The cases after the reset fall at
    // 07:00 on the 10th, where the cost decides the text.
    const Case cases[] = {
        {"never donated", -1, {}, L::kUnionNoBuildText},
        {"two and a half days before the reset", kReset - 60 * kHour, {}, "Donated 3 days ago"},
        {"an hour before the reset", kReset - kHour, {{ResourcesType::COIN, 20000}}, L::kUnionNoBuildText},
        {"after the reset, in coins", kReset + 2 * kHour, {{ResourcesType::COIN, 20000}}, "Donated 20000 Coins today"},
        {"after the reset, the diamonds over the coins",
         kReset + 2 * kHour,
         {{ResourcesType::DIAMOND, 30}, {ResourcesType::COIN, 20000}},
         "Donated 30 Diamonds today"},
        {"after the reset without a cost", kReset + 2 * kHour, {}, L::kUnionNoBuildText},
    };
    // The checks in this loop are EXPECT and not ASSERT: an ASSERT would leave the test at the
    // first failure and skip the restoring of the settings and time zone below.
    for (const Case& c : cases)
    {
        UnionMemberInfo* member = Member(3, 0);
        member->LastBuildTime = c.last;
        if (!c.cost.empty())
        {
            member->TodayBuildCost = vask::zuv::basal::domain::ActionResult::Create(Kelto::New<dto::ActionResultDTO>());
            for (auto [kind, amount] : c.cost)
                member->TodayBuildCost->GetDemandResultList()->Add(
                    Kelto::New<vask::zuv::basal::domain::DemandResult>(static_cast<int32_t>(kind), amount));
        }
        EXPECT_EQ(member->GetBuildDesc()->ToUTF8(), c.text) << c.what;
    }
    // The properties and the time zone belong to the whole process, so both are put back for the
    // tests that follow. A zone that was unset before is unset again, since an empty TZ is not the
    // same as none.
    vask::zuv::Zuv::valueProperties = nullptr;
    if (zone != nullptr)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(UnionTest, EveryPositionHasItsTextAndTheContributionTotalIsTheAddedUpNumber)
{
    std::vector<std::string> texts;
    for (int32_t position = 1; position <= 4; ++position)
        texts.push_back(UnionPositions::GetDesc(position)->ToUTF8());
    EXPECT_EQ(texts, (std::vector<std::string>{"Chairman", "Vice chairman", "Member", "Not a member"}));
    // A number no position has, as a message may carry, reads as nothing.
    EXPECT_EQ(UnionPositions::GetDesc(9)->ToUTF8(), "");

    // No ResourceOwner is registered yet, and the total reads 0 instead of failing.
    EXPECT_EQ(UnionOwner::GetTotalContributionValue(), 0);
    auto* resources = host.Register(Kelto::New<vask::zuv::basal::domain::ResourceOwner>());
    auto* contribution = resources->GetResourceByType(vask::zuv::basal::domain::ResourcesType::UNION_CONTRIBUTION);
    contribution->set_Number(40);
    // 5 << 32 has only zeros in its low 32 bits, so a total cut to 32 bits anywhere on the way
    // would read 0. The different Number, 40, shows that the player's own value and the total come
    // from separate fields.
    contribution->set_AddUpNumber(int64_t{5} << 32);
    EXPECT_EQ(UnionOwner::GetSelfContributionValue(), 40);
    EXPECT_EQ(UnionOwner::GetTotalContributionValue(), int64_t{5} << 32);
}
