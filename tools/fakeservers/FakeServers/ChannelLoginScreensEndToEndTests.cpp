// The channel SDK's login and registration screens end to end against the
// channel fake on 127.0.0.1, through the SDK's own transport: the player
// types an account into the login box (the login leaves 3.0 s after its
// banner, on the virtual clock), logs out, then registers a phone account
// through the code step, whose success logs the new account in. No line the
// SDK or the fake logs holds the password, the code or a stored value, and
// no credential reaches the plain listener.
#include <gtest/gtest.h>

#include <algorithm>

#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "TarnwelSDK/Controller/Login/ZQRegisterSuccessVC.h"
#include "TarnwelSDK/Controller/Login/ZQRegisterVC.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "Tests/tools/fakeservers/FakeServers/ChannelFakeTestSupport.h"

using namespace tarnwel;

class ChannelLoginScreensEndToEndTest : public ChannelFakeTest
{
protected:
    void SetUp() override
    {
        ChannelFakeTest::SetUp();
        LoginBoxView::ForgetLastUsernameForTesting();
        StartChannel("channel-login-screens.txt");
        Listen({kZQPlatformSDKInitNotification, kZQPlatformLoginResultNotification,
                                 kZQPlatformRigisterNotification});
    }
    void TearDown() override
    {
        if (UIResponder* responder = UIResponder::FirstResponder())
            responder->ResignFirstResponder();
        LoginBoxView::ForgetLastUsernameForTesting();
        ChannelFakeTest::TearDown();
    }
    static bool NothingPresented()
    {
        return ZQPlatform::shared().rootViewController()->PresentedViewController() == nullptr;
    }
};

TEST_F(ChannelLoginScreensEndToEndTest, TheBoxLogsInAndARegistrationLogsTheNewAccountIn)
{
    ZQPlatform& platform = ZQPlatform::shared();
    platform.appId = "1069";
    platform.appKey = "test-app-key";
    platform.serverId = "1";
    platform.submitInit();
    ASSERT_TRUE(WaitUntil([&] { return Heard(kZQPlatformSDKInitNotification) > 0; }));

    // The announcements (none), then the login screen: nobody is saved.
    platform.ZQLogin();
    ASSERT_TRUE(WaitUntil([] { return Shown<ZQLoginViewController>() != nullptr; }));
    LoginBoxView* box = Shown<ZQLoginViewController>()->loginBoxView();
    const std::string user = "ann";
    const std::string password = "S3cret-pw";
    box->usernameTextField()->SetText(user);
    box->passwordTextField()->SetText(password);
    box->loginButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_NE(platform.isLoginingView(), nullptr);
    Run(3.1);
    ASSERT_TRUE(WaitUntil([&] { return Heard(kZQPlatformLoginResultNotification) == 1; }));
    EXPECT_EQ(platform.ZQReadMemberInfo()->mid, std::optional<std::string>("9001"));
    EXPECT_TRUE(WaitUntil(&NothingPresented));
    platform.ZQLogout();
    ASSERT_TRUE(WaitUntil([] { return !ZQPlatform::shared().ZQCheckLoginStatus(); }));
    Run(3.1);

    // A phone registration from the same box.
    ZQUtil::setIsAutoLogin(false);
    platform.ZQLogin();
    ASSERT_TRUE(WaitUntil([] { return Shown<ZQLoginViewController>() != nullptr; }));
    Shown<ZQLoginViewController>()->loginBoxView()->registerButton()->SendActionsForControlEvents(
        UIControlEventTouchUpInside);
    ASSERT_TRUE(WaitUntil([] { return Shown<ZQRegisterVC>() != nullptr; }));
    ZQRegisterVC* registration = Shown<ZQRegisterVC>();
    const std::string phone = "13800000000";
    const std::string newPassword = "Neo2pass";
    const std::string code = "493817";
    registration->usernameTextField()->SetText(phone);
    registration->passwordTextField()->SetText(newPassword);
    registration->registerButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(WaitUntil([] { return Shown<ZQRegisterSuccessVC>() != nullptr; }));
    ZQRegisterSuccessVC* step = Shown<ZQRegisterSuccessVC>();
    EXPECT_FALSE(step->btnRequestCaptcha()->IsEnabled());
    step->validateCodeTextField()->SetText(code);
    step->loginButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(WaitUntil([&] { return Heard(kZQPlatformRigisterNotification) == 1; }));
    EXPECT_EQ(ZQUtil::lastUserInformation(), (Entry {{"mid", "7001"}, {"pass", "emi-reg"}}));
    // The new account logs in as a saved one, 3.0 s after its banner.
    ASSERT_NE(platform.isLoginingView(), nullptr);
    EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams.at("username"), "7001");
    Run(3.1);
    ASSERT_TRUE(WaitUntil([&] { return Heard(kZQPlatformLoginResultNotification) == 2; }));
    EXPECT_TRUE(WaitUntil(&NothingPresented));

    EXPECT_TRUE(m_Channel->PlainCredentials().empty());
    std::vector<std::string> lines = Lines();
    for (const char* seen : {"secure POST api/user/login", "secure GET api/user/checkRegAccountValid",
                             "secure GET api/common/sendSms", "secure GET api/user/verifyRegisterAccount"})
        EXPECT_TRUE(AnyLineHolds(lines, seen)) << seen;
    const std::string digest = ZQUtil::sha256(password);
    for (const std::string& line : lines)
        for (const std::string& secret : {password, digest, newPassword, code, std::string("emi-2"),
                                          std::string("emi-reg"), std::string("channel-token"),
                                          std::string("reg-token"), std::string("test-app-key")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}
