/*
 * Turns enum values into text and text into values at run time, working on the enum's class and
 * 64-bit integers so that the templates in the header stay thin. A name is looked up among the
 * recorded members first and read as a decimal number after that. The list functions cut a text at
 * separator characters; one parses the parts at once, the other hands them back as strings for
 * classes that look up their own names.
 */
#include "vask/zuv/util/Enums.h"

#include <charconv>
#include <string>

namespace vask::zuv::util
{
System::String* Enums::NameOf(Kelto::ScriptClass* klass, int64_t value)
{
    std::string name;
    // A value without a member still gives text that Parse reads back: 9 becomes "9", and "9"
    // becomes 9.
    if (!Kelto::FindEnumName(klass, value, name))
        name = std::to_string(value);
    return System::String::FromUTF8(name);
}

namespace
{
// An optional sign and decimal digits, nothing else, within 64 bits.
bool ParseDecimal(const std::string& text, int64_t& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars accepts a minus but no plus, so a leading plus is stepped over here: "+4" is
    // read as 4.
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    auto [end, error] = std::from_chars(first, last, value);
    // Both tests are needed: "1x" converts without an error but stops before the end, and twenty
    // nines reach the end but overflow.
    return error == std::errc() && end == last;
}

int64_t ParseMember(Kelto::ScriptClass* klass, const std::string& text, int64_t min, int64_t max)
{
    int64_t value = 0;
    if (Kelto::FindEnumValue(klass, text, value) || (ParseDecimal(text, value) && value >= min && value <= max))
        return value;
    Kelto::Raise<System::ArgumentException>("Requested value '" + text + "' was not found in " + klass->name.c_str());
}
}  // namespace

int64_t Enums::Parse(Kelto::ScriptClass* klass, System::String* name, ValueRange range)
{
    return ParseMember(klass, Kelto::NotNull(name)->ToUTF8(), range.min, range.max);
}

Kelto::MetaVector<int64_t> Enums::ParseList(Kelto::ScriptClass* klass, System::String* names, System::String* separator,
                                      ValueRange range)
{
    Kelto::MetaVector<int64_t> values;
    if (names == nullptr)
        return values;
    const std::string text = names->ToUTF8();
    const std::string separators = separator != nullptr ? separator->ToUTF8() : std::string(",");
    size_t start = 0;
    for (;;)
    {
        const size_t at = text.find_first_of(separators, start);
        // An empty part is parsed like any other, so "WHITE," raises for the text after its comma.
        values.push_back(ParseMember(klass, text.substr(start, at == std::string::npos ? std::string::npos : at - start),
                                     range.min, range.max));
        if (at == std::string::npos)
            return values;
        start = at + 1;
    }
}

Kelto::Array<System::String*>* Enums::SplitList(System::String* names, System::String* separator)
{
    if (names == nullptr)
        return Kelto::Array<System::String*>::New(0);
    const std::string text = names->ToUTF8();
    const std::string separators = separator != nullptr ? separator->ToUTF8() : std::string(",");
    Kelto::MetaVector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t at = text.find_first_of(separators, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    // The parts are collected first because the array's length is fixed when it is made.
    auto* result = Kelto::Array<System::String*>::New(int32_t(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i)
        (*result)[int32_t(i)] = System::String::FromUTF8(parts[i]);
    return result;
}
}  // namespace vask::zuv::util

KELTO_DEFINE(vask::zuv::util::Enums)
