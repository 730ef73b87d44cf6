// Reads arbitrary bytes as the player preferences file. Through the
// process-wide preferences, a boolean is true only for "yes", false only for
// "no" and the default for anything else; then whatever the store holds
// survives a write and a fresh read unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/Utilities/GlobalPreferences.h"

namespace
{
std::string LoadFile(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/ludra_prefs_fuzz_XXXXXX";
        return std::string(mkdtemp(pattern) != nullptr ? pattern : "/tmp");
    }();
    const std::string path = folder + "/PlayerPrefs";
    std::remove((path + ".damaged").c_str());
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    SetPlayerPrefsPath(path);
    DiscardPlayerPrefsMemory();
    return path;
}

// The key field of each line (between the first and second blank), with
// its escapes undone.
std::vector<std::string> KeysOf(const uint8_t* data, size_t size)
{
    std::vector<std::string> keys;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t position = 0;
    while (position < text.size() && keys.size() < 64)
    {
        size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(position, end - position);
        position = end + 1;
        if (line.size() < 3 || line[1] != ' ')
            continue;
        const size_t blank = line.find(' ', 2);
        std::string key;
        const std::string raw = line.substr(2, blank == std::string::npos ? std::string::npos : blank - 2);
        for (size_t i = 0; i < raw.size(); ++i)
        {
            if (raw[i] == '%' && i + 2 < raw.size())
            {
                key += char(std::strtol(raw.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            }
            else
                key += raw[i];
        }
        keys.push_back(key);
    }
    return keys;
}

struct Seen
{
    std::string key;
    int32_t integer;
    uint32_t real;
    std::string text;
};

Seen Look(const std::string& key)
{
    const float real = PlayerPrefs::GetFloat(key, 0.0f);
    uint32_t bits = 0;
    std::memcpy(&bits, &real, 4);
    return {key, PlayerPrefs::GetInt(key, 0), bits, PlayerPrefs::GetString(key, "")};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = LoadFile(data, size);
    const std::vector<std::string> keys = KeysOf(data, size);
    for (const std::string& key : keys)
    {
        const LudraStr value = GetGlobalPreference(key.c_str());
        const bool yes = value == "yes";
        const bool no = value == "no";
        if (GetGlobalBoolPreference(key.c_str(), true) != (yes || !no) ||
            GetGlobalBoolPreference(key.c_str(), false) != yes)
            std::abort();
        // A key over the store's bound is refused by the setter.
        SetGlobalBoolPreference(key.c_str(), !yes);
        if (GetPreferencesKey(key).size() <= PlayerPrefs::kMaxKeyBytes &&
            GetGlobalBoolPreference(key.c_str(), yes) == yes)
            std::abort();
    }
    std::vector<Seen> before;
    for (const std::string& key : keys)
        before.push_back(Look(key));
    // A change makes the next Sync write the whole store.
    const bool written = PlayerPrefs::SetInt("fuzz written", 1);
    if (!PlayerPrefs::Sync())
        return 0;
    DiscardPlayerPrefsMemory();
    for (const Seen& seen : before)
    {
        const Seen after = Look(seen.key);
        if (after.integer != seen.integer || after.real != seen.real || after.text != seen.text)
            std::abort();
    }
    if (written && PlayerPrefs::GetInt("fuzz written", 0) != 1)
        std::abort();
    std::remove(path.c_str());
    return 0;
}
