// The scripts' local notifications on the headless application: a wrapper's
// values reach its platform notification, the calendar codes the system
// knows map to their calendars, scheduling, presenting and cancelling go to
// the application, and the received list empties.
#include "PlatformDependent/iPhonePlayer/LocalNotifications.h"

#include "Tests/UIKitTestSupport.h"

namespace
{
class LocalNotificationsTest : public UIKitTest
{
protected:
    void TearDown() override
    {
        ClearLocalNotifications();
        _ios42orNewer = true;
        UIKitTest::TearDown();
    }
};

TEST_F(LocalNotificationsTest, AWrappersValuesReachTheNotificationTheApplicationSchedules)
{
    iPhoneLocalNotification wrapper;
    wrapper.SetFireDate(123.5);
    wrapper.SetAlertBody("Energy is full");
    wrapper.HasAction(false);
    wrapper.SetApplicationIconBadgeNumber(1);
    wrapper.SetSoundName(iPhoneLocalNotification::GetDefaultSoundName());
    wrapper.SetRepeatInterval(16);
    wrapper.Schedule();
    ASSERT_EQ(UIApplication::Shared().scheduledLocalNotifications.size(), 1u);
    const UILocalNotification& scheduled = UIApplication::Shared().scheduledLocalNotifications[0];
    EXPECT_EQ(scheduled.fireDate, 123.5);
    EXPECT_EQ(scheduled.alertBody, "Energy is full");
    EXPECT_FALSE(scheduled.hasAction);
    EXPECT_EQ(scheduled.soundName, UILocalNotificationDefaultSoundName);
    EXPECT_EQ(scheduled.repeatInterval, 16u);

    wrapper.SetAlertBody(nullptr);
    wrapper.SetSoundName(nullptr);
    EXPECT_FALSE(wrapper.Notification().alertBody.has_value());
    EXPECT_FALSE(wrapper.Notification().soundName.has_value());
    EXPECT_EQ(UIApplication::Shared().scheduledLocalNotifications[0].alertBody, "Energy is full") << "a copy was scheduled";
}

TEST_F(LocalNotificationsTest, TheCalendarCodesTheSystemKnowsMapToTheirCalendars)
{
    struct Case
    {
        const char* version;
        int32_t code;
        const char* calendar;  // "" : unchanged
    };
    for (const Case& c : {Case{"8.0", 0, NSGregorianCalendar}, Case{"8.0", 2, NSChineseCalendar},
                          Case{"8.0", 10, NSISO8601Calendar}, Case{"8.0", 11, ""}, Case{"8.0", -1, ""},
                          Case{"3.2", 6, NSJapaneseCalendar}, Case{"3.2", 7, ""}, Case{"4.0", 7, NSRepublicOfChinaCalendar}})
    {
        UseDevice(c.version, UIUserInterfaceIdiomPhone, 320, 480);
        iPhoneLocalNotification wrapper;
        wrapper.SetRepeatCalendar(c.code);
        EXPECT_EQ(wrapper.Notification().repeatCalendar, c.calendar) << c.version << " " << c.code;
    }
}

TEST_F(LocalNotificationsTest, PresentingAppliesTheBadgeAndCancellingNeedsTheSystemsList)
{
    UIApplication& application = UIApplication::Shared();
    iPhoneLocalNotification reminder;
    reminder.SetApplicationIconBadgeNumber(1);
    reminder.PresentNow();
    EXPECT_EQ(application.applicationIconBadgeNumber, 1);
    EXPECT_EQ(application.presentedLocalNotifications.size(), 1u);
    iPhoneLocalNotification clearer;
    clearer.SetApplicationIconBadgeNumber(-1);
    clearer.PresentNow();
    EXPECT_EQ(application.applicationIconBadgeNumber, 0) << "a negative number clears the badge";

    reminder.Schedule();
    _ios42orNewer = false;
    iPhoneLocalNotification::CancelAll();
    EXPECT_EQ(application.scheduledLocalNotifications.size(), 1u) << "before 4.2 the system keeps no list";
    _ios42orNewer = true;
    iPhoneLocalNotification::CancelAll();
    EXPECT_TRUE(application.scheduledLocalNotifications.empty());
}

TEST_F(LocalNotificationsTest, ReceivedNotificationsAreKeptInOrderUntilCleared)
{
    ClearLocalNotifications();
    UILocalNotification first;
    first.alertBody = "first";
    UILocalNotification second;
    second.alertBody = "second";
    iphone::OnProcessLocalNotification(first);
    iphone::OnProcessLocalNotification(second);
    ASSERT_EQ(iphone::gLocalNotifications.size(), 2u);
    EXPECT_EQ(iphone::gLocalNotifications[1]->Notification().alertBody, "second");
    ClearLocalNotifications();
    EXPECT_TRUE(iphone::gLocalNotifications.empty());
}
}  // namespace
