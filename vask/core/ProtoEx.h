// Entry points of the tag-based format: an object of a registered class to
// bytes and back. The output is a list of segments that all point into the
// caller's scratch buffer, so a length prefix stands in front of its content
// although it is written after it.
#pragma once

#include <cstdint>

#include "vask/core/ProtoExSchema.h"

namespace vask::core
{
class ProtoEx
{
public:
    static constexpr int32_t kDefaultBufferSize = 2048;

    // Encodes the message as an object of its run-time class; `data` is
    // created when null. ArgumentNullException for no message,
    // ArgumentException for an unregistered class, ArgumentOutOfRangeException
    // when the buffer is too small.
    static int32_t Serialize(System::Object* message, ByteArray* buffer, int32_t index, BytesList*& data);
    static int32_t Serialize(System::Object* message, BytesList*& data);
    // As an object of class T.
    template <class T>
    static int32_t Serialize(T* message, ByteArray* buffer, int32_t index, BytesList*& data)
    {
        return SerializeAs(Kelto::ClassOf<T>(), Kelto::ToObject(message), buffer, index, data);
    }
    template <class T>
    static int32_t Serialize(T* message, BytesList*& data)
    {
        return SerializeAs(Kelto::ClassOf<T>(), Kelto::ToObject(message), ByteArray::New(kDefaultBufferSize), 0,
                           data);
    }
    static int32_t InnerSerialize(System::Object* message, MessageInfo* info, ByteArray* buffer, int32_t index,
                                  BytesList*& data);
    // As Serialize and Deserialize, by the interpreter alone: the reference
    // that the classes' generated codecs are held to.
    static int32_t SerializeInterpreted(System::Object* message, ByteArray* buffer, int32_t index, BytesList*& data);
    static int32_t DeserializeInterpreted(ByteArray* data, int32_t index, System::Object*& result);

    // Decodes into a new object, or into `target` when given. The top-level
    // kind must be registered (NotSupportedException otherwise); a decoded
    // object of another class than T is an InvalidCastException.
    static int32_t Deserialize(ByteArray* data, int32_t index, System::Object*& result);
    static int32_t Deserialize(ByteArray* data, int32_t index, System::Object* target, System::Object*& result);
    template <class T>
    static int32_t Deserialize(ByteArray* data, int32_t index, T*& result)
    {
        return Deserialize<T>(data, index, nullptr, result);
    }
    template <class T>
    static int32_t Deserialize(ByteArray* data, int32_t index, T* target, T*& result)
    {
        System::Object* value = nullptr;
        int32_t n = DeserializeAs(Kelto::ClassOf<T>(), data, index, Kelto::ToObject(target), value);
        result = Kelto::ObjectCast<T>(value);
        return n;
    }

private:
    static int32_t SerializeAs(Kelto::ScriptClass* type, System::Object* message, ByteArray* buffer, int32_t index,
                               BytesList*& data);
    static int32_t DeserializeAs(Kelto::ScriptClass* type, ByteArray* data, int32_t index, System::Object* target,
                                 System::Object*& result);
};
}  // namespace vask::core
