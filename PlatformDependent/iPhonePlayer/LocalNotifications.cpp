/*
 * Wraps the system's local notifications for filling in and scheduling, and collects the local and
 * remote notifications that the application receives. Each local wrapper owns its own
 * UILocalNotification, which the setters change and Schedule or PresentNow hands to the
 * application. Received local notifications are copied onto one global list. Remote payloads are
 * parsed from JSON under limits on size, nesting and entry count, and join a second list only if
 * accepted. The device token and the last registration error are kept in static fields.
 */
#include "PlatformDependent/iPhonePlayer/LocalNotifications.h"

#include <algorithm>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Platform/Native/UIKit/UIKit.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The calendars by code; the last four came with system 4.0. Looked up at
// each call, which answers as a table made at start-up would: the device's
// version does not change while the system runs.
const char* CalendarOf(int32_t code)
{
    // The position is the calendar's code, and the first seven are those offered before system
    // 4.0, so the order must not change.
    static const char* const calendars[] = {NSGregorianCalendar, NSBuddhistCalendar, NSChineseCalendar,
                                            NSHebrewCalendar, NSIslamicCalendar, NSIslamicCivilCalendar,
                                            NSJapaneseCalendar, NSRepublicOfChinaCalendar, NSPersianCalendar,
                                            NSIndianCalendar, NSISO8601Calendar};
    constexpr int32_t kBefore40 = 7;
    // The larger bound must match the table's length. Code 8 gives the Persian calendar on system
    // 4.0 or later, but null on 3.2, where only codes 0 to 6 are known.
    const int32_t known = UIDevice::CurrentDevice().SystemVersionNumber() >= 4.0f ? 11 : kBefore40;
    return code >= 0 && code < known ? calendars[code] : nullptr;
}
}  // namespace

// Both constructors allocate the notification, which is why the setters use the pointer without
// testing it.
iPhoneLocalNotification::iPhoneLocalNotification() : m_Notification(std::make_unique<UILocalNotification>()) {}

// Takes a copy, so the caller's notification may change or go away afterwards.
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
    // An unknown code, or one the system is too old for, leaves the earlier calendar in place.
    if (const char* calendar = CalendarOf(code))
        m_Notification->repeatCalendar = calendar;
}

void iPhoneLocalNotification::SetAlertBody(const char* utf8)
{
    // Null removes the body, while an empty string is stored as a body, so the two stay distinct.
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
    // As with the alert body, null removes the name rather than storing an empty one.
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
    // Does nothing when the application doesn't answer the scheduled-notification calls.
    if (application.AnswersScheduledLocalNotifications())
        application.CancelAllLocalNotifications();
}

namespace iphone
{
// Holds the received notifications in order of arrival and owns them.
std::vector<std::unique_ptr<iPhoneLocalNotification>> gLocalNotifications;

void OnProcessLocalNotification(const UILocalNotification& notification)
{
    gLocalNotifications.push_back(std::make_unique<iPhoneLocalNotification>(notification));
}
}  // namespace iphone

// Has no value until a token has been accepted.
std::optional<std::string> iPhoneRemoteNotification::m_DeviceToken;
std::string iPhoneRemoteNotification::m_Error;

// Helpers for Parse that work on the parsed tree: one measures nesting, one turns a value back
// into text and one reads the "aps" entry.
struct RemotePayloadReader
{
    // Stops once past the allowance: a payload of brackets alone would
    // otherwise recurse once per bracket before the depth is compared.
    static int Depth(const rapidjson::Value& value, int allowance)
    {
        // The result counts nested containers and never exceeds the first allowance by more than
        // one. With an allowance of 2, [[[[1]]]] visits allowances 2, 1, 0 and -1; the last
        // returns 0 and the others 1, 2 and 3, which is enough to show that 2 was passed.
        if (allowance < 0)
            return 0;
        int deepest = 0;
        if (value.IsObject())
        {
            // Once a child reaches the allowance, this level's result is already above it, so the
            // remaining members can't change the verdict.
            for (const auto& member : value.GetObject())
                if ((deepest = std::max(deepest, Depth(member.value, allowance - 1))) >= allowance)
                    break;
        }
        else if (value.IsArray())
        {
            for (const auto& element : value.GetArray())
                if ((deepest = std::max(deepest, Depth(element, allowance - 1))) >= allowance)
                    break;
        }
        else
            return 0;
        // Adds this container's own level, so an empty object or array counts as 1 and a plain
        // value as 0.
        return deepest + 1;
    }

    static std::string JsonText(const rapidjson::Value& value)
    {
        // Writes the value back as compact JSON, so a string keeps its quotes and escapes and a
        // nested object stays one piece of text that can be parsed again.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    static void ReadAps(const rapidjson::Value& aps, iPhoneRemoteNotification& into)
    {
        // An entry of the wrong type is passed over, here and below, and the notification keeps
        // the values it was constructed with.
        if (!aps.IsObject())
            return;
        if (const auto alert = aps.FindMember("alert"); alert != aps.MemberEnd())
        {
            // The alert comes in two forms: an object with "body" and "show-view", or a plain
            // string that is the body itself.
            if (alert->value.IsObject())
            {
                const auto body = alert->value.FindMember("body");
                // Assigned with its length, so a NUL character inside the text doesn't cut it
                // short.
                if (body != alert->value.MemberEnd() && body->value.IsString())
                    into.m_AlertBody.assign(body->value.GetString(), body->value.GetStringLength());
                const auto showView = alert->value.FindMember("show-view");
                if (showView != alert->value.MemberEnd() && showView->value.IsBool())
                    into.m_HasAction = showView->value.GetBool();
            }
            else if (alert->value.IsString())
                into.m_AlertBody.assign(alert->value.GetString(), alert->value.GetStringLength());
        }
        // IsInt accepts only whole numbers that fit an int; 3 is taken, while 3.5 or the string
        // "3" is ignored.
        if (const auto badge = aps.FindMember("badge"); badge != aps.MemberEnd() && badge->value.IsInt())
            into.m_BadgeNumber = badge->value.GetInt();
        if (const auto sound = aps.FindMember("sound"); sound != aps.MemberEnd() && sound->value.IsString())
            into.m_SoundName.assign(sound->value.GetString(), sound->value.GetStringLength());
    }
};

std::unique_ptr<iPhoneRemoteNotification> iPhoneRemoteNotification::Parse(std::string_view payload)
{
    // Checked before parsing, so an oversized payload costs no parsing work; one of exactly the
    // limit is accepted.
    if (payload.size() > kMaxPayloadBytes)
    {
        WarningString("Remote notification refused: its payload is above " + std::to_string(kMaxPayloadBytes) +
                      " bytes");
        return nullptr;
    }
    rapidjson::Document document;
    // Iterative: the reader's own stack stays flat whatever the nesting.
    document.Parse<rapidjson::kParseIterativeFlag>(payload.data(), payload.size());
    // Valid JSON isn't enough: an array or a bare value at the top is refused as well.
    if (document.HasParseError() || !document.IsObject())
    {
        WarningString("Remote notification refused: its payload is not a dictionary");
        return nullptr;
    }
    // The limit doubles as the allowance, so the walk stops at the first level too many. A payload
    // nested exactly to the limit passes.
    if (RemotePayloadReader::Depth(document, kMaxDepth) > kMaxDepth)
    {
        WarningString("Remote notification refused: its payload nests deeper than " + std::to_string(kMaxDepth));
        return nullptr;
    }
    auto notification = std::make_unique<iPhoneRemoteNotification>();
    size_t read = 0;
    for (const auto& entry : document.GetObject())
    {
        // Compares before counting: with a limit of 2, entries 0 and 1 are read and the third ends
        // the loop. "aps" counts like any other entry, so it is read only if it comes within the
        // limit.
        if (read++ == kMaxEntries)
            break;
        const std::string key(entry.name.GetString(), entry.name.GetStringLength());
        if (key == "aps")
            RemotePayloadReader::ReadAps(entry.value, *notification);
        else
        {
            // Created at the first entry other than "aps", so a payload holding nothing else
            // leaves the user info without a value. When a key is repeated, the later value
            // replaces the earlier one.
            if (!notification->m_UserInfo)
                notification->m_UserInfo.emplace();
            (*notification->m_UserInfo)[key] = RemotePayloadReader::JsonText(entry.value);
        }
    }
    return notification;
}

namespace iphone
{
std::vector<std::unique_ptr<iPhoneRemoteNotification>> gRemoteNotifications;

void OnProcessRemoteNotification(std::string_view payload)
{
    // A refused payload comes back as null, after Parse has logged the reason, and adds nothing to
    // the list.
    if (std::unique_ptr<iPhoneRemoteNotification> notification = iPhoneRemoteNotification::Parse(payload))
        gRemoteNotifications.push_back(std::move(notification));
}

void OnProcessDeviceToken(std::string_view bytes)
{
    // A refused token leaves the previously stored one in place.
    if (bytes.size() > iPhoneRemoteNotification::kMaxDeviceTokenBytes)
    {
        WarningString("Device token refused: " + std::to_string(bytes.size()) + " bytes, above " +
                      std::to_string(iPhoneRemoteNotification::kMaxDeviceTokenBytes));
        return;
    }
    // Built from the view's length, because the token is raw bytes and may contain zeros. An empty
    // token still counts as received.
    iPhoneRemoteNotification::m_DeviceToken = std::string(bytes);
}

void OnProcessRemoteNotificationError(const char* localizedDescription)
{
    // A null and an empty description are treated alike, so the stored error is never empty after
    // a failure.
    const bool described = localizedDescription != nullptr && localizedDescription[0] != '\0';
    iPhoneRemoteNotification::m_Error = described ? localizedDescription : "unknown error";
}
}  // namespace iphone

// The list owns its wrappers, so pointers taken from it are invalid after this call. Received
// remote notifications are not touched.
void ClearLocalNotifications()
{
    for (std::unique_ptr<iPhoneLocalNotification>& received : iphone::gLocalNotifications)
        received.reset();
    iphone::gLocalNotifications.clear();
}
