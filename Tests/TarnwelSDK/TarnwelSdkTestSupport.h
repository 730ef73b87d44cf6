// A headless platform for the channel SDK's tests: the UIKit stand-in, a
// data and application folder of the test's own with the channel
// identifier "1201" and the bundle version "1.9", the host's identifiers "a77", "app-key" and "s9", and
// the fixed build settings.
#pragma once

#include <stdlib.h>
#include <exception>
#include <filesystem>
#include <fstream>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/InfoDictionary.h"
#include "TarnwelSDK/External/FlatPlist.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/Platform/Native/UIKit/UIKitTestSupport.h"
#include "Tests/TarnwelSDK/TarnwelTestSupport.h"

class TarnwelSdkTest : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        std::string pattern = ::testing::TempDir() + "tarnwel-sdk-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetShellDataRoot(m_Root);
        SetApplicationDirOverride(m_Root);
        std::filesystem::create_directories(m_Root + "/TarnwelSDK.bundle");
        tarnwel::flatplist::WriteFile(m_Root + "/TarnwelSDK.bundle/ChannelID.plist", {{"ChannelID", "1201"}});
        {
            std::ofstream info(m_Root + "/Info.txt");
            info << "CFBundleVersion = 1.9\n";
        }
        ReloadMainBundleInfo();
        tarnwel::ZQUtil::ResetForTesting();
        tarnwel::ZQPlatform::ResetForTesting();
        m_Terminate = std::get_terminate();
        tarnwel::ZQPlatform::shared().appId = "a77";
        tarnwel::ZQPlatform::shared().appKey = "app-key";
        tarnwel::ZQPlatform::shared().serverId = "s9";
        tarnweltest::Install();
    }
    void TearDown() override
    {
        tarnwel::TarnwelBuildSettings::Uninstall();
        tarnwel::ZQPlatform::ResetForTesting();
        tarnwel::ZQUtil::ResetForTesting();
        // Initialisation installs the SDK's crash handler: the test
        // program's own comes back.
        std::set_terminate(m_Terminate);
        SetApplicationDirOverride(std::string());
        ReloadMainBundleInfo();
        SetShellDataRoot(std::string());
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
        UIKitTest::TearDown();
    }

    // The application's SDK bundle gets the pictures of that folder (the
    // shipped one, as a run's folder does).
    void CopyBundlePictures(const std::string& folder)
    {
        for (const auto& file : std::filesystem::directory_iterator(folder))
            std::filesystem::copy_file(file.path(), m_Root + "/TarnwelSDK.bundle/" + file.path().filename().string());
    }

    std::string m_Root;
    std::terminate_handler m_Terminate = nullptr;
};
