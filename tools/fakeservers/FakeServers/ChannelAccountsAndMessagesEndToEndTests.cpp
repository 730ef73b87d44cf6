// Announcements, the account switcher and the system messages end to end,
// against the channel fake on 127.0.0.1 through the SDK's own transport:
// after the initialisation the first login shows the announcements not
// ignored, the last "知道了" brings the login screen, whose switcher lists
// the saved accounts with their own remarks; a card logs in with its
// account number, and the assistant's messages entry opens the list, whose
// unread messages are reported read on leaving. No log line holds the
// stored password, the login information or the token.
#include <gtest/gtest.h>

#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "TarnwelSDK/Controller/Login/UserMsgCell.h"
#include "TarnwelSDK/Controller/MemberCenter/SystemMessagesController.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouchMenuViewController.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQMenuButton.h"
#include "Tests/tools/fakeservers/FakeServers/ChannelFakeTestSupport.h"
#include "Tests/vask/zuv/FrameTestServer.h"

using namespace tarnwel;

class ChannelAccountsAndMessagesEndToEndTest : public ChannelFakeTest
{
protected:
    void SetUp() override
    {
        ChannelFakeTest::SetUp();
        // The scenario's game part names the game's messages.
        vask::zuv::testing::RegisterEnvelopes();
        StartChannel("channel-accounts.txt");
        Listen({kZQPlatformSDKInitNotification, kZQPlatformLoginResultNotification});
    }
    static UserMsgCell* Row(UsersTableController& switcher, int row)
    {
        return dynamic_cast<UserMsgCell*>(switcher.usersTableview()->usersTable()->CellForRowAtIndexPath({0, row}));
    }
};

TEST_F(ChannelAccountsAndMessagesEndToEndTest, AnnouncementsTheSwitcherAndTheMessages)
{
    ZQUtil::saveIgnoredNoticeID("12");
    for (const char* mid : {"9001", "9002"})
    {
        ZQUtil::saveMidPassword(std::string(mid), "emi-stored-" + std::string(mid));
        ZQUtil::saveMidUserName(std::string(mid), "user" + std::string(mid));
    }
    ZQPlatform& platform = ZQPlatform::shared();
    platform.appId = "1069";
    platform.appKey = "test-app-key";
    platform.serverId = "1";
    platform.setIsAutoLogin(false);
    platform.submitInit();
    ASSERT_TRUE(WaitUntil([&] { return Heard(kZQPlatformSDKInitNotification) == 1; }));
    platform.setZQAssistiveTouchHidden(false);

    // The dialog of two, "知道了" twice, then the login screen.
    platform.ZQLogin();
    ASSERT_TRUE(WaitUntil([] { return Shown<NoticeViewController>() != nullptr; }));
    NoticeViewController* dialog = Shown<NoticeViewController>();
    std::vector<std::string> read;
    for (const ZQSystemNoticeInfo& notice : dialog->noticeArray)
        read.push_back(notice.noticeId.value_or(""));
    EXPECT_EQ(read, (std::vector<std::string> {"11", "13"}));
    EXPECT_EQ(dialog->lbTitle()->text, "Server maintenance");
    dialog->btnKnown()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(dialog->lbTitle()->text, "New heroes");
    dialog->btnKnown()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(WaitUntil([] { return Shown<ZQLoginViewController>() != nullptr; }));
    EXPECT_EQ(ZQUtil::getIgnoredNotices(), std::vector<std::string> {"12"});

    // The switcher: both accounts, each with its own remark although the
    // server answered in the other order.
    ZQLoginViewController* login = Shown<ZQLoginViewController>();
    login->loginBoxView()->dropdownButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    auto* switcher = dynamic_cast<UsersTableController*>(login->PresentedViewController());
    ASSERT_NE(switcher, nullptr);
    switcher->usersTableview()->usersTable()->LayoutIfNeeded();
    ASSERT_TRUE(WaitUntil([&] { return switcher->usersTableview()->zqGameMsgArray().size() == 2; }));
    ASSERT_EQ(switcher->usersTableview()->usersTable()->NumberOfRowsInSection(0), 3);
    UserMsgCell* second = nullptr;
    for (int row = 0; row < 2; ++row)
    {
        UserMsgCell* cell = Row(*switcher, row);
        ASSERT_NE(cell, nullptr);
        const std::string mid = cell->mid().value_or("");
        EXPECT_EQ(cell->otherMsg()->text, mid == "9001" ? "main" : "second") << mid;
        EXPECT_EQ(cell->zqMid()->text, "(澜号:" + mid + ")");
        if (mid == "9002")
            second = cell;
    }
    ASSERT_NE(second, nullptr);

    // A tap on 9002: switcher and login screen go, one login with 9002.
    second->cardTap()->SimulateTap();
    Settle();
    EXPECT_EQ(Shown<ZQLoginViewController>(), nullptr);
    Run(TarnwelAPI::kLoginDelaySeconds + 0.1);
    ASSERT_TRUE(WaitUntil([&] { return Heard(kZQPlatformLoginResultNotification) == 1; }));
    EXPECT_EQ(m_Channel->LoginAccounts(), std::vector<std::string> {"9002"});

    // The first poll's bubble comes and goes; then the assistant's menu and
    // its messages entry.
    ASSERT_TRUE(WaitUntil([&] { return platform.messageMenu() != nullptr; }));
    ASSERT_TRUE(WaitUntil([&] {
        Run(0.5);
        return platform.messageMenu() == nullptr;
    }));
    ASSERT_NE(platform.zqAssistiveTouch(), nullptr);
    platform.onAssistiveTouch(&platform.zqAssistiveTouch()->assistiveButton());
    ASSERT_TRUE(WaitUntil([] { return Shown<ZQAssistiveTouchMenuViewController>() != nullptr; }));
    ZQAssistiveTouchMenuViewController* menu = Shown<ZQAssistiveTouchMenuViewController>();
    ASSERT_EQ(menu->bubbleArray().size(), 1u);
    menu->bubbleArray()[0]->SendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(WaitUntil([this] {
        Run(0.05);
        return Shown<SystemMessagesController>() != nullptr;
    }));
    SystemMessagesController* messages = Shown<SystemMessagesController>();
    ASSERT_TRUE(WaitUntil([&] { return messages->messagesArray().size() == 10; }));
    while (UIWebView* web = messages->webview())
    {
        web->SetContentHeight(24);
        web->SimulateFinishLoad();
    }
    EXPECT_FALSE(messages->isLoadingData());
    messages->msgTable()->LayoutIfNeeded();
    ASSERT_NE(messages->headLabel(), nullptr);
    EXPECT_EQ(messages->headLabel()->text, "未读7 / 已读3");
    const std::vector<std::string> unread {"104", "105", "106", "107", "108", "109", "110", "111", "112"};
    EXPECT_EQ(messages->isReadingIDs(), unread);

    // Back reports the nine; their confirmation comes while the dismissed
    // screen still stands, and the cached records read 1.
    messages->backButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    auto readNow = [](const std::string& id) {
        std::optional<JsonValue> record = ReadMessageRecord(id);
        const JsonValue* value = record ? record->Find("read") : nullptr;
        return value != nullptr ? value->Description() : std::string("<none>");
    };
    ASSERT_TRUE(WaitUntil([&] { return readNow("112") == "1"; }));
    for (const std::string& id : unread)
        EXPECT_EQ(readNow(id), "1") << id;
    Run(1.0);
    Settle();
    EXPECT_EQ(Shown<SystemMessagesController>(), nullptr);

    std::vector<std::string> lines = Lines();
    EXPECT_TRUE(AnyLineHolds(lines, "secure POST api/user/getRemark"));
    EXPECT_TRUE(AnyLineHolds(lines, "secure GET api/update_msg_status"));
    for (const std::string& line : lines)
        for (const char* secret : {"chtok-8d4e", "emi-6a0c", "emi-stored-9002", "info="})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}
