// The formation screen's battle start against the fake game server: the
// totem challenge's and a nest trial's lineups open from their records'
// bags, copy the stored campaign lineup, and the lineup panel's operation
// button sends each kind's battle with that lineup; the totem reply's block
// moves the totem's result bar, the trial's takes a challenge off. In a
// player of its own (the panel is a behaviour).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FakeGameTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/FormationDTO.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/FormationEvents.h"
#include "vask/zuv/formation/FormationLineup.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/TotemSecretConfig.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/trial/TrialConfig.h"
#include "vask/zuv/trial/ZuvTrialLiterals.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, "Tests", "FormationBattleEndToEndIdentity")

namespace
{
namespace zuv = vask::zuv;
namespace L = LudraLiterals;
using namespace vask::zuv::testing::fighterfix;
using LudraEngine::GameObject;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::testing::FighterWorld;

// Both ids are written out again in the table texts below, so a change here has to be made there
// too.
constexpr int32_t kTotemChallenge = 1059000001;
constexpr int32_t kNestTrial = 1049000001;

// Passed to the harness as options.classes; it names the panel class that AddComponent attaches
// later on.
void DeclareBattleClasses()
{
    Kelto::ClassOf<zuv::formation::FormationRightPanelController>();
}

// The campaign's, the totem challenge's and the nest trial's rows.
std::string BattleFormationRows()
{
    std::string rows;
    // The order is campaign, totem challenge, nest trial. A comma goes before each row except the
    // first, when rows is still empty.
    for (int32_t id : {1022000100, 1022000600, 1022001200})
        rows += std::string(rows.empty() ? "" : ",") + R"({"ItemID":)" + std::to_string(id) +
                R"(,"Alias":"f)" + std::to_string(id) +
                R"(","IsNeedLord":"false","LowestLevel":1,"LowestStar":1,"LowestQuality":"WHITE","LimitGender":""})";
    return R"({"ModelList":[)" + rows + "]}";
}

// Plays both battles in one process and returns the harness's result as the exit code. Checks go
// through the harness instead of gtest assertions because the parent process judges the child by
// its exit, not by assertions that fail inside it.
int RunBattles()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareBattleClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    zuv::testing::FakeGameSession session("formation-battles.txt");
    harness.Check(session.Listening(), session.game.Error().c_str());
    // The steps are static and outlive this function's objects, so the old array is held here and
    // put back before the end.
    Kelto::Handle<Kelto::Array<zuv::main::DTOHandler::Step*>> savedSteps(zuv::main::DTOHandler::steps);
    zuv::main::DTOHandler::steps = nullptr;
    auto& host = session.ctx.host;
    host.Register(world.registry);
    host.Register(world.goods);
    host.Register(world.resources);
    host.Register(world.roster);
    // Both fighters have to be owned because the stored lineup names them by id: an id the roster
    // does not hold resolves to null and is refused by CanPutOnFormation.
    world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 20));
    world.Own(FighterWorld::Message(kTotem, FighterType::TOTEM, 20));
    // The tables go in before the LoadDomains calls, since the formation rows are read from the
    // table of this name.
    host.AddTable(L::kFormationTableName, BattleFormationRows());
    host.AddTable(L::kTotemSecretTableName,
                  R"({"ModelList":[{"ItemID":1059000001,"Alias":"t1","Name":"Oak","LimitLevel":1,"Monster":"m"}]})");
    host.AddTable(L::kTrialTableName, R"({"ModelList":[{"ItemID":1049000001,"Alias":"t1","Type":"NEST","TotalTimes":3}]})");
    zuv::formation::FormationOwner* formations = nullptr;
    zuv::totemsecret::TotemSecretOwner* totems = nullptr;
    zuv::trial::TrialOwner* trials = nullptr;
    // Serves all three LoadDomains calls: the casts pick out the owner that was handed over and
    // fill the matching pointer. The pointers stay null until then, so nothing may use them before
    // the calls below.
    const auto keep = [&](System::Object*, System::Object* value) {
        if (auto* owner = dynamic_cast<zuv::formation::FormationOwner*>(value))
            formations = host.Register(owner);
        if (auto* owner = dynamic_cast<zuv::totemsecret::TotemSecretOwner*>(value))
            totems = host.Register(owner);
        if (auto* owner = dynamic_cast<zuv::trial::TrialOwner*>(value))
            trials = host.Register(owner);
        return true;
    };
    zuv::formation::FormationConfig::LoadDomains(zuv::DomainPhase::Registration::FromLambda(keep));
    zuv::totemsecret::TotemSecretConfig::LoadDomains(zuv::DomainPhase::Registration::FromLambda(keep));
    zuv::trial::TrialConfig::LoadDomains(zuv::DomainPhase::Registration::FromLambda(keep));
    Kelto::New<zuv::totemsecret::TotemSecretConfig>()->ConfigSOHandler();
    Kelto::New<zuv::trial::TrialConfig>()->ConfigSOHandler();
    session.ctx.AddView(zuv::basal::ViewKeys::FORMATION_VIEW, zuv::basal::ViewType::TOOLTIP);
    session.ctx.AddView(zuv::basal::ViewKeys::WAIT_LOADING_VIEW, zuv::basal::ViewType::TOOLTIP);
    formations->InitFormation();
    // The server's stored campaign lineup: Ada in the output place, the totem.
    auto* stored = Kelto::New<dto::FormationDTO>();
    stored->set_itemID(1022000100);
    stored->set_indexList(Kelto::New<System::Collections::Generic::List<int64_t>>());
    // Six entries, one for each of FormationImpl::kPlaces, with zero for an empty place.
    for (int64_t id : {int64_t{kAda}, int64_t{0}, int64_t{0}, int64_t{0}, int64_t{0}, int64_t{0}})
        stored->get_indexList()->Add(id);
    stored->set_totem(kTotem);
    formations->UpdateFormation(stored);

    GameObject* root = Kelto::New<GameObject>(Kelto::Str("Lineup"));
    auto* panel = root->AddComponent<zuv::formation::FormationRightPanelController>();
    int completed = 0;
    // The handler counts into a local by reference while the event set is static, which is why INS
    // is dropped before this function returns.
    zuv::formation::FormationEvents::get_INS()->onFormationCompleted->Add(
        zuv::formation::FormationEvents::E::Handler::FromLambda([&](auto*) { ++completed; }));
    harness.Check(session.LogIn(), session.Faults().c_str());
    // Waits for the completion count and for the panel to unlock, as the next click needs both.
    // The count runs on over the two battles, so the first wait wants 1 and the second 2.
    auto answered = [&](int want) { return session.RunUntil([&] { return completed == want && !panel->locked; }); };

    // The totem challenge: its list, then its battle from the screen.
    bool listed = false;
    session.Service<zuv::server::TotemSecretService>()->GetTotemSecretInfo(
        zuv::basal::ZuvRequest::ResponseCallback::FromLambda([&](auto*) { listed = true; }));
    harness.Check(session.RunUntil([&] { return listed; }) && totems->HasTotemSecret(kTotemChallenge), "the totem list");
    zuv::totemsecret::TotemSecretInfo* totem = totems->GetTotemSecret(kTotemChallenge);
    // The totem screen reads the bar before the fight: a tenth destroyed.
    harness.Check(std::fabs(totem->GetHPPercent() - 0.1f) < 1e-6f, "a tenth before the fight");
    formations->OpenFormation(totem->CreateFightAttr());
    // The second click follows before any reply has been waited for, while the panel should still
    // be locked. The wait below then looks for a count of exactly one.
    panel->OperationBtnClickHandler(nullptr);
    panel->OperationBtnClickHandler(nullptr);
    harness.Check(answered(1), ("the totem battle is answered: " + session.Faults()).c_str());
    // The tenth is compared with a tolerance because 0.1 has no exact binary form; 0.5 has one and
    // can be compared directly. Comparing the pointers shows that the reply worked on the object
    // read before the fight, so its old value is the tenth seen then.
    harness.Check(totems->CurrTotemSecretInfo == totem && std::fabs(totem->GetOldHPPercent() - 0.1f) < 1e-6f &&
                      totem->GetHPPercent() == 0.5f,
                  "the totem bar runs from a tenth to a half");

    // The nest trial: its family, then its battle from the screen.
    listed = false;
    // The flag had to be cleared first: it is still true from the totem list, and the wait below
    // would end at once.
    session.Service<zuv::server::TrialService>()->GetTrialClassifyInfo(
        static_cast<int32_t>(zuv::trial::TrialClassify::DAILY_HUNTING),
        zuv::basal::ZuvRequest::ResponseCallback::FromLambda([&](auto*) { listed = true; }));
    harness.Check(session.RunUntil([&] { return listed; }) && trials->HasTrial(kNestTrial), "the hunting trials");
    // The selected trial supplies the fight's bag in the next step, so it has to be set before
    // OpenFormation.
    trials->SelectTrialInfo = trials->GetTrialByItemID(kNestTrial);
    formations->OpenFormation(trials->SelectTrialInfo->CreateFightAttr());
    panel->OperationBtnClickHandler(nullptr);
    harness.Check(answered(2), ("the trial battle is answered: " + session.Faults()).c_str());
    // Looked up again by id instead of through SelectTrialInfo, so the check sees what the owner
    // holds after the reply. The row gives three challenges in all and one has been fought, hence
    // 2.
    harness.Check(trials->GetTrialByItemID(kNestTrial)->RemainTimes == 2, "the trial has a challenge fewer");

    // Comes after both battles, because a request that was expected but never sent shows only once
    // nothing more will be sent.
    harness.Check(session.Finished(), "the server saw every expected request");
    harness.Check(session.Faults().empty(), session.Faults().c_str());
    zuv::main::DTOHandler::steps = savedSteps.Get();
    // The next get_INS builds a new set, so a later trigger cannot reach the handler whose counter
    // goes out of scope here.
    zuv::formation::FormationEvents::INS = nullptr;
    return harness.Finish();
}
}  // namespace

TEST(FormationRightPanelController, TheTotemAndTrialBattlesStartFromTheScreenWithTheCopiedCampaignLineup)
{
    // In this style the child starts the test program afresh and runs up to this statement,
    // instead of going on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // RunBattles is evaluated in the child alone, and std::exit turns its result into the status
    // compared with 0.
    EXPECT_EXIT(std::exit(RunBattles()), ::testing::ExitedWithCode(0), "");
}
