// The channel SDK end to end: the channel fake on 127.0.0.1 playing a
// scenario, the SDK's build settings pointed at it (its secure base is
// plain loopback), the game's window, and every line the SDK or the fake
// logged kept for the tests to search for secrets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"
#include "tools/fakeservers/FakeServers/ChannelFake.h"

class ChannelFakeTest : public TarnwelSdkTest
{
protected:
    // The scenario file under the fixtures' "scenarios" folder.
    void StartChannel(const std::string& scenario)
    {
        {
            std::lock_guard<std::mutex> lock(LinesLock());
            KeptLines().clear();
        }
        tarnwel::SetTarnwelLogSinkForTesting(&Keep);
        std::string error;
        ASSERT_TRUE(
            fakeservers::LoadScenario(std::string(LUDRA_TEST_FIXTURES "/scenarios/") + scenario, m_Scenario, error))
            << error;
        m_Channel = std::make_unique<fakeservers::ChannelFake>(m_Scenario.channel,
                                                               fakeservers::ChannelSettings::FromScenario(m_Scenario));
        ASSERT_TRUE(m_Channel->Listening()) << m_Channel->Error();
        m_Channel->SetLog(&Keep);
        tarnwel::TarnwelBuildSettings settings = tarnweltest::Settings();
        settings.httpsBaseURLString = m_Channel->SecureBase();
        settings.baseURLString = m_Channel->PlainBase();
        std::string problem;
        ASSERT_TRUE(tarnwel::TarnwelBuildSettings::InstallForLoopbackTesting(settings, &problem)) << problem;
        m_GameRoot = std::make_unique<UIViewController>();
        m_Game = std::make_unique<UIWindow>(UIScreen::MainScreen()->bounds);
        m_Game->SetRootViewController(m_GameRoot.get());
        m_Game->MakeKeyAndVisible();
    }
    void TearDown() override
    {
        NotificationCenter::DefaultCenter().RemoveObserver(this);
        Settle();
        tarnwel::ZQPlatform::ResetForTesting();
        m_Game.reset();
        m_GameRoot.reset();
        m_Channel.reset();
        tarnwel::SetTarnwelLogSinkForTesting(nullptr);
        TarnwelSdkTest::TearDown();
    }
    // Runs until the client's requests are all answered.
    static void Settle()
    {
        tarnwel::ZQConnectionManager::manager()->operationQueue().WaitUntilAllOperationsAreFinished();
        MainQueue::Get().RunTurn(MainQueue::Get().Now());
    }
    // Turns of the main queue until the condition holds (a wall-time guard
    // against a hang, no measure).
    static bool WaitUntil(const std::function<bool()>& condition)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition() && std::chrono::steady_clock::now() < until)
        {
            Settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }
    // What the SDK and the fake logged, and the engine's captured lines.
    static std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        {
            std::lock_guard<std::mutex> lock(LinesLock());
            lines = KeptLines();
        }
        for (const std::string& line : testlog::Lines())
            lines.push_back(line);
        return lines;
    }
    // The SDK screen on top once it has appeared, as the player sees it.
    template <class T>
    static T* Shown()
    {
        auto* root = tarnwel::ZQPlatform::shared().rootViewController();
        UIViewController* shown = root != nullptr ? root->PresentedViewController() : nullptr;
        if (shown != nullptr && shown->AsNavigationController() != nullptr)
            shown = shown->AsNavigationController()->TopViewController();
        return shown != nullptr && shown->IsAppeared() ? dynamic_cast<T*>(shown) : nullptr;
    }
    // Counts the SDK's notifications of these names until the tear-down.
    void Listen(std::initializer_list<const char*> names)
    {
        NotificationCenter& center = NotificationCenter::DefaultCenter();
        for (const char* name : names)
            center.AddObserver(
                this, [this, name](const Notification&) { m_Heard.push_back(name); }, name);
    }
    int Heard(const std::string& name) const
    {
        return static_cast<int>(std::count(m_Heard.begin(), m_Heard.end(), name));
    }
    static bool AnyLineHolds(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    fakeservers::Scenario m_Scenario;
    std::unique_ptr<fakeservers::ChannelFake> m_Channel;
    std::unique_ptr<UIViewController> m_GameRoot;
    std::unique_ptr<UIWindow> m_Game;
    std::vector<std::string> m_Heard;

private:
    static std::mutex& LinesLock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::vector<std::string>& KeptLines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Keep(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(LinesLock());
        KeptLines().push_back(line);
    }
};
