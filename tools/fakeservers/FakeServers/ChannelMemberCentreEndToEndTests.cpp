// The member centre end to end against the channel fake on 127.0.0.1,
// through the SDK's own transport: after the login the assistant's name
// item opens the member home page in the web container, whose page copies
// an order code and whose menu shows the three new messages; then the
// account-safety menu of an account with a bound phone and a question
// leads through the chooser and the phone check to the password change and
// back to its root. No log line holds the token, the member home page's
// address, the code or the passwords.
#include <gtest/gtest.h>

#include "Platform/Native/UIKit/DropDownMenu.h"
#include "TarnwelSDK/Controller/MemberCenter/AccountSafeViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/ChangePwdViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/ChooseVerifyMethodViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/PhoneCodeForm.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouchMenuViewController.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/tools/fakeservers/FakeServers/ChannelFakeTestSupport.h"
#include "Tests/vask/zuv/FrameTestServer.h"

using namespace tarnwel;

class ChannelMemberCentreEndToEndTest : public ChannelFakeTest
{
protected:
    void SetUp() override
    {
        ChannelFakeTest::SetUp();
        vask::zuv::testing::RegisterEnvelopes();
        StartChannel("channel-member-centre.txt");
        Listen({kZQPlatformSDKInitNotification, kZQPlatformLoginResultNotification});
    }
    void TearDown() override
    {
        ZQUtil::setMemberCenterInfomation(std::nullopt);
        ChannelFakeTest::TearDown();
    }
    static std::string LastBox()
    {
        return ProgressOverlay::History().empty() ? std::string() : ProgressOverlay::History().back().labelText;
    }
    static void Tap(UIButton* button) { button->SendActionsForControlEvents(UIControlEventTouchUpInside); }
};

TEST_F(ChannelMemberCentreEndToEndTest, TheHomePageItsBridgeAndTheAccountSafetyChain)
{
    ZQPlatform& platform = ZQPlatform::shared();
    platform.appId = "1069";
    platform.appKey = "test-app-key";
    platform.serverId = "1";
    platform.submitInit();
    ASSERT_TRUE(WaitUntil([&] { return Heard(kZQPlatformSDKInitNotification) == 1; }));
    platform.setZQAssistiveTouchHidden(false);
    ZQUtil::saveMidUserName(std::string("9001"), std::string("ann"));
    ZQUtil::saveMidPassword(std::string("9001"), std::string("emi-1"));
    platform.setIsAutoLogin(true);
    platform.ZQLogin();
    Settle();
    Run(TarnwelAPI::kLoginDelaySeconds + 0.1);
    ASSERT_TRUE(WaitUntil([&] { return Heard(kZQPlatformLoginResultNotification) == 1; }));
    // The first poll's bubble comes and goes.
    ASSERT_TRUE(WaitUntil([&] { return platform.messageMenu() != nullptr; }));
    ASSERT_TRUE(WaitUntil([&] {
        Run(0.5);
        return platform.messageMenu() == nullptr;
    }));

    // The assistant's name item: the member home page.
    platform.onAssistiveTouch(&platform.zqAssistiveTouch()->assistiveButton());
    ASSERT_TRUE(WaitUntil([] { return Shown<ZQAssistiveTouchMenuViewController>() != nullptr; }));
    Tap(Shown<ZQAssistiveTouchMenuViewController>()->nameButton());
    ASSERT_TRUE(WaitUntil([this] {
        Run(0.05);
        return Shown<EmbeddedWebpageViewController>() != nullptr;
    }));
    EmbeddedWebpageViewController* page = Shown<EmbeddedWebpageViewController>();
    UIWebView& web = *page->webview();
    const std::string home = web.Request().url;
    EXPECT_EQ(home.rfind(m_Channel->SecureBase() + "account/index?", 0), 0u) << home;
    web.SimulateStartLoad();
    web.SimulateFinishLoad();
    EXPECT_EQ(page->titlelable()->text, "账户");
    UIPasteboard::GeneralPasteboard().string.clear();
    EXPECT_FALSE(web.SimulateNavigation(NSURLRequest::WithURL("objc://AB%20CD")));
    EXPECT_EQ(UIPasteboard::GeneralPasteboard().string, "AB CD");
    ASSERT_TRUE(WaitUntil([&] { return page->readingNum() == 3; }));
    page->openMenu(nullptr);
    ASSERT_NE(page->numLable(), nullptr);
    EXPECT_EQ(page->numLable()->text, "3");
    EXPECT_EQ(page->menuButtonImage(), "tqx_menu_open");
    page->openMenu(nullptr);
    page->back(nullptr);
    ASSERT_TRUE(WaitUntil([this] {
        Run(0.1);
        return Shown<EmbeddedWebpageViewController>() == nullptr;
    }));
    Run(1.0);
    Settle();

    // The account-safety chain: chooser, phone check, code, change.
    ZQUtil::setMemberCenterInfomation(
        ParseJson(R"({"bind_mobile":1,"pwd_question":"您的座右铭是什么？","member_num":"13812345678"})").value);
    auto menuScreen = std::make_unique<AccountSafeViewController>();
    menuScreen->setIsInsertByShotCut(true);
    platform.navigationViewController(std::move(menuScreen), false);
    ASSERT_TRUE(WaitUntil([this] {
        Run(0.05);
        return Shown<AccountSafeViewController>() != nullptr;
    }));
    AccountSafeViewController* menu = Shown<AccountSafeViewController>();
    menu->didSelection(menu->infoitems[0], 0);
    Run(0.5);
    auto* chooser = dynamic_cast<ChooseVerifyMethodViewController*>(menu->pushed());
    ASSERT_NE(chooser, nullptr);
    chooser->didSelection("通过已绑定的手机号码", 1);
    Run(0.5);
    auto* check = dynamic_cast<VerifyPhoneFirstViewController*>(chooser->pushed());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->titleLabel()->text, "已绑定的手机号码：138****5678");
    check->phoneNumTextfield()->SetText("13812345678");
    Tap(check->sendSMSButton());
    ASSERT_TRUE(WaitUntil([&] { return check->bindButton()->IsEnabled(); }));
    check->verificationCodeTextfield()->SetText("246810");
    Tap(check->bindButton());
    ASSERT_TRUE(WaitUntil([&] {
        Run(0.05);
        return check->NavigationController()->TopViewController() == check->nextViewController.get();
    }));
    auto* change = dynamic_cast<ChangePwdViewController*>(check->nextViewController.get());
    ASSERT_NE(change, nullptr);
    change->theOldPassworldTextfield()->SetText("oldpass1");
    change->theNewPassworldTextfield()->SetText("newpass2");
    Tap(change->modifyButton());
    ASSERT_TRUE(WaitUntil([] { return LastBox() == "修改成功"; }));
    Run(ChangePwdViewController::kSuccessSeconds + 0.5);
    Settle();
    EXPECT_EQ(menu->NavigationController()->TopViewController(), menu);

    std::vector<std::string> lines = Lines();
    EXPECT_TRUE(AnyLineHolds(lines, "GET open/member/"));
    for (const std::string& line : lines)
        for (const char* secret : {"chtok-8d4e", "account/index", "246810", "oldpass1", "newpass2"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}
