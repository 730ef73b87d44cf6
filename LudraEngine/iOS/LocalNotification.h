// The device's local notifications as scripts see them: a notification to
// be shown at a date (possibly repeating) with its alert, action button,
// sound and badge number, whose native side the platform layer holds, and
// the services that schedule, present, cancel and clear them.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/DateTime.h"
#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine::iOS
{
// The platform's calendar-unit bits, handed over unchanged.
enum class CalendarUnit : int32_t
{
    Era = 2,
    Year = 4,
    Month = 8,
    Day = 16,
    Hour = 32,
    Minute = 64,
    Second = 128,
    Week = 256,
    Weekday = 512,
    WeekdayOrdinal = 1024,
    Quarter = 2048,
};
KELTO_ENUM(CalendarUnit)

enum class CalendarIdentifier : int32_t
{
    GregorianCalendar = 0,
    BuddhistCalendar = 1,
    ChineseCalendar = 2,
    HebrewCalendar = 3,
    IslamicCalendar = 4,
    IslamicCivilCalendar = 5,
    JapaneseCalendar = 6,
    RepublicOfChinaCalendar = 7,
    PersianCalendar = 8,
    IndianCalendar = 9,
    ISO8601Calendar = 10,
};
KELTO_ENUM(CalendarIdentifier)

class LocalNotification : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { InitWrapper(); }
    KELTO_METHOD_DECL(void, Finalize, ()) override;

    // Write-only, as the platform's notification is read by the system alone.
    KELTO_METHOD_DECL(void, set_fireDate, (System::DateTime value));
    KELTO_METHOD_DECL(void, set_repeatInterval, (CalendarUnit value));
    KELTO_METHOD_DECL(void, set_repeatCalendar, (CalendarIdentifier value));
    KELTO_METHOD_DECL(void, set_alertBody, (System::String* value));
    KELTO_METHOD_DECL(void, set_hasAction, (bool value));
    KELTO_METHOD_DECL(void, set_applicationIconBadgeNumber, (int32_t value));
    KELTO_METHOD_DECL(void, set_soundName, (System::String* value));
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, defaultSoundName, ;)
    // Frees the native notification; nothing once freed.
    KELTO_METHOD_DECL(void, Destroy, ());

    // Ticks of 2001-01-01 00:00:00 UTC, the platform's reference date.
    KELTO_LITERAL(int64_t, m_NSReferenceDateTicks, 631139040000000000);
    KELTO_MEMBER(void*, notificationWrapper, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    KELTO_METHOD_DECL(void, InitWrapper, ());
    KELTO_METHOD_DECL(void, SetFireDate, (double seconds));
};

class NotificationServices : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // A null notification raises NullReferenceException.
    KELTO_METHOD_DECL(static void, ScheduleLocalNotification, (LocalNotification * notification));
    KELTO_METHOD_DECL(static void, PresentLocalNotificationNow, (LocalNotification * notification));
    KELTO_METHOD_DECL(static void, CancelAllLocalNotifications, ());
    // The notifications received while the application ran.
    KELTO_METHOD_DECL(static void, ClearLocalNotifications, ());
};
}  // namespace LudraEngine::iOS
