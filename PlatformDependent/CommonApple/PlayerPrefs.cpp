/*
 * Keeps one in-memory table of typed values, fills it from the preferences file at first use and
 * writes it back as text only at Sync. Setters go through Put, getters through FindLocked, and
 * both call LoadLocked first, so no caller has to open the store. All of them share one Store
 * under gPrefsMutex. The dirty and writable flags decide whether Sync touches the disk. Damaged
 * entries are dropped line by line, while a bad header or an oversized file puts the whole file
 * aside.
 */
#include "PlatformDependent/CommonApple/PlayerPrefs.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/StoreFiles.h"
#include "PlatformDependent/CommonApple/StringHelpers.h"
#include "PlatformDependent/CommonApple/SystemLog.h"

// The file: a header line, then one entry a line: a kind letter (i, f, s),
// the key and the value, separated by one blank. Keys and strings escape
// "%", blanks and control bytes as %XX; a float is the eight hex digits of
// its bits, so it reads back exactly.
namespace
{
// Compared as a whole against the text before the first line end, so a longer or shorter first
// line makes the file damaged. Sync adds the line end itself.
constexpr const char* kHeader = "LudraPlayerPrefs 1";
// An escaped byte takes three: the file of a full store stays under this.
constexpr size_t kMaxFileBytes = 3 * PlayerPrefs::kMaxTotalBytes + 32 * PlayerPrefs::kMaxEntries + 64;
constexpr int kMaxLineWarnings = 8;

// The kind says which one of the three fields counts; the others keep their defaults.
struct Value
{
    char kind = 'i';
    int32_t integer = 0;
    float real = 0;
    std::string text;

    // The size counted against kMaxTotalBytes, not the length in the file: the integer -2147483648
    // counts as 4 but is written with 11 characters.
    size_t Bytes() const { return kind == 's' ? text.size() : 4; }
};

// Invariant: totalBytes is the sum of key.size() + Bytes() over values. Each change of the map
// adjusts it in the same step, otherwise the size check in Put would drift.
struct Store
{
    std::map<std::string, Value> values;
    size_t totalBytes = 0;
    bool loaded = false;
    // False after a file was found that could not be read or set aside.
    bool writable = true;
    // Changed since the last write; Sync writes nothing otherwise.
    bool dirty = false;
    std::string explicitPath;
    // The path the values were read from. LoadLocked compares it with the current path, and Sync
    // writes to it.
    std::string loadedPath;
};

// Guards the Store. The functions ending in Locked take no lock themselves and expect the caller
// to hold this one.
std::recursive_mutex gPrefsMutex;

// Never destroyed: the store is used until the process ends, after the
// engine's memory manager (which serves operator new) has gone.
Store& GetStore()
{
    static Store* store = new Store();
    return *store;
}

// Worked out anew at each call, so a change of the library folder is noticed by the next
// LoadLocked.
std::string PathLocked(const Store& store)
{
    if (!store.explicitPath.empty())
        return store.explicitPath;
    return std::string(LudraLibraryDir()) + "/Preferences/PlayerPrefs";
}

// Reads one line without its line end. On false, key and value may be partly filled and must be
// dropped.
bool ParseLine(const char* begin, const char* end, std::string& key, Value& value)
{
    // The shortest valid line is "s" and two blanks: an empty key with an empty string.
    if (end - begin < 3 || begin[1] != ' ')
        return false;
    value.kind = begin[0];
    if (value.kind != 'i' && value.kind != 'f' && value.kind != 's')
        return false;
    const char* keyBegin = begin + 2;
    // Keys have their blanks escaped, so the first blank after the kind must end the key. A second
    // blank belongs to the value, which makes "i spaced  5" fail at the digit check.
    const char* keyEnd = static_cast<const char*>(std::memchr(keyBegin, ' ', size_t(end - keyBegin)));
    if (keyEnd == nullptr)
        return false;
    if (!storefiles::Unescape(keyBegin, keyEnd, key) || key.size() > PlayerPrefs::kMaxKeyBytes)
        return false;
    const std::string rest(keyEnd + 1, end);
    if (value.kind == 's')
        return storefiles::Unescape(rest.data(), rest.data() + rest.size(), value.text) &&
               value.text.size() <= PlayerPrefs::kMaxStringBytes;
    // Exactly what the writer writes: "-" and decimal digits for an integer,
    // eight hex digits for a float; no blanks, "+" or "0x".
    if (value.kind == 'i')
    {
        const bool negative = !rest.empty() && rest[0] == '-';
        const size_t digits = rest.size() - (negative ? 1 : 0);
        // Ten digits are enough for 2147483648 and keep the sum below far from the limit of
        // int64_t. A lone "-" has no digits and is refused.
        if (digits == 0 || digits > 10)
            return false;
        int64_t parsed = 0;
        for (size_t i = negative ? 1 : 0; i < rest.size(); ++i)
        {
            if (rest[i] < '0' || rest[i] > '9')
                return false;
            parsed = parsed * 10 + (rest[i] - '0');
        }
        // The sign is applied in 64 bits because 2147483648 does not fit an int32_t, while its
        // negative, INT32_MIN, does.
        if (negative)
            parsed = -parsed;
        if (parsed < INT32_MIN || parsed > INT32_MAX)
            return false;
        value.integer = int32_t(parsed);
        return true;
    }
    if (rest.size() != 8)
        return false;
    uint32_t word = 0;
    for (char c : rest)
    {
        const int digit = storefiles::HexDigit(c);
        if (digit < 0)
            return false;
        // Each digit moves the earlier ones up four bits: "3f800000" becomes 0x3f800000, the bits
        // of 1.0f.
        word = word << 4 | uint32_t(digit);
    }
    std::memcpy(&value.real, &word, 4);
    return true;
}

// Makes the table match the current path; does nothing when it already does. Otherwise unsynced
// changes are dropped and the file is read. Whatever goes wrong, the store counts as loaded, so a
// failing file is reported once and not at each getter.
void LoadLocked(Store& store)
{
    const std::string path = PathLocked(store);
    if (store.loaded && store.loadedPath == path)
        return;
    store.values.clear();
    store.totalBytes = 0;
    store.loaded = true;
    store.loadedPath = path;
    store.writable = true;
    store.dirty = false;

    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        // A missing file is a normal first start: empty and writable. Any other error may hide
        // existing preferences, so writing is turned off to keep them.
        if (errno != ENOENT)
        {
            PlatformSystemLog("PlayerPrefs: cannot read %s (%s); preferences will not be written\n", path.c_str(),
                              std::strerror(errno));
            store.writable = false;
        }
        return;
    }
    std::string text;
    bool tooLarge = false;
    ReadOpenFileBounded(file, kMaxFileBytes, text, tooLarge);
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError)
    {
        PlatformSystemLog("PlayerPrefs: cannot read %s; preferences will not be written\n", path.c_str());
        store.writable = false;
        return;
    }
    const size_t headerEnd = text.find('\n');
    if (tooLarge || headerEnd == std::string::npos || text.compare(0, headerEnd, kHeader) != 0)
    {
        // Once the file is out of the way, a later Sync may create a new one; if it could not be
        // moved, writing stays off.
        store.writable = storefiles::SetAside(path, "PlayerPrefs", "damaged");
        return;
    }
    int warnings = 0;
    int skipped = 0;
    int lineNumber = 1;
    size_t position = headerEnd + 1;
    while (position < text.size())
    {
        size_t end = text.find('\n', position);
        // A last line without a line end is still read; position then passes the end of the text
        // and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        ++lineNumber;
        std::string key;
        Value value;
        const bool parsed = ParseLine(text.data() + position, text.data() + end, key, value);
        position = end + 1;
        // The bounds of Put hold for the file too. A key seen before needs no new entry, so it
        // passes even at kMaxEntries.
        const bool fits = parsed && (store.values.count(key) != 0 || store.values.size() < PlayerPrefs::kMaxEntries) &&
                          store.totalBytes + key.size() + value.Bytes() <= PlayerPrefs::kMaxTotalBytes;
        if (!fits)
        {
            ++skipped;
            if (warnings++ < kMaxLineWarnings)
                PlatformSystemLog("PlayerPrefs: %s:%d: malformed entry skipped\n", path.c_str(), lineNumber);
            continue;
        }
        auto found = store.values.find(key);
        if (found != store.values.end())
        {
            // For a repeated key the later line wins; the bytes of the earlier one are taken off
            // before it is erased.
            store.totalBytes -= found->first.size() + found->second.Bytes();
            store.values.erase(found);
        }
        // Counted before the moves below, which may leave key and value empty.
        store.totalBytes += key.size() + value.Bytes();
        store.values.emplace(std::move(key), std::move(value));
    }
    if (skipped > kMaxLineWarnings)
        PlatformSystemLog("PlayerPrefs: %s: %d malformed entries skipped in all\n", path.c_str(), skipped);
}

// The common end of the setters. Every check comes before the first change, so a refused call
// leaves the old value, the total and the dirty flag as they were.
bool Put(const std::string& rawKey, Value value)
{
    const std::string key = GetPreferencesKey(rawKey);
    if (key.size() > PlayerPrefs::kMaxKeyBytes || value.Bytes() > PlayerPrefs::kMaxStringBytes)
        return false;
    std::lock_guard<std::recursive_mutex> lock(gPrefsMutex);
    Store& store = GetStore();
    LoadLocked(store);
    auto found = store.values.find(key);
    // A replaced entry gives its bytes back before the total is checked, so a nearly full store
    // still accepts a smaller value for an existing key.
    const size_t oldBytes = found != store.values.end() ? found->first.size() + found->second.Bytes() : 0;
    if (found == store.values.end() && store.values.size() >= PlayerPrefs::kMaxEntries)
        return false;
    if (store.totalBytes - oldBytes + key.size() + value.Bytes() > PlayerPrefs::kMaxTotalBytes)
        return false;
    store.totalBytes = store.totalBytes - oldBytes + key.size() + value.Bytes();
    if (found != store.values.end())
        found->second = std::move(value);
    else
        store.values.emplace(key, std::move(value));
    store.dirty = true;
    return true;
}

// The pointer leads into the map: use it only while the lock is held and before the entry is
// deleted or the store reloaded.
const Value* FindLocked(const std::string& rawKey)
{
    Store& store = GetStore();
    LoadLocked(store);
    auto found = store.values.find(GetPreferencesKey(rawKey));
    return found != store.values.end() ? &found->second : nullptr;
}
}  // namespace

std::string GetPreferencesKey(const std::string& key)
{
    std::string mapped = key;
    for (char& c : mapped)
    {
        if (c == '@')
            c = '_';
    }
    return mapped;
}

namespace PlayerPrefs
{
bool SetInt(const std::string& key, int32_t value)
{
    Value stored;
    stored.kind = 'i';
    stored.integer = value;
    return Put(key, std::move(stored));
}

bool SetFloat(const std::string& key, float value)
{
    Value stored;
    stored.kind = 'f';
    stored.real = value;
    return Put(key, std::move(stored));
}

bool SetString(const std::string& key, const std::string& value)
{
    // Checked here before the copy into the Value, so an oversized string is never duplicated.
    if (value.size() > kMaxStringBytes)
        return false;
    Value stored;
    stored.kind = 's';
    stored.text = value;
    return Put(key, std::move(stored));
}

int32_t GetInt(const std::string& key, int32_t defaultValue)
{
    std::lock_guard<std::recursive_mutex> lock(gPrefsMutex);
    const Value* value = FindLocked(key);
    return value != nullptr && value->kind == 'i' ? value->integer : defaultValue;
}

float GetFloat(const std::string& key, float defaultValue)
{
    std::lock_guard<std::recursive_mutex> lock(gPrefsMutex);
    const Value* value = FindLocked(key);
    return value != nullptr && value->kind == 'f' ? value->real : defaultValue;
}

std::string GetString(const std::string& key, const std::string& defaultValue)
{
    std::lock_guard<std::recursive_mutex> lock(gPrefsMutex);
    const Value* value = FindLocked(key);
    // The result is copied before the lock is released; after that another thread may change the
    // entry.
    return value != nullptr && value->kind == 's' ? value->text : defaultValue;
}

bool HasKey(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(gPrefsMutex);
    return FindLocked(key) != nullptr;
}

void DeleteKey(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(gPrefsMutex);
    Store& store = GetStore();
    LoadLocked(store);
    auto found = store.values.find(GetPreferencesKey(key));
    // Deleting an absent key leaves the store clean, so the next Sync writes nothing for it.
    if (found == store.values.end())
        return;
    store.totalBytes -= found->first.size() + found->second.Bytes();
    store.values.erase(found);
    store.dirty = true;
}

bool Sync()
{
    std::lock_guard<std::recursive_mutex> lock(gPrefsMutex);
    Store& store = GetStore();
    LoadLocked(store);
    // With writing turned off, success means only that there was nothing to save.
    if (!store.writable)
        return !store.dirty;
    if (!store.dirty)
        return true;
    std::string text = kHeader;
    text += '\n';
    for (const auto& [key, value] : store.values)
    {
        text += value.kind;
        text += ' ';
        storefiles::Escape(key, text);
        text += ' ';
        if (value.kind == 'i')
        {
            text += std::to_string(value.integer);
        }
        else if (value.kind == 'f')
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &value.real, 4);
            char hex[9];
            // Padded with zeros to the eight digits ParseLine demands: the bits 1 are written as
            // "00000001". The ninth byte holds the terminator.
            std::snprintf(hex, sizeof(hex), "%08x", bits);
            text += hex;
        }
        else
        {
            storefiles::Escape(value.text, text);
        }
        text += '\n';
    }
    if (!storefiles::WriteFileAtomically(store.loadedPath, text, 0644, "PlayerPrefs"))
        return false;
    // Cleared only after the write succeeded, so a failed Sync can be repeated.
    store.dirty = false;
    return true;
}
}  // namespace PlayerPrefs

void SetPlayerPrefsPath(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(gPrefsMutex);
    GetStore().explicitPath = path;
    // Clearing this flag forces a reload even when the same path is set again.
    GetStore().loaded = false;
}

std::string GetPlayerPrefsPath()
{
    std::lock_guard<std::recursive_mutex> lock(gPrefsMutex);
    return PathLocked(GetStore());
}

// Nothing is written first, so unsynced changes are lost. An explicit path is kept.
void DiscardPlayerPrefsMemory()
{
    std::lock_guard<std::recursive_mutex> lock(gPrefsMutex);
    Store& store = GetStore();
    store.loaded = false;
    store.dirty = false;
    store.values.clear();
    store.totalBytes = 0;
}
