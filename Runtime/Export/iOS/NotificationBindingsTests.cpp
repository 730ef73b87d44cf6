// The scripts' local notifications through their internal calls to the
// headless application: a notification's date becomes seconds since the
// platform's reference date, its texts and numbers reach the platform's
// notification, scheduling, presenting and cancelling reach the
// application, and a null or freed notification raises.
#include "Runtime/Export/iOS/NotificationBindings.h"

#include <cmath>

#include "LudraEngine/iOS/LocalNotification.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Platform/Native/UIKit/UIKitTestSupport.h"

namespace
{
using LudraEngine::iOS::CalendarIdentifier;
using LudraEngine::iOS::CalendarUnit;
using LudraEngine::iOS::LocalNotification;
using LudraEngine::iOS::NotificationServices;

class NotificationBindingsTest : public UIKitTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, then the script runtime, and registration last, because the
        // internal-call table belongs to a runtime that is already initialised.
        UIKitTest::SetUp();
        LudraEngine::testing::StartScripting();
        RegisterNotificationInternalCalls();
    }
};

// Follows one notification from its script properties to the application's schedule, then reuses
// the same object with a local date and no body.
TEST_F(NotificationBindingsTest, ANotificationsValuesReachTheApplicationsSchedule)
{
    Kelto::Ref<LocalNotification> reminder = Kelto::New<LocalNotification>();
    // 2001-01-02 00:00:01.5 UTC is a day and a second and a half past the reference date.
    reminder->set_fireDate(System::DateTime::Create(2001, 1, 2, 0, 0, 1, 500, System::DateTimeKind::Utc));
    reminder->set_alertBody(Kelto::Str("Energy is full"));
    reminder->set_hasAction(true);
    reminder->set_applicationIconBadgeNumber(1);
    reminder->set_repeatCalendar(CalendarIdentifier::ChineseCalendar);
    reminder->set_repeatInterval(CalendarUnit::Day);
    reminder->set_soundName(LocalNotification::get_defaultSoundName());
    NotificationServices::ScheduleLocalNotification(reminder);
    // An ASSERT, because the next line indexes the first entry and must not run on an empty
    // schedule.
    ASSERT_EQ(UIApplication::Shared().scheduledLocalNotifications.size(), 1u);
    const UILocalNotification& scheduled = UIApplication::Shared().scheduledLocalNotifications[0];
    // One day is 86400 seconds, plus 1 second and 500 milliseconds. The sum is exact in a double,
    // so plain equality works.
    EXPECT_EQ(scheduled.fireDate, 86401.5);
    EXPECT_EQ(scheduled.alertBody, "Energy is full");
    EXPECT_EQ(scheduled.applicationIconBadgeNumber, 1);
    EXPECT_EQ(scheduled.repeatCalendar, NSChineseCalendar);
    // Day is the calendar unit flag 1 << 4, which arrives as 16 after the binding's cast to
    // unsigned.
    EXPECT_EQ(scheduled.repeatInterval, 16u);
    EXPECT_EQ(scheduled.soundName, UILocalNotificationDefaultSoundName);

    // A local date is the same instant in universal time.
    const System::DateTime local = System::DateTime::Create(2026, 12, 18, 18, 30, 0, 0, System::DateTimeKind::Local);
    reminder->set_fireDate(local);
    reminder->set_alertBody(nullptr);
    NotificationServices::ScheduleLocalNotification(reminder);
    // The first entry is still queued, so scheduling the same script object again adds a second
    // entry at index 1.
    const UILocalNotification& second = UIApplication::Shared().scheduledLocalNotifications[1];
    // The subtracted number is the tick count of 2001-01-01 00:00, the reference date. Ticks are
    // 100 nanoseconds long, so dividing by 1e7 gives seconds.
    EXPECT_EQ(second.fireDate, (local.ToUniversalTime().get_Ticks() - 631139040000000000) / 1e7);
    // A null body must arrive as no value at all, not as an empty string.
    EXPECT_FALSE(second.alertBody.has_value());

    NotificationServices::CancelAllLocalNotifications();
    EXPECT_TRUE(UIApplication::Shared().scheduledLocalNotifications.empty());
}

// Covers immediate presentation, where the badge number takes effect at once, and the errors
// raised for null and destroyed notifications.
TEST_F(NotificationBindingsTest, PresentingClearsTheBadgeAndANullOrFreedNotificationRaises)
{
    Kelto::Ref<LocalNotification> shown = Kelto::New<LocalNotification>();
    shown->set_applicationIconBadgeNumber(3);
    NotificationServices::PresentLocalNotificationNow(shown);
    EXPECT_EQ(UIApplication::Shared().applicationIconBadgeNumber, 3);
    Kelto::Ref<LocalNotification> clearer = Kelto::New<LocalNotification>();
    // A badge of -1 is the request to clear: the application's number goes from 3 to 0, not to -1.
    clearer->set_applicationIconBadgeNumber(-1);
    NotificationServices::PresentLocalNotificationNow(clearer);
    EXPECT_EQ(UIApplication::Shared().applicationIconBadgeNumber, 0);
    // Nothing is checked afterwards; the call only has to get through its binding without raising.
    NotificationServices::ClearLocalNotifications();

    EXPECT_THROW(NotificationServices::ScheduleLocalNotification(nullptr), Kelto::ScriptThrow);
    EXPECT_THROW(NotificationServices::PresentLocalNotificationNow(nullptr), Kelto::ScriptThrow);
    clearer->Destroy();
    // The second Destroy finds the pointer already cleared and must do nothing.
    clearer->Destroy();
    // The object itself is not null here, so this goes past the null check and exercises the
    // cleared native pointer.
    EXPECT_THROW(NotificationServices::ScheduleLocalNotification(clearer), Kelto::ScriptThrow) << "freed";
    // Neither the presented notifications nor the rejected ones may leave an entry in the
    // schedule.
    EXPECT_EQ(UIApplication::Shared().scheduledLocalNotifications.size(), 0u);
}
}  // namespace
