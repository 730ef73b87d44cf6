// The mapping of JSON texts into script objects, shared by the two readers
// that drive it (RapidJSON's and the quick reader of JsonQuickReader.h): the
// plans of the row classes, the tables of each column's distinct texts, and
// the handler that builds objects and lists from the readers' events.
#pragma once

// RapidJSON's vector scans of strings and blanks: SSE2 is in every x86-64.
// Every file that includes RapidJSON's reader includes it through here, so
// that all of them see the same reader.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/reader.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/util/JsonUtil.h"
#include "vask/zuv/util/ScriptMembers.h"

namespace vask::zuv::util::mapping
{
inline constexpr int32_t kMaxDepth = JsonUtil::kMaxDepth;


// Names and texts of tables are short: compared in place, eight bytes at a
// time (the last ones overlapping), rather than through a library call.
inline bool SameBytes(const char* a, const char* b, size_t n)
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

// The hash the tables of texts key on: the text's bytes as little-endian
// eight-byte words (zeros past its end), taken three at a time (a block of
// 24 bytes: each word multiplied by a constant of its own, the three folded
// in and mixed), then its length. The words of a block are multiplied side
// by side, so that a short text's hash is ready soon after its bytes. The
// quick reader hashes a text from the words it scanned it with; texts from
// RapidJSON are hashed by TextHash.
inline constexpr uint64_t kTextHashStart = 0x9E3779B97F4A7C15ull;

inline uint64_t TextHashBlock(uint64_t h, uint64_t w0, uint64_t w1, uint64_t w2)
{
    h ^= (w0 * 0x9E3779B97F4A7C15ull) ^ (w1 * 0xC2B2AE3D27D4EB4Full) ^ (w2 * 0x165667B19E3779F9ull);
    return ((h << 31) | (h >> 33)) * 0xFF51AFD7ED558CCDull;
}

inline uint32_t TextHashEnd(uint64_t h, size_t length)
{
    // Mixed so that every byte reaches the low bits the tables use.
    h ^= length;
    h ^= h >> 32;
    h *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<uint32_t>(h >> 32);
}

// TextHash of the `n` bytes at `s`, from whole words where `readable` bytes
// can be read from `s` (at least `n`).
inline uint32_t TextHashAt(const char* s, size_t n, size_t readable)
{
    uint64_t h = kTextHashStart;
    for (size_t i = 0; i < n; i += 24)
    {
        uint64_t w[3] = {0, 0, 0};
        for (size_t k = 0; k < 3 && i + 8 * k < n; ++k)
        {
            const size_t at = i + 8 * k;
            const size_t bytes = n - at < 8 ? n - at : 8;
            if (readable - at >= 8)
            {
                std::memcpy(&w[k], s + at, 8);
                if (bytes < 8)
                    w[k] &= (uint64_t{1} << (8 * bytes)) - 1;
            }
            else
                std::memcpy(&w[k], s + at, bytes);
        }
        h = TextHashBlock(h, w[0], w[1], w[2]);
    }
    return TextHashEnd(h, n);
}

inline uint32_t TextHash(std::string_view bytes)
{
    return TextHashAt(bytes.data(), bytes.size(), bytes.size());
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

Store StoreOf(Kelto::ScriptClass* k);

inline bool IsNumberStore(Store s)
{
    return s <= Store::F64;
}

// An integer within the range of an integer store: what it is stored as.
// False when it is out of range (or the store holds no integers).
inline bool StoreInteger(Store to, int64_t value, void* out)
{
    auto put = [&](auto x, int64_t lo, int64_t hi) {
        if (value < lo || value > hi)
            return false;
        std::memcpy(out, &x, sizeof x);
        return true;
    };
    switch (to)
    {
        case Store::I32:
            return put(static_cast<int32_t>(value), INT32_MIN, INT32_MAX);
        case Store::I64:
            return put(value, INT64_MIN, INT64_MAX);
        case Store::U32:
            return put(static_cast<uint32_t>(value), 0, UINT32_MAX);
        case Store::I16:
            return put(static_cast<int16_t>(value), INT16_MIN, INT16_MAX);
        case Store::U16:
            return put(static_cast<uint16_t>(value), 0, UINT16_MAX);
        case Store::I8:
            return put(static_cast<int8_t>(value), INT8_MIN, INT8_MAX);
        case Store::U8:
            return put(static_cast<uint8_t>(value), 0, UINT8_MAX);
        default:
            return false;
    }
}

// The low `n` bytes of a word (n from 0 to 8).
inline uint64_t LowBytes(uint64_t word, size_t n)
{
    return n >= 8 ? word : word & ((uint64_t{1} << (8 * n)) - 1);
}

// A text as the tables of texts compare it: its first 24 bytes as
// little-endian words (zeros past its end), its length and TextHash.
struct TextKey
{
    static constexpr size_t kWordBytes = 24;
    uint64_t w[3];
    uint32_t length;
    uint32_t hash;
};

// The key of a text of up to 24 bytes from its words, hashed.
inline TextKey ShortTextKey(uint64_t w0, uint64_t w1, uint64_t w2, size_t n)
{
    const uint64_t h = n > 0 ? TextHashBlock(kTextHashStart, w0, w1, w2) : kTextHashStart;
    return TextKey{{w0, w1, w2}, static_cast<uint32_t>(n), TextHashEnd(h, n)};
}

// The key of any text with its TextHash.
inline TextKey KeyOf(std::string_view bytes, uint32_t hash)
{
    TextKey k{{0, 0, 0}, static_cast<uint32_t>(bytes.size()), hash};
    std::memcpy(k.w, bytes.data(), bytes.size() < TextKey::kWordBytes ? bytes.size() : TextKey::kWordBytes);
    return k;
}

// One column's distinct texts (the texts of one member, or of one list's
// elements), each made into one string at its first sight. The slots are
// four bytes (a tag of the hash and the place of the entry), so that a
// column's slots stay in the cache while megabytes of text stream past; an
// entry (32 bytes, half a cache line) holds the string and the length and
// the text itself up to 24 bytes (a longer one's first 16 bytes, the rest
// kept in m_Tails), so that a hit reads one slot and one entry.
// Past about a million texts a column's new ones are still made, only no
// longer shared.
//
// The strings are held by the mapper's script list (`held`); an entry keeps
// a string's address only to hand it out again while that list holds it.
class TextColumn
{
public:
    TextColumn() { Grow(); }
    TextColumn(const TextColumn&) = delete;
    TextColumn& operator=(const TextColumn&) = delete;

    // The string of the text (`bytes`, of key `k`).
    [[gnu::always_inline]] System::String* Find(const TextKey& k, std::string_view bytes,
                         System::Collections::Generic::List<System::String*>* held)
    {
        for (size_t at = k.hash & m_Mask;; at = (at + 1) & m_Mask)
        {
            const uint32_t slot = m_Slots[at];
            if (((slot ^ k.hash) >> kPlaceBits) == 0 && slot != 0)
            {
                const Entry& e = m_Entries[(slot & kPlaceMask) - 1];
                if (Same(e, k, bytes))
                    return reinterpret_cast<System::String*>(e.textAndLength & kAddressMask);
            }
            else if (slot == 0)
                return Add(at, k, bytes, held);
        }
    }

private:
    static constexpr uint32_t kPlaceBits = 20;
    static constexpr uint32_t kPlaceMask = (1u << kPlaceBits) - 1;
    static constexpr int kLengthShift = 48;  // above every address of the process
    static constexpr uint64_t kAddressMask = (uint64_t{1} << kLengthShift) - 1;

    struct Entry
    {
        // The System::String (held by the mapper's list) and, above its
        // address, the text's length.
        uint64_t textAndLength;
        // The text's first 24 bytes; of a longer one, the first 16 and then
        // where its 17th byte on sits in m_Tails.
        uint64_t w[3];
    };
    static_assert(sizeof(Entry) == 32);

    bool Same(const Entry& e, const TextKey& k, std::string_view bytes) const
    {
        const uint64_t differ = ((e.textAndLength >> kLengthShift) ^ k.length) | (e.w[0] ^ k.w[0]) | (e.w[1] ^ k.w[1]);
        if (k.length <= TextKey::kWordBytes)
            return (differ | (e.w[2] ^ k.w[2])) == 0;
        return differ == 0 && SameBytes(m_Tails.data() + e.w[2], bytes.data() + 16, bytes.size() - 16);
    }

    System::String* Add(size_t at, const TextKey& k, std::string_view bytes,
                        System::Collections::Generic::List<System::String*>* held);
    void Grow();

    Kelto::MetaVector<uint32_t> m_Slots;  // (hash's tag << kPlaceBits) | (entry + 1); 0: free
    size_t m_Mask = 0;                    // of the slots' places
    // The entries, from the first 32-byte boundary in m_EntryWords, and
    // their hashes (for growing only).
    Kelto::MetaVector<uint64_t> m_EntryWords;
    Entry* m_Entries = nullptr;
    Kelto::MetaVector<uint32_t> m_Hashes;
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;
    Kelto::MetaVector<char> m_Tails;
};

// A member of a row class the mapping writes: a public instance field (found
// first, up the class chain) or else a settable property.
struct Plan;
struct Member
{
    // How the quick reader may write a value of the text straight into the
    // field: integers, numbers, booleans or texts (and null for a text);
    // any other value, or a member that is no such field, it leaves to the
    // mapper's events.
    enum class Direct : uint8_t
    {
        None,
        Integer,
        Float,
        Bool,
        Text,
    };

    const Kelto::ScriptField* field = nullptr;
    const Kelto::ScriptProperty* property = nullptr;
    Kelto::ScriptClass* type = nullptr;
    Plan* plan = nullptr;          // the plan of `type`, once an object or array was met for it
    TextColumn* column = nullptr;  // its texts, once one was met
    uint32_t offset = 0;           // of the field in its object
    Store store = Store::Other;
    Direct direct = Direct::None;
};

// Up to 16 bytes of text as two little-endian words and the masks of the
// bytes they hold, compared at once; no bytes: longer, or never to match.
struct KeyPattern
{
    uint64_t word[2] = {0, 0};
    uint64_t mask[2] = {0, 0};
    uint32_t bytes = 0;

    void Set(std::string_view text)
    {
        if (text.size() > sizeof word)
            return;
        std::memcpy(word, text.data(), text.size());
        for (size_t i = 0; i < text.size(); ++i)
            mask[i / 8] |= uint64_t{0xFF} << (8 * (i % 8));
        bytes = static_cast<uint32_t>(text.size());
    }
    // Whether the 16 bytes at `at` start with the pattern.
    bool Matches(const char* at) const
    {
        uint64_t a, b;
        std::memcpy(&a, at, 8);
        std::memcpy(&b, at + 8, 8);
        return (((a ^ word[0]) & mask[0]) | ((b ^ word[1]) & mask[1])) == 0;
    }
};

// What the mapping needs of one class, found once per text.
struct Plan
{
    Kelto::ScriptClass* klass = nullptr;
    Plan* element = nullptr;  // lists: the plan of their element class, once met
    TextColumn* column = nullptr;  // lists: the texts of their elements, once met
    Store store = Store::Other;
    bool constructorFound = false;
    const Kelto::ScriptMethod* constructor = nullptr;
    bool adderFound = false;
    const Kelto::ScriptMethod* add = nullptr;
    // Its objects are made by the runtime alone: no script constructor.
    bool bareRows = false;
    // Lists of references are built whole at their array's end, from their
    // elements gathered meanwhile: their own items array, count and version.
    const Kelto::ScriptField* items = nullptr;
    const Kelto::ScriptField* size = nullptr;
    const Kelto::ScriptField* version = nullptr;
    // Member names as met in the text, with their member (null: none). Rows
    // repeat their names in one order, so the next name is tried first.
    struct Name
    {
        std::string text;
        Member* member;
        // No byte of it needs an escape or stands for one: the key is this
        // name exactly when the text holds its bytes and then a quote.
        bool plain;
        // How a key of it reads in a row, with its quotes and a colon, and
        // led by the comma after the member before it.
        KeyPattern key;
        KeyPattern commaKey;
    };
    Kelto::MetaVector<Name> names;
    // Owned; frames and names point at them while more are added.
    Kelto::MetaVector<Member*> members;
    size_t nextName = 0;

    Plan() = default;
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    ~Plan();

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
    const Name* Expected()
    {
        if (nextName == names.size())
            nextName = 0;
        return nextName < names.size() && names[nextName].plain ? &names[nextName] : nullptr;
    }
    // Find of the name Expected gave.
    Member* TakeExpected() { return names[nextName++].member; }

    bool BuiltWhole() const { return items != nullptr; }

private:
    Member* Search(std::string_view name);
};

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

// Maps a JSON text into an object of a class as the reader reads it: each
// object met becomes a new object of its member's class, each array a list,
// each value is stored into its member. Unknown members are skipped. The
// first refusal is kept and the rest of the text only read, so that a text
// that turns out malformed gives its format error rather than the refusal.
// The objects under construction are held in a script array (the collector
// does not see this class's memory), the texts made in a script list, the
// elements of each list being read in a script array of their own until the
// list is built at its end.
//
// Besides RapidJSON's events, it lets the quick reader fill the rows of a
// list itself (DirectRows to RowDone) and hand a row back to the events at
// any member (PromoteRow).
class Mapper : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Mapper>
{
public:
    explicit Mapper(Kelto::ScriptClass* root);
    ~Mapper();
    Mapper(const Mapper&) = delete;
    Mapper& operator=(const Mapper&) = delete;

    // The mapped object, or what the mapping raised.
    System::Object* Result();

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
    bool HashedString(const char* s, rapidjson::SizeType length, uint32_t hash);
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
    const Plan::Name* ExpectedKey()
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

    // ---- Rows read by the quick reader ----
    // The plan of the elements of the list being read, when its objects may
    // be read straight into rows of that class: the list is built whole, and
    // a row of it stays within the nesting bound. Null otherwise.
    Plan* DirectRows()
    {
        if (Skipping() || m_Frames.empty() || m_Depth >= kMaxDepth)
            return nullptr;
        Frame& f = m_Frames.back();
        if (!f.list || !f.plan->BuiltWhole())
            return nullptr;
        return f.plan->element != nullptr ? f.plan->element : ElementPlan(f);
    }
    // A new row of the list's element class, its constructor run, held as
    // the list's next element (not yet counted). Null when that raised: the
    // refusal is kept, and the row is to be read through the events.
    System::Object* NewRow(Plan* rows)
    {
        // Most rows: a class without a constructor, room among the gathered.
        Frame& f = m_Frames.back();
        Kelto::TracedVector<System::Object*>& gathered = m_Gathered[m_Frames.size()];
        if (rows->bareRows && static_cast<size_t>(f.count) < gathered.size()) [[likely]]
        {
            System::Object* row = Kelto::AllocateObject(rows->klass);
            gathered[static_cast<size_t>(f.count)] = row;
            return row;
        }
        return NewRowSlowly(rows);
    }
    // About `rows` more elements are to come to the list being read: room is
    // made for them among the gathered at once.
    void ExpectElements(size_t rows);
    // The row read to its end.
    void RowDone(System::Object* row)
    {
        ++m_Frames.back().count;
        // Its texts went in without the barrier; each is held by m_Texts
        // until the mapping ends, and the row is told changed before then.
        Kelto::MarkChanged(row);
    }
    // The row read on through the events from its next member: the object
    // being built, as StartObject would have made it.
    void PromoteRow(Plan* rows, System::Object* row);
    // The string of a text for `member`, a field of a row read directly.
    [[gnu::always_inline]] System::String* RowText(Member* member, const TextKey& k, std::string_view bytes)
    {
        return ColumnOf(member)->Find(k, bytes, m_Texts);
    }

private:
    struct Frame
    {
        Plan* plan;      // the object's or the list's class
        Member* member;  // objects: where the next value goes (null: skipped)
        bool list;
        int32_t count;   // lists built whole: the elements gathered so far
    };

    TextColumn* ColumnOf(Member* member)
    {
        if (member->column == nullptr) [[unlikely]]
            member->column = NewColumn();
        return member->column;
    }
    System::Object* NewRowSlowly(Plan* rows);
    Plan* PlanOf(Kelto::ScriptClass* k);
    Plan* ElementPlan(Frame& f);
    TextColumn* NewColumn();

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

    System::String* Text(std::string_view bytes, uint32_t hash);
    Plan* WantPlan(Kelto::ScriptClass* want);
    Kelto::ScriptClass* Want() const;
    System::Object* Boxed(const Scalar& v, Kelto::ScriptClass* want);
    bool Value(const Scalar& v)
    {
        if (Skipping())
            return true;
        return Guard([&] { Deliver(v); });
    }
    void Deliver(const Scalar& v);
    void Put(System::Object* value);
    // The next element of the list of frame `slot`, gathered.
    void Gather(Frame& f, int32_t slot, System::Object* element);
    // Room for `room` elements in the gathered of frame `slot`.
    void Regather(int32_t slot, int64_t room);
    void BuildList(Frame& f, int32_t slot, System::Object* list);
    System::Object* NewObject(Plan* plan);
    bool Start(bool array);
    bool End();
    // Where the next value goes, for a refusal: "Rows[2].Items".
    std::string Where() const;

    Kelto::Array<System::Object*>* m_Held;  // [0] the result, [n] the object of frame n
    // [n] the elements gathered for the list of frame n: traced memory, a
    // root the collector scans whole at every mark (its final ones too), so
    // a row stored into it is not reported to an incremental collection.
    Kelto::TracedVector<System::Object*> m_Gathered[kMaxDepth + 2];
    System::Collections::Generic::List<System::String*>* m_Texts;
    Kelto::MetaVector<TextColumn*> m_Columns;  // owned
    TextColumn* m_OtherTexts = nullptr;        // texts of no field or list of their own
    Kelto::MetaVector<Plan*> m_Plans;          // owned
    Kelto::MetaVector<Frame> m_Frames;
    Plan* m_Root = nullptr;
    std::exception_ptr m_Refusal;
    int32_t m_Depth = 0;
    int32_t m_Skip = 0;
    bool m_Done = false;
};
}  // namespace vask::zuv::util::mapping
