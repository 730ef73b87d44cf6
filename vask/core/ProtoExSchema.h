// The schemas that write and read each kind of value, and the factory that
// picks one for a tag. Values come and go as script objects of any kind
// (boxed numbers, strings, byte arrays, lists, messages).
#pragma once

#include <cstdint>

#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/BytesList.h"

namespace System::Collections::Generic
{
template <class K, class V>
class Dictionary;
}

namespace vask::core
{
// Nesting of messages and lists that a decoder follows (and an encoder
// writes) before it refuses the input: peers cannot drive the stack.
inline constexpr int32_t kMaxNestingDepth = 64;

class ProtoExSchema : public System::Object
{
    KELTO_CLASS(ProtoExSchema, System::Object)
public:
    virtual int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                              int32_t index) = 0;
    virtual int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) = 0;
};

class IntSchemaBase : public ProtoExSchema
{
    KELTO_CLASS(IntSchemaBase, ProtoExSchema)
public:
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;
    virtual int32_t ToInt(System::Object* value) = 0;
    virtual System::Object* ToObject(int32_t value) = 0;
};

class LongSchemaBase : public ProtoExSchema
{
    KELTO_CLASS(LongSchemaBase, ProtoExSchema)
public:
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;
    virtual int64_t ToLong(System::Object* value) = 0;
    virtual System::Object* ToObject(int64_t value) = 0;
};


class BooleanSchema : public IntSchemaBase
{
    KELTO_CLASS(BooleanSchema, IntSchemaBase)
public:
    static BooleanSchema* INS();
    int32_t ToInt(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class ByteSchema : public IntSchemaBase
{
    KELTO_CLASS(ByteSchema, IntSchemaBase)
public:
    static ByteSchema* INS();
    int32_t ToInt(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class CharSchema : public IntSchemaBase
{
    KELTO_CLASS(CharSchema, IntSchemaBase)
public:
    static CharSchema* INS();
    int32_t ToInt(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class ShortSchema : public IntSchemaBase
{
    KELTO_CLASS(ShortSchema, IntSchemaBase)
public:
    static ShortSchema* INS();
    int32_t ToInt(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class IntSchema : public IntSchemaBase
{
    KELTO_CLASS(IntSchema, IntSchemaBase)
public:
    static IntSchema* INS();
    int32_t ToInt(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class FloatSchema : public IntSchemaBase
{
    KELTO_CLASS(FloatSchema, IntSchemaBase)
public:
    static FloatSchema* INS();
    int32_t ToInt(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class LongSchema : public LongSchemaBase
{
    KELTO_CLASS(LongSchema, LongSchemaBase)
public:
    static LongSchema* INS();
    int64_t ToLong(System::Object* value) override;
    System::Object* ToObject(int64_t value) override;
};
class DoubleSchema : public LongSchemaBase
{
    KELTO_CLASS(DoubleSchema, LongSchemaBase)
public:
    static DoubleSchema* INS();
    int64_t ToLong(System::Object* value) override;
    System::Object* ToObject(int64_t value) override;
};

class StringSchema : public ProtoExSchema
{
    KELTO_CLASS(StringSchema, ProtoExSchema)
public:
    static StringSchema* INS();
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;
};

class BytesSchema : public ProtoExSchema
{
    KELTO_CLASS(BytesSchema, ProtoExSchema)
public:
    static BytesSchema* INS();
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;
};

// Maps are not implemented; the factory never hands one out.
class MapSchema : public ProtoExSchema
{
    KELTO_CLASS(MapSchema, ProtoExSchema)
public:
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;
};

class MessageSchema : public ProtoExSchema
{
    KELTO_CLASS(MessageSchema, ProtoExSchema)
public:
    static MessageSchema* Create(MessageInfo* info);
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;

    // Field identifier → descriptor, in member-table order.
    System::Collections::Generic::Dictionary<int32_t, ProtoExFieldDesc*>* fieldDescMap;
    TypeCreater* creater;
};

class RepeatedSchema : public ProtoExSchema
{
    KELTO_CLASS(RepeatedSchema, ProtoExSchema)
public:
    static RepeatedSchema* Create(ProtoExFieldDesc* repeatedDesc, ProtoExFieldDesc* itemDesc);
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;

    ProtoExFieldDesc* repeatedDesc;
    ProtoExFieldDesc* itemDesc;
};

class ProtoExSchemaFactory : public System::Object
{
    KELTO_CLASS(ProtoExSchemaFactory, System::Object)
public:
    static ProtoExSchemaFactory* INS();
    ProtoExSchema* Produce(ProtoExTag* tag, ProtoExFieldDesc* fieldDesc);
};
}  // namespace vask::core
