// Player preferences: the small persistent key-value settings of the engine
// and the game. Each "@" in a key is read as "_". A key holds an integer, a
// float or a string, whichever was stored last; a getter of another kind
// gives its default. Values are kept in memory and written to one file at
// Sync (a temporary file renamed over the old one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace PlayerPrefs
{
// The store's bounds: a setter refuses (false) a longer key or string, a
// new key beyond the entry count, or a value that would take the store past
// its total size.
inline constexpr size_t kMaxKeyBytes = 1024;
inline constexpr size_t kMaxStringBytes = 1024 * 1024;
inline constexpr size_t kMaxEntries = 65536;
inline constexpr size_t kMaxTotalBytes = 4 * 1024 * 1024;

bool SetInt(const std::string& key, int32_t value);
bool SetFloat(const std::string& key, float value);
bool SetString(const std::string& key, const std::string& value);
int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
// Writes the values to storage; false when they could not be written (a
// file that could not be read is never replaced).
bool Sync();
}  // namespace PlayerPrefs

// The "@" to "_" mapping of keys.
std::string GetPreferencesKey(const std::string& key);

// Where the store lives: "Preferences/PlayerPrefs" in the library folder
// unless a path is given (empty returns to it). Changing it forgets what was
// not synced.
void SetPlayerPrefsPath(const std::string& path);
std::string GetPlayerPrefsPath();
// Forgets the values in memory; the next use reads storage again, as a new
// process would.
void DiscardPlayerPrefsMemory();
