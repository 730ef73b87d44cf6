// The harness over the real player: a camera ten units behind a widget-sized
// box collider (200 x 60 points under the toolkit's 1/400 scale) at the
// centre of a 480 x 320 screen, the box carrying a recorder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
void BuildWidgetScene(BundleFileBuilder& scene, BundleFileBuilder&)
{
    std::string error;
    if (AddCamera(scene, "Eye", Vector3f(0, 0, -10), error) == 0 ||
        AddBoxWidget(scene, "Widget", "EventRecorder", 0, 200, 60, error) == 0)
        std::fprintf(stderr, "building the widget scene failed: %s\n", error.c_str());
}

ScreenHarness& StartWidgetScene()
{
    ScreenHarnessOptions options;
    options.player.scene = &BuildWidgetScene;
    return ScreenHarness::Start(options);
}

// Lines other than input in the log, from `from` on.
int HeardSince(int from)
{
    int heard = 0;
    for (int i = from; i < EventLog::Count(); ++i)
        heard += std::string(EventLog::Text(i)).starts_with("input ") ? 0 : 1;
    return heard;
}

int RunPressAndRelease()
{
    ScreenHarness& harness = StartWidgetScene();
    harness.RunFrames(10);
    harness.Check(EventLog::Find("Widget OnEnable") >= 0 && EventLog::Find("Widget Start") >= 0,
                  "the recorder is enabled and started with its path");
    const int beforeBeside = EventLog::Count();
    harness.Tap(400, 60);
    harness.RunFrames(3);
    harness.Check(HeardSince(beforeBeside) == 0, "a tap beside the widget is heard by nobody");

    harness.Press(1, 240, 160);
    const int press = EventLog::Find("input press 1 240 160");
    harness.RunUntil([] { return EventLog::Find("Widget OnMouseDown") >= 0; }, "the widget hears the press", 4);
    harness.Check(press >= 0 && EventLog::Frame(EventLog::Find("Widget OnMouseDown")) == EventLog::Frame(press),
                  "OnMouseDown in the frame the press is delivered");
    harness.RunFrames(2);
    harness.Release(1, 240, 160);
    const int release = EventLog::Find("input release 1 240 160");
    harness.RunUntil([] { return EventLog::Find("Widget OnMouseUpAsButton") >= 0; }, "the widget hears the release",
                     4);
    harness.Check(release >= 0 &&
                      EventLog::Frame(EventLog::Find("Widget OnMouseUpAsButton")) == EventLog::Frame(release),
                  "OnMouseUpAsButton in the frame the release is delivered");
    harness.Check(EventLog::CountOf("Widget OnMouseDown") == 1 && EventLog::CountOf("Widget OnMouseUpAsButton") == 1,
                  "one press and one release");
    return harness.Finish();
}

TEST(ScreenHarness, APressAndReleaseOnAWidgetAreHeardInTheFramesTheyAreDeliveredAndATapBesideItIsNot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPressAndRelease()), ::testing::ExitedWithCode(0), "");
}

int RunKeysAndText()
{
    ScreenHarness& harness = StartWidgetScene();
    harness.RunFrames(2);
    InputManager& input = GetInputManager();
    harness.Type("h\xC3\xA9llo");
    harness.Check(input.inputString == "h\xC3\xA9llo", "typed text reaches the input manager's text");
    harness.Key("return", true);
    harness.RunFrames(1);
    harness.Check(input.GetKey(StringToKey("return")), "return held");
    harness.Key("return", false);
    harness.RunFrames(1);
    harness.Check(!input.GetKey(StringToKey("return")), "return released");
    harness.Check(EventLog::Find("input text h\xC3\xA9llo") >= 0 && EventLog::Find("input key return down") >= 0,
                  "the input is logged");
    return harness.Finish();
}

TEST(ScreenHarness, TypedTextAndKeysReachTheInputManagerThroughTheShell)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunKeysAndText()), ::testing::ExitedWithCode(0), "");
}

// Exits 2 when the run did not take exactly its frames, else Finish's status.
int RunNeverHolds()
{
    ScreenHarness& harness = StartWidgetScene();
    harness.RunFrames(2);
    const int32_t before = harness.Frame();
    const bool held = harness.RunUntil([] { return false; }, "the sky falls", 5);
    if (held || harness.Frame() != before + 5)
        std::exit(2);
    return harness.Finish();
}

// `expect` is the error line the run announces, or null.
int RunEngineError(const char* expect)
{
    ScreenHarness& harness = StartWidgetScene();
    harness.RunFrames(2);
    if (expect != nullptr)
        harness.ExpectError(expect);
    ErrorString("the widget fell over");
    harness.RunFrames(1);
    harness.Check(EventLog::Find("error the widget fell over") >= 0, "the error line is logged");
    return harness.Finish();
}

TEST(ScreenHarness, ARunThatNeverHoldsAndAnUnexpectedEngineErrorFailNamingTheirCause)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunNeverHolds()), ::testing::ExitedWithCode(1), "after 5 frames, still not: the sky falls");
    EXPECT_EXIT(std::exit(RunEngineError(nullptr)), ::testing::ExitedWithCode(1),
                "unexpected engine error: the widget fell over");
    EXPECT_EXIT(std::exit(RunEngineError("widget fell")), ::testing::ExitedWithCode(0), "");
    // Announced but never written.
    EXPECT_EXIT(std::exit([] {
                    ScreenHarness& harness = StartWidgetScene();
                    harness.ExpectError("the roof caved in");
                    harness.RunFrames(1);
                    return harness.Finish();
                }()),
                ::testing::ExitedWithCode(1), "an expected engine error never came: the roof caved in");
}
}  // namespace
