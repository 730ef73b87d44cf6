/*
 * Turns value kinds and tags into wire integers and back. A field tag becomes a left value, with
 * the kind above a naming bit and a message bit, and a right value, with the field identifier
 * above two format bits; a list tag is one integer. The write helpers pass these values to
 * ProtoHelper as varints, and the read helpers hand what they read to the matching Create.
 * Primitive kinds and the empty kind are shared objects from one table built on first use, while a
 * message kind is a new object per call and must be compared by value.
 */
#include "vask/core/ProtoExTags.h"

#include <string>

namespace vask::core
{
KELTO_DEFINE_ENUM(FieldFormat, ::Kelto::kGameAssembly, "vask.core", "FieldFormat")
KELTO_DEFINE_ENUM(RawProtoExID, ::Kelto::kGameAssembly, "vask.core", "RawProtoExID")

namespace
{
struct PrimitiveKinds
{
    // Static data is a root of the collector: these live for the process.
    ProtoExID* kinds[13] = {};
    Kelto::Ref<ProtoExID> none = nullptr;
};

// Created once, at first use (a function-local static is initialised exactly
// once even when threads race to it), and only read afterwards.
PrimitiveKinds& Kinds()
{
    static PrimitiveKinds* table = [] {
        static PrimitiveKinds storage;
        storage.none = Kelto::New<ProtoExID>();
        // Id 0 with raw false is also what ProtoExID::Create(0) produces, so a message kind of id
        // 0 equals this one.
        storage.none->id = 0;
        storage.none->hasSize = true;
        storage.none->raw = false;
        for (int32_t i = 1; i <= 12; ++i)
        {
            Kelto::Ref<ProtoExID> k = Kelto::New<ProtoExID>();
            k->id = i;
            k->raw = true;
            // STRING is 9, so kinds 1 to 8 get false and 9 to 12 true; HasSize applies the same
            // test and must change with it.
            k->hasSize = i >= static_cast<int32_t>(RawProtoExID::STRING);
            storage.kinds[i] = k;
        }
        return &storage;
    }();
    return *table;
}

bool InRange(RawProtoExID raw)
{
    int32_t n = static_cast<int32_t>(raw);
    return n >= 1 && n <= 12;
}
}  // namespace

bool RawProtoExIDs::HasSize(RawProtoExID raw)
{
    if (!InRange(raw))
        Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("Unknown primitive kind " +
                                                                          std::to_string(static_cast<int32_t>(raw)));
    return static_cast<int32_t>(raw) >= static_cast<int32_t>(RawProtoExID::STRING);
}

ProtoExID* RawProtoExIDs::ToProtoExID(RawProtoExID raw)
{
    // Wire input reaches this point through both tag Create methods, so the check must come before
    // the array is indexed: kind 13 would read past its 13 slots.
    if (!InRange(raw))
        Kelto::Raise<System::ArgumentException>("Unknown primitive kind " + std::to_string(static_cast<int32_t>(raw)));
    return Kinds().kinds[static_cast<int32_t>(raw)];
}

void RawProtoExIDs::Touch()
{
    Kinds();
}

// ---- ProtoExID ---------------------------------------------------------------------------
ProtoExID* ProtoExID::get_NULL()
{
    return Kinds().none;
}

ProtoExID* ProtoExID::Create(int32_t id)
{
    Kelto::Ref<ProtoExID> k = Kelto::New<ProtoExID>();
    k->id = id;
    k->hasSize = true;
    k->raw = false;
    return k;
}

ProtoExID* ProtoExID::Create(RawProtoExID raw)
{
    return RawProtoExIDs::ToProtoExID(raw);
}

RawProtoExID ProtoExID::get_RawProtoExID()
{
    if (!raw)
        Kelto::Raise<System::Exception>("A message kind is not a primitive kind");
    return static_cast<RawProtoExID>(id);
}

System::String* ProtoExID::ToString()
{
    if (Same(this, get_NULL()))
        return Kelto::Str("ProtoExID[NULL]");
    return Kelto::Str("ProtoExID[id=" + std::to_string(id) + ", raw=" + (raw ? "True" : "False") + "]");
}

bool ProtoExID::Equals(System::Object* other)
{
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    auto* o = static_cast<ProtoExID*>(other);
    return o->id == id && o->raw == raw;
}

int32_t ProtoExID::GetHashCode()
{
    // Raw adds 1, so message kind 5 gives 16337 + 155 = 16492 and LONG, also number 5, gives
    // 16493. The sum is unsigned so that large or negative ids wrap instead of overflowing.
    return static_cast<int32_t>(16337u + 31u * static_cast<uint32_t>(id) + (raw ? 1u : 0u));
}

bool ProtoExID::Same(Kelto::Ref<ProtoExID> a, Kelto::Ref<ProtoExID> b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->Equals(b);
}

// ---- ProtoExTag --------------------------------------------------------------------------
ProtoExTag* ProtoExTag::Create(Kelto::Ref<ProtoExID> id, bool explicitType, FieldFormat format, int32_t fieldID)
{
    Kelto::Ref<ProtoExTag> t = Kelto::New<ProtoExTag>();
    t->id = id;
    t->explicitType = explicitType;
    t->format = format;
    t->fieldID = fieldID;
    return t;
}

ProtoExTag* ProtoExTag::Create(int32_t leftValue, int32_t rightValue)
{
    Kelto::Ref<ProtoExID> kind;
    // Bit 0 marks a message and bit 1 a named kind. Left value 1 is a message whose class is not
    // named, which gives no kind; 0x0B is 2 * 4 + 3, message 2; 0x10 is 4 * 4, the primitive INT.
    if (leftValue & 1)
        kind = (leftValue & 2) ? ProtoExID::Create(leftValue >> 2) : ProtoExID::get_NULL();
    else
        kind = RawProtoExIDs::ToProtoExID(static_cast<RawProtoExID>(static_cast<uint32_t>(leftValue) >> 2));
    // Bits 0 and 1 of the right value are the format and the rest the field identifier: 5 splits
    // into ZigZag and field 1. Format 3 passes through without a check.
    return Create(kind, (leftValue & 2) != 0, static_cast<FieldFormat>(rightValue & 3), rightValue >> 2);
}

// A message kind's identifier is written only if explicitType is set; otherwise the result is 1
// and the id is lost, so the reader has to know the class from elsewhere. INT without explicitType
// gives 4 * 4 = 16, and with it 18.
int32_t ProtoExTag::GetLeftValue()
{
    bool isRaw = get_Raw();
    if (explicitType || isRaw)
        return static_cast<int32_t>((static_cast<uint32_t>(Kelto::NotNull(id)->id) << 2) | (explicitType ? 2u : 0u) |
                                    (isRaw ? 0u : 1u));
    return 1;
}

int32_t ProtoExTag::GetRightValue()
{
    return static_cast<int32_t>(static_cast<uint32_t>(format) | (static_cast<uint32_t>(fieldID) << 2));
}

bool ProtoExTag::Equals(System::Object* other)
{
    auto* o = dynamic_cast<ProtoExTag*>(other);
    return o != nullptr && ProtoExID::Same(o->id, id) && o->explicitType == explicitType && o->format == format &&
           o->fieldID == fieldID;
}

int32_t ProtoExTag::GetHashCode()
{
    uint32_t h = 17u * 31u + static_cast<uint32_t>(id ? id->GetHashCode() : 0);
    h = h * 31u + (explicitType ? 1u : 0u);
    h = h * 31u + static_cast<uint32_t>(format);
    h = h * 31u + static_cast<uint32_t>(fieldID);
    return static_cast<int32_t>(h);
}

bool ProtoExTag::Same(Kelto::Ref<ProtoExTag> a, Kelto::Ref<ProtoExTag> b)
{
    // Two null tags are not the same here, unlike two null kinds in ProtoExID::Same.
    return a != nullptr && a->Equals(b);
}

// ---- ProtoExRepTag -----------------------------------------------------------------------
ProtoExRepTag* ProtoExRepTag::Create(Kelto::Ref<ProtoExID> id, bool packed, bool explicitType)
{
    Kelto::Ref<ProtoExRepTag> t = Kelto::New<ProtoExRepTag>();
    t->protoExID = id;
    t->packed = packed;
    t->explicitType = explicitType;
    return t;
}

ProtoExRepTag* ProtoExRepTag::Create(int32_t tagValue)
{
    bool packed = (tagValue & 1) != 0;
    Kelto::Ref<ProtoExID> kind = ProtoExID::get_NULL();
    if (packed)
    {
        // The kind is looked at only in a packed list. 0x11 has bit 1 clear and gives primitive 4,
        // INT; 0x03 gives no kind; 311 is 4 * 77 + 3 and gives message 77.
        if (tagValue & 2)
            kind = (tagValue >> 2) != 0 ? ProtoExID::Create(tagValue >> 2) : ProtoExID::get_NULL();
        else
            kind = RawProtoExIDs::ToProtoExID(static_cast<RawProtoExID>(static_cast<uint32_t>(tagValue) >> 2));
    }
    // The type counts as explicit when a kind was found, so an unpacked list reads back as not
    // explicit whatever it was written with.
    return Create(kind, packed, !ProtoExID::Same(kind, ProtoExID::get_NULL()));
}

int32_t ProtoExRepTag::GetTagValue()
{
    bool isRaw = get_IsRaw();
    uint32_t kindBit = isRaw ? 0u : 2u;
    // A primitive kind is written for a packed list even if explicitType is false. An unnamed
    // message list gives 3, an unpacked list 0 for a primitive kind and 2 otherwise.
    if (packed && (isRaw || explicitType))
        return static_cast<int32_t>((static_cast<uint32_t>(Kelto::NotNull(protoExID)->id) << 2) | kindBit | 1u);
    return static_cast<int32_t>(kindBit | (packed ? 1u : 0u));
}

System::String* ProtoExRepTag::ToString()
{
    std::string s = "ProtoExRepTag[";
    s += protoExID ? protoExID->ToString()->ToUTF8() : "null";
    s += ", packed=";
    s += packed ? "True" : "False";
    s += ", explicitType=";
    s += explicitType ? "True" : "False";
    s += "]";
    return Kelto::Str(s);
}

// ---- ProtoExHelper -----------------------------------------------------------------------
int32_t ProtoExHelper::WriteExTag(Kelto::Ref<ProtoExTag> tag, ByteArray* buffer, int32_t index)
{
    Kelto::NotNull(tag);
    int32_t left = tag->GetLeftValue();
    int32_t right = tag->GetRightValue();
    // Both fit or neither is written: the caller's buffer never holds half a tag.
    ProtoHelper::VerifySpace(ProtoHelper::ComputeVarint32Length(static_cast<uint32_t>(left)) +
                                 ProtoHelper::ComputeVarint32Length(static_cast<uint32_t>(right)),
                             buffer, index);
    int32_t n = ProtoHelper::WriteVariant(left, buffer, index);
    return n + ProtoHelper::WriteVariant(right, buffer, index + n);
}

int32_t ProtoExHelper::ReadExTag(ByteArray* source, int32_t index, ProtoExTag*& tag)
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t n = ProtoHelper::ReadVariant(source, index, false, left);
    n += ProtoHelper::ReadVariant(source, index + n, false, right);
    // Assigned last, so a failure in either read or in Create leaves the caller's tag as it was.
    tag = ProtoExTag::Create(left, right);
    return n;
}

int32_t ProtoExHelper::WriteRepeatedTag(Kelto::Ref<ProtoExRepTag> tag, ByteArray* buffer, int32_t index)
{
    return ProtoHelper::WriteVariant(Kelto::NotNull(tag)->GetTagValue(), buffer, index);
}

int32_t ProtoExHelper::ReadRepeatedTag(ByteArray* source, int32_t index, ProtoExRepTag*& tag)
{
    int32_t v = 0;
    int32_t n = ProtoHelper::ReadVariant(source, index, false, v);
    tag = ProtoExRepTag::Create(v);
    return n;
}

int32_t ProtoExHelper::WriteExTag(int32_t protoExID, FieldFormat format, bool raw, ByteArray* buffer, int32_t index)
{
    // One bit for message, two for the format, the rest for the id: 9 with ZigZag as a primitive
    // gives 72 + 2 + 0 = 74.
    uint32_t v = (raw ? 0u : 1u) | (static_cast<uint32_t>(format) << 1) | (static_cast<uint32_t>(protoExID) << 3);
    return ProtoHelper::WriteVariant(v, buffer, index);
}

int32_t ProtoExHelper::ReadExTag(ByteArray* source, int32_t index, int32_t& protoExID, FieldFormat& format, bool& raw)
{
    int32_t v = 0;
    int32_t n = ProtoHelper::ReadVariant(source, index, false, v);
    raw = (v & 1) == 0;
    int32_t f = (v >> 1) & 3;
    // Format 3 becomes DEFAULT here, whereas ProtoExTag::Create keeps it.
    format = f <= static_cast<int32_t>(FieldFormat::Fixed) ? static_cast<FieldFormat>(f) : FieldFormat::DEFAULT;
    protoExID = v >> 3;
    return n;
}
}  // namespace vask::core

KELTO_DEFINE(vask::core::ProtoExID)

KELTO_DEFINE(vask::core::ProtoExTag)

KELTO_DEFINE(vask::core::ProtoExRepTag)
