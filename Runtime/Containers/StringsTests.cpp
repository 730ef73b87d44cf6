/*
 * Checks the packed buffer of common strings, the table that finds texts in it, the
 * reference-counted ConstantString that points into it, and the UTF-16 string. The fixture sets
 * the table up before each of its tests and takes it down afterwards; the UTF-16 test runs without
 * it. Many expectations compare pointers instead of text, since they ask whether storage is
 * shared, borrowed or copied.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Containers/CommonStringBuffer.h"
#include "Runtime/Containers/CommonStringTable.h"
#include "Runtime/Containers/ConstantString.h"
#include "Runtime/Containers/UTF16String.h"

namespace
{
class StringsTest : public ::testing::Test
{
protected:
    void SetUp() override { CommonStringTable::StaticInitialize(); }
    void TearDown() override { CommonStringTable::StaticCleanup(); }
};
}

TEST_F(StringsTest, CommonBufferLayoutAndNamedPointers)
{
    using namespace Ludra::CommonString;
    EXPECT_STREQ(BufferBegin, "AABB");
    EXPECT_STREQ(gLiteral_unsigned_int, "unsigned int");
    EXPECT_STREQ(gLiteral_PPtr_Material, "PPtr<Material>");
    EXPECT_EQ(*gLiteralEmpty, '\0');
    EXPECT_EQ(gLiteralEmpty + 1, BufferEnd);
    // Stepping back from the final empty string over one name and its terminator must land on the
    // start of that name, so the entries are packed without gaps.
    EXPECT_STREQ(gLiteralEmpty - std::strlen("m_ScriptingClassIdentifier") - 1, "m_ScriptingClassIdentifier");
    int count = 0;
    for (const char* p = BufferBegin; p < BufferEnd; p += std::strlen(p) + 1)
        ++count;
    EXPECT_EQ(count, 100);  // 99 names and the empty string
    EXPECT_EQ(gLiteral_bool - BufferBegin, 76);
}

TEST_F(StringsTest, FindCommonString)
{
    CommonStringTable* table = GetCommonStringTable();
    ASSERT_NE(table, nullptr);
    const char* common = table->FindCommonString("int");
    EXPECT_EQ(common, Ludra::CommonString::gLiteral_int);
    EXPECT_EQ(table->FindCommonString(Ludra::CommonString::gLiteral_float), Ludra::CommonString::gLiteral_float);
    EXPECT_EQ(table->FindCommonString(""), Ludra::CommonString::gLiteralEmpty);
    // A prefix of the stored m_Name must not count as a match.
    EXPECT_EQ(table->FindCommonString("m_Nam"), nullptr);
    EXPECT_EQ(table->FindCommonString(nullptr), nullptr);
    EXPECT_EQ(CommonStringTable::Hash("a"), 97u);
    EXPECT_EQ(CommonStringTable::Hash("ab"), 97u * 16 + 98);
    // Bytes above 127 count as negative values.
    EXPECT_EQ(CommonStringTable::Hash("\xFF"), 0x0FFFFF0Fu);
    // TearDown calls StaticCleanup again after this, so a second call has to be harmless.
    CommonStringTable::StaticCleanup();
    EXPECT_EQ(GetCommonStringTable(), nullptr);
}

TEST_F(StringsTest, ConstantStringPointsIntoTheCommonBuffer)
{
    // A local array has its own address, so the match with the common buffer has to be made by
    // content.
    char text[] = "m_Name";
    ConstantString name(text, kMemAnimation);
    EXPECT_TRUE(name.IsCommonString());
    EXPECT_EQ(name.GetReferenceCount(), 0);
    ConstantString same(Ludra::CommonString::gLiteral_string, kMemFont);
    EXPECT_EQ(same.c_str(), Ludra::CommonString::gLiteral_string);
    name.cleanup();
    EXPECT_EQ(name.c_str(), nullptr);
    name.create_empty();
    EXPECT_EQ(name.c_str(), Ludra::CommonString::gLiteralEmpty);
}

TEST_F(StringsTest, SharedHeapBlockLivesUntilTheLastRelease)
{
    ConstantString first("PlayerShip", kMemAnimation);
    EXPECT_FALSE(first.IsCommonString());
    EXPECT_EQ(first.GetReferenceCount(), 1);
    EXPECT_EQ(first.GetHeapLabel(), kMemAnimation);
    ConstantString second;
    second = first;
    EXPECT_EQ(second.c_str(), first.c_str());
    EXPECT_EQ(first.GetReferenceCount(), 2);
    // Drops one of two owners; the block and its label stay for second.
    first.cleanup();
    EXPECT_STREQ(second.c_str(), "PlayerShip");
    EXPECT_EQ(second.GetReferenceCount(), 1);
    EXPECT_EQ(second.GetHeapLabel(), kMemAnimation);

    // Assigning a text from the string's own block keeps it readable.
    second.assign(second.c_str() + 6, kMemFont);
    // Offset 6 skipped Player; the old block had no other owner, so the text had to be copied
    // before its release.
    EXPECT_STREQ(second.c_str(), "Ship");
    EXPECT_EQ(second.GetHeapLabel(), kMemFont);
    // With a count of 1, releasing before sharing would free the very block being assigned.
    second = second;
    EXPECT_EQ(second.GetReferenceCount(), 1);
}

TEST_F(StringsTest, SharerCountNeverReachesTheLabelBits)
{
    ConstantString original("ManyOwners", kMemFont);
    // 65534 copies and the original make 65535 owners, the highest count 16 bits can hold.
    std::vector<ConstantString> copies(ConstantString::kMaxReferenceCount - 1, original);
    EXPECT_EQ(original.GetReferenceCount(), 0xFFFF);
    // One more owner would carry into the label bits, so this copy gets a block of its own with
    // the same text and label.
    ConstantString overflow(original);
    EXPECT_NE(overflow.c_str(), original.c_str());
    EXPECT_STREQ(overflow.c_str(), "ManyOwners");
    EXPECT_EQ(overflow.GetReferenceCount(), 1);
    EXPECT_EQ(overflow.GetHeapLabel(), kMemFont);
    EXPECT_EQ(original.GetHeapLabel(), kMemFont);
    copies.clear();
    EXPECT_EQ(original.GetReferenceCount(), 1);
}

TEST(UTF16String, ConvertsBorrowsAndCopies)
{
    // The literal is split because a and b are hex digits and would otherwise join the escape
    // before them. Five bytes become three units.
    UTF16String text("\xE2\x82\xAC" "ab");  // euro sign, 'a', 'b'
    EXPECT_EQ(text.length, 3);
    EXPECT_TRUE(text.owns);
    EXPECT_EQ(text.text[0], 0x20AC);
    EXPECT_EQ(text.text[2], 'b');

    UTF16String copy(text);
    EXPECT_NE(copy.text, text.text);
    EXPECT_EQ(copy.length, 3);
    EXPECT_EQ(copy.text[1], 'a');

    const UTF16 script[] = {'h', 'i'};
    copy.BorrowString(script, 2);
    EXPECT_EQ(copy.text, script);
    EXPECT_FALSE(copy.owns);
    text.BorrowString(script, 0);
    EXPECT_EQ(text.text, nullptr);
    EXPECT_EQ(text.length, 0);
    EXPECT_FALSE(text.owns);

    UTF16String bad("\xED\xA0\x80");  // an encoded surrogate
    EXPECT_EQ(bad.length, 0);
    // Nothing was converted, but the buffer was allocated before the conversion and is still
    // owned.
    EXPECT_TRUE(bad.owns);
    UTF16String empty("");
    EXPECT_EQ(empty.text, nullptr);
    EXPECT_FALSE(empty.owns);
    UTF16String cut("a\xE2\x82");
    // The cut-off sequence after the letter a yields no unit.
    EXPECT_EQ(cut.length, 1);
}
