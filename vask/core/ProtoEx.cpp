/*
 * Turns a message object into a tag followed by its body, and such bytes back into an object.
 * Encoding finds the class's registration, writes the tag and lets the schema from the factory
 * write the body right behind it. Decoding reads the tag first, since the kind it names selects
 * the schema that reads the rest. The public overloads only fill in a class, buffer or target
 * before handing over to the two private methods.
 */
#include "vask/core/ProtoEx.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"

namespace vask::core
{
namespace
{
// Used for exception text only; a null object and a null ToString result both become "null".
std::string DescribeForMessage(System::Object* o)
{
    System::String* s = o ? o->ToString() : nullptr;
    return s ? s->ToUTF8() : std::string("null");
}
}  // namespace

int32_t ProtoEx::SerializeAs(Kelto::ScriptClass* type, System::Object* message, ByteArray* buffer, int32_t index,
                             BytesList*& data)
{
    if (message == nullptr)
        Kelto::Raise<System::ArgumentNullException>("Value cannot be null.\nParameter name: message");
    // Goes by the requested class, not the object's own: Serialize<T> on an object derived from T
    // writes T's kind.
    MessageInfo* info = MessageMapping::GetInfo(type);
    if (info == nullptr)
        Kelto::Raise<System::ArgumentException>("The message's class is not registered: " + DescribeForMessage(message));
    return InnerSerialize(message, info, buffer, index, data);
}

int32_t ProtoEx::Serialize(System::Object* message, ByteArray* buffer, int32_t index, BytesList*& data)
{
    return SerializeAs(message ? message->GetKeltoClass() : nullptr, message, buffer, index, data);
}

int32_t ProtoEx::Serialize(System::Object* message, BytesList*& data)
{
    // This buffer does not grow, so an encoding that needs more than 2048 bytes raises.
    return Serialize(message, ByteArray::New(kDefaultBufferSize), 0, data);
}

int32_t ProtoEx::InnerSerialize(System::Object* message, MessageInfo* info, ByteArray* buffer, int32_t index,
                                BytesList*& data)
{
    if (data == nullptr)
        data = Kelto::New<BytesList>();
    ProtoExFieldDesc* md = info->messageDesc;
    ProtoExTag* tag = ProtoExTag::Create(info->protoExID, md->explicitType, md->format, md->fieldID);
    ProtoExSchema* schema = ProtoExSchemaFactory::INS()->Produce(tag, md);
    int32_t n = ProtoExHelper::WriteExTag(tag, buffer, index);
    // Added before the schema adds its body, because list order is wire order. With index 0, a
    // 2-byte tag and a 6-byte body, the segments are (0, 2) and (2, 6), and 8 is returned.
    data->Add(buffer, index, n);
    return n + schema->Serialize(tag, message, data, buffer, index + n);
}

int32_t ProtoEx::SerializeInterpreted(System::Object* message, ByteArray* buffer, int32_t index, BytesList*& data)
{
    // Raises a per-thread count until the return expression has finished, so nested messages skip
    // their codecs too.
    ProtoExInterpretedScope interpreted;
    return Serialize(message, buffer, index, data);
}

int32_t ProtoEx::DeserializeInterpreted(ByteArray* data, int32_t index, System::Object*& result)
{
    ProtoExInterpretedScope interpreted;
    return Deserialize(data, index, result);
}

int32_t ProtoEx::Deserialize(ByteArray* data, int32_t index, System::Object*& result)
{
    return DeserializeAs(System::Object::KeltoStaticClass(), data, index, nullptr, result);
}

int32_t ProtoEx::Deserialize(ByteArray* data, int32_t index, System::Object* target, System::Object*& result)
{
    return DeserializeAs(System::Object::KeltoStaticClass(), data, index, target, result);
}

int32_t ProtoEx::DeserializeAs(Kelto::ScriptClass* type, ByteArray* data, int32_t index, System::Object* target,
                               System::Object*& result)
{
    ProtoExTag* tag = nullptr;
    int32_t n = ProtoExHelper::ReadExTag(data, index, tag);
    // Must precede Produce, which hands out number and text schemas for raw kinds without
    // consulting the registry.
    if (!MessageMapping::Has(tag->id))
        Kelto::Raise<System::NotSupportedException>("No message class is registered for " + DescribeForMessage(tag->id));
    // A kept target is written in place: it must be of the requested class
    // before anything is stored into it (and the message schema refuses a
    // target of another class than the one named on the wire).
    if (target != nullptr && !Kelto::IsSubclassOf(target->GetKeltoClass(), type))
        Kelto::Raise<System::InvalidCastException>("The target is not of the requested class");
    // There is no member descriptor at top level, so a tag that does not write its type is refused
    // here.
    ProtoExSchema* schema = ProtoExSchemaFactory::INS()->Produce(tag, nullptr);
    System::Object* value = target;
    Kelto::BulkLoadScope bulk(static_cast<size_t>(data->m_Length - index));
    int32_t m = schema->Deserialize(tag, data, index + n, value);
    if (value != nullptr && !Kelto::IsSubclassOf(value->GetKeltoClass(), type))
        Kelto::Raise<System::InvalidCastException>("The decoded message is not of the requested class");
    // Assigned last: if decoding raises, the caller's result is unchanged, though a given target
    // may already hold some decoded members.
    result = value;
    return n + m;
}
}  // namespace vask::core
