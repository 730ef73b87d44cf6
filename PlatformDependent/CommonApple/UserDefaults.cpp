/*
 * Keeps typed values by key in one process-wide map and turns them into line-based text and back.
 * Readers and setters take one lock, fetch the shared store and load it on first use; setters
 * change the map, its byte count and the dirty flag, and Synchronize alone writes the file. The
 * byte count follows what Encode would produce, so the size bound is enforced when a value is set,
 * not when it is written. Choosing a place or discarding memory clears the loaded flag, and the
 * next use refills the map.
 */
#include "PlatformDependent/CommonApple/UserDefaults.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "PlatformDependent/CommonApple/StoreFiles.h"

// The file: a header line, then one entry a line: a kind letter (s text, i
// integer, r real, b boolean, l list of texts), the key and the value,
// separated by one blank. Keys and texts escape "%", blanks and control
// bytes as %XX; a real is the sixteen hex digits of its bits, so it reads
// back exactly; a list is its texts, each with ";" escaped and one ";"
// after it. Anything else is a damaged file.

DefaultsValue DefaultsValue::Text(std::string text)
{
    DefaultsValue v;
    v.kind = Kind::Text;
    v.text = std::move(text);
    return v;
}

DefaultsValue DefaultsValue::Integer(int64_t value)
{
    DefaultsValue v;
    v.kind = Kind::Integer;
    v.integer = value;
    return v;
}

DefaultsValue DefaultsValue::Real(double value)
{
    DefaultsValue v;
    v.kind = Kind::Real;
    v.real = value;
    return v;
}

DefaultsValue DefaultsValue::Boolean(bool value)
{
    DefaultsValue v;
    v.kind = Kind::Boolean;
    v.boolean = value;
    return v;
}

DefaultsValue DefaultsValue::TextList(std::vector<std::string> list)
{
    DefaultsValue v;
    v.kind = Kind::TextList;
    v.list = std::move(list);
    return v;
}

bool DefaultsValue::operator==(const DefaultsValue& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind)
    {
        case Kind::Text: return text == other.text;
        case Kind::Integer: return integer == other.integer;
        // By their bits 0.0 and -0.0 differ, although == calls them equal.
        case Kind::Real: return std::memcmp(&real, &other.real, sizeof real) == 0;
        case Kind::Boolean: return boolean == other.boolean;
        case Kind::TextList: return list == other.list;
    }
    return false;
}

namespace userdefaults
{
namespace
{
// Decode wants the whole first line to equal this, so a file with another number after the name
// counts as damaged.
constexpr const char* kHeader = "LudraUserDefaults 1";

// These letters are part of the file format: ParseValue switches on the same ones, and changing
// one makes existing files unreadable.
char KindLetter(DefaultsValue::Kind kind)
{
    switch (kind)
    {
        case DefaultsValue::Kind::Text: return 's';
        case DefaultsValue::Kind::Integer: return 'i';
        case DefaultsValue::Kind::Real: return 'r';
        case DefaultsValue::Kind::Boolean: return 'b';
        case DefaultsValue::Kind::TextList: return 'l';
    }
    return 's';
}

// Appends the bare field. An empty text and an empty list both append nothing; the kind letter on
// the line tells them apart.
void EncodeValue(const DefaultsValue& value, std::string& out)
{
    switch (value.kind)
    {
        case DefaultsValue::Kind::Text: storefiles::Escape(value.text, out); break;
        case DefaultsValue::Kind::Integer: out += std::to_string(value.integer); break;
        case DefaultsValue::Kind::Real:
        {
            // Printing the bits as an integer makes the text independent of byte order: 1.0 gives
            // 3ff0000000000000.
            uint64_t bits = 0;
            std::memcpy(&bits, &value.real, 8);
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016" PRIx64, bits);
            out += hex;
            break;
        }
        case DefaultsValue::Kind::Boolean: out += value.boolean ? '1' : '0'; break;
        case DefaultsValue::Kind::TextList:
            // Ending each item with ";" instead of separating them keeps an empty list (no bytes)
            // apart from a list of one empty text (";").
            for (const std::string& item : value.list)
            {
                storefiles::Escape(item, out, ";");
                out += ';';
            }
            break;
    }
}

// A field as the writer writes it: no raw blank or control byte.
bool Plain(const char* begin, const char* end)
{
    for (const char* p = begin; p < end; ++p)
    {
        // Unsigned, so that UTF-8 bytes from 0x80 up pass instead of comparing as negative where
        // char is signed.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

// Accepts just the form std::to_string gives an int64_t, so no plus sign or blanks; value is set
// only on success.
bool ParseInteger(const std::string& text, int64_t& value)
{
    const bool negative = !text.empty() && text[0] == '-';
    const size_t first = negative ? 1 : 0;
    // Nineteen digits reach both ends of the range, and the largest such number,
    // 9999999999999999999, still fits uint64_t, so the loop below cannot overflow.
    if (text.size() == first || text.size() - first > 19)
        return false;
    uint64_t magnitude = 0;
    for (size_t i = first; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        magnitude = magnitude * 10 + uint64_t(text[i] - '0');
    }
    // The writer writes the shortest form: no leading zeros, no "-0".
    if ((text.size() - first > 1 && text[first] == '0') || (negative && magnitude == 0))
        return false;
    // The negative side reaches one further: 9223372036854775808 is accepted after a minus sign
    // and refused without one.
    if (magnitude > (negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX)))
        return false;
    // Negated while unsigned, because the magnitude of INT64_MIN has no positive int64_t to
    // negate.
    value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return true;
}

// Reads back what EncodeValue wrote for the kind letter. The value passed in must be fresh, since
// list items are appended to it; after false it may be partly filled and must be dropped.
bool ParseValue(char kind, const char* begin, const char* end, DefaultsValue& value)
{
    // The key ends at the first blank after it, so a surplus blank on the line lands in this field
    // and is refused here.
    if (!Plain(begin, end))
        return false;
    const std::string field(begin, end);
    switch (kind)
    {
        case 's': value.kind = DefaultsValue::Kind::Text; return storefiles::Unescape(begin, end, value.text);
        case 'i': value.kind = DefaultsValue::Kind::Integer; return ParseInteger(field, value.integer);
        case 'b':
            value.kind = DefaultsValue::Kind::Boolean;
            value.boolean = field == "1";
            return field == "0" || field == "1";
        case 'r':
        {
            value.kind = DefaultsValue::Kind::Real;
            // Sixteen digits of four bits fill the 64 bits exactly, so the shifts below lose
            // nothing.
            if (field.size() != 16)
                return false;
            uint64_t bits = 0;
            for (char c : field)
            {
                const int digit = storefiles::HexDigit(c);
                if (digit < 0)
                    return false;
                bits = bits << 4 | uint64_t(digit);
            }
            std::memcpy(&value.real, &bits, 8);
            return true;
        }
        case 'l':
        {
            value.kind = DefaultsValue::Kind::TextList;
            const char* item = begin;
            for (const char* p = begin; p < end; ++p)
            {
                // A ";" belonging to an item was escaped by the writer, so a raw one can only end
                // an item.
                if (*p != ';')
                    continue;
                std::string text;
                if (!storefiles::Unescape(item, p, text))
                    return false;
                value.list.push_back(std::move(text));
                item = p + 1;
            }
            // Holds when the field is empty or its last byte was ";". For "a;b" item is left
            // pointing at b, and the field is refused.
            return item == end;
        }
        default: return false;
    }
}
}  // namespace

// Encodes the value for real, so the size cannot drift from EncodeValue. Key k with text v makes
// the line "s k v" and its newline: 2 + 1 + 1 + 1 + 1 = 6 bytes.
size_t EncodedSize(const Entry& entry)
{
    std::string value;
    EncodeValue(entry.value, value);
    return 2 + storefiles::EscapedSize(entry.key) + 1 + value.size() + 1;
}

// Keeps the order given and does not look for repeated keys, which Decode would refuse.
std::string Encode(const std::vector<Entry>& entries)
{
    std::string text = kHeader;
    text += '\n';
    for (const Entry& entry : entries)
    {
        text += KindLetter(entry.value.kind);
        text += ' ';
        storefiles::Escape(entry.key, text);
        text += ' ';
        EncodeValue(entry.value, text);
        text += '\n';
    }
    return text;
}

namespace
{
// Stops at the first line out of form; entries may then still hold the lines before it, which
// Decode clears.
bool DecodeInto(const std::string& text, std::vector<Entry>& entries)
{
    entries.clear();
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string::npos || text.compare(0, headerEnd, kHeader) != 0 || headerEnd != std::strlen(kHeader))
        return false;
    std::map<std::string, bool> seen;
    size_t position = headerEnd + 1;
    while (position < text.size())
    {
        const size_t end = text.find('\n', position);
        // The last line needs its newline too, so a file cut off in the middle of a line is
        // refused.
        if (end == std::string::npos)
            return false;
        const char* line = text.data() + position;
        const char* lineEnd = text.data() + end;
        position = end + 1;
        // The shortest valid line has four bytes, such as "s k " with an empty text. The length
        // test comes first so that line[1] lies inside the line.
        if (lineEnd - line < 4 || line[1] != ' ')
            return false;
        const char* keyBegin = line + 2;
        const char* keyEnd = static_cast<const char*>(std::memchr(keyBegin, ' ', size_t(lineEnd - keyBegin)));
        if (keyEnd == nullptr || keyEnd == keyBegin || !Plain(keyBegin, keyEnd))
            return false;
        Entry entry;
        // Both key checks use the unescaped bytes: the limit then matches SetObject's, and two
        // spellings of one key count as a repeat.
        if (!storefiles::Unescape(keyBegin, keyEnd, entry.key) || entry.key.size() > NSUserDefaults::kMaxKeyBytes ||
            seen.count(entry.key) != 0)
            return false;
        if (!ParseValue(line[0], keyEnd + 1, lineEnd, entry.value))
            return false;
        seen[entry.key] = true;
        entries.push_back(std::move(entry));
    }
    return true;
}
}  // namespace

bool Decode(const std::string& text, std::vector<Entry>& entries)
{
    if (DecodeInto(text, entries))
        return true;
    entries.clear();
    return false;
}
}  // namespace userdefaults

// --- The store ---

namespace
{
// Once loaded, fileBytes is the header plus the EncodedSize of each entry in values, in memory
// mode as well. Code that changes the map must adjust it and set dirty, with gDefaultsMutex held.
struct DefaultsStore
{
    std::map<std::string, DefaultsValue> values;
    size_t fileBytes = 0;
    storefiles::StorePlace place;
    // Changed since the last write; Synchronize writes nothing otherwise.
    bool dirty = false;
};

// Recursive because IntegerForKey calls DoubleForKey while holding it.
std::recursive_mutex gDefaultsMutex;

// Never destroyed: used until the process ends.
DefaultsStore& DefaultsState()
{
    static DefaultsStore* store = new DefaultsStore();
    return *store;
}

// The size of an empty store's text: 19 characters and a newline, 20 bytes. The literal must stay
// as long as kHeader, or fileBytes no longer matches what Encode writes.
size_t DefaultsHeaderBytes()
{
    return std::strlen("LudraUserDefaults 1") + 1;
}

std::string DefaultsPath(const DefaultsStore& store)
{
    return store.place.Path("Preferences/UserDefaults");
}

// Call with the lock held, before touching values. A load is tried once; if it fails the store
// stays empty until a place is chosen again or DiscardMemory is called.
void LoadDefaults(DefaultsStore& store)
{
    if (!store.place.BeginLoad())
        return;
    // Runs for a memory store too, which is how a change of place drops the old values.
    store.values.clear();
    store.fileBytes = DefaultsHeaderBytes();
    store.dirty = false;
    if (store.place.memoryOnly)
        return;
    std::vector<userdefaults::Entry> entries;
    storefiles::LoadFile(DefaultsPath(store), NSUserDefaults::kMaxFileBytes, "UserDefaults",
                         [&](const std::string& text) { return userdefaults::Decode(text, entries); },
                         store.place.writable);
    for (userdefaults::Entry& entry : entries)
    {
        // Measured before the moves below empty the entry. Decode has refused repeated keys, so
        // emplace drops none that was counted.
        store.fileBytes += userdefaults::EncodedSize(entry);
        store.values.emplace(std::move(entry.key), std::move(entry.value));
    }
}

// The pointer leads into the map, so the caller must hold the lock and be done with it before the
// map changes.
const DefaultsValue* FindDefault(const std::string& key)
{
    DefaultsStore& store = DefaultsState();
    LoadDefaults(store);
    auto found = store.values.find(key);
    return found != store.values.end() ? &found->second : nullptr;
}

// The platform's reading of a text as a number: leading blanks, a sign,
// digits (and for a real a fraction); nothing numeric reads 0.
double DefaultsNumberOfText(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// Skips blanks, one sign and zeros, then judges a single character: "007" stops at 7 and is true,
// while "NO" and "0.5" are false, the second because it stops at the point.
bool DefaultsBoolOfText(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i;
    return i < text.size() && std::strchr("YyTt123456789", text[i]) != nullptr;
}

std::string DefaultsTextOfReal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    // The shortest form that reads back the same.
    for (int precision = 1; precision <= 17; ++precision)
    {
        char shorter[32];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, value);
        // 12 fails at one digit, as 1e+01 reads back 10, and returns at two digits as "12".
        if (std::strtod(shorter, nullptr) == value)
            return shorter;
    }
    // Reached for a NaN, which compares unequal to everything.
    return text;
}
}  // namespace

NSUserDefaults& NSUserDefaults::StandardUserDefaults()
{
    static NSUserDefaults* defaults = new NSUserDefaults();
    return *defaults;
}

// The old values stay in the map until the next use, when LoadDefaults clears them.
void NSUserDefaults::UseMemory()
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    DefaultsState().place.UseMemory();
}

void NSUserDefaults::UseFile(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    DefaultsState().place.UseFile(path);
}

// Gives the path even while the store is in memory, and loads nothing.
std::string NSUserDefaults::FilePath()
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    return DefaultsPath(DefaultsState());
}

// Hands out a copy, which stays valid after the lock is released and the map changes.
std::optional<DefaultsValue> NSUserDefaults::ObjectForKey(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    const DefaultsValue* value = FindDefault(key);
    return value != nullptr ? std::optional<DefaultsValue>(*value) : std::nullopt;
}

std::string NSUserDefaults::StringForKey(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    const DefaultsValue* v = FindDefault(key);
    if (v == nullptr)
        return {};
    switch (v->kind)
    {
        case DefaultsValue::Kind::Text: return v->text;
        case DefaultsValue::Kind::Integer: return std::to_string(v->integer);
        case DefaultsValue::Kind::Real: return DefaultsTextOfReal(v->real);
        case DefaultsValue::Kind::Boolean: return v->boolean ? "1" : "0";
        case DefaultsValue::Kind::TextList: return {};
    }
    return {};
}

double NSUserDefaults::DoubleForKey(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    const DefaultsValue* v = FindDefault(key);
    if (v == nullptr)
        return 0;
    switch (v->kind)
    {
        case DefaultsValue::Kind::Text: return DefaultsNumberOfText(v->text);
        case DefaultsValue::Kind::Integer: return double(v->integer);
        case DefaultsValue::Kind::Real: return v->real;
        case DefaultsValue::Kind::Boolean: return v->boolean ? 1 : 0;
        case DefaultsValue::Kind::TextList: return 0;
    }
    return 0;
}

// An integer is returned directly, because a double would round it beyond 2^53. Other kinds go
// through DoubleForKey and lose their fraction: the text " 3.7x" gives 3.7, then 3.
int64_t NSUserDefaults::IntegerForKey(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    const DefaultsValue* v = FindDefault(key);
    if (v != nullptr && v->kind == DefaultsValue::Kind::Integer)
        return v->integer;
    const double number = DoubleForKey(key);
    // Out of range (or not a number) reads as the nearest end, as a truncation would saturate.
    if (!(number == number))
        return 0;
    // Converting a double outside the int64_t range is undefined, so values are cut off slightly
    // early: 9.2e18 is just below 2^63, about 9.223e18.
    if (number >= 9.2e18)
        return INT64_MAX;
    if (number <= -9.2e18)
        return INT64_MIN;
    return int64_t(number);
}

bool NSUserDefaults::BoolForKey(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    const DefaultsValue* v = FindDefault(key);
    if (v == nullptr)
        return false;
    switch (v->kind)
    {
        case DefaultsValue::Kind::Text: return DefaultsBoolOfText(v->text);
        case DefaultsValue::Kind::Integer: return v->integer != 0;
        case DefaultsValue::Kind::Real: return v->real != 0;
        case DefaultsValue::Kind::Boolean: return v->boolean;
        case DefaultsValue::Kind::TextList: return false;
    }
    return false;
}

std::vector<std::string> NSUserDefaults::StringArrayForKey(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    const DefaultsValue* v = FindDefault(key);
    return v != nullptr && v->kind == DefaultsValue::Kind::TextList ? v->list : std::vector<std::string>();
}

bool NSUserDefaults::SetObject(const DefaultsValue& value, const std::string& key)
{
    if (key.empty() || key.size() > kMaxKeyBytes)
        return false;
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    DefaultsStore& store = DefaultsState();
    LoadDefaults(store);
    const size_t bytes = userdefaults::EncodedSize({key, value});
    auto found = store.values.find(key);
    const size_t old = found != store.values.end() ? userdefaults::EncodedSize({key, found->second}) : 0;
    // old is already part of fileBytes, so the subtraction cannot wrap. Testing before any change
    // means a refused call keeps the previous value.
    if (store.fileBytes - old + bytes > kMaxFileBytes)
        return false;
    store.fileBytes = store.fileBytes - old + bytes;
    store.values[key] = value;
    store.dirty = true;
    return true;
}

// Removing a missing key leaves dirty alone, so it causes no write at the next Synchronize.
void NSUserDefaults::RemoveObjectForKey(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    DefaultsStore& store = DefaultsState();
    LoadDefaults(store);
    auto found = store.values.find(key);
    if (found == store.values.end())
        return;
    // Must precede the erase, which invalidates found.
    store.fileBytes -= userdefaults::EncodedSize({key, found->second});
    store.values.erase(found);
    store.dirty = true;
}

bool NSUserDefaults::Synchronize()
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    DefaultsStore& store = DefaultsState();
    LoadDefaults(store);
    if (store.place.memoryOnly || !store.dirty)
        return true;
    // A file that could be neither read nor moved aside is still at the path, and the rename would
    // replace it.
    if (!store.place.writable)
        return false;
    std::vector<userdefaults::Entry> entries;
    // Map order sorts the lines by key, so equal contents give identical files.
    for (const auto& [key, value] : store.values)
        entries.push_back({key, value});
    if (!storefiles::WriteFileAtomically(DefaultsPath(store), userdefaults::Encode(entries), 0644, "UserDefaults"))
        return false;
    // Cleared only after a successful write, so the next call tries a failed one again.
    store.dirty = false;
    return true;
}

// Unsynchronised changes are lost, and in memory mode all values are. dirty and fileBytes are
// stale until LoadDefaults resets them at the next use.
void NSUserDefaults::DiscardMemory()
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    DefaultsStore& store = DefaultsState();
    store.place.loaded = false;
    store.values.clear();
}

size_t NSUserDefaults::Count() const
{
    std::lock_guard<std::recursive_mutex> lock(gDefaultsMutex);
    DefaultsStore& store = DefaultsState();
    LoadDefaults(store);
    return store.values.size();
}
