/*
 * Exercises the device's screen manager through the ScreenManager interface, while view and
 * back-buffer sizes are fed in through the ViewInfo functions. The view record, the idle timer,
 * the device profile and the orientation handler outlive a single test, so the fixture puts them
 * back afterwards. Results are read either from g_ViewInfo or from the getters that sit on it.
 */
#include <gtest/gtest.h>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Graphics/ScreenManagerIPhone.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// Lives at namespace scope so that the handler's lambda can count without capturing anything.
int gOrientationNotices = 0;

class ScreenManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetViewInfo();
        InitScreenManager();
        gOrientationNotices = 0;
        // Installed after the manager is created, so the count covers the test body alone.
        SetAutoOrientationChangeHandler([] { ++gOrientationNotices; });
    }
    void TearDown() override
    {
        // Goes before the manager does, so its release cannot reach the counter.
        SetAutoOrientationChangeHandler(nullptr);
        ReleaseScreenManager();
        ResetViewInfo();
        SetIdleTimerEnabled(true);
        SetDeviceProfile(nullptr);
    }
    ScreenManager& Screen() { return GetScreenManager(); }
};
}  // namespace

TEST_F(ScreenManagerTest, ARequestKeepsItsLongSideAlongTheOrientation)
{
    Screen().RequestOrientation(kPortrait);
    // Portrait needs the height to be the long side, so the sides are swapped at request time,
    // before a view size is known.
    Screen().RequestResolution(480, 320, true, -1);
    EXPECT_EQ(g_ViewInfo.requestedWidth, 320);
    EXPECT_EQ(g_ViewInfo.requestedHeight, 480);
    // A landscape view turns it back; the screen size is the request.
    EXPECT_EQ(ViewInfo_OnViewResized(1024, 768, kLandscapeLeft), kLandscapeLeft);
    EXPECT_EQ(g_ViewInfo.requestedWidth, 480);
    EXPECT_EQ(g_ViewInfo.requestedHeight, 320);
    EXPECT_EQ(Screen().GetWidth(), 480);
    EXPECT_EQ(Screen().GetHeight(), 320);
    // Requests of no size count as none for the tweak and the screen size.
    Screen().RequestResolution(0, 900, true, -1);
    EXPECT_EQ(ViewInfo_OnViewResized(768, 1024, kPortrait), kPortrait);
    EXPECT_EQ(g_ViewInfo.requestedWidth, 0);
    EXPECT_EQ(g_ViewInfo.requestedHeight, 900);
    EXPECT_EQ(Screen().GetWidth(), 768);
    EXPECT_EQ(Screen().GetHeight(), 900);
}

TEST_F(ScreenManagerTest, TheViewsAspectCorrectsTheOrientation)
{
    struct Case
    {
        unsigned width, height;
        int given, settled;
    };
    // A row is width, height, given and settled orientation; 1 and 2 are the portrait pair, 3 and
    // 4 the landscape pair. The first four rows contradict the view's shape and cross to the other
    // pair. The rest, including orientation 0 and the square view, keep what was given.
    const Case cases[] = {
        {1024, 768, 1, 3}, {1024, 768, 2, 4}, {768, 1024, 3, 2}, {768, 1024, 4, 1},
        {768, 1024, 1, 1}, {1024, 768, 4, 4}, {1024, 768, 0, 0}, {500, 500, 3, 3},
    };
    for (const Case& c : cases)
    {
        ResetViewInfo();
        EXPECT_EQ(ViewInfo_OnViewResized(c.width, c.height, c.given), c.settled)
            << c.width << "x" << c.height << " " << c.given;
        EXPECT_EQ(Screen().GetScreenOrientation(), c.settled);
        EXPECT_EQ(g_ViewInfo.viewWidth, c.width);
    }
}

TEST_F(ScreenManagerTest, AnAutoRotationRequestSurvivesResizes)
{
    Screen().RequestOrientation(kAutoRotation);
    // Portrait contradicts a 1024x768 view, so landscape left is settled. With the request still
    // on auto-rotation, that settled value is what ViewInfo_RequestedScreenOrientation answers.
    ViewInfo_OnViewResized(1024, 768, kPortrait);
    EXPECT_EQ(g_ViewInfo.requestedOrientation, kAutoRotation);
    EXPECT_TRUE(ViewInfo_ShouldAutorotate());
    EXPECT_EQ(ViewInfo_RequestedScreenOrientation(), kLandscapeLeft);
    // A concrete request is overwritten by the next resize.
    Screen().RequestOrientation(kPortraitUpsideDown);
    EXPECT_FALSE(ViewInfo_ShouldAutorotate());
    ViewInfo_OnViewResized(1024, 768, kLandscapeRight);
    EXPECT_EQ(ViewInfo_RequestedScreenOrientation(), kLandscapeRight);
}

TEST_F(ScreenManagerTest, APendingResolutionIsAppliedOnce)
{
    // Nothing is pending yet. The request made next is used up by the first call that returns
    // true.
    EXPECT_FALSE(Screen().SetRequestedResolution());
    Screen().RequestResolution(640, 960, true, -1);
    EXPECT_TRUE(Screen().SetRequestedResolution());
    EXPECT_FALSE(Screen().SetRequestedResolution());
    EXPECT_EQ(Screen().GetCurrentResolution().refreshRate, 60);
    // A back-buffer size goes straight into the screen size, whatever was requested: 320x240 is
    // reported despite the 640x960 request.
    ViewInfo_OnBackbufferResized(320, 240);
    EXPECT_EQ(Screen().GetCurrentResolution().width, 320);
    EXPECT_EQ(Screen().GetCurrentResolution().height, 240);
    EXPECT_TRUE(Screen().SetResolutionImmediate(1, 1, true, 60));
}

TEST_F(ScreenManagerTest, SetScreenOrientationIsRefused)
{
    ViewInfo_OnViewResized(768, 1024, kPortrait);
    // Cleared after the resize, so the search below sees only what is logged from here on.
    testlog::Clear();
    SetLogEntryHandler(&testlog::Record<false>);
    Screen().SetScreenOrientation(kLandscapeRight);
    SetLogEntryHandler(nullptr);
    EXPECT_TRUE(testlog::Contains("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n"));
    EXPECT_EQ(Screen().GetScreenOrientation(), kPortrait);
}

TEST_F(ScreenManagerTest, OrientationsFromPlayerSettingsAndConcreteRequests)
{
    const bool allowed[4] = {true, false, true, false};
    Screen().EnableOrientationsFromPlayerSettings(allowed);
    // Switch 2 (landscape right) is bit 8, switch 3 bit 4.
    EXPECT_EQ(Screen().GetEnabledOrientations(), 1u | 8u);
    // The notice comes once per switch, also for the two that are off.
    EXPECT_EQ(gOrientationNotices, 4);
    struct Case
    {
        int setting;
        ScreenOrientation requested;
    };
    // The settings order the landscape pair the other way round from the enum: setting 2 is
    // landscape right (4), setting 3 landscape left (3).
    const Case cases[] = {{0, kPortrait}, {1, kPortraitUpsideDown}, {2, kLandscapeRight}, {3, kLandscapeLeft}};
    for (const Case& c : cases)
    {
        Screen().RequestConcreteOrientationFromPlayerSettings(c.setting);
        EXPECT_EQ(g_ViewInfo.requestedOrientation, c.requested) << c.setting;
    }
    // 7 names none of the four settings, so the request left by the last row stays.
    Screen().RequestConcreteOrientationFromPlayerSettings(7);
    EXPECT_EQ(g_ViewInfo.requestedOrientation, kLandscapeLeft);
}

TEST_F(ScreenManagerTest, TimeoutFollowsTheIdleTimerAndDensityTheDevice)
{
    Screen().SetScreenTimeout(-1);
    EXPECT_FALSE(IsIdleTimerEnabled());
    EXPECT_EQ(Screen().GetScreenTimeout(), -1);
    // Zero is not -1, so it switches the timer back on and reads back as 15.
    Screen().SetScreenTimeout(0);
    EXPECT_TRUE(IsIdleTimerEnabled());
    EXPECT_EQ(Screen().GetScreenTimeout(), 15);
    DeviceProfile profile;
    profile.model = "iPad4,1";
    SetDeviceProfile(&profile);
    EXPECT_EQ(Screen().GetDPI(), 264.0f);
}
