// An effect prefab's action sequence: actions wait for their animator
// state at time 0, live their duration, and are placed at a position, on
// a target or along a line; the controller pauses, resumes and stops them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LudraEngine/Animator.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/zuv/battlestage/EffectActions.h"
#include "vask/zuv/battlestage/EffectController.h"
#include "vask/zuv/battlestage/EffectControllerX.h"

namespace effecttest
{
using namespace vask::zuv::battlestage;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

// The animator's state as the test plays it.
struct Playing
{
    // Shared by all cases and changed between frames, so each case sets it before it plays. No
    // action here waits for "idle", which makes it the state in which nothing may start.
    std::string name = "idle";
    float normalizedTime = 0;
    float length = 2.0f;
} gPlaying;

// Stands in for the real animator through EffectControllerX::stateReader. It reads gPlaying afresh
// on each call, so a change made by a case shows at the next query.
LudraEngine::AnimatorStateInfo Scripted(LudraEngine::Animator*)
{
    LudraEngine::AnimatorStateInfo info{};
    const int32_t hash = LudraEngine::Animator::StringToHash(Kelto::Str(gPlaying.name.c_str()));
    // All three hashes carry the same name, so the state matches whichever of them it is compared
    // by.
    info.m_Name = info.m_Path = info.m_FullPath = hash;
    info.m_NormalizedTime = gPlaying.normalizedTime;
    info.m_Length = gPlaying.length;
    return info;
}

// Fills in only what every case needs; an offset is set by the caller before the parameter goes to
// Controller. A duration of -1 stands for endless.
EffectActionParam* Param(EffectActionType type, const char* state, float duration,
                         DurationType unit = DurationType::TIME)
{
    auto* param = Kelto::New<EffectActionParam>();
    param->actionType = type;
    param->stateName = Kelto::Str(state);
    param->duration = duration;
    param->durationType = unit;
    return param;
}

// Hands the controller back before it plays, so that a case can still give it positions or targets
// by index ahead of Play.
EffectControllerX* Controller(std::initializer_list<EffectActionParam*> params, bool mirror = false)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("fx"));
    go->AddComponent<LudraEngine::Animator>();
    auto* ctrl = go->AddComponent<EffectControllerX>();
    auto* list = Kelto::New<EffectControllerX::ParamList>();
    for (EffectActionParam* p : params)
        list->Add(p);
    ctrl->set_ActionParamList(list);
    ctrl->set_Mirror(mirror);
    return ctrl;
}

void DeclareClasses()
{
    Kelto::ClassOf<EffectControllerX>();
}

float ZOf(EffectControllerX* ctrl)
{
    return ctrl->get_transform()->get_localRotation().get_eulerAngles().z;
}

// Returns the harness's result, which the test at the end turns into the exit code of its child
// process. The cases run in order in one harness and share the scripted state.
int RunActions()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    EffectControllerX::stateReader = &Scripted;

    // Kinds without an action are skipped: the sequence ends at once.
    {
        EffectControllerX* ctrl =
            Controller({Param(EffectActionType::TRACK_PARABOLA_POS, "arc", 1), Param(EffectActionType::TRACK_LINK_POS, "link", 1)});
        // The result must already be finished when Play returns: no frame is run before the check.
        vask::zuv::basal::SimpleCResult* result = ctrl->Play();
        harness.Check(result != nullptr && result->get_IsSucceed() && ctrl->IsStop(), "no action: done at once");
    }

    // A fraction of 1.0 ends when the rounded time reaches 0.95; nothing
    // starts before the state is reached at time 0.
    {
        // The state's name is wrong here and its time is past 0, so neither condition for starting
        // holds. The next step corrects only the name, which shows that the name alone is not
        // enough.
        gPlaying = {"idle", 0.3f, 2.0f};
        EffectControllerX* ctrl = Controller({Param(EffectActionType::POS, "hit", 1.0f, DurationType::NORMALIZED_TIME)});
        vask::zuv::basal::SimpleCResult* result = ctrl->Play();
        harness.Check(ctrl->Play() == nullptr, "no second play while playing");
        harness.RunFrames(3);
        gPlaying = {"hit", 0.3f, 2.0f};
        harness.RunFrames(3);
        harness.Check(!ctrl->get_CurrAction()->get_RealStarted(), "not at time 0: waits");
        float endedAt = -1;
        // Steps through the state by hundredths, one frame each, and keeps the first time at which
        // the result has succeeded. The first step, 0, is what lets the waiting action start. If
        // the action never ends, endedAt stays -1 and the check fails.
        for (int i = 0; i <= 100 && endedAt < 0; ++i)
        {
            gPlaying.normalizedTime = static_cast<float>(i) / 100.0f;
            harness.RunFrames(1);
            if (result->get_IsSucceed())
                endedAt = gPlaying.normalizedTime;
        }
        // The tolerance is far below the 0.01 step, so ending at 0.94 or 0.96 would fail.
        harness.Check(std::fabs(endedAt - 0.95f) < 1e-4f && ctrl->IsStop(), "ends at 0.95");
    }

    // Endless until stopped; pausing twice resumes; a stopped controller
    // ignores pause and stop.
    {
        gPlaying = {"loop", 0, 1.0f};
        EffectControllerX* ctrl = Controller({Param(EffectActionType::POS, "loop", -1)});
        vask::zuv::basal::SimpleCResult* result = ctrl->Play();
        harness.RunFrames(1);
        // Times above 1 mean the state has looped; even 40 loops must not end an action whose
        // duration is -1.
        for (float t : {0.5f, 3.0f, 40.0f})
        {
            gPlaying.normalizedTime = t;
            harness.RunFrames(1);
        }
        harness.Check(ctrl->IsPlaying() && !result->get_IsFinished(), "endless plays on");
        ctrl->Pause();
        harness.Check(ctrl->IsPaused() && ctrl->get_CurrAction()->get_State() == InnerState::PAUSED, "paused with its action");
        harness.Check(ctrl->Play() == nullptr, "no play while paused");
        ctrl->Pause();
        harness.Check(ctrl->IsPlaying() && ctrl->get_CurrAction()->get_State() == InnerState::STARTED, "a second pause resumes");
        ctrl->Stop();
        // Stopping drops the current action but leaves the result unfinished, so whoever waits on
        // the result is not told of an end.
        harness.Check(ctrl->IsStop() && ctrl->get_CurrAction() == nullptr && !result->get_IsFinished(), "stopped");
        ctrl->Pause();
        ctrl->Stop();
        harness.Check(ctrl->IsStop(), "a stopped controller stays stopped");
    }

    // Placing: at a position (x offset against a mirrored facing), on a
    // target it follows, and along a line turned its way.
    {
        struct Pos
        {
            bool mirror;
            float x;
        };
        // The offset (1, 2) on position (3, 4) gives x 3 + 1 = 4, or 3 - 1 = 2 when mirrored,
        // while y is 4 + 2 = 6 both ways. No frame runs before the check, so Play itself must
        // place the effect.
        for (Pos c : {Pos{false, 4}, Pos{true, 2}})
        {
            gPlaying = {"here", 0, 1.0f};
            EffectActionParam* at = Param(EffectActionType::POS, "here", 0.5f);
            at->offset = Vector2(1, 2);
            EffectControllerX* ctrl = Controller({at}, c.mirror);
            ctrl->SetPos(0, Vector2(3, 4));
            ctrl->Play();
            const Vector3 p = ctrl->get_transform()->get_localPosition();
            harness.Check(p.x == c.x && p.y == 6, "at its position and offset");
        }
        auto* target = Kelto::New<LudraEngine::GameObject>(Kelto::Str("target"));
        target->get_transform()->set_position(Vector3(5, 5, 0));
        gPlaying = {"ride", 0, 1.0f};
        EffectActionParam* ride = Param(EffectActionType::MOUNT, "ride", -1);
        // The target is moved after the first frame, so the offset has to be added again to its
        // new place: 7 + 1 = 8. An effect placed only once would stay at 6.
        ride->offset = Vector2(1, 0);
        EffectControllerX* mounted = Controller({ride});
        mounted->SetTarget(0, target->get_transform());
        mounted->Play();
        harness.RunFrames(1);
        target->get_transform()->set_position(Vector3(7, 1, 0));
        harness.RunFrames(1);
        const Vector3 m = mounted->get_transform()->get_position();
        harness.Check(m.x == 8 && m.y == 1, "follows its target");

        // In this loop x holds the expected angle, not a position. The line runs along positive x,
        // which is 0 degrees, and a mirrored effect is expected half a turn round.
        for (Pos c : {Pos{false, 0}, Pos{true, 180}})
        {
            gPlaying = {"fly", 0, 1.0f};
            EffectActionParam* fly = Param(EffectActionType::TRACK_LINE_POS, "fly", 0.5f);
            EffectControllerX* ctrl = Controller({fly}, c.mirror);
            ctrl->SetPos(0, Vector2(0, 0));
            ctrl->SetPos(1, Vector2(100, 0));
            vask::zuv::basal::SimpleCResult* result = ctrl->Play();
            harness.RunFrames(1);
            harness.Check(std::fabs(ZOf(ctrl) - c.x) < 1e-3f, "turned along its line");
            // Waits on the result rather than on a fixed number of frames, with 120 as the limit.
            harness.RunUntil([&] { return result->get_IsFinished(); }, "the line is flown", 120);
            harness.Check(std::fabs(ctrl->get_transform()->get_localPosition().x - 100) < 1e-3f, "at its end");
        }
        // A paused flight holds its place.
        gPlaying = {"fly", 0, 1.0f};
        EffectControllerX* ctrl = Controller({Param(EffectActionType::TRACK_LINE_POS, "fly", 0.5f)});
        ctrl->SetPos(1, Vector2(100, 0));
        ctrl->Play();
        harness.RunFrames(3);
        ctrl->Pause();
        // Read after the pause and compared exactly later: any drift over the 30 frames fails. The
        // bounds 0 and 100 make sure that the pause fell in mid-flight and not before the start or
        // after the end.
        const float held = ctrl->get_transform()->get_localPosition().x;
        harness.RunFrames(30);
        harness.Check(held > 0 && held < 100 && ctrl->get_transform()->get_localPosition().x == held, "held in flight");
        ctrl->Pause();
        harness.RunFrames(30);
        harness.Check(std::fabs(ctrl->get_transform()->get_localPosition().x - 100) < 1e-3f && ctrl->IsStop(),
                      "flies on when resumed");
    }
    // The reader is static and would otherwise outlive the cases that script it.
    EffectControllerX::stateReader = nullptr;
    return harness.Finish();
}

// The older behaviour, stepped as its animation events would.
int RunEventDriven()
{
    ScreenHarnessOptions options;
    options.classes = [] { Kelto::ClassOf<EffectController>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    harness.Check(std::string(Kelto::ClassOf<EffectController>()->nameSpace.c_str()).empty(), "a global class");
    // Mirrored: the offsets' x turns round; a line leftwards keeps upright.
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("old_fx"));
    go->AddComponent<LudraEngine::Animator>();
    auto* fx = go->AddComponent<EffectController>();
    harness.Check(fx->moveTime == 0.3f && fx->repeatCount == -1, "defaults");
    fx->startPosition = Vector2(10, 0);
    fx->endPosition = Vector2(0, 10);
    fx->startOffset = Vector2(2, 1);
    fx->endOffset = Vector2(3, 0);
    // Replaces the default of -1, with which the effect would never go and the last check could
    // not pass.
    fx->repeatCount = 1;
    fx->set_Mirror(true);
    harness.RunFrames(1);
    fx->OnAnimeStart();
    const Vector3 start = go->get_transform()->get_localPosition();
    // Mirrored, the start is 10 - 2 = 8 and 0 + 1 = 1.
    harness.Check(start.x == 8 && start.y == 1, "starts at its point");
    // The turn follows the bare points. Taken between the offset ones, (8, 1) and (-3, 10), it
    // would read about 321 instead of 315.
    fx->StartMove();
    // atan2(10, -10) = 135 degrees, upright at -45.
    harness.Check(std::fabs(go->get_transform()->get_localRotation().get_eulerAngles().z - 315) < 1e-2f, "turned");
    // Rotate adds to the present rotation, so a second move that got through would turn the effect
    // by another -45, to 270.
    fx->StartMove();
    harness.Check(std::fabs(go->get_transform()->get_localRotation().get_eulerAngles().z - 315) < 1e-2f,
                  "a second move while moving is ignored");
    // Has to outlast the 0.3 seconds of moveTime, since the turn back comes only with the tween's
    // completion.
    harness.RunFrames(60);
    const Vector3 end = go->get_transform()->get_localPosition();
    // The end is mirrored too: 0 - 3 = -3, with y left at 10.
    harness.Check(std::fabs(end.x + 3) < 1e-3f && std::fabs(end.y - 10) < 1e-3f, "at its end point");
    // After turning by -45 and back, rounding may leave the angle a hair below zero, which reads
    // as almost 360; both readings count as upright.
    harness.Check(std::fabs(go->get_transform()->get_localRotation().get_eulerAngles().z) < 1e-2f ||
                      std::fabs(go->get_transform()->get_localRotation().get_eulerAngles().z - 360) < 1e-2f,
                  "turned back when the move ends");
    // The first end uses up the single repeat, 1 to 0, and must leave the object alive.
    fx->OnAnimeEnd();
    harness.RunFrames(1);
    harness.Check(LudraEngine::Object::op_Implicit(go) && fx->repeatCount == 0, "one repeat used");
    // With the count at 0 this end destroys the object; the frames that follow give the
    // destruction time to take effect before the object is tested.
    fx->OnAnimeEnd();
    harness.RunFrames(2);
    harness.Check(!LudraEngine::Object::op_Implicit(go), "no repeat left: the effect goes");
    return harness.Finish();
}

TEST(EffectController, TheOlderBehaviourMovesOnItsAnimationEventsAndRepeatsItsCount)
{
    // In this style the child process runs the test binary anew, so the harness and the static
    // state changed by the run never reach the other test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunEventDriven()), ::testing::ExitedWithCode(0), "");
}

TEST(EffectController, ActionsWaitForTheirStateLiveTheirTimeAndPlaceTheEffect)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunActions()), ::testing::ExitedWithCode(0), "");
}
}  // namespace effecttest
