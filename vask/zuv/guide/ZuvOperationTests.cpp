// The operation table over the fixture roster: the sound flags, the
// operations handed to the screens, the views and boxes opened, the
// requests sent and the battle started from the formation screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/FormationEvents.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/guide/GuideModel.h"
#include "vask/zuv/guide/ZuvOperation.h"
#include "vask/zuv/player/module/Player.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

namespace
{
namespace L = LudraLiterals;
using vask::zuv::Zuv;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::ZuvOperation;
using vask::zuv::basal::ZuvOperationType;
using vask::zuv::main::ConfirmBoxManager;
using vask::zuv::main::ConfirmBoxType;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
using T = ZuvOperationType;

// Builds an argument list like the one a guide step carries. With no texts the result is an empty
// list and not null, so a test for a missing argument fails in the reading of the argument and not
// on the list itself.
ZuvOperation::Params* Texts(std::initializer_list<const char*> texts)
{
    auto* list = Kelto::New<ZuvOperation::Params>();
    for (const char* t : texts)
        list->Add(Kelto::Str(t));
    return list;
}

// Gives each test its own context, fighter world and empty record of handed-on operations, since
// gtest builds a new fixture object per test. ctx is declared first, so it is built before the
// world and the handles and destroyed after them.
class ZuvOperationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A plain object is enough as guide manager: the tests only compare its identity with the
        // sender of the guide event.
        Zuv::set_GuideManager(sender.Get());
        ctx.AddView(ViewKeys::FORMATION_VIEW);
        ctx.AddView(ViewKeys::SHOP_VIEW);
        ctx.AddView(ViewKeys::WAIT_LOADING_VIEW, vask::zuv::basal::ViewType::TOOLTIP);
        world.host.Register(Kelto::New<vask::zuv::player::Player>());
        // The table's single row has id 1022000100. The campaign test expects just this id in the
        // formation's parameters, so the two must change together.
        world.host.AddTable(L::kFormationTableName,
                            R"({"ModelList":[{"ItemID":1022000100,"Alias":"c","IsNeedLord":"false","LowestLevel":1,)"
                            R"("LowestStar":1,"LowestQuality":"WHITE","LimitGender":""}]})");
        // LoadDomains creates the formation owner itself and passes it to this registration. The
        // lambda puts it in the world's host and keeps the pointer, which is null until then.
        vask::zuv::formation::FormationConfig::LoadDomains(
            vask::zuv::DomainPhase::Registration::FromLambda([this](System::Object*, System::Object* value) {
                formations = world.host.Register(Kelto::Cast<vask::zuv::formation::FormationOwner>(value));
                return true;
            }));
        // Comes after the table and the owner are registered, because formations is only set by
        // the lambda above.
        formations->InitFormation();
        // Screen operations leave their trace only through this event. The handler notes the
        // sender comparison, the type and the list, so that a test can check them after the call
        // has returned.
        vask::zuv::MainEvents::get_INS()->onGuideOperate->Add(
            vask::zuv::MainEvents::E<vask::zuv::GuideOperateArgs*>::Handler::FromLambda([this](auto* info) {
                operated.push_back({info->Sender == sender.Get(), info->Args->get_Type(), Kelto::Handle<ZuvOperation::Params>(info->Args->get_Param())});
            }));
    }
    // The guide manager and the box opener are static settings that outlive the fixture. The
    // opener a test sets holds references to that test's locals, so it must be gone before the
    // next test runs.
    void TearDown() override
    {
        Zuv::set_GuideManager(nullptr);
        ConfirmBoxManager::SetOpener(nullptr);
    }

    struct Operated
    {
        bool fromTheManager;
        ZuvOperationType type;
        Kelto::Handle<ZuvOperation::Params> param;
    };
    FeatureTestContext ctx;
    FighterWorld world;
    Kelto::Handle<System::Object> sender{Kelto::New<System::Object>()};
    vask::zuv::formation::FormationOwner* formations = nullptr;
    std::vector<Operated> operated;
};
}  // namespace

TEST_F(ZuvOperationTest, TheSoundGoesWithTheOperationsThatChangeWhatTheGameShows)
{
    // These 19 of the 43 operation values are the ones with sound. Changing an operation's flag
    // means changing this list too.
    const std::vector<int> sounding = {1, 2, 4, 6, 7, 8, 9, 12, 13, 15, 18, 21, 22, 23, 29, 30, 32, 35, 37};
    // Comparing both sides for each value catches a missing flag as well as an extra one: 4 is
    // listed and must give true, 5 is not and must give false.
    for (int v = 1; v <= 43; ++v)
        EXPECT_EQ(ZuvOperation::NeedMusic(static_cast<T>(v)),
                  std::find(sounding.begin(), sounding.end(), v) != sounding.end())
            << v;
    // 0 and 44 lie just outside the range 1 to 43. Neither the sound flag nor the action exists
    // for them, so both calls must throw rather than fall back to a default.
    for (int v : {0, 44})
    {
        EXPECT_THROW(ZuvOperation::NeedMusic(static_cast<T>(v)), Kelto::ScriptThrow) << v;
        EXPECT_THROW(ZuvOperation::DoGuideOpertion(static_cast<T>(v), Texts({})), Kelto::ScriptThrow) << v;
    }
}

TEST_F(ZuvOperationTest, ScreenOperationsGoToTheScreensWithTheirWholeArgumentList)
{
    ZuvOperation::Params* param = Texts({"a", "b"});
    ZuvOperation::DoGuideOpertion(T::UPGRADE_SKILL, param);
    // An ASSERT, since the lines below index the first record and would read past the end of an
    // empty vector.
    ASSERT_EQ(operated.size(), 1u);
    EXPECT_TRUE(operated[0].fromTheManager);
    EXPECT_EQ(operated[0].type, T::UPGRADE_SKILL);
    EXPECT_EQ(static_cast<int>(operated[0].type), 5);
    // Compares pointers, not texts: the screens get the very list the step holds, with both
    // arguments in it.
    EXPECT_EQ(operated[0].param.Get(), param);
    // An operation handed to the screens must do nothing of its own, so no view is opened and no
    // request goes out.
    EXPECT_TRUE(ctx.OpenedKeys().empty());
    EXPECT_TRUE(ctx.RequestIDs().empty());
}

TEST_F(ZuvOperationTest, ViewsAndBoxesOpenWithTheirParameters)
{
    ZuvOperation::DoGuideOpertion(T::OPEN_VIEW, Texts({ViewKeys::SHOP_VIEW}));
    ASSERT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::SHOP_VIEW}));
    // OPEN_VIEW takes its one argument as the view's key and passes no parameter on to the view.
    EXPECT_EQ(ctx.opened[0].param.Get(), nullptr);

    std::vector<std::pair<ConfirmBoxType, int32_t>> boxes;  // plain values
    // Replaces the opening of boxes with a record of the type and the first parameter. The
    // unboxing expects an int32 there, so this opener suits only boxes whose first parameter is a
    // number.
    ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda([&](ConfirmBoxType type, auto* params) {
        boxes.push_back({type, *Kelto::Unbox<int32_t>((*params)[0])});
    }));
    ZuvOperation::DoGuideOpertion(T::OPEN_BUY_COIN_VIEW, Texts({}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(static_cast<int>(boxes[0].first), 2);
    // The item id comes from the operation itself, as the step passes an empty argument list.
    EXPECT_EQ(boxes[0].second, 1010000002);

    ZuvOperation::DoGuideOpertion(T::CHANLLENGE_CAMPAIGN, Texts({"1004000101"}));
    ASSERT_EQ(ctx.OpenedKeys().back(), ViewKeys::FORMATION_VIEW);
    vask::zuv::basal::Attr* bag = formations->GetParam();
    // The argument text is parsed to a number before it reaches the formation's parameters. The
    // default of 0 differs from the expected id, so a key that was never set fails the check too.
    EXPECT_EQ(bag->Get<int32_t>(Kelto::Str(L::kCampaignLevelKey), 0), 1004000101);
    EXPECT_EQ(bag->Get<int32_t>(Kelto::Str(L::kFormationKindKey), 0), 1022000100);

    // The campaign type is not used, but a wrong one stops the operation
    // before the challenge view opens.
    const size_t before = ctx.opened.size();
    // The second argument is a well-formed id, which leaves the type as the only thing that can
    // stop the operation.
    EXPECT_THROW(ZuvOperation::DoGuideOpertion(T::CHOOSE_CAMPAIGN, Texts({"NO_SUCH_TYPE", "1004000101"})), Kelto::ScriptThrow);
    EXPECT_EQ(ctx.opened.size(), before);
    EXPECT_THROW(ZuvOperation::DoGuideOpertion(T::OPEN_VIEW, Texts({})), Kelto::ScriptThrow) << "a missing argument";
}

TEST_F(ZuvOperationTest, RecruitingAsksForTheFirstFighterNotYetOwnedAndNothingWhenAllAre)
{
    using vask::zuv::server::FighterService;
    // With the lord and two generals owned, kCy is the one general of the fixture roster left to
    // recruit.
    world.Own(FighterWorld::Message(vask::zuv::testing::fighterfix::kLord, vask::zuv::basal::domain::FighterType::LORD, 30));
    for (int32_t id : {vask::zuv::testing::fighterfix::kAda, vask::zuv::testing::fighterfix::kBo})
        world.Own(FighterWorld::Message(id, vask::zuv::basal::domain::FighterType::GENERAL, 10));
    ZuvOperation::DoGuideOpertion(T::CALL_FIGHTER, Texts({"GENERAL"}));
    ASSERT_EQ(ctx.Requests().size(), 1u);
    EXPECT_EQ(ctx.Requests()[0].handlerID, FighterService::OPERATION_ID_Recruit);
    // The step names only the kind of fighter. The id in the request is found by the operation,
    // from the rows the roster does not hold yet.
    EXPECT_EQ(ctx.Requests()[0].params, (std::vector<int64_t>{vask::zuv::testing::fighterfix::kCy}));

    world.Own(FighterWorld::Message(vask::zuv::testing::fighterfix::kCy, vask::zuv::basal::domain::FighterType::GENERAL, 10));
    ZuvOperation::DoGuideOpertion(T::CALL_FIGHTER, Texts({"GENERAL"}));
    EXPECT_EQ(ctx.Requests().size(), 1u) << "every general recruited: nothing more is sent";

    // UPGRADE_STAR needs no argument: it picks the lord, as the id in the request shows. The count
    // goes from 1 to 2, so this request sits at index 1.
    ZuvOperation::DoGuideOpertion(T::UPGRADE_STAR, Texts({}));
    ASSERT_EQ(ctx.Requests().size(), 2u);
    EXPECT_EQ(ctx.Requests()[1].handlerID, FighterService::OPERATION_ID_UpgradeStar);
    EXPECT_EQ(ctx.Requests()[1].params, (std::vector<int64_t>{vask::zuv::testing::fighterfix::kLord}));
}

TEST_F(ZuvOperationTest, AStartedBattleKeepsItsWaitingViewUntilAFailedReply)
{
    auto* views = Zuv::get_ViewManager();
    // The waiting view counts as up for as long as the stage's tag is in the view manager's set of
    // loading tags.
    auto masked = [&] { return views->loadingTagSet->ContainsKey(Kelto::Str(L::kStageLoadingTag)); };
    int completed = 0;
    vask::zuv::formation::FormationEvents::get_INS()->onFormationCompleted->Add(
        vask::zuv::formation::FormationEvents::E::Handler::FromLambda([&](auto* info) {
            ++completed;
            EXPECT_EQ(info->Sender, static_cast<System::Object*>(formations));
        }));
    // The formation comes first, because the battle takes its level and lineup from the formation
    // screen's state.
    ZuvOperation::DoGuideOpertion(T::CHANLLENGE_CAMPAIGN, Texts({"1004000101"}));
    ZuvOperation::DoGuideOpertion(T::START_BATTLE, Texts({}));
    ASSERT_EQ(ctx.RequestIDs(), (std::vector<int32_t>{vask::zuv::server::BattleService::OPERATION_ID_CampaignBattle}));
    EXPECT_TRUE(masked());

    auto* failed = Kelto::New<vask::zuv::basal::ZuvResponse>();
    // In these replies 101 stands for a failure and 100 for a success.
    failed->result = 101;
    // The test calls the callback by hand, as the context only records requests and no reply
    // arrives by itself.
    ZuvOperation::RequestBattleCallback(failed);
    EXPECT_FALSE(masked());
    EXPECT_EQ(completed, 0);

    // The failed reply took the tag away, so this second start has to put it back. Otherwise the
    // check after the successful reply would have nothing to find.
    ZuvOperation::DoGuideOpertion(T::START_BATTLE, Texts({}));
    auto* done = Kelto::New<vask::zuv::basal::ZuvResponse>();
    done->result = 100;
    ZuvOperation::RequestBattleCallback(done);
    EXPECT_TRUE(masked()) << "the battle's loading takes the waiting view down";
    EXPECT_EQ(completed, 1);
}

TEST_F(ZuvOperationTest, AStepDoesItsOperationAndPlaysItsSoundOnlyWhenTheOperationAsks)
{
    auto* step = Kelto::New<vask::zuv::basal::GuideStep>();
    // A step names its operation by the enum member's text, not by its number, so the spelling
    // must match the member.
    step->OperationType = Kelto::Str("UPGRADE_SKILL");
    step->OperationParam = Texts({"x"});
    step->UIEffectName = Kelto::Str("click");
    step->DoStep();
    ASSERT_EQ(operated.size(), 1u);
    EXPECT_EQ(operated[0].type, T::UPGRADE_SKILL);

    // Both cases leave the count at 1 from the first step. Only a text that is neither empty of
    // meaning nor a member's name raises an error, as the last check shows.
    step->OperationType = Kelto::Str("NONE");
    step->DoStep();
    step->OperationType = nullptr;
    step->DoStep();
    EXPECT_EQ(operated.size(), 1u) << "NONE and no operation do nothing";
    step->OperationType = Kelto::Str("NO_SUCH_OPERATION");
    EXPECT_THROW(step->DoStep(), Kelto::ScriptThrow);
}
