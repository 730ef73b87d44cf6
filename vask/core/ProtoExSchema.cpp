#include "vask/core/ProtoExSchema.h"

#include "vask/core/ProtoExCodec.h"

#include <atomic>
#include <cstring>
#include <string>
#include <type_traits>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Threading/Thread.h"
#include "Runtime/Kelto/System/Utf.h"

namespace vask::core
{
using System::Collections::Generic::Dictionary;
using System::Collections::Generic::List;

namespace
{
// Nesting of the message and list schemas on this thread. Both directions
// count: a decoder follows a peer's input, an encoder may meet an object graph
// that contains itself.
thread_local int32_t t_Depth = 0;
// Above 0 while messages go by the interpreter alone (ProtoExInterpretedScope).
thread_local int32_t t_Interpreted = 0;

class DepthGuard
{
public:
    DepthGuard()
    {
        if (++t_Depth > kMaxNestingDepth)
        {
            --t_Depth;
            Kelto::Raise<System::ArgumentException>("Messages and lists nest deeper than " +
                                                    std::to_string(kMaxNestingDepth) + " levels");
        }
    }
    ~DepthGuard() { --t_Depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// The end of the innermost message or list body this thread is decoding, and
// the input it lies in. A length prefix inside a body must stay inside that
// body, not merely inside the input: otherwise a member could take its value
// from the bytes of whatever follows its message.
struct Body
{
    const ByteArray* data;
    int64_t end;
};
thread_local Body t_Body = {nullptr, 0};

class BodyGuard
{
public:
    BodyGuard(const ByteArray* data, int32_t start, int32_t length) : m_Outer(t_Body)
    {
        t_Body = {data, static_cast<int64_t>(start) + length};
    }
    ~BodyGuard() { t_Body = m_Outer; }
    BodyGuard(const BodyGuard&) = delete;
    BodyGuard& operator=(const BodyGuard&) = delete;

private:
    Body m_Outer;
};

int64_t EndOf(const ByteArray* data)
{
    int64_t end = data->m_Length;
    return t_Body.data == data && t_Body.end < end ? t_Body.end : end;
}

// A length prefix read from the input must lie inside it and inside the body around it.
void CheckLength(ByteArray* data, int32_t at, int32_t length)
{
    if (length < 0 || EndOf(data) - at < length)
        Kelto::Raise<System::ArgumentOutOfRangeException>("Length prefix runs past the end of the input");
}

// What a member, element or tag took must fit in what is left of its body;
// checked before the value is stored anywhere.
void CheckInBody(int32_t taken, int32_t left)
{
    if (taken > left)
        Kelto::Raise<System::ArgumentOutOfRangeException>("A member runs past the end of its message");
}

std::string DescribeValue(System::Object* o)
{
    if (o == nullptr)
        return "null";
    System::String* s = o->ToString();
    return s ? s->ToUTF8() : std::string();
}

[[noreturn]] void WrongType(const char* expected)
{
    Kelto::Raise<System::InvalidCastException>(std::string("Specified cast is not valid: expected ") + expected);
}

template <class V>
V Unboxed(System::Object* value, const char* name)
{
    static Kelto::ScriptClass* const klass = Kelto::ClassOf<V>();
    if (value == nullptr || value->GetKeltoClass() != klass)
        WrongType(name);
    return *Kelto::Unbox<V>(value);
}

// A list object seen through the runtime's registry: its class's own methods.
struct ListAccess
{
    System::Object* list;
    Kelto::ScriptClass* klass;
    Kelto::ScriptMethod* count = nullptr;
    Kelto::ScriptMethod* item = nullptr;
    Kelto::ScriptMethod* add = nullptr;
    Kelto::ScriptField* items = nullptr;  // the list's own "_items" and "_size", when it has them
    Kelto::ScriptField* size = nullptr;

    explicit ListAccess(System::Object* value) : list(value), klass(value ? value->GetKeltoClass() : nullptr)
    {
        // The last few list classes of this thread (each passed IsListType),
        // so the methods are looked up by name once per class rather than
        // once per list value.
        struct Cached
        {
            Kelto::ScriptClass* klass;
            Kelto::ScriptMethod* count;
            Kelto::ScriptMethod* item;
            Kelto::ScriptMethod* add;
            Kelto::ScriptField* items;
            Kelto::ScriptField* size;
        };
        thread_local Cached cache[8] = {};
        thread_local uint32_t next = 0;
        for (const Cached& c : cache)
            if (c.klass == klass && klass != nullptr)
            {
                count = c.count, item = c.item, add = c.add, items = c.items, size = c.size;
                return;
            }
        if (!IsListType(klass))
            WrongType("a list");
        for (Kelto::ScriptMethod* m : klass->methods)
        {
            if (m->name == "get_Count")
                count = m;
            else if (m->name == "get_Item")
                item = m;
            else if (m->name == "Add" && m->ParameterCount() == 1)
                add = m;
        }
        if (count == nullptr || item == nullptr || add == nullptr)
            Kelto::Raise<System::NotSupportedException>("The list class lacks Count, Item or Add");
        for (Kelto::ScriptField* f : klass->fields)
        {
            if (f->flags & Kelto::kFieldStatic)
                continue;
            if (f->name == "_items" && f->type->klass != nullptr && f->type->klass->isArray)
                items = f;
            else if (f->name == "_size" && f->type->klass == Kelto::ClassOf<int32_t>())
                size = f;
        }
        if (items == nullptr || size == nullptr)
            items = size = nullptr;
        cache[next++ % 8] = {klass, count, item, add, items, size};
    }
    Kelto::ScriptClass* ElementClass() const { return klass->genericArguments[0]; }
    int32_t Count() const
    {
        if (size != nullptr)
        {
            int32_t n;
            std::memcpy(&n, reinterpret_cast<const char*>(list) + size->offset, sizeof n);
            return n;
        }
        return *Kelto::Unbox<int32_t>(count->invoker(list, nullptr));
    }
    System::Object* Item(int32_t index) const
    {
        void* args[1] = {&index};
        return item->invoker(list, args);
    }
    void Add(System::Object* element) const
    {
        Kelto::ScriptClass* e = ElementClass();
        if (!Kelto::IsAssignable(e, element ? element->GetKeltoClass() : nullptr))
            WrongType(e->name.c_str());
        if (e->isValueType && element == nullptr)
            element = Kelto::AllocateObject(e);
        void* args[1] = {e->isValueType ? reinterpret_cast<char*>(element) + Kelto::kBoxOffset
                                        : static_cast<void*>(element)};
        add->invoker(list, args);
    }
    // Adds an element of exactly the element class, given by the address of its value.
    void AddValue(void* element) const
    {
        void* args[1] = {element};
        add->invoker(list, args);
    }
};

// The one shared instance of a stateless schema: made once, even when threads
// race to the first use; static data keeps it alive.
template <class S>
S* Instance()
{
    static S* ins = Kelto::New<S>();
    return ins;
}
}  // namespace

// ---- Numbers -----------------------------------------------------------------------------
namespace
{
// A number of 32 or 64 bits in the tag's format; the unnamed format carries no bytes.
template <class T>
int32_t WriteNumber(FieldFormat format, T x, ByteArray* buffer, int32_t index)
{
    switch (format)
    {
        case FieldFormat::Fixed:
            if constexpr (sizeof(T) == 8)
                return ProtoHelper::WriteFixed64(x, buffer, index);
            else
                return ProtoHelper::WriteFixed32(x, buffer, index);
        case FieldFormat::ZigZag: return ProtoHelper::WriteVariant(x, buffer, index, true);
        case FieldFormat::DEFAULT: return ProtoHelper::WriteVariant(x, buffer, index, false);
        default: return 0;
    }
}

template <class T>
int32_t WriteNumber(FieldFormat format, T x, BytesList* data, ByteArray* buffer, int32_t index)
{
    int32_t n = WriteNumber(format, x, buffer, index);
    if (n > 0)
        data->Add(buffer, index, n);
    return n;
}

// ProtoHelper::ReadVariant of a 32-bit value, with the one- and two-byte
// forms of the plain one read inline when the input is long enough for any varint.
inline int32_t ReadInt32(ByteArray* data, int32_t index, bool zigzag, int32_t& x)
{
    if (data != nullptr && !zigzag)
        return codec::ReadI32(data, index, x);
    return ProtoHelper::ReadVariant(data, index, zigzag, x);
}

template <class T>
int32_t ReadNumber(FieldFormat format, ByteArray* data, int32_t index, T& x)
{
    if constexpr (std::is_same_v<T, int32_t>)
    {
        if (format == FieldFormat::DEFAULT || format == FieldFormat::ZigZag)
            return ReadInt32(data, index, format == FieldFormat::ZigZag, x);
    }
    switch (format)
    {
        case FieldFormat::Fixed:
            if constexpr (sizeof(T) == 8)
                return ProtoHelper::ReadFixed64(data, index, x);
            else
                return ProtoHelper::ReadFixed32(data, index, x);
        case FieldFormat::ZigZag: return ProtoHelper::ReadVariant(data, index, true, x);
        case FieldFormat::DEFAULT: return ProtoHelper::ReadVariant(data, index, false, x);
        default: return 0;
    }
}
}  // namespace

template <class Word>
int32_t NumberSchemaOf<Word>::Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                                        int32_t index)
{
    return WriteNumber(tag->format, ToWord(value), data, buffer, index);
}

template <class Word>
int32_t NumberSchemaOf<Word>::Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value)
{
    Word x = 0;
    int32_t n = ReadNumber(tag->format, data, index, x);
    value = ToObject(x);
    return n;
}

template class NumberSchemaOf<int32_t>;
template class NumberSchemaOf<int64_t>;

BooleanSchema* BooleanSchema::INS()
{
    return Instance<BooleanSchema>();
}
ByteSchema* ByteSchema::INS()
{
    return Instance<ByteSchema>();
}
CharSchema* CharSchema::INS()
{
    return Instance<CharSchema>();
}
ShortSchema* ShortSchema::INS()
{
    return Instance<ShortSchema>();
}
IntSchema* IntSchema::INS()
{
    return Instance<IntSchema>();
}
FloatSchema* FloatSchema::INS()
{
    return Instance<FloatSchema>();
}
LongSchema* LongSchema::INS()
{
    return Instance<LongSchema>();
}
DoubleSchema* DoubleSchema::INS()
{
    return Instance<DoubleSchema>();
}
StringSchema* StringSchema::INS()
{
    return Instance<StringSchema>();
}
BytesSchema* BytesSchema::INS()
{
    return Instance<BytesSchema>();
}
ProtoExSchemaFactory* ProtoExSchemaFactory::INS()
{
    return Instance<ProtoExSchemaFactory>();
}

int32_t BooleanSchema::ToWord(System::Object* value)
{
    return Unboxed<bool>(value, "bool") ? 1 : 0;
}
System::Object* BooleanSchema::ToObject(int32_t value)
{
    return Kelto::Box<bool>(value != 0);
}
int32_t ByteSchema::ToWord(System::Object* value)
{
    return Unboxed<int8_t>(value, "int8");
}
System::Object* ByteSchema::ToObject(int32_t value)
{
    if (value < INT8_MIN || value > INT8_MAX)
        Kelto::Raise<System::OverflowException>("Value was either too large or too small for a signed byte.");
    return Kelto::Box<int8_t>(static_cast<int8_t>(value));
}
int32_t CharSchema::ToWord(System::Object* value)
{
    return Unboxed<char16_t>(value, "char");
}
System::Object* CharSchema::ToObject(int32_t value)
{
    if (value < 0 || value > 0xFFFF)
        Kelto::Raise<System::OverflowException>("Value was either too large or too small for a character.");
    return Kelto::Box<char16_t>(static_cast<char16_t>(value));
}
int32_t ShortSchema::ToWord(System::Object* value)
{
    return Unboxed<int16_t>(value, "int16");
}
System::Object* ShortSchema::ToObject(int32_t value)
{
    if (value < INT16_MIN || value > INT16_MAX)
        Kelto::Raise<System::OverflowException>("Value was either too large or too small for an Int16.");
    return Kelto::Box<int16_t>(static_cast<int16_t>(value));
}
int32_t IntSchema::ToWord(System::Object* value)
{
    return Unboxed<int32_t>(value, "int32");
}
System::Object* IntSchema::ToObject(int32_t value)
{
    return Kelto::Box<int32_t>(value);
}
int32_t FloatSchema::ToWord(System::Object* value)
{
    return ProtoHelper::Float2Int(Unboxed<float>(value, "float32"));
}
System::Object* FloatSchema::ToObject(int32_t value)
{
    return Kelto::Box<float>(ProtoHelper::Int2Float(value));
}
int64_t LongSchema::ToWord(System::Object* value)
{
    return Unboxed<int64_t>(value, "int64");
}
System::Object* LongSchema::ToObject(int64_t value)
{
    return Kelto::Box<int64_t>(value);
}
int64_t DoubleSchema::ToWord(System::Object* value)
{
    return ProtoHelper::Double2Long(Unboxed<double>(value, "float64"));
}
System::Object* DoubleSchema::ToObject(int64_t value)
{
    return Kelto::Box<double>(ProtoHelper::Long2Double(value));
}

// ---- Text and bytes ----------------------------------------------------------------------
int32_t StringSchema::Serialize(ProtoExTag*, System::Object* value, BytesList* data, ByteArray* buffer, int32_t index)
{
    if (value == nullptr || value->GetKeltoClass() != System::String::KeltoStaticClass())
        WrongType("a string");
    int32_t n = ProtoHelper::WriteString(static_cast<System::String*>(value), buffer, index);
    data->Add(buffer, index, n);
    return n;
}

int32_t StringSchema::Deserialize(ProtoExTag*, ByteArray* data, int32_t index, System::Object*& value)
{
    System::String* s = nullptr;
    int32_t n = ProtoHelper::ReadString(data, index, s);
    value = s;
    return n;
}

int32_t BytesSchema::Serialize(ProtoExTag*, System::Object* value, BytesList* data, ByteArray* buffer, int32_t index)
{
    if (value == nullptr || value->GetKeltoClass() != ByteArray::KeltoStaticClass())
        WrongType("a byte array");
    auto* bytes = static_cast<ByteArray*>(value);
    int32_t n = ProtoHelper::WriteBytes(bytes, 0, buffer, index, bytes->m_Length);
    data->Add(buffer, index, n);
    return n;
}

int32_t BytesSchema::Deserialize(ProtoExTag*, ByteArray* data, int32_t index, System::Object*& value)
{
    ByteArray* bytes = nullptr;
    int32_t n = ProtoHelper::ReadBytes(data, index, bytes);
    value = bytes;
    return n;
}

int32_t MapSchema::Serialize(ProtoExTag*, System::Object*, BytesList*, ByteArray*, int32_t)
{
    Kelto::Raise<System::NotImplementedException>("Maps are not implemented");
}

int32_t MapSchema::Deserialize(ProtoExTag*, ByteArray*, int32_t, System::Object*&)
{
    Kelto::Raise<System::NotImplementedException>("Maps are not implemented");
}

// ---- Plans -------------------------------------------------------------------------------
namespace
{
// How a member's value is reached. The typed forms read and write the field
// in place, exactly where the boxed form would have gone through a box of the
// same class; everything else (accessor pairs, members whose class is not the
// one the kind's schema boxes) keeps the boxed form and its checks.
enum MemberAccess : int32_t
{
    kAccessBoxed = 0,
    kAccessBool,
    kAccessChar,
    kAccessI8,
    kAccessI16,
    kAccessI32,
    kAccessI64,
    kAccessF32,
    kAccessF64,
    kAccessRef,  // a text, bytes, list or message member: a reference field
};

constexpr int32_t kKindNone = -1;
constexpr int32_t kKindMessage = 0;

// The typed form that stands for the kind's schema on a value of class k.
MemberAccess TypedAccess(int32_t rawKind, Kelto::ScriptClass* k)
{
    switch (static_cast<RawProtoExID>(rawKind))
    {
        case RawProtoExID::BOOLEAN: return k == Kelto::ClassOf<bool>() ? kAccessBool : kAccessBoxed;
        case RawProtoExID::CHAR: return k == Kelto::ClassOf<char16_t>() ? kAccessChar : kAccessBoxed;
        case RawProtoExID::BYTE: return k == Kelto::ClassOf<int8_t>() ? kAccessI8 : kAccessBoxed;
        case RawProtoExID::SHORT: return k == Kelto::ClassOf<int16_t>() ? kAccessI16 : kAccessBoxed;
        case RawProtoExID::INT: return k == Kelto::ClassOf<int32_t>() ? kAccessI32 : kAccessBoxed;
        case RawProtoExID::LONG: return k == Kelto::ClassOf<int64_t>() ? kAccessI64 : kAccessBoxed;
        case RawProtoExID::FLOAT: return k == Kelto::ClassOf<float>() ? kAccessF32 : kAccessBoxed;
        case RawProtoExID::DOUBLE: return k == Kelto::ClassOf<double>() ? kAccessF64 : kAccessBoxed;
        case RawProtoExID::STRING: return k == System::String::KeltoStaticClass() ? kAccessRef : kAccessBoxed;
        case RawProtoExID::BYTES: return k == ByteArray::KeltoStaticClass() ? kAccessRef : kAccessBoxed;
        case RawProtoExID::REPEATED: return IsListType(k) ? kAccessRef : kAccessBoxed;
        default: return kAccessBoxed;
    }
}

using codec::PutVarint32;

// The schema the factory would hand out for the tag, or null when it would
// refuse: the refusal is then raised where it always was, at the member.
ProtoExSchema* TryProduce(ProtoExTag* tag, ProtoExFieldDesc* desc)
{
    try
    {
        return ProtoExSchemaFactory::INS()->Produce(tag, desc);
    }
    catch (const Kelto::ScriptThrow&)
    {
        return nullptr;
    }
}

// A member (or, with field id 0, a list element) as it is written: its kind,
// its tag as bytes and the schema of that kind.
ProtoExMemberPlan* MakeMemberPlan(ProtoExFieldDesc* d, bool packedElement)
{
    ProtoExMemberPlan* m = Kelto::New<ProtoExMemberPlan>();
    m->desc = d;
    m->format = d->format;
    ProtoExID* kind = d->GetProtoExID();
    if (ProtoExID::Same(kind, ProtoExID::get_NULL()))
    {
        m->rawKind = kKindNone;
        return m;
    }
    m->rawKind = kind->raw ? kind->id : kKindMessage;
    // A packed list's elements go by the element kind with the type written.
    m->tagObject = ProtoExTag::Create(kind, packedElement ? true : d->explicitType, d->format, d->fieldID);
    ProtoExTag* t = m->tagObject;
    int32_t n = PutVarint32(static_cast<uint32_t>(t->GetLeftValue()), m->tag);
    m->tagLength = n + PutVarint32(static_cast<uint32_t>(t->GetRightValue()), m->tag + n);
    if (m->rawKind != static_cast<int32_t>(RawProtoExID::MAP))
        m->schema = TryProduce(t, d);
    FieldAccessor* a = d->accessor;
    if (a != nullptr && a->valid && !a->isProperty && a->fieldInfo != nullptr && a->holderInfo == nullptr &&
        !(a->fieldInfo->flags & Kelto::kFieldStatic) && a->fieldInfo->type->klass == d->fieldType)
        m->field = a->fieldInfo;
    if (m->rawKind == kKindMessage)
        m->access = d->fieldType != nullptr && !d->fieldType->isValueType ? kAccessRef : kAccessBoxed;
    else
        m->access = TypedAccess(m->rawKind, d->fieldType);
    return m;
}

template <class T>
T Load(const char* at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <class T>
void Store(char* at, T v)
{
    std::memcpy(at, &v, sizeof v);
}

bool HasRoom(ByteArray* buffer, int32_t index, int32_t required)
{
    return buffer != nullptr && index >= 0 && index <= buffer->m_Length &&
           static_cast<int64_t>(buffer->m_Length) - index >= required;
}

// Writes a typed value found at `at` as the schema of its kind would.
int32_t WriteTyped(int32_t access, FieldFormat format, const char* at, ByteArray* buffer, int32_t index)
{
    switch (access)
    {
        case kAccessBool: return WriteNumber<int32_t>(format, Load<bool>(at) ? 1 : 0, buffer, index);
        case kAccessChar: return WriteNumber<int32_t>(format, Load<char16_t>(at), buffer, index);
        case kAccessI8: return WriteNumber<int32_t>(format, Load<int8_t>(at), buffer, index);
        case kAccessI16: return WriteNumber<int32_t>(format, Load<int16_t>(at), buffer, index);
        case kAccessI32:
        {
            int32_t x = Load<int32_t>(at);
            // ProtoHelper::WriteVariant inline: the word is the value sign-extended to 32 bits.
            if (format == FieldFormat::DEFAULT && HasRoom(buffer, index, 5))
                return PutVarint32(static_cast<uint32_t>(x), buffer->Elements() + index);
            return WriteNumber<int32_t>(format, x, buffer, index);
        }
        case kAccessI64: return WriteNumber<int64_t>(format, Load<int64_t>(at), buffer, index);
        case kAccessF32:
            return WriteNumber<int32_t>(format, ProtoHelper::Float2Int(Load<float>(at)), buffer, index);
        case kAccessF64:
            return WriteNumber<int64_t>(format, ProtoHelper::Double2Long(Load<double>(at)), buffer, index);
        default: return 0;
    }
}

// Reads a number of the kind and stores it at `at` as the member's class, with
// the range checks the kind's schema makes when it boxes.
int32_t ReadTyped(int32_t access, FieldFormat format, ByteArray* data, int32_t index, char* at)
{
    if (access == kAccessI64 || access == kAccessF64)
    {
        int64_t x = 0;
        int32_t n = ReadNumber(format, data, index, x);
        if (access == kAccessI64)
            Store<int64_t>(at, x);
        else
            Store<double>(at, ProtoHelper::Long2Double(x));
        return n;
    }
    int32_t x = 0;
    int32_t n = ReadNumber(format, data, index, x);
    switch (access)
    {
        case kAccessBool: Store<bool>(at, x != 0); break;
        case kAccessChar:
            if (x < 0 || x > 0xFFFF)
                Kelto::Raise<System::OverflowException>("Value was either too large or too small for a character.");
            Store<char16_t>(at, static_cast<char16_t>(x));
            break;
        case kAccessI8:
            if (x < INT8_MIN || x > INT8_MAX)
                Kelto::Raise<System::OverflowException>("Value was either too large or too small for a signed byte.");
            Store<int8_t>(at, static_cast<int8_t>(x));
            break;
        case kAccessI16:
            if (x < INT16_MIN || x > INT16_MAX)
                Kelto::Raise<System::OverflowException>("Value was either too large or too small for an Int16.");
            Store<int16_t>(at, static_cast<int16_t>(x));
            break;
        case kAccessI32: Store<int32_t>(at, x); break;
        case kAccessF32: Store<float>(at, ProtoHelper::Int2Float(x)); break;
        default: break;
    }
    return n;
}

// The bytes ReadTyped stores for the form.
size_t TypedSize(int32_t access)
{
    switch (access)
    {
        case kAccessBool: return sizeof(bool);
        case kAccessChar: return sizeof(char16_t);
        case kAccessI8: return sizeof(int8_t);
        case kAccessI16: return sizeof(int16_t);
        case kAccessI32: return sizeof(int32_t);
        case kAccessF32: return sizeof(float);
        default: return 8;
    }
}

bool IsTyped(int32_t access)
{
    return access != kAccessBoxed && access != kAccessRef;
}

// A member as the encoder's loop takes it: a typed data member and a text
// member are written from these bytes alone, anything else goes by its
// member plan.
enum EncodeStepKind : uint8_t
{
    kStepSkip,     // a member of no kind: never written
    kStepTyped,    // a number or flag in a data member
    kStepText,     // a text data member
    kStepGeneral,  // through the member plan
    kStepHeld,     // behind an inline field (at the offset): through the member plan when it holds an object
};

struct EncodeStep
{
    int32_t offset;
    uint8_t kind;
    uint8_t access;
    uint8_t format;
    uint8_t tagLength;
    uint8_t tag[7];
    // Of a 32-bit number in the plain form with a tag of at most three
    // bytes: how many such steps follow one another from here (at most 255),
    // written as one run with one check of the room. Of a member behind an
    // inline field: how many follow from here behind the same field, all
    // passed over at once while it holds nothing. Else 0.
    uint8_t run;
};
static_assert(sizeof(EncodeStep) == 16, "steps are packed side by side");

EncodeStep MakeEncodeStep(ProtoExMemberPlan* m)
{
    EncodeStep step = {};
    step.kind = kStepGeneral;
    if (m->rawKind == kKindNone)
    {
        step.kind = kStepSkip;
        return step;
    }
    if (FieldAccessor* a = m->desc->accessor; a != nullptr && a->holderInfo != nullptr)
    {
        step.kind = kStepHeld;
        step.offset = static_cast<int32_t>(a->holderInfo->offset);
        return step;
    }
    if (m->field == nullptr || m->tagLength > static_cast<int32_t>(sizeof step.tag))
        return step;
    if (IsTyped(m->access))
        step.kind = kStepTyped;
    else if (m->access == kAccessRef && m->rawKind == static_cast<int32_t>(RawProtoExID::STRING) &&
             m->schema != nullptr && m->schema->GetKeltoClass() == StringSchema::KeltoStaticClass())
        step.kind = kStepText;
    else
        return step;
    step.offset = static_cast<int32_t>(m->field->offset);
    step.access = static_cast<uint8_t>(m->access);
    step.format = static_cast<uint8_t>(m->format);
    step.tagLength = static_cast<uint8_t>(m->tagLength);
    std::memcpy(step.tag, m->tag, static_cast<size_t>(m->tagLength));
    step.run = 0;
    return step;
}

void WriteTagBytes(ProtoExMemberPlan* m, ByteArray* buffer, int32_t index)
{
    // Both halves fit or neither is written, as with ProtoExHelper::WriteExTag.
    if (!HasRoom(buffer, index, m->tagLength))
        ProtoHelper::VerifySpace(m->tagLength, buffer, index);
    uint8_t* out = buffer->Elements() + index;
    // The usual tags: a small kind and a field identifier under 32, or under 4096.
    out[0] = m->tag[0];
    out[1] = m->tag[1];
    if (m->tagLength == 3)
        out[2] = m->tag[2];
    else if (m->tagLength > 3)
        std::memcpy(out + 2, m->tag + 2, static_cast<size_t>(m->tagLength) - 2);
}

template <class P>
P* LoadPlan(const Kelto::Ref<P>& slot)
{
    return slot.LoadAcquire();
}

template <class P>
void PublishPlan(Kelto::Ref<P>& slot, P* plan)
{
    slot.StoreRelease(plan);
}
}  // namespace

ProtoExMessagePlan* MessageSchema::GetPlan()
{
    uint32_t generation = MessageMapping::Generation();
    ProtoExMessagePlan* p = LoadPlan(plan);
    if (p != nullptr && p->generation == generation)
        return p;
    // Threads racing here build equal plans; whichever is published last stays.
    p = Kelto::New<ProtoExMessagePlan>();
    p->generation = generation;
    int32_t count = fieldDescMap->get_Count();
    p->members = Kelto::Array<ProtoExMemberPlan*>::New(count);
    int32_t i = 0;
    int32_t maxID = 0;
    bool dense = true;
    fieldDescMap->ForEach([&](int32_t id, ProtoExFieldDesc* d) {
        p->members->Elements()[i++] = MakeMemberPlan(d, false);
        if (id <= 0 || id > 4096)
            dense = false;
        else if (id > maxID)
            maxID = id;
    });
    if (dense)
    {
        p->byFieldID = Kelto::Array<int32_t>::New(maxID + 1);
        i = 0;
        fieldDescMap->ForEach([&](int32_t id, ProtoExFieldDesc*) { p->byFieldID->Elements()[id] = ++i; });
    }
    p->encodeSteps = ByteArray::New(count * static_cast<int32_t>(sizeof(EncodeStep)));
    auto* steps = reinterpret_cast<EncodeStep*>(p->encodeSteps->Elements());
    for (i = 0; i < count; ++i)
        steps[i] = MakeEncodeStep(p->members->Elements()[i]);
    auto plainInt = [](const EncodeStep& e) {
        return e.kind == kStepTyped && e.access == kAccessI32 &&
               e.format == static_cast<uint8_t>(FieldFormat::DEFAULT) && e.tagLength <= 3;
    };
    for (i = count - 1; i >= 0; --i)
        if (plainInt(steps[i]))
            steps[i].run = static_cast<uint8_t>(i + 1 < count && steps[i + 1].run > 0 && steps[i + 1].run < 255
                                                    ? steps[i + 1].run + 1
                                                    : 1);
    for (i = count - 1; i >= 0; --i)
        if (steps[i].kind == kStepHeld)
        {
            const bool same = i + 1 < count && steps[i + 1].kind == kStepHeld && steps[i + 1].offset == steps[i].offset;
            steps[i].run = static_cast<uint8_t>(same && steps[i + 1].run < 255 ? steps[i + 1].run + 1 : 1);
        }
    PublishPlan(plan, p);
    return p;
}

ProtoExMemberPlan* RepeatedSchema::GetItemPlan()
{
    uint32_t generation = MessageMapping::Generation();
    ProtoExMemberPlan* p = LoadPlan(itemPlan);
    if (p != nullptr && p->generation == generation)
        return p;
    p = MakeMemberPlan(itemDesc, true);
    p->generation = generation;
    // The list tag: the element kind when packed and of a writable kind.
    ProtoExID* k = itemDesc->GetProtoExID();
    ProtoExRepTag* listTag = ProtoExRepTag::Create(k, !repeatedDesc->isUnpacked, k->raw);
    p->listTagLength = PutVarint32(static_cast<uint32_t>(listTag->GetTagValue()), p->listTag);
    PublishPlan(itemPlan, p);
    return p;
}

// ---- Messages ----------------------------------------------------------------------------
MessageSchema* MessageSchema::Create(MessageInfo* info)
{
    MessageSchema* s = Kelto::New<MessageSchema>();
    s->creater = info->creater;
    s->codec = info->codec;
    s->fieldDescMap = Kelto::New<Dictionary<int32_t, ProtoExFieldDesc*>>();
    if (info->fieldDescList != nullptr)
        for (ProtoExFieldDesc* d : *info->fieldDescList)
            s->fieldDescMap->set_Item(d->fieldID, d);  // a repeated identifier keeps the first one's place
    return s;
}

namespace
{
// One member at p, its tag and its value, by the general rules (any kind,
// tag form or member); returns the bytes it took, raising as the body's
// reader always did.
int32_t DecodeMemberAt(MessageSchema* schema, ProtoExMessagePlan* messagePlan, System::Object* value, ByteArray* data,
                       int32_t p, int32_t left)
{
    ProtoExSchemaFactory* factory = ProtoExSchemaFactory::INS();
    int32_t known = messagePlan->byFieldID ? messagePlan->byFieldID->m_Length : 0;
    char* base = reinterpret_cast<char*>(value);
    const int32_t start = p;
    int32_t tagLeft = 0;
    int32_t tagRight = 0;
    int32_t n = ReadInt32(data, p, false, tagLeft);
    n += ReadInt32(data, p + n, false, tagRight);
    CheckInBody(n, left);
    left -= n;
    p += n;
    int32_t fieldID = tagRight >> 2;
    ProtoExMemberPlan* m = nullptr;
    ProtoExFieldDesc* d = nullptr;
    if (messagePlan->byFieldID == nullptr)
        schema->fieldDescMap->TryGetValue(fieldID, d);
    else if (fieldID > 0 && fieldID < known)
        if (int32_t at = messagePlan->byFieldID->Elements()[fieldID])
        {
            m = messagePlan->members->Elements()[at - 1];
            d = m->desc;
        }
    int32_t step = -1;
    // The common cases, read without a tag object or a box: a value of the
    // member's own kind into a data member of the class that kind boxes as.
    if (m != nullptr && m->field != nullptr)
    {
        auto wireFormat = static_cast<FieldFormat>(tagRight & 3);
        uint32_t wireKind = static_cast<uint32_t>(tagLeft) >> 2;
        bool rawWire = (tagLeft & 1) == 0;
        if (rawWire && static_cast<int32_t>(wireKind) == m->rawKind && IsTyped(m->access))
        {
            if (left >= 10)  // no number takes more: the read cannot leave the body
                step = ReadTyped(m->access, wireFormat, data, p, base + m->field->offset);
            else
            {
                // Near the body's end the value is checked against it before it is stored.
                alignas(8) char slot[8] = {};
                step = ReadTyped(m->access, wireFormat, data, p, slot);
                CheckInBody(step, left);
                std::memcpy(base + m->field->offset, slot, TypedSize(m->access));
            }
        }
        else if (rawWire && static_cast<int32_t>(wireKind) == m->rawKind && m->access == kAccessRef &&
                 m->schema != nullptr &&
                 (wireKind == static_cast<uint32_t>(RawProtoExID::STRING) ||
                  wireKind == static_cast<uint32_t>(RawProtoExID::BYTES) ||
                  wireKind == static_cast<uint32_t>(RawProtoExID::REPEATED)))
        {
            System::Object* v = nullptr;
            step = m->schema->Deserialize(m->tagObject, data, p, v);
            CheckInBody(step, left);
            Kelto::SetFieldValue(value, m->field, v);
        }
        else if ((tagLeft & 3) == 1 && m->rawKind == kKindMessage && m->access == kAccessRef &&
                 m->schema != nullptr && !m->desc->explicitType)
        {
            // No type written: the member's declared class decides.
            System::Object* v = nullptr;
            step = m->schema->Deserialize(m->tagObject, data, p, v);
            CheckInBody(step, left);
            Kelto::SetFieldValue(value, m->field, v);
        }
    }
    if (step < 0)
    {
        ProtoExTag* t = ProtoExTag::Create(tagLeft, tagRight);
        if (d != nullptr)
        {
            System::Object* v = nullptr;
            step = factory->Produce(t, d)->Deserialize(t, data, p, v);
            CheckInBody(step, left);
            d->SetValue(value, v);
        }
        else if (!t->id->raw || t->id->hasSize)
        {
            int32_t size = 0;
            int32_t z = ProtoHelper::ReadVariant(data, p, false, size);
            CheckLength(data, p + z, size);
            step = z + size;
        }
        else
        {
            System::Object* dropped = nullptr;
            step = factory->Produce(t, nullptr)->Deserialize(t, data, p, dropped);
        }
        CheckInBody(step, left);
    }
    return p - start + step;
}
}  // namespace

int32_t MessageSchema::Deserialize(ProtoExTag*, ByteArray* data, int32_t index, System::Object*& value)
{
    DepthGuard depth;
    if (value == nullptr)
        value = creater->Create();
    else if (creater != nullptr && !Kelto::IsAssignable(creater->type, value->GetKeltoClass()))
        // Members are stored at this class's field offsets: into an object of
        // another class they would overwrite whatever lies there.
        WrongType(std::string(creater->type->name).c_str());
    if (codec != nullptr && t_Interpreted == 0)
        return codec->decode(data, index, EndOf(data), value, t_Depth);
    int32_t left = 0;
    int32_t p = index + ReadInt32(data, index, false, left);
    if (left < 1)
        return p - index;
    CheckLength(data, p, left);
    BodyGuard body(data, p, left);
    ProtoExMessagePlan* messagePlan = GetPlan();
    int32_t known = messagePlan->byFieldID ? messagePlan->byFieldID->m_Length : 0;
    char* base = reinterpret_cast<char*>(value);
    const int32_t* byFieldID = known > 0 ? messagePlan->byFieldID->Elements() : nullptr;
    const auto* steps = reinterpret_cast<const EncodeStep*>(messagePlan->encodeSteps->Elements());
    const uint8_t* input = data->Elements();
    for (;;)
    {
        // The usual member, read inline: its tag bytes exactly as this
        // member's plan writes them for a 32-bit number in the plain form,
        // with room in the body for any tag and number of that kind (so no
        // read can leave it), stored straight into its data member.
        if (left >= 3 + 10 && byFieldID != nullptr)
        {
            const uint8_t* q = input + p;
            int32_t fieldID = 0;
            int32_t tagLength = 0;
            if (q[0] < 0x80 && q[1] < 0x80)
                fieldID = q[1] >> 2, tagLength = 2;
            else if (q[0] < 0x80 && q[2] < 0x80)
                fieldID = ((q[1] & 0x7F) | (q[2] << 7)) >> 2, tagLength = 3;
            if (fieldID > 0 && fieldID < known)
                if (int32_t at = byFieldID[fieldID])
                {
                    const EncodeStep& st = steps[at - 1];
                    if (st.kind == kStepTyped && st.run > 0 && st.tagLength == tagLength && q[0] == st.tag[0] && q[1] == st.tag[1] &&
                        (tagLength == 2 || q[2] == st.tag[2]))
                    {
                        int32_t x = 0;
                        int32_t n = tagLength + ReadInt32(data, p + tagLength, false, x);
                        Store<int32_t>(base + st.offset, x);
                        left -= n;
                        p += n;
                        if (left < 1)
                            return p - index;
                        continue;
                    }
                }
        }
        int32_t taken = DecodeMemberAt(this, messagePlan, value, data, p, left);
        left -= taken;
        p += taken;
        if (left < 1)
            return p - index;
    }
}

// ---- Lists -------------------------------------------------------------------------------
RepeatedSchema* RepeatedSchema::Create(ProtoExFieldDesc* repeatedDesc, ProtoExFieldDesc* itemDesc)
{
    RepeatedSchema* s = Kelto::New<RepeatedSchema>();
    s->repeatedDesc = repeatedDesc;
    s->itemDesc = itemDesc;
    return s;
}

int32_t RepeatedSchema::Deserialize(ProtoExTag*, ByteArray* data, int32_t index, System::Object*& value)
{
    DepthGuard depth;
    if (value == nullptr)
        value = repeatedDesc->GetDefaultValue();
    ListAccess list(value);
    int32_t left = 0;
    int32_t c = ReadInt32(data, index, false, left);
    CheckLength(data, index + c, left);
    BodyGuard body(data, index + c, left);
    int32_t tagValue = 0;
    int32_t d = ReadInt32(data, index + c, false, tagValue);
    CheckInBody(d, left);
    left -= d;
    int32_t p = index + c + d;
    ProtoExSchemaFactory* factory = ProtoExSchemaFactory::INS();
    ProtoExMemberPlan* ip = GetItemPlan();
    bool packed = (tagValue & 1) != 0;
    uint32_t wireKind = static_cast<uint32_t>(tagValue) >> 2;
    // Elements of the element kind itself (named on the wire, or left to the
    // member when a message kind is not written): read into the list without a
    // tag object, and numbers without a box.
    bool sameKind = packed && ip->rawKind != kKindNone && ip->schema != nullptr &&
                    (((tagValue & 2) == 0 && static_cast<int32_t>(wireKind) == ip->rawKind) ||
                     ((tagValue & 2) != 0 && ip->rawKind == kKindMessage &&
                      (wireKind == 0 || static_cast<int32_t>(wireKind) == Kelto::NotNull(ip->tagObject)->id->id)));
    if (sameKind)
    {
        bool typed = IsTyped(ip->access) && list.ElementClass() == itemDesc->fieldType;
        while (left >= 1)
        {
            int32_t j = 0;
            if (typed)
            {
                alignas(8) char slot[8] = {};
                j = ReadTyped(ip->access, ip->format, data, p, slot);
                if (j <= 0)
                    Kelto::Raise<System::ArgumentException>("A packed list element takes no bytes");
                CheckInBody(j, left);
                list.AddValue(slot);
            }
            else
            {
                System::Object* v = nullptr;
                j = ip->schema->Deserialize(ip->tagObject, data, p, v);
                if (j <= 0)
                    Kelto::Raise<System::ArgumentException>("A packed list element takes no bytes");
                CheckInBody(j, left);
                list.Add(v);
            }
            left -= j;
            p += j;
        }
        return p - index;
    }
    ProtoExRepTag* listTag = ProtoExRepTag::Create(tagValue);
    if (listTag->packed)
    {
        ProtoExID* k = listTag->protoExID;
        if (ProtoExID::Same(k, ProtoExID::get_NULL()))
            k = itemDesc->GetProtoExID();
        ProtoExTag* et = ProtoExTag::Create(k, true, itemDesc->format, 0);
        ProtoExSchema* s = factory->Produce(et, itemDesc);
        while (left >= 1)
        {
            System::Object* v = nullptr;
            int32_t j = s->Deserialize(et, data, p, v);
            if (j <= 0)  // elements that take no bytes would never end the list
                Kelto::Raise<System::ArgumentException>("A packed list element takes no bytes");
            CheckInBody(j, left);
            left -= j;
            list.Add(v);
            p += j;
        }
    }
    else
    {
        while (left >= 1)
        {
            ProtoExTag* et = nullptr;
            int32_t g = ProtoExHelper::ReadExTag(data, p, et);
            ProtoExSchema* s = factory->Produce(et, itemDesc);
            System::Object* v = nullptr;
            int32_t j = s->Deserialize(et, data, p + g, v);
            CheckInBody(g + j, left);
            left -= g + j;
            list.Add(v);
            p += g + j;
        }
    }
    return p - index;
}

// ---- Encoding ----------------------------------------------------------------------------
namespace
{
// An encoding writes the wire bytes in wire order into the caller's buffer.
// A message's or list's length goes in front of its body but is known only
// after it: the body is written behind a one-byte slot, and when the length
// needs more than one byte the body moves up to make room (bodies under 128
// bytes, most of them, never move).
int32_t VarintSize(uint32_t v)
{
    int32_t n = 1;
    while (v >= 0x80)
        v >>= 7, ++n;
    return n;
}

// The bytes to keep in front of a body for its length: as many as the last
// body of its kind took, when the buffer has room for twice that body (then
// a reservation larger than the final prefix can never make a body that
// fits run out of room), else one.
int32_t ReserveLength(ByteArray* buffer, int32_t index, const uint32_t& lastBodyLength)
{
    uint32_t last = std::atomic_ref<uint32_t>(const_cast<uint32_t&>(lastBodyLength)).load(std::memory_order_relaxed);
    int32_t reserve = VarintSize(last);
    if (reserve > 1 && !HasRoom(buffer, index, 2 * (static_cast<int32_t>(last) + reserve) + 64))
        reserve = 1;
    ProtoHelper::VerifySpace(reserve, buffer, index);
    return reserve;
}

// Writes the length of the body [index + reserve, end) in front of it,
// moving the body when the length takes another number of bytes; returns the
// bytes of length and body.
int32_t CloseLength(ByteArray* buffer, int32_t index, int32_t reserve, int32_t end, uint32_t& lastBodyLength)
{
    int32_t length = end - (index + reserve);
    int32_t n = VarintSize(static_cast<uint32_t>(length));
    uint8_t* at = buffer->Elements() + index;
    if (n != reserve)
    {
        if (n > reserve)
            ProtoHelper::VerifySpace(n - reserve, buffer, end);
        std::memmove(at + n, at + reserve, static_cast<size_t>(length));
    }
    PutVarint32(static_cast<uint32_t>(length), at);
    std::atomic_ref<uint32_t> last(lastBodyLength);
    if (last.load(std::memory_order_relaxed) != static_cast<uint32_t>(length))
        last.store(static_cast<uint32_t>(length), std::memory_order_relaxed);
    return n + length;
}

// A text written once through: converted straight behind a one-byte length
// when the buffer has room for any conversion of it, moved up when its
// length needs more bytes; otherwise as ProtoHelper::WriteString does.
int32_t WriteText(System::String* s, ByteArray* buffer, int32_t index)
{
    std::u16string_view text = s->View();
    if (text.size() < (1u << 20) && HasRoom(buffer, index, 1 + 3 * static_cast<int32_t>(text.size())))
    {
        auto* at = reinterpret_cast<char*>(buffer->Elements() + index);
        size_t i = 0;
        // The usual text is plain ASCII: narrowed four characters at a time
        // while they are, then one at a time.
        for (; i + 4 <= text.size(); i += 4)
        {
            uint64_t four;
            std::memcpy(&four, text.data() + i, sizeof four);
            if (four & 0xFF80FF80FF80FF80ull)
                break;
            at[1 + i] = static_cast<char>(four);
            at[2 + i] = static_cast<char>(four >> 16);
            at[3 + i] = static_cast<char>(four >> 32);
            at[4 + i] = static_cast<char>(four >> 48);
        }
        while (i < text.size() && text[i] < 0x80)
        {
            at[1 + i] = static_cast<char>(text[i]);
            ++i;
        }
        size_t n = i == text.size() ? i : i + Kelto::UTF16ToUTF8(text.substr(i), at + 1 + i);
        if (n < 0x80)
        {
            at[0] = static_cast<char>(n);
            return 1 + static_cast<int32_t>(n);
        }
        uint32_t unused = 0;
        return CloseLength(buffer, index, 1, index + 1 + static_cast<int32_t>(n), unused);
    }
    return ProtoHelper::WriteString(s, buffer, index);
}

int32_t EncodeMessage(MessageSchema* schema, System::Object* value, ByteArray* buffer, int32_t index);
int32_t EncodeList(RepeatedSchema* schema, System::Object* value, ByteArray* buffer, int32_t index);

// What another schema's Serialize gave as pieces, made the bytes [p, p + n)
// of the buffer in piece order (the schemas of this file give one piece there
// already, which leaves nothing to do).
void GatherPieces(BytesList* pieces, ByteArray* buffer, int32_t p, int32_t n)
{
    int32_t at = p;
    bool inPlace = true;
    for (int32_t i = 0; i < pieces->_size && inPlace; ++i)
    {
        inPlace = pieces->_arrays->Elements()[i] == buffer && pieces->_offsets->Elements()[i] == at;
        at += pieces->_counts->Elements()[i];
    }
    if (!inPlace || at != p + n)
    {
        Kelto::MetaVector<uint8_t> gathered;
        gathered.reserve(static_cast<size_t>(pieces->_byteCount));
        for (int32_t i = 0; i < pieces->_size; ++i)
        {
            const uint8_t* from = pieces->_arrays->Elements()[i]->Elements() + pieces->_offsets->Elements()[i];
            gathered.insert(gathered.end(), from, from + pieces->_counts->Elements()[i]);
        }
        ProtoHelper::VerifySpace(static_cast<int32_t>(gathered.size()), buffer, p);
        if (!gathered.empty())
            std::memcpy(buffer->Elements() + p, gathered.data(), gathered.size());
        if (static_cast<int32_t>(gathered.size()) != n)
            Kelto::Raise<System::InvalidOperationException>("A schema's pieces do not add up to what it wrote");
    }
    pieces->_size = 0;
    pieces->_byteCount = 0;
}

// A value through its schema: messages and lists stay in this encoding, text
// and bytes are written directly, anything else goes through the schema's own
// Serialize with a scratch list whose pieces are put in place.
int32_t EncodeBySchema(ProtoExSchema* s, ProtoExTag* tag, System::Object* v, ByteArray* buffer, int32_t p,
                       BytesList*& scratch)
{
    Kelto::ScriptClass* sk = s->GetKeltoClass();
    if (sk == MessageSchema::KeltoStaticClass())
        return EncodeMessage(static_cast<MessageSchema*>(s), v, buffer, p);
    if (sk == RepeatedSchema::KeltoStaticClass())
        return EncodeList(static_cast<RepeatedSchema*>(s), v, buffer, p);
    Kelto::ScriptClass* vk = v != nullptr ? v->GetKeltoClass() : nullptr;
    if (sk == StringSchema::KeltoStaticClass() && vk == System::String::KeltoStaticClass())
        return WriteText(static_cast<System::String*>(v), buffer, p);
    if (sk == BytesSchema::KeltoStaticClass() && vk == ByteArray::KeltoStaticClass())
    {
        auto* bytes = static_cast<ByteArray*>(v);
        return ProtoHelper::WriteBytes(bytes, 0, buffer, p, bytes->m_Length);
    }
    if (scratch == nullptr)
        scratch = Kelto::New<BytesList>();
    int32_t n = s->Serialize(tag, v, scratch, buffer, p);
    GatherPieces(scratch, buffer, p, n);
    return n;
}

int32_t EncodeMessage(MessageSchema* schema, System::Object* value, ByteArray* buffer, int32_t index)
{
    DepthGuard depth;
    Kelto::NotNull(value);
    // Members are read at their class's field offsets: an object of another
    // class must never get that far.
    if (schema->creater != nullptr && schema->creater->type != value->GetKeltoClass() &&
        !Kelto::IsAssignable(schema->creater->type, value->GetKeltoClass()))
        WrongType(std::string(schema->creater->type->name).c_str());
    if (schema->codec != nullptr && t_Interpreted == 0)
        return schema->codec->encode(value, buffer, index, t_Depth);
    ProtoExMessagePlan* plan = schema->GetPlan();
    BytesList* scratch = nullptr;
    const int32_t reserve = ReserveLength(buffer, index, plan->lastBodyLength);
    int32_t p = index + reserve;
    char* base = reinterpret_cast<char*>(value);
    const auto* members = plan->members->Values();
    const auto* steps = reinterpret_cast<const EncodeStep*>(plan->encodeSteps->Elements());
    uint8_t* out = buffer->Elements();
    const int32_t limit = buffer->m_Length;
    // Room for any tag of a step and any number after it: written unchecked.
    constexpr int32_t kStepRoom = 8 + 10;
    int32_t count = plan->members->m_Length;
    for (int32_t i = 0; i < count; ++i)
    {
        const EncodeStep& step = steps[i];
        if (step.kind == kStepSkip)
            continue;
        if (step.kind == kStepHeld)
        {
            if (Load<System::Object*>(base + step.offset) == nullptr)
            {
                i += step.run - 1;
                continue;
            }
        }
        else if (step.run > 0 && limit - p >= kStepRoom * step.run)
        {
            // Tag bytes past the tag's length are overwritten by its number.
            const EncodeStep* end = &step + step.run;
            for (const EncodeStep* q = &step; q < end; ++q)
            {
                uint8_t* at = out + p;
                at[0] = q->tag[0], at[1] = q->tag[1], at[2] = q->tag[2];
                p += q->tagLength;
                p += PutVarint32(static_cast<uint32_t>(Load<int32_t>(base + q->offset)), out + p);
            }
            i += step.run - 1;
            continue;
        }
        if (step.kind == kStepTyped)
        {
            if (limit - p < kStepRoom)
            {
                ProtoExMemberPlan* m = members[i];
                WriteTagBytes(m, buffer, p);
                p += m->tagLength;
                p += WriteTyped(m->access, m->format, base + m->field->offset, buffer, p);
                continue;
            }
            uint8_t* at = out + p;
            // Two-byte tags for field identifiers under 32, three up to 4095.
            at[0] = step.tag[0], at[1] = step.tag[1];
            if (step.tagLength == 3)
                at[2] = step.tag[2];
            else if (step.tagLength > 3)
                std::memcpy(at + 2, step.tag + 2, step.tagLength - 2u);
            p += step.tagLength;
            const char* from = base + step.offset;
            if (step.access == kAccessI32 && step.format == static_cast<uint8_t>(FieldFormat::DEFAULT))
                p += PutVarint32(static_cast<uint32_t>(Load<int32_t>(from)), out + p);
            else
                p += WriteTyped(step.access, static_cast<FieldFormat>(step.format), from, buffer, p);
            continue;
        }
        if (step.kind == kStepText)
        {
            auto* text = Load<System::String*>(base + step.offset);
            if (text == nullptr)
                continue;
            ProtoExMemberPlan* m = members[i];
            WriteTagBytes(m, buffer, p);
            p += m->tagLength;
            p += WriteText(text, buffer, p);
            continue;
        }
        ProtoExMemberPlan* m = members[i];
        System::Object* v = m->field != nullptr && m->access == kAccessRef
                                ? Load<System::Object*>(base + m->field->offset)
                                : m->desc->GetValue(value);
        if (v == nullptr)
            continue;
        WriteTagBytes(m, buffer, p);
        p += m->tagLength;
        ProtoExSchema* s = m->schema ? m->schema.Get() : ProtoExSchemaFactory::INS()->Produce(m->tagObject, m->desc);
        p += EncodeBySchema(s, m->tagObject, v, buffer, p, scratch);
    }
    return CloseLength(buffer, index, reserve, p, plan->lastBodyLength);
}

int32_t EncodeList(RepeatedSchema* schema, System::Object* value, ByteArray* buffer, int32_t index)
{
    DepthGuard depth;
    ListAccess list(value);
    ProtoExFieldDesc* itemDesc = schema->itemDesc;
    bool unpacked = schema->repeatedDesc->isUnpacked;
    ProtoExMemberPlan* ip = schema->GetItemPlan();
    BytesList* scratch = nullptr;
    const int32_t reserve = ReserveLength(buffer, index, ip->lastBodyLength);
    int32_t p = index + reserve;
    ProtoHelper::VerifySpace(ip->listTagLength, buffer, p);
    std::memcpy(buffer->Elements() + p, ip->listTag, static_cast<size_t>(ip->listTagLength));
    p += ip->listTagLength;
    ProtoExSchemaFactory* factory = ProtoExSchemaFactory::INS();
    if (unpacked)
    {
        int32_t count = list.Count();
        for (int32_t i = 0; i < count; ++i)
        {
            System::Object* e = list.Item(i);
            ProtoExFieldDesc* ed = ProtoExFieldDesc::Create(e, 0, itemDesc->format, itemDesc->isUnpacked,
                                                            itemDesc->explicitType, itemDesc->explicitTypeElement);
            ProtoExID* ek = ed->GetProtoExID();
            if (ProtoExID::Same(ek, ProtoExID::get_NULL()))
                Kelto::Raise<System::Exception>("A list element of no writable kind: " + DescribeValue(e));
            ProtoExTag* et = ProtoExTag::Create(ek, ed->explicitType, ed->format, 0);
            p += ProtoExHelper::WriteExTag(et, buffer, p);
            p += EncodeBySchema(factory->Produce(et, ed), et, e, buffer, p, scratch);
        }
    }
    else
    {
        ProtoExTag* et = ip->tagObject;
        ProtoExSchema* s = ip->schema;
        if (s == nullptr)  // the factory refuses the element kind: let it say so here, as it always did
        {
            et = ProtoExTag::Create(itemDesc->GetProtoExID(), itemDesc->explicitType, itemDesc->format, 0);
            s = factory->Produce(et, itemDesc);
        }
        int32_t count = list.Count();
        // The elements straight from the list's array when they are of the
        // element class the plan was made for.
        if (list.items != nullptr && list.ElementClass() == itemDesc->fieldType && ip->access != kAccessBoxed)
        {
            auto* items = Load<ByteArray*>(reinterpret_cast<char*>(value) + list.items->offset);
            if (count > 0 && (items == nullptr || items->m_Length < count))
                Kelto::ThrowIndexOutOfRange();
            const char* at = count > 0 ? reinterpret_cast<const char*>(items) + Kelto::kArrayDataOffset : nullptr;
            Kelto::ScriptClass* ek = itemDesc->fieldType;
            size_t stride = ek->isValueType ? ek->valueSize : sizeof(void*);
            if (ip->access == kAccessI32 && ip->format == FieldFormat::DEFAULT)
            {
                uint8_t* out = buffer->Elements();
                for (int32_t i = 0; i < count; ++i, at += stride)
                    p += HasRoom(buffer, p, 5) ? PutVarint32(static_cast<uint32_t>(Load<int32_t>(at)), out + p)
                                               : WriteTyped(ip->access, ip->format, at, buffer, p);
            }
            else if (IsTyped(ip->access))
                for (int32_t i = 0; i < count; ++i, at += stride)
                    p += WriteTyped(ip->access, ip->format, at, buffer, p);
            else if (s->GetKeltoClass() == MessageSchema::KeltoStaticClass())
                for (int32_t i = 0; i < count; ++i, at += stride)
                    p += EncodeMessage(static_cast<MessageSchema*>(s), Load<System::Object*>(at), buffer, p);
            else
                for (int32_t i = 0; i < count; ++i, at += stride)
                    p += EncodeBySchema(s, et, Load<System::Object*>(at), buffer, p, scratch);
        }
        else
            for (int32_t i = 0; i < count; ++i)
                p += EncodeBySchema(s, et, list.Item(i), buffer, p, scratch);
    }
    return CloseLength(buffer, index, reserve, p, ip->lastBodyLength);
}
}  // namespace

int32_t MessageSchema::Serialize(ProtoExTag*, System::Object* value, BytesList* data, ByteArray* buffer, int32_t index)
{
    int32_t n = EncodeMessage(this, value, buffer, index);
    data->Add(buffer, index, n);
    return n;
}

int32_t RepeatedSchema::Serialize(ProtoExTag*, System::Object* value, BytesList* data, ByteArray* buffer,
                                  int32_t index)
{
    int32_t n = EncodeList(this, value, buffer, index);
    data->Add(buffer, index, n);
    return n;
}

// ---- What generated codecs call ---------------------------------------------------------
ProtoExInterpretedScope::ProtoExInterpretedScope()
{
    ++t_Interpreted;
}

ProtoExInterpretedScope::~ProtoExInterpretedScope()
{
    --t_Interpreted;
}

namespace codec
{
void TooDeep()
{
    Kelto::Raise<System::ArgumentException>("Messages and lists nest deeper than " + std::to_string(kMaxNestingDepth) +
                                            " levels");
}

void CheckNesting(int32_t depth)
{
    if (depth > kMaxNestingDepth)
        TooDeep();
}

void Overrun()
{
    CheckInBody(1, 0);
    __builtin_unreachable();
}

void EmptyElement()
{
    Kelto::Raise<System::ArgumentException>("A packed list element takes no bytes");
}

void LengthOverrun()
{
    Kelto::Raise<System::ArgumentOutOfRangeException>("Length prefix runs past the end of the input");
}

int32_t ReserveLength(ByteArray* buffer, int32_t index, const uint32_t& lastBodyLength)
{
    return vask::core::ReserveLength(buffer, index, lastBodyLength);
}

int32_t CloseLength(ByteArray* buffer, int32_t index, int32_t reserve, int32_t end, uint32_t& lastBodyLength)
{
    return vask::core::CloseLength(buffer, index, reserve, end, lastBodyLength);
}

int32_t WriteText(System::String* text, ByteArray* buffer, int32_t index)
{
    return vask::core::WriteText(text, buffer, index);
}

int32_t PutTagChecked(ByteArray* buffer, int32_t index, const char* tag, int32_t length)
{
    // Both halves fit or neither is written, as with ProtoExHelper::WriteExTag.
    ProtoHelper::VerifySpace(length, buffer, index);
    std::memcpy(buffer->Elements() + index, tag, static_cast<size_t>(length));
    return index + length;
}

int32_t PutI32Checked(ByteArray* buffer, int32_t index, const char* tag, int32_t length, int32_t value)
{
    int32_t p = PutTagChecked(buffer, index, tag, length);
    return p + ProtoHelper::WriteVariant(value, buffer, p);
}

int32_t PutI64Checked(ByteArray* buffer, int32_t index, const char* tag, int32_t length, int64_t value)
{
    int32_t p = PutTagChecked(buffer, index, tag, length);
    return p + ProtoHelper::WriteVariant(value, buffer, p);
}

namespace
{
MessageSchema* SchemaOf(Kelto::ScriptClass* klass)
{
    MessageInfo* info = MessageMapping::GetInfo(klass);
    if (info == nullptr)
        Kelto::Raise<System::ArgumentException>(std::string("The message's class is not registered: ") +
                                                klass->name.c_str());
    return static_cast<MessageSchema*>(ProtoExSchemaFactory::INS()->Produce(
        ProtoExTag::Create(info->protoExID, true, FieldFormat::DEFAULT, 0), nullptr));
}

// This thread's nesting set to a generated codec's count while the
// interpreter works for it.
class DepthScope
{
public:
    explicit DepthScope(int32_t depth) : m_Outer(t_Depth) { t_Depth = depth; }
    ~DepthScope() { t_Depth = m_Outer; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int32_t m_Outer;
};
}  // namespace

int32_t DecodeRest(Kelto::ScriptClass* klass, System::Object* message, ByteArray* data, int32_t index, int32_t p,
                   int32_t start, int64_t stop, int32_t depth)
{
    MessageSchema* schema = SchemaOf(klass);
    ProtoExMessagePlan* plan = schema->GetPlan();
    DepthScope scope(depth);
    BodyGuard body(data, start, static_cast<int32_t>(stop - start));
    while (p < stop)
        p += DecodeMemberAt(schema, plan, message, data, p, static_cast<int32_t>(stop - p));
    return p - index;
}

int32_t ReadI32Near(ByteArray* data, int32_t at, int64_t stop, int32_t& x)
{
    return ReadI32At(data, at, stop, x);
}

int32_t ReadI64Near(ByteArray* data, int32_t at, int64_t stop, int64_t& x)
{
    return ReadI64At(data, at, stop, x);
}

int32_t EncodeByInterpreter(Kelto::ScriptClass* klass, System::Object* message, ByteArray* buffer, int32_t index,
                            int32_t depth)
{
    MessageSchema* schema = SchemaOf(klass);
    // EncodeMessage counts the message itself again.
    DepthScope scope(depth - 1);
    ProtoExInterpretedScope interpreted;
    return EncodeMessage(schema, message, buffer, index);
}
}  // namespace codec

// ---- Factory -----------------------------------------------------------------------------
namespace
{
// The message schemas by kind, filled lazily by whichever thread first needs a
// class. Dictionary is not safe for a reader racing a writer (an insertion may
// grow and rehash its arrays), so lookup and insertion both hold this lock; it
// is held only for the lookup and, once per class, for building the schema,
// and nothing under it takes another lock of the format (MessageMapping is
// consulted before it is taken), so it never nests with MessageMapping's.
System::Object* CacheLock()
{
    static System::Object* const lockObject = Kelto::New<System::Object>();
    return lockObject;
}
Dictionary<ProtoExID*, MessageSchema*>* g_MessageSchemaCache;  // static data: a root; never emptied
}  // namespace

ProtoExSchema* ProtoExSchemaFactory::Produce(ProtoExTag* tag, ProtoExFieldDesc* fieldDesc)
{
    ProtoExID* kind = Kelto::NotNull(tag)->id;
    if (kind->raw)
    {
        switch (static_cast<RawProtoExID>(kind->id))
        {
            case RawProtoExID::CHAR: return CharSchema::INS();
            case RawProtoExID::SHORT: return ShortSchema::INS();
            case RawProtoExID::BYTE: return ByteSchema::INS();
            case RawProtoExID::INT: return IntSchema::INS();
            case RawProtoExID::LONG: return LongSchema::INS();
            case RawProtoExID::FLOAT: return FloatSchema::INS();
            case RawProtoExID::DOUBLE: return DoubleSchema::INS();
            case RawProtoExID::BOOLEAN: return BooleanSchema::INS();
            case RawProtoExID::STRING: return StringSchema::INS();
            case RawProtoExID::BYTES: return BytesSchema::INS();
            case RawProtoExID::MAP: Kelto::Raise<System::NotSupportedException>("Maps are not supported");
            case RawProtoExID::REPEATED:
                if (fieldDesc == nullptr)
                    Kelto::Raise<System::ArgumentNullException>("A list needs its member's descriptor");
                return RepeatedSchema::Create(fieldDesc, fieldDesc->CreateListItemDesc());
        }
        Kelto::Raise<System::ArgumentException>("Unknown primitive kind " + std::to_string(kind->id));
    }
    MessageInfo* info = nullptr;
    if (tag->explicitType)
    {
        info = MessageMapping::GetInfo(kind);
        if (info == nullptr)
            Kelto::Raise<System::Exception>("No message class is registered for " + DescribeValue(kind));
    }
    else
    {
        info = fieldDesc ? fieldDesc->GetMessageInfo() : nullptr;
        if (info == nullptr)
            Kelto::Raise<System::ArgumentException>(
                "No registered message class for kind " + (fieldDesc ? DescribeValue(fieldDesc->GetProtoExID()) : "null") +
                " of field " + std::to_string(fieldDesc ? fieldDesc->fieldID : 0));
        kind = info->protoExID;
    }
    System::Threading::LockScope lock(CacheLock());
    if (g_MessageSchemaCache == nullptr)
        g_MessageSchemaCache = Kelto::New<Dictionary<ProtoExID*, MessageSchema*>>();
    MessageSchema* schema = nullptr;
    if (!g_MessageSchemaCache->TryGetValue(kind, schema))
    {
        schema = MessageSchema::Create(info);
        g_MessageSchemaCache->Add(kind, schema);
    }
    return schema;
}
}  // namespace vask::core

KELTO_DEFINE(vask::core::ProtoExSchema)
KELTO_DEFINE(vask::core::IntSchemaBase)
KELTO_DEFINE(vask::core::LongSchemaBase)
KELTO_DEFINE(vask::core::BooleanSchema)
KELTO_DEFINE(vask::core::ByteSchema)
KELTO_DEFINE(vask::core::CharSchema)
KELTO_DEFINE(vask::core::ShortSchema)
KELTO_DEFINE(vask::core::IntSchema)
KELTO_DEFINE(vask::core::FloatSchema)
KELTO_DEFINE(vask::core::LongSchema)
KELTO_DEFINE(vask::core::DoubleSchema)
KELTO_DEFINE(vask::core::StringSchema)
KELTO_DEFINE(vask::core::BytesSchema)
KELTO_DEFINE(vask::core::MapSchema)
KELTO_DEFINE(vask::core::ProtoExSchemaFactory)

KELTO_DEFINE(vask::core::MessageSchema)

KELTO_DEFINE(vask::core::RepeatedSchema)

KELTO_DEFINE(vask::core::ProtoExMemberPlan)

KELTO_DEFINE(vask::core::ProtoExMessagePlan)
