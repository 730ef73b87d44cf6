/*
 * Builds script objects from JSON while a parser reports it piece by piece. Start opens an object
 * or list and pushes a frame, Deliver and HashedString store single values, and End pops the frame
 * and hands the finished object to its parent through Put. What is learnt about a class, such as
 * its members, constructor and Add method, is kept in a Plan and used again for later objects.
 * Slot n of m_Held holds the object of the nth frame, and slot 0 the result. A refusal is kept in
 * m_Refusal, the remaining input then changes nothing, and Result raises it.
 */
#include "vask/zuv/util/JsonMapping.h"

#include <climits>

#include "Runtime/Kelto/Runtime/KeltoRefill.h"

namespace vask::zuv::util::mapping
{
namespace
{
// Being noreturn, it can end a branch that has no value to return, such as the default case of
// ConvertNumber.
[[noreturn]] void Misfit(const char* what, Kelto::ScriptClass* k)
{
    Kelto::Raise<System::ArgumentException>(std::string("A JSON ") + what + " does not fit " + k->name.c_str());
}

// A list's instance field of that name and class (any class: null), public
// or not, up its class chain.
const Kelto::ScriptField* ListField(Kelto::ScriptClass* list, const char* name, Kelto::ScriptClass* klass)
{
    // Starts at the class itself and goes on to its parents, so the field nearest to the class
    // wins.
    for (Kelto::ScriptClass* c = list; c != nullptr; c = c->parent)
        for (const Kelto::ScriptField* f : c->fields)
            if (!(f->flags & Kelto::kFieldStatic) && f->name == name && f->type->klass != nullptr &&
                (klass == nullptr || f->type->klass == klass))
                return f;
    return nullptr;
}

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
    // An integer is copied as it is, not through the double: 9007199254740993 would come back as
    // 9007199254740992, since a double is exact only up to 2^53.
    if (to == Store::I64 && v.kind != Scalar::F64)
        return put(v.i);
    // A double past the 64-bit integers counts as a fraction (what its
    // conversion to one made of it on this machine), without converting it.
    const bool within = value >= -9223372036854775808.0 && value < 9223372036854775808.0;
    // The range test has to come first, since casting a double outside the 64-bit range is
    // undefined. NaN fails both comparisons and is refused here too. 2.0 passes as the integer 2,
    // and 2.5 does not.
    if (v.kind == Scalar::F64 && (!within || value != static_cast<double>(static_cast<int64_t>(value))))
        Misfit("fraction", want);
    // The bounds passed in are of 32 bits or fewer and so are exact as doubles. For a uint8_t, 255
    // passes and 256 is refused.
    auto fits = [&](double lo, double hi) {
        if (value < lo || value > hi)
            Misfit("number out of range", want);
    };
    switch (to)
    {
        case Store::I32:
            // The comma runs fits first, and it raises for a bad value, so the narrowing cast sees
            // only numbers that the type can hold. The other cases rely on the same order.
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
            // Reached for a number meant for a bool, a string or another class; no conversion is
            // attempted.
            Misfit("number", want);
    }
}
}  // namespace

// Compares class pointers, so only exactly these classes get a store of their own; whatever else
// there is becomes Other and takes the general route.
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

// ---- TextColumn -----------------------------------------------------------------------
System::String* TextColumn::Add(size_t at, const TextKey& k, std::string_view bytes,
                                System::Collections::Generic::List<System::String*>* held)
{
    // The text goes into held before anything else because an entry keeps its address packed into
    // an integer, not as a reference.
    System::String* text = System::String::FromUTF8(bytes);
    held->Add(text);
    // Past as many entries as a slot can name, or for a length or an address
    // an entry cannot hold, texts are still made, only no longer shared.
    const auto address = reinterpret_cast<uintptr_t>(text);
    if (m_Count >= kPlaceMask || bytes.size() > 0xFFFF || (address & ~kAddressMask) != 0)
        return text;
    if (m_Count == m_Capacity)
    {
        const uint32_t capacity = m_Capacity == 0 ? 64 : m_Capacity * 2;
        // An entry takes four words, 32 bytes. The four extra words leave room to move the first
        // entry up to the next multiple of 32.
        Kelto::MetaVector<uint64_t> words(static_cast<size_t>(capacity) * 4 + 4);
        auto* entries = reinterpret_cast<Entry*>((reinterpret_cast<uintptr_t>(words.data()) + 31) & ~uintptr_t{31});
        // Must come before the swap: m_Entries still points into the old words, which are released
        // when this block ends.
        if (m_Count > 0)
            std::memcpy(static_cast<void*>(entries), m_Entries, m_Count * sizeof(Entry));
        m_EntryWords.swap(words);
        m_Entries = entries;
        m_Capacity = capacity;
    }
    Entry& e = m_Entries[m_Count++];
    // Address and length share one word. The checks above made sure that the address has no bits
    // outside its mask and the length fits in 16 bits, so neither disturbs the other.
    e = Entry{address | (uint64_t{k.length} << kLengthShift), {k.w[0], k.w[1], k.w[2]}};
    if (bytes.size() > TextKey::kWordBytes)
    {
        // A text too long for the words gives up the third one, which then says where its tail
        // starts in m_Tails. For a text of 40 bytes, the 24 from byte 16 on go there.
        e.w[2] = m_Tails.size();
        m_Tails.insert(m_Tails.end(), bytes.begin() + 16, bytes.end());
    }
    m_Hashes.push_back(k.hash);
    // The low bits hold the entry's place plus one, as m_Count has already been raised, so 0 can
    // mean a free slot. The upper bits keep part of the hash.
    m_Slots[at] = ((k.hash >> kPlaceBits) << kPlaceBits) | m_Count;
    // Growing at half full leaves free slots for a probe to stop at: 256 slots become 512 at the
    // 128th entry. It comes last because Grow moves the slots and makes `at` meaningless.
    if (m_Count * 2 >= m_Slots.size())
        Grow();
    return text;
}

void TextColumn::Grow()
{
    // The size stays a power of two, which lets the mask stand in for a division.
    m_Slots.assign(m_Slots.empty() ? 256 : m_Slots.size() * 2, 0);
    m_Mask = m_Slots.size() - 1;
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        // Places come from the kept hashes, without touching the texts. A hash of 300 starts at
        // slot 44 of 256 and at slot 300 of 512. Taken slots are stepped over without comparing,
        // since the entries are already known to differ.
        size_t at = m_Hashes[i] & m_Mask;
        while (m_Slots[at] != 0)
            at = (at + 1) & m_Mask;
        m_Slots[at] = ((m_Hashes[i] >> kPlaceBits) << kPlaceBits) | (i + 1);
    }
}

// ---- Plan -------------------------------------------------------------------------------
Plan::~Plan()
{
    // Members are held by pointer so that their addresses stay the same while the vector grows;
    // frames and names point at them.
    for (Member* m : members)
        delete m;
}

Member* Plan::Search(std::string_view name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].text.size() == name.size() && SameBytes(names[i].text.data(), name.data(), name.size()))
        {
            // Left just past the name found, which is where the next key stands if the next object
            // repeats the order of the keys.
            nextName = i + 1;
            return names[i].member;
        }
    // Stays null for a name the class lacks. The name is still recorded below, so a later object
    // with it does not search the class again.
    Member* found = nullptr;
    Member m;
    const std::string key(name);
    // A field is tried first, and a property only when there is no field of that name.
    if ((m.field = FindField(klass, key)) != nullptr)
    {
        m.type = m.field->type->klass;
        m.offset = static_cast<uint32_t>(m.field->offset);
    }
    else if ((m.property = FindProperty(klass, key, true)) != nullptr)
        m.type = m.property->type->klass;
    if (m.type != nullptr)
    {
        // Stored directly only where the field holds the primitive itself.
        m.store = StoreOf(m.type);
        if (m.field != nullptr)
        {
            // Relies on the integer stores coming before the others in Store, with U8 as the last
            // of them; a new store put among them would count as an integer.
            if (m.store <= Store::U8)
                m.direct = Member::Direct::Integer;
            else if (m.store == Store::F32 || m.store == Store::F64)
                m.direct = Member::Direct::Float;
            else if (m.store == Store::Bool)
                m.direct = Member::Direct::Bool;
            else if (m.store == Store::Text)
                m.direct = Member::Direct::Text;
        }
        found = new Member(m);
        members.push_back(found);
    }
    // A plain name is spelled in JSON just as its bytes are, so it can be compared without undoing
    // escapes.
    bool plain = true;
    for (const char c : key)
        plain = plain && c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
    Name entry{key, found, plain, {}, {}};
    if (plain)
    {
        // The spellings that compact JSON has for a key, as the first of an object and as a later
        // one: for id, "id": and ,"id":.
        entry.key.Set('"' + key + "\":");
        entry.commaKey.Set(",\"" + key + "\":");
    }
    names.push_back(entry);
    nextName = names.size();
    return found;
}

// ---- Mapper -----------------------------------------------------------------------------
Mapper::Mapper(Kelto::ScriptClass* root)
    : m_Held(Kelto::Array<System::Object*>::New(kMaxDepth + 2)),
      m_Texts(Kelto::New<System::Collections::Generic::List<System::String*>>())
{
    // m_Held has kMaxDepth + 2 slots: slot 0 for the result and one for each open frame, whose
    // number Start limits through m_Depth.
    m_Root = PlanOf(root);
}

Mapper::~Mapper()
{
    for (Plan* p : m_Plans)
        delete p;
    for (TextColumn* c : m_Columns)
        delete c;
}

System::Object* Mapper::Result()
{
    // The refusal goes first, so a caller never receives a partly filled result in its place.
    if (m_Refusal)
        std::rethrow_exception(m_Refusal);
    return (*m_Held)[0];
}

Plan* Mapper::PlanOf(Kelto::ScriptClass* k)
{
    // One plan per class, found by a plain scan; WantPlan and ElementPlan keep the answer so that
    // the scan is not repeated for each value.
    for (Plan* plan : m_Plans)
        if (plan->klass == k)
            return plan;
    auto* plan = new Plan();
    // Entered in m_Plans before it is filled in, so the destructor frees it even if a step below
    // raises.
    m_Plans.push_back(plan);
    plan->klass = k;
    plan->store = StoreOf(k);
    // A list of references is built whole, where it has the fields to be
    // built by: an array of its elements (or of any object) and a count.
    if (IsList(k) && !k->genericArguments[0]->isValueType)
    {
        const Kelto::ScriptField* items = ListField(k, "_items", nullptr);
        plan->size = ListField(k, "_size", Kelto::ClassOf<int32_t>());
        plan->version = ListField(k, "_version", Kelto::ClassOf<int32_t>());
        Kelto::ScriptClass* held = items != nullptr && items->type->klass->isArray ? items->type->klass->elementClass : nullptr;
        // Unless the array and the count are both as expected, items stays unset and the list is
        // filled through its Add method. A missing _version does not matter here.
        if ((held == k->genericArguments[0] || held == Kelto::ClassOf<System::Object>()) && plan->size != nullptr)
            plan->items = items;
    }
    return plan;
}

Plan* Mapper::ElementPlan(Frame& f)
{
    f.plan->element = PlanOf(f.plan->klass->genericArguments[0]);
    return f.plan->element;
}

TextColumn* Mapper::NewColumn()
{
    m_Columns.push_back(new TextColumn());
    return m_Columns.back();
}

bool Mapper::HashedString(const char* s, rapidjson::SizeType length, uint32_t hash)
{
    // True tells the parser to go on; the text is passed over, not treated as an error.
    if (Skipping())
        return true;
    // Most texts go into a string field: stored at once. A text for a
    // member the class lacks is not made at all.
    if (!m_Frames.empty() && !m_Frames.back().list && m_Frames.back().member == nullptr)
        return true;
    const std::string_view bytes(s, length);
    if (auto* field = FieldOf<Kelto::Ref<System::String>>(Store::Text))
        return Guard([&] { *field = ColumnOf(m_Frames.back().member)->Find(KeyOf(bytes, hash), bytes, m_Texts); });
    // The general route: a text for a property, a list, an object-typed member or the top of the
    // JSON becomes a Scalar, and Deliver checks whether it fits there.
    return Guard([&] {
        Scalar v{Scalar::Text};
        v.text = Text(bytes, hash);
        Deliver(v);
    });
}

// A text for the value being read: in the column of its member or list.
System::String* Mapper::Text(std::string_view bytes, uint32_t hash)
{
    // Texts are shared within one member or one list class, where the same ones tend to return. A
    // text at the top has neither and uses the common column.
    TextColumn** column = &m_OtherTexts;
    if (!m_Frames.empty())
    {
        Frame& f = m_Frames.back();
        if (f.list)
            column = &f.plan->column;
        else if (f.member != nullptr)
            column = &f.member->column;
    }
    if (*column == nullptr)
        *column = NewColumn();
    return (*column)->Find(KeyOf(bytes, hash), bytes, m_Texts);
}

// The plan of `want`, the class the next value is read as: kept where the
// value goes (the member, the list), so each row finds it at once.
Plan* Mapper::WantPlan(Kelto::ScriptClass* want)
{
    if (m_Frames.empty())
        return m_Root;
    Frame& f = m_Frames.back();
    // A reference into the plan or member, so the assignment below is remembered there. Callers
    // must have a class from Want first, since f.member is not checked for null.
    Plan*& kept = f.list ? f.plan->element : f.member->plan;
    if (kept == nullptr)
        kept = PlanOf(want);
    return kept;
}

// The class the next value is read as; null when it is skipped.
Kelto::ScriptClass* Mapper::Want() const
{
    // Once the top value is in place there is nothing left to read, so a further one is skipped.
    if (m_Frames.empty())
        return m_Done ? nullptr : m_Root->klass;
    const Frame& f = m_Frames.back();
    if (f.list)
        return f.plan->klass->genericArguments[0];
    return f.member != nullptr ? f.member->type : nullptr;
}

System::Object* Mapper::Boxed(const Scalar& v, Kelto::ScriptClass* want)
{
    if (v.kind == Scalar::Null)
    {
        // Null is a value for a reference but not for a number, a bool or another value type.
        if (want->isValueType)
            Misfit("null", want);
        return nullptr;
    }
    if (v.kind == Scalar::Text || v.kind == Scalar::Bool)
    {
        Kelto::ScriptClass* have = v.kind == Scalar::Text ? Kelto::ClassOf<System::String>() : Kelto::ClassOf<bool>();
        // A text or a bool is never converted: it needs a member of its own class or one of any
        // object. The text "5" for an int32_t is refused.
        if (want != have && want != Kelto::ClassOf<System::Object>())
            Misfit("value", want);
        return v.kind == Scalar::Text ? static_cast<System::Object*>(v.text) : Kelto::Box(v.i != 0);
    }
    const Store to = StoreOf(want);
    // With no type asked for, the number keeps the kind it was read as: I32 and I64 box as 32- and
    // 64-bit integers, a fraction as a double.
    if (to == Store::Any)
        return v.kind == Scalar::I32   ? Kelto::Box(static_cast<int32_t>(v.i))
               : v.kind == Scalar::I64 ? Kelto::Box(v.i)
                                       : Kelto::Box(v.d);
    // Eight aligned bytes have room for the largest primitive; BoxValue takes from them what the
    // class `want` needs.
    alignas(8) char raw[8];
    ConvertNumber(v, want, to, raw);
    return Kelto::BoxValue(want, raw);
}

void Mapper::Deliver(const Scalar& v)
{
    Kelto::ScriptClass* want = Want();
    if (want == nullptr)
        return;
    if (!m_Frames.empty())
    {
        Frame& f = m_Frames.back();
        // The number of open frames is also the slot of the innermost object, since slot 0 is set
        // aside for the result.
        System::Object* owner = (*m_Held)[static_cast<int32_t>(m_Frames.size())];
        const Member* m = f.list ? nullptr : f.member;
        // Numbers and booleans go straight into a field of their own type.
        if (m != nullptr && m->field != nullptr && owner != nullptr)
        {
            char* at = reinterpret_cast<char*>(owner) + m->offset;
            if (IsNumberStore(m->store) && (v.kind == Scalar::I32 || v.kind == Scalar::I64 || v.kind == Scalar::F64))
                return ConvertNumber(v, want, m->store, at);
            // Other kinds of value for a bool field fall through to Boxed, which refuses them.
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
            // A number for a list of numbers is converted on the stack and handed to Add by
            // address, which saves a box for each element.
            ConvertNumber(v, want, StoreOf(want), raw);
            void* arg = raw;
            f.plan->add->invoker(owner, &arg);
            return;
        }
    }
    Put(Boxed(v, want));
}

// A finished value into where it belongs.
void Mapper::Put(System::Object* value)
{
    if (m_Frames.empty())
    {
        (*m_Held)[0] = value;
        // From here on Want gives null, so nothing can replace the result.
        m_Done = true;
        return;
    }
    // A member is certain here if the frame is not a list: Deliver and Start both turn back when
    // Want gives null, so no value gets this far without a place to go.
    Frame& f = m_Frames.back();
    const auto slot = static_cast<int32_t>(m_Frames.size());
    System::Object* owner = (*m_Held)[slot];
    if (f.list)
    {
        if (f.plan->BuiltWhole())
            return Gather(f, slot, value);
        Kelto::ScriptClass* element = f.plan->klass->genericArguments[0];
        if (element->isValueType && value == nullptr)
            Misfit("null", element);
        // The invoker expects the address of a value type's content, which lies behind the box's
        // header, but the reference itself for a class.
        void* arg = element->isValueType ? static_cast<void*>(reinterpret_cast<char*>(value) + Kelto::kBoxOffset)
                                         : static_cast<void*>(value);
        f.plan->add->invoker(owner, &arg);
    }
    else if (f.member->field != nullptr)
        Kelto::SetFieldValue(owner, f.member->field, value);
    else
        Kelto::SetPropertyValue(owner, f.member->property, value);
}

void Mapper::Gather(Frame& f, int32_t slot, System::Object* element)
{
    Kelto::TracedVector<System::Object*>& gathered = m_Gathered[slot];
    // The vector's size is its room, and f.count tells how many elements are real. It grows to 16,
    // 32, 64 and so on, and is not cleared between lists of one depth, so what lies past the count
    // must not be read.
    if (static_cast<size_t>(f.count) == gathered.size())
        Regather(slot, gathered.empty() ? 16 : 2 * static_cast<int64_t>(gathered.size()));
    gathered[static_cast<size_t>(f.count)] = element;
    ++f.count;
}

void Mapper::Regather(int32_t slot, int64_t room)
{
    // Capped because counts and array lengths are 32-bit signed integers.
    m_Gathered[slot].resize(static_cast<size_t>(room < INT32_MAX ? room : INT32_MAX));
}

void Mapper::ExpectElements(size_t rows)
{
    if (Skipping() || m_Frames.empty() || !m_Frames.back().list)
        return;
    const Frame& f = m_Frames.back();
    const auto slot = static_cast<int32_t>(m_Frames.size());
    // A text of at most kMaxBytes has fewer elements than that.
    const int64_t room = f.count + static_cast<int64_t>(rows < size_t{JsonUtil::kMaxBytes} ? rows : JsonUtil::kMaxBytes);
    // Only ever enlarges: with 10 elements gathered and 100 rows expected, room for 110 is made,
    // and a larger vector is left as it is.
    if (static_cast<int64_t>(m_Gathered[slot].size()) < room)
        Regather(slot, room);
}

// The list given its gathered elements at once, as that many adds leave it
// (but for the spare room they would leave).
void Mapper::BuildList(Frame& f, int32_t slot, System::Object* list)
{
    // An empty list stays as its constructor made it.
    if (f.count == 0)
        return;
    // An array of the element class, as the C++ class its arrays are made
    // as (an array of objects where no code named them).
    Kelto::ScriptClass* element = f.plan->klass->genericArguments[0];
    Kelto::ConstructFunction construct = element->typedArrayConstruct.load(std::memory_order_acquire);
    System::Array* items =
        Kelto::NewArray(element, f.count, construct != nullptr ? construct : &Kelto::Array<System::Object*>::Construct);
    const Kelto::TracedVector<System::Object*>& gathered = m_Gathered[slot];
    Kelto::RefillElements(static_cast<Kelto::Array<System::Object*>*>(items), f.count,
                          [&](int32_t i) { return gathered[static_cast<size_t>(i)]; });
    char* at = reinterpret_cast<char*>(list);
    // The array goes in before the count, so the count never exceeds what the list holds. Three
    // elements give an array of 3, a _size of 3 and, where the field exists, a _version of 3.
    Kelto::StorePointer(at + f.plan->items->offset, items);
    std::memcpy(at + f.plan->size->offset, &f.count, sizeof f.count);
    if (f.plan->version != nullptr)
        std::memcpy(at + f.plan->version->offset, &f.count, sizeof f.count);
}

System::Object* Mapper::NewObject(Plan* plan)
{
    Kelto::ScriptClass* k = plan->klass;
    // Refused before anything is allocated: a value type, or a class that has no way to be
    // constructed.
    if (k->construct == nullptr || k->isValueType)
        Misfit("object", k);
    System::Object* object = Kelto::AllocateObject(k);
    // The flag is kept apart from the pointer so that a class without a parameterless constructor
    // is searched once and not for every object.
    if (!plan->constructorFound)
    {
        plan->constructor = FindMethod(k, ".ctor", 0);
        plan->constructorFound = true;
    }
    // Runs before any member is set, so what the JSON leaves out keeps the constructor's value,
    // and what it gives is not overwritten.
    if (plan->constructor != nullptr)
        plan->constructor->invoker(object, nullptr);
    return object;
}

bool Mapper::Start(bool array)
{
    // Counted for skipped parts too, so the limit holds for the whole text. False stops the
    // parser.
    if (++m_Depth > kMaxDepth)
        return false;
    if (Skipping())
    {
        // m_Skip counts the open containers within a skipped part. After a refusal it may be 0,
        // and then it stays 0.
        if (m_Skip > 0)
            ++m_Skip;
        return true;
    }
    Kelto::ScriptClass* want = Want();
    if (want == nullptr)
    {
        // For an unknown member holding {"y":[1]}, the count goes to 1 at the brace, 2 at the
        // bracket, and back to 0 as the two Ends come.
        m_Skip = 1;
        return true;
    }
    return Guard([&] {
        // An object where a list is expected, or an array where something
        // else is, is refused: neither the tables nor the server's replies
        // send one for the other.
        if (array != IsList(want))
            Kelto::Raise<System::ArgumentException>(std::string("A JSON ") + (array ? "array" : "object") +
                                                     " does not fit " + want->name.c_str() + " at " + Where());
        Plan* plan = WantPlan(want);
        System::Object* object = NewObject(plan);
        if (array && !plan->adderFound)
        {
            // Looked up once for each list class; adderFound also remembers that there was none.
            plan->add = FindMethod(want, "Add", 1);
            plan->adderFound = true;
        }
        if (array && plan->add == nullptr)
            Misfit("array", want);
        // The frame goes on first, so that the new size is the slot of this object.
        m_Frames.push_back(Frame{plan, nullptr, array, 0});
        (*m_Held)[static_cast<int32_t>(m_Frames.size())] = object;
    });
}

std::string Mapper::Where() const
{
    std::string path;
    for (const Frame& f : m_Frames)
    {
        // The count is raised after an element is finished, so it is the index of the one being
        // read: rows[2].id is the id of the third row. Lists filled through Add show [] because
        // their frames keep no count.
        if (f.list)
            path += f.plan->BuiltWhole() ? "[" + std::to_string(f.count) + "]" : "[]";
        else if (f.member != nullptr)
        {
            const char* name = f.member->field != nullptr      ? f.member->field->name.c_str()
                               : f.member->property != nullptr ? f.member->property->name.c_str()
                                                               : "?";
            path += (path.empty() ? "" : ".") + std::string(name);
        }
    }
    return path.empty() ? "the text's top" : path;
}

bool Mapper::End()
{
    // Undoes the step in Start, which was taken for skipped containers as well.
    --m_Depth;
    if (m_Skip > 0)
    {
        --m_Skip;
        return true;
    }
    // A refused Start pushed no frame, so the frames no longer match the text and must not be
    // popped.
    if (m_Refusal)
        return true;
    return Guard([&] {
        const int32_t slot = static_cast<int32_t>(m_Frames.size());
        // Taken out and the slot emptied before the frame goes, as the slot number comes from the
        // number of frames.
        System::Object* object = (*m_Held)[slot];
        (*m_Held)[slot] = nullptr;
        Frame& f = m_Frames.back();
        // Must come before pop_back, which ends the life of the frame that f refers to.
        if (f.list && f.plan->BuiltWhole())
            BuildList(f, slot, object);
        m_Frames.pop_back();
        // With its own frame gone, the object goes to the parent, or into slot 0 if it was the
        // outermost.
        Put(object);
    });
}

System::Object* Mapper::NewRowSlowly(Plan* rows)
{
    Frame& f = m_Frames.back();
    const auto slot = static_cast<int32_t>(m_Frames.size());
    // Catches for itself, because a null return is how its caller learns of the refusal; Result
    // raises it later.
    try
    {
        System::Object* row = NewObject(rows);
        // Only after NewObject has looked for the constructor does a null here mean that the class
        // has none.
        rows->bareRows = rows->constructor == nullptr;
        // Held as the next element; RowDone counts it.
        Gather(f, slot, row);
        --f.count;
        return row;
    }
    catch (...)
    {
        m_Refusal = std::current_exception();
        return nullptr;
    }
}

void Mapper::PromoteRow(Plan* rows, System::Object* row)
{
    Kelto::MarkChanged(row);
    // Matches the step down in End, which closes this frame like one that Start opened. Put then
    // gathers the row into the place that NewRowSlowly gave it, this time counting it.
    ++m_Depth;
    m_Frames.push_back(Frame{rows, nullptr, false, 0});
    (*m_Held)[static_cast<int32_t>(m_Frames.size())] = row;
}
}  // namespace vask::zuv::util::mapping
