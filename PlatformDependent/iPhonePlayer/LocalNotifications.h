// The native side of the scripts' local notifications: a wrapper that owns
// one platform notification and hands it to the application to schedule or
// present, and the list of notifications the application received while it
// ran. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct UILocalNotification;

class iPhoneLocalNotification
{
public:
    // A new platform notification.
    iPhoneLocalNotification();
    // A copy of a delivered one.
    explicit iPhoneLocalNotification(const UILocalNotification& notification);
    ~iPhoneLocalNotification();
    iPhoneLocalNotification(const iPhoneLocalNotification&) = delete;
    iPhoneLocalNotification& operator=(const iPhoneLocalNotification&) = delete;

    // Seconds since 2001-01-01 00:00:00 UTC.
    void SetFireDate(double seconds);
    // Calendar-unit bits, as the platform takes them.
    void SetRepeatInterval(uint32_t units);
    // The calendar of a code 0 to 10 (7 to 10 only from system 4.0 on); any
    // other code changes nothing.
    void SetRepeatCalendar(int32_t code);
    // Null clears the text.
    void SetAlertBody(const char* utf8);
    void HasAction(bool hasAction);
    void SetApplicationIconBadgeNumber(int32_t number);
    // Null clears the name.
    void SetSoundName(const char* utf8);
    static const char* GetDefaultSoundName();

    void Schedule();
    void PresentNow();
    // Every scheduled notification, where the system keeps a list of them.
    static void CancelAll();

    const UILocalNotification& Notification() const { return *m_Notification; }

private:
    std::unique_ptr<UILocalNotification> m_Notification;
};

namespace iphone
{
// Received notifications, in arrival order.
extern std::vector<std::unique_ptr<iPhoneLocalNotification>> gLocalNotifications;
void OnProcessLocalNotification(const UILocalNotification& notification);
}  // namespace iphone

// Deletes the received notifications front to back.
void ClearLocalNotifications();
