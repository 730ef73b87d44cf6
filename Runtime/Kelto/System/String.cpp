/*
 * Builds and reads script strings: UTF-16 units stored inline after the object's header, with a
 * length and room for one closing unit. Allocate is the base of each new string here, and
 * FromUTF8, FromUTF16 and Concat fill what it returns before handing it out. The text operations
 * read through View or Chars and leave their operands unchanged, so a result may be an existing
 * string when there is nothing to change.
 */
#include <algorithm>
#include <cstring>
#include <span>

#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Kelto/System/Utf.h"

namespace System
{
KELTO_DEFINE(String)

String* String::Allocate(int32_t length)
{
    if (length < 0)
        Kelto::Raise<ArgumentOutOfRangeException>("Length cannot be less than zero.");
    // The length is widened before the arithmetic, so a length near the 32-bit limit cannot
    // overflow it. The extra unit is for the terminator, and the size is kept from falling below
    // the class's own.
    size_t size = kCharsOffset + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
    auto* s = static_cast<String*>(Kelto::AllocateSized(KeltoStaticClass(), std::max(size, sizeof(String)), true));
    s->m_Length = length;
    return s;
}

String* String::FromUTF8(std::string_view text)
{
    // One pass: a text never has more UTF-16 units than UTF-8 bytes, so the
    // string is made that long and then told its real length.
    if (text.size() > 0x7FFFFFFF)
        Kelto::Raise<OutOfMemoryException>("The text is too long for a string.");
    Kelto::Ref<String> s = Allocate(static_cast<int32_t>(text.size()));
    size_t units = Kelto::UTF8ToUTF16(text, s->MutableChars());
    // The terminator has to follow the real text, not the first estimate. For "é", 2 bytes reserve
    // 2 units but 1 is written, so the zero goes to index 1 and the length drops to 1.
    s->MutableChars()[units] = 0;
    s->m_Length = static_cast<int32_t>(units);
    return s;
}

String* String::FromUTF16(const char16_t* units, int32_t length)
{
    Kelto::Ref<String> s = Allocate(length);
    // With length 0 the source is not touched, so units may be null then; StringBuilder::ToString
    // relies on this for a builder without an array.
    if (length > 0)
        std::memcpy(s->MutableChars(), units, static_cast<size_t>(length) * sizeof(char16_t));
    return s;
}

String* String::Empty()
{
    // Made on the first call and shared afterwards. Other zero-length strings exist too, since
    // FromUTF16 allocates its own, so test the length and not the pointer.
    static Kelto::Handle<String> empty(Allocate(0));
    return empty.Get();
}

std::string String::ToUTF8() const
{
    return Kelto::ToUTF8(View());
}

char16_t String::get_Chars(int32_t index)
{
    // As unsigned, a negative index becomes huge (-1 is 4294967295), so one comparison refuses
    // both ends.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Length))
        Kelto::ThrowIndexOutOfRange();
    return Chars()[index];
}

namespace
{
// The code units compared as bytes: equality needs no order, and the
// standard traits compare char16_t one unit at a time.
bool SameText(const String* a, const String* b)
{
    return a->m_Length == b->m_Length &&
           std::memcmp(a->Chars(), b->Chars(), static_cast<size_t>(a->m_Length) * sizeof(char16_t)) == 0;
}
}  // namespace

bool String::Equals(Object* other)
{
    // The cast gives null for a null argument as well as for an object of another class, and both
    // compare unequal.
    auto* s = dynamic_cast<String*>(other);
    return s != nullptr && SameText(this, s);
}

bool String::Equals(String* a, String* b)
{
    // Two nulls are equal here, which leaves the next test to deal with exactly one null.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return SameText(a, b);
}

int32_t String::GetHashCode()
{
    // FNV-1a over the code units: stable across runs, as saved data may rely on it.
    uint32_t h = 2166136261u;
    for (char16_t c : View())
    {
        // Each unit goes in as two bytes, low then high, so the result does not depend on the
        // machine's byte order. The unsigned product wraps by definition. Changing the order or
        // the constants changes every stored hash.
        h = (h ^ (c & 0xFF)) * 16777619u;
        h = (h ^ (c >> 8)) * 16777619u;
    }
    return static_cast<int32_t>(h);
}

String* String::Concat(String* a, String* b)
{
    // Null counts as empty. When one side has no text the other is returned itself, uncopied, and
    // two nulls give the empty string.
    int32_t la = a ? a->m_Length : 0;
    int32_t lb = b ? b->m_Length : 0;
    if (la == 0)
        return b ? b : Empty();
    if (lb == 0)
        return a;
    // Summed in 64 bits, as two valid lengths can together exceed int32_t.
    if (static_cast<int64_t>(la) + lb > 0x7FFFFFFF)
        Kelto::Raise<OutOfMemoryException>("The text is too long for a string.");
    Kelto::Ref<String> s = Allocate(la + lb);
    std::memcpy(s->MutableChars(), a->Chars(), static_cast<size_t>(la) * 2);
    std::memcpy(s->MutableChars() + la, b->Chars(), static_cast<size_t>(lb) * 2);
    return s;
}

String* String::Substring(int32_t start, int32_t length)
{
    // Written as a subtraction so that it cannot overflow: in a string of 5, start 3 with length 3
    // gives 3 > 2 and raises, while start 5 with length 0 passes.
    if (start < 0 || length < 0 || start > m_Length - length)
        Kelto::Raise<ArgumentOutOfRangeException>("Index and length must refer to a location within the string.");
    return FromUTF16(Chars() + start, length);
}

int32_t String::IndexOf(char16_t c)
{
    size_t at = View().find(c);
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t String::IndexOf(String* value)
{
    // An empty value is found at 0, as the standard view search defines it.
    size_t at = View().find(Kelto::NotNull(value)->View());
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

bool String::StartsWith(String* value)
{
    return View().starts_with(Kelto::NotNull(value)->View());
}

bool String::EndsWith(String* value)
{
    return View().ends_with(Kelto::NotNull(value)->View());
}

String* String::Replace(String* oldValue, String* newValue)
{
    std::u16string_view from = Kelto::NotNull(oldValue)->View();
    // An empty pattern would match at each position without moving pos forward, so the loop below
    // would not end.
    if (from.empty())
        Kelto::Raise<ArgumentException>("String cannot be of zero length.");
    std::u16string_view to = newValue ? newValue->View() : std::u16string_view();
    std::u16string result;
    std::u16string_view text = View();
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != std::u16string_view::npos; pos = hit + from.size())
    {
        result.append(text.substr(pos, hit - pos));
        result.append(to);
    }
    // Any hit moves pos past a non-empty pattern, even a hit at index 0, so pos is still 0 only
    // when nothing matched.
    if (pos == 0)
        return this;
    result.append(text.substr(pos));
    return FromUTF16(result.data(), static_cast<int32_t>(result.size()));
}

String* String::Trim()
{
    auto isSpace = [](char16_t c) { return c == ' ' || (c >= 9 && c <= 13) || c == 0xA0 || c == 0x2028 || c == 0x3000; };
    int32_t b = 0, e = m_Length;
    while (b < e && isSpace(Chars()[b]))
        ++b;
    while (e > b && isSpace(Chars()[e - 1]))
        --e;
    // Text that is all spaces stops with b == e and yields a zero-length string; untouched text
    // returns the same object.
    return (b == 0 && e == m_Length) ? this : FromUTF16(Chars() + b, e - b);
}

String* String::ToLowerInvariant()
{
    // The change is made in a fresh copy because the original may be shared. Only A to Z are
    // mapped, whatever the locale.
    Kelto::Ref<String> s = FromUTF16(Chars(), m_Length);
    for (char16_t& c : std::span(s->MutableChars(), static_cast<size_t>(m_Length)))
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char16_t>(c + 32);
    return s;
}

String* String::ToUpperInvariant()
{
    Kelto::Ref<String> s = FromUTF16(Chars(), m_Length);
    for (char16_t& c : std::span(s->MutableChars(), static_cast<size_t>(m_Length)))
        if (c >= 'a' && c <= 'z')
            c = static_cast<char16_t>(c - 32);
    return s;
}

int32_t String::CompareOrdinal(String* a, String* b)
{
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    // Order is by code unit, so "B" (0x42) comes before "a" (0x61). The view's result has only a
    // meaningful sign, hence the reduction to -1, 0 or 1.
    int r = a->View().compare(b->View());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
}  // namespace System
