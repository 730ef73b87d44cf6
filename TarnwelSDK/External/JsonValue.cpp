/*
 * Holds JSON values as a tagged tree and reads, writes and converts them. ParseJson checks size,
 * first character and encoding, then lets RapidJSON's reader send events to a TreeBuilder, which
 * assembles the tree from the innermost containers outwards. ToJson walks a tree back into compact
 * text, while Description gives a display form. The free functions at the end turn looked-up
 * values into numbers, flags or texts and fall back to a default instead of failing. m_Type says
 * which of the hand-built members m_String, m_Items and m_Members exists, and copying, moving and
 * destroying depend on it.
 */
#include "TarnwelSDK/External/JsonValue.h"

#include "TarnwelSDK/External/Encodings.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

namespace tarnwel
{
// Ends the life of the one member that m_Type names; a list takes its whole subtree with it.
// Setting the type to Null afterwards keeps a second call from destroying anything twice.
void JsonValue::Release()
{
    switch (m_Type)
    {
        case Type::String: m_String.~basic_string(); break;
        case Type::Array: m_Items.~vector(); break;
        case Type::Object: m_Members.~vector(); break;
        default: break;
    }
    m_Type = Type::Null;
}

void JsonValue::CopyScalars(const JsonValue& other)
{
    m_Type = other.m_Type;
    m_Boolean = other.m_Boolean;
    m_Integral = other.m_Integral;
    if (m_Integral)
        m_Integer = other.m_Integer;
    else
        m_Number = other.m_Number;
}

// Leaves `other` null.
void JsonValue::TakeFrom(JsonValue& other)
{
    // Builds without destroying, so this value must hold no text or list yet; the assignments call
    // Release first. The type may be set before the member is built because these moves don't
    // throw.
    CopyScalars(other);
    switch (m_Type)
    {
        case Type::String: new (&m_String) std::string(std::move(other.m_String)); break;
        case Type::Array: new (&m_Items) std::vector<JsonValue>(std::move(other.m_Items)); break;
        case Type::Object: new (&m_Members) std::vector<Member>(std::move(other.m_Members)); break;
        default: break;
    }
    other.Release();
}

void JsonValue::CopyFrom(const JsonValue& other)
{
    // Copies the whole subtree into a value that holds no text or list yet. The type is taken over
    // last: a copy may run out of memory, and m_Type must not name a member that was never built.
    switch (other.m_Type)
    {
        case Type::String: new (&m_String) std::string(other.m_String); break;
        case Type::Array: new (&m_Items) std::vector<JsonValue>(other.m_Items); break;
        case Type::Object: new (&m_Members) std::vector<Member>(other.m_Members); break;
        default: break;
    }
    CopyScalars(other);
}

JsonValue::JsonValue(const JsonValue& other)
{
    CopyFrom(other);
}

JsonValue::JsonValue(JsonValue&& other) noexcept
{
    TakeFrom(other);
}

JsonValue& JsonValue::operator=(const JsonValue& other)
{
    if (this != &other)
    {
        // Copied first: `other` may live inside this value.
        JsonValue copy(other);
        // A copy that runs out of memory has thrown by now, so a failed assignment leaves the old
        // value whole.
        Release();
        TakeFrom(copy);
    }
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept
{
    if (this != &other)
    {
        // Moved out first: `other` may live inside this value.
        JsonValue taken(std::move(other));
        Release();
        TakeFrom(taken);
    }
    return *this;
}

const std::string& JsonValue::string() const
{
    // Returned for values of another type, so callers can read without a type check; items() and
    // members() do the same.
    static const std::string empty;
    return m_Type == Type::String ? m_String : empty;
}

const std::vector<JsonValue>& JsonValue::items() const
{
    static const std::vector<JsonValue> empty;
    return m_Type == Type::Array ? m_Items : empty;
}

const std::vector<JsonValue::Member>& JsonValue::members() const
{
    static const std::vector<Member> empty;
    return m_Type == Type::Object ? m_Members : empty;
}

JsonValue JsonValue::Boolean(bool value)
{
    JsonValue v;
    v.m_Type = Type::Boolean;
    v.m_Boolean = value;
    return v;
}

// Makes a floating value even when it is whole: Number(3) is written as "3.0", Integer(3) as "3".
JsonValue JsonValue::Number(double value)
{
    JsonValue v;
    v.m_Type = Type::Number;
    v.m_Number = value;
    return v;
}

JsonValue JsonValue::Integer(int64_t value)
{
    JsonValue v;
    v.m_Type = Type::Number;
    v.m_Integer = value;
    v.m_Integral = true;
    return v;
}

JsonValue JsonValue::String(std::string value)
{
    JsonValue v;
    new (&v.m_String) std::string(std::move(value));
    // Set only once the text is built, so m_Type doesn't name a member that isn't there; Array and
    // Object keep the same order.
    v.m_Type = Type::String;
    return v;
}

JsonValue JsonValue::Array(std::vector<JsonValue> items)
{
    JsonValue v;
    new (&v.m_Items) std::vector<JsonValue>(std::move(items));
    v.m_Type = Type::Array;
    return v;
}

// Repeated keys are taken as they come, and Find then sees only the first. TreeBuilder merges
// repeats before it calls this.
JsonValue JsonValue::Object(std::vector<Member> members)
{
    JsonValue v;
    new (&v.m_Members) std::vector<Member>(std::move(members));
    v.m_Type = Type::Object;
    return v;
}

// Searches from the front, so the cost grows with the number of members. A member holding null
// gives a pointer to that null; a missing key or a non-object gives nullptr. The pointer is good
// only until the object changes, as Set may move the members in memory.
const JsonValue* JsonValue::Find(std::string_view key) const
{
    if (m_Type != Type::Object)
        return nullptr;
    for (const Member& m : m_Members)
        if (m.first == key)
            return &m.second;
    return nullptr;
}

// Anything but an object is first replaced by an empty object. A known key keeps its place and a
// new one goes last. The arguments are taken by value, so a copy of something inside this object
// can be passed.
void JsonValue::Set(std::string key, JsonValue value)
{
    if (m_Type != Type::Object)
        *this = Object();
    for (Member& m : m_Members)
        if (m.first == key)
        {
            m.second = std::move(value);
            return;
        }
    m_Members.emplace_back(std::move(key), std::move(value));
}

size_t JsonValue::Count() const
{
    switch (m_Type)
    {
        case Type::Array: return m_Items.size();
        case Type::Object: return m_Members.size();
        case Type::String: return m_String.size();
        default: return 0;
    }
}

namespace
{
// 3.0 gives "3", 2.5 gives "2.5", and 1e15, at the limit for whole numbers, gives "1e+15". The
// limit also keeps the cast within int64_t.
std::string NumberText(const JsonValue& v)
{
    if (v.IsIntegral())
        return std::to_string(v.integer());
    double d = v.number();
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d > 0 ? "inf" : "-inf";
    // Whole numbers print without a fraction, as the platform's number
    // formatting does; others in their shortest round-tripping form.
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return std::to_string(static_cast<int64_t>(d));
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void WriteString(const std::string& text, std::string& out)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char ch : text)
    {
        // Unsigned, since a plain char may be negative for bytes from 0x80 up, and those would
        // then pass for control characters instead of being copied unchanged.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c)
        {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20)
                {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                }
                else
                    out += ch;
        }
    }
    out += '"';
}

// Calls itself for each child, so the call depth follows the nesting of the value. JSON has no
// infinity or NaN, so both are written as null.
void Write(const JsonValue& v, std::string& out)
{
    switch (v.type())
    {
        case JsonValue::Type::Null: out += "null"; break;
        case JsonValue::Type::Boolean: out += v.boolean() ? "true" : "false"; break;
        case JsonValue::Type::Number:
            if (v.IsIntegral())
                out += std::to_string(v.integer());
            else if (std::isfinite(v.number()))
            {
                // The shortest text that reads back as the same double.
                char buffer[32];
                auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v.number());
                out.append(buffer, ec == std::errc() ? end : buffer);
                // The shortest form of 3.0 is "3", which would read back as an integer; the added
                // ".0" keeps it a double. A form such as "1e+20" needs no help.
                if (ec == std::errc() && std::string_view(buffer, end - buffer).find_first_of(".eE") == std::string_view::npos)
                    out += ".0";
            }
            else
                out += "null";
            break;
        case JsonValue::Type::String: WriteString(v.string(), out); break;
        case JsonValue::Type::Array:
            out += '[';
            for (size_t i = 0; i < v.items().size(); ++i)
            {
                if (i > 0)
                    out += ',';
                Write(v.items()[i], out);
            }
            out += ']';
            break;
        case JsonValue::Type::Object:
            out += '{';
            for (size_t i = 0; i < v.members().size(); ++i)
            {
                if (i > 0)
                    out += ',';
                WriteString(v.members()[i].first, out);
                out += ':';
                Write(v.members()[i].second, out);
            }
            out += '}';
            break;
    }
}
}  // namespace

std::string JsonValue::ToJson() const
{
    std::string out;
    Write(*this, out);
    return out;
}

// Unlike in ToJson, a text comes without quotes and a null gives an empty text. Inside an array or
// object the JSON form applies, so a nested null reads "null".
std::string JsonValue::Description() const
{
    switch (m_Type)
    {
        case Type::Null: return std::string();
        case Type::Boolean: return m_Boolean ? "1" : "0";
        case Type::Number: return NumberText(*this);
        case Type::String: return m_String;
        default: return ToJson();
    }
}

// Two integers are compared as integers, because 9007199254740993 and 9007199254740992 would be
// equal as doubles. Objects are compared in stored order, so the same members in another order
// make them differ.
bool JsonValue::operator==(const JsonValue& other) const
{
    if (m_Type != other.m_Type)
        return false;
    switch (m_Type)
    {
        case Type::Null: return true;
        case Type::Boolean: return m_Boolean == other.m_Boolean;
        case Type::Number:
            return m_Integral && other.m_Integral ? m_Integer == other.m_Integer : number() == other.number();
        case Type::String: return m_String == other.m_String;
        case Type::Array: return m_Items == other.m_Items;
        case Type::Object: return m_Members == other.m_Members;
    }
    return false;
}

namespace
{
// Builds the tree from the reader's events, refusing nesting past
// kMaxDepth. A container's children wait on one scratch stack until it
// closes and then move into a vector of exactly their number, so no
// container grows by steps. A key met twice keeps its first place and its
// last value.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder>
{
public:
    struct Pending
    {
        // stack.resize in Close needs this constructor to compile, though it only shrinks the
        // stack there.
        Pending() = default;
        Pending(std::string&& k, JsonValue&& v) : key(std::move(k)), value(std::move(v)) {}
        std::string key;
        JsonValue value;
    };
    struct Frame
    {
        bool object;
        size_t start;
        std::string key;  // the container's own key in its parent
    };
    // For {"a":[1,2],"b":3} the array opens at start 0 and sets "a" aside in its frame. 1 and 2
    // are stacked; Close takes 2 - 0 = 2 children, cuts the stack back to 0, restores "a" and
    // stacks the array under it. Then 3 is stacked under "b", and the object closes over two
    // children.
    std::vector<Pending> stack;
    std::vector<Frame> frames;
    std::string key;
    std::optional<JsonValue> root;
    bool tooDeep = false;
    bool badText = false;
    // The text is valid UTF-8 before it is read, so only an escaped code unit can
    // make a read text invalid; without one no text needs a look.
    bool checkTexts = true;

    bool Add(JsonValue&& v)
    {
        // With no container open the value is the outermost one: Close pops its frame before it
        // calls this.
        if (frames.empty())
            root = std::move(v);
        else
            stack.emplace_back(std::move(key), std::move(v));
        return true;
    }
    bool Null() { return Add(JsonValue()); }
    bool Bool(bool b) { return Add(JsonValue::Boolean(b)); }
    bool Int(int i) { return Add(JsonValue::Integer(i)); }
    bool Uint(unsigned u) { return Add(JsonValue::Integer(u)); }
    bool Int64(int64_t i) { return Add(JsonValue::Integer(i)); }
    bool Uint64(uint64_t u)
    {
        // Past INT64_MAX the value goes on as a double and may lose its last digits:
        // 18446744073709551615 becomes 18446744073709551616.
        return Add(u <= static_cast<uint64_t>(INT64_MAX) ? JsonValue::Integer(static_cast<int64_t>(u))
                                                         : JsonValue::Number(static_cast<double>(u)));
    }
    bool Double(double d) { return Add(JsonValue::Number(d)); }
    // An escaped lone surrogate ("\\udc00") comes out as bytes that are no
    // UTF-8 (0xED then 0xA0 to 0xBF); such a text is refused.
    bool Text(const char* s, rapidjson::SizeType n)
    {
        // memchr is a cheap first test; 0xED also begins valid characters, so a hit still needs
        // the full check.
        if (checkTexts && std::memchr(s, 0xED, n) != nullptr && !IsValidUtf8(std::string_view(s, n)))
        {
            badText = true;
            return false;
        }
        return true;
    }
    bool String(const char* s, rapidjson::SizeType n, bool)
    {
        return Text(s, n) && Add(JsonValue::String(std::string(s, n)));
    }
    bool Key(const char* s, rapidjson::SizeType n, bool)
    {
        if (!Text(s, n))
            return false;
        key.assign(s, n);
        return true;
    }
    bool Open(bool object)
    {
        // Checked before the push, so at most kMaxDepth containers are open at once. Returning
        // false stops the reader, and the flag lets ParseJson name the cause. The limit also
        // bounds the reader's own recursion.
        if (static_cast<int>(frames.size()) >= kMaxDepth)
        {
            tooDeep = true;
            return false;
        }
        frames.push_back(Frame {object, stack.size(), std::move(key)});
        return true;
    }
    bool StartObject() { return Open(true); }
    bool StartArray() { return Open(false); }
    bool Close()
    {
        Frame frame = std::move(frames.back());
        frames.pop_back();
        size_t count = stack.size() - frame.start;
        JsonValue done;
        if (frame.object)
        {
            std::vector<JsonValue::Member> members;
            // The room must be there from the start: the index keeps views into these keys, and a
            // growing vector would move short keys, which live inside the string object, and leave
            // the views dangling.
            members.reserve(count);
            // Large objects find repeated keys through an index, so a
            // hostile reply cannot make the check quadratic.
            std::unordered_map<std::string_view, size_t> index;
            bool indexed = count > 16;
            for (size_t i = frame.start; i < stack.size(); ++i)
            {
                Pending& p = stack[i];
                // members.size() stands for a key not seen yet. In {"a":1,"b":2,"a":3} the third
                // child finds at = 0 and replaces the 1, which leaves a = 3, b = 2.
                size_t at = members.size();
                if (indexed)
                {
                    auto found = index.find(p.key);
                    if (found != index.end())
                        at = found->second;
                }
                else
                    for (size_t m = 0; m < members.size(); ++m)
                        if (members[m].first == p.key)
                            at = m;
                if (at < members.size())
                    members[at].second = std::move(p.value);
                else
                {
                    members.emplace_back(std::move(p.key), std::move(p.value));
                    // The view is taken from the stored key, as p.key has been moved from.
                    if (indexed)
                        index.emplace(members.back().first, at);
                }
            }
            done = JsonValue::Object(std::move(members));
        }
        else
        {
            std::vector<JsonValue> items;
            items.reserve(count);
            for (size_t i = frame.start; i < stack.size(); ++i)
                items.push_back(std::move(stack[i].value));
            done = JsonValue::Array(std::move(items));
        }
        stack.resize(frame.start);
        // Brings back the container's own key, under which Add places it in its parent.
        key = std::move(frame.key);
        return Add(std::move(done));
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool EndArray(rapidjson::SizeType) { return Close(); }
};
}  // namespace

// The first check that fails fills result.error and returns without a value. JsonText::Utf8 is the
// caller's word that the encoding is right, and it skips the encoding check.
JsonParseResult ParseJson(std::string_view text, JsonText kind)
{
    JsonParseResult result;
    if (text.size() > kMaxBodyBytes)
    {
        result.error = "JSON text of " + std::to_string(text.size()) + " bytes is larger than " +
                       std::to_string(kMaxBodyBytes);
        return result;
    }
    // The platform's reader takes only an array or an object at the top.
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || (text[first] != '{' && text[first] != '['))
    {
        result.error = "JSON text did not start with array or object (offset " +
                       std::to_string(first == std::string_view::npos ? text.size() : first) + ")";
        return result;
    }
    TreeBuilder builder;
    // The encoding is checked before, not by the reader: its own check can
    // read past the end of a text that stops inside a sequence.
    if (kind != JsonText::Utf8 && !IsValidUtf8(text))
    {
        result.error = "Invalid encoding in string.";
        return result;
    }
    // An escaped backslash before a "u" matches too, which costs a needless check and nothing
    // more.
    builder.checkTexts = text.find("\\u") != std::string_view::npos;
    // Read in place, from a copy: texts are unescaped where they stand
    // instead of through the reader's own stack (whose first growth adds an
    // offset to a null pointer).
    std::string buffer(text);
    rapidjson::Reader reader;
    // Relies on the zero byte that std::string keeps after its data. Reading overwrites buffer,
    // but the builder copies each text out, so the finished tree doesn't point into it.
    rapidjson::InsituStringStream stream(buffer.data());
    rapidjson::ParseResult ok =
        reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseStopWhenDoneFlag>(stream, builder);
    if (!ok || !builder.root)
    {
        // Both flags mark a stop that the builder asked for, which the reader itself reports only
        // as a termination.
        result.error = builder.tooDeep   ? "JSON text nests deeper than " + std::to_string(kMaxDepth)
                       : builder.badText ? std::string("Invalid surrogate in string.")
                                         : std::string(rapidjson::GetParseError_En(ok.Code()));
        result.error += " (offset " + std::to_string(ok.Offset()) + ")";
        return result;
    }
    // Only blanks may follow the value.
    size_t end = stream.Tell();  // a zero byte ends the in-place read early: garbage
    // Unescaping writes over buffer but doesn't shift the reading position, so end is a valid
    // offset in the untouched text as well.
    if (text.find_first_not_of(" \t\r\n", end) != std::string_view::npos)
    {
        result.error = "Garbage at end (offset " + std::to_string(end) + ")";
        return result;
    }
    result.value = std::move(builder.root);
    return result;
}

std::optional<JsonValue> ObjectForKey(const JsonValue& object, std::string_view key)
{
    const JsonValue* found = object.Find(key);
    if (found == nullptr)
        return std::nullopt;
    return *found;
}

std::optional<JsonValue> SafeObjectForKey(const JsonValue& object, std::string_view key)
{
    const JsonValue* found = object.Find(key);
    if (found == nullptr)
        return std::nullopt;
    // The one difference from ObjectForKey, which returns a stored null as it is. A missing key
    // gives nullopt in both.
    if (found->IsNull())
        return JsonValue::String(std::string());
    return *found;
}

namespace
{
// The leading decimal number of a text (blanks, a sign, digits, a fraction
// and an exponent), as the platform's text-to-number readers take it; 0
// when the text does not start with one.
double LeadingNumber(const std::string& s, bool integerOnly)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    bool any = i > digits;
    if (!integerOnly && i < s.size() && s[i] == '.')
    {
        size_t fraction = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        any = any || i > fraction;
    }
    if (!any)
        return 0;
    if (!integerOnly && i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        size_t expDigits = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            ++j;
        // An exponent counts only with a digit after it: "2e" and "2e+" both read as 2.
        if (j > expDigits)
            i = j;
    }
    // Only the scanned part goes to strtod, which would otherwise also take forms such as "0x10"
    // or "inf". From "-3.5e2x" it gets "-3.5e2", which is -350; with integerOnly it gets just
    // "-3".
    return std::strtod(s.substr(start, i - start).c_str(), nullptr);
}

int32_t Clamp32(double d)
{
    // NaN comes first because it compares false with both limits, and casting it or a number out
    // of range is undefined. Fractions are cut towards zero: -2.9 gives -2.
    if (std::isnan(d))
        return 0;
    if (d >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (d <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<int32_t>(d);
}
}  // namespace

// A missing value, a null, an array or an object gives 0, and numbers out of range stop at the
// nearest limit. The text "12.7" gives 12, and "99999999999" gives INT32_MAX.
int32_t IntValue(const std::optional<JsonValue>& value)
{
    if (!value)
        return 0;
    switch (value->type())
    {
        case JsonValue::Type::Boolean: return value->boolean() ? 1 : 0;
        case JsonValue::Type::Number:
            if (value->IsIntegral())
                return value->integer() > INT32_MAX   ? INT32_MAX
                       : value->integer() < INT32_MIN ? INT32_MIN
                                                      : static_cast<int32_t>(value->integer());
            return Clamp32(value->number());
        case JsonValue::Type::String: return Clamp32(LeadingNumber(value->string(), true));
        default: return 0;
    }
}

float FloatValue(const std::optional<JsonValue>& value)
{
    if (!value)
        return 0;
    switch (value->type())
    {
        case JsonValue::Type::Boolean: return value->boolean() ? 1.0f : 0.0f;
        case JsonValue::Type::Number: return static_cast<float>(value->number());
        // A fraction and an exponent count here: "1.5e2" gives 150, where IntValue stops at 1.
        case JsonValue::Type::String: return static_cast<float>(LeadingNumber(value->string(), false));
        default: return 0;
    }
}

// A number is true when it isn't zero, so 0.5 is true, but a text is judged by one character: the
// first after blanks, one sign and zeros. "007" and "yes" are true; "no", "000" and "0.5" are
// false.
bool BoolValue(const std::optional<JsonValue>& value)
{
    if (!value)
        return false;
    switch (value->type())
    {
        case JsonValue::Type::Boolean: return value->boolean();
        case JsonValue::Type::Number: return value->number() != 0;
        case JsonValue::Type::String:
        {
            const std::string& s = value->string();
            size_t i = 0;
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
                ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-'))
                ++i;
            while (i < s.size() && s[i] == '0')
                ++i;
            if (i >= s.size())
                return false;
            char c = s[i];
            return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
        }
        default: return false;
    }
}

// A missing value prints "(null)", but a stored null prints an empty text, as Description gives
// it.
std::string FormatValue(const std::optional<JsonValue>& value)
{
    return value ? value->Description() : std::string("(null)");
}

// Replaces only a missing or null value; a number or a list comes back unchanged, so the result
// need not be a text.
JsonValue NSStringNotNull::notNullString(const std::optional<JsonValue>& value)
{
    if (!value || value->IsNull())
        return JsonValue::String("");
    return *value;
}
}  // namespace tarnwel
