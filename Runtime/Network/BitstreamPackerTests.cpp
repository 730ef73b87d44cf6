/*
 * Checks the packer by running one State through it as sender and as receiver, without a network.
 * The stateless tests write a stream and read it back. The delta tests that send a State go
 * through Sender, which owns the stream and the last record, so a test can make several sends in a
 * row and then read what the latest one left. The expected sizes and bit positions follow from the
 * call order in State::Serialize, so a change there moves them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/Native/NetTransport/BitStream.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkViewID.h"

namespace
{
// The values one state holds, serialized in one order on both sides.
struct State
{
    uint32_t count = 0;
    uint8_t small = 0;
    bool flag = false;
    float speed = 0;
    NetworkViewID id;
    Vector3f position;

    // The call order is the format: a reader with another order would take one value's bits for
    // another's. Speed's precision of 0.01 is the limit that the small-step test stays under at
    // first.
    void Serialize(BitstreamPacker& packer)
    {
        packer.Serialize(count);
        packer.Serialize(small);
        packer.Serialize(flag);
        packer.Serialize(speed, 0.01f);
        packer.Serialize(id);
        packer.Serialize(position, 0.00001f);
    }
};

// One delta send: packs the state against the last sent record and keeps
// the new record.
struct Sender
{
    BitStream stream;
    dynamic_array<uint8_t> last;
    // The state is a copy since the packer takes its values by non-const reference. Each call
    // resets the stream, so afterwards it holds this send alone.
    bool Send(State state)
    {
        stream.Reset();
        dynamic_array<uint8_t> next;
        BitstreamPacker packer(stream, &next, last.data(), last.size(), false);
        state.Serialize(packer);
        // With nothing written the old record stays the base. On a first send of zeros it stays
        // empty, and missing slots compare as zero.
        if (packer.HasWritten())
            last = next;
        return packer.HasWritten();
    }
};
}

TEST(BitstreamPacker, StatelessRoundTripAndShortReadsClearOk)
{
    State sent;
    sent.count = 70000;
    sent.small = 200;
    sent.flag = true;
    sent.speed = -2.5f;
    sent.id = NetworkViewID::Allocated(77);
    sent.position = Vector3f(1, 2, 3);
    BitStream stream;
    BitstreamPacker writer(stream, false);
    sent.Serialize(writer);
    EXPECT_TRUE(writer.HasWritten());
    // 185 bits: the identifier takes 16 on the wire here, though a record keeps 12 bytes for it.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 32u + 8 + 1 + 32 + 16 + 96);

    State got;
    BitstreamPacker reader(stream, true);
    got.Serialize(reader);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(got.count, sent.count);
    EXPECT_EQ(got.small, sent.small);
    EXPECT_EQ(got.flag, sent.flag);
    EXPECT_EQ(got.speed, sent.speed);
    EXPECT_EQ(got.id, sent.id);
    EXPECT_EQ(got.position, sent.position);

    // Four bytes hold count's 32 bits exactly, so the next read, small, is the first to fail. What
    // was read before the failure stays, hence count is still 70000.
    BitStream cut(stream.GetData(), 4);
    BitstreamPacker shortReader(cut, true);
    State partial;
    partial.Serialize(shortReader);
    EXPECT_FALSE(shortReader.IsOk());
    EXPECT_EQ(partial.count, 70000u);
}

TEST(BitstreamPacker, SmallFloatStepsAddUpUntilTheyPassThePrecision)
{
    Sender sender;
    State state;
    sender.Send(state);
    state.speed = 0.009f;
    EXPECT_FALSE(sender.Send(state));
    // Compared with the last sent 0, not with 0.009: 0.018 passes 0.01 although each step was only
    // 0.009. Comparing with the value of the previous call would let a slow drift go unsent.
    state.speed = 0.018f;
    EXPECT_TRUE(sender.Send(state));
}

TEST(BitstreamPacker, AnUnchangedStateWritesOnlyChangeBitsAndTheBools)
{
    Sender sender;
    State state;
    state.count = 5;
    state.flag = true;
    state.id = NetworkViewID::Allocated(3);
    ASSERT_TRUE(sender.Send(state));
    // HasWritten is false though the stream holds bits: it tells whether a value changed, not
    // whether the stream is empty.
    EXPECT_FALSE(sender.Send(state));
    // count, small, speed, id, x, y, z: a change bit each; the bool its value.
    EXPECT_EQ(sender.stream.GetNumberOfBitsUsed(), 8u);
    bool bits[8];
    for (bool& bit : bits)
        sender.stream.ReadBit(bit);
    EXPECT_TRUE(bits[2]);
    EXPECT_FALSE(bits[0] || bits[1] || bits[3] || bits[4] || bits[5] || bits[6] || bits[7]);
}

TEST(BitstreamPacker, DeltaReadsAgainstAnEmptyPreviousStateStartFromZeros)
{
    Sender sender;
    State sent;
    sent.count = 9;
    sent.position = Vector3f(0, 4, 0);
    ASSERT_TRUE(sender.Send(sent));

    State got;
    // Values the receiver must not keep: x and z arrive as unchanged, which here means equal to
    // the missing record's zero, not to the 8 in got.
    got.count = 1234;
    got.position = Vector3f(8, 8, 8);
    dynamic_array<uint8_t> received;
    BitstreamPacker reader(sender.stream, &received, nullptr, 0, true);
    got.Serialize(reader);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(got.count, 9u);
    EXPECT_EQ(got.position, Vector3f(0, 4, 0));
    EXPECT_EQ(received.size(), size_t(4 + 1 + 1 + 4 + 12 + 12));

    // The next update reads against what was received.
    sent.count = 10;
    ASSERT_TRUE(sender.Send(sent));
    dynamic_array<uint8_t> next;
    BitstreamPacker update(sender.stream, &next, received.data(), received.size(), true);
    State again = got;
    again.Serialize(update);
    EXPECT_TRUE(update.IsOk());
    EXPECT_EQ(again.count, 10u);
    EXPECT_EQ(again.position, Vector3f(0, 4, 0));
}

TEST(BitstreamPacker, AChangedBoolAloneCountsAsWritten)
{
    Sender sender;
    State state;
    // All zeros against an empty record: nothing to send.
    EXPECT_FALSE(sender.Send(state));
    state.flag = true;
    EXPECT_TRUE(sender.Send(state));
    // The bool's bit goes out as 1 again, but it equals the record, so nothing counts as written.
    EXPECT_FALSE(sender.Send(state));
}

TEST(BitstreamPacker, ByteBlocksAreCopiedExactly)
{
    BitStream stream;
    // One leading bit makes the block start at bit 1 instead of on a byte boundary.
    stream.WriteBit(true);
    uint8_t bytes[5] = {1, 2, 3, 4, 5};
    BitstreamPacker writer(stream, false);
    writer.Serialize(bytes, sizeof(bytes));
    bool bit;
    stream.ReadBit(bit);
    uint8_t back[5] = {};
    BitstreamPacker reader(stream, true);
    reader.Serialize(back, sizeof(back));
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(0, std::memcmp(back, bytes, 5));
    // The stream's 41 bits are used up, so one more byte finds nothing to read and clears ok.
    reader.Serialize(back, 1);
    EXPECT_FALSE(reader.IsOk());
}

// A vector and a rotation sent against a record that holds them, the record
// updated in place, at an odd bit position: per float a change bit, then the
// value when it moved past the precision, exactly as one float at a time.
TEST(BitstreamPacker, DeltaVectorsAndRotationsWriteTheirChangeBitsInOrder)
{
    BitStream stream;
    dynamic_array<uint8_t> record;
    {
        BitstreamPacker first(stream, &record, nullptr, 0, false);
        Vector3f position(1, 2, 3);
        Quaternionf rotation(0, 0, 0, 1);
        first.Serialize(position, 0.001f);
        first.Serialize(rotation, 0.001f);
    }
    stream.Reset();
    for (bool bit : {true, false, true})
        stream.WriteBit(bit);
    BitstreamPacker packer(stream, &record, record.data(), record.size(), false);
    // x moves by 0.0005, under the precision, y from 2 to 5 and z not at all. Each rotation float
    // moves by 0.5.
    Vector3f position(1.0005f, 5, 3);
    Quaternionf rotation(0.5f, -0.5f, 0.5f, 0.5f);
    packer.Serialize(position, 0.001f);
    packer.Serialize(rotation, 0.001f);
    EXPECT_TRUE(packer.HasWritten());

    BitStream expected;
    // Three lead bits, then x unchanged and y changed. The whole stream comes to 3 + 1 + 33 + 1 +
    // 4 * 33 = 170 bits.
    for (bool bit : {true, false, true, false, true})
        expected.WriteBit(bit);
    expected.WriteFloat(5);
    expected.WriteBit(false);
    for (float v : {0.5f, -0.5f, 0.5f, 0.5f})
    {
        expected.WriteBit(true);
        expected.WriteFloat(v);
    }
    ASSERT_EQ(stream.GetNumberOfBitsUsed(), expected.GetNumberOfBitsUsed());
    EXPECT_EQ(std::memcmp(stream.GetData(), expected.GetData(), expected.GetNumberOfBytesUsed()), 0);
    // The record keeps the last value sent: x stays 1 until it moves by more.
    ASSERT_EQ(packer.GetRecordedSize(), size_t(28));
    float kept[7];
    std::memcpy(kept, record.data(), sizeof(kept));
    const float want[7] = {1, 5, 3, 0.5f, -0.5f, 0.5f, 0.5f};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(kept[i], want[i]) << i;
}
