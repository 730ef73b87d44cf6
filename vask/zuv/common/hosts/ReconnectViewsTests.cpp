// The waiting view and the reconnect prompt on the player's own frames: the
// waiting view's quiet first seconds, and the prompt closing on its button.
#include <gtest/gtest.h>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/common/hosts/ReconnectViews.h"
#include "vask/zuv/context/Zuv.h"

// Named: the tests of this folder compile in batches.
namespace reconnecttest
{
using namespace vask::zuv;
using LudraEngine::GameObject;

// Both scenarios hand this to the harness in their options; it names the script classes they add
// to objects.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<main::ReconnectingController>();
    Kelto::ClassOf<main::ReconnectController>();
}

GameObject* NewObject(const char* name, GameObject* parent = nullptr)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// Sets up the least the two views need: a context, a root for its fibers and a view manager. The
// manager is added as a context element because the code under test reaches it through
// Zuv::get_ViewManager, not through the pointer returned here.
basal::ViewManager* StartContext(ScreenHarness& harness)
{
    Zuv::Init();
    Zuv::SetupLudraRoot(NewObject("Root")->AddComponent<assettest::FiberRoot>());
    auto* views = Kelto::New<basal::ViewManager>();
    Zuv::AddElement(Zuv::KeyOf<basal::ViewManager>(), views);
    harness.RunFrames(1);
    return views;
}

bool Finished(basal::ViewResult* result)
{
    return result->get_IsFinished();
}

// Plays three openings of one view in a row: closed before the delay is over, left open until the
// content shows, and opened once more. The order matters, as each opening starts from the state
// the last closing left. The returned value becomes the exit code of the test's process.
int RunWaitingView()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    basal::ViewManager* views = StartContext(harness);
    // The prefab starts quiet, as the first activation does not set it.
    GameObject* root = NewObject("Reconnecting");
    // Inactive before the controller is added, so that OnEnable first runs when the view opens,
    // with bg and content already assigned.
    root->SetActive(false);
    auto* bg = NewObject("Bg", root)->AddComponent<vask::widgets::UISprite>();
    bg->set_color(LudraEngine::Color(1, 1, 1, main::ReconnectingController::kQuietAlpha));
    GameObject* content = NewObject("Content", root);
    content->SetActive(false);
    auto* waiting = root->AddComponent<main::ReconnectingController>();
    waiting->bg = bg;
    waiting->content = content;
    System::String* key = Kelto::Str(basal::ViewKeys::RECONNECTING_VIEW);
    views->Register(
        Kelto::New<basal::View>(key, Kelto::New<basal::GameObjectViewRootLoader>(root), basal::ViewType::TOOLTIP));
    // Game time ten times as fast: the five seconds pass in half a real one.
    LudraEngine::Time::set_timeScale(10.0f);
    auto gameNow = [] { return LudraEngine::Time::get_time(); };

    // A reply within the five seconds: the content never shows.
    Kelto::Handle<basal::ViewResult> opened(views->OpenView(key, nullptr));
    harness.RunUntil([&] { return Finished(opened.Get()); }, "the waiting view opens", 600);
    const float start = gameNow();
    // Gathered over both waits below, so content that showed for a moment and was hidden again by
    // the closing still counts.
    bool shown = false;
    harness.RunUntil(
        [&] {
            // Reads the content's own flag, which a stray coroutine would set even under an
            // inactive root.
            shown = shown || content->get_activeSelf();
            return gameNow() - start >= 4.0f;
        },
        "four seconds", 2000);
    Kelto::Handle<basal::ViewResult> closed(views->CloseView(key));
    harness.RunUntil([&] { return Finished(closed.Get()); }, "the waiting view closes", 600);
    // Four seconds open and two more closed make at least six, past the five-second delay. A delay
    // that outlived the closing would have shown the content by then.
    const float again = gameNow();
    harness.RunUntil(
        [&] {
            shown = shown || content->get_activeSelf();
            return gameNow() - again >= 2.0f;
        },
        "two seconds more", 2000);
    harness.Check(!shown && bg->get_color().a == main::ReconnectingController::kQuietAlpha,
                  "a prompt reply shows nothing, and the closed view's delay ends with it");

    // A long wait: 70 % background and the content after five seconds.
    opened = Kelto::Handle<basal::ViewResult>(views->OpenView(key, nullptr));
    // Taken right after the request, so no later than the start of the delay; the check for at
    // least five seconds below therefore cannot fail through a late start of the clock.
    const float reopened = gameNow();
    harness.Check(harness.RunUntil([&] { return content->get_activeSelf(); }, "the content shows", 4000),
                  "the content shows");
    harness.Check(gameNow() - reopened >= main::ReconnectingController::kShowDelaySeconds &&
                      bg->get_color().a == main::ReconnectingController::kShownAlpha,
                  "shown after five seconds, over a 70 % background");

    // Closed and opened again: quiet at once.
    closed = Kelto::Handle<basal::ViewResult>(views->CloseView(key));
    harness.RunUntil([&] { return Finished(closed.Get()); }, "the waiting view closes", 600);
    // The long wait left the content active and the alpha at 0.7, so this can only hold if
    // OnDisable put both back.
    harness.Check(!content->get_activeSelf() && bg->get_color().a == main::ReconnectingController::kQuietAlpha,
                  "closing restores the quiet state");
    opened = Kelto::Handle<basal::ViewResult>(views->OpenView(key, nullptr));
    harness.RunUntil([&] { return Finished(opened.Get()); }, "the waiting view opens again", 600);
    // Two frames more, far short of the delay, show that the quiet state lasts beyond the opening
    // itself.
    harness.RunFrames(2);
    harness.Check(root->get_activeSelf() && !content->get_activeSelf() &&
                      bg->get_color().a == main::ReconnectingController::kQuietAlpha,
                  "reopened, it starts quiet");
    // At shutdown its children go before it is disabled.
    LudraEngine::Object::DestroyImmediate(content);
    // Destroyed immediately, not at the frame's end, so that the direct call to OnDisable below
    // already meets dead objects.
    LudraEngine::Object::DestroyImmediate(bg->get_gameObject());
    bool raised = false;
    try
    {
        // Called directly so that a script exception reaches this catch and can be reported as a
        // failed check.
        waiting->OnDisable();
    }
    catch (const Kelto::ScriptThrow&)
    {
        raised = true;
    }
    harness.Check(!raised, "disabled after its children were destroyed, it raises nothing");
    LudraEngine::Time::set_timeScale(1.0f);
    return harness.Finish();
}

// Presses both buttons through their listeners, with no real input. The harmless back button comes
// first, while the prompt is still open; retry closes it.
int RunReconnectView()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    basal::ViewManager* views = StartContext(harness);
    GameObject* root = NewObject("Reconnect");
    // Kept inactive while the buttons are assigned, because Start reads both of them when it wires
    // the handlers.
    root->SetActive(false);
    auto* prompt = root->AddComponent<main::ReconnectController>();
    prompt->reconnectBtn = NewObject("Retry", root);
    prompt->backToSelectServerBtn = NewObject("Back", root);
    System::String* key = Kelto::Str(basal::ViewKeys::RECONNECT_VIEW);
    views->Register(
        Kelto::New<basal::View>(key, Kelto::New<basal::GameObjectViewRootLoader>(root), basal::ViewType::TOOLTIP));

    // Static because the handler below captures nothing. The scenario runs in a process of its
    // own, so both start afresh.
    static int asked = 0;
    static bool openWhenAsked = false;
    MainEventsEx::GetMainEvents(nullptr)->onRequestReconnect->Add(
        MainEvents::E<System::Object*>::Handler::FromLambda([](MainEvents::E<System::Object*>::Info*) {
            ++asked;
            // Records the state during the event itself, which is how the check below knows that
            // the request comes before the closing.
            openWhenAsked = Zuv::get_ViewManager()->IsOpened(Kelto::Str(basal::ViewKeys::RECONNECT_VIEW));
        }));
    Kelto::Handle<basal::ViewResult> opened(views->OpenView(key, nullptr));
    harness.RunUntil([&] { return Finished(opened.Get()); }, "the prompt opens", 600);
    harness.RunFrames(1);  // Start wires the buttons

    // The back button does nothing; retry asks once and closes at once.
    GameObject* back = prompt->backToSelectServerBtn;
    // Start binds this button too, to an empty handler, so there is a delegate to invoke.
    vask::widgets::UIEventListener::Get(back)->onClick->Invoke(back);
    harness.Check(asked == 0 && views->IsOpened(key), "the back button does nothing");
    GameObject* retry = prompt->reconnectBtn;
    vask::widgets::UIEventListener::Get(retry)->onClick->Invoke(retry);
    harness.Check(asked == 1 && openWhenAsked, "retry asks for an attempt");
    // No frame has run since the click, so the view must have counted as closed before the handler
    // returned.
    harness.Check(!views->IsOpened(key), "and closes the prompt in the same call");
    // The manager's state changes at once, while the root is given two frames to go inactive.
    harness.RunFrames(2);
    harness.Check(!root->get_activeSelf(), "its root goes inactive");
    return harness.Finish();
}
}  // namespace reconnecttest

TEST(ReconnectingController, APromptReplyShowsNothingALongOneShowsTheContentAndReopeningStartsQuiet)
{
    // The threadsafe style runs the test binary anew for the child process, so the scenario does
    // not inherit the parent's threads or state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs and exits in the child, which keeps its context, events and time scale
    // away from the other tests; an exit code of 0 passes.
    EXPECT_EXIT(std::exit(reconnecttest::RunWaitingView()), ::testing::ExitedWithCode(0), "");
}

TEST(ReconnectController, RetryAsksForAnAttemptAndClosesThePromptAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(reconnecttest::RunReconnectView()), ::testing::ExitedWithCode(0), "");
}
