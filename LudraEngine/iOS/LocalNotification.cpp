/*
 * Passes a script's notification settings and scheduling requests to the platform through engine
 * internal calls. Constructing a notification sets up its native side, the setters then hand over
 * one value at a time, and NotificationServices takes the finished object. Only the fire date is
 * converted on the way; the other values go through unchanged. Destroy releases the native side,
 * either when called directly or through the finaliser.
 */
#include "LudraEngine/iOS/LocalNotification.h"

#include "LudraEngine/InternalCall.h"
#include "LudraEngine/LudraEngineAssembly.h"

namespace LudraEngine::iOS
{
// Called by the constructor, so the native side is requested before a script can use the setters.
void LocalNotification::InitWrapper()
{
    LUDRA_ICALL(fn, void (*)(LocalNotification*), "LudraEngine.iOS.LocalNotification::InitWrapper()");
    fn(this);
}

// Converts to UTC first, because the reference date is in UTC. A tick is 100 nanoseconds, so
// 15000000 ticks past the reference give 1.5 seconds, and dates before it give negative values.
void LocalNotification::set_fireDate(System::DateTime value)
{
    // Seconds since the platform's reference date, fraction kept.
    const int64_t ticks = value.ToUniversalTime().get_Ticks() - m_NSReferenceDateTicks;
    // The cast comes before the division; dividing as integers would drop the fraction of a
    // second.
    SetFireDate(static_cast<double>(ticks) / 10000000.0);
}

// Expects seconds already counted from the reference date, as set_fireDate computes them.
void LocalNotification::SetFireDate(double seconds)
{
    LUDRA_ICALL(fn, void (*)(LocalNotification*, double), "LudraEngine.iOS.LocalNotification::SetFireDate(System.Double)");
    fn(this, seconds);
}

void LocalNotification::set_repeatInterval(CalendarUnit value)
{
    LUDRA_ICALL(fn, void (*)(LocalNotification*, CalendarUnit),
                "LudraEngine.iOS.LocalNotification::set_repeatInterval(LudraEngine.iOS.CalendarUnit)");
    fn(this, value);
}

void LocalNotification::set_repeatCalendar(CalendarIdentifier value)
{
    LUDRA_ICALL(fn, void (*)(LocalNotification*, CalendarIdentifier),
                "LudraEngine.iOS.LocalNotification::set_repeatCalendar(LudraEngine.iOS.CalendarIdentifier)");
    fn(this, value);
}

void LocalNotification::set_alertBody(System::String* value)
{
    LUDRA_ICALL(fn, void (*)(LocalNotification*, System::String*),
                "LudraEngine.iOS.LocalNotification::set_alertBody(System.String)");
    fn(this, value);
}

void LocalNotification::set_hasAction(bool value)
{
    LUDRA_ICALL(fn, void (*)(LocalNotification*, bool), "LudraEngine.iOS.LocalNotification::set_hasAction(System.Boolean)");
    fn(this, value);
}

void LocalNotification::set_applicationIconBadgeNumber(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(LocalNotification*, int32_t),
                "LudraEngine.iOS.LocalNotification::set_applicationIconBadgeNumber(System.Int32)");
    fn(this, value);
}

void LocalNotification::set_soundName(System::String* value)
{
    LUDRA_ICALL(fn, void (*)(LocalNotification*, System::String*),
                "LudraEngine.iOS.LocalNotification::set_soundName(System.String)");
    fn(this, value);
}

// The call is static on the engine side as well, so no instance is passed.
System::String* LocalNotification::get_defaultSoundName()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.iOS.LocalNotification::get_defaultSoundName()");
    return fn();
}

void LocalNotification::Destroy()
{
    LUDRA_ICALL(fn, void (*)(LocalNotification*), "LudraEngine.iOS.LocalNotification::Destroy()");
    fn(this);
}

// Releases through the same Destroy that scripts can call, so one object may reach Destroy twice.
void LocalNotification::Finalize()
{
    FinalizeAfter(this, [this] { Destroy(); });
}

void NotificationServices::ScheduleLocalNotification(LocalNotification* notification)
{
    LUDRA_ICALL(fn, void (*)(LocalNotification*),
                "LudraEngine.iOS.NotificationServices::ScheduleLocalNotification(LudraEngine.iOS.LocalNotification)");
    fn(notification);
}

void NotificationServices::PresentLocalNotificationNow(LocalNotification* notification)
{
    LUDRA_ICALL(fn, void (*)(LocalNotification*),
                "LudraEngine.iOS.NotificationServices::PresentLocalNotificationNow(LudraEngine.iOS.LocalNotification)");
    fn(notification);
}

// Takes no notification because it acts on all of them, unlike the two calls above, which handle
// one object.
void NotificationServices::CancelAllLocalNotifications()
{
    LUDRA_ICALL(fn, void (*)(), "LudraEngine.iOS.NotificationServices::CancelAllLocalNotifications()");
    fn();
}

void NotificationServices::ClearLocalNotifications()
{
    LUDRA_ICALL(fn, void (*)(), "LudraEngine.iOS.NotificationServices::ClearLocalNotifications()");
    fn();
}

// The namespace and name registered here also appear in the signature string of
// set_repeatInterval, so renaming the enum means changing both.
KELTO_DEFINE_ENUM(CalendarUnit, "LudraEngine.dll", "LudraEngine.iOS", "CalendarUnit")
KELTO_DEFINE_ENUM(CalendarIdentifier, "LudraEngine.dll", "LudraEngine.iOS", "CalendarIdentifier")
}  // namespace LudraEngine::iOS

KELTO_DEFINE(LudraEngine::iOS::LocalNotification)
KELTO_DEFINE(LudraEngine::iOS::NotificationServices)
