// The totem and trial owners against the fake game server: their list
// replies reach the modules' reply handlers, and a battle reply's
// alteration block reaches the steps the modules' configurations installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Tests/vask/zuv/FakeGameTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/EmbattleDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/TotemSecretConfig.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/trial/TrialConfig.h"
#include "vask/zuv/trial/ZuvTrialLiterals.h"
#include "vask/zuv/ZuvClock.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, "Tests", "TotemTrialEndToEndIdentity")

namespace zuv = vask::zuv;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::FakeGameSession;
using vask::zuv::testing::TestClock;
namespace L = LudraLiterals;

namespace
{
constexpr int32_t kTotem = 1059000001;
constexpr int32_t kTrial = 1049000001;

class TotemTrialEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Listening()) << session.game.Error();
        TestClock::Now() = 10.0f;
        savedSteps = zuv::main::DTOHandler::steps;
        zuv::main::DTOHandler::steps = nullptr;
        auto& host = session.ctx.host;
        auto* registry = host.Register(Kelto::New<ItemModelOwner>());
        auto* energy = Kelto::New<zuv::basal::domain::ResourceModelImpl>();
        energy->ItemID = static_cast<int32_t>(zuv::basal::domain::ResourcesType::ENERGY);
        energy->Alias = Kelto::Str("energy");
        registry->AddModel(energy);
        host.Register(Kelto::New<zuv::basal::domain::ResourceOwner>());
        host.AddTable(L::kTotemSecretTableName,
                      R"({"ModelList":[{"ItemID":1059000001,"Alias":"t1","Name":"Oak","LimitLevel":1,"Monster":"m"}]})");
        host.AddTable(L::kTrialTableName,
                      R"({"ModelList":[{"ItemID":1049000001,"Alias":"t1","Type":"NEST","TotalTimes":3},)"
                      R"({"ItemID":1049000002,"Alias":"t2","Type":"FURNACE","TotalTimes":3}]})");
        // Each module's domain phase registers its one owner.
        const auto keep = [&](System::Object*, System::Object* value) {
            if (auto* owner = dynamic_cast<zuv::totemsecret::TotemSecretOwner*>(value))
                totems = host.Register(owner);
            if (auto* owner = dynamic_cast<zuv::trial::TrialOwner*>(value))
                trials = host.Register(owner);
            return true;
        };
        zuv::totemsecret::TotemSecretConfig::LoadDomains(zuv::DomainPhase::Registration::FromLambda(keep));
        zuv::trial::TrialConfig::LoadDomains(zuv::DomainPhase::Registration::FromLambda(keep));
        // The two modules' operation-handler phases: their reply handlers
        // and their alteration steps.
        Kelto::New<zuv::totemsecret::TotemSecretConfig>()->ConfigSOHandler();
        Kelto::New<zuv::trial::TrialConfig>()->ConfigSOHandler();
    }
    void TearDown() override { zuv::main::DTOHandler::steps = savedSteps; }

    static dto::EmbattleDTO* Embattle()
    {
        auto* embattle = Kelto::New<dto::EmbattleDTO>();
        embattle->set_totem(5);
        embattle->set_fighterIndexs(Kelto::New<System::Collections::Generic::List<int64_t>>());
        embattle->get_fighterIndexs()->Add(11);
        return embattle;
    }
    // Sends through the callback-taking call and runs until it is answered.
    template <class Send>
    bool Answered(Send&& send)
    {
        bool answered = false;
        send(zuv::basal::ZuvRequest::ResponseCallback::FromLambda([&](zuv::basal::ZuvResponse*) { answered = true; }));
        return session.RunUntil([&] { return answered; });
    }

    FakeGameSession session{"totem-trial.txt"};
    Kelto::Array<zuv::main::DTOHandler::Step*>* savedSteps = nullptr;
    zuv::totemsecret::TotemSecretOwner* totems = nullptr;
    zuv::trial::TrialOwner* trials = nullptr;
};
}  // namespace

// The totem list, then a totem battle: its block updates the held totem in
// place, so the result bar runs from the destroyed tenth before the fight to
// the half after it. The hunting trials, then a trial battle: its block
// takes a challenge off the fought trial, keeps it in the selected trial's
// family and starts its cool-down.
TEST_F(TotemTrialEndToEndTest, BattleRepliesMoveTheTotemBarAndStartTheTrialsCoolDown)
{
    ASSERT_TRUE(session.LogIn()) << session.Faults();
    ASSERT_TRUE(Answered([&](auto* done) { session.Service<zuv::server::TotemSecretService>()->GetTotemSecretInfo(done); }))
        << session.Faults();
    ASSERT_TRUE(totems->HasTotemSecret(kTotem));
    zuv::totemsecret::TotemSecretInfo* held = totems->GetTotemSecret(kTotem);
    totems->CurrTotemSecretInfo = held;
    EXPECT_NEAR(held->GetHPPercent(), 0.1f, 1e-6);

    ASSERT_TRUE(Answered([&](auto* done) { session.Service<zuv::server::BattleService>()->TotemSecretBattle(Embattle(), kTotem, done); }))
        << session.Faults();
    EXPECT_EQ(totems->GetTotemSecret(kTotem), held);
    EXPECT_NEAR(held->GetOldHPPercent(), 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(held->GetHPPercent(), 0.5f);

    ASSERT_TRUE(Answered([&](auto* done) {
        session.Service<zuv::server::TrialService>()->GetTrialClassifyInfo(static_cast<int32_t>(zuv::trial::TrialClassify::DAILY_HUNTING), done);
    })) << session.Faults();
    ASSERT_TRUE(trials->HasTrial(kTrial));
    trials->SelectTrialInfo = trials->GetTrialByItemID(kTrial);
    EXPECT_EQ(trials->GetTrialByItemID(kTrial)->RemainTimes, 3);

    ASSERT_TRUE(Answered([&](auto* done) { session.Service<zuv::server::BattleService>()->TrialBattle(kTrial, Embattle(), done); }))
        << session.Faults();
    zuv::trial::TrialInfo* fought = trials->GetTrialByItemID(kTrial);
    EXPECT_EQ(fought->RemainTimes, 2);
    EXPECT_EQ(fought->Classify, zuv::trial::TrialClassify::DAILY_HUNTING);
    EXPECT_EQ(fought->GetSpaceTime(), 3000);
    TestClock::Now() += 1.0f;
    session.Frame();
    EXPECT_EQ(fought->GetSpaceTime(), 2000);

    ASSERT_TRUE(session.Finished());
    EXPECT_EQ(session.Faults(), "");
}
