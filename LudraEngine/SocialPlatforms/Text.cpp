/*
 * Turns single values into UTF-8 text and puts them together into one script string. The overloads
 * of Of are picked by argument type, so a caller can pass a field without naming its format. Their
 * results, with or without a label, go to Joined, which alone creates a script object; the steps
 * before it work on std::string.
 */
#include "LudraEngine/SocialPlatforms/Text.h"

#include <cinttypes>
#include <cstdio>

namespace LudraEngine::SocialPlatforms::text
{
std::string Of(System::String* value)
{
    // A null string becomes empty text, so it still takes its place between separators when
    // joined.
    return value != nullptr ? value->ToUTF8() : std::string();
}

std::string Of(bool value)
{
    return value ? "True" : "False";
}

std::string Of(int32_t value)
{
    return std::to_string(value);
}

std::string Of(int64_t value)
{
    return std::to_string(value);
}

std::string Of(double value)
{
    char buffer[32];
    // Fifteen significant digits without trailing zeros: 100.0 gives "100" and 0.1 + 0.2 gives
    // "0.3". Sign, digits, point and exponent fit the buffer easily.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

std::string Of(System::DateTime value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", value.get_Year(), value.get_Month(),
                  value.get_Day(), value.get_Hour(), value.get_Minute(), value.get_Second());
    return buffer;
}

std::string Of(UserState value)
{
    static const char* const names[] = {"Online", "OnlineAndAway", "OnlineAndBusy", "Offline", "Playing"};
    // The unsigned cast turns a negative value into a large one, so a single comparison guards
    // both ends of the table. A value without a name is shown as a number: 7 gives "7".
    const auto i = static_cast<uint32_t>(value);
    return i < 5 ? names[i] : std::to_string(i);
}

std::string Of(UserScope value)
{
    return value == UserScope::Global ? "Global" : value == UserScope::FriendsOnly ? "FriendsOnly"
                                                                                   : std::to_string(int32_t(value));
}

std::string Of(TimeScope value)
{
    static const char* const names[] = {"Today", "Week", "AllTime"};
    const auto i = static_cast<uint32_t>(value);
    return i < 3 ? names[i] : std::to_string(i);
}

std::string Labelled(const char* label, const std::string& value)
{
    return std::string(label) + ": " + value;
}

System::String* Joined(std::initializer_list<std::string> values)
{
    std::string joined;
    bool first = true;
    for (const std::string& value : values)
    {
        // The separator goes before each value but the first: "a" and "b" give "a - b", and an
        // empty list gives an empty text.
        joined += (first ? "" : " - ") + value;
        first = false;
    }
    return Kelto::Str(joined);
}
}  // namespace LudraEngine::SocialPlatforms::text
