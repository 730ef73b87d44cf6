// The ranking module above its domain: a reply stored and announced (a
// failed one neither), the city's RANK entry at and below its level, and
// team fetches that each keep their own entry, only the latest opening the
// arena's player view (an empty lineup for a reply without formations).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "vask/dto/FormationInfoDTO.h"
#include "vask/dto/RanklistDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/ranking/ui/RankingModule.h"
#include "vask/zuv/ranking/ui/ZuvRankingScreensLiterals.h"

using namespace vask::zuv::ranking;
using vask::zuv::testing::FeatureTestContext;
namespace L = LudraLiterals;

namespace
{
// The default result 100 counts as success in these tests, while 200 stands for a failed reply.
vask::zuv::basal::ZuvResponse* Reply(int32_t handlerID, System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->handlerID = handlerID;
    response->result = result;
    response->body = body;
    return response;
}

// The ID is boxed as int64_t, the type GetPlayerFormation reads it back as. The name is there so
// that the opened player can be recognised.
RankingItem* Entry(int64_t id, const char* name)
{
    auto* item = Kelto::New<RankingItem>();
    item->set_RankingType(ZuvRankType::COLOSSEO_RANK);
    item->AddField(RankingFieldType::ID, Kelto::Box(id));
    item->AddField(RankingFieldType::PlayerName, Kelto::Str(name));
    return item;
}

// A power of 0 leaves the formation list unset, which makes the reply without formations; any
// positive power gives a single formation.
dto::TeamInfoDTO* Team(int32_t power)
{
    auto* team = Kelto::New<dto::TeamInfoDTO>();
    if (power > 0)
    {
        auto* formation = Kelto::New<dto::FormationInfoDTO>();
        formation->set_power(power);
        auto* list = Kelto::New<System::Collections::Generic::List<dto::FormationInfoDTO*>>();
        list->Add(formation);
        team->set_formations(list);
    }
    return team;
}

// The context is declared before the owner handle, so it is built first and destroyed last.
class RankingModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner = Kelto::Handle<RankingOwner>(ctx.host.Register(Kelto::New<RankingOwner>()));
        ctx.AddView(vask::zuv::basal::ViewKeys::RANK_VIEW);
        ctx.AddView(vask::zuv::basal::ViewKeys::COLOSSEO_RANK_PLAYER_VIEW);
        // These two are static and outlive a test, so the entry and count of an earlier test would
        // otherwise carry over.
        RankingUtil::requestFormationRankingItem = nullptr;
        RankingUtil::requestFormationCount = 0;
    }
    // AfterAdded subscribes a handler to the city's shared click event; without this it would
    // still react in the next test.
    void TearDown() override { vask::zuv::testing::UnsubscribeCityClicks(); }
    // The callback of the newest queued request, answered.
    void Answer(int32_t at, System::Object* body, int32_t result = 100)
    {
        // Picks the request by its position and leaves it in the queue. Positions therefore stay
        // the same after an answer, and one request can be answered twice, first with a failure
        // and then with success. Only the request's callback runs, not a reply handler.
        auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, vask::zuv::basal::ZuvRequest*>*>(
            ctx.server.server->sendQueue);
        vask::zuv::basal::ZuvRequest* request = queue->GetByIndex(at);
        request->callback->Invoke(Reply(request->handlerID, body, result));
    }
    FeatureTestContext ctx;
    Kelto::Handle<RankingOwner> owner;
};

TEST_F(RankingModuleTest, AReplyIsStoredThenAnnouncedAndAFailedOneDoesNeither)
{
    // Filled by a lambda on a shared event, which is why the listeners are removed at the end,
    // before this vector goes out of scope.
    std::vector<ZuvRankType> fired;
    RankingEventsEx::GetOnRankingChange(nullptr)->Add(RankingEvents::E::Handler::FromLambda(
        [&](RankingEvents::E::Info* info) { fired.push_back(info->Args->RankingType); }));
    auto* replies = Kelto::New<RankingSOHandler>();
    auto* page = Kelto::New<dto::RanklistDTO>();
    page->set_rankType(static_cast<int32_t>(ZuvRankType::PLAYER_POWER_RANK));
    // The page count is what shows whether the page was stored: 0 before, 4 after.
    page->set_maxPageNum(4);
    // The failed reply goes first, while the store is still untouched; after a successful one the
    // count would already be 4.
    replies->GetRankingHandler(Reply(103501, page, 200));
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(owner.Get()->GetRanking(ZuvRankType::PLAYER_POWER_RANK)->get_MaxPageNum(), 0);
    // No entries at all still counts its pages and is announced.
    replies->GetRankingHandler(Reply(103501, page));
    EXPECT_EQ(fired, std::vector<ZuvRankType>{ZuvRankType::PLAYER_POWER_RANK});
    EXPECT_EQ(owner.Get()->GetRanking(ZuvRankType::PLAYER_POWER_RANK)->get_MaxPageNum(), 4);
    RankingEventsEx::GetOnRankingChange(nullptr)->RemoveAll();
}

TEST_F(RankingModuleTest, TheCitysRankEntryOpensAtItsLevelAndTipsBelowIt)
{
    // With a required level of 5 the test tries 4 and 5, the two values on either side of the
    // boundary.
    ctx.SetProperty(L::kRankOpenLevelKey, "5");
    std::vector<std::string> tips;
    using Tip = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
        Tip::Handler::FromLambda([&](Tip::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    auto* handler = Kelto::New<RankingEventHandler>();
    // Called directly, since no configuration runs here to install the handler.
    handler->AfterAdded();
    ctx.host.level = 4;
    vask::zuv::testing::ClickMenu(vask::zuv::manor::ManorMenuType::RANK);
    EXPECT_TRUE(ctx.opened.empty());
    EXPECT_EQ(tips, std::vector<std::string>{"The rankings open at player level 5"});
    ctx.host.level = 5;
    // The level is now high enough, so only the kind of menu entry can keep the screen closed.
    vask::zuv::testing::ClickMenu(vask::zuv::manor::ManorMenuType::ACTIVITY);
    EXPECT_TRUE(ctx.opened.empty());
    vask::zuv::testing::ClickMenu(vask::zuv::manor::ManorMenuType::RANK);
    ASSERT_EQ(ctx.OpenedKeys(), std::vector<std::string>{vask::zuv::basal::ViewKeys::RANK_VIEW});
    // A missing parameter ends the test here, because the next line unboxes it.
    ASSERT_NE(ctx.opened[0].param.Get(), nullptr);
    EXPECT_EQ(*Kelto::Unbox<ZuvRankType>(ctx.opened[0].param.Get()), ZuvRankType::PLAYER_LEVEL_RANK);
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->RemoveAll();
}

TEST_F(RankingModuleTest, EachTeamReplyFillsItsOwnEntryAndOnlyTheLatestOpensTheView)
{
    // This ID is 2^32 + 7 = 4294967303. Cut to 32 bits it would become 7, so the check on the sent
    // parameter shows that the full value goes out.
    RankingItem* first = Entry((int64_t{1} << 32) + 7, "Ann");
    RankingItem* second = Entry(9, "Bo");
    RankingUtil::GetPlayerFormation(first);
    // The second fetch raises the counter to 2 before any reply arrives, which makes the first one
    // outdated.
    RankingUtil::GetPlayerFormation(second);
    std::vector<FeatureTestContext::Sent> sent = ctx.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].handlerID, vask::zuv::server::FormationService::OPERATION_ID_GetColosseoTeamInfo);
    EXPECT_EQ(sent[0].params, std::vector<int64_t>{(int64_t{1} << 32) + 7});
    // The shared field already points to the second entry, so the first reply must use the entry
    // captured with its own request.
    EXPECT_EQ(RankingUtil::requestFormationRankingItem, second);

    // The earlier request's late reply: its own entry, no view.
    Answer(0, Team(300));
    auto* formation = dynamic_cast<vask::zuv::fighter::FighterFormation*>(first->GetField(RankingFieldType::Formation));
    ASSERT_NE(formation, nullptr);
    EXPECT_EQ(formation->Power, 300);
    // The second entry must have no formation field yet, which rules out a reply filling the
    // latest entry instead of its own.
    EXPECT_FALSE(second->fieldMap->ContainsKey(RankingFieldType::Formation));
    EXPECT_TRUE(ctx.opened.empty());

    // A failed reply changes nothing; a reply without formations opens the
    // view with an empty lineup.
    Answer(1, Team(500), 200);
    EXPECT_TRUE(ctx.opened.empty());
    // The same request is answered again, this time with success. The counter is still 2, so this
    // reply counts as the latest and opens the view.
    Answer(1, Team(0));
    auto* empty = dynamic_cast<vask::zuv::fighter::FighterFormation*>(second->GetField(RankingFieldType::Formation));
    ASSERT_NE(empty, nullptr);
    // A fresh formation with no fighters, not a null one, so the view has a lineup object to read.
    EXPECT_EQ(empty->GetFighterList()->get_Count(), 0);
    ASSERT_EQ(ctx.OpenedKeys(), std::vector<std::string>{vask::zuv::basal::ViewKeys::COLOSSEO_RANK_PLAYER_VIEW});
    auto* player = dynamic_cast<vask::zuv::colosseo::ColosseoPlayer*>(ctx.opened[0].param.Get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->get_Name()->ToUTF8(), "Bo");
    // Compares pointers: the opened player holds the very formation stored in the entry, not a
    // copy.
    EXPECT_EQ(player->Formation, empty);
}
}  // namespace
