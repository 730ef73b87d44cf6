#include "PlatformDependent/iPhonePlayer/LocalNotifications.h"

#include "Platform/Native/UIKit/UIKit.h"

namespace
{
// The calendars by code; the last four came with system 4.0. Looked up at
// each call, which answers as a table made at start-up would: the device's
// version does not change while the system runs.
const char* CalendarOf(int32_t code)
{
    static const char* const calendars[] = {NSGregorianCalendar, NSBuddhistCalendar, NSChineseCalendar,
                                            NSHebrewCalendar, NSIslamicCalendar, NSIslamicCivilCalendar,
                                            NSJapaneseCalendar, NSRepublicOfChinaCalendar, NSPersianCalendar,
                                            NSIndianCalendar, NSISO8601Calendar};
    constexpr int32_t kBefore40 = 7;
    const int32_t known = UIDevice::CurrentDevice().SystemVersionNumber() >= 4.0f ? 11 : kBefore40;
    return code >= 0 && code < known ? calendars[code] : nullptr;
}
}  // namespace

iPhoneLocalNotification::iPhoneLocalNotification() : m_Notification(std::make_unique<UILocalNotification>()) {}

iPhoneLocalNotification::iPhoneLocalNotification(const UILocalNotification& notification)
    : m_Notification(std::make_unique<UILocalNotification>(notification))
{
}

iPhoneLocalNotification::~iPhoneLocalNotification() = default;

void iPhoneLocalNotification::SetFireDate(double seconds)
{
    m_Notification->fireDate = seconds;
}

void iPhoneLocalNotification::SetRepeatInterval(uint32_t units)
{
    m_Notification->repeatInterval = units;
}

void iPhoneLocalNotification::SetRepeatCalendar(int32_t code)
{
    if (const char* calendar = CalendarOf(code))
        m_Notification->repeatCalendar = calendar;
}

void iPhoneLocalNotification::SetAlertBody(const char* utf8)
{
    if (utf8 != nullptr)
        m_Notification->alertBody = utf8;
    else
        m_Notification->alertBody.reset();
}

void iPhoneLocalNotification::HasAction(bool hasAction)
{
    m_Notification->hasAction = hasAction;
}

void iPhoneLocalNotification::SetApplicationIconBadgeNumber(int32_t number)
{
    m_Notification->applicationIconBadgeNumber = number;
}

void iPhoneLocalNotification::SetSoundName(const char* utf8)
{
    if (utf8 != nullptr)
        m_Notification->soundName = utf8;
    else
        m_Notification->soundName.reset();
}

const char* iPhoneLocalNotification::GetDefaultSoundName()
{
    return UILocalNotificationDefaultSoundName;
}

void iPhoneLocalNotification::Schedule()
{
    UIApplication::Shared().ScheduleLocalNotification(*m_Notification);
}

void iPhoneLocalNotification::PresentNow()
{
    UIApplication::Shared().PresentLocalNotificationNow(*m_Notification);
}

void iPhoneLocalNotification::CancelAll()
{
    UIApplication& application = UIApplication::Shared();
    if (application.AnswersScheduledLocalNotifications())
        application.CancelAllLocalNotifications();
}

namespace iphone
{
std::vector<std::unique_ptr<iPhoneLocalNotification>> gLocalNotifications;

void OnProcessLocalNotification(const UILocalNotification& notification)
{
    gLocalNotifications.push_back(std::make_unique<iPhoneLocalNotification>(notification));
}
}  // namespace iphone

void ClearLocalNotifications()
{
    for (std::unique_ptr<iPhoneLocalNotification>& received : iphone::gLocalNotifications)
        received.reset();
    iphone::gLocalNotifications.clear();
}
