/*
 * Implements a growable UTF-16 buffer and the text encodings. In the builder, m_Length counts the
 * units in use and m_Chars may be longer, or null until something is stored; the appends check the
 * new total, call Reserve and then write at m_Length. The encodings convert between script strings
 * and byte arrays: the base class does UTF-8 directly, and IconvEncoding goes through UTF-8 and
 * iconv with the name stored by GetEncoding.
 */
#include "Runtime/Kelto/System/Text/StringBuilder.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Runtime/Kelto/System/Collections/Generic/Comparer.h"
#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Kelto/System/Utf.h"

namespace System::Text
{
KELTO_DEFINE(StringBuilder)

void StringBuilder::Ctor(int32_t capacity)
{
    if (capacity < 0)
        Kelto::Raise<ArgumentOutOfRangeException>("'capacity' must be greater than zero.");
    // With capacity 0 the array stays null, so the methods that can run on a new builder have to
    // allow for that.
    if (capacity > 0)
        m_Chars = Kelto::Array<char16_t>::New(capacity);
}

// Makes room for length units in total, not for that many more. It may replace m_Chars, so take an
// Elements pointer after the call and not before. m_Length is left to the caller.
void StringBuilder::Reserve(int32_t length)
{
    // Stored only when it grows: a store of the reference goes through the
    // collector's barrier, and most appends fit.
    if (m_Chars == nullptr || m_Chars->m_Length < length)
        m_Chars = Kelto::GrowArray(m_Chars, m_Length, length);
}

StringBuilder* StringBuilder::AppendUnits(const char16_t* units, int32_t count)
{
    if (count <= 0)
        return this;
    // Compared against the room left, because m_Length + count could overflow.
    if (count > 0x7FFFFFFF - m_Length)
        Kelto::Raise<ArgumentOutOfRangeException>("The text is too long.");
    Reserve(m_Length + count);
    std::memcpy(m_Chars->Elements() + m_Length, units, static_cast<size_t>(count) * 2);
    m_Length += count;
    return this;
}

StringBuilder* StringBuilder::Append(Kelto::Ref<String> value)
{
    return value ? AppendUnits(value->Chars(), value->get_Length()) : this;
}

StringBuilder* StringBuilder::Append(Kelto::Ref<String> value, int32_t startIndex, int32_t count)
{
    if (startIndex < 0 || count < 0)
        Kelto::Raise<ArgumentOutOfRangeException>("Index and count must not be negative.");
    // A null value is accepted only with an empty range at 0; any other range on it raises.
    if (!value)
    {
        if (startIndex == 0 && count == 0)
            return this;
        Kelto::Raise<ArgumentNullException>("value");
    }
    if (startIndex > value->get_Length() - count)
        Kelto::Raise<ArgumentOutOfRangeException>("Index and count must refer to a location within the string.");
    return AppendUnits(value->Chars() + startIndex, count);
}

StringBuilder* StringBuilder::Append(std::string_view utf8)
{
    // The first pass, with a null output, only counts units, so the array can be sized exactly
    // before the second pass writes straight into it.
    size_t n = Kelto::UTF8ToUTF16(utf8, nullptr);
    if (n > static_cast<size_t>(0x7FFFFFFF - m_Length))
        Kelto::Raise<ArgumentOutOfRangeException>("The text is too long.");
    Reserve(m_Length + static_cast<int32_t>(n));
    Kelto::UTF8ToUTF16(utf8, m_Chars->Elements() + m_Length);
    m_Length += static_cast<int32_t>(n);
    return this;
}

StringBuilder* StringBuilder::Append(char16_t value)
{
    return AppendUnits(&value, 1);
}

StringBuilder* StringBuilder::Append(bool value)
{
    // The literals pick the const char* overload. Without it a pointer would convert to bool and
    // this method would call itself.
    return Append(value ? "True" : "False");
}

StringBuilder* StringBuilder::Append(int32_t value)
{
    // The view points into a temporary string, which lives until the full expression ends and so
    // outlasts the append.
    return Append(std::string_view(Kelto::FormatInteger(value, "", 32)));
}

StringBuilder* StringBuilder::Append(int64_t value)
{
    return Append(std::string_view(Kelto::FormatInteger(value, "", 64)));
}

StringBuilder* StringBuilder::Append(float value)
{
    return Append(std::string_view(Kelto::FormatFloat(value, "", true)));
}

StringBuilder* StringBuilder::Append(double value)
{
    return Append(std::string_view(Kelto::FormatFloat(value, "", false)));
}

StringBuilder* StringBuilder::Append(Kelto::Ref<Object> value)
{
    return value ? Append(value->ToString()) : this;
}

StringBuilder* StringBuilder::Insert(int32_t index, Kelto::Ref<String> value)
{
    // An index equal to m_Length is valid and amounts to an append.
    if (index < 0 || index > m_Length)
        Kelto::Raise<ArgumentOutOfRangeException>("Index was out of range.");
    int32_t count = value ? value->get_Length() : 0;
    if (count == 0)
        return this;
    // Taken before AppendUnits, which changes m_Length.
    int32_t tail = m_Length - index;
    AppendUnits(value->Chars(), count);  // grows; the units are then moved into place
    char16_t* e = m_Chars->Elements();
    // The tail must move before value is written over its old place, and memmove is needed as the
    // two ranges can overlap. Inserting "bc" at 1 in "ad": the append gives "adbc", the move
    // "adbd" and the copy "abcd".
    std::memmove(e + index + count, e + index, static_cast<size_t>(tail) * 2);
    std::memcpy(e + index, value->Chars(), static_cast<size_t>(count) * 2);
    return this;
}

StringBuilder* StringBuilder::Remove(int32_t start, int32_t length)
{
    if (start < 0 || length < 0 || start > m_Length - length)
        Kelto::Raise<ArgumentOutOfRangeException>("Index was out of range.");
    // A builder without an array has length 0, so only an empty removal passes the check above and
    // the null pointer is not used.
    char16_t* e = m_Chars ? m_Chars->Elements() : nullptr;
    if (length > 0)
        std::memmove(e + start, e + start + length, static_cast<size_t>(m_Length - start - length) * 2);
    m_Length -= length;
    return this;
}

StringBuilder* StringBuilder::Clear()
{
    // The array is kept, so later appends reuse its room; its old units stay there beyond the
    // length.
    m_Length = 0;
    return this;
}

void StringBuilder::set_Length(int32_t length)
{
    if (length < 0)
        Kelto::Raise<ArgumentOutOfRangeException>("Length cannot be less than zero.");
    if (length > m_Length)
    {
        Reserve(length);
        // Units left by an earlier Remove, Clear or shorter length would otherwise reappear: "abc"
        // cut to 1 and set back to 3 must read as "a" and two zeros.
        std::memset(m_Chars->Elements() + m_Length, 0, static_cast<size_t>(length - m_Length) * 2);
    }
    m_Length = length;
}

char16_t StringBuilder::get_Chars(int32_t index)
{
    // Tested against the length in use, not the array's size; the unsigned cast also refuses
    // negative indexes.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Length))
        Kelto::Raise<IndexOutOfRangeException>("Index was out of range.");
    return m_Chars->Elements()[index];
}

String* StringBuilder::ToString()
{
    // The text is copied, so later changes to the builder do not reach the returned string.
    return String::FromUTF16(m_Chars ? m_Chars->Elements() : nullptr, m_Length);
}

KELTO_DEFINE(Encoding)

KELTO_DEFINE(UTF8Encoding)
KELTO_DEFINE(IconvEncoding)

namespace
{
// Converts all of the input; an unconvertible input byte becomes `bad`.
bool IconvConvertText(const std::string& to, const std::string& from, std::string_view input, std::string_view bad,
                 std::string& out)
{
    // iconv_open takes the target first, then the source, the same order as this function. On
    // failure out is left as it was.
    iconv_t converter = iconv_open(to.c_str(), from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    size_t left = input.size();
    // Each round either consumes input, empties a full buffer or skips one bad byte. E2BIG only
    // means the buffer was full, so the loop goes on with the rest of the input.
    while (left > 0)
    {
        char* next = buffer;
        size_t room = sizeof buffer;
        const size_t result = iconv(converter, &in, &left, &next, &room);
        // Output is kept before the error is handled, as iconv may have converted good text ahead
        // of the bad byte.
        out.append(buffer, size_t(next - buffer));
        if (result == size_t(-1) && errno != E2BIG)
        {
            // A byte that starts no character (or an incomplete one at the end).
            out.append(bad);
            ++in;
            --left;
        }
    }
    char* next = buffer;
    size_t room = sizeof buffer;
    // A null input asks iconv for the closing sequence that stateful encodings such as ISO-2022-JP
    // need to return to their initial state.
    iconv(converter, nullptr, nullptr, &next, &room);
    out.append(buffer, size_t(next - buffer));
    iconv_close(converter);
    return true;
}

std::string IconvUpperName(std::string name)
{
    for (char& c : name)
    {
        // Only ASCII letters change, independent of the locale, so "gbk" and "GBK" store the same
        // name.
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return name;
}
}  // namespace

Encoding* Encoding::GetEncoding(String* name)
{
    const std::string text = IconvUpperName(Kelto::NotNull(name)->ToUTF8());
    if (text == "UTF-8" || text == "UTF8")
        return get_UTF8();
    // Opened just to learn whether the name is known. An empty name is refused first, since GNU
    // iconv takes it as the locale's own charset.
    iconv_t converter = text.empty() ? reinterpret_cast<iconv_t>(-1) : iconv_open("UTF-8", text.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        Kelto::Raise<ArgumentException>("'" + name->ToUTF8() + "' is not a supported encoding name.");
    // The probe is not kept: each conversion opens and closes its own converter, so the object
    // holds nothing but the name.
    iconv_close(converter);
    IconvEncoding* encoding = Kelto::New<IconvEncoding>();
    encoding->m_Name = String::FromUTF8(text);
    return encoding;
}

Kelto::Array<uint8_t>* IconvEncoding::GetBytes(Kelto::Ref<String> text)
{
    std::string utf8 = Kelto::NotNull(text)->ToUTF8();
    std::string out;
    IconvConvertText(m_Name->ToUTF8(), "UTF-8", utf8, "?", out);
    auto* bytes = Kelto::Array<uint8_t>::New(static_cast<int32_t>(out.size()));
    std::memcpy(bytes->Elements(), out.data(), out.size());
    return bytes;
}

int32_t IconvEncoding::GetByteCount(Kelto::Ref<String> text)
{
    // Does the full conversion and drops the bytes; a caller that needs both should call GetBytes
    // once and read its length.
    return GetBytes(text)->m_Length;
}

String* IconvEncoding::GetString(Kelto::Array<uint8_t>* bytes, int32_t index, int32_t count)
{
    Kelto::NotNull(bytes);
    // Subtracting count avoids overflow: with 4 bytes, index 2 and count 3 give 2 > 1 and raise.
    if (index < 0 || count < 0 || index > bytes->m_Length - count)
        Kelto::Raise<ArgumentOutOfRangeException>("Index and count must refer to a location within the buffer.");
    std::string out;
    IconvConvertText("UTF-8", m_Name->ToUTF8(),
                std::string_view(reinterpret_cast<const char*>(bytes->Elements() + index), size_t(count)),
                "\xEF\xBF\xBD", out);
    return String::FromUTF8(out);
}

Encoding* Encoding::get_UTF8()
{
    // Created on first use; later calls return the same object.
    static Kelto::Handle<Encoding> utf8(Kelto::New<UTF8Encoding>());
    return utf8.Get();
}

Kelto::Array<uint8_t>* Encoding::GetBytes(Kelto::Ref<String> text)
{
    std::u16string_view units = Kelto::NotNull(text)->View();
    // The null output makes this pass count bytes only, so the array is made at its exact size and
    // the second pass fills it.
    auto* bytes = Kelto::Array<uint8_t>::New(static_cast<int32_t>(Kelto::UTF16ToUTF8(units, nullptr)));
    Kelto::UTF16ToUTF8(units, reinterpret_cast<char*>(bytes->Elements()));
    return bytes;
}

int32_t Encoding::GetByteCount(Kelto::Ref<String> text)
{
    return static_cast<int32_t>(Kelto::UTF16ToUTF8(Kelto::NotNull(text)->View(), nullptr));
}

String* Encoding::GetString(Kelto::Array<uint8_t>* bytes)
{
    // The ranged overload is virtual, so this call reaches IconvEncoding's version when the object
    // is one.
    return GetString(bytes, 0, Kelto::NotNull(bytes)->m_Length);
}

String* Encoding::GetString(Kelto::Array<uint8_t>* bytes, int32_t index, int32_t count)
{
    Kelto::NotNull(bytes);
    if (index < 0 || count < 0 || index > bytes->m_Length - count)
        Kelto::Raise<ArgumentOutOfRangeException>("Index and count must refer to a location within the buffer.");
    return String::FromUTF8(std::string_view(reinterpret_cast<const char*>(bytes->Elements() + index), static_cast<size_t>(count)));
}
}  // namespace System::Text
