#include "vask/core/ProtoExSchema.h"

#include <string>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Threads/Mutex.h"

namespace vask::core
{
using System::Collections::Generic::Dictionary;

namespace
{
// Nesting of the message and list schemas on this thread. Both directions
// count: a decoder follows a peer's input, an encoder may meet an object graph
// that contains itself.
thread_local int32_t t_Depth = 0;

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

// A length prefix read from the input must lie inside it.
void CheckLength(ByteArray* data, int32_t at, int32_t length)
{
    if (length < 0 || static_cast<int64_t>(data->m_Length) - at < length)
        Kelto::Raise<System::ArgumentOutOfRangeException>("Length prefix runs past the end of the input");
}

std::string TextOf(System::Object* o)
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

    explicit ListAccess(System::Object* value) : list(value), klass(value ? value->GetKeltoClass() : nullptr)
    {
        if (!IsListType(klass))
            WrongType("a list");
        // The last few list classes of this thread, so the methods are looked
        // up by name once per class rather than once per list value.
        struct Cached
        {
            Kelto::ScriptClass* klass;
            Kelto::ScriptMethod* count;
            Kelto::ScriptMethod* item;
            Kelto::ScriptMethod* add;
        };
        thread_local Cached cache[8] = {};
        thread_local uint32_t next = 0;
        for (const Cached& c : cache)
            if (c.klass == klass)
            {
                count = c.count, item = c.item, add = c.add;
                return;
            }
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
        cache[next++ % 8] = {klass, count, item, add};
    }
    Kelto::ScriptClass* ElementClass() const { return klass->genericArguments[0]; }
    int32_t Count() const { return *Kelto::Unbox<int32_t>(count->invoker(list, nullptr)); }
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
int32_t WriteNumber(ProtoExTag* tag, T x, BytesList* data, ByteArray* buffer, int32_t index)
{
    int32_t n = 0;
    switch (tag->format)
    {
        case FieldFormat::Fixed:
            if constexpr (sizeof(T) == 8)
                n = ProtoHelper::WriteFixed64(x, buffer, index);
            else
                n = ProtoHelper::WriteFixed32(x, buffer, index);
            break;
        case FieldFormat::ZigZag: n = ProtoHelper::WriteVariant(x, buffer, index, true); break;
        case FieldFormat::DEFAULT: n = ProtoHelper::WriteVariant(x, buffer, index, false); break;
        default: return 0;
    }
    data->Add(buffer, index, n);
    return n;
}

template <class T>
int32_t ReadNumber(ProtoExTag* tag, ByteArray* data, int32_t index, T& x)
{
    switch (tag->format)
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

int32_t IntSchemaBase::Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                                 int32_t index)
{
    return WriteNumber(tag, ToInt(value), data, buffer, index);
}

int32_t IntSchemaBase::Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value)
{
    int32_t x = 0;
    int32_t n = ReadNumber(tag, data, index, x);
    value = ToObject(x);
    return n;
}

int32_t LongSchemaBase::Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                                  int32_t index)
{
    return WriteNumber(tag, ToLong(value), data, buffer, index);
}

int32_t LongSchemaBase::Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value)
{
    int64_t x = 0;
    int32_t n = ReadNumber(tag, data, index, x);
    value = ToObject(x);
    return n;
}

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

int32_t BooleanSchema::ToInt(System::Object* value)
{
    return Unboxed<bool>(value, "bool") ? 1 : 0;
}
System::Object* BooleanSchema::ToObject(int32_t value)
{
    return Kelto::Box<bool>(value != 0);
}
int32_t ByteSchema::ToInt(System::Object* value)
{
    return Unboxed<int8_t>(value, "int8");
}
System::Object* ByteSchema::ToObject(int32_t value)
{
    if (value < INT8_MIN || value > INT8_MAX)
        Kelto::Raise<System::OverflowException>("Value was either too large or too small for a signed byte.");
    return Kelto::Box<int8_t>(static_cast<int8_t>(value));
}
int32_t CharSchema::ToInt(System::Object* value)
{
    return Unboxed<char16_t>(value, "char");
}
System::Object* CharSchema::ToObject(int32_t value)
{
    if (value < 0 || value > 0xFFFF)
        Kelto::Raise<System::OverflowException>("Value was either too large or too small for a character.");
    return Kelto::Box<char16_t>(static_cast<char16_t>(value));
}
int32_t ShortSchema::ToInt(System::Object* value)
{
    return Unboxed<int16_t>(value, "int16");
}
System::Object* ShortSchema::ToObject(int32_t value)
{
    if (value < INT16_MIN || value > INT16_MAX)
        Kelto::Raise<System::OverflowException>("Value was either too large or too small for an Int16.");
    return Kelto::Box<int16_t>(static_cast<int16_t>(value));
}
int32_t IntSchema::ToInt(System::Object* value)
{
    return Unboxed<int32_t>(value, "int32");
}
System::Object* IntSchema::ToObject(int32_t value)
{
    return Kelto::Box<int32_t>(value);
}
int32_t FloatSchema::ToInt(System::Object* value)
{
    return ProtoHelper::Float2Int(Unboxed<float>(value, "float32"));
}
System::Object* FloatSchema::ToObject(int32_t value)
{
    return Kelto::Box<float>(ProtoHelper::Int2Float(value));
}
int64_t LongSchema::ToLong(System::Object* value)
{
    return Unboxed<int64_t>(value, "int64");
}
System::Object* LongSchema::ToObject(int64_t value)
{
    return Kelto::Box<int64_t>(value);
}
int64_t DoubleSchema::ToLong(System::Object* value)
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

// ---- Messages ----------------------------------------------------------------------------
MessageSchema* MessageSchema::Create(MessageInfo* info)
{
    MessageSchema* s = Kelto::New<MessageSchema>();
    s->creater = info->creater;
    s->fieldDescMap = Kelto::New<Dictionary<int32_t, ProtoExFieldDesc*>>();
    if (info->fieldDescList != nullptr)
        for (ProtoExFieldDesc* d : *info->fieldDescList)
            s->fieldDescMap->set_Item(d->fieldID, d);  // a repeated identifier keeps the first one's place
    return s;
}

int32_t MessageSchema::Serialize(ProtoExTag*, System::Object* value, BytesList* data, ByteArray* buffer, int32_t index)
{
    DepthGuard depth;
    Kelto::NotNull(value);
    BytesList* inner = Kelto::New<BytesList>();
    int32_t p = index;
    ProtoExSchemaFactory* factory = ProtoExSchemaFactory::INS();
    fieldDescMap->ForEach([&](int32_t, ProtoExFieldDesc* d) {
        ProtoExID* kind = d->GetProtoExID();
        if (ProtoExID::Same(kind, ProtoExID::get_NULL()))
            return;
        ProtoExTag* t = ProtoExTag::Create(kind, d->explicitType, d->format, d->fieldID);
        System::Object* v = d->GetValue(value);
        if (v == nullptr)
            return;
        int32_t n = ProtoExHelper::WriteExTag(t, buffer, p);
        inner->Add(buffer, p, n);
        p += n;
        p += factory->Produce(t, d)->Serialize(t, v, inner, buffer, p);
    });
    int32_t length = p - index;
    int32_t m = ProtoHelper::WriteVariant(length, buffer, p);
    data->Add(buffer, p, m);
    data->AddAll(inner);
    return length + m;
}

int32_t MessageSchema::Deserialize(ProtoExTag*, ByteArray* data, int32_t index, System::Object*& value)
{
    DepthGuard depth;
    if (value == nullptr)
        value = creater->Create();
    int32_t left = 0;
    int32_t p = index + ProtoHelper::ReadVariant(data, index, false, left);
    if (left < 1)
        return p - index;
    CheckLength(data, p, left);
    ProtoExSchemaFactory* factory = ProtoExSchemaFactory::INS();
    for (;;)
    {
        ProtoExTag* t = nullptr;
        int32_t n = ProtoExHelper::ReadExTag(data, p, t);
        left -= n;
        p += n;
        ProtoExFieldDesc* d = nullptr;
        int32_t step = 0;
        if (fieldDescMap->TryGetValue(t->fieldID, d))
        {
            System::Object* v = nullptr;
            step = factory->Produce(t, d)->Deserialize(t, data, p, v);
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
        left -= step;
        p += step;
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

int32_t RepeatedSchema::Serialize(ProtoExTag*, System::Object* value, BytesList* data, ByteArray* buffer,
                                  int32_t index)
{
    DepthGuard depth;
    ListAccess list(value);
    BytesList* inner = Kelto::New<BytesList>();
    bool unpacked = repeatedDesc->isUnpacked;
    ProtoExID* k = itemDesc->GetProtoExID();
    ProtoExRepTag* listTag = ProtoExRepTag::Create(k, !unpacked, k->raw);
    int32_t n = ProtoExHelper::WriteRepeatedTag(listTag, buffer, index);
    inner->Add(buffer, index, n);
    int32_t p = index + n;
    ProtoExSchemaFactory* factory = ProtoExSchemaFactory::INS();
    int32_t count = list.Count();
    if (unpacked)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            System::Object* e = list.Item(i);
            ProtoExFieldDesc* ed = ProtoExFieldDesc::Create(e, 0, itemDesc->format, itemDesc->isUnpacked,
                                                            itemDesc->explicitType, itemDesc->explicitTypeElement);
            ProtoExID* ek = ed->GetProtoExID();
            if (ProtoExID::Same(ek, ProtoExID::get_NULL()))
                Kelto::Raise<System::Exception>("A list element of no writable kind: " + TextOf(e));
            ProtoExTag* et = ProtoExTag::Create(ek, ed->explicitType, ed->format, 0);
            int32_t g = ProtoExHelper::WriteExTag(et, buffer, p);
            inner->Add(buffer, p, g);
            p += g;
            p += factory->Produce(et, ed)->Serialize(et, e, inner, buffer, p);
        }
    }
    else
    {
        ProtoExTag* et = ProtoExTag::Create(k, itemDesc->explicitType, itemDesc->format, 0);
        ProtoExSchema* s = factory->Produce(et, itemDesc);
        for (int32_t i = 0; i < count; ++i)
            p += s->Serialize(et, list.Item(i), inner, buffer, p);
    }
    int32_t length = p - index;
    int32_t m = ProtoHelper::WriteVariant(length, buffer, p);
    data->Add(buffer, p, m);
    data->AddAll(inner);
    return length + m;
}

int32_t RepeatedSchema::Deserialize(ProtoExTag*, ByteArray* data, int32_t index, System::Object*& value)
{
    DepthGuard depth;
    if (value == nullptr)
        value = repeatedDesc->GetDefaultValue();
    ListAccess list(value);
    int32_t left = 0;
    int32_t c = ProtoHelper::ReadVariant(data, index, false, left);
    CheckLength(data, index + c, left);
    ProtoExRepTag* listTag = nullptr;
    int32_t d = ProtoExHelper::ReadRepeatedTag(data, index + c, listTag);
    left -= d;
    int32_t p = index + c + d;
    ProtoExSchemaFactory* factory = ProtoExSchemaFactory::INS();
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
            left -= g + j;
            list.Add(v);
            p += g + j;
        }
    }
    return p - index;
}

// ---- Factory -----------------------------------------------------------------------------
namespace
{
// The message schemas by kind, filled lazily by whichever thread first needs a
// class. Dictionary is not safe for a reader racing a writer (an insertion may
// grow and rehash its arrays), so lookup and insertion both hold this lock; it
// is held only for the lookup and, once per class, for building the schema,
// and nothing under it takes another lock of the format (MessageMapping is
// consulted before it is taken), so it never nests with MessageMapping's.
Mutex& CacheLock()
{
    static Mutex mutex;
    return mutex;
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
            Kelto::Raise<System::Exception>("No message class is registered for " + TextOf(kind));
    }
    else
    {
        info = fieldDesc ? fieldDesc->GetMessageInfo() : nullptr;
        if (info == nullptr)
            Kelto::Raise<System::ArgumentException>(
                "No registered message class for kind " + (fieldDesc ? TextOf(fieldDesc->GetProtoExID()) : "null") +
                " of field " + std::to_string(fieldDesc ? fieldDesc->fieldID : 0));
        kind = info->protoExID;
    }
    Mutex::AutoLock lock(CacheLock());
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

KELTO_DEFINE_CLASS(vask::core::ProtoExSchema, "Assembly-CSharp.dll", "vask.core", "ProtoExSchema") {}
KELTO_DEFINE_CLASS(vask::core::IntSchemaBase, "Assembly-CSharp.dll", "vask.core", "IntSchemaBase") {}
KELTO_DEFINE_CLASS(vask::core::LongSchemaBase, "Assembly-CSharp.dll", "vask.core", "LongSchemaBase") {}
KELTO_DEFINE_CLASS(vask::core::BooleanSchema, "Assembly-CSharp.dll", "vask.core", "BooleanSchema") {}
KELTO_DEFINE_CLASS(vask::core::ByteSchema, "Assembly-CSharp.dll", "vask.core", "ByteSchema") {}
KELTO_DEFINE_CLASS(vask::core::CharSchema, "Assembly-CSharp.dll", "vask.core", "CharSchema") {}
KELTO_DEFINE_CLASS(vask::core::ShortSchema, "Assembly-CSharp.dll", "vask.core", "ShortSchema") {}
KELTO_DEFINE_CLASS(vask::core::IntSchema, "Assembly-CSharp.dll", "vask.core", "IntSchema") {}
KELTO_DEFINE_CLASS(vask::core::FloatSchema, "Assembly-CSharp.dll", "vask.core", "FloatSchema") {}
KELTO_DEFINE_CLASS(vask::core::LongSchema, "Assembly-CSharp.dll", "vask.core", "LongSchema") {}
KELTO_DEFINE_CLASS(vask::core::DoubleSchema, "Assembly-CSharp.dll", "vask.core", "DoubleSchema") {}
KELTO_DEFINE_CLASS(vask::core::StringSchema, "Assembly-CSharp.dll", "vask.core", "StringSchema") {}
KELTO_DEFINE_CLASS(vask::core::BytesSchema, "Assembly-CSharp.dll", "vask.core", "BytesSchema") {}
KELTO_DEFINE_CLASS(vask::core::MapSchema, "Assembly-CSharp.dll", "vask.core", "MapSchema") {}
KELTO_DEFINE_CLASS(vask::core::ProtoExSchemaFactory, "Assembly-CSharp.dll", "vask.core", "ProtoExSchemaFactory") {}

KELTO_DEFINE_CLASS(vask::core::MessageSchema, "Assembly-CSharp.dll", "vask.core", "MessageSchema")
{
    KELTO_FIELD(fieldDescMap);
    KELTO_FIELD(creater);
}

KELTO_DEFINE_CLASS(vask::core::RepeatedSchema, "Assembly-CSharp.dll", "vask.core", "RepeatedSchema")
{
    KELTO_FIELD(repeatedDesc);
    KELTO_FIELD(itemDesc);
}
