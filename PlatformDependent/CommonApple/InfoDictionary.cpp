/*
 * Reads the application's settings file into an ordered list of keys and values and answers typed
 * lookups from it. GetMainBundleInfo asks for the application folder on each call and parses the
 * file again only when that folder differs from the one last read. A replaced dictionary is set
 * aside, so references handed out earlier keep working. A mutex covers the switch, while lookups
 * need none because a dictionary is no longer changed once it is handed out.
 */
#include "PlatformDependent/CommonApple/InfoDictionary.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/StringHelpers.h"
#include "PlatformDependent/CommonApple/SystemLog.h"

namespace
{
// Dropping the carriage return as well lets files with Windows line ends read the same.
std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}

// A file that cannot be opened gives false with tooLarge still false, which lets the caller pass
// over an absent file in silence and warn about an oversized one.
bool ReadBounded(const std::string& path, size_t limit, std::string& out, bool& tooLarge)
{
    tooLarge = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    const bool read = ReadOpenFileBounded(file, limit, out, tooLarge);
    std::fclose(file);
    return read;
}

std::mutex gInfoMutex;
// Dictionaries are never destroyed: callers may hold references, and the
// process uses them until it ends.
InfoDictionary* gMain = nullptr;
// The folder that gMain was read from; comparing it with the current folder decides whether to
// read again.
std::string* gMainFolder = nullptr;
std::vector<InfoDictionary*>* gRetired = nullptr;
}  // namespace

void InfoDictionary::Parse(const std::string& text, const char* source)
{
    m_Entries.clear();
    size_t lineNumber = 0;
    size_t position = 0;
    while (position < text.size())
    {
        size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(text.substr(position, end - position));
        // When the last line has no newline, end is the text's size, so position passes it and the
        // loop stops.
        position = end + 1;
        // Blank and comment lines count too, so the number in a warning matches the line in the
        // file.
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        // The first equals sign divides the line, so "A = b = c" gives the key "A" and the value
        // "b = c".
        const size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? std::string() : Trim(line.substr(0, equals));
        const std::string value = equals == std::string::npos ? std::string() : Trim(line.substr(equals + 1));
        // A line without an equals sign has left the key empty and is caught here too. An empty
        // value is allowed.
        if (key.empty() || key.size() > kMaxKeyBytes || value.size() > kMaxValueBytes)
        {
            PlatformSystemLog("%s:%zu: malformed information entry skipped\n", source, lineNumber);
            continue;
        }
        // Tested before the search for a duplicate, so once 512 keys are held the next well-formed
        // line ends the parse, even if it repeats a key.
        if (m_Entries.size() >= kMaxEntries)
        {
            PlatformSystemLog("%s: more than %zu information entries, the rest are ignored\n", source, kMaxEntries);
            break;
        }
        // The last value of a repeated key wins but keeps the place of the first, so keys stay
        // unique.
        bool replaced = false;
        for (auto& entry : m_Entries)
        {
            if (entry.first == key)
            {
                entry.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            m_Entries.emplace_back(key, value);
    }
}

bool InfoDictionary::Has(const std::string& key) const
{
    return Find(key) != nullptr;
}

const std::string* InfoDictionary::Find(const std::string& key) const
{
    for (const auto& entry : m_Entries)
    {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

int InfoDictionary::GetInt(const std::string& key, int defaultValue) const
{
    const std::string* value = Find(key);
    if (value == nullptr || value->empty())
        return defaultValue;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(value->c_str(), &end, 10);
    // The whole value has to be a number: "2x" stops at the "x" and gives the default. The range
    // test is needed where long is wider than int.
    if (errno != 0 || end == value->c_str() || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX)
        return defaultValue;
    return int(parsed);
}

bool InfoDictionary::GetBool(const std::string& key, bool defaultValue) const
{
    const std::string* value = Find(key);
    if (value == nullptr)
        return defaultValue;
    if (*value == "YES" || *value == "true" || *value == "1")
        return true;
    if (*value == "NO" || *value == "false" || *value == "0")
        return false;
    return defaultValue;
}

std::vector<std::string> InfoDictionary::GetList(const std::string& key) const
{
    std::vector<std::string> items;
    const std::string* value = Find(key);
    if (value == nullptr)
        return items;
    size_t position = 0;
    // Position may equal the size, as after a trailing comma or for an empty value; the piece is
    // then empty and dropped. "a,,b" gives two items.
    while (position <= value->size() && items.size() < kMaxListItems)
    {
        size_t end = value->find(',', position);
        if (end == std::string::npos)
            end = value->size();
        const std::string item = Trim(value->substr(position, end - position));
        if (!item.empty())
            items.push_back(item);
        position = end + 1;
    }
    return items;
}

const InfoDictionary& GetMainBundleInfo()
{
    std::lock_guard<std::mutex> lock(gInfoMutex);
    const std::string folder = LudraApplicationDir();
    if (gMainFolder == nullptr)
        gMainFolder = new std::string();
    if (gMain == nullptr || folder != *gMainFolder)
    {
        auto* dictionary = new InfoDictionary();
        const std::string path = folder + "/Info.txt";
        std::string text;
        bool tooLarge = false;
        // If the read fails the dictionary stays empty but is still kept, so a missing file is not
        // tried again until the folder changes or a reload is asked for.
        if (ReadBounded(path, InfoDictionary::kMaxFileBytes, text, tooLarge))
            dictionary->Parse(text, path.c_str());
        else if (tooLarge)
            PlatformSystemLog("%s: information file larger than %zu bytes, ignored\n", path.c_str(),
                              InfoDictionary::kMaxFileBytes);
        if (gRetired == nullptr)
            gRetired = new std::vector<InfoDictionary*>();
        // Callers may still hold references to the old dictionary, so it is moved aside and not
        // deleted.
        if (gMain != nullptr)
            gRetired->push_back(gMain);
        gMain = dictionary;
        *gMainFolder = folder;
    }
    return *gMain;
}

void ReloadMainBundleInfo()
{
    std::lock_guard<std::mutex> lock(gInfoMutex);
    // With no folder recorded nothing has been read yet, and the first use will read anyway.
    if (gMainFolder != nullptr)
        *gMainFolder = std::string("\n");  // no folder has this name: the next read reloads
}
