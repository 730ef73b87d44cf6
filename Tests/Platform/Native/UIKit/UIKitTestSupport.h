// A headless platform for tests of code over Platform/Native/UIKit: a phone of a
// chosen system version and screen, an empty run loop at time zero, no
// images, portrait, a reachable network, no overlays or loaded images,
// empty user defaults, keychain and disk cache in memory, and the engine's log lines
// captured. Tests run the clock
// with Run (MainQueue::RunUntil) and read geometry and state.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Platform/Native/UIKit/Packages.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/Keychain.h"
#include "PlatformDependent/CommonApple/UserDefaults.h"
#include "Tests/Runtime/Core/LogCapture.h"

class UIKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MainQueue::Get().Clear();
        UIImage::ForgetImages();
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        UseDevice("8.0", UIUserInterfaceIdiomPhone, 320, 568);
        // Empty stores in memory, whatever an earlier test left.
        NSUserDefaults::UseMemory();
        Keychain::UseMemory();
        DiskCache::UseMemory();
    }
    void TearDown() override
    {
        MainQueue::Get().Clear();
        UIImage::ForgetImages();
        ProgressOverlay::ForgetAll();
        ImageLoader::Shared().Reset();
        NetworkReachability::SetFlags(kSCNetworkReachabilityFlagsReachable);
        UIApplication::Shared().statusBarOrientation = UIInterfaceOrientationPortrait;
        UIApplication::Shared().statusBarHidden = false;
        UIApplication::Shared().openedURLs.clear();
        UIApplication::Shared().scheduledLocalNotifications.clear();
        UIApplication::Shared().presentedLocalNotifications.clear();
        UIApplication::Shared().applicationIconBadgeNumber = 0;
        SetDeviceProfile(nullptr);
        SetLogEntryHandler(nullptr);
    }
    // A device of that system version and idiom (-1: none reported) whose
    // main screen has that portrait size, in portrait.
    void UseDevice(const std::string& version, int idiom, float width, float height)
    {
        m_Profile = DeviceProfile();
        m_Profile.model = idiom == UIUserInterfaceIdiomPad ? "iPad4,1" : "iPhone7,2";
        m_Profile.systemName = "iPhone OS";
        m_Profile.systemVersion = version;
        m_Profile.idiom = idiom;
        m_Profile.screenWidth = width;
        m_Profile.screenHeight = height;
        m_Profile.scale = 2;
        SetDeviceProfile(&m_Profile);
        UIScreen::SetMainScreen(width, height, 2);
        UIApplication::Shared().statusBarOrientation = UIInterfaceOrientationPortrait;
    }
    // Runs the run loop for that many seconds from now.
    int Run(double seconds) { return MainQueue::Get().RunUntil(MainQueue::Get().Now() + seconds); }

private:
    DeviceProfile m_Profile;
};
