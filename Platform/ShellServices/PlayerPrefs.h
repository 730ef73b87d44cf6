// Stand-in for the application shell's player preferences: a process-wide
// key-value store of strings kept in memory (nothing is persisted yet).
#pragma once

#include <string>

namespace PlayerPrefs
{
std::string GetString(const std::string& key, const std::string& defaultValue);
void SetString(const std::string& key, const std::string& value);
// Forgets every key (tests).
void DeleteAll();
}
