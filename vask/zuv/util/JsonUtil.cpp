/*
 * Turns JSON text into maps or mapped objects, and writes objects back as JSON. The map road
 * checks size and nesting, collects RapidJSON's events as tokens, and folds those into nested maps
 * by recursion. The object road tries the quick reader, then RapidJSON over a private copy of the
 * bytes, and last an ordered pass that settles which error is raised. Each attempt gets a new
 * mapper and each RapidJSON pass a new copy, since a reading cut short leaves its marks in both.
 * Writing walks fields and properties through the runtime's metadata, under a depth limit that
 * also ends cycles.
 */
#include "vask/zuv/util/JsonUtil.h"

#include "vask/zuv/util/JsonMapping.h"  // first: it sets up RapidJSON's reader
#include "vask/zuv/util/JsonQuickReader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>
#include <string>
#include <string_view>

#include "LudraEngine/RoadWork.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::util
{
using mapping::FindMethod;
using mapping::IsList;
using mapping::Mapper;
using mapping::UTF8SequenceLength;

namespace
{
// Names and string values are both held as System::String, so only the kind tells a key from a
// value.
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
    // Both lists grow together in Push, so one index serves both; tokens without a value hold null
    // in `values` to keep the positions equal.
    Kelto::MetaVector<TokenKind> kinds;
    System::Collections::Generic::List<System::Object*>* values;
};

// Flattens the reader's events into Tokens. Each callback returns true, so a parse with this
// handler stops only for a malformed text. It holds a reference, so the Tokens must outlive it.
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
    // RapidJSON reports a non-negative integer as unsigned, so 5 arrives here and is boxed as
    // int32_t, while 3000000000 is past INT32_MAX and becomes int64_t.
    bool Uint(unsigned u)
    {
        return Push(TokenKind::Value, u <= INT32_MAX ? Kelto::Box(static_cast<int32_t>(u)) : Kelto::Box(int64_t{u}));
    }
    bool Int64(int64_t i) { return Push(TokenKind::Value, Kelto::Box(i)); }
    // Values up to INT64_MAX stay exact as int64_t; above that they become a double and lose low
    // digits, as 18446744073709551615 does by turning into 2 to the 64th.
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

// Adds a member and refuses a repeated key, where set_Item alone would not report the clash. For a
// nested object the check comes after the child has been read, as the child is an argument.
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
    // Only counts brackets and does not match them, so "[}" passes here and is left for the parser
    // to refuse. With a limit of 2, "[[1]]" passes and "[[[" fails at its third bracket.
    int32_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // The escaped character is skipped whole, so the quote in \" does not end the string
            // and brackets after it still count as text.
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

// Reads one object's members, starting just after its opening token. `at` is shared by reference
// through the recursion: a nested call moves it past its own ObjectEnd, and the caller goes on
// from there.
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
            // A null therefore leaves no entry: {"a": null, "b": 1} gives a map with b alone,
            // because the next name replaces the waiting key.
            default:  // array marks and null carry no value
                break;
        }
        // A pair is stored once both halves are there, and then both are cleared. In {"a": [1, 2]}
        // the 1 is stored under a, and the 2 finds no key.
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
// A text copied for RapidJSON's in-situ reader: NUL-terminated and padded,
// since its vector scans read whole aligned 16-byte blocks, past the end.
class InsituBuffer
{
public:
    static constexpr size_t kPadding = 16;
    // resize fills with zeros, which supplies the terminator and the padding: a text of 5 bytes
    // gets 22, of which bytes 5 to 21 are zero.
    explicit InsituBuffer(size_t length) { m_Bytes.resize(length + 1 + kPadding); }
    explicit InsituBuffer(std::string_view text) : InsituBuffer(text.size())
    {
        std::memcpy(m_Bytes.data(), text.data(), text.size());
    }
    char* Get() { return m_Bytes.data(); }

private:
    std::string m_Bytes;
};

// Copies the bytes to `to` and tells whether they are valid UTF-8 without a
// NUL: then decoding them into a string and back gives the same bytes. ASCII,
// the common case, is checked and copied eight bytes at a time.
bool CopyPlainUTF8(std::string_view text, char* to)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    constexpr uint64_t kLow = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    size_t i = 0;
    while (i < n)
    {
        // The bound keeps both the load and the store inside the text's length; memcpy lets them
        // start at any offset. A word that fails the test below has been copied already, and the
        // byte steps just write the same bytes again.
        if (i + 8 <= n)
        {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            std::memcpy(to + i, &word, 8);
            // No byte with its top bit set and none zero.
            if (((word | ((word - kLow) & ~word)) & kHigh) == 0)
            {
                // Subtracting 1 from a zero byte borrows and sets its top bit, while 0x41 becomes
                // 0x40 and stays clear. A borrow may also flag a 0x01 above a zero, which does no
                // harm, since the word has a zero anyway and the byte steps decide exactly.
                i += 8;
                continue;
            }
        }
        const unsigned char b0 = p[i];
        to[i] = static_cast<char>(b0);
        // RapidJSON's in-situ stream takes a NUL for the end of the text, so what follows one
        // would go unread.
        if (b0 == 0)
            return false;
        if (b0 < 0x80)
        {
            ++i;
            continue;
        }
        const size_t length = UTF8SequenceLength(p + i, n - i);
        if (length == 0)
            return false;
        std::memcpy(to + i, p + i, length);
        i += length;
    }
    return true;
}

// The message is part of the outcome callers see. The offset counts bytes of the text given to
// RapidJSON, which may differ from the original bytes where invalid sequences were replaced.
[[noreturn]] void RaiseMalformed(const rapidjson::ParseResult& ok)
{
    Kelto::Raise<System::FormatException>(std::string("The JSON text is malformed: ") +
                                          rapidjson::GetParseError_En(ok.Code()) + " at " +
                                          std::to_string(ok.Offset()));
}

// Answers in the order of the checks: the text's length, its nesting, its
// form, then the mapping. For the texts the quick road leaves: those it
// found malformed, nested too deep or not valid UTF-8, and texts with a NUL.
System::Object* MapInOrder(Kelto::ScriptClass* klass, const std::string& text)
{
    if (text.size() > static_cast<size_t>(JsonUtil::kMaxBytes))
        Kelto::Raise<System::ArgumentException>("The JSON text is too long");
    // Comes before any parsing because RapidJSON's default parser recurses once per level, so a
    // very deep text could exhaust the stack.
    if (!NestingWithin(text, JsonUtil::kMaxDepth))
        Kelto::Raise<System::ArgumentException>("The JSON text nests too deep");
    {
        InsituBuffer buffer(text);
        rapidjson::InsituStringStream stream(buffer.Get());
        // This handler accepts each event, so the first pass can fail only on the text's form. A
        // text with both a misfit and a syntax error thus reports the syntax error.
        rapidjson::BaseReaderHandler<> nothing;
        const rapidjson::ParseResult ok = rapidjson::Reader().Parse<rapidjson::kParseInsituFlag>(stream, nothing);
        if (!ok)
            RaiseMalformed(ok);
    }
    // The class is checked only now, so a null one does not hide an error in the text itself.
    Mapper mapper(Kelto::NotNull(klass));
    // A second copy is needed because the in-situ parse unescapes strings inside its buffer and so
    // spoils it for another reading.
    InsituBuffer buffer(text);
    rapidjson::InsituStringStream stream(buffer.Get());
    // The parse result is not examined: the form was proved above, and what the mapper made of the
    // events is asked through Result.
    rapidjson::Reader().Parse<rapidjson::kParseInsituFlag>(stream, mapper);
    return mapper.Result();
}

// `decoded` turns the bytes into the text as a string gives it back (their
// UTF-8 with each invalid sequence replaced); for a well-formed text of
// valid UTF-8 that is the bytes themselves, which are mapped straight.
template <class Decode>
System::Object* MapUTF8(Kelto::ScriptClass* klass, std::string_view bytes, Decode&& decoded, bool quick = true)
{
    // Both scopes are locals, so they last until the return and cover the later attempts as well
    // as the first.
    Kelto::BulkLoadScope bulk(bytes.size());
    LudraEngine::RoadWorkSpan decode(LudraEngine::RoadWork::Decode);
    // A null class or an oversized text skips the fast attempts, and MapInOrder then raises its
    // errors in the usual order.
    if (klass != nullptr && bytes.size() <= static_cast<size_t>(JsonUtil::kMaxBytes))
    {
        if (quick)
        {
            Mapper mapper(klass);
            if (mapping::ReadQuickly(bytes, mapper))
                return mapper.Result();
        }
        InsituBuffer buffer(bytes.size());
        // `decoded` is called only on the ways into MapInOrder, so a text that maps at once never
        // pays for decoding.
        if (!CopyPlainUTF8(bytes, buffer.Get()))
            return MapInOrder(klass, decoded());
        Mapper mapper(klass);
        rapidjson::InsituStringStream stream(buffer.Get());
        // A failure may mean a malformed text or a mapper that stopped. Neither is reported from
        // here; MapInOrder reads the text afresh to find which error comes first.
        if (rapidjson::Reader().Parse<rapidjson::kParseInsituFlag>(stream, mapper))
            return mapper.Result();
    }
    return MapInOrder(klass, decoded());
}

// Checks in the same order as MapInOrder: length, nesting, then form. The tokens are returned only
// for a text that parsed to its end.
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
    InsituBuffer buffer(text);
    rapidjson::InsituStringStream stream(buffer.Get());
    const rapidjson::ParseResult ok = reader.Parse<rapidjson::kParseInsituFlag>(stream, handler);
    if (!ok)
        RaiseMalformed(ok);
    return tokens;
}

// Declared ahead because it and WriteObject call each other, adding one to the depth at each
// level.
void WriteValue(rapidjson::Writer<rapidjson::StringBuffer>& out, System::Object* value, int32_t depth);

// Writes a list as an array and any other object as its members. List elements are reached by
// method name through the metadata, as the element type is not known here; a list class lacking
// either method gives an empty array.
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
            // The invoker takes an array of pointers to arguments, so `arg` serves as an array of
            // one. The index is a copy, which keeps the loop counter out of the callee's reach.
            void* arg = &index;
            WriteValue(out, item->invoker(object, &arg), depth + 1);
        }
        out.EndArray();
        return;
    }
    out.StartObject();
    // Goes from the object's own class up to its bases, so derived members come first in the JSON.
    for (Kelto::ScriptClass* c = k; c != nullptr; c = c->parent)
    {
        // The whole public mask must match, so a visibility that shares just some of its bits is
        // not taken for public.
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
    // An object that refers to itself has no natural end, so this limit is what stops the
    // recursion.
    if (depth > JsonUtil::kMaxDepth)
        Kelto::Raise<System::ArgumentException>("The object nests too deep for JSON (or refers to itself)");
    if (value == nullptr)
    {
        out.Null();
        return;
    }
    Kelto::ScriptClass* k = value->GetKeltoClass();
    // Strings are tested before the general case, which would otherwise write them as objects with
    // members. The length is passed along, so a NUL inside the text does not cut it short.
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
    // A well-formed text with something else at the top, such as [1, 2] or null, gives an empty
    // map; a malformed one has raised in Tokenize.
    if (tokens.kinds.empty() || tokens.kinds[0] != TokenKind::ObjectStart)
        return Kelto::New<Map>();
    // Token 0 is the opening brace just checked, so reading starts after it, at depth 1.
    size_t at = 1;
    return ReadMembers(tokens, at, 1);
}

System::Object* JsonUtil::ToObject(Kelto::ScriptClass* klass, System::String* json)
{
    const std::string text = Kelto::NotNull(json)->ToUTF8();
    // `text` outlives the call, which holds only a view of it; the lambda hands over a copy
    // because the text is already decoded.
    return MapUTF8(klass, text, [&] { return text; });
}

System::Object* JsonUtil::ToObject(Kelto::ScriptClass* klass, Kelto::Array<uint8_t>* utf8)
{
    const std::string_view bytes(reinterpret_cast<const char*>(Kelto::NotNull(utf8)->Elements()),
                                 static_cast<size_t>(utf8->m_Length));
    return MapUTF8(klass, bytes, [&] { return System::String::FromUTF8(bytes)->ToUTF8(); });
}

// Differs from ToObject only in skipping the quick reader, which lets the tests compare both
// readers on the same bytes.
System::Object* JsonUtil::ToObjectThroughRapidJson(Kelto::ScriptClass* klass, Kelto::Array<uint8_t>* utf8)
{
    const std::string_view bytes(reinterpret_cast<const char*>(Kelto::NotNull(utf8)->Elements()),
                                 static_cast<size_t>(utf8->m_Length));
    return MapUTF8(
        klass, bytes, [&] { return System::String::FromUTF8(bytes)->ToUTF8(); }, false);
}

System::String* JsonUtil::ToJson(System::Object* obj)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    // A null object is valid here and gives the text null. If WriteValue raises, the partly filled
    // buffer is dropped and no JSON is returned.
    WriteValue(out, obj, 0);
    return System::String::FromUTF8(std::string_view(buffer.GetString(), buffer.GetSize()));
}
}  // namespace vask::zuv::util

KELTO_DEFINE(vask::zuv::util::JsonUtil)
