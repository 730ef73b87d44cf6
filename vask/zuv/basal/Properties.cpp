/*
 * Reads key and value lines into a string map, hands the values out as text or parsed numbers, and
 * writes the map back as text. The constructors create the map, which the other methods use
 * without checking for it. Parsing happens on each typed read, so a malformed number shows up at
 * the getter and not when the text is loaded.
 */
#include "vask/zuv/basal/Properties.h"

#include "Runtime/Kelto/System/Number.h"
#include "vask/zuv/basal/ZuvBasalLiterals.h"

namespace vask::zuv::basal
{
namespace
{
// Line feeds and carriage returns are left out because the text has already been split at them.
bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == 0xA0 || c == 0x3000;
}
// A text shorter than the marker does not match.
bool StartsWithAscii(std::u16string_view text, const char* marker)
{
    size_t i = 0;
    for (; marker[i] != 0; ++i)
        if (i >= text.size() || text[i] != static_cast<char16_t>(marker[i]))
            return false;
    return true;
}
size_t AsciiLength(const char* text)
{
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}
System::String* Text(std::u16string_view units)
{
    return System::String::FromUTF16(units.data(), static_cast<int32_t>(units.size()));
}
}  // namespace

void Properties::Ctor()
{
    map = Kelto::New<System::Collections::Generic::Dictionary<System::String*, System::String*>>();
}
void Properties::Ctor(System::String* text)
{
    // The map must exist before the text is parsed into it.
    Ctor();
    SetPropertiesText(text);
}

// Adds to the map without clearing it, so a second text extends the first and replaces the values
// of keys they share.
void Properties::SetPropertiesText(System::String* text)
{
    if (text == nullptr)
        Kelto::Raise<System::ArgumentNullException>("Value cannot be null.\nParameter name: text");
    const std::u16string_view all = text->View();
    // Kept across lines, so that a continuation still finds its entry after a comment or a blank
    // line.
    System::String* lastKey = nullptr;
    size_t start = 0;
    // start may equal the size: a text that ends in a line break has one last, empty line. After a
    // comment on the last line start is past the size, which ends the loop.
    while (start <= all.size())
    {
        size_t end = start;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        std::u16string_view line = all.substr(start, end - start);
        // The line end is a line feed, a carriage return, or both.
        start = end + 1;
        // Counts the pair as one line end, so it adds no empty line between.
        if (end < all.size() && all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n')
            ++start;

        // Only leading blanks go; those at the end of a line stay in the value.
        size_t first = 0;
        while (first < line.size() && IsSpace(line[first]))
            ++first;
        line.remove_prefix(first);
        if (StartsWithAscii(line, LudraLiterals::kPropertiesComment))
            continue;
        // Only the first separator splits, so "a=b=c" gives the key "a" and the value "b=c". It is
        // looked for before the continuation mark, so a line with both starts a new entry.
        const size_t separator = line.find(static_cast<char16_t>(LudraLiterals::kPropertiesSeparator));
        if (separator != std::u16string_view::npos)
        {
            // Key and value as they stand: "a = b" has the key "a " and the value " b".
            lastKey = Text(line.substr(0, separator));
            map->set_Item(lastKey, Text(line.substr(separator + 1)));
        }
        else if (lastKey != nullptr && StartsWithAscii(line, LudraLiterals::kPropertiesContinuation))
        {
            const std::u16string_view rest = line.substr(AsciiLength(LudraLiterals::kPropertiesContinuation));
            // The rest is joined on directly, with neither a line break nor a space.
            map->set_Item(lastKey, System::String::Concat(map->get_Item(lastKey), Text(rest)));
        }
        if (end >= all.size())
            break;
    }
}

bool Properties::HasKey(System::String* key)
{
    return map->ContainsKey(key);
}
void Properties::SetText(System::String* key, System::String* text)
{
    map->set_Item(key, text);
}
System::String* Properties::GetText(System::String* key, System::String* def)
{
    System::String* value = nullptr;
    // The default is for a missing key only; a key stored with a null text returns null.
    return map->TryGetValue(key, value) ? value : def;
}

int32_t Properties::GetInt(System::String* key, int32_t def)
{
    System::String* value = nullptr;
    // A value that is present goes to Parse even when it is empty or malformed; the default does
    // not cover for it.
    return map->TryGetValue(key, value) ? System::Int32::Parse(value) : def;
}
int64_t Properties::GetLong(System::String* key, int64_t def)
{
    System::String* value = nullptr;
    return map->TryGetValue(key, value) ? System::Int64::Parse(value) : def;
}
float Properties::GetFloat(System::String* key, float def)
{
    System::String* value = nullptr;
    return map->TryGetValue(key, value) ? System::Single::Parse(value) : def;
}
double Properties::GetDouble(System::String* key, double def)
{
    System::String* value = nullptr;
    return map->TryGetValue(key, value) ? System::Double::Parse(value) : def;
}
bool Properties::GetBool(System::String* key, bool def)
{
    System::String* value = nullptr;
    if (!map->TryGetValue(key, value))
        return def;
    // " TRUE " therefore reads as true, while "1" or "yes" raises below.
    System::String* word = Kelto::NotNull(value)->Trim()->ToLowerInvariant();
    if (word->View() == u"true")
        return true;
    if (word->View() == u"false")
        return false;
    Kelto::Raise<System::FormatException>("String was not recognized as a valid Boolean.");
}

Kelto::Ref<System::Collections::Generic::List<System::String*>> Properties::get_Keys()
{
    // A separate list, so the caller may change the map while walking the keys.
    auto* keys = Kelto::New<System::Collections::Generic::List<System::String*>>();
    for (auto entry : *map)
        keys->Add(entry.Key);
    return keys;
}

System::String* Properties::ToString()
{
    std::u16string out;
    const char separator[] = {LudraLiterals::kPropertiesSeparator, 0};
    for (auto entry : *map)
    {
        out.append(entry.Key->View());
        out.push_back(static_cast<char16_t>(separator[0]));
        // SetText can store a null value; it is written as nothing after the separator.
        if (entry.Value != nullptr)
            out.append(entry.Value->View());
        for (const char* c = LudraLiterals::kPropertiesLineEnd; *c != 0; ++c)
            out.push_back(static_cast<char16_t>(*c));
    }
    return Text(out);
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::Properties)
