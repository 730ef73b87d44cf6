/*
 * Keeps text and yes/no settings in PlayerPrefs. The bool functions go through the text ones, so
 * both kinds share the same keys.
 */
#include "Runtime/Utilities/GlobalPreferences.h"

#include "PlatformDependent/CommonApple/PlayerPrefs.h"

LudraStr GetGlobalPreference(const char* key)
{
    const std::string value = PlayerPrefs::GetString(key, "");
    return LudraStr(value.data(), value.size());
}

void SetGlobalPreference(const char* key, const LudraStr& value)
{
    PlayerPrefs::SetString(key, std::string(value.data(), value.size()));
}

bool GetGlobalBoolPreference(const char* key, bool defaultValue)
{
    const LudraStr value = GetGlobalPreference(key);
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    // Reached for empty text and for values such as "1" or "true".
    return defaultValue;
}

void SetGlobalBoolPreference(const char* key, bool value)
{
    SetGlobalPreference(key, value ? "yes" : "no");
}
