#include "vask/zuv/util/JsonUtil.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include <climits>
#include <string>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::util
{
namespace
{
enum class TokenKind
{
    ObjectStart,
    Name,
    ObjectEnd,
    ArrayStart,
    ArrayEnd,
    Null,
    Value,
};

// The token stream, kept on the collected heap: kinds beside their values.
struct Tokens
{
    std::vector<TokenKind> kinds;
    System::Collections::Generic::List<System::Object*>* values;
};

class TokenHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TokenHandler>
{
public:
    explicit TokenHandler(Tokens& t) : tokens(t) {}
    bool Push(TokenKind kind, System::Object* value = nullptr)
    {
        tokens.kinds.push_back(kind);
        tokens.values->Add(value);
        return true;
    }
    bool Null() { return Push(TokenKind::Null); }
    bool Bool(bool b) { return Push(TokenKind::Value, Kelto::Box(b)); }
    bool Int(int i) { return Push(TokenKind::Value, Kelto::Box(int32_t{i})); }
    bool Uint(unsigned u)
    {
        return Push(TokenKind::Value, u <= INT32_MAX ? Kelto::Box(static_cast<int32_t>(u)) : Kelto::Box(int64_t{u}));
    }
    bool Int64(int64_t i) { return Push(TokenKind::Value, Kelto::Box(i)); }
    bool Uint64(uint64_t u)
    {
        return Push(TokenKind::Value,
                    u <= INT64_MAX ? Kelto::Box(static_cast<int64_t>(u)) : Kelto::Box(static_cast<double>(u)));
    }
    bool Double(double d) { return Push(TokenKind::Value, Kelto::Box(d)); }
    bool String(const char* s, rapidjson::SizeType length, bool)
    {
        return Push(TokenKind::Value, System::String::FromUTF8(std::string_view(s, length)));
    }
    bool Key(const char* s, rapidjson::SizeType length, bool)
    {
        return Push(TokenKind::Name, System::String::FromUTF8(std::string_view(s, length)));
    }
    bool StartObject() { return Push(TokenKind::ObjectStart); }
    bool EndObject(rapidjson::SizeType) { return Push(TokenKind::ObjectEnd); }
    bool StartArray() { return Push(TokenKind::ArrayStart); }
    bool EndArray(rapidjson::SizeType) { return Push(TokenKind::ArrayEnd); }

private:
    Tokens& tokens;
};

void Put(JsonUtil::Map* map, System::String* key, System::Object* value)
{
    if (key == nullptr)
        Kelto::Raise<System::ArgumentException>("A JSON member without a name");
    if (map->ContainsKey(key))
        Kelto::Raise<System::ArgumentException>("The JSON key " + key->ToUTF8() + " is there twice");
    map->set_Item(key, value);
}

// Whether objects and arrays nest at most `limit` deep (outside strings).
bool NestingWithin(const std::string& text, int32_t limit)
{
    int32_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
        {
            if (++depth > limit)
                return false;
        }
        else if (c == '}' || c == ']')
            --depth;
    }
    return true;
}

JsonUtil::Map* ReadMembers(const Tokens& t, size_t& at, int32_t depth)
{
    if (depth > JsonUtil::kMaxDepth)
        Kelto::Raise<System::ArgumentException>("The JSON text nests too deep");
    JsonUtil::Map* map = Kelto::New<JsonUtil::Map>();
    System::String* key = nullptr;
    System::Object* value = nullptr;
    while (at < t.kinds.size())
    {
        const size_t i = at++;
        switch (t.kinds[i])
        {
            case TokenKind::ObjectEnd:
                return map;
            case TokenKind::Name:
                key = static_cast<System::String*>(t.values->get_Item(static_cast<int32_t>(i)));
                break;
            case TokenKind::ObjectStart:
                Put(map, key, ReadMembers(t, at, depth + 1));
                break;
            case TokenKind::Value:
                // Without a key (an array's later elements) the value is lost.
                if (key != nullptr)
                    value = t.values->get_Item(static_cast<int32_t>(i));
                break;
            default:  // array marks and null carry no value
                break;
        }
        if (key != nullptr && value != nullptr)
        {
            Put(map, key, value);
            key = nullptr;
            value = nullptr;
        }
    }
    return map;
}
}  // namespace

JsonUtil::Map* JsonUtil::ToMap(System::String* json)
{
    const std::string text = Kelto::NotNull(json)->ToUTF8();
    if (text.size() > static_cast<size_t>(kMaxBytes))
        Kelto::Raise<System::ArgumentException>("The JSON text is too long");
    // The reader recurses once per level: the nesting is bounded first.
    if (!NestingWithin(text, kMaxDepth))
        Kelto::Raise<System::ArgumentException>("The JSON text nests too deep");
    Tokens tokens;
    tokens.values = Kelto::New<System::Collections::Generic::List<System::Object*>>();
    TokenHandler handler(tokens);
    rapidjson::Reader reader;
    // In place, so that the reader needs no stack of its own for texts.
    std::string buffer = text;
    rapidjson::InsituStringStream stream(buffer.data());
    const rapidjson::ParseResult ok = reader.Parse<rapidjson::kParseInsituFlag>(stream, handler);
    if (!ok)
        Kelto::Raise<System::FormatException>(std::string("The JSON text is malformed: ") +
                                              rapidjson::GetParseError_En(ok.Code()) + " at " +
                                              std::to_string(ok.Offset()));
    size_t at = 0;
    if (tokens.kinds.empty() || tokens.kinds[0] != TokenKind::ObjectStart)
        return Kelto::New<Map>();
    at = 1;
    return ReadMembers(tokens, at, 1);
}
}  // namespace vask::zuv::util

KELTO_DEFINE_CLASS(vask::zuv::util::JsonUtil, ::Kelto::kGameAssembly, "vask.zuv.util", "JsonUtil")
{
    KELTO_STATIC_METHOD(ToMap);
}
