// A headless platform for tests of code over Platform/UIKit: a phone of a
// chosen system version and screen, an empty run loop at time zero, no
// images, portrait, and the engine's log lines captured. Tests run the clock
// with Run (MainQueue::RunUntil) and read geometry and state.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Platform/UIKit/UIKit.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Tests/LogCapture.h"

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
    }
    void TearDown() override
    {
        MainQueue::Get().Clear();
        UIImage::ForgetImages();
        UIApplication::Shared().statusBarOrientation = UIInterfaceOrientationPortrait;
        UIApplication::Shared().statusBarHidden = false;
        UIApplication::Shared().openedURLs.clear();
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
