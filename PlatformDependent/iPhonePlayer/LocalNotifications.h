// The native side of the scripts' local notifications: a wrapper that owns
// one platform notification and hands it to the application to schedule or
// present, and the list of notifications the application received while it
// ran; beside them the remote notifications, the device token and the
// registration error the application delegate receives. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// A remote notification read from its payload, the JSON text of a
// dictionary as the push service delivers it. The payload is outside data:
// at most kMaxPayloadBytes of text, kMaxEntries top-level entries (later
// ones are not read) and kMaxDepth levels of nesting; a payload beyond the
// text or depth bound, or one that is not a dictionary, is refused. The
// "aps" dictionary gives the alert, badge and sound; a field of the wrong
// kind keeps its default. Every other top-level entry is kept as its JSON
// text in the user information.
class iPhoneRemoteNotification
{
public:
    static constexpr size_t kMaxPayloadBytes = 4096;
    static constexpr size_t kMaxEntries = 64;
    static constexpr int kMaxDepth = 8;
    static constexpr size_t kMaxDeviceTokenBytes = 256;

    // Null with a warning when the payload is refused.
    static std::unique_ptr<iPhoneRemoteNotification> Parse(std::string_view payload);

    const std::string& AlertBody() const { return m_AlertBody; }
    bool HasAction() const { return m_HasAction; }
    int32_t BadgeNumber() const { return m_BadgeNumber; }
    const std::string& SoundName() const { return m_SoundName; }
    // Absent until the payload has an entry besides "aps".
    const std::optional<std::map<std::string, std::string>>& UserInfo() const { return m_UserInfo; }

    // The last device token (bytes) and registration error text.
    static std::optional<std::string> m_DeviceToken;
    static std::string m_Error;

private:
    std::string m_AlertBody;
    bool m_HasAction = true;
    int32_t m_BadgeNumber = 0;
    std::string m_SoundName;
    std::optional<std::map<std::string, std::string>> m_UserInfo;

    friend struct RemotePayloadReader;
};

namespace iphone
{
// Received notifications, in arrival order.
extern std::vector<std::unique_ptr<iPhoneLocalNotification>> gLocalNotifications;
void OnProcessLocalNotification(const UILocalNotification& notification);

// Received remote notifications, in arrival order; nothing removes them.
extern std::vector<std::unique_ptr<iPhoneRemoteNotification>> gRemoteNotifications;
void OnProcessRemoteNotification(std::string_view payload);
// A token above kMaxDeviceTokenBytes is refused with a warning.
void OnProcessDeviceToken(std::string_view bytes);
// Null or empty: the error had no description.
void OnProcessRemoteNotificationError(const char* localizedDescription);
}  // namespace iphone

// Deletes the received notifications front to back.
void ClearLocalNotifications();
