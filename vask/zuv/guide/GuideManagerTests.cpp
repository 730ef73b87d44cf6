// The guide's run on the player's own frames and fibers, with rule scripts
// of the test's own: a step already done is announced and passed over, a
// step without a pointer does its operation after its delay, a step whose
// rule is false waits for a view other than the guide's own, finished
// guides save and the next guide starts, a rule that is missing answers
// false and logs once, of three reported steps only the last is sent, and
// the story's two guide criteria.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/zuv/basal/server/RemoteDBManager.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/core/lua/LuaAccessible.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/VaskLib.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/drama/ZuvDramaLiterals.h"
#include "vask/zuv/guide/GuideCriterias.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/guide/GuideModel.h"
#include "vask/zuv/guide/ZuvGuideLiterals.h"
#include "vask/zuv/player/module/Player.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "GuideFiberRoot")

namespace guidetest
{
namespace L = LudraLiterals;
using namespace vask::zuv::basal;
using vask::zuv::Zuv;

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
}

// Builds the Lua source of a rule class: a table that is its own __index, a constructor returning
// an empty object of it, then the rule functions. The table has to come first because the body
// adds functions to it. The bodies below spell out GuideCondition and GuideStepCondition, so those
// must equal the literals passed as name.
std::string Rules(const char* name, const std::string& body)
{
    return std::string(name) + " = {}\n" + name + ".__index = " + name + "\nfunction " + name + "." + L::kLuaConstructor +
           "(class) return setmetatable({}, class) end\n" + body;
}

// Guide 1: step 101 done already, 102 without a pointer after 200 ms, 103
// shown once the rules' flag is set. Guide 2 starts when guide 1 has ended;
// guide 3 has no rule.
const char* kGuides = R"({"ModelList":[{"ID":1,"StepIDs":[101,102,103],"CompleteProgress":3},)"
                      R"({"ID":2,"StepIDs":[201],"CompleteProgress":1},{"ID":3,"StepIDs":[201],"CompleteProgress":1}]})";
// Each row takes a different path through ShowSteps. Step 201 has no delay, so it runs to its end
// without waiting for a frame. Step 999 is named by no guide, so leaving it out ends none of them.
// "Save" is given as a string and "SendData" as a boolean, and both have to be read as true.
const char* kSteps = R"({"ModelList":[)"
                     R"({"ID":101,"DisplayType":"FUN_OPEN_GUIDE","SendData":true},)"
                     R"({"ID":102,"DisplayType":"NONE","DelayTime":200,"OperationType":"UPGRADE_SKILL","Save":"true","SendData":true},)"
                     R"({"ID":103,"DisplayType":"FUN_OPEN_GUIDE","SendData":true},)"
                     R"({"ID":201,"DisplayType":"NONE"},)"
                     R"({"ID":999,"DisplayType":"NO_SUCH_DISPLAY"}]})";

int RunGuides()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    Zuv::Init();
    Zuv::SetupLudraRoot(Kelto::New<LudraEngine::GameObject>(Kelto::Str("Root"))->AddComponent<assettest::FiberRoot>());
    vask::zuv::testing::FeatureTestContext ctx;
    // Guide 3 has no Condition_3 function, and asking for it is expected to log these errors once,
    // however often the guides are checked.
    harness.ExpectError("Condition_3 is missing");
    harness.ExpectError("attempt to call a nil value");
    harness.ExpectError("step 999 is left out");
    for (const char* key : {ViewKeys::GUIDE_MASK_VIEW, ViewKeys::GUIDE_VIEW, ViewKeys::GUIDE_ANIME_VIEW, ViewKeys::INTRODUCE_BOX})
        ctx.AddView(key, ViewType::GUIDE);
    View* shop = ctx.AddView(ViewKeys::SHOP_VIEW);
    View* reconnecting = ctx.AddView(ViewKeys::RECONNECTING_VIEW, ViewType::TOOLTIP);
    View* guideView = ctx.views->GetView(Kelto::Str(ViewKeys::GUIDE_VIEW));
    // 1000 ms is an interval of one second on top of the reporter's first second. Step 102 ends
    // after about 0.2 seconds, so 101 and 102 are both marked well before the first report. Create
    // reads the property, so it must be set by then.
    ctx.SetProperty(L::kGuideRequestIntervalKey, "1000");
    ctx.host.Register(Kelto::New<vask::zuv::player::Player>());
    ctx.host.AddTable(L::kGuideTableName, kGuides);
    // Only the table at index 0 is supplied, so the run depends on a screen ratio other than
    // R1610.
    ctx.host.AddTable(L::kGuideStepTableNames[0], kSteps);
    vask::core::VaskLib::Register();
    vask::core::LuaClass::AddSrc(Kelto::Str(L::kLuaProxyClass), Kelto::Str(vask::core::LuaProxyClassSource()));
    // A rule is found by its number, Condition_ plus the guide's ID, and gets its judges by name
    // through GetByLuaIndex. Condition_2 stays false until guide 1 has ended, which is what puts
    // the two guides in sequence.
    vask::core::LuaClass::AddSrc(Kelto::Str(L::kGuideLuaClass),
                                 Kelto::Str(Rules(L::kGuideLuaClass, "function GuideCondition:Condition_1(p) return p:Get('JudgePlayerLevel')(1) end\n"
                                                                     "function GuideCondition:Condition_2(p) return p:Get('JudgeGuideCompleted')(1) end\n")));
    // Steps have two rules: Completed_ decides whether a step is passed over, Condition_ whether
    // it may be shown yet. self.ready is nil at first, so step 103 is held back until the test
    // sets the field.
    vask::core::LuaClass::AddSrc(Kelto::Str(L::kGuideStepLuaClass),
                                 Kelto::Str(Rules(L::kGuideStepLuaClass, "function GuideStepCondition:Condition_101(p) return true end\n"
                                                                         "function GuideStepCondition:Completed_101(p) return true end\n"
                                                                         "function GuideStepCondition:Condition_102(p) return true end\n"
                                                                         "function GuideStepCondition:Completed_102(p) return false end\n"
                                                                         "function GuideStepCondition:Condition_103(p) return self.ready == true end\n"
                                                                         "function GuideStepCondition:Completed_103(p) return false end\n"
                                                                         "function GuideStepCondition:Condition_201(p) return true end\n"
                                                                         "function GuideStepCondition:Completed_201(p) return false end\n")));
    auto* store = Kelto::New<RemoteDBManager>(ctx.server.Get<vask::zuv::server::ClientService>());
    // Must be in place before Start, which reads the saved progress from it; without a store Save
    // would do nothing and the checks on the saved text would have nothing to read.
    Zuv::RemoteDBManager = store;
    std::vector<std::string> seen;
    GuideEvents* events = GuideEvents::get_INS();
    auto note = [&](const char* what) {
        return GuideEvents::E::Handler::FromLambda([&seen, what](GuideEvents::E::Info* info) {
            seen.push_back(std::string(what) + " " + std::to_string(info->Args->get_GuideStepID()));
        });
    };
    // Added before Start, because step 101 is announced and finished inside that call.
    events->onGuideAppearing->Add(note("in"));
    events->onGuideDisappeared->Add(note("out"));
    int operations = 0;
    vask::zuv::MainEvents::get_INS()->onGuideOperate->Add(
        vask::zuv::MainEvents::E<vask::zuv::GuideOperateArgs*>::Handler::FromLambda([&](auto*) { ++operations; }));

    harness.Check(GuideParam::get_Shared()->GetByLuaIndex(Kelto::Str("JudgeNothing")) == nullptr &&
                      GuideParam::get_Shared()->GetByLuaIndex(nullptr) == nullptr &&
                      GuideParam::get_Shared()->GetByLuaIndex(Kelto::Str("JudgeInBattle")) != nullptr,
                  "an unknown judge gives none");

    GuideManager* manager = GuideManager::Create();
    // The judges find the manager through the context, so it has to be stored before Start asks
    // the first rule.
    Zuv::set_GuideManager(manager);
    manager->Start();
    harness.Check(manager->GetGuideStep(999) == nullptr && manager->get_CurGuide() == manager->GetGuide(1),
                  "the step of no known display is left out; guide 1 runs");
    // No frame has run yet: step 101 went through both events within Start, and step 102 is now
    // waiting out its delay.
    harness.Check(seen.size() >= 2 && seen[0] == "in 101" && seen[1] == "out 101" && ctx.opened.empty(),
                  "the step done already is announced and finished without a view");
    // Three frames take less than the 200 ms delay, so the operation must not have happened yet.
    harness.RunFrames(3);
    harness.Check(operations == 0, "the step without a pointer waits for its delay");
    harness.RunUntil([&] { return operations == 1; }, "then does its operation", 120);
    // Still four entries: step 103 was tried right after 102, but its rule was false, so it was
    // not announced.
    harness.Check(seen.size() == 4 && seen[2] == "in 102" && seen[3] == "out 102" && ctx.opened.empty(),
                  "and is finished without a view");
    // Guide 1 reads 1 because the save at step 102 comes before the guide advances. Guides 2 and 3
    // have not started and both read -2, yet are written all the same, since each save covers
    // every guide.
    harness.Check(store->GetRemoteDB(RemoteDBType::GUIDE)->ToUTF8() == "1,1,2,-2,3,-2",
                  ("the saved step is the one finished: " + store->GetRemoteDB(RemoteDBType::GUIDE)->ToUTF8()).c_str());

    // Step 103's rule is false: it waits. The guide's own views and the
    // reconnecting view do not try it again; another view does.
    vask::core::LuaObject* stepRules = GuideStep::GetLua();
    // Setting the field shows nothing by itself: the rule is asked again only when an event leads
    // to a recheck.
    stepRules->SetField(Kelto::Str("ready"), Kelto::Box(true));
    auto opened = [&](View* view) {
        // Raises the event directly instead of opening the view, so ctx.opened holds just what the
        // guide opened on its own account.
        ViewEvents::get_Instance()->onOpened->Trigger(view, Kelto::New<ViewEventArgs>(static_cast<System::Object*>(nullptr)));
        harness.RunFrames(2);
    };
    opened(guideView);
    opened(reconnecting);
    harness.Check(seen.size() == 4 && ctx.opened.empty(), "not on the guide's own view nor the reconnecting view");
    opened(shop);
    // The order counts: the mask goes up before the pointer. Step 103 asks for no animation and
    // has no introduction box, so there are exactly two views.
    harness.Check(ctx.OpenedKeys() == std::vector<std::string>{ViewKeys::GUIDE_MASK_VIEW, ViewKeys::GUIDE_VIEW} &&
                      seen.back() == "in 103" && manager->get_CurStep()->ID == 103,
                  "another view opening shows it: the mask, then the pointer");

    // Three reported steps in one interval: only the last is sent.
    harness.RunUntil([&] { return !ctx.RequestIDs().empty() && ctx.Requests().back().handlerID ==
                                      vask::zuv::server::PlayerService::OPERATION_ID_UpdateGuideStep; },
                     "a step report", 300);
    // Gathers every report sent so far, so the check also shows that 101 did not go out earlier.
    // Step 103 is on screen but not finished, so it is not yet marked.
    std::vector<int64_t> reported;
    for (const auto& sent : ctx.Requests())
        if (sent.handlerID == vask::zuv::server::PlayerService::OPERATION_ID_UpdateGuideStep)
            reported.push_back(sent.params.at(0));
    harness.Check(reported == std::vector<int64_t>{102}, "steps 101 and 102 in one interval: 102 alone is reported");

    // The story's guide criteria: the step announced last is met at once;
    // its disappearing waits for the step's end. Neither leaves a listener.
    vask::zuv::drama::GuideCriteriaKinds::Register();
    // This GuideParam belongs to the drama namespace and is a plain record of guide and step; it
    // is not the judges' class of the same name.
    auto* record = Kelto::New<vask::zuv::drama::GuideParam>();
    record->GuideID = 1;
    record->GuideStepID = 103;
    auto* param = Kelto::New<vask::zuv::drama::DramaCriteriaParam>();
    param->GuideAppearing = record;
    param->GuideDisappeared = record;
    auto* kinds = vask::zuv::drama::DramaCriteriaType::ForName(Kelto::Str(L::kDramaCriteriaNames[1]));
    bool appeared = false;
    bool disappeared = false;
    // The criterion and the flag are passed as parameters, not captured, because a coroutine
    // copies its parameters into its own frame, while captures would stay in the lambda object.
    // The flag is set only after the criterion's wait is over.
    auto watch = [](Kelto::Ref<vask::zuv::drama::DramaCriteria> criterion, bool* met) -> Kelto::Enumerator {
        co_yield criterion->Wait();
        *met = true;
    };
    // Counted beforehand, so the later checks can tell the criterion's listener from those already
    // there.
    const int32_t listeners = events->onGuideDisappeared->get_Count();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(watch(kinds->CreateCriteria(param), &appeared)));
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(
        watch(vask::zuv::drama::GuideCriteriaKinds::GUIDE_DISAPPEARED->CreateCriteria(param), &disappeared)));
    harness.RunFrames(2);
    // Step 103 was the last one announced, so the appearing is met without a new event. The one
    // extra listener belongs to the disappearing.
    harness.Check(appeared && !disappeared && events->onGuideDisappeared->get_Count() == listeners + 1,
                  "the announced step's appearing is met at once; its disappearing waits");

    // The player taps: guide 1 ends and saves, guide 2 (which waits for
    // guide 1) runs its step and ends too; guide 3 has no rule.
    manager->DoNextStep();
    harness.RunFrames(3);
    // The one call runs a whole chain: guide 1 ends and is saved, Condition_2 now holds, step 201
    // finishes at once, guide 2 ends and is saved. Guide 3 cannot start without its rule, so no
    // guide is current.
    harness.Check(store->GetRemoteDB(RemoteDBType::GUIDE)->ToUTF8() == "1,99,2,99,3,-2" && manager->get_CurGuide() == nullptr,
                  ("both ended and saved: " + store->GetRemoteDB(RemoteDBType::GUIDE)->ToUTF8()).c_str());
    int puts = 0;
    for (int32_t id : ctx.RequestIDs())
        puts += id == vask::zuv::server::ClientService::OPERATION_ID_PutPairs;
    // Step 201 is not marked for saving, so guide 2's put comes from its ending alone.
    harness.Check(puts == 3, ("one save at step 102 and one at each end: " + std::to_string(puts)).c_str());
    harness.Check(disappeared && events->onGuideDisappeared->get_Count() == listeners,
                  "the step's end meets the disappearing, which leaves no listener");
    // With no guide running, each opening checks the guides again and so asks for guide 3's
    // missing rule twice more; the error must still have been logged once.
    opened(shop);
    opened(shop);
    // The context's references are static and would outlive this run's objects, so they are
    // cleared before the harness finishes.
    Zuv::RemoteDBManager = nullptr;
    Zuv::set_GuideManager(nullptr);
    return harness.Finish();
}
}  // namespace guidetest

TEST(GuideManager, ShowsStepsInTurnSavesAndReportsTheLast)
{
    // In this style the child process starts the test program afresh instead of going on from a
    // fork, which suits a run that launches a whole runtime with fibers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The run takes place in the child process, so its global state cannot leak into other tests.
    // Its result comes back as the exit code, with 0 for success.
    EXPECT_EXIT(std::exit(guidetest::RunGuides()), ::testing::ExitedWithCode(0), "");
}
