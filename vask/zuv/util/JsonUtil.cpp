#include "vask/zuv/util/JsonUtil.h"

// RapidJSON's vector scans of strings and blanks: SSE2 is in every x86-64.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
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
    Kelto::MetaVector<TokenKind> kinds;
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

bool IsList(Kelto::ScriptClass* k)
{
    return k->isGeneric && std::string(k->name.c_str()) == "List`1" && k->genericArguments.size() == 1;
}

// What a member holds, for storing a value without going through a box.
enum class Store : uint8_t
{
    I32,
    I64,
    U32,
    I16,
    U16,
    I8,
    U8,
    F32,
    F64,
    Bool,
    Text,
    Any,    // System.Object: the value boxed as read
    Other,  // any other class
};

Store StoreOf(Kelto::ScriptClass* k)
{
    using Kelto::ClassOf;
    if (k == ClassOf<int32_t>())
        return Store::I32;
    if (k == ClassOf<int64_t>())
        return Store::I64;
    if (k == ClassOf<uint32_t>())
        return Store::U32;
    if (k == ClassOf<int16_t>())
        return Store::I16;
    if (k == ClassOf<uint16_t>())
        return Store::U16;
    if (k == ClassOf<int8_t>())
        return Store::I8;
    if (k == ClassOf<uint8_t>())
        return Store::U8;
    if (k == ClassOf<float>())
        return Store::F32;
    if (k == ClassOf<double>())
        return Store::F64;
    if (k == ClassOf<bool>())
        return Store::Bool;
    if (k == ClassOf<System::String>())
        return Store::Text;
    if (k == ClassOf<System::Object>())
        return Store::Any;
    return Store::Other;
}

// A scalar as the reader gives it: JSON integers are 32-bit while they fit,
// then 64-bit, then doubles.
struct Scalar
{
    enum Kind : uint8_t
    {
        Null,
        Bool,
        Text,
        I32,
        I64,
        F64,
    } kind;
    int64_t i = 0;
    double d = 0;
    System::String* text = nullptr;
};

// A number converted for a member of class `want` (its store `to`): written
// to `out` as that primitive. Raises as a member of that class would refuse
// it.
void ConvertNumber(const Scalar& v, Kelto::ScriptClass* want, Store to, void* out)
{
    const double value = v.kind == Scalar::F64 ? v.d : static_cast<double>(v.i);
    auto put = [out](auto x) { std::memcpy(out, &x, sizeof x); };
    if (to == Store::F64)
        return put(value);
    if (to == Store::F32)
        return put(static_cast<float>(value));
    if (to == Store::I64 && v.kind != Scalar::F64)
        return put(v.i);
    // A double past the 64-bit integers counts as a fraction (what its
    // conversion to one made of it on this machine), without converting it.
    const bool within = value >= -9223372036854775808.0 && value < 9223372036854775808.0;
    if (v.kind == Scalar::F64 && (!within || value != static_cast<double>(static_cast<int64_t>(value))))
        Misfit("fraction", want);
    auto fits = [&](double lo, double hi) {
        if (value < lo || value > hi)
            Misfit("number out of range", want);
    };
    switch (to)
    {
        case Store::I32:
            return fits(INT32_MIN, INT32_MAX), put(static_cast<int32_t>(value));
        case Store::I64:
            return put(static_cast<int64_t>(value));
        case Store::U32:
            return fits(0, UINT32_MAX), put(static_cast<uint32_t>(value));
        case Store::I16:
            return fits(INT16_MIN, INT16_MAX), put(static_cast<int16_t>(value));
        case Store::U16:
            return fits(0, UINT16_MAX), put(static_cast<uint16_t>(value));
        case Store::I8:
            return fits(INT8_MIN, INT8_MAX), put(static_cast<int8_t>(value));
        case Store::U8:
            return fits(0, UINT8_MAX), put(static_cast<uint8_t>(value));
        default:
            Misfit("number", want);
    }
}

bool IsNumberStore(Store s)
{
    return s <= Store::F64;
}

// Names and texts of tables are short: compared in place, eight bytes at a
// time (the last ones overlapping), rather than through a library call.
bool SameBytes(const char* a, const char* b, size_t n)
{
    if (n >= 8)
    {
        uint64_t x, y;
        for (size_t i = 0; i + 8 < n; i += 8)
        {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return false;
        }
        std::memcpy(&x, a + n - 8, 8);
        std::memcpy(&y, b + n - 8, 8);
        return x == y;
    }
    if (n >= 4)
    {
        uint32_t x1, y1, x2, y2;
        std::memcpy(&x1, a, 4);
        std::memcpy(&y1, b, 4);
        std::memcpy(&x2, a + n - 4, 4);
        std::memcpy(&y2, b + n - 4, 4);
        return x1 == y1 && x2 == y2;
    }
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The hash the table of texts keys on: the text's bytes as little-endian
// eight-byte words (the last one filled with zeros), each mixed in, then its
// length. The quick reader mixes the words in while it scans a string; texts
// it did not hash are hashed whole.
constexpr uint64_t kTextHashStart = 0x9E3779B97F4A7C15ull;

inline uint64_t TextHashStep(uint64_t h, uint64_t word)
{
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

inline uint32_t TextHashEnd(uint64_t h, size_t length)
{
    // Mixed so that every byte reaches the low bits the table uses.
    h = (h ^ length) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    return static_cast<uint32_t>(h >> 32);
}

uint32_t TextHash(std::string_view bytes)
{
    uint64_t h = kTextHashStart;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8)
    {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = TextHashStep(h, word);
    }
    if (i < bytes.size())
    {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, bytes.size() - i);
        h = TextHashStep(h, word);
    }
    return TextHashEnd(h, bytes.size());
}

bool SameName(const std::string& name, std::string_view text)
{
    return name.size() == text.size() && SameBytes(name.data(), text.data(), text.size());
}

// A member of a row class the mapping writes: a public instance field (found
// first, up the class chain) or else a settable property.
struct Plan;
struct Member
{
    const Kelto::ScriptField* field = nullptr;
    const Kelto::ScriptProperty* property = nullptr;
    Kelto::ScriptClass* type = nullptr;
    Plan* plan = nullptr;  // the plan of `type`, once an object or array was met for it
    uint32_t offset = 0;   // of the field in its object
    Store store = Store::Other;
};

// What the mapping needs of one class, found once per text.
struct Plan
{
    Kelto::ScriptClass* klass = nullptr;
    Plan* element = nullptr;  // lists: the plan of their element class, once met
    Store store = Store::Other;
    bool constructorFound = false;
    const Kelto::ScriptMethod* constructor = nullptr;
    bool adderFound = false;
    const Kelto::ScriptMethod* add = nullptr;
    // Member names as met in the text, with their member (null: none). Rows
    // repeat their names in one order, so the next name is tried first.
    struct Name
    {
        std::string text;
        Member* member;
        // No byte of it needs an escape or stands for one: the key is this
        // name exactly when the text holds its bytes and then a quote.
        bool plain;
    };
    std::vector<Name> names;
    // A deque: frames and names keep pointers to members while nested
    // objects of the same class add more.
    std::deque<Member> members;
    size_t nextName = 0;

    Member* Find(std::string_view name)
    {
        if (nextName == names.size())
            nextName = 0;  // the next row's first name
        if (nextName < names.size())
        {
            const Name& next = names[nextName];
            if (next.text.size() == name.size() && SameBytes(next.text.data(), name.data(), name.size()))
            {
                ++nextName;
                return next.member;
            }
        }
        return Search(name);
    }

    // The name Find tries first, when it is plain; null otherwise.
    const std::string* Expected()
    {
        if (nextName == names.size())
            nextName = 0;
        return nextName < names.size() && names[nextName].plain ? &names[nextName].text : nullptr;
    }
    // Find of the name Expected gave.
    Member* TakeExpected() { return names[nextName++].member; }

private:
    Member* Search(std::string_view name)
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (SameName(names[i].text, name))
            {
                nextName = i + 1;
                return names[i].member;
            }
        Member* found = nullptr;
        Member m;
        const std::string key(name);
        if ((m.field = FindField(klass, key)) != nullptr)
        {
            m.type = m.field->type->klass;
            m.offset = m.field->offset;
        }
        else if ((m.property = FindProperty(klass, key, true)) != nullptr)
            m.type = m.property->type->klass;
        if (m.type != nullptr)
        {
            // Stored directly only where the field holds the primitive itself.
            m.store = StoreOf(m.type);
            members.push_back(m);
            found = &members.back();
        }
        bool plain = true;
        for (const char c : key)
            plain = plain && c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
        names.push_back(Name{key, found, plain});
        nextName = names.size();
        return found;
    }
};

// Maps a JSON text into an object of a class as the reader reads it: each
// object met becomes a new object of its member's class, each array a list,
// each value is stored into its member. Unknown members are skipped. The
// first refusal is kept and the rest of the text only read, so that a text
// that turns out malformed gives its format error rather than the refusal.
// The objects under construction are held in a script array (the collector
// does not see this class's memory), the texts made in a script list.
class Mapper : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Mapper>
{
public:
    explicit Mapper(Kelto::ScriptClass* root)
        : m_Held(Kelto::Array<System::Object*>::New(JsonUtil::kMaxDepth + 2)),
          m_Texts(Kelto::New<System::Collections::Generic::List<System::String*>>())
    {
        m_Root = PlanOf(root);
    }

    // The mapped object, or what the mapping raised.
    System::Object* Result()
    {
        if (m_Refusal)
            std::rethrow_exception(m_Refusal);
        return (*m_Held)[0];
    }

    bool Null() { return Value(Scalar{Scalar::Null}); }
    bool Bool(bool b) { return Value(Scalar{Scalar::Bool, b ? 1 : 0}); }
    bool Int(int i)
    {
        if (int32_t* field = FieldOf<int32_t>(Store::I32))
        {
            *field = i;
            return true;
        }
        return Value(Scalar{Scalar::I32, i});
    }
    bool Uint(unsigned u)
    {
        int32_t* field = u <= INT32_MAX ? FieldOf<int32_t>(Store::I32) : nullptr;
        if (field != nullptr)
        {
            *field = static_cast<int32_t>(u);
            return true;
        }
        return Value(Scalar{u <= INT32_MAX ? Scalar::I32 : Scalar::I64, int64_t{u}});
    }
    bool Int64(int64_t i) { return Value(Scalar{Scalar::I64, i}); }
    bool Uint64(uint64_t u)
    {
        return Value(u <= INT64_MAX ? Scalar{Scalar::I64, static_cast<int64_t>(u)}
                                    : Scalar{Scalar::F64, 0, static_cast<double>(u)});
    }
    bool Double(double d) { return Value(Scalar{Scalar::F64, 0, d}); }
    bool String(const char* s, rapidjson::SizeType length, bool)
    {
        return HashedString(s, length, TextHash(std::string_view(s, length)));
    }
    // A string with its TextHash.
    bool HashedString(const char* s, rapidjson::SizeType length, uint32_t hash)
    {
        if (Skipping())
            return true;
        // Most texts go into a string field: stored at once. A text for a
        // member the class lacks is not made at all.
        if (!m_Frames.empty() && !m_Frames.back().list && m_Frames.back().member == nullptr)
            return true;
        if (auto* field = FieldOf<Kelto::Ref<System::String>>(Store::Text))
            return Guard([&] { *field = Text(std::string_view(s, length), hash); });
        return Guard([&] {
            Scalar v{Scalar::Text};
            v.text = Text(std::string_view(s, length), hash);
            Deliver(v);
        });
    }
    bool Key(const char* s, rapidjson::SizeType length, bool)
    {
        if (Skipping())
            return true;
        Frame& f = m_Frames.back();
        f.member = f.plan->Find(std::string_view(s, length));
        return true;
    }
    // The name the next key is likely to be, for a reader that can tell it
    // in the text without reading the key as a string; null when none.
    const std::string* ExpectedKey()
    {
        return Skipping() || m_Frames.empty() ? nullptr : m_Frames.back().plan->Expected();
    }
    // Key of that name.
    bool ExpectedKeyMet()
    {
        Frame& f = m_Frames.back();
        f.member = f.plan->TakeExpected();
        return true;
    }
    bool StartObject() { return Start(false); }
    bool EndObject(rapidjson::SizeType) { return End(); }
    bool StartArray() { return Start(true); }
    bool EndArray(rapidjson::SizeType) { return End(); }

private:
    struct Frame
    {
        Plan* plan;      // the object's or the list's class
        Member* member;  // objects: where the next value goes (null: skipped)
        bool list;
    };

    Plan* PlanOf(Kelto::ScriptClass* k)
    {
        for (auto& plan : m_Plans)
            if (plan->klass == k)
                return plan.get();
        m_Plans.push_back(std::make_unique<Plan>());
        m_Plans.back()->klass = k;
        m_Plans.back()->store = StoreOf(k);
        return m_Plans.back().get();
    }

    template <class F>
    bool Guard(F&& f)
    {
        try
        {
            f();
        }
        catch (...)
        {
            m_Refusal = std::current_exception();
        }
        return true;
    }

    // The field the next value goes to when it is a field of the object
    // being built that holds `store` itself; null otherwise.
    template <class T>
    T* FieldOf(Store store)
    {
        if (m_Frames.empty() || Skipping())
            return nullptr;
        const Frame& f = m_Frames.back();
        if (f.list || f.member == nullptr || f.member->store != store || f.member->field == nullptr)
            return nullptr;
        System::Object* owner = (*m_Held)[static_cast<int32_t>(m_Frames.size())];
        return owner != nullptr ? reinterpret_cast<T*>(reinterpret_cast<char*>(owner) + f.member->offset) : nullptr;
    }

    // Inside a skipped value, or past a refusal: the text is only read.
    bool Skipping() const { return m_Skip > 0 || m_Refusal; }

    // One string per distinct text. The table of slots is small (a hash and
    // a place, eight bytes) so that it stays in the cache while megabytes of
    // text stream past; each place is a record in m_TextBytes (the length,
    // the string, then the bytes), so a hit reads one slot and one record.
    // The strings are kept alive by m_Texts.
    struct TextRecord
    {
        uint64_t length;
        System::String* text;
    };

    System::String* Text(std::string_view bytes, uint32_t hash)
    {
        if (static_cast<size_t>(m_TextCount) * 2 >= m_TextSlots.size())
            GrowTexts();
        const size_t mask = m_TextSlots.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask)
        {
            const uint64_t slot = m_TextSlots[at];
            if (slot == 0)
            {
                System::String* text = System::String::FromUTF8(bytes);
                m_Texts->Add(text);
                const size_t place = m_TextBytes.size();
                const TextRecord record{bytes.size(), text};
                m_TextBytes.append(reinterpret_cast<const char*>(&record), sizeof record);
                m_TextBytes.append(bytes);
                m_TextBytes.append((8 - bytes.size() % 8) % 8, '\0');
                m_TextSlots[at] = (uint64_t{hash} << 32) | (place + 1);
                ++m_TextCount;
                return text;
            }
            if (static_cast<uint32_t>(slot >> 32) == hash)
            {
                const char* at8 = m_TextBytes.data() + (static_cast<uint32_t>(slot) - 1);
                TextRecord record;
                std::memcpy(&record, at8, sizeof record);
                if (record.length == bytes.size() && SameBytes(at8 + sizeof record, bytes.data(), bytes.size()))
                    return record.text;
            }
        }
    }

    void GrowTexts()
    {
        std::vector<uint64_t> old(m_TextSlots.empty() ? 4096 : m_TextSlots.size() * 2);
        old.swap(m_TextSlots);
        const size_t mask = m_TextSlots.size() - 1;
        for (const uint64_t slot : old)
            if (slot != 0)
            {
                size_t at = static_cast<uint32_t>(slot >> 32) & mask;
                while (m_TextSlots[at] != 0)
                    at = (at + 1) & mask;
                m_TextSlots[at] = slot;
            }
    }

    // The plan of `want`, the class the next value is read as: kept where
    // the value goes (the member, the list), so each row finds it at once.
    Plan* WantPlan(Kelto::ScriptClass* want)
    {
        if (m_Frames.empty())
            return m_Root;
        Frame& f = m_Frames.back();
        Plan*& kept = f.list ? f.plan->element : f.member->plan;
        if (kept == nullptr)
            kept = PlanOf(want);
        return kept;
    }

    // The class the next value is read as; null when it is skipped.
    Kelto::ScriptClass* Want() const
    {
        if (m_Frames.empty())
            return m_Done ? nullptr : m_Root->klass;
        const Frame& f = m_Frames.back();
        if (f.list)
            return f.plan->klass->genericArguments[0];
        return f.member != nullptr ? f.member->type : nullptr;
    }

    System::Object* Boxed(const Scalar& v, Kelto::ScriptClass* want)
    {
        if (v.kind == Scalar::Null)
        {
            if (want->isValueType)
                Misfit("null", want);
            return nullptr;
        }
        if (v.kind == Scalar::Text || v.kind == Scalar::Bool)
        {
            Kelto::ScriptClass* have = v.kind == Scalar::Text ? Kelto::ClassOf<System::String>() : Kelto::ClassOf<bool>();
            if (want != have && want != Kelto::ClassOf<System::Object>())
                Misfit("value", want);
            return v.kind == Scalar::Text ? static_cast<System::Object*>(v.text) : Kelto::Box(v.i != 0);
        }
        const Store to = StoreOf(want);
        if (to == Store::Any)
            return v.kind == Scalar::I32   ? Kelto::Box(static_cast<int32_t>(v.i))
                   : v.kind == Scalar::I64 ? Kelto::Box(v.i)
                                           : Kelto::Box(v.d);
        alignas(8) char raw[8];
        ConvertNumber(v, want, to, raw);
        return Kelto::BoxValue(want, raw);
    }

    bool Value(const Scalar& v)
    {
        if (Skipping())
            return true;
        return Guard([&] { Deliver(v); });
    }

    void Deliver(const Scalar& v)
    {
        Kelto::ScriptClass* want = Want();
        if (want == nullptr)
            return;
        if (!m_Frames.empty())
        {
            Frame& f = m_Frames.back();
            System::Object* owner = (*m_Held)[static_cast<int32_t>(m_Frames.size())];
            const Member* m = f.list ? nullptr : f.member;
            // Numbers and booleans go straight into a field of their own type.
            if (m != nullptr && m->field != nullptr && owner != nullptr)
            {
                char* at = reinterpret_cast<char*>(owner) + m->offset;
                if (IsNumberStore(m->store) && (v.kind == Scalar::I32 || v.kind == Scalar::I64 || v.kind == Scalar::F64))
                    return ConvertNumber(v, want, m->store, at);
                if (m->store == Store::Bool && v.kind == Scalar::Bool)
                {
                    *reinterpret_cast<bool*>(at) = v.i != 0;
                    return;
                }
                // A string field is a reference to a string: the store of
                // any script reference.
                if (m->store == Store::Text && (v.kind == Scalar::Text || v.kind == Scalar::Null))
                {
                    *reinterpret_cast<Kelto::Ref<System::String>*>(at) = v.text;
                    return;
                }
            }
            if (f.list && want->isValueType && IsNumberStore(StoreOf(want)) &&
                (v.kind == Scalar::I32 || v.kind == Scalar::I64 || v.kind == Scalar::F64))
            {
                alignas(8) char raw[8];
                ConvertNumber(v, want, StoreOf(want), raw);
                void* arg = raw;
                f.plan->add->invoker(owner, &arg);
                return;
            }
        }
        Put(Boxed(v, want));
    }

    // A finished value into where it belongs.
    void Put(System::Object* value)
    {
        if (m_Frames.empty())
        {
            (*m_Held)[0] = value;
            m_Done = true;
            return;
        }
        Frame& f = m_Frames.back();
        System::Object* owner = (*m_Held)[static_cast<int32_t>(m_Frames.size())];
        if (f.list)
        {
            Kelto::ScriptClass* element = f.plan->klass->genericArguments[0];
            if (element->isValueType && value == nullptr)
                Misfit("null", element);
            void* arg = element->isValueType ? static_cast<void*>(reinterpret_cast<char*>(value) + Kelto::kBoxOffset)
                                             : static_cast<void*>(value);
            f.plan->add->invoker(owner, &arg);
        }
        else if (f.member->field != nullptr)
            Kelto::SetFieldValue(owner, f.member->field, value);
        else
            Kelto::SetPropertyValue(owner, f.member->property, value);
    }

    System::Object* NewObject(Plan* plan)
    {
        Kelto::ScriptClass* k = plan->klass;
        if (k->construct == nullptr || k->isValueType)
            Misfit("object", k);
        System::Object* object = Kelto::AllocateObject(k);
        if (!plan->constructorFound)
        {
            plan->constructor = FindMethod(k, ".ctor", 0);
            plan->constructorFound = true;
        }
        if (plan->constructor != nullptr)
            plan->constructor->invoker(object, nullptr);
        return object;
    }

    bool Start(bool array)
    {
        if (++m_Depth > JsonUtil::kMaxDepth)
            return false;
        if (Skipping())
        {
            if (m_Skip > 0)
                ++m_Skip;
            return true;
        }
        Kelto::ScriptClass* want = Want();
        if (want == nullptr)
        {
            m_Skip = 1;
            return true;
        }
        return Guard([&] {
            if (array && !IsList(want))
                Misfit("array", want);
            Plan* plan = WantPlan(want);
            System::Object* object = NewObject(plan);
            if (array && !plan->adderFound)
            {
                plan->add = FindMethod(want, "Add", 1);
                plan->adderFound = true;
            }
            if (array && plan->add == nullptr)
                Misfit("array", want);
            m_Frames.push_back(Frame{plan, nullptr, array});
            (*m_Held)[static_cast<int32_t>(m_Frames.size())] = object;
        });
    }

    bool End()
    {
        --m_Depth;
        if (m_Skip > 0)
        {
            --m_Skip;
            return true;
        }
        if (m_Refusal)
            return true;
        return Guard([&] {
            const int32_t slot = static_cast<int32_t>(m_Frames.size());
            System::Object* object = (*m_Held)[slot];
            (*m_Held)[slot] = nullptr;
            m_Frames.pop_back();
            Put(object);
        });
    }

    Kelto::Array<System::Object*>* m_Held;  // [0] the result, [n] the object of frame n
    System::Collections::Generic::List<System::String*>* m_Texts;
    std::vector<uint64_t> m_TextSlots;  // (hash << 32) | (place of the record + 1); 0: free
    std::string m_TextBytes;
    int32_t m_TextCount = 0;
    std::vector<std::unique_ptr<Plan>> m_Plans;
    std::vector<Frame> m_Frames;
    Plan* m_Root = nullptr;
    std::exception_ptr m_Refusal;
    int32_t m_Depth = 0;
    int32_t m_Skip = 0;
    bool m_Done = false;
};

// A text copied for RapidJSON's in-situ reader: NUL-terminated and padded,
// since its vector scans read whole aligned 16-byte blocks, past the end.
class InsituBuffer
{
public:
    static constexpr size_t kPadding = 16;
    explicit InsituBuffer(size_t length) : m_Bytes(new char[length + 1 + kPadding])
    {
        std::memset(m_Bytes.get() + length, 0, 1 + kPadding);
    }
    explicit InsituBuffer(std::string_view text) : InsituBuffer(text.size())
    {
        std::memcpy(m_Bytes.get(), text.data(), text.size());
    }
    char* Get() const { return m_Bytes.get(); }

private:
    std::unique_ptr<char[]> m_Bytes;
};

// The length of the UTF-8 sequence at `p` (at most `left` bytes there), or 0
// when it is not a valid one: overlong, a surrogate, past U+10FFFF, cut.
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
        if (i + 8 <= n)
        {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            std::memcpy(to + i, &word, 8);
            // No byte with its top bit set and none zero.
            if (((word | ((word - kLow) & ~word)) & kHigh) == 0)
            {
                i += 8;
                continue;
            }
        }
        const unsigned char b0 = p[i];
        to[i] = static_cast<char>(b0);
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


// Reads a JSON text straight from its bytes and gives the handler the events
// RapidJSON's reader gives for it, in the same order, with the same values,
// for the texts it knows: blanks, objects, arrays, literals, strings of
// valid UTF-8 with their escapes (a pair of escaped surrogates as one
// character), integers of up to 18 digits, and other numbers read by
// RapidJSON itself. It gives up (false) on anything else: a malformed text,
// a NUL or a byte that is not UTF-8, a lone escaped surrogate, or a handler
// that stops; the caller then reads the text with RapidJSON, which answers
// those. Strings are scanned eight bytes at a time and need no copy of the
// text unless they hold an escape.
template <class Handler>
class QuickReader
{
public:
    QuickReader(std::string_view text, Handler& handler)
        : m_At(text.data()), m_End(text.data() + text.size()), m_Handler(handler)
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
    // bounds the reader's stack for any handler.
    static constexpr int kDepthLimit = 256;
    static constexpr uint64_t kLow = 0x0101010101010101ull;
    static constexpr uint64_t kHigh = 0x8080808080808080ull;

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
                if constexpr (requires { m_Handler.HashedString(text.data(), Size(text), uint32_t{}); })
                {
                    uint32_t hash;
                    return String(text, &hash) && m_Handler.HashedString(text.data(), Size(text), hash);
                }
                else
                    return String(text) && m_Handler.String(text.data(), Size(text), false);
            }
            case 't':
                return Literal("true") && m_Handler.Bool(true);
            case 'f':
                return Literal("false") && m_Handler.Bool(false);
            case 'n':
                return Literal("null") && m_Handler.Null();
            default:
                return Number();
        }
    }

    static rapidjson::SizeType Size(std::string_view text) { return static_cast<rapidjson::SizeType>(text.size()); }

    bool Literal(std::string_view word)
    {
        if (static_cast<size_t>(m_End - m_At) < word.size() || std::memcmp(m_At, word.data(), word.size()) != 0)
            return false;
        m_At += word.size();
        return true;
    }

    // An object's members or an array's elements, each read by `item`,
    // between the handler's start and end events.
    template <class Start, class Item, class End>
    bool Container(int depth, char close, Start&& start, Item&& item, End&& end)
    {
        if (depth >= kDepthLimit || !start())
            return false;
        ++m_At;
        SkipBlanks();
        rapidjson::SizeType count = 0;
        if (m_At < m_End && *m_At == close)
        {
            ++m_At;
            return end(count);
        }
        for (;;)
        {
            if (!item())
                return false;
            SkipBlanks();
            ++count;
            if (m_At == m_End)
                return false;
            if (*m_At == ',')
            {
                ++m_At;
                SkipBlanks();
                continue;
            }
            if (*m_At != close)
                return false;
            ++m_At;
            return end(count);
        }
    }

    bool Object(int depth)
    {
        return Container(
            depth, '}', [&] { return m_Handler.StartObject(); },
            [&] {
                if (m_At == m_End || *m_At != '"' || !Key())
                    return false;
                SkipBlanks();
                if (m_At == m_End || *m_At != ':')
                    return false;
                ++m_At;
                SkipBlanks();
                return Value(depth + 1);
            },
            [&](rapidjson::SizeType members) { return m_Handler.EndObject(members); });
    }

    // A member's name, at its opening quote. The name the handler expects
    // is matched in place: its bytes and then the closing quote.
    bool Key()
    {
        if constexpr (requires { m_Handler.ExpectedKey(); })
        {
            if (const std::string* expected = m_Handler.ExpectedKey())
            {
                const size_t n = expected->size();
                if (static_cast<size_t>(m_End - m_At) > n + 1 && m_At[n + 1] == '"' &&
                    SameBytes(m_At + 1, expected->data(), n))
                {
                    m_At += n + 2;
                    return m_Handler.ExpectedKeyMet();
                }
            }
        }
        std::string_view key;
        return String(key) && m_Handler.Key(key.data(), Size(key), false);
    }

    bool Array(int depth)
    {
        return Container(
            depth, ']', [&] { return m_Handler.StartArray(); }, [&] { return Value(depth + 1); },
            [&](rapidjson::SizeType elements) { return m_Handler.EndArray(elements); });
    }

    // The bytes of a string without its quotes: in the text, or in m_Scratch
    // once an escape is met. With `hash`, its TextHash: mixed in word by word
    // while the first run of ordinary bytes reaches the closing quote, as in
    // most texts of a table.
    bool String(std::string_view& text, uint32_t* hash = nullptr)
    {
        const char* start = ++m_At;
        uint64_t h = kTextHashStart;
        bool hashing = hash != nullptr;
        for (;;)
        {
            // Runs of ordinary bytes: none a quote, a backslash, below 0x20
            // or past ASCII. The lowest byte a test flags is always a true one.
            bool flagged = false;
            while (m_End - m_At >= 8)
            {
                uint64_t w;
                std::memcpy(&w, m_At, 8);
                const uint64_t quote = w ^ (kLow * '"');
                const uint64_t slash = w ^ (kLow * '\\');
                const uint64_t special = (((quote - kLow) & ~quote) | ((slash - kLow) & ~slash) |
                                          ((w - kLow * 0x20) & ~w) | w) &
                                         kHigh;
                if (special == 0)
                {
                    h = TextHashStep(h, w);
                    m_At += 8;
                    continue;
                }
                const unsigned ordinary = static_cast<unsigned>(__builtin_ctzll(special)) / 8;
                if (ordinary > 0)
                    h = TextHashStep(h, w & (~0ull >> (64 - 8 * ordinary)));
                m_At += ordinary;
                flagged = true;
                break;
            }
            if (m_At == m_End)
                return false;
            const auto c = static_cast<unsigned char>(*m_At);
            if (c == '"')
            {
                text = std::string_view(start, static_cast<size_t>(m_At - start));
                ++m_At;
                if (hash != nullptr)
                    *hash = hashing && flagged ? TextHashEnd(h, text.size()) : TextHash(text);
                return true;
            }
            hashing = false;
            if (c == '\\')
                return Escaped(start, text) && (hash == nullptr || (*hash = TextHash(text), true));
            if (c < 0x20)
                return false;
            if (c < 0x80)
            {
                ++m_At;
                continue;
            }
            const size_t n = UTF8SequenceLength(reinterpret_cast<const unsigned char*>(m_At),
                                                static_cast<size_t>(m_End - m_At));
            if (n == 0)
                return false;
            m_At += n;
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

    // Integers of up to 18 digits, given as RapidJSON's reader gives them
    // (32-bit while they fit, unsigned when not negative); any other number
    // is read by RapidJSON.
    bool Number()
    {
        const char* p = m_At;
        const bool minus = *p == '-';
        if (minus)
            ++p;
        if (p == m_End || !IsDigit(*p))
            return false;
        uint64_t magnitude = 0;
        if (*p == '0')
            ++p;
        else
            for (int digits = 0; p < m_End && IsDigit(*p) && digits < 18; ++digits)
                magnitude = magnitude * 10 + static_cast<uint64_t>(*p++ - '0');
        if (p < m_End && (IsDigit(*p) || *p == '.' || *p == 'e' || *p == 'E'))
            return OtherNumber();
        m_At = p;
        if (!minus)
            return magnitude <= UINT32_MAX ? m_Handler.Uint(static_cast<unsigned>(magnitude))
                                           : m_Handler.Uint64(magnitude);
        if (magnitude <= 2147483648u)
            return m_Handler.Int(static_cast<int>(-static_cast<int64_t>(magnitude)));
        return m_Handler.Int64(-static_cast<int64_t>(magnitude));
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
        if (length >= sizeof number)
            return false;
        std::memcpy(number, m_At, length);
        number[length] = '\0';
        struct Forward : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Forward>
        {
            Handler& to;
            explicit Forward(Handler& h) : to(h) {}
            bool Default() { return false; }
            bool Int(int i) { return to.Int(i); }
            bool Uint(unsigned u) { return to.Uint(u); }
            bool Int64(int64_t i) { return to.Int64(i); }
            bool Uint64(uint64_t u) { return to.Uint64(u); }
            bool Double(double d) { return to.Double(d); }
        } forward(m_Handler);
        rapidjson::StringStream stream(number);
        if (!rapidjson::Reader().Parse<rapidjson::kParseStopWhenDoneFlag>(stream, forward) || stream.Tell() != length)
            return false;
        m_At = end;
        return true;
    }

    const char* m_At;
    const char* m_End;
    Handler& m_Handler;
    std::string m_Scratch;
};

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
    if (!NestingWithin(text, JsonUtil::kMaxDepth))
        Kelto::Raise<System::ArgumentException>("The JSON text nests too deep");
    {
        InsituBuffer buffer(text);
        rapidjson::InsituStringStream stream(buffer.Get());
        rapidjson::BaseReaderHandler<> nothing;
        const rapidjson::ParseResult ok = rapidjson::Reader().Parse<rapidjson::kParseInsituFlag>(stream, nothing);
        if (!ok)
            RaiseMalformed(ok);
    }
    Mapper mapper(Kelto::NotNull(klass));
    InsituBuffer buffer(text);
    rapidjson::InsituStringStream stream(buffer.Get());
    rapidjson::Reader().Parse<rapidjson::kParseInsituFlag>(stream, mapper);
    return mapper.Result();
}

// `decoded` turns the bytes into the text as a string gives it back (their
// UTF-8 with each invalid sequence replaced); for a well-formed text of
// valid UTF-8 that is the bytes themselves, which are mapped straight.
template <class Decode>
System::Object* MapUTF8(Kelto::ScriptClass* klass, std::string_view bytes, Decode&& decoded, bool quick = true)
{
    if (klass != nullptr && bytes.size() <= static_cast<size_t>(JsonUtil::kMaxBytes))
    {
        if (quick)
        {
            Mapper mapper(klass);
            if (QuickReader<Mapper>(bytes, mapper).Read())
                return mapper.Result();
        }
        InsituBuffer buffer(bytes.size());
        if (!CopyPlainUTF8(bytes, buffer.Get()))
            return MapInOrder(klass, decoded());
        Mapper mapper(klass);
        rapidjson::InsituStringStream stream(buffer.Get());
        if (rapidjson::Reader().Parse<rapidjson::kParseInsituFlag>(stream, mapper))
            return mapper.Result();
    }
    return MapInOrder(klass, decoded());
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
    InsituBuffer buffer(text);
    rapidjson::InsituStringStream stream(buffer.Get());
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
    const std::string text = Kelto::NotNull(json)->ToUTF8();
    return MapUTF8(klass, text, [&] { return text; });
}

System::Object* JsonUtil::ToObject(Kelto::ScriptClass* klass, Kelto::Array<uint8_t>* utf8)
{
    const std::string_view bytes(reinterpret_cast<const char*>(Kelto::NotNull(utf8)->Elements()),
                                 static_cast<size_t>(utf8->m_Length));
    return MapUTF8(klass, bytes, [&] { return System::String::FromUTF8(bytes)->ToUTF8(); });
}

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
    WriteValue(out, obj, 0);
    return System::String::FromUTF8(std::string_view(buffer.GetString(), buffer.GetSize()));
}
}  // namespace vask::zuv::util

KELTO_DEFINE(vask::zuv::util::JsonUtil)
