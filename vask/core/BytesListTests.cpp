/*
 * Checks that a BytesList joins, counts and flattens segments of a shared array, and that refused
 * ranges leave its total at 0. Each test builds its own lists after the fixture has initialized
 * the runtime.
 */
#include <gtest/gtest.h>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/core/BytesList.h"

using vask::core::ByteArray;
using vask::core::BytesList;

namespace
{
class BytesListTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};

using Kelto::testing::RaisedClass;
}  // namespace

TEST_F(BytesListTest, SegmentsConcatenateInOrderWithoutCopying)
{
    ByteArray* a = ByteArray::New(6);
    for (int32_t i = 0; i < 6; ++i)
        a->Elements()[i] = static_cast<uint8_t>(i);
    BytesList* list = Kelto::New<BytesList>();
    list->Add(a, 4, 2);
    list->Add(a, 0, 2);
    list->Add(a, 2, 1);  // continues the last segment: joined
    list->Add(a, 0, 0);
    EXPECT_EQ(list->get_ByteCount(), 5);
    EXPECT_EQ(list->get_Count(), 2);
    a->Elements()[4] = 40;  // the list refers to the array
    ByteArray* out = list->ToByteArray();
    ASSERT_EQ(out->m_Length, 5);
    // The segments are now (4, 2) and (0, 3). They are read after the write of 40, so the first
    // byte is 40 and not 4.
    const uint8_t expected[] = {40, 5, 0, 1, 2};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(out->Elements()[i], expected[i]);

    BytesList* both = Kelto::New<BytesList>();
    both->Add(a, 5, 1);
    both->AddAll(list);
    both->AddAll(both);
    // One byte plus the 5 of list makes 6, and adding the list to itself makes 12. Byte 1 is a[4],
    // the start of the second segment.
    EXPECT_EQ(both->get_ByteCount(), 12);
    EXPECT_EQ(both->ToByteArray()->Elements()[1], 40);
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(BytesListTest, RangesOutsideTheArrayAreRefused)
{
    BytesList* list = Kelto::New<BytesList>();
    ByteArray* a = ByteArray::New(4);
    // The null test comes before the count is looked at, so an empty range does not excuse a
    // missing array.
    EXPECT_EQ(RaisedClass([&] { list->Add(nullptr, 0, 0); }), "ArgumentNullException");
    EXPECT_EQ(RaisedClass([&] { list->Add(a, 3, 2); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([&] { list->Add(a, -1, 1); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([&] { list->Add(a, 0, -1); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(list->get_ByteCount(), 0);
    EXPECT_EQ(list->ToByteArray()->m_Length, 0);
}
