/*
 * Expands a composite format in one pass from left to right. FormatComposite copies plain units
 * and doubled braces, parses each placeholder with ReadFormatNumber and SkipFormatSpaces, and has
 * ArgumentText turn the chosen argument into UTF-16 before padding it. The position i is shared
 * with the helpers by reference, so each leaves it on the first unit it did not consume. Grammar
 * errors leave through RaiseBadFormat, and no partial text is returned.
 */
#include "Runtime/Kelto/System/Text/CompositeFormat.h"

#include <string>
#include <string_view>

#include "Runtime/Kelto/System/Number.h"

namespace Kelto
{
namespace
{
[[noreturn]] void RaiseBadFormat()
{
    Raise<System::FormatException>("Input string was not in a correct format.");
}

void AppendFormatAscii(std::u16string& out, const std::string& text)
{
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a unit
    // such as 0xFFE9.
    for (char c : text)
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
}

template <class T>
T FormatBoxedValue(System::Object* box)
{
    // The caller must have matched the box's class to T first, as ArgumentText does; the value is
    // read as T on that basis.
    return *Unbox<T>(box);
}

// The text of one argument under the placeholder's number format.
std::u16string ArgumentText(System::Object* arg, std::string_view numberFormat)
{
    std::u16string out;
    if (arg == nullptr)
        return out;
    ScriptClass* k = arg->GetKeltoClass();
    std::string text;
    // Boxes are matched by exact class, so any type not in this chain takes its text from ToString
    // and the number format has no effect on it.
    if (k == ClassOf<float>())
        text = FormatFloat(FormatBoxedValue<float>(arg), numberFormat, true);
    else if (k == ClassOf<double>())
        text = FormatFloat(FormatBoxedValue<double>(arg), numberFormat, false);
    else if (k == ClassOf<int32_t>())
        text = FormatInteger(FormatBoxedValue<int32_t>(arg), numberFormat, 32);
    else if (k == ClassOf<int64_t>())
        text = FormatInteger(FormatBoxedValue<int64_t>(arg), numberFormat, 64);
    else if (k == ClassOf<int16_t>())
        text = FormatInteger(FormatBoxedValue<int16_t>(arg), numberFormat, 16);
    else if (k == ClassOf<int8_t>())
        text = FormatInteger(FormatBoxedValue<int8_t>(arg), numberFormat, 8);
    else if (k == ClassOf<uint32_t>())
        text = FormatUnsigned(FormatBoxedValue<uint32_t>(arg), numberFormat, 32);
    else if (k == ClassOf<uint64_t>())
        text = FormatUnsigned(FormatBoxedValue<uint64_t>(arg), numberFormat, 64);
    else if (k == ClassOf<uint16_t>())
        text = FormatUnsigned(FormatBoxedValue<uint16_t>(arg), numberFormat, 16);
    else if (k == ClassOf<uint8_t>())
        text = FormatUnsigned(FormatBoxedValue<uint8_t>(arg), numberFormat, 8);
    else if (k == ClassOf<bool>())
        text = FormatBoxedValue<bool>(arg) ? "True" : "False";
    else if (k == ClassOf<char16_t>())
        return std::u16string(1, FormatBoxedValue<char16_t>(arg));
    else
    {
        // A ToString that returns null counts as empty text.
        Kelto::Ref<System::String> s = arg->ToString();
        return s ? std::u16string(s->View()) : std::u16string();
    }
    AppendFormatAscii(out, text);
    return out;
}

bool IsFormatDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Reads digits at `i`; refuses values above `limit`.
int64_t ReadFormatNumber(std::u16string_view f, size_t& i, int64_t limit)
{
    // At least one digit is required, which also refuses a sign: "{-1}" fails here.
    if (i >= f.size() || !IsFormatDigit(f[i]))
        RaiseBadFormat();
    int64_t value = 0;
    while (i < f.size() && IsFormatDigit(f[i]))
    {
        value = value * 10 + (f[i++] - u'0');
        // Checked after every digit so value cannot overflow. The callers' limits fit in 32 bits,
        // so one more digit fits easily in 64. For "{99999999999}" the tenth digit makes
        // 9999999999, above INT32_MAX, and raises.
        if (value > limit)
            RaiseBadFormat();
    }
    return value;
}

void SkipFormatSpaces(std::u16string_view f, size_t& i)
{
    while (i < f.size() && f[i] == u' ')
        ++i;
}
}  // namespace

System::String* FormatComposite(System::String* format, System::Object* const* args, int32_t count)
{
    if (format == nullptr)
        Raise<System::ArgumentNullException>("format");
    std::u16string_view f = format->View();
    std::u16string out;
    // A guess of 16 units per argument to save regrowth; a negative count adds nothing.
    out.reserve(f.size() + 16 * static_cast<size_t>(count > 0 ? count : 0));
    for (size_t i = 0; i < f.size();)
    {
        char16_t c = f[i];
        if (c == u'}')
        {
            if (i + 1 < f.size() && f[i + 1] == u'}')
            {
                out += u'}';
                i += 2;
                continue;
            }
            RaiseBadFormat();
        }
        if (c != u'{')
        {
            out += c;
            ++i;
            continue;
        }
        // Pairs are taken from the left: in "{{{0}}}" the first two braces give "{", the third
        // opens the placeholder, the next "}" closes it and the last two give "}".
        if (i + 1 < f.size() && f[i + 1] == u'{')
        {
            out += u'{';
            i += 2;
            continue;
        }
        ++i;
        // No spaces are skipped before the index, so "{ 0}" is malformed, while "{0 , 3 }" is
        // accepted.
        int64_t index = ReadFormatNumber(f, i, INT32_MAX);
        // The index cannot be negative, so this one test keeps args[index] in range; with a count
        // of 0 every placeholder raises.
        if (index >= count)
            RaiseBadFormat();
        SkipFormatSpaces(f, i);
        int64_t width = 0;
        bool leftAligned = false;
        if (i < f.size() && f[i] == u',')
        {
            ++i;
            SkipFormatSpaces(f, i);
            if (i < f.size() && f[i] == u'-')
                leftAligned = true, ++i;
            width = ReadFormatNumber(f, i, kMaxFormatWidth);
            SkipFormatSpaces(f, i);
        }
        std::string numberFormat;
        if (i < f.size() && f[i] == u':')
        {
            ++i;
            // The number format runs to the first "}", so it cannot contain a brace. Units above
            // 0x7F are refused, which makes the narrowing to char lossless.
            while (i < f.size() && f[i] != u'}')
            {
                if (f[i] == u'{' || f[i] > 0x7F)
                    RaiseBadFormat();
                numberFormat += static_cast<char>(f[i++]);
            }
        }
        // Catches both a format that ends inside a placeholder and stray units such as the x in
        // "{0x}".
        if (i >= f.size() || f[i] != u'}')
            RaiseBadFormat();
        ++i;
        std::u16string text = ArgumentText(args[index], numberFormat);
        // Compared before subtracting, since size_t would wrap. Width 4 with "ab" gives 2 spaces;
        // width 1 with "abc" gives none, and the text is not cut.
        size_t padding = static_cast<size_t>(width) > text.size() ? static_cast<size_t>(width) - text.size() : 0;
        if (!leftAligned)
            out.append(padding, u' ');
        // The text goes straight to the output and is not scanned again, so braces in an argument
        // stay plain characters.
        out += text;
        if (leftAligned)
            out.append(padding, u' ');
    }
    return System::String::FromUTF16(out.data(), static_cast<int32_t>(out.size()));
}
}  // namespace Kelto
