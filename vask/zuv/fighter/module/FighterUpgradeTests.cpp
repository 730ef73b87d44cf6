// Batched upgrades: taps act on the selected fighter at once and one request
// goes 0.5 s of game time after the last tap; a request out locks the taps
// until its end; a failed level request no longer keeps the next reply from
// applying; the skill batch goes at once when coins or points run out.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/CostGoodsDTO.h"
#include "vask/dto/CostGoodsListDTO.h"
#include "vask/dto/FighterReceiveExpDTO.h"
#include "vask/dto/SkillUpgradeRequestDTO.h"
#include "vask/dto/SkillUpgradeRequestListDTO.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/fighter/module/FighterSOHandler.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"

using namespace vask::zuv::fighter;
using namespace vask::zuv::testing::fighterfix;
using vask::zuv::basal::ZuvRequest;
using vask::zuv::basal::ZuvResponse;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::main::ConfirmBoxManager;
using vask::zuv::main::ConfirmBoxType;
using vask::zuv::server::FighterService;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

namespace
{
// Builds the server's reply to a queued request by copying its ID and handler ID and linking the
// request itself. The tests pass 100 for a success and 101 for a failure; the body may be null
// where only the end of the request matters.
ZuvResponse* Answer(ZuvRequest* request, int32_t result, System::Object* body)
{
    auto* response = Kelto::New<ZuvResponse>();
    response->set_ID(request->get_ID());
    response->set_HandlerID(request->get_HandlerID());
    response->set_Result(result);
    response->set_Body(body);
    response->set_Request(request);
    return response;
}

class FighterUpgradeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests measure the half-second delay through Advance, so the runner has to count
        // waits in seconds before the first tap is made.
        world.host.runner.honourSeconds = true;
        vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
            vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
                [this](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
        // Takes the place of the real box opening and records the type with the first parameter,
        // which is unboxed as a ResourcesType; a box opened with another kind of first parameter
        // doesn't fit this opener.
        ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda(
            [this](ConfirmBoxType type, ConfirmBoxManager::Params* params) {
                boxes.emplace_back(type, *Kelto::Unbox<ResourcesType>((*params)[0]));
            }));
    }
    // The opener is static and its lambda holds this fixture, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { ConfirmBoxManager::SetOpener(nullptr); }

    // The requests of the operation queued so far, oldest first.
    using Requests = std::vector<Kelto::Handle<ZuvRequest>>;
    // Filters the server's send queue by operation. Answered requests stay in the queue, so the
    // expected sizes grow through a test (1, 2, 3, 4) and the newest request is the last one.
    Requests Sent(int32_t handlerID)
    {
        Requests out;
        auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, ZuvRequest*>*>(ctx.server.server->sendQueue);
        for (int32_t i = 0; i < queue->get_Count(); ++i)
            if (queue->GetByIndex(i)->get_HandlerID() == handlerID)
                out.emplace_back(queue->GetByIndex(i));
        return out;
    }
    // Reads the goods list from the request's second parameter as pairs of item ID and number. If
    // the cast gives null the pairs stay empty, and the caller's comparison fails instead of the
    // helper.
    static Pairs GoodsOf(ZuvRequest* request)
    {
        Pairs out;
        auto* list = Kelto::ObjectCast<dto::CostGoodsListDTO>(request->get_ParamList()->get_Item(1));
        for (int32_t i = 0; list != nullptr && i < list->get_goodsList()->get_Count(); ++i)
            out.emplace_back(list->get_goodsList()->get_Item(i)->get_goodsItemID(), list->get_goodsList()->get_Item(i)->get_number());
        return out;
    }
    // Works like GoodsOf, but the second number is the count of levels gained, not the level
    // reached: a skill going from 1 to 4 gives 3.
    static Pairs SkillsOf(ZuvRequest* request)
    {
        Pairs out;
        auto* list = Kelto::ObjectCast<dto::SkillUpgradeRequestListDTO>(request->get_ParamList()->get_Item(1));
        for (int32_t i = 0; list != nullptr && i < list->get_skillList()->get_Count(); ++i)
            out.emplace_back(list->get_skillList()->get_Item(i)->get_itemID(), list->get_skillList()->get_Item(i)->get_upLevel());
        return out;
    }
    // The upgrade managers take no fighter argument and work on the roster's selection, so a test
    // has to go through here before its first tap.
    FighterImpl* Selected(dto::FighterDTO* message)
    {
        FighterImpl* fighter = world.Own(message);
        world.roster->set_SelectedFighter(fighter);
        return fighter;
    }
    // Moves game time in steps of 0.05 s. Checks around the 0.5 s limit therefore keep at least
    // one step of distance, such as 0.4 and 0.55.
    void Advance(float seconds) { world.host.runner.Advance(seconds, 0.05f); }

    // Members are built in this order and destroyed in reverse, so the context is there before the
    // world and outlives it.
    FeatureTestContext ctx;
    FighterWorld world;
    std::vector<std::string> tips;
    std::vector<std::pair<ConfirmBoxType, ResourcesType>> boxes;
};
}  // namespace

// Follows one fighter through a failed request and a good one, watching the request and response
// counters that decide whether a reply applies.
TEST_F(FighterUpgradeTest, ExperienceTapsGoAsOneRequestHalfASecondAfterTheLastAndAFailedOneDoesNotBlockTheNextReply)
{
    FighterImpl* ada = Selected(FighterWorld::Message(kAda, FighterType::GENERAL, 10));
    world.Hold(kPill30, 10);
    FighterUpgradeManager* manager = FighterUpgradeManager::GetInstance();
    for (int tap = 0; tap < 3; ++tap)
    {
        // The waits come only between taps, so the taps fall at 0, 0.2 and 0.4 s and no time has
        // passed since the last one when the loop ends.
        if (tap > 0)
            Advance(0.2f);
        manager->UseExpGoods(world.Stack(kPill30));
    }
    EXPECT_EQ(ada->get_Exp(), 90) << "the local state moves at once";
    EXPECT_EQ(world.Stack(kPill30)->Number, 7);
    // This is 0.8 s after the first tap but 0.4 s after the last, so a delay that did not restart
    // with each tap would already have sent the request.
    Advance(0.4f);
    EXPECT_TRUE(Sent(FighterService::OPERATION_ID_Upgrade).empty()) << "0.4 s after the last tap";
    Advance(0.15f);
    Requests sent = Sent(FighterService::OPERATION_ID_Upgrade);
    // An ASSERT rather than an EXPECT, since the lines below index into the vector.
    ASSERT_EQ(sent.size(), 1u);
    // Three taps on the same goods are merged into one entry with number 3.
    EXPECT_EQ(GoodsOf(sent[0].Get()), (Pairs{{kPill30, 3}}));
    EXPECT_EQ(ada->get_RequestNum(), 1);

    manager->UseExpGoods(world.Stack(kPill30));
    EXPECT_EQ(world.Stack(kPill30)->Number, 7) << "locked while the request is out";
    EXPECT_EQ(ada->get_Exp(), 90);

    // The first request fails; the second's reply is the one that applies.
    sent[0]->get_Callback()->Invoke(Answer(sent[0].Get(), 101, nullptr));
    // A failed answer counts as a response too. With one request and one response the lock is open
    // again, and the next tap is accepted.
    EXPECT_EQ(ada->get_ResponseNum(), 1);
    manager->UseExpGoods(world.Stack(kPill30));
    Advance(0.6f);
    sent = Sent(FighterService::OPERATION_ID_Upgrade);
    ASSERT_EQ(sent.size(), 2u);
    // The failure did not reset the counters: two requests now stand against one response until
    // the good reply comes.
    EXPECT_EQ(ada->get_RequestNum(), 2);
    int changed = 0;
    // Subscribed only after the tap and its request, so the count holds just the change raised by
    // the reply.
    FighterEventsEX::GetFighterEvents(nullptr)->onFighterOwnerChanged->Add(
        FighterEvents::E<vask::core::EventArgs*>::Handler::FromLambda([&](auto*) { ++changed; }));
    auto* reply = Kelto::New<dto::FighterReceiveExpDTO>();
    reply->set_id(kAda);
    // Level 11 with 20 is what four pills make of level 10: 4 x 30 = 120, less the bar of 100.
    dto::FighterDTO* served = FighterWorld::Message(kAda, FighterType::GENERAL, 11);
    served->set_exp(20);
    reply->set_fighter(served);
    ZuvResponse* answer = Answer(sent[1].Get(), 100, reply);
    Kelto::Ref<FighterSOHandler> handler = Kelto::New<FighterSOHandler>();
    // The reply's handler runs first and the request's callback second, both with the same
    // response; the checks below look at the state after the two.
    handler->UpgradeHandler(answer);
    sent[1]->get_Callback()->Invoke(answer);
    EXPECT_EQ(ada->get_Level(), 11);
    EXPECT_EQ(ada->get_Exp(), 20);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(ada->get_RequestNum(), 0);
    EXPECT_EQ(ada->get_ResponseNum(), 0);
}

// Runs both level buttons from an empty bar, then shows that the same calls on a lord change
// nothing but the tips.
TEST_F(FighterUpgradeTest, OneAndFiveLevelsEatWhatTheBarsNeedAndTheLordEatsNothing)
{
    struct Case
    {
        const char* name;
        int32_t itemID, level;
        bool five;
        int32_t level_after, exp_after, pills_left;
    };
    // First row: 4 x 30 = 120 fills the bar of 100 and leaves 20, with 20 - 4 = 16 pills. Second
    // row: 4 + 3 + 4 = 11 pills leave 9, and the experience stops at the full bar.
    const Case cases[] = {
        {"one level eats four of 30 for a bar of 100", kAda, 10, false, 11, 20, 16},
        // 4 and 3 pills to the top, 4 more to fill its bar (91 short).
        {"five levels two below the top stop there with a full bar", kBo, 58, true, 60, 100, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Sets the stack to 20 rather than adding to it, so each row counts its pills from the
        // same start.
        world.Hold(kPill30, 20);
        FighterImpl* fed = Selected(FighterWorld::Message(c.itemID, FighterType::GENERAL, c.level));
        fed->set_Exp(0);
        if (c.five)
            FighterUpgradeManager::GetInstance()->UpgradeFiveLevel();
        else
            FighterUpgradeManager::GetInstance()->UpgradeOneLevel();
        EXPECT_EQ(fed->get_Level(), c.level_after);
        EXPECT_EQ(fed->get_Exp(), c.exp_after);
        EXPECT_EQ(world.Stack(kPill30)->Number, c.pills_left);
        // Dropping the selection sends the batch without any Advance.
        world.roster->set_SelectedFighter(nullptr);  // sends the batch
        ASSERT_FALSE(Sent(FighterService::OPERATION_ID_Upgrade).empty());
        // Earlier rows' requests are still queued, so only the last one belongs to this row.
        Kelto::Handle<ZuvRequest> last = Sent(FighterService::OPERATION_ID_Upgrade).back();
        // A success without a body is enough to end the request before the next row starts.
        last->get_Callback()->Invoke(Answer(last.Get(), 100, nullptr));
    }

    Selected(FighterWorld::Message(kLord, FighterType::LORD, 30));
    world.Hold(kPill30, 5);
    // The rows above left requests in the queue, so the lord's part compares with this count
    // instead of zero.
    const size_t before = Sent(FighterService::OPERATION_ID_Upgrade).size();
    FighterUpgradeManager::GetInstance()->UseExpGoods(world.Stack(kPill30));
    FighterUpgradeManager::GetInstance()->UpgradeOneLevel();
    // Twice the delay, so a batch wrongly started by either call would have gone out by now.
    Advance(1.0f);
    EXPECT_EQ(world.Stack(kPill30)->Number, 5);
    EXPECT_EQ(Sent(FighterService::OPERATION_ID_Upgrade).size(), before);
    // One tip from each of the two calls above.
    EXPECT_EQ(tips, (std::vector<std::string>(2, LudraLiterals::kFighterLordExpTip)));
}

// Goes through four batches: one skill tapped repeatedly, two skills together, a shortage of coins
// and a shortage of points. Each batch is answered before the next taps, except the last, which
// ends the test.
TEST_F(FighterUpgradeTest, SkillLevelsGoOutPerSkillAndAShortfallSendsThePendingBatchAtOnce)
{
    dto::FighterDTO* message = FighterWorld::Message(kAda, FighterType::GENERAL, 20);
    // A fresh list fixes the order, so index 0 is kCut and index 1 is kWave, both at level 1.
    message->set_skillList(Kelto::New<System::Collections::Generic::List<dto::SkillDTO*>>());
    message->get_skillList()->Add(FighterWorld::SkillLevel(kCut, 1));
    message->get_skillList()->Add(FighterWorld::SkillLevel(kWave, 1));
    FighterImpl* ada = Selected(message);
    vask::zuv::skill::SimpleSkill* cut = ada->get_SkillList()->get_Item(0);
    vask::zuv::skill::SimpleSkill* wave = ada->get_SkillList()->get_Item(1);
    world.SetResource(ResourcesType::COIN, 1000);
    world.SetResource(ResourcesType::SKILL_POINT, 10);
    UpgradeSkillManager* manager = UpgradeSkillManager::GetInstance();
    int ran = 0;
    // Counts the levels really gained.
    auto* action = UpgradeSkillManager::Action::FromLambda([&] { ++ran; });
    auto finish = [&](const Kelto::Handle<ZuvRequest>& request) {
        request->get_Callback()->Invoke(Answer(request.Get(), 100, nullptr));
    };

    for (int tap = 0; tap < 3; ++tap)
    {
        manager->UpgradeSkill(cut, action);
        // Here the wait follows each tap, so 0.2 s have already passed after the third; the 0.4 s
        // further down bring it to 0.6 s.
        Advance(0.2f);
    }
    EXPECT_EQ(cut->Level, 4);
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(world.resources->GetResourceNum(ResourcesType::SKILL_POINT), 7);
    // Each level costs 10 coins and one point: 1000 - 3 x 10 = 970, and 10 - 3 = 7 points.
    EXPECT_EQ(world.resources->GetResourceNum(ResourcesType::COIN), 970);
    Advance(0.4f);
    Requests sent = Sent(FighterService::OPERATION_ID_UpgradeSkill);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(SkillsOf(sent[0].Get()), (Pairs{{kCut, 3}}));
    manager->UpgradeSkill(cut, action);
    EXPECT_EQ(cut->Level, 4) << "locked while the request is out";
    finish(sent[0]);

    manager->UpgradeSkill(wave, action);
    manager->UpgradeSkill(cut, action);
    Advance(0.6f);
    sent = Sent(FighterService::OPERATION_ID_UpgradeSkill);
    ASSERT_EQ(sent.size(), 2u);
    // kWave was tapped first, yet kCut leads the list: the batch does not keep the order of the
    // taps.
    EXPECT_EQ(SkillsOf(sent[1].Get()), (Pairs{{kCut, 1}, {kWave, 1}}));
    finish(sent[1]);

    // Short of coins: a tip, and the pending level goes at once.
    manager->UpgradeSkill(cut, action);
    // Five coins are below the price of 10, while the level tapped just before is already paid for
    // and pending.
    world.SetResource(ResourcesType::COIN, 5);
    manager->UpgradeSkill(cut, action);
    EXPECT_EQ(tips, (std::vector<std::string>{LudraLiterals::kFighterSkillCoinTip}));
    // Read without an Advance in between, which shows that the refused tap itself sent the batch.
    sent = Sent(FighterService::OPERATION_ID_UpgradeSkill);
    ASSERT_EQ(sent.size(), 3u);
    // Only the paid level is in the batch; the refused one adds nothing.
    EXPECT_EQ(SkillsOf(sent[2].Get()), (Pairs{{kCut, 1}}));
    finish(sent[2]);

    // Out of points: the purchase box for them, the batch sent, nothing taken.
    world.SetResource(ResourcesType::COIN, 1000);
    manager->UpgradeSkill(wave, action);
    world.SetResource(ResourcesType::SKILL_POINT, 0);
    const int32_t level = wave->Level;
    manager->UpgradeSkill(wave, action);
    // The whole test opens exactly one box, so the shortage of coins above gave its tip without
    // one.
    EXPECT_EQ(boxes, (std::vector<std::pair<ConfirmBoxType, ResourcesType>>{{ConfirmBoxType::BUY_RES_BOX, ResourcesType::SKILL_POINT}}));
    EXPECT_EQ(wave->Level, level);
    // 1000 - 10: only the first kWave tap was paid.
    EXPECT_EQ(world.resources->GetResourceNum(ResourcesType::COIN), 990);
    sent = Sent(FighterService::OPERATION_ID_UpgradeSkill);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(SkillsOf(sent[3].Get()), (Pairs{{kWave, 1}}));
}
