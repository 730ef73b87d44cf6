/*
 * Keeps string pairs in one process-wide map, where each read, write and clear runs under the same
 * mutex.
 */
#include "Platform/ShellServices/PlayerPrefs.h"

#include <map>
#include <mutex>

namespace
{
std::mutex gMutex;

std::map<std::string, std::string>& Store()
{
    static std::map<std::string, std::string> store;
    return store;
}
}

namespace PlayerPrefs
{
std::string GetString(const std::string& key, const std::string& defaultValue)
{
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = Store().find(key);
    // A missing key yields the default and is not added to the map.
    return it != Store().end() ? it->second : defaultValue;
}

void SetString(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(gMutex);
    Store()[key] = value;
}

void DeleteAll()
{
    std::lock_guard<std::mutex> lock(gMutex);
    Store().clear();
}
}
