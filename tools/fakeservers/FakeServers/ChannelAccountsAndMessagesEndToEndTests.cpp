// The channel's announcements before the login, end to end against the
// channel fake on 127.0.0.1 through the SDK's own transport: after the
// initialisation the first login fetches them, the dialog shows those not
// ignored one after another, and the last "知道了" brings the login screen.
#include <gtest/gtest.h>

#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/ChannelFakeTestSupport.h"
#include "Tests/FrameTestServer.h"

using namespace tarnwel;

class ChannelAccountsAndMessagesEndToEndTest : public ChannelFakeTest
{
};

TEST_F(ChannelAccountsAndMessagesEndToEndTest, TheAnnouncementsComeBeforeTheLoginScreen)
{
    // The scenario's game part names the game's messages.
    vask::zuv::testing::RegisterEnvelopes();
    StartChannel("channel-accounts.txt");
    bool initialised = false;
    NotificationCenter::DefaultCenter().AddObserver(
        this, [&initialised](const Notification&) { initialised = true; }, kZQPlatformSDKInitNotification);
    ZQUtil::saveIgnoredNoticeID("12");
    ZQPlatform& platform = ZQPlatform::shared();
    platform.appId = "1069";
    platform.appKey = "test-app-key";
    platform.serverId = "1";
    platform.submitInit();
    ASSERT_TRUE(WaitUntil([&] { return initialised; }));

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
    EXPECT_TRUE(WaitUntil([] { return Shown<ZQLoginViewController>() != nullptr; }));
    // Nothing ticked: nothing more is ignored.
    EXPECT_EQ(ZQUtil::getIgnoredNotices(), std::vector<std::string> {"12"});
}
