#include "Runtime/Network/BitstreamPacker.h"

#include <cmath>
#include <cstring>

#include "Platform/Native/NetTransport/BitStream.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/NetworkViewID.h"

namespace
{
// The stateless form of each exactly compared kind.
void WriteFull(BitStream& stream, uint32_t value) { stream.Write32(value); }
void WriteFull(BitStream& stream, uint8_t value) { stream.Write8(value); }
void WriteFull(BitStream& stream, const NetworkViewID& value) { value.Write(stream); }
void WriteFull(BitStream& stream, bool value) { stream.WriteBit(value); }
void WriteFull(BitStream& stream, float value) { stream.WriteFloat(value); }
bool ReadFull(BitStream& stream, uint32_t& value) { return stream.Read32(value); }
bool ReadFull(BitStream& stream, uint8_t& value) { return stream.Read8(value); }
bool ReadFull(BitStream& stream, NetworkViewID& value) { return value.Read(stream); }
bool ReadFull(BitStream& stream, bool& value) { return stream.ReadBit(value); }
bool ReadFull(BitStream& stream, float& value) { return stream.ReadFloat(value); }

// An identifier's record is its three words.
struct IdRecord
{
    uint32_t prefix, id, type;
};
void ToRecord(const NetworkViewID& value, IdRecord& record)
{
    record = IdRecord{value.GetLevelPrefix(), value.GetIndex(), value.GetType()};
}
void ToRecord(uint32_t value, uint32_t& record) { record = value; }
void ToRecord(uint8_t value, uint8_t& record) { record = value; }
NetworkViewID FromRecord(const IdRecord& record) { return NetworkViewID(record.prefix, record.id, record.type); }
uint32_t FromRecord(uint32_t record) { return record; }
uint8_t FromRecord(uint8_t record) { return record; }

template <class T>
struct RecordOf
{
    using type = T;
};
template <>
struct RecordOf<NetworkViewID>
{
    using type = IdRecord;
};
}

BitstreamPacker::BitstreamPacker(BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading) {}

BitstreamPacker::BitstreamPacker(BitStream& stream, dynamic_array<uint8_t>* newState, const uint8_t* previousState,
                                 size_t previousSize, bool reading)
    : m_Stream(stream), m_Reading(reading), m_PreviousState(previousState),
      m_PreviousSize(previousState != nullptr ? previousSize : 0), m_NewState(newState)
{
}

// Forced inline with constant sizes: every value of a state passes here,
// and the tests' build inlines nothing by itself.
template <size_t kSize>
[[gnu::always_inline]] inline void BitstreamPacker::ReadPrevious(void* value)
{
    if (m_PreviousPosition + kSize <= m_PreviousSize)
        std::memcpy(value, m_PreviousState + m_PreviousPosition, kSize);
    else
        std::memset(value, 0, kSize);
    m_PreviousPosition += kSize;
}

template <size_t kSize>
[[gnu::always_inline]] inline void BitstreamPacker::Record(const void* value)
{
    if (m_NewState == nullptr)
        return;
    if (m_NewPosition + kSize > m_NewState->size())
        m_NewState->resize_uninitialized(m_NewPosition + kSize, true);
    std::memcpy(m_NewState->data() + m_NewPosition, value, kSize);
    m_NewPosition += kSize;
}

void BitstreamPacker::RecordBytes(const void* value, size_t size)
{
    if (m_NewState == nullptr)
        return;
    if (m_NewPosition + size > m_NewState->size())
        m_NewState->resize_uninitialized(m_NewPosition + size, true);
    std::memcpy(m_NewState->data() + m_NewPosition, value, size);
    m_NewPosition += size;
}

template <class T>
[[gnu::always_inline]] inline bool BitstreamPacker::SerializeStateless(T& value)
{
    if (IsDelta())
        return false;
    if (m_Reading)
        m_Ok = ReadFull(m_Stream, value) && m_Ok;
    else
    {
        WriteFull(m_Stream, value);
        m_Written = true;
    }
    return true;
}

// A change bit, then the full value when it is set; a read past the end
// keeps the previous value and clears ok.
template <class T>
[[gnu::always_inline]] inline void BitstreamPacker::ReadChanged(T& value, const T& previous)
{
    bool changed = false;
    if (!m_Stream.ReadBit(changed))
    {
        m_Ok = false;
        value = previous;
    }
    else if (!changed)
        value = previous;
    else if (!ReadFull(m_Stream, value))
    {
        m_Ok = false;
        value = previous;
    }
}

template <class T>
void BitstreamPacker::SerializeExact(T& value)
{
    using R = typename RecordOf<T>::type;
    if (SerializeStateless(value))
        return;
    R previousRecord;
    ReadPrevious<sizeof(R)>(&previousRecord);
    const T previous = FromRecord(previousRecord);
    if (m_Reading)
        ReadChanged(value, previous);
    else if (value == previous)
        m_Stream.WriteBit(false);
    else
    {
        m_Stream.WriteBit(true);
        WriteFull(m_Stream, value);
        m_Written = true;
    }
    R record;
    ToRecord(value, record);
    Record<sizeof(R)>(&record);
}

void BitstreamPacker::Serialize(uint32_t& value) { SerializeExact(value); }
void BitstreamPacker::Serialize(uint8_t& value) { SerializeExact(value); }
void BitstreamPacker::Serialize(NetworkViewID& value) { SerializeExact(value); }

void BitstreamPacker::Serialize(bool& value)
{
    if (SerializeStateless(value))
        return;
    uint8_t previous;
    ReadPrevious<1>(&previous);
    if (m_Reading)
    {
        // A bool is its own bit: there is no change bit to spare it.
        if (!m_Stream.ReadBit(value))
            m_Ok = false;
    }
    else
    {
        m_Stream.WriteBit(value);
        if (value != (previous != 0))
            m_Written = true;
    }
    const uint8_t record = value ? 1 : 0;
    Record<1>(&record);
}

// Inlined into the vector and rotation forms too: a transform's ten floats
// each took a call of their own.
[[gnu::always_inline]] inline void BitstreamPacker::SerializeFloat(float& value, float precision)
{
    if (SerializeStateless(value))
        return;
    float previous;
    ReadPrevious<sizeof(float)>(&previous);
    if (m_Reading)
    {
        ReadChanged(value, previous);
        Record<sizeof(float)>(&value);
        return;
    }
    // The record keeps the last value actually sent, so that small steps
    // add up until they pass the precision.
    if (std::fabs(value - previous) <= precision)
    {
        m_Stream.WriteBit(false);
        Record<sizeof(float)>(&previous);
        return;
    }
    m_Stream.WriteBit(true);
    m_Stream.WriteFloat(value);
    m_Written = true;
    Record<sizeof(float)>(&value);
}

void BitstreamPacker::Serialize(float& value, float precision)
{
    SerializeFloat(value, precision);
}

// Sending a delta whose previous record holds every one of the floats: the
// record's bounds are checked and its room made once for all of them, and
// the change bits and changed values go to the stream in as few writes as
// fit 56 bits, the same bits as one float at a time.
template <size_t kCount>
[[gnu::always_inline]] inline void BitstreamPacker::SerializeFloats(float (&values)[kCount], float precision)
{
    constexpr size_t kBytes = kCount * sizeof(float);
    if (m_Reading || !IsDelta() || m_PreviousPosition + kBytes > m_PreviousSize)
    {
        for (float& value : values)
            SerializeFloat(value, precision);
        return;
    }
    if (m_NewPosition + kBytes > m_NewState->size())
        m_NewState->resize_uninitialized(m_NewPosition + kBytes, true);
    // In place, a slot of the record is the same bytes as its previous
    // value: each is read before it is written.
    const uint8_t* previous = m_PreviousState + m_PreviousPosition;
    uint8_t* record = m_NewState->data() + m_NewPosition;
    uint64_t bits = 0;
    unsigned pending = 0;
    bool changed = false;
    for (size_t i = 0; i < kCount; ++i)
    {
        if (pending > 56 - 33)
        {
            m_Stream.WriteBits(bits, pending);
            bits = 0;
            pending = 0;
        }
        float before;
        std::memcpy(&before, previous + i * sizeof(float), sizeof(float));
        const float value = values[i];
        // The record keeps the last value actually sent, so that small
        // steps add up until they pass the precision.
        if (std::fabs(value - before) <= precision)
        {
            bits <<= 1;
            pending += 1;
            std::memcpy(record + i * sizeof(float), &before, sizeof(float));
            continue;
        }
        uint32_t pattern;
        std::memcpy(&pattern, &value, sizeof(pattern));
        bits = (bits << 33) | (uint64_t(1) << 32) | pattern;
        pending += 33;
        changed = true;
        std::memcpy(record + i * sizeof(float), &value, sizeof(float));
    }
    m_Stream.WriteBits(bits, pending);
    m_PreviousPosition += kBytes;
    m_NewPosition += kBytes;
    m_Written = m_Written || changed;
}

void BitstreamPacker::Serialize(Vector3f& value, float precision)
{
    float values[3] = {value.x, value.y, value.z};
    SerializeFloats(values, precision);
    value = Vector3f(values[0], values[1], values[2]);
}

void BitstreamPacker::Serialize(Quaternionf& value, float precision)
{
    float values[4] = {value.x, value.y, value.z, value.w};
    SerializeFloats(values, precision);
    value = Quaternionf(values[0], values[1], values[2], values[3]);
}

void BitstreamPacker::Serialize(uint8_t* bytes, size_t size)
{
    if (m_Reading)
        m_Ok = m_Stream.ReadBytes(bytes, size) && m_Ok;
    else
    {
        m_Stream.WriteBytes(bytes, size);
        m_Written = true;
    }
    if (IsDelta())
    {
        // Recorded so that the values after a block keep their slots.
        const int32_t length = int32_t(size);
        m_PreviousPosition += sizeof(length) + size;
        Record<sizeof(length)>(&length);
        RecordBytes(bytes, size);
    }
}
