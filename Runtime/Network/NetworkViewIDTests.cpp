/*
 * Pins down the wire forms of view identifiers and the batch arithmetic of the allocator. The
 * identifier tests write and read through a BitStream at the limits of each form and with streams
 * one bit too short; the allocator tests play the server and the client role on separate objects,
 * with small numbers that can be checked by hand.
 */
#include <gtest/gtest.h>

#include "Platform/Native/NetTransport/BitStream.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"

TEST(NetworkViewID, CompactFormLengthsAndRoundTrips)
{
    struct Case
    {
        NetworkViewID id;
        size_t bits;
    };
    // The rows sit on both sides of the limits: 16383 is the last allocated number for 14 bits and
    // 16384 the first that needs 29. A length of 0 marks identifiers that no form can hold.
    const Case cases[] = {
        {NetworkViewID::Allocated(16383), 16},
        {NetworkViewID::Allocated(16384), 32},
        {NetworkViewID::Allocated((1u << 29) - 1), 32},
        {NetworkViewID::Allocated(1u << 29), 0},
        {NetworkViewID(15, 1023, NetworkViewID::kScene), 16},
        {NetworkViewID(16, 1023, NetworkViewID::kScene), 32},
        {NetworkViewID(0, 1024, NetworkViewID::kScene), 32},
        {NetworkViewID(32767, 16383, NetworkViewID::kScene), 32},
        {NetworkViewID(32768, 1, NetworkViewID::kScene), 0},
        {NetworkViewID(0, 16384, NetworkViewID::kScene), 0},
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        c.id.Write(stream);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.id.ToString();
        // Nothing was written, so there is nothing to read back.
        if (c.bits == 0)
            continue;
        NetworkViewID back;
        ASSERT_TRUE(back.Read(stream)) << c.id.ToString();
        EXPECT_EQ(back, c.id) << c.id.ToString();
        // Read must consume exactly what Write produced, or the next field in a message would be
        // read from the wrong bit.
        EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
    }
    // The short allocated form: the bits 0 and 1, then the raw field (the
    // low byte 0xbc, then the 6 high bits 0x2a).
    BitStream stream;
    NetworkViewID::Allocated(0x2abc).Write(stream);
    ASSERT_EQ(stream.GetNumberOfBytesUsed(), 2u);
    // 0x4000 | (0xbc << 6 = 0x2f00) | 0x2a makes 0x6f2a, which goes out high byte first.
    EXPECT_EQ(stream.GetData()[0], 0x6f);
    EXPECT_EQ(stream.GetData()[1], 0x2a);
}

TEST(NetworkViewID, ShortStreamsFailAllZeroAndTheWidestFormReadsAsNumberZero)
{
    BitStream stream;
    // One bit less than the shortest form.
    for (int i = 0; i < 15; ++i)
        stream.WriteBit(true);
    // Starts from a nonzero value to show that a failed Read clears the old identifier.
    NetworkViewID id = NetworkViewID::Allocated(5);
    EXPECT_FALSE(id.Read(stream));
    EXPECT_TRUE(id.IsZero());
    EXPECT_EQ(stream.GetReadOffset(), 0u);

    // 1, 0 announces 32 bits: 29 bits after the pair are too few.
    BitStream shortLong;
    shortLong.WriteBit(true);
    shortLong.WriteBit(false);
    shortLong.WriteRaw(0, 29);
    EXPECT_FALSE(id.Read(shortLong));
    EXPECT_TRUE(id.IsZero());

    BitStream widest;
    widest.WriteBit(true);
    widest.WriteBit(true);
    widest.WriteBit(true);  // allocated
    // With the three bits before it this makes 64, the least this form accepts. The value is
    // nonzero so that the expected number 0 shows the payload is not taken over.
    widest.WriteRaw(0x12345, 61);
    EXPECT_TRUE(id.Read(widest));
    EXPECT_EQ(id, NetworkViewID::Allocated(0));
    BitStream tooShort;
    tooShort.WriteBit(true);
    tooShort.WriteBit(true);
    // 63 bits in all: after the leading pair 61 are left, and 62 are needed.
    tooShort.WriteRaw(0, 61);
    EXPECT_FALSE(id.Read(tooShort));
}

TEST(NetworkViewID, TextForms)
{
    EXPECT_EQ(NetworkViewID(3, 7, NetworkViewID::kScene).ToString(), "SceneID: 7 Level Prefix: 3");
    EXPECT_EQ(NetworkViewID::Allocated(42).ToString(), "AllocatedID: 42");
    NetworkViewID id;
    // SetSceneID sets the prefix back to 0, so the prefix has to be replaced after it, not before.
    id.SetSceneID(9);
    id.ReplaceLevelPrefix(2);
    EXPECT_EQ(id, NetworkViewID(2, 9, NetworkViewID::kScene));
}

TEST(NetworkViewIDAllocator, ANewPlayerGetsTwoBatchesAndTheServerKnowsTheirOwner)
{
    // The constructor's defaults apply: batches of 50, a minimum of 100, and player 0 as the
    // server.
    NetworkViewIDAllocator server;
    const uint32_t count = server.GetInitialBatchCount();
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(server.AllocateBatch(1), 0u);
    EXPECT_EQ(server.AllocateBatch(1), 1u);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(0)), 1);
    // 99 / 50 = 1 is the last batch handed out; 100 / 50 = 2 lies past the end of the list and
    // gives -1.
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(99)), 1);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(100)), -1);
    EXPECT_EQ(server.FindOwner(NetworkViewID(0, 5, NetworkViewID::kScene)), 0);
}

TEST(NetworkViewIDAllocator, AClientOwnsWhatItReceivedAndDrawsFromItsRanges)
{
    NetworkViewIDAllocator client;
    client.Clear(50, 100, 0, 3);
    // Batch 4 covers 200 to 249, so 210 / 50 = 4 belongs to player 3, while 10 / 50 = 0 was never
    // received and falls to the server. The scene identifier 210 goes to the server without any
    // division.
    client.FeedAvailableBatchOnClient(4);
    EXPECT_EQ(client.FindOwner(NetworkViewID(0, 210, NetworkViewID::kScene)), 0);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(210)), 3);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(10)), 0);
    // 50 free numbers are below the minimum of 100 until a batch is asked for.
    EXPECT_TRUE(client.ShouldRequestBatch());
    client.AddRequestedBatch();
    EXPECT_FALSE(client.ShouldRequestBatch());
    NetworkViewID id;
    // Draws the whole range in ascending order, so that the next call finds nothing left.
    for (uint32_t expected = 200; expected < 250; ++expected)
    {
        ASSERT_TRUE(client.AllocateViewID(id));
        EXPECT_EQ(id, NetworkViewID::Allocated(expected));
    }
    EXPECT_FALSE(client.AllocateViewID(id));
    client.FeedAvailableBatchOnClient(7);
    // Feeding a batch does not lower the count of open requests; this separate call does.
    client.ReceivedRequestedBatch();
    EXPECT_EQ(client.GetBatchesRequested(), 0);
    ASSERT_TRUE(client.AllocateViewID(id));
    // The emptied first range is skipped and drawing goes on at 7 × 50 = 350.
    EXPECT_EQ(id, NetworkViewID::Allocated(350));
}

TEST(NetworkViewIDAllocator, ABatchSizeOfZeroFromAPeerNeverDivides)
{
    NetworkViewIDAllocator client;
    // Clear turns the size 0 into 1, so batch 3 covers the number 3 alone and 3 / 1 = 3 finds
    // player 1.
    client.Clear(0, 100, 0, 1);
    client.FeedAvailableBatchOnClient(3);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(3)), 1);
}
