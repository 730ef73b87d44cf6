// The channel SDK's platform object end to end against the channel fake on
// 127.0.0.1, through the SDK's own transport: the host configures the
// platform, initialises (the notification comes), and logs in with a saved
// account (the login leaves 3.0 s after its banner, on the virtual clock,
// and the host hears the user); then it logs out, logs in with a password
// and out again. No line the SDK or the fake logs holds the password, its
// digest, the login information, the stored value or the token.
#include <gtest/gtest.h>

#include <algorithm>
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "Tests/tools/fakeservers/FakeServers/ChannelFakeTestSupport.h"

using namespace tarnwel;

class ChannelSdkEndToEndTest : public ChannelFakeTest
{
protected:
    void SetUp() override
    {
        ChannelFakeTest::SetUp();
        StartChannel("channel-sdk.txt");
        NotificationCenter& center = NotificationCenter::DefaultCenter();
        for (const char* name : {kZQPlatformSDKInitNotification, kZQPlatformLoginResultNotification,
                                 kZQPlatformLogoutResultNotification})
            center.AddObserver(this, [this](const Notification& n) { m_Heard.push_back({n.name, n.object}); }, name);
    }
    bool WaitToHear(const std::string& name)
    {
        return WaitUntil([&] { return Heard(name); });
    }
    bool Heard(const std::string& name) const
    {
        for (const auto& heard : m_Heard)
            if (heard.first == name)
                return true;
        return false;
    }

    std::vector<std::pair<std::string, const void*>> m_Heard;
};

TEST_F(ChannelSdkEndToEndTest, InitialisesLogsInWithTheSavedAccountAndLogsOut)
{
    // The host's launch order.
    ZQPlatform& platform = ZQPlatform::shared();
    platform.appId = "1069";
    platform.appKey = "test-app-key";
    platform.serverId = "1";
    platform.submitInit();
    platform.setZQScreenOrientation(24);
    platform.setZQAssistiveTouchHidden(false);
    ASSERT_TRUE(WaitToHear(kZQPlatformSDKInitNotification));

    const std::string user = "ann";
    const std::string stored = "emi-1";
    ZQUtil::saveMidUserName(std::string("9001"), user);
    ZQUtil::saveMidPassword(std::string("9001"), stored);
    platform.setIsAutoLogin(true);
    platform.ZQLogin();
    // The announcements first (none), then the automatic login's banner.
    ASSERT_TRUE(WaitUntil([&] { return platform.isLoginingView() != nullptr; }));
    Settle();
    Run(2.9);
    Settle();
    EXPECT_FALSE(Heard(kZQPlatformLoginResultNotification));
    Run(0.2);
    ASSERT_TRUE(WaitToHear(kZQPlatformLoginResultNotification));
    const void* object = nullptr;
    for (const auto& heard : m_Heard)
        if (heard.first == kZQPlatformLoginResultNotification)
            object = heard.second;
    ASSERT_TRUE(platform.ZQReadMemberInfo().has_value());
    EXPECT_EQ(object, &*platform.userInfomation);
    EXPECT_EQ(platform.ZQReadMemberInfo()->mid, std::optional<std::string>("9001"));
    EXPECT_EQ(platform.ZQReadMemberInfo()->token, std::optional<std::string>("channel-token"));
    EXPECT_NE(platform.loginSuccessView(), nullptr);

    platform.ZQLogout();
    EXPECT_TRUE(Heard(kZQPlatformLogoutResultNotification));
    EXPECT_FALSE(platform.ZQReadMemberInfo().has_value());
    Settle();

    // A login with a password, as the login screen starts one.
    const std::string password = "S3cret-pw";
    m_Heard.clear();
    TarnwelAPI::listenTag(1000, &platform, &ZQPlatform::loginResponse);
    TarnwelAPI::Login(user, password, std::nullopt, std::nullopt);
    Run(3.1);
    ASSERT_TRUE(WaitToHear(kZQPlatformLoginResultNotification));
    EXPECT_TRUE(platform.ZQCheckLoginStatus());
    platform.ZQLogout();
    Settle();
    Run(3.1);

    // Nothing with a credential reached the plain listener, nor any log line.
    EXPECT_TRUE(m_Channel->PlainCredentials().empty());
    const std::string info = ZQUtil::getEncriptString(user + "&&" + stored);
    const std::string digest = ZQUtil::sha256(password);
    const std::string passwordInfo = ZQUtil::getEncriptString(user + "&" + digest);
    std::vector<std::string> lines = Lines();
    // The fake saw every request on its secure listener, and said so.
    for (const char* seen : {"secure GET api/common/init", "secure GET api/list_ann", "secure POST api/user/login",
                             "secure POST api/user/logout"})
        EXPECT_TRUE(AnyLineHolds(lines, seen)) << seen;
    for (const std::string& line : lines)
        for (const std::string& secret :
             {stored, std::string("emi-2"), std::string("channel-token"), info, std::string("test-app-key"),
              NSStringEncode::URLEncodedString(info).value_or(info), password, digest, passwordInfo,
              NSStringEncode::URLEncodedString(passwordInfo).value_or(passwordInfo)})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}
