// Value kinds and tags of the tag-based format. Every value is preceded by a
// tag naming its kind and, inside a message, the member it belongs to; every
// list value begins with a list tag naming its element kind.
#pragma once

#include <cstdint>

#include "vask/core/ProtoHelper.h"

namespace vask::core
{
// How a number is written. A tag carries it in two bits, so the unnamed value
// 3 can also arrive from the wire (such a number carries no bytes).
enum class FieldFormat : int32_t
{
    DEFAULT = 0,
    ZigZag = 1,
    Fixed = 2,
};
KELTO_ENUM(FieldFormat)

// The twelve primitive kinds.
enum class RawProtoExID : int32_t
{
    CHAR = 1,
    SHORT = 2,
    BYTE = 3,
    INT = 4,
    LONG = 5,
    FLOAT = 6,
    DOUBLE = 7,
    BOOLEAN = 8,
    STRING = 9,
    BYTES = 10,
    MAP = 11,
    REPEATED = 12,
};
KELTO_ENUM(RawProtoExID)

// The identifier of a value kind: a primitive kind's number, or a message
// class's contract identifier. Equality is by id and raw.
class ProtoExID : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(bool, hasSize);
    KELTO_MEMBER(bool, raw);

    // No kind (`NULL` in the format's vocabulary; NULL itself is a C macro).
    static ProtoExID* get_NULL();
    // A message kind.
    static ProtoExID* Create(int32_t id);
    // A primitive kind: the shared identifier of that kind.
    static ProtoExID* Create(RawProtoExID raw);

    RawProtoExID get_RawProtoExID();
    System::String* ToString() override;
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    // The == operator: two nulls are equal, a null and a kind are not.
    static bool Same(Kelto::Ref<ProtoExID> a, Kelto::Ref<ProtoExID> b);
};

class RawProtoExIDs
{
public:
    static int32_t GetID(RawProtoExID raw) { return static_cast<int32_t>(raw); }
    // KeyNotFoundException outside 1 to 12.
    static bool HasSize(RawProtoExID raw);
    // ArgumentException outside 1 to 12.
    static ProtoExID* ToProtoExID(RawProtoExID raw);
    // Creates the shared kinds; call once on the main thread at start-up so
    // that later readers on other threads only read them.
    static void Touch();
};

// The field tag: two varints, the left value (kind and whether it is named)
// and the right value (format and field identifier).
class ProtoExTag : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(ProtoExID*, id);
    KELTO_MEMBER(bool, explicitType);
    KELTO_MEMBER(FieldFormat, format);
    KELTO_MEMBER(int32_t, fieldID);

    static ProtoExTag* Create(Kelto::Ref<ProtoExID> id, bool explicitType, FieldFormat format, int32_t fieldID);
    // Rebuilt from the two wire values; a primitive kind number outside 1 to 12 fails.
    static ProtoExTag* Create(int32_t leftValue, int32_t rightValue);
    bool get_Raw() { return id != nullptr && id->raw; }
    int32_t GetLeftValue();
    int32_t GetRightValue();
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    static bool Same(Kelto::Ref<ProtoExTag> a, Kelto::Ref<ProtoExTag> b);
};

// The list tag written at the start of every list value.
class ProtoExRepTag : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(ProtoExID*, protoExID);
    KELTO_MEMBER(bool, packed);
    KELTO_MEMBER(bool, explicitType);

    static ProtoExRepTag* Create(Kelto::Ref<ProtoExID> id, bool packed, bool explicitType);
    static ProtoExRepTag* Create(int32_t tagValue);
    int32_t GetTagValue();
    bool get_IsRaw() { return protoExID != nullptr && protoExID->raw; }
    ProtoExID* get_ProtoExID() { return protoExID; }
    bool get_IsPacked() { return packed; }
    bool get_IsExplicitType() { return explicitType; }
    System::String* ToString() override;
};

class ProtoExHelper
{
public:
    static int32_t WriteExTag(Kelto::Ref<ProtoExTag> tag, ByteArray* buffer, int32_t index);
    static int32_t ReadExTag(ByteArray* source, int32_t index, ProtoExTag*& tag);
    static int32_t WriteRepeatedTag(Kelto::Ref<ProtoExRepTag> tag, ByteArray* buffer, int32_t index);
    static int32_t ReadRepeatedTag(ByteArray* source, int32_t index, ProtoExRepTag*& tag);
    // The compact one-varint tag (no message layer uses it).
    static int32_t WriteExTag(int32_t protoExID, FieldFormat format, bool raw, ByteArray* buffer, int32_t index);
    static int32_t ReadExTag(ByteArray* source, int32_t index, int32_t& protoExID, FieldFormat& format, bool& raw);
};
}  // namespace vask::core
