// One code path for writing a state on the sender and reading it on the
// receiver.
//
// Stateless mode sends every value in full. Delta mode (a new-state vector is
// given) compares each value with the previous state record and sends only a
// change bit for values that stayed; it records the new state for the next
// comparison. A record is the values in call order in the machine's own byte
// order (4 bytes a uint32 or float, 1 a uint8 or bool, 12 an identifier) and
// never travels. Reads never stop the sequence: a failed read clears ok and
// leaves the previous value, and the caller checks ok at the end. The new
// state may be the previous state's own vector: every slot is read before it
// is written, and a slot past the old end is never read, so a record can be
// brought up to date in place without a second buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Network/NetworkViewID.h"

class BitStream;
struct Quaternionf;
struct Vector3f;

// What scripts receive with a state, a call or an instantiation.
struct NetworkMessageInfo
{
    double timestamp = -1;  // seconds; -1 when the message carried none
    int sender = -1;        // player index
    NetworkViewID viewID;
};

class BitstreamPacker
{
public:
    BitstreamPacker(BitStream& stream, bool reading);
    BitstreamPacker(BitStream& stream, dynamic_array<uint8_t>* newState, const uint8_t* previousState,
                    size_t previousSize, bool reading);

    void Serialize(uint32_t& value);
    void Serialize(uint8_t& value);
    void Serialize(bool& value);
    void Serialize(float& value, float precision);
    void Serialize(NetworkViewID& value);
    void Serialize(Vector3f& value, float precision);
    void Serialize(Quaternionf& value, float precision);
    // Exactly size bytes, stateless only (the arrays of call arguments).
    void Serialize(uint8_t* bytes, size_t size);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    bool HasWritten() const { return m_Written; }
    bool IsOk() const { return m_Ok; }
    BitStream& GetStream() { return m_Stream; }
    // Bytes of the new state recorded so far.
    size_t GetRecordedSize() const { return m_NewPosition; }

private:
    bool IsDelta() const { return m_NewState != nullptr; }
    // The previous value of the next record slot (zero past the record's
    // end); the position moves on whether or not bytes were there.
    template <size_t kSize>
    void ReadPrevious(void* value);
    template <size_t kSize>
    void Record(const void* value);
    void RecordBytes(const void* value, size_t size);
    // The full value when there is no previous state; false in delta mode.
    template <class T>
    bool SerializeStateless(T& value);
    template <class T>
    void ReadChanged(T& value, const T& previous);
    template <class T>
    void SerializeExact(T& value);
    void SerializeFloat(float& value, float precision);
    // A vector's or rotation's floats, in order.
    template <size_t kCount>
    void SerializeFloats(float (&values)[kCount], float precision);

    BitStream& m_Stream;
    bool m_Reading;
    size_t m_PreviousPosition = 0;
    const uint8_t* m_PreviousState = nullptr;
    size_t m_PreviousSize = 0;
    dynamic_array<uint8_t>* m_NewState = nullptr;
    size_t m_NewPosition = 0;
    bool m_Written = false;
    bool m_Ok = true;
};
