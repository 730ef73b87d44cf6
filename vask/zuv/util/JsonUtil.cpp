#include "vask/zuv/util/JsonUtil.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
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

namespace
{
const Kelto::ScriptField* FindField(Kelto::ScriptClass* k, const std::string& name)
{
    for (Kelto::ScriptClass* c = k; c != nullptr; c = c->parent)
        for (const Kelto::ScriptField* f : c->fields)
            if (!(f->flags & Kelto::kFieldStatic) && (f->flags & Kelto::kFieldPublic) == Kelto::kFieldPublic &&
                f->name.c_str() == name)
                return f;
    return nullptr;
}

const Kelto::ScriptProperty* FindProperty(Kelto::ScriptClass* k, const std::string& name, bool settable)
{
    for (Kelto::ScriptClass* c = k; c != nullptr; c = c->parent)
        for (const Kelto::ScriptProperty* p : c->properties)
            if (p->name.c_str() == name && (settable ? p->setter != nullptr : p->getter != nullptr))
                return p;
    return nullptr;
}

const Kelto::ScriptMethod* FindMethod(Kelto::ScriptClass* k, const char* name, int parameters)
{
    for (Kelto::ScriptClass* c = k; c != nullptr; c = c->parent)
        for (const Kelto::ScriptMethod* m : c->methods)
            if (m->name.c_str() == std::string(name) && m->ParameterCount() == parameters && !m->isStatic)
                return m;
    return nullptr;
}

[[noreturn]] void Misfit(const char* what, Kelto::ScriptClass* k)
{
    Kelto::Raise<System::ArgumentException>(std::string("A JSON ") + what + " does not fit " + k->name.c_str());
}

// A new object of the class with its script constructor run.
System::Object* NewInstance(Kelto::ScriptClass* k)
{
    if (k->construct == nullptr || k->isValueType)
        Misfit("object", k);
    System::Object* object = Kelto::AllocateObject(k);
    if (const Kelto::ScriptMethod* ctor = FindMethod(k, ".ctor", 0))
        ctor->invoker(object, nullptr);
    return object;
}

bool IsList(Kelto::ScriptClass* k)
{
    return k->isGeneric && std::string(k->name.c_str()) == "List`1" && k->genericArguments.size() == 1;
}

System::Object* Number(System::Object* box, Kelto::ScriptClass* want)
{
    Kelto::ScriptClass* have = box->GetKeltoClass();
    double value;
    if (have == Kelto::ClassOf<int32_t>())
        value = *Kelto::Unbox<int32_t>(box);
    else if (have == Kelto::ClassOf<int64_t>())
        value = static_cast<double>(*Kelto::Unbox<int64_t>(box));
    else if (have == Kelto::ClassOf<double>())
        value = *Kelto::Unbox<double>(box);
    else
        Misfit("value", want);
    if (want == Kelto::ClassOf<double>())
        return Kelto::Box(value);
    if (want == Kelto::ClassOf<float>())
        return Kelto::Box(static_cast<float>(value));
    if (want == Kelto::ClassOf<int64_t>() && have != Kelto::ClassOf<double>())
        return have == Kelto::ClassOf<int64_t>() ? box : Kelto::Box(static_cast<int64_t>(*Kelto::Unbox<int32_t>(box)));
    if (have == Kelto::ClassOf<double>() && value != static_cast<double>(static_cast<int64_t>(value)))
        Misfit("fraction", want);
    auto fits = [&](double lo, double hi) {
        if (value < lo || value > hi)
            Misfit("number out of range", want);
    };
    if (want == Kelto::ClassOf<int32_t>())
        return fits(INT32_MIN, INT32_MAX), Kelto::Box(static_cast<int32_t>(value));
    if (want == Kelto::ClassOf<int64_t>())
        return Kelto::Box(static_cast<int64_t>(value));
    if (want == Kelto::ClassOf<uint32_t>())
        return fits(0, UINT32_MAX), Kelto::Box(static_cast<uint32_t>(value));
    if (want == Kelto::ClassOf<int16_t>())
        return fits(INT16_MIN, INT16_MAX), Kelto::Box(static_cast<int16_t>(value));
    if (want == Kelto::ClassOf<uint16_t>())
        return fits(0, UINT16_MAX), Kelto::Box(static_cast<uint16_t>(value));
    if (want == Kelto::ClassOf<int8_t>())
        return fits(INT8_MIN, INT8_MAX), Kelto::Box(static_cast<int8_t>(value));
    if (want == Kelto::ClassOf<uint8_t>())
        return fits(0, UINT8_MAX), Kelto::Box(static_cast<uint8_t>(value));
    Misfit("number", want);
}

void SkipValue(const Tokens& t, size_t& at)
{
    int32_t depth = 0;
    do
    {
        const TokenKind k = t.kinds[at++];
        if (k == TokenKind::ObjectStart || k == TokenKind::ArrayStart)
            ++depth;
        else if (k == TokenKind::ObjectEnd || k == TokenKind::ArrayEnd)
            --depth;
    } while (depth > 0 && at < t.kinds.size());
}

System::Object* ReadInto(const Tokens& t, size_t& at, Kelto::ScriptClass* want);

System::Object* ReadObject(const Tokens& t, size_t& at, Kelto::ScriptClass* k)
{
    System::Object* object = NewInstance(k);
    while (at < t.kinds.size())
    {
        const size_t i = at++;
        if (t.kinds[i] == TokenKind::ObjectEnd)
            return object;
        const std::string name = static_cast<System::String*>(t.values->get_Item(static_cast<int32_t>(i)))->ToUTF8();
        if (const Kelto::ScriptField* field = FindField(k, name))
            Kelto::SetFieldValue(object, field, ReadInto(t, at, field->type->klass));
        else if (const Kelto::ScriptProperty* property = FindProperty(k, name, true))
            Kelto::SetPropertyValue(object, property, ReadInto(t, at, property->type->klass));
        else
            SkipValue(t, at);
    }
    return object;
}

System::Object* ReadList(const Tokens& t, size_t& at, Kelto::ScriptClass* k)
{
    System::Object* list = NewInstance(k);
    const Kelto::ScriptMethod* add = FindMethod(k, "Add", 1);
    if (add == nullptr)
        Misfit("array", k);
    Kelto::ScriptClass* element = k->genericArguments[0];
    while (at < t.kinds.size() && t.kinds[at] != TokenKind::ArrayEnd)
    {
        System::Object* value = ReadInto(t, at, element);
        if (element->isValueType && value == nullptr)
            Misfit("null", element);
        void* arg = element->isValueType ? static_cast<void*>(reinterpret_cast<char*>(value) + Kelto::kBoxOffset)
                                         : static_cast<void*>(value);
        add->invoker(list, &arg);
    }
    ++at;  // the array's end
    return list;
}

System::Object* ReadInto(const Tokens& t, size_t& at, Kelto::ScriptClass* want)
{
    if (at >= t.kinds.size())
        Kelto::Raise<System::FormatException>("The JSON text ends early");
    const size_t i = at++;
    switch (t.kinds[i])
    {
        case TokenKind::Null:
            if (want->isValueType)
                Misfit("null", want);
            return nullptr;
        case TokenKind::ObjectStart:
            return ReadObject(t, at, want);
        case TokenKind::ArrayStart:
            if (!IsList(want))
                Misfit("array", want);
            return ReadList(t, at, want);
        case TokenKind::Value:
        {
            System::Object* v = t.values->get_Item(static_cast<int32_t>(i));
            Kelto::ScriptClass* have = v->GetKeltoClass();
            if (have == Kelto::ClassOf<System::String>() || have == Kelto::ClassOf<bool>())
            {
                if (want != have && want != Kelto::ClassOf<System::Object>())
                    Misfit("value", want);
                return v;
            }
            if (want == Kelto::ClassOf<System::Object>())
                return v;
            return Number(v, want);
        }
        default:
            Kelto::Raise<System::FormatException>("The JSON text is malformed");
    }
}

Tokens Tokenize(System::String* json)
{
    const std::string text = Kelto::NotNull(json)->ToUTF8();
    if (text.size() > static_cast<size_t>(JsonUtil::kMaxBytes))
        Kelto::Raise<System::ArgumentException>("The JSON text is too long");
    if (!NestingWithin(text, JsonUtil::kMaxDepth))
        Kelto::Raise<System::ArgumentException>("The JSON text nests too deep");
    Tokens tokens;
    tokens.values = Kelto::New<System::Collections::Generic::List<System::Object*>>();
    TokenHandler handler(tokens);
    rapidjson::Reader reader;
    std::string buffer = text;
    rapidjson::InsituStringStream stream(buffer.data());
    const rapidjson::ParseResult ok = reader.Parse<rapidjson::kParseInsituFlag>(stream, handler);
    if (!ok)
        Kelto::Raise<System::FormatException>(std::string("The JSON text is malformed: ") +
                                              rapidjson::GetParseError_En(ok.Code()) + " at " +
                                              std::to_string(ok.Offset()));
    return tokens;
}

void WriteValue(rapidjson::Writer<rapidjson::StringBuffer>& out, System::Object* value, int32_t depth);

void WriteObject(rapidjson::Writer<rapidjson::StringBuffer>& out, System::Object* object, int32_t depth)
{
    Kelto::ScriptClass* k = object->GetKeltoClass();
    if (IsList(k))
    {
        out.StartArray();
        const Kelto::ScriptMethod* count = FindMethod(k, "get_Count", 0);
        const Kelto::ScriptMethod* item = FindMethod(k, "get_Item", 1);
        const int32_t n = count != nullptr ? *Kelto::Unbox<int32_t>(count->invoker(object, nullptr)) : 0;
        for (int32_t i = 0; i < n && item != nullptr; ++i)
        {
            int32_t index = i;
            void* arg = &index;
            WriteValue(out, item->invoker(object, &arg), depth + 1);
        }
        out.EndArray();
        return;
    }
    out.StartObject();
    for (Kelto::ScriptClass* c = k; c != nullptr; c = c->parent)
    {
        for (const Kelto::ScriptField* f : c->fields)
            if (!(f->flags & Kelto::kFieldStatic) && (f->flags & Kelto::kFieldPublic) == Kelto::kFieldPublic)
            {
                out.Key(f->name.c_str());
                WriteValue(out, Kelto::GetFieldValue(object, f), depth + 1);
            }
        for (const Kelto::ScriptProperty* p : c->properties)
            if (p->getter != nullptr)
            {
                out.Key(p->name.c_str());
                WriteValue(out, Kelto::GetPropertyValue(object, p), depth + 1);
            }
    }
    out.EndObject();
}

void WriteValue(rapidjson::Writer<rapidjson::StringBuffer>& out, System::Object* value, int32_t depth)
{
    if (depth > JsonUtil::kMaxDepth)
        Kelto::Raise<System::ArgumentException>("The object nests too deep for JSON (or refers to itself)");
    if (value == nullptr)
    {
        out.Null();
        return;
    }
    Kelto::ScriptClass* k = value->GetKeltoClass();
    if (k == Kelto::ClassOf<System::String>())
    {
        const std::string text = static_cast<System::String*>(value)->ToUTF8();
        out.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }
    else if (k == Kelto::ClassOf<bool>())
        out.Bool(*Kelto::Unbox<bool>(value));
    else if (k == Kelto::ClassOf<int32_t>())
        out.Int(*Kelto::Unbox<int32_t>(value));
    else if (k == Kelto::ClassOf<int64_t>())
        out.Int64(*Kelto::Unbox<int64_t>(value));
    else if (k == Kelto::ClassOf<uint32_t>())
        out.Uint(*Kelto::Unbox<uint32_t>(value));
    else if (k == Kelto::ClassOf<int16_t>())
        out.Int(*Kelto::Unbox<int16_t>(value));
    else if (k == Kelto::ClassOf<uint16_t>())
        out.Uint(*Kelto::Unbox<uint16_t>(value));
    else if (k == Kelto::ClassOf<int8_t>())
        out.Int(*Kelto::Unbox<int8_t>(value));
    else if (k == Kelto::ClassOf<uint8_t>())
        out.Uint(*Kelto::Unbox<uint8_t>(value));
    else if (k == Kelto::ClassOf<double>())
        out.Double(*Kelto::Unbox<double>(value));
    else if (k == Kelto::ClassOf<float>())
        out.Double(*Kelto::Unbox<float>(value));
    else if (k->isValueType)
        Kelto::Raise<System::ArgumentException>(std::string("No JSON form for ") + k->name.c_str());
    else
        WriteObject(out, value, depth);
}
}  // namespace

JsonUtil::Map* JsonUtil::ToMap(System::String* json)
{
    Tokens tokens = Tokenize(json);
    if (tokens.kinds.empty() || tokens.kinds[0] != TokenKind::ObjectStart)
        return Kelto::New<Map>();
    size_t at = 1;
    return ReadMembers(tokens, at, 1);
}

System::Object* JsonUtil::ToObject(Kelto::ScriptClass* klass, System::String* json)
{
    Tokens tokens = Tokenize(json);
    size_t at = 0;
    if (tokens.kinds.empty())
        return nullptr;
    System::Object* result = ReadInto(tokens, at, Kelto::NotNull(klass));
    return result;
}

System::String* JsonUtil::ToJson(System::Object* obj)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    WriteValue(out, obj, 0);
    return System::String::FromUTF8(std::string_view(buffer.GetString(), buffer.GetSize()));
}
}  // namespace vask::zuv::util

KELTO_DEFINE_CLASS(vask::zuv::util::JsonUtil, ::Kelto::kGameAssembly, "vask.zuv.util", "JsonUtil")
{
    KELTO_STATIC_METHOD(ToMap);
}
