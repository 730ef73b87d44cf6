#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "Classes/LudraAppController.h"
#include "Classes/TarnwelSDK/LudraAppController+ZQ.h"
#include "Classes/VaskSDK/VaskLudraAPI.h"
#include "Classes/VaskSDK/VaskUtil.h"
#include "Runtime/Literals/LudraVaskSdkLiterals.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"

using namespace tarnwel;

// The glue between a fake of the game's script side (calling the bridge's C
// functions and hearing its words) and the channel platform.
class LudraAppControllerZQTest : public TarnwelPlatformTest
{
protected:
    using Word = std::tuple<std::string, std::string, std::string>;
    void SetUp() override
    {
        TarnwelPlatformTest::SetUp();
        vask::VaskSDK::ResetForTesting();
        vask::VaskUtil::SetMessageSinkForTesting(
            [this](const char* o, const char* m, const char* w) { m_Words.emplace_back(o, m, w); });
        MakeGameWindow();
        LudraAppControllerZQ::Install({"1069", "test-app-key"});
    }
    void TearDown() override
    {
        LudraAppControllerZQ::UninstallForTesting();
        vask::VaskUtil::SetMessageSinkForTesting(nullptr);
        vask::VaskSDK::ResetForTesting();
        TarnwelPlatformTest::TearDown();
    }
    // The controller's launch with the hooks around it.
    std::vector<std::string> Launch()
    {
        std::vector<std::string> order;
        LudraAppController::LaunchWithHooks([&] {
            order.push_back(vask::VaskSDK::delegate() == LudraAppControllerZQ::Installed() ? "launch, delegate set"
                                                                                             : "launch");
            order.push_back(SentTags().empty() ? "nothing sent" : "sent");
            return true;
        });
        return order;
    }
    static UserInfomation Member(const char* name, const char* mid, const char* token)
    {
        UserInfomation user;
        if (name != nullptr)
            user.userName = name;
        user.mid = mid;
        user.token = token;
        return user;
    }
    static std::string Take(char* text)
    {
        std::string copy = text != nullptr ? text : "<null>";
        std::free(text);
        return copy;
    }
    std::vector<Word> m_Words;
};

// The delegate is set before the engine starts; after it the platform is
// configured and initialising, and the glue hears its login and logout.
TEST_F(LudraAppControllerZQTest, TheLaunchSetsTheDelegateFirstAndConfiguresThePlatformAfter)
{
    EXPECT_EQ(Launch(), (std::vector<std::string> {"launch, delegate set", "nothing sent"}));
    ZQPlatform& platform = ZQPlatform::shared();
    EXPECT_EQ(platform.appId, "1069");
    EXPECT_EQ(platform.serverId, "1");
    EXPECT_EQ(platform.ZQScreenOrientation(), 24u);
    EXPECT_EQ(platform.assistivePosition, 3);
    EXPECT_FALSE(platform.ZQtouchShouldHidden);
    EXPECT_EQ(platform.appScheme, "ZQPlatformSDK4.1");
    EXPECT_EQ(SentTags(), std::vector<int> {1027});

    // The platform's login reaches the bridge as (token, member, name).
    platform.setUserInformation(Member("ann", "9001", "tok-1"));
    vask::_init(LudraLiterals::kVaskHubName, LudraLiterals::kVaskMessageName);
    NotificationCenter::DefaultCenter().Post(kZQPlatformLoginResultNotification, &*platform.userInfomation);
    NotificationCenter::DefaultCenter().Post(kZQPlatformLoginResultNotification, &*platform.userInfomation);
    EXPECT_EQ(Take(vask::_getSessionID()), "tok-1");
    EXPECT_EQ(Take(vask::_getUserID()), "9001");
    EXPECT_EQ(Take(vask::_getAccount()), "ann");
    NotificationCenter::DefaultCenter().Post(kZQPlatformLogoutResultNotification, nullptr);
    EXPECT_EQ(Take(vask::_getAccount()), "<null>");
    EXPECT_EQ(m_Words, (std::vector<Word> {{LudraLiterals::kVaskHubName, LudraLiterals::kVaskMessageName, LudraLiterals::kVaskInitSucceed},
                                          {LudraLiterals::kVaskHubName, LudraLiterals::kVaskMessageName, LudraLiterals::kVaskLoginSucceed},
                                          {LudraLiterals::kVaskHubName, LudraLiterals::kVaskMessageName, LudraLiterals::kVaskLoginSucceed},
                                          {LudraLiterals::kVaskHubName, LudraLiterals::kVaskMessageName, LudraLiterals::kVaskLogoutSucceed}}));
}

// The scripts' _init is answered at once, before the platform's own
// initialisation; a login asked for then runs once that arrives.
TEST_F(LudraAppControllerZQTest, ALoginBeforeThePlatformsInitialisationWaitsForIt)
{
    Launch();
    vask::_init(LudraLiterals::kVaskHubName, LudraLiterals::kVaskMessageName);
    EXPECT_TRUE(vask::_isInited());
    ZQUtil::setIsAutoLogin(false);
    m_Sent.clear();
    vask::_login();
    EXPECT_TRUE(ZQUtil::isAutoLogin());
    EXPECT_TRUE(m_Sent.empty());
    EXPECT_TRUE(LudraAppControllerZQ::Installed()->loginWaitsForInitialisation());
    NotificationCenter::DefaultCenter().Post(kZQPlatformSDKInitNotification, nullptr);
    EXPECT_EQ(SentTags(), std::vector<int> {1033}) << "the login's announcements";
    NotificationCenter::DefaultCenter().Post(kZQPlatformSDKInitNotification, nullptr);
    EXPECT_EQ(SentTags(), std::vector<int> {1033}) << "once";

    // From now on a login runs at once, and a logout reaches the platform.
    ZQPlatform::shared().isRequestedNotice = false;
    vask::_login();
    EXPECT_EQ(SentTags(), (std::vector<int> {1033, 1033}));
    ZQPlatform::shared().setUserInformation(Member(nullptr, "9001", "tok-1"));
    vask::_logout();
    EXPECT_FALSE(ZQPlatform::shared().ZQCheckLoginStatus());
}
