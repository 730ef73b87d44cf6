// The platform object's tests: the game's window with a root controller on
// a headless phone, the requests the API client would send (captured, not
// sent), and replies played back as the client posts them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/NavigationController.h"
#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"

class TarnwelPlatformTest : public TarnwelSdkTest
{
protected:
    void SetUp() override
    {
        TarnwelSdkTest::SetUp();
        tarnwel::TarnwelAPI::SetSenderForTesting([this](const tarnwel::SentRequest& r) { m_Sent.push_back(r); });
        NotificationCenter& center = NotificationCenter::DefaultCenter();
        for (const char* name : {tarnwel::kZQPlatformSDKInitNotification, tarnwel::kZQPlatformLoginResultNotification,
                                 tarnwel::kZQPlatformLogoutResultNotification, tarnwel::kZQPlatformOpenNotification,
                                 tarnwel::kZQPlatformCloseNotification})
            center.AddObserver(
                this, [this](const Notification& n) { m_Posted.push_back(n.name); }, name);
    }
    void TearDown() override
    {
        NotificationCenter::DefaultCenter().RemoveObserver(this);
        tarnwel::TarnwelAPI::SetSenderForTesting(nullptr);
        tarnwel::ZQPlatform::ResetForTesting();
        m_Game.reset();
        m_GameRoot.reset();
        TarnwelSdkTest::TearDown();
    }
    // The game's window, key and visible, with a root controller.
    void MakeGameWindow()
    {
        m_GameRoot = std::make_unique<UIViewController>();
        m_Game = std::make_unique<UIWindow>(UIScreen::MainScreen()->bounds);
        m_Game->SetRootViewController(m_GameRoot.get());
        m_Game->MakeKeyAndVisible();
    }
    // Member 9001 logged in, with the token "tok".
    static void LogInMember()
    {
        std::optional<tarnwel::JsonValue> user =
            tarnwel::ParseJson(R"({"mid":"9001","access_token":"tok","username":"ann"})").value;
        tarnwel::ZQPlatform::shared().setUserInformation(tarnwel::UserInfomation::userInfomationWithDictionary(&*user));
    }
    // The client's notification for a reply of that tag.
    static void Reply(int tag, const std::string& json)
    {
        NotificationInfo info;
        std::optional<tarnwel::JsonValue> value = tarnwel::ParseJson(json).value;
        info[tarnwel::kInfoResponse] = UserInfoValue::Object(std::make_shared<const tarnwel::JsonValue>(*value));
        info[tarnwel::kInfoTag] = UserInfoValue::Number(tag);
        tarnwel::TarnwelAPI::notificationCenter().Post(tarnwel::TarnwelAPI::nameWithTarnwelAPITag(tag), nullptr, info);
    }
    static void Fail(int tag, int64_t code)
    {
        tarnwel::TarnwelAPI::PostFailure(tag, NSError{"NSURLErrorDomain", code, "failed"});
    }
    std::vector<int> SentTags() const
    {
        std::vector<int> tags;
        for (const tarnwel::SentRequest& r : m_Sent)
            tags.push_back(r.tag);
        return tags;
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& posted : m_Posted)
            n += posted == name;
        return n;
    }
    // The texts shown as overlays so far, with their tags.
    static std::vector<std::pair<std::string, int>> Overlays()
    {
        std::vector<std::pair<std::string, int>> shown;
        for (const ProgressOverlay::Shown& s : ProgressOverlay::History())
            shown.push_back({s.labelText, s.tag});
        return shown;
    }
    // What the SDK window's root presents, inside its navigation controller.
    template <class T>
    static T* Presented()
    {
        auto* root = tarnwel::ZQPlatform::shared().rootViewController();
        UIViewController* shown = root != nullptr ? root->PresentedViewController() : nullptr;
        if (shown == nullptr)
            return nullptr;
        if (UINavigationController* navigation = shown->AsNavigationController())
            shown = navigation->TopViewController();
        return dynamic_cast<T*>(shown);
    }

    std::vector<tarnwel::SentRequest> m_Sent;
    std::vector<std::string> m_Posted;
    std::unique_ptr<UIViewController> m_GameRoot;
    std::unique_ptr<UIWindow> m_Game;
};
