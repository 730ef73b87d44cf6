#include "vask/zuv/util/JsonQuickReader.h"

// With RAPIDJSON_SSE2 its reader brings the SSE2 intrinsics in.
#include "vask/zuv/util/JsonMapping.h"

namespace vask::zuv::util::mapping
{
size_t UTF8SequenceLength(const unsigned char* p, size_t left)
{
    const unsigned char b0 = p[0];
    size_t extra;
    uint32_t cp;
    uint32_t min;
    if ((b0 & 0xE0) == 0xC0)
        extra = 1, cp = b0 & 0x1Fu, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        extra = 2, cp = b0 & 0x0Fu, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        extra = 3, cp = b0 & 0x07u, min = 0x10000;
    else
        return 0;
    if (extra >= left)
        return 0;
    for (size_t k = 1; k <= extra; ++k)
    {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return extra + 1;
}

namespace
{
using rapidjson::SizeType;

constexpr uint64_t kLow = 0x0101010101010101ull;
constexpr uint64_t kHigh = 0x8080808080808080ull;

#if defined(RAPIDJSON_SSE2)
// The bytes of the 16 that end a run of ordinary string bytes (a quote, a
// backslash, a control byte or one past ASCII), one bit each.
inline unsigned SpecialBytes(__m128i v)
{
    // A signed compare: bytes past ASCII count as below a blank too.
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                                         _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
    return static_cast<unsigned>(_mm_movemask_epi8(special));
}
#endif

// The first byte from `p` on that ends a run of ordinary string bytes, or
// `end`. Sixteen bytes at a time, then eight, never reading past `end`.
inline const char* OrdinaryRun(const char* p, const char* end)
{
#if defined(RAPIDJSON_SSE2)
    while (end - p >= 16)
    {
        if (const unsigned mask = SpecialBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); mask != 0)
            return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    while (end - p >= 8)
    {
        uint64_t w;
        std::memcpy(&w, p, 8);
        const uint64_t quote = w ^ (kLow * '"');
        const uint64_t slash = w ^ (kLow * '\\');
        // The lowest byte flagged is always a true one.
        const uint64_t special =
            (((quote - kLow) & ~quote) | ((slash - kLow) & ~slash) | ((w - kLow * 0x20) & ~w) | w) & kHigh;
        if (special != 0)
            return p + __builtin_ctzll(special) / 8;
        p += 8;
    }
    for (; p < end; ++p)
    {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
            return p;
    }
    return end;
}

constexpr uint64_t kPowersOfTen[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// See ReadQuickly.
class QuickReader
{
public:
    QuickReader(std::string_view text, Mapper& mapper)
        : m_At(text.data()), m_End(text.data() + text.size()), m_Mapper(mapper)
    {
    }

    bool Read()
    {
        SkipBlanks();
        if (!Value(0))
            return false;
        SkipBlanks();
        return m_At == m_End;
    }

private:
    // Deeper than the mapping's own limit, which stops it first; this only
    // bounds the reader's stack.
    static constexpr int kDepthLimit = 256;
    // Integers of up to this many digits are read in place.
    static constexpr int kMaxDigits = 18;

    void SkipBlanks()
    {
        // Tables written by a tool have few blanks: most calls see none.
        while (m_At < m_End && static_cast<unsigned char>(*m_At) <= ' ' &&
               (*m_At == ' ' || *m_At == '\n' || *m_At == '\r' || *m_At == '\t'))
            ++m_At;
    }

    bool Value(int depth)
    {
        if (m_At == m_End)
            return false;
        switch (*m_At)
        {
            case '{':
                return Object(depth);
            case '[':
                return Array(depth);
            case '"':
            {
                std::string_view text;
                uint32_t hash;
                return String(text, &hash) && m_Mapper.HashedString(text.data(), Size(text), hash);
            }
            case 't':
                return Literal("true") && m_Mapper.Bool(true);
            case 'f':
                return Literal("false") && m_Mapper.Bool(false);
            case 'n':
                return Literal("null") && m_Mapper.Null();
            default:
                return Number();
        }
    }

    static SizeType Size(std::string_view text) { return static_cast<SizeType>(text.size()); }

    bool Literal(std::string_view word)
    {
        if (static_cast<size_t>(m_End - m_At) < word.size() || std::memcmp(m_At, word.data(), word.size()) != 0)
            return false;
        m_At += word.size();
        return true;
    }

    bool Object(int depth)
    {
        if (depth >= kDepthLimit || !m_Mapper.StartObject())
            return false;
        ++m_At;
        SkipBlanks();
        if (m_At < m_End && *m_At == '}')
        {
            ++m_At;
            return m_Mapper.EndObject(0);
        }
        return Members(depth, 0);
    }

    // An object's members from one at its key on, `count` of them read
    // before, to the object's end event.
    bool Members(int depth, SizeType count)
    {
        for (;;)
        {
            if (m_At == m_End || *m_At != '"' || !Key())
                return false;
            SkipBlanks();
            if (m_At == m_End || *m_At != ':')
                return false;
            ++m_At;
            SkipBlanks();
            if (!Value(depth + 1))
                return false;
            ++count;
            if (const After after = Separator('}'); after != After::More)
                return after == After::Closed && m_Mapper.EndObject(count);
        }
    }

    enum class After
    {
        More,    // a comma: the next member or element follows
        Closed,  // the container's close
        Wrong,
    };
    // What follows a member or an element, read past.
    After Separator(char close)
    {
        const char next = Peek();
        if (next == ',')
        {
            ++m_At;
            Peek();
            return After::More;
        }
        if (next != close)
            return After::Wrong;
        ++m_At;
        return After::Closed;
    }

    // The name at `m_At` (its opening quote), when it is `expected`: its
    // bytes and then the closing quote. Read past it when so.
    bool MatchName(const Plan::Name& expected)
    {
        const size_t n = expected.text.size();
        if (static_cast<size_t>(m_End - m_At) > n + 1 && m_At[n + 1] == '"' &&
            SameBytes(m_At + 1, expected.text.data(), n))
        {
            m_At += n + 2;
            return true;
        }
        return false;
    }

    // A member's name, at its opening quote; the name the mapper expects is
    // matched in place.
    bool Key()
    {
        if (const Plan::Name* expected = m_Mapper.ExpectedKey(); expected != nullptr && MatchName(*expected))
            return m_Mapper.ExpectedKeyMet();
        std::string_view key;
        return String(key, nullptr) && m_Mapper.Key(key.data(), Size(key), false);
    }

    bool Array(int depth)
    {
        if (depth >= kDepthLimit || !m_Mapper.StartArray())
            return false;
        ++m_At;
        SkipBlanks();
        SizeType count = 0;
        if (m_At < m_End && *m_At == ']')
        {
            ++m_At;
            return m_Mapper.EndArray(count);
        }
        // The element plan while the elements are rows read directly: the
        // mapper is asked again after any element it saw.
        Plan* rows = nullptr;
        for (;;)
        {
            bool direct = false;
            if (rows == nullptr && *m_At == '{' && depth + 1 < kDepthLimit)
                rows = m_Mapper.DirectRows();
            const char* start = m_At;
            if (!(rows != nullptr && *m_At == '{' ? Row(depth + 1, rows, direct) : Value(depth + 1)))
                return false;
            // Rows of a table are about as long as its first: room for as
            // many as the rest of the text holds at that length (taken as 16
            // bytes at least) is made at once, rather than by doubling.
            if (count == 0 && rows != nullptr)
            {
                const auto length = static_cast<size_t>(m_At - start);
                m_Mapper.ExpectElements(static_cast<size_t>(m_End - m_At) / (length > 16 ? length : 16) + 1);
            }
            ++count;
            if (!direct)
                rows = nullptr;
            // The next row of a table, most often right after a comma.
            else if (m_End - m_At >= 2 && m_At[0] == ',' && m_At[1] == '{')
            {
                ++m_At;
                continue;
            }
            if (const After after = Separator(']'); after != After::More)
                return after == After::Closed && m_Mapper.EndArray(count);
        }
    }

    // The byte the next value or mark starts with, past blanks; 0 at the
    // end (a NUL there is no JSON either).
    char Peek()
    {
        if (m_At < m_End && static_cast<unsigned char>(*m_At) > ' ')
            return *m_At;
        SkipBlanks();
        return m_At < m_End ? *m_At : '\0';
    }

    // An object of a list read straight into a new row, member by member,
    // while its members are fields the row can take its values into as they
    // stand; from the first member that is not, the row is read on through
    // the mapper's events.
    // `direct`: the row was read to its end that way.
    bool Row(int depth, Plan* rows, bool& direct)
    {
        System::Object* row = m_Mapper.NewRow(rows);
        if (row == nullptr)
            return Value(depth);  // the row refused; the rest is only read
        ++m_At;
        if (Peek() == '}')
        {
            ++m_At;
            m_Mapper.RowDone(row);
            return direct = true;
        }
        char* fields = reinterpret_cast<char*>(row);
        // The name expected next: the row's members come in the order of
        // the names met, from the first.
        size_t next = 0;
        for (SizeType count = 0;; ++count)
        {
            // Where the member starts for the events, should it not fit, and
            // the name they are to expect then.
            const char* member = m_At;
            const size_t expected = next;
            Member* m = nullptr;
            if (count > 0)
            {
                // Most often the comma and the next name's key, at once.
                const Plan::Name* name = next < rows->names.size() ? &rows->names[next] : nullptr;
                if (name != nullptr && name->commaKey.bytes != 0 && m_End - m_At >= 16 && name->commaKey.Matches(m_At))
                {
                    m_At += name->commaKey.bytes;
                    m = name->member;
                    ++next;
                    ++member;
                }
                else if (const After after = Separator('}'); after != After::More)
                {
                    if (after == After::Wrong)
                        return false;
                    m_Mapper.RowDone(row);
                    return direct = true;
                }
                else
                    member = m_At;
            }
            if (!(m != nullptr || (m = RowKey(rows, next)) != nullptr) || !RowValue(m, fields))
            {
                m_At = member;
                rows->nextName = expected;
                m_Mapper.PromoteRow(rows, row);
                return Members(depth, count);
            }
        }
    }

    // The key `"name":` at `m_At`, for the name given (of up to 16 bytes so
    // written); read past it when so. Both words compared at once.
    bool MatchKey(const Plan::Name& name)
    {
        if (name.key.bytes != 0 && m_End - m_At >= 16) [[likely]]
        {
            if (!name.key.Matches(m_At))
                return false;
            m_At += name.key.bytes;
            return true;
        }
        // A longer name, or one near the end of the text.
        const size_t n = name.text.size();
        if (!name.plain || static_cast<size_t>(m_End - m_At) < n + 3 || m_At[0] != '"' || m_At[n + 1] != '"' ||
            m_At[n + 2] != ':' || !SameBytes(m_At + 1, name.text.data(), n))
            return false;
        m_At += n + 3;
        return true;
    }

    // A row's member key and its colon: the member it names, null (the
    // reader anywhere within the key) when it is not one the row takes
    // directly.
    Member* RowKey(Plan* rows, size_t& next)
    {
        Member* m;
        if (next < rows->names.size() && MatchKey(rows->names[next]))
            m = rows->names[next++].member;
        else
        {
            std::string_view key;
            if (m_At == m_End || *m_At != '"' || !String(key, nullptr))
                return nullptr;
            rows->nextName = next;
            m = rows->Find(key);
            next = rows->nextName;
            if (Peek() != ':')
                return nullptr;
            ++m_At;
        }
        return m != nullptr && m->direct != Member::Direct::None ? m : nullptr;
    }

    // A member's value written into its field; false (the reader anywhere
    // within the value) when it is not one the field takes directly.
    bool RowValue(Member* m, char* fields)
    {
        if (Peek() == '\0')
            return false;
        char* at = fields + m->offset;
        switch (m->direct)
        {
            case Member::Direct::Integer:
            {
                bool minus;
                uint64_t magnitude;
                return Integer(minus, magnitude) &&
                       StoreInteger(m->store, minus ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude),
                                    at);
            }
            case Member::Direct::Float:
            {
                bool minus;
                uint64_t magnitude;
                if (!Integer(minus, magnitude))
                    return false;
                // As the events convert an integer: through a double.
                const auto value =
                    static_cast<double>(minus ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
                if (m->store == Store::F64)
                    std::memcpy(at, &value, sizeof value);
                else
                {
                    const auto narrow = static_cast<float>(value);
                    std::memcpy(at, &narrow, sizeof narrow);
                }
                return true;
            }
            case Member::Direct::Bool:
            {
                const bool value = *m_At == 't';
                if (!Literal(value ? "true" : "false"))
                    return false;
                std::memcpy(at, &value, sizeof value);
                return true;
            }
            case Member::Direct::Text:
            {
                System::String* text = nullptr;
                if (*m_At == '"' ? !RowText(m, text) : !Literal("null"))
                    return false;
                // Past the barrier: RowDone tells of the row's changes.
                std::memcpy(at, &text, sizeof text);
                return true;
            }
            case Member::Direct::None:
                break;
        }
        return false;
    }

    // A string value of a row's member, at its opening quote: its string.
    // A plain text of up to 24 bytes is taken from two vector loads, its key
    // made from their words.
    bool RowText(Member* m, System::String*& text)
    {
#if defined(RAPIDJSON_SSE2)
        const char* s = m_At + 1;
        if (m_End - s >= 32)
        {
            const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
            if (const unsigned mask = SpecialBytes(v0) | (SpecialBytes(v1) << 16); mask != 0)
            {
                const auto n = static_cast<size_t>(__builtin_ctz(mask));
                if (s[n] == '"' && n <= TextKey::kWordBytes)
                {
                    const auto w0 = static_cast<uint64_t>(_mm_cvtsi128_si64(v0));
                    const auto w1 = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v0, v0)));
                    const auto w2 = static_cast<uint64_t>(_mm_cvtsi128_si64(v1));
                    const TextKey k = ShortTextKey(LowBytes(w0, n), n > 8 ? LowBytes(w1, n - 8) : 0,
                                                   n > 16 ? LowBytes(w2, n - 16) : 0, n);
                    text = m_Mapper.RowText(m, k, std::string_view(s, n));
                    m_At = s + n + 1;
                    return true;
                }
            }
        }
#endif
        std::string_view bytes;
        uint32_t hash;
        if (!String(bytes, &hash))
            return false;
        text = m_Mapper.RowText(m, KeyOf(bytes, hash), bytes);
        return true;
    }

    // The bytes of a string without its quotes: in the text, or in m_Scratch
    // once an escape is met; with `hash`, its TextHash.
    bool String(std::string_view& text, uint32_t* hash)
    {
        const char* start = ++m_At;
        const char* p = OrdinaryRun(start, m_End);
        for (;;)
        {
            if (p == m_End)
                return false;
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"')
            {
                text = std::string_view(start, static_cast<size_t>(p - start));
                m_At = p + 1;
                if (hash != nullptr)
                    *hash = TextHashAt(start, text.size(), static_cast<size_t>(m_End - start));
                return true;
            }
            if (c == '\\')
            {
                m_At = p;
                return Escaped(start, text) && (hash == nullptr || (*hash = TextHash(text), true));
            }
            if (c < 0x80)
                return false;  // a control byte
            const size_t n = UTF8SequenceLength(reinterpret_cast<const unsigned char*>(p), static_cast<size_t>(m_End - p));
            if (n == 0)
                return false;
            p = OrdinaryRun(p + n, m_End);
        }
    }

    // The rest of a string from its first escape on, decoded into m_Scratch.
    bool Escaped(const char* start, std::string_view& text)
    {
        m_Scratch.assign(start, static_cast<size_t>(m_At - start));
        while (m_At < m_End)
        {
            const auto c = static_cast<unsigned char>(*m_At);
            if (c == '"')
            {
                ++m_At;
                text = m_Scratch;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c >= 0x80)
            {
                const size_t n = UTF8SequenceLength(reinterpret_cast<const unsigned char*>(m_At),
                                                    static_cast<size_t>(m_End - m_At));
                if (n == 0)
                    return false;
                m_Scratch.append(m_At, n);
                m_At += n;
                continue;
            }
            if (c != '\\')
            {
                m_Scratch += static_cast<char>(c);
                ++m_At;
                continue;
            }
            if (++m_At == m_End)
                return false;
            const char e = *m_At++;
            switch (e)
            {
                case '"':
                case '\\':
                case '/':
                    m_Scratch += e;
                    break;
                case 'b':
                    m_Scratch += '\b';
                    break;
                case 'f':
                    m_Scratch += '\f';
                    break;
                case 'n':
                    m_Scratch += '\n';
                    break;
                case 'r':
                    m_Scratch += '\r';
                    break;
                case 't':
                    m_Scratch += '\t';
                    break;
                case 'u':
                {
                    uint32_t cp;
                    if (!Hex4(cp))
                        return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF)
                    {
                        uint32_t low;
                        if (m_End - m_At < 2 || m_At[0] != '\\' || m_At[1] != 'u')
                            return false;
                        m_At += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                            return false;
                        cp = (((cp - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
                    }
                    else if (cp >= 0xDC00 && cp <= 0xDFFF)
                        return false;
                    AppendUTF8(cp);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    bool Hex4(uint32_t& value)
    {
        if (m_End - m_At < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char h = *m_At++;
            uint32_t digit;
            if (h >= '0' && h <= '9')
                digit = static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                digit = static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                digit = static_cast<uint32_t>(h - 'A' + 10);
            else
                return false;
            value = value << 4 | digit;
        }
        return true;
    }

    void AppendUTF8(uint32_t cp)
    {
        if (cp < 0x80)
            m_Scratch += static_cast<char>(cp);
        else if (cp < 0x800)
        {
            m_Scratch += static_cast<char>(0xC0 | (cp >> 6));
            m_Scratch += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            m_Scratch += static_cast<char>(0xE0 | (cp >> 12));
            m_Scratch += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            m_Scratch += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            m_Scratch += static_cast<char>(0xF0 | (cp >> 18));
            m_Scratch += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            m_Scratch += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            m_Scratch += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // The number of eight digit values (0 to 9, the first in the lowest
    // byte): paired, quadrupled, joined.
    static uint64_t EightDigits(uint64_t v)
    {
        v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
        v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
        return (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
    }

    // An integer of up to kMaxDigits digits, read past when it is one: no
    // fraction, exponent or leading zero follows. Eight digits at a time.
    [[gnu::always_inline]] bool Integer(bool& minus, uint64_t& magnitude)
    {
        const char* p = m_At;
        minus = *p == '-';
        if (minus)
            ++p;
        if (p == m_End || !IsDigit(*p))
            return false;
#if defined(RAPIDJSON_SSE2)
        // Up to 15 digits, found by one vector load.
        if (m_End - p >= 16)
        {
            const __m128i d =
                _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
            const auto digits = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
            const auto n = static_cast<unsigned>(__builtin_ctz(~digits));
            if (n < 16)
            {
                const char after = p[n];
                if ((*p == '0' && n > 1) || after == '.' || after == 'e' || after == 'E')
                    return false;
                const auto lo = static_cast<uint64_t>(_mm_cvtsi128_si64(d));
                const auto hi = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(d, d)));
                magnitude = n <= 8 ? EightDigits(lo << (8 * (8 - n)))
                                   : EightDigits(lo) * kPowersOfTen[n - 8] + EightDigits(hi << (8 * (16 - n)));
                m_At = p + n;
                return true;
            }
        }
#endif
        magnitude = 0;
        if (*p == '0')
            ++p;
        else
        {
            int digits = 0;
            for (;;)
            {
                if (m_End - p < 8)
                {
                    for (; p < m_End && IsDigit(*p); ++p)
                    {
                        if (++digits > kMaxDigits)
                            return false;
                        magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
                    }
                    break;
                }
                uint64_t w;
                std::memcpy(&w, p, 8);
                // Each byte less '0'; a digit leaves 0 to 9 and, with 0x76
                // added, stays below 0x80. The lowest flagged byte is a true
                // one (what goes wrong above it carries upward only).
                const uint64_t d = w - kLow * '0';
                const uint64_t other = (d | (d + kLow * 0x76)) & kHigh;
                const unsigned k = other != 0 ? static_cast<unsigned>(__builtin_ctzll(other)) / 8 : 8;
                if (k == 0)
                    break;
                digits += static_cast<int>(k);
                if (digits > kMaxDigits)
                    return false;
                // The k digits moved up to the top bytes (zeros below them
                // read as leading zeros).
                magnitude = magnitude * kPowersOfTen[k] + EightDigits(d << (8 * (8 - k)));
                p += k;
                if (k < 8)
                    break;
            }
        }
        if (p < m_End && (IsDigit(*p) || *p == '.' || *p == 'e' || *p == 'E'))
            return false;
        m_At = p;
        return true;
    }

    // Integers given as RapidJSON's reader gives them (32-bit while they
    // fit, unsigned when not negative); any other number is read by
    // RapidJSON.
    bool Number()
    {
        bool minus;
        uint64_t magnitude;
        if (!Integer(minus, magnitude))
            return OtherNumber();
        if (!minus)
            return magnitude <= UINT32_MAX ? m_Mapper.Uint(static_cast<unsigned>(magnitude))
                                           : m_Mapper.Uint64(magnitude);
        if (magnitude <= 2147483648u)
            return m_Mapper.Int(static_cast<int>(-static_cast<int64_t>(magnitude)));
        return m_Mapper.Int64(-static_cast<int64_t>(magnitude));
    }

    // RapidJSON's reader given the number alone, its event passed on: the
    // number must end where the reader's does.
    bool OtherNumber()
    {
        const char* end = m_At;
        while (end < m_End && (IsDigit(*end) || *end == '-' || *end == '+' || *end == '.' || *end == 'e' || *end == 'E'))
            ++end;
        char number[64];
        const size_t length = static_cast<size_t>(end - m_At);
        if (length == 0 || length >= sizeof number)
            return false;
        std::memcpy(number, m_At, length);
        number[length] = '\0';
        struct Forward : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Forward>
        {
            Mapper& to;
            explicit Forward(Mapper& m) : to(m) {}
            bool Default() { return false; }
            bool Int(int i) { return to.Int(i); }
            bool Uint(unsigned u) { return to.Uint(u); }
            bool Int64(int64_t i) { return to.Int64(i); }
            bool Uint64(uint64_t u) { return to.Uint64(u); }
            bool Double(double d) { return to.Double(d); }
        } forward(m_Mapper);
        rapidjson::StringStream stream(number);
        if (!rapidjson::Reader().Parse<rapidjson::kParseStopWhenDoneFlag>(stream, forward) || stream.Tell() != length)
            return false;
        m_At = end;
        return true;
    }

    const char* m_At;
    const char* m_End;
    Mapper& m_Mapper;
    std::string m_Scratch;
};
}  // namespace

bool ReadQuickly(std::string_view text, Mapper& mapper)
{
    return QuickReader(text, mapper).Read();
}
}  // namespace vask::zuv::util::mapping
