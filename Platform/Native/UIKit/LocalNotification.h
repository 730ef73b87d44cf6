// A local notification as the application framework keeps it: when it fires
// (seconds since the framework's reference date, 2001-01-01 00:00:00 UTC),
// its alert, action button, badge number and sound, and how it repeats. The
// headless application keeps what it is asked to schedule and shows nothing.
#pragma once

#include <optional>
#include <string>

// The sound name that stands for the system's default notification sound.
inline constexpr const char* UILocalNotificationDefaultSoundName = "UILocalNotificationDefaultSoundName";

// Calendar identifiers, the names of the calendars a repeat can follow.
inline constexpr const char* NSGregorianCalendar = "gregorian";
inline constexpr const char* NSBuddhistCalendar = "buddhist";
inline constexpr const char* NSChineseCalendar = "chinese";
inline constexpr const char* NSHebrewCalendar = "hebrew";
inline constexpr const char* NSIslamicCalendar = "islamic";
inline constexpr const char* NSIslamicCivilCalendar = "islamic-civil";
inline constexpr const char* NSJapaneseCalendar = "japanese";
inline constexpr const char* NSRepublicOfChinaCalendar = "roc";
inline constexpr const char* NSPersianCalendar = "persian";
inline constexpr const char* NSIndianCalendar = "indian";
inline constexpr const char* NSISO8601Calendar = "iso8601";

struct UILocalNotification
{
    std::optional<double> fireDate;
    std::optional<std::string> alertBody;
    bool hasAction = true;
    // Shown on the application's icon when the notification is delivered: a
    // number above 0 sets the badge, a negative one clears it, 0 leaves it.
    int applicationIconBadgeNumber = 0;
    std::optional<std::string> soundName;
    // Calendar-unit bits of the repeat; 0: fires once.
    unsigned repeatInterval = 0;
    // The calendar the repeat follows; empty: the current one.
    std::string repeatCalendar;
};
