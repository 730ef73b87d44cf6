// The debug overlay on the engine's frames: the input camera's debug field
// switching the ray-cast lines and making the overlay, the log keeping its
// last 21 lines through a switch-off, and Log's joined texts. (The player
// always runs the world, so the out-of-play path to the engine log is not
// reached here.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/debug/WexoDebug.h"
#include "vask/widgets/input/UICamera.h"

using namespace vask::widgets;
using LudraEngine::GameObject;

namespace debugtest
{
std::string Line(int32_t i)
{
    return Kelto::NotNull(WexoDebug::LoggedLines()->get_Item(i))->ToUTF8();
}

// A player with the GUI's skin (drawn on Mesa when `drawn`) and an input
// camera on an orthographic camera.
UICamera* Start(bool drawn, ScreenHarness*& harness)
{
    ScreenHarnessOptions options;
    if (drawn)
    {
        options.graphics = ScreenGraphics::Gles3;
        options.textShader = true;
    }
    options.guiSkin = true;
    options.classes = [] {
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<WexoDebug>();
    };
    harness = &ScreenHarness::Prepare(options);
    harness->Launch();
    auto* eye = Kelto::New<GameObject>(Kelto::Str("Camera"));
    eye->AddComponent<LudraEngine::Camera>()->set_orthographic(true);
    return eye->AddComponent<UICamera>();
}

int Run()
{
    ScreenHarness* started = nullptr;
    UICamera* input = Start(false, started);
    ScreenHarness& harness = *started;
    harness.RunFrames(1);
    harness.Check(!WexoDebug::get_debugRaycast() && WexoDebug::Instance() == nullptr,
                  "without debugging there is no overlay");

    // The camera's debug field drives the ray-cast lines; switching them on
    // in play makes the one overlay, kept across level loads.
    input->debug = true;
    harness.RunFrames(1);
    WexoDebug* overlay = WexoDebug::Instance();
    harness.Check(WexoDebug::get_debugRaycast() && overlay != nullptr, "the camera's debug switches the overlay on");

    // 25 lines keep the last 21; switching debugging off keeps them.
    for (int32_t i = 1; i <= 25; ++i)
        WexoDebug::LogString(Kelto::Str("line " + std::to_string(i)));
    input->debug = false;
    harness.RunFrames(2);
    harness.Check(!WexoDebug::get_debugRaycast() && WexoDebug::Instance() == overlay,
                  "switched off, the overlay stays and hides the input lines");
    harness.Check(WexoDebug::LoggedLines()->get_Count() == 21 && Line(0) == "line 5" && Line(20) == "line 25",
                  "25 logged lines keep the last 21");

    // Log joins the objects' texts, an absent one as the empty text.
    WexoDebug::Clear();
    auto* parts = Kelto::Array<System::Object*>::New(3);
    parts->Elements()[0] = Kelto::Str("a");
    parts->Elements()[2] = Kelto::Str("c");
    WexoDebug::Log(parts);
    harness.Check(WexoDebug::LoggedLines()->get_Count() == 1 && Line(0) == "a, , c", ("Log joins: " + Line(0)).c_str());
    return harness.Finish();
}

// The overlay as drawn: the five input lines (the selected object's path
// without its clone marks) over the logged lines, white on a black shadow.
int RunDrawn()
{
    ScreenHarness* started = nullptr;
    UICamera* input = Start(true, started);
    ScreenHarness& harness = *started;
    input->debug = true;
    auto* parent = Kelto::New<GameObject>(Kelto::Str("Screen(Clone)"));
    auto* child = Kelto::New<GameObject>(Kelto::Str("Button(Clone)"));
    child->get_transform()->set_parent(parent->get_transform());
    UICamera::set_selectedObject(child);
    WexoDebug::LogString(Kelto::Str("first logged line"));
    WexoDebug::LogString(Kelto::Str("second logged line"));
    harness.RunFrames(3);
    harness.MatchesGolden("wexo-debug-overlay");
    return harness.Finish();
}
}  // namespace debugtest

TEST(WexoDebug, FollowsTheCameraDebugFieldAndKeepsTheLastLoggedLines)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(debugtest::Run()), ::testing::ExitedWithCode(0), "");
}

TEST(WexoDebug, DrawsTheInputLinesOverTheLoggedLines)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(debugtest::RunDrawn()), ::testing::ExitedWithCode(0), "");
}
