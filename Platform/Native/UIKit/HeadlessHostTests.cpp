#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Host.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"

TEST(HeadlessHost, ItsVirtualClockIsTheTimeSinceStartupFromLaunchToTermination)
{
    UIApplicationDelegate delegate;
    {
        HeadlessHost host;
        host.Launch(delegate);
        EXPECT_EQ(GetTimeSinceStartup(), 0.0);
        host.Refresh(3);
        EXPECT_DOUBLE_EQ(GetTimeSinceStartup(), 3.0 / HeadlessHost::kRefreshRate);
        host.Terminate();
        SetTimeSinceStartupSource([] { return 42.0; });
        host.Refresh(1);
        EXPECT_EQ(GetTimeSinceStartup(), 42.0);
    }
    // A host that ends without terminating gives the clock back as well.
    {
        HeadlessHost host;
        host.Launch(delegate);
        host.Refresh(6);
        EXPECT_DOUBLE_EQ(GetTimeSinceStartup(), 0.1);
    }
    EXPECT_NE(GetTimeSinceStartup(), 0.1);
    UIApplication::Shared().delegate = nullptr;
}

TEST(HeadlessHost, AdvancingTheClockAloneFiresNoLink)
{
    UIApplicationDelegate delegate;
    HeadlessHost host;
    host.Launch(delegate);
    int fired = 0;
    DisplayLink link([&] { ++fired; });
    link.AddToRunLoop();
    host.AdvanceClock();
    host.AdvanceClock();
    EXPECT_DOUBLE_EQ(host.Now(), 2.0 / HeadlessHost::kRefreshRate);
    EXPECT_DOUBLE_EQ(GetTimeSinceStartup(), host.Now());
    EXPECT_EQ(fired, 0);
    // A refresh after it goes on from the advanced time, and fires the link.
    host.Refresh();
    EXPECT_DOUBLE_EQ(host.Now(), 3.0 / HeadlessHost::kRefreshRate);
    EXPECT_EQ(fired, 1);
    host.Terminate();
    UIApplication::Shared().delegate = nullptr;
}
