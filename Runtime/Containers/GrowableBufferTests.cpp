/*
 * Appends 200 short pieces to one buffer and compares the result with a string built alongside,
 * then checks an empty append and Release.
 */
#include "Runtime/Containers/GrowableBuffer.h"

#include <gtest/gtest.h>

#include <string>

TEST(GrowableBuffer, AppendsKeepEarlierBytesAcrossGrowthAndReleaseFrees)
{
    GrowableBuffer buffer;
    EXPECT_EQ(buffer.GetData(), nullptr);
    std::string expected;
    // The pieces come to 690 bytes, so the capacity doubles from 64 to 1024 on the way.
    for (int i = 0; i < 200; ++i)
    {
        const std::string piece = std::to_string(i) + ",";
        ASSERT_TRUE(buffer.Append(piece.data(), piece.size()));
        expected += piece;
    }
    ASSERT_EQ(buffer.GetSize(), expected.size());
    EXPECT_GE(buffer.GetCapacity(), buffer.GetSize());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize()), expected);
    EXPECT_TRUE(buffer.Append(nullptr, 0));
    buffer.Release();
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetSize(), 0u);
}
