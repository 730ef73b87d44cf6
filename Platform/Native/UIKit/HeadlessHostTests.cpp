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
