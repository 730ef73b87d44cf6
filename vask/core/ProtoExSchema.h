// The schemas that write and read each kind of value, and the factory that
// picks one for a tag. Values come and go as script objects of any kind
// (boxed numbers, strings, byte arrays, lists, messages).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/KeltoFwd.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/BytesList.h"

namespace vask::core
{
// Nesting of messages and lists that a decoder follows (and an encoder
// writes) before it refuses the input: peers cannot drive the stack.
inline constexpr int32_t kMaxNestingDepth = 64;

class ProtoExSchema : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    virtual int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                              int32_t index) = 0;
    virtual int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) = 0;
};

// A number carried as one wire word, Word (int32_t or int64_t, as the tag's
// format writes it): the value goes out through ToWord and comes back from
// ToObject. It has no class line: its two instances are IntSchemaBase and
// LongSchemaBase, whose records name ProtoExSchema as their parent.
template <class Word>
class NumberSchemaOf : public ProtoExSchema
{
public:
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;
    virtual Word ToWord(System::Object* value) = 0;
    virtual System::Object* ToObject(Word value) = 0;
};
extern template class NumberSchemaOf<int32_t>;
extern template class NumberSchemaOf<int64_t>;

class IntSchemaBase : public NumberSchemaOf<int32_t>
{
    KELTO_SCRIPT_CLASS(NumberSchemaOf)
};

class LongSchemaBase : public NumberSchemaOf<int64_t>
{
    KELTO_SCRIPT_CLASS(NumberSchemaOf)
};

class BooleanSchema : public IntSchemaBase
{
    KELTO_SCRIPT_CLASS(IntSchemaBase)
public:
    static BooleanSchema* INS();
    int32_t ToWord(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class ByteSchema : public IntSchemaBase
{
    KELTO_SCRIPT_CLASS(IntSchemaBase)
public:
    static ByteSchema* INS();
    int32_t ToWord(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class CharSchema : public IntSchemaBase
{
    KELTO_SCRIPT_CLASS(IntSchemaBase)
public:
    static CharSchema* INS();
    int32_t ToWord(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class ShortSchema : public IntSchemaBase
{
    KELTO_SCRIPT_CLASS(IntSchemaBase)
public:
    static ShortSchema* INS();
    int32_t ToWord(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class IntSchema : public IntSchemaBase
{
    KELTO_SCRIPT_CLASS(IntSchemaBase)
public:
    static IntSchema* INS();
    int32_t ToWord(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class FloatSchema : public IntSchemaBase
{
    KELTO_SCRIPT_CLASS(IntSchemaBase)
public:
    static FloatSchema* INS();
    int32_t ToWord(System::Object* value) override;
    System::Object* ToObject(int32_t value) override;
};
class LongSchema : public LongSchemaBase
{
    KELTO_SCRIPT_CLASS(LongSchemaBase)
public:
    static LongSchema* INS();
    int64_t ToWord(System::Object* value) override;
    System::Object* ToObject(int64_t value) override;
};
class DoubleSchema : public LongSchemaBase
{
    KELTO_SCRIPT_CLASS(LongSchemaBase)
public:
    static DoubleSchema* INS();
    int64_t ToWord(System::Object* value) override;
    System::Object* ToObject(int64_t value) override;
};

class StringSchema : public ProtoExSchema
{
    KELTO_SCRIPT_CLASS(ProtoExSchema)
public:
    static StringSchema* INS();
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;
};

class BytesSchema : public ProtoExSchema
{
    KELTO_SCRIPT_CLASS(ProtoExSchema)
public:
    static BytesSchema* INS();
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;
};

// Maps are not implemented; the factory never hands one out.
class MapSchema : public ProtoExSchema
{
    KELTO_SCRIPT_CLASS(ProtoExSchema)
public:
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;
};

// What a message or list schema resolved once for its members (kinds, tags
// as bytes, sub-schemas, field offsets), kept until MessageMapping changes.
class ProtoExMemberPlan : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(ProtoExFieldDesc*, desc);
    KELTO_MEMBER(ProtoExSchema*, schema);         // the schema of the member's kind; null when the factory refuses it
    KELTO_MEMBER(ProtoExTag*, tagObject);         // the member's tag, shared by every write
    Kelto::ScriptField* field;     // registry record of a plain data member, else null
    Kelto::ScriptField* listItems; // a list member's "_items" and "_size" records
    Kelto::ScriptField* listSize;
    KELTO_MEMBER(int32_t, access);                // how the value is reached (see ProtoExSchema.cpp)
    KELTO_MEMBER(int32_t, rawKind);               // the member's primitive kind, 0 for a message, -1 for none
    FieldFormat format;
    KELTO_MEMBER(int32_t, tagLength);
    uint8_t tag[10];
    // Element plans of a list: the list tag, and the mapping state they were made in.
    int32_t listTagLength;
    uint8_t listTag[5];
    uint32_t generation;
    uint32_t lastBodyLength;  // as ProtoExMessagePlan's, for the list's body
};

class ProtoExMessagePlan : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Kelto::Array<ProtoExMemberPlan*>*, members);  // in write order
    KELTO_MEMBER(Kelto::Array<int32_t>*, byFieldID);           // field identifier → member index + 1; 0 for none
    // The members again as plain records the encoder runs through (their
    // offsets, forms and tag bytes side by side), one per member.
    KELTO_MEMBER(ByteArray*, encodeSteps);
    uint32_t generation;
    // The body length of the last encoding: its length prefix is reserved in
    // front of the next body, so a body of the same size never moves.
    uint32_t lastBodyLength;
};

class MessageSchema : public ProtoExSchema
{
    KELTO_SCRIPT_CLASS(ProtoExSchema)
public:
    static MessageSchema* Create(MessageInfo* info);
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;

    ProtoExMessagePlan* GetPlan();

    // Field identifier → descriptor, in member-table order.
    KELTO_MEMBER((System::Collections::Generic::Dictionary<int32_t, ProtoExFieldDesc*>*), fieldDescMap);
    KELTO_MEMBER(TypeCreater*, creater);
    KELTO_MEMBER(ProtoExMessagePlan*, plan);  // published whole; replaced when the mapping changes
    const ProtoExCodec* codec = nullptr;        // the class's generated encoder and decoder, if any
};

class RepeatedSchema : public ProtoExSchema
{
    KELTO_SCRIPT_CLASS(ProtoExSchema)
public:
    static RepeatedSchema* Create(ProtoExFieldDesc* repeatedDesc, ProtoExFieldDesc* itemDesc);
    int32_t Serialize(ProtoExTag* tag, System::Object* value, BytesList* data, ByteArray* buffer,
                      int32_t index) override;
    int32_t Deserialize(ProtoExTag* tag, ByteArray* data, int32_t index, System::Object*& value) override;

    // The element's kind, tag and schema; a member plan with field id 0.
    ProtoExMemberPlan* GetItemPlan();

    KELTO_MEMBER(ProtoExFieldDesc*, repeatedDesc);
    KELTO_MEMBER(ProtoExFieldDesc*, itemDesc);
    KELTO_MEMBER(ProtoExMemberPlan*, itemPlan);  // published whole; replaced when the mapping changes
};

// While one lives, this thread encodes and decodes by the interpreter alone,
// leaving the classes' generated codecs aside (the reference they are tested
// against).
class ProtoExInterpretedScope
{
public:
    ProtoExInterpretedScope();
    ~ProtoExInterpretedScope();
    ProtoExInterpretedScope(const ProtoExInterpretedScope&) = delete;
    ProtoExInterpretedScope& operator=(const ProtoExInterpretedScope&) = delete;
};

class ProtoExSchemaFactory : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static ProtoExSchemaFactory* INS();
    ProtoExSchema* Produce(ProtoExTag* tag, ProtoExFieldDesc* fieldDesc);
};
}  // namespace vask::core
