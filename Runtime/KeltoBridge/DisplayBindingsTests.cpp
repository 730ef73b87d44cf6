/*
 * Exercises the script-side Display class against the native display list and a replaceable table
 * of display queries. The first test takes the list through rebuilds and update notices; the
 * second reads sizes and buffers before and after a fake query table is installed. The fakes work
 * on file-level variables whose addresses double as display and buffer handles. The list and the
 * query table outlive a test, so the first test ends on a one-display list and the second puts
 * default queries back.
 */
#include <string>
#include <vector>

#include "LudraEngine/Display.h"
#include "PlatformDependent/CommonApple/DisplayQueries.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;
using LudraEngine::Display;

namespace
{
std::vector<std::string> gHeard;
// The values of these ints do not matter; their addresses serve as native handles, which the fakes
// compare and hand out.
int gScreenA = 0;
int gScreenB = 0;
int gColorBuffer = 0;
int gRequested[2] = {};

void InstallFakeQueries()
{
    DisplayQueries queries;
    // Screen A answers 640 by 960; another handle, such as screen B, answers 0 by 0.
    queries.systemResolution = [](void* display, int* w, int* h) {
        *w = display == &gScreenA ? 640 : 0;
        *h = display == &gScreenA ? 960 : 0;
    };
    queries.renderingBuffers = [](void* display, void** color, void** depth) {
        *color = display == &gScreenA ? &gColorBuffer : nullptr;
        *depth = nullptr;
    };
    queries.setRenderingResolution = [](void*, int w, int h) {
        gRequested[0] = w;
        gRequested[1] = h;
    };
    SetDisplayQueries(queries);
}
}  // namespace

TEST_F(BridgeTest, TheDisplayListFromPlaceholderToRebuildsAndItsNotice)
{
    // Before any rebuild: one placeholder with handle 0.
    Display* placeholder = Display::get_main();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->nativeDisplay, nullptr);
    EXPECT_EQ(placeholder->get_systemWidth(), 0);
    FireScriptDisplaysUpdated();

    gHeard.clear();
    Display::add_onDisplaysUpdated(Display::DisplaysUpdatedDelegate::FromLambda([] { gHeard.push_back("first"); }));
    // Kept in a variable so that the same delegate can be passed to the remove call below.
    auto* second = Display::DisplaysUpdatedDelegate::FromLambda([] { gHeard.push_back("second"); });
    Display::add_onDisplaysUpdated(second);
    void* screens[] = {&gScreenA, &gScreenB};
    RecreateScriptDisplayList(screens, 2);
    ASSERT_EQ(Display::displays->get_Length(), 2);
    EXPECT_EQ(Display::get_main(), (*Display::displays)[0]);
    EXPECT_EQ(Display::get_main()->nativeDisplay, &gScreenA);
    EXPECT_EQ((*Display::displays)[1]->nativeDisplay, &gScreenB);
    FireScriptDisplaysUpdated();
    EXPECT_EQ(gHeard, (std::vector<std::string> {"first", "second"}));
    Display::remove_onDisplaysUpdated(second);
    FireScriptDisplaysUpdated();
    // The first notice added two entries and the second only "first", so 2 + 1 = 3.
    EXPECT_EQ(gHeard.size(), 3u);

    // An empty list replaces the list, then fails on the main display.
    Entries().clear();
    RecreateScriptDisplayList(nullptr, 0);
    EXPECT_EQ(Display::displays->get_Length(), 0);
    EXPECT_EQ(CountEntries("IndexOutOfRangeException"), 1);
    RecreateScriptDisplayList(screens, 1);
}

TEST_F(BridgeTest, DisplaysAnswerThroughTheShellsQueries)
{
    void* screens[] = {&gScreenA};
    RecreateScriptDisplayList(screens, 1);
    Display* main = Display::get_main();
    SetDisplayQueries(DisplayQueries());
    EXPECT_EQ(main->get_systemWidth(), 0);
    EXPECT_EQ(main->get_colorBuffer().m_BufferPtr, nullptr);
    InstallFakeQueries();
    EXPECT_EQ(main->get_systemWidth(), 640);
    EXPECT_EQ(main->get_systemHeight(), 960);
    // The fakes supply no separate rendering size, so it is expected to equal the system size.
    EXPECT_EQ(main->get_renderingWidth(), main->get_systemWidth());
    EXPECT_EQ(main->get_renderingHeight(), 960);
    EXPECT_EQ(main->get_colorBuffer().m_BufferPtr, &gColorBuffer);
    EXPECT_EQ(main->get_colorBuffer().m_RenderTextureInstanceID, 0);
    EXPECT_EQ(main->get_depthBuffer().m_BufferPtr, nullptr);
    main->SetRenderingResolution(320, 480);
    EXPECT_EQ(gRequested[0], 320);
    EXPECT_EQ(gRequested[1], 480);
    main->Activate();
    main->SetParams(1, 2, 3, 4);
    // A position away from the origin is used so that the zero result cannot be mistaken for the
    // input handed back.
    const LudraEngine::Vector3 at = Display::RelativeMouseAt(LudraEngine::Vector3(100.7f, 20.2f, 0));
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(at.z, 0.0f);
    SetDisplayQueries(DisplayQueries());

    // Value-initialised, so the height, which is not set below, reads back as 0.
    LudraEngine::Resolution resolution {};
    resolution.set_width(1024);
    resolution.set_refreshRate(60);
    EXPECT_EQ(resolution.get_width(), 1024);
    EXPECT_EQ(resolution.get_height(), 0);
    EXPECT_EQ(resolution.get_refreshRate(), 60);
}
