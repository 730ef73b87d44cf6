/*
 * Drives the settings dialog through taps, as a player would, and checks its flags, the stored
 * values and the layout. The fixture prepares a game window and a logged-in member, opens the
 * dialog through ZQPlatform and finds it again with Presented. Helpers tap a row, look up a switch
 * by tag and read a stored setting. The main queue is run between an action and the checks that
 * depend on it, because page changes and closing take time.
 */
#include <gtest/gtest.h>

#include "TarnwelSDK/Controller/MemberCenter/MemberCenterScreens.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"

using namespace tarnwel;

namespace
{
class SettingsTest : public TarnwelPlatformTest
{
protected:
    void SetUp() override
    {
        TarnwelPlatformTest::SetUp();
        MakeGameWindow();
        LogInMember();
    }
    // As the assistant's menu opens it.
    SettingViewController* Open()
    {
        // Ownership passes to the platform, so a test works with the raw pointer found afterwards
        // and must not use it once the dialog is closed.
        ZQPlatform::shared().navigationViewController(std::make_unique<SettingViewController>(), false);
        Run(0.1);
        return Presented<SettingViewController>();
    }
    static void TapRow(UITableView* table, int row)
    {
        // Laid out first so that the row exists to be tapped; the half second afterwards lets the
        // animated page change finish.
        table->LayoutIfNeeded();
        table->SimulateTapOnRow({0, row});
        MainQueue::Get().RunUntil(MainQueue::Get().Now() + 0.5);
    }
    static CHSwitchButton* Switch(SettingViewController& dialog, int tag)
    {
        dialog.tvMainOptions()->LayoutIfNeeded();
        // Null when no view has the tag or the view is not a CHSwitchButton.
        return dynamic_cast<CHSwitchButton*>(dialog.tvMainOptions()->ViewWithTag(tag));
    }
    static std::string Stored(const char* key)
    {
        // The suffix completes the key: "kSysMsgTypeShow_" is read as "kSysMsgTypeShow_9001".
        return NSUserDefaults::StandardUserDefaults().StringForKey(std::string(key) + "9001");
    }
};
}  // namespace

// "完全隐藏" and "确定": the floating button goes at once and both kinds of
// messages are stored off, whatever the switches show.
TEST_F(SettingsTest, HidingTheButtonTurnsBothMessagesOff)
{
    ZQPlatform::shared().platformWindow();
    // Shown first, so that the hidden state at the end can only come from the dialog.
    ZQPlatform::shared().setZQAssistiveTouchHidden(false);
    ASSERT_FALSE(ZQPlatform::shared().zqAssistiveTouch()->IsHidden());
    SettingViewController* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isATHidden);
    TapRow(dialog->tvMainOptions(), 0);
    EXPECT_GT(dialog->scrollview()->ContentOffset().x, 0);
    TapRow(dialog->tvATOptions(), 2);
    EXPECT_EQ(dialog->scrollview()->ContentOffset().x, 0);
    EXPECT_TRUE(dialog->isATHidden);
    dialog->tvMainOptions()->LayoutIfNeeded();
    EXPECT_EQ(static_cast<UILabel*>(dialog->tvMainOptions()->ViewWithTag(100))->text, "完全隐藏");
    // The flag keeps the player's choice; the off state is worked out as the settings are stored.
    EXPECT_TRUE(dialog->sysMsgShow);
    dialog->btnConfirm()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Run(0.5);
    EXPECT_TRUE(ZQPlatform::shared().ZQtouchShouldHidden);
    ASSERT_NE(ZQPlatform::shared().zqAssistiveTouch(), nullptr);
    EXPECT_TRUE(ZQPlatform::shared().zqAssistiveTouch()->IsHidden());
    EXPECT_EQ(Stored("kSysMsgTypeShow_"), "0");
    EXPECT_EQ(Stored("kActionMsgTypeShow_"), "0");
    EXPECT_EQ(Presented<SettingViewController>(), nullptr);
}

// "游戏中" with only the activity switch on: "0" and "1" stored, the next
// list asks for type "3". Switch states survive a trip to page 2.
TEST_F(SettingsTest, TheSwitchesAreStoredAndSteerTheNextList)
{
    SettingViewController* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CHSwitchButton* system = Switch(*dialog, SettingViewController::kSystemSwitchTag);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isOn());
    system->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Run(0.5);
    EXPECT_FALSE(dialog->sysMsgShow);
    TapRow(dialog->tvMainOptions(), 0);
    // Cancel leaves page 2 without touching isATHidden or the switches.
    dialog->btnCancel()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Run(0.5);
    EXPECT_EQ(dialog->scrollview()->ContentOffset().x, 0);
    TapRow(dialog->tvMainOptions(), 0);
    TapRow(dialog->tvATOptions(), 1);
    // The option tap reloaded the table, so the switches are looked up anew instead of through the
    // earlier pointer.
    EXPECT_FALSE(Switch(*dialog, SettingViewController::kSystemSwitchTag)->isOn());
    EXPECT_TRUE(Switch(*dialog, SettingViewController::kActivitySwitchTag)->isOn());
    dialog->btnConfirm()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Run(0.5);
    EXPECT_FALSE(ZQPlatform::shared().ZQtouchShouldHidden);
    EXPECT_EQ(Stored("kSysMsgTypeShow_"), "0");
    EXPECT_EQ(Stored("kActionMsgTypeShow_"), "1");
    // Drops the requests sent so far, so the single one counted below comes from loading the
    // messages view.
    m_Sent.clear();
    SystemMessagesController messages;
    messages.View();
    ASSERT_EQ(m_Sent.size(), 1u);
    EXPECT_EQ(m_Sent[0].parameters.Find("msg_type")->string(), "3");
}

// The panel by orientation, and page 2 kept through a rotation.
TEST_F(SettingsTest, ThePanelFollowsTheOrientation)
{
    UIApplication::Shared().SetStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    EXPECT_NEAR(SettingPanelSize().width, 320.6, 0.05);
    EXPECT_NEAR(SettingPanelSize().height, 212.9, 0.05);
    UIApplication::Shared().SetStatusBarOrientation(UIInterfaceOrientationPortrait);
    EXPECT_NEAR(SettingPanelSize().width, 281.6, 0.05);
    EXPECT_NEAR(SettingPanelSize().height, 215.3, 0.05);

    SettingViewController* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    TapRow(dialog->tvMainOptions(), 0);
    ZQPlatform::shared().setZQScreenOrientation(30);
    ASSERT_TRUE(UIApplication::Shared().RotateInterface(UIInterfaceOrientationLandscapeRight, 0));
    Run(0.5);
    EXPECT_NEAR(dialog->backView()->Frame().width, 320.6, 0.05);
    // On a screen 568 points wide the panel starts at (568 - 320.6) / 2 = 123.7.
    EXPECT_NEAR(dialog->backView()->Frame().x, (568 - 320.6) / 2, 0.05);
    // The page width grows from 281.6 - 48 = 233.6 to 320.6 - 48 = 272.6, and page 2's offset must
    // follow it.
    EXPECT_EQ(dialog->scrollview()->ContentOffset().x, dialog->scrollview()->Frame().width);
}
