// One JSON value of a channel reply: null, a boolean, a number, a text, an
// array or an object whose members keep the order they were read or set in
// (the request parameters follow it). A missing member is told apart from a
// member that holds null: `Find` answers nullptr for the first and a null
// value for the second.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwel
{
class JsonValue
{
public:
    enum class Type
    {
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object,
    };
    using Member = std::pair<std::string, JsonValue>;

    JsonValue() {}  // null
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue()
    {
        if (m_Type >= Type::String)
            Release();
    }
    static JsonValue Boolean(bool value);
    static JsonValue Number(double value);
    static JsonValue Integer(int64_t value);
    static JsonValue String(std::string value);
    static JsonValue Array(std::vector<JsonValue> items = {});
    static JsonValue Object(std::vector<Member> members = {});

    Type type() const { return m_Type; }
    bool IsNull() const { return m_Type == Type::Null; }
    bool IsString() const { return m_Type == Type::String; }
    bool IsNumber() const { return m_Type == Type::Number; }
    bool IsObject() const { return m_Type == Type::Object; }
    bool IsArray() const { return m_Type == Type::Array; }

    bool boolean() const { return m_Boolean; }
    double number() const { return m_Integral ? static_cast<double>(m_Integer) : m_Number; }
    // Whether the number was written (or made) without a fraction or an
    // exponent and fits 64 bits; `integer()` then holds it exactly.
    bool IsIntegral() const { return m_Integral; }
    int64_t integer() const { return m_Integral ? m_Integer : 0; }
    // A value of another type answers the empty text or list.
    const std::string& string() const;
    const std::vector<JsonValue>& items() const;
    const std::vector<Member>& members() const;

    // Objects: the member's value, or nullptr when the key is absent (or
    // this is no object).
    const JsonValue* Find(std::string_view key) const;
    // Replaces the value of an existing key in place, else appends it.
    void Set(std::string key, JsonValue value);
    size_t Count() const;

    // The text the platform's default formatting gives: a text unchanged,
    // a number in its shortest decimal form, a boolean as 1 or 0, null as
    // the empty text; arrays and objects as compact JSON.
    std::string Description() const;
    // Compact JSON text.
    std::string ToJson() const;

    bool operator==(const JsonValue& other) const;

private:
    // A reply's tree holds thousands of values and moves each one while it
    // is built: only the payload of the value's own type is kept, which
    // halves a value and the member pairs around it.
    void Release();
    void CopyScalars(const JsonValue& other);
    void TakeFrom(JsonValue& other);
    void CopyFrom(const JsonValue& other);

    Type m_Type = Type::Null;
    bool m_Boolean = false;
    bool m_Integral = false;
    union
    {
        double m_Number = 0;
        int64_t m_Integer;
    };
    union
    {
        std::string m_String;
        std::vector<JsonValue> m_Items;
        std::vector<Member> m_Members;
    };
};

struct JsonParseResult
{
    std::optional<JsonValue> value;
    // Empty on success; else why the text is no JSON (with the offset).
    std::string error;
};

// Texts up to kMaxBodyBytes, nested up to kMaxDepth arrays and objects;
// anything larger or deeper is refused as a parse error.
constexpr size_t kMaxBodyBytes = 4 * 1024 * 1024;
constexpr int kMaxDepth = 64;
// Texts known to be UTF-8 skip the encoding check.
enum class JsonText
{
    Unchecked,
    Utf8,
};
JsonParseResult ParseJson(std::string_view text, JsonText kind = JsonText::Unchecked);

// A null has no string or collection calls of its own to answer as empty:
// every read goes through the conversions below, where it is "" or 0.
// The lookup every reply model reads through: an absent key gives no value,
// a key holding null the empty text, anything else the value unchanged.
std::optional<JsonValue> SafeObjectForKey(const JsonValue& object, std::string_view key);
// A plain lookup: the value as stored (null included), or no value.
std::optional<JsonValue> ObjectForKey(const JsonValue& object, std::string_view key);

// The conversions of reply values into model fields (no value: the
// absent key). Integers take a number's integer part or a text's leading
// decimal integer, clamped to 32 bits; reals a text's leading decimal
// number; `BoolValue` is true for a true boolean, a non-zero number and a
// text whose first character after blanks, a sign and zeros is one of
// "YyTt1-9". Null, arrays and objects convert to 0 / false.
int32_t IntValue(const std::optional<JsonValue>& value);
float FloatValue(const std::optional<JsonValue>& value);
bool BoolValue(const std::optional<JsonValue>& value);
// "%@" formatting: no value gives "(null)".
std::string FormatValue(const std::optional<JsonValue>& value);

namespace NSStringNotNull
{
// A reply field the screens show: no value or null gives the empty text,
// anything else the value itself (a number stays a number).
JsonValue notNullString(const std::optional<JsonValue>& value);
}  // namespace NSStringNotNull
}  // namespace tarnwel
