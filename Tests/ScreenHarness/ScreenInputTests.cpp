// The harness's options and the input helpers beyond taps: the device
// profile, the job workers and the random seed; drags, holds and the
// on-screen keyboard with its Done and Cancel.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/Random.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/TouchScreenKeyboard.h"
#include "Platform/Native/UIKit/Host.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace inputtest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Opens the keyboard on its first update and logs its text and state as they change.
class Field : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_MEMBER(LudraEngine::TouchScreenKeyboard*, keyboard, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(System::String*, last, .Flags(Kelto::kFieldNotSerialized));
    KELTO_METHOD_DECL(void, Update, ())
    {
        if (keyboard == nullptr)
        {
            keyboard = LudraEngine::TouchScreenKeyboard::Open(System::String::FromUTF8("abc"),
                                                              LudraEngine::TouchScreenKeyboardType(2), false, false,
                                                              true, false, System::String::FromUTF8("name"));
            return;
        }
        const std::string state = keyboard->get_text()->ToUTF8() + (keyboard->get_done() ? " done" : "") +
                                  (keyboard->get_wasCanceled() ? " canceled" : "");
        if (last == nullptr || last->ToUTF8() != state)
        {
            last = System::String::FromUTF8(state);
            Record("keyboard", state.c_str());
        }
    }
};
}  // namespace inputtest

KELTO_DEFINE_NAMED(inputtest::Field, "Tests", "Field")

namespace
{
// A camera ten units behind a 200 x 60 point widget at the screen's centre;
// with a keyboard field beside it when asked.
std::string InputScene(bool field)
{
    std::string scene =
        "object 1 GameObject\nset name Eye\nset active 1\nref component 2\nref component 3\n"
        "object 2 Transform\nset position 0 0 -10\nobject 3 Camera\n"
        "object 4 GameObject\nset name Widget\nset active 1\nref component 5\nref component 6\nref component 7\n"
        "object 5 Transform\nset scale 0.0025 0.0025 1\nobject 6 BoxCollider\nset size 200 60 0\n"
        "behaviour 7 Vask.dll Tests EventRecorder\n";
    if (field)
        scene += "object 8 GameObject\nset name Field\nset active 1\nref component 9\nref component 10\n"
                 "object 9 Transform\nbehaviour 10 Vask.dll Tests Field\n";
    return scene;
}

ScreenHarness& StartInputScene(ScreenHarnessOptions& options, bool field = false)
{
    options.classes = [] { Kelto::ClassOf<inputtest::Field>(); };
    const std::string scene = InputScene(field);
    options.content = scene.c_str();
    return ScreenHarness::Start(options);
}

// Exits with the first draw of Random.Range(0, 1000000) after the start,
// or 1 when the device or the workers are not the ones asked for.
int RunDevice(uint32_t seed, int workers)
{
    ScreenHarnessOptions options;
    options.device.screenWidth = 320;
    options.device.screenHeight = 480;
    options.device.scale = 2;
    options.device.model = "iPhone7,2";
    options.jobWorkers = workers;
    options.randomSeed = seed;
    ScreenHarness& harness = StartInputScene(options);
    harness.RunFrames(1);
    harness.Check(LudraEngine::Screen::get_width() == 640 && LudraEngine::Screen::get_height() == 960,
                  "the profile's screen, in pixels");
    harness.Check(GetJobQueueThreadCount() == workers, "the workers asked for");
    const int32_t draw = LudraEngine::Random::Range(0, 1000000);
    return harness.Finish() == 0 ? 2 + draw % 200 : 1;
}

TEST(ScreenInput, TheDeviceProfileWorkerCountAndRandomSeedAreTheOnesAskedFor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The same seed draws the same number, on 0 workers as on 4.
    int draws[3] = {};
    const struct
    {
        uint32_t seed;
        int workers;
    } cases[] = {{7, 0}, {7, 4}, {8, 0}};
    for (int i = 0; i < 3; ++i)
    {
        const int status = [&] {
            pid_t child = fork();
            if (child == 0)
                _exit(RunDevice(cases[i].seed, cases[i].workers));
            int result = 0;
            waitpid(child, &result, 0);
            return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
        }();
        EXPECT_GE(status, 2) << "seed " << cases[i].seed << ", " << cases[i].workers << " workers";
        draws[i] = status;
    }
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_NE(draws[0], draws[2]);
}

int RunDragAndHold()
{
    ScreenHarnessOptions options;
    ScreenHarness& harness = StartInputScene(options);
    harness.RunFrames(2);
    const int before = Events().Count();
    // The widget is 14 pixels wide on screen: the drag stays on it.
    harness.Drag(240, 160, 244, 160, 4);
    const int down = Events().Find("Widget OnMouseDown", before);
    const int up = Events().Find("Widget OnMouseUpAsButton", before);
    const int moves = Events().CountStarting("input move ");
    harness.Check(moves == 4 && Events().Find("input move 1000 244 160") >= 0, "four moves, the last at the end");
    harness.Check(down >= 0 && up >= 0 && Events().Frame(up) - Events().Frame(down) == 5,
                  "pressed for the four moves' frames and the release's");
    int drags = 0;
    for (int i = down; i < up; ++i)
        drags += std::string(Events().Text(i)) == "Widget OnMouseDrag" ? 1 : 0;
    harness.Check(drags == 4, "a drag message each frame the press is held after its first");

    const int held = Events().Count();
    const double start = harness.Host().Now();
    harness.Hold(240, 160, 0.5f);
    const int pressed = Events().Find("Widget OnMouseDown", held);
    const int released = Events().Find("Widget OnMouseUpAsButton", held);
    harness.Check(pressed >= 0 && released > pressed, "pressed, then released");
    // The player's frames run at its own rate: the clock decides.
    harness.Check(harness.Host().Now() - start >= 0.5, "held half a second of the host's clock");
    return harness.Finish();
}

TEST(ScreenInput, ADragMovesThePointerFrameByFrameAndAHoldKeepsItPressedOnTheHostsClock)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunDragAndHold()), ::testing::ExitedWithCode(0), "");
}

// `done`: end the entry with Done, else Cancel.
int RunKeyboard(bool done)
{
    ScreenHarnessOptions options;
    ScreenHarness& harness = StartInputScene(options, true);
    harness.RunFrames(3);
    const int open = Events().FindStarting("keyboard open ");
    harness.Check(open >= 0 &&
                      std::string(Events().Text(open)).starts_with(
                          "keyboard open text=abc type=2 autocorrection=0 multiline=0 secure=1 alert=0 placeholder=name "
                          "time="),
                  "the opening is logged with its arguments and the clock");
    harness.Type("d");
    harness.RunFrames(2);
    harness.Check(Events().Find("Field keyboard abcd") >= 0, "typing goes into the keyboard while it edits");
    harness.Check(done ? harness.KeyboardDone() : harness.KeyboardCancel(), "the keyboard is editing");
    harness.RunFrames(2);
    harness.Check(Events().Find(done ? "Field keyboard abcd done" : "Field keyboard abc done canceled") >= 0,
                  done ? "Done keeps the text" : "Cancel drops what was typed");
    harness.Check(!harness.KeyboardDone(), "nothing edits any more");
    return harness.Finish();
}

TEST(ScreenInput, TheKeyboardLogsItsOpeningTakesTypingAndEndsWithDoneOrCancel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunKeyboard(true)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(RunKeyboard(false)), ::testing::ExitedWithCode(0), "");
}
}  // namespace
