#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/dtogen/Catalogue/DtoCatalogue.h"

using namespace dtogen;

namespace
{
// A block of 22 members (tags 100000, 100100, ...) and its slot list, the
// smallest table the reader accepts, with `classes` behind it.
std::string Table(const std::string& classes, const std::string& blockExtra = "")
{
    std::string block = "block\n", slots = "slots";
    for (int i = 0; i < 22; ++i)
    {
        block += "  _m" + std::to_string(i) + " int32 " + std::to_string(100000 + 100 * i) + "\n";
        slots += " _m" + std::to_string(i);
    }
    return "# a table\n" + block + blockExtra + slots + "\n\n" + classes;
}

std::string ErrorOf(const std::string& text)
{
    std::istringstream in(text);
    Catalogue c;
    std::string error;
    EXPECT_FALSE(ReadCatalogue(in, c, error)) << text;
    return error;
}
}  // namespace

TEST(DtoCatalogue, ReadsClassesMembersAndTheBlockInOrder)
{
    std::istringstream in(Table("class A 10\n  b int64 2\n  a list<B> 1\n\nclass B 11\n  list list<int32> 3\n"));
    Catalogue c;
    std::string error;
    ASSERT_TRUE(ReadCatalogue(in, c, error)) << error;
    ASSERT_EQ(c.classes.size(), 2u);
    EXPECT_EQ(c.classes[0].name, "A");
    EXPECT_EQ(c.classes[0].contract, 10);
    ASSERT_EQ(c.classes[0].members.size(), 2u);
    EXPECT_EQ(c.classes[0].members[0].name, "b");
    EXPECT_EQ(c.classes[0].members[1].type, "list<B>");
    EXPECT_EQ(c.classes[0].members[1].tag, 1);
    EXPECT_EQ(c.block.size(), 22u);
    EXPECT_EQ(c.slots.size(), 22u);
    EXPECT_EQ(ClassOfType("list<B>"), "B");
    EXPECT_EQ(ClassOfType("list<int64>"), "");
}

// The project's own catalogue reads cleanly: 145 classes.
TEST(DtoCatalogue, TheProjectsCatalogueReads)
{
    std::ifstream in(DTO_CATALOGUE);
    ASSERT_TRUE(in.good());
    Catalogue c;
    std::string error;
    ASSERT_TRUE(ReadCatalogue(in, c, error)) << error;
    EXPECT_EQ(c.classes.size(), 145u);
}

TEST(DtoCatalogue, RefusesWhatItCannotReadWithTheLine)
{
    struct Case
    {
        std::string table;
        std::string error;
    };
    const std::string ok = "class A 10\n";
    const Case cases[] = {
        {Table("class A 10\n  x int32\n"), "line 28: a member line is <name> <type> <tag>"},
        {Table("class A 10\n  x int32 0\n"), "line 28: bad tag \"0\""},
        {Table("class A 10\n  x int32 -3\n"), "line 28: bad tag \"-3\""},
        {Table("class A 10\n  x int32 2147483648\n"), "line 28: tag out of range: 2147483648"},
        {Table("class A 10\n  x int32 99999999999\n"), "line 28: bad tag \"99999999999\""},
        {Table("class A 10\n  x int32 0x10\n"), "line 28: bad tag \"0x10\""},
        {Table("class A 10\n  x map<int32> 1\n"), "line 28: bad type \"map<int32>\""},
        {Table("class A 10\n  x list<string> 1\n"), "line 28: a list holds int32, int64 or a message class, not \"string\""},
        {Table("class A 10\n  x list<list<A>> 1\n"), "line 28: a list holds int32, int64 or a message class, not \"list<A>\""},
        {Table("class A 10\n  9x int32 1\n"), "line 28: bad member name \"9x\""},
        {Table("class A 10\n  x Missing 1\n"), "line 28: type Missing names no class of the catalogue"},
        {Table("class A 10\n  x int32 1\n  y int32 1\n"), "line 29: A uses tag 1 twice"},
        {Table("class A 10\n  x int32 1\n  x int64 2\n"), "line 29: A declares x twice"},
        {Table("class A 10\n  x int32 100500\n"), "line 28: tag 100500 belongs to the alteration block"},
        {Table("class A 10\n  _x int32 1\n"), "line 28: an own member's name does not begin with an underscore"},
        {Table(ok + "class A 11\n"), "line 28: class A is listed twice"},
        {Table(ok + "class B 10\n"), "line 28: contract identifier 10 is taken"},
        {Table("class string 12\n"), "line 27: bad class name \"string\""},
        {Table("class A\n"), "line 27: cannot read \"class A\""},
        {Table("  x int32 1\n"), "line 27: a member outside a class or the block"},
        {Table("class A 10\tx\n"), "line 27: only printable ASCII and spaces are allowed"},
        {Table("class A 10\r\n"), "line 27: only printable ASCII and spaces are allowed"},
        {Table(ok + std::string(600, 'x') + "\n"), "line 28: line too long"},
        {Table(ok, "  _extra int32 102400\n"), "line 25: the alteration block has 22 members"},
        {Table(ok) + "block\n", "line 28: a second alteration block"},
        {"block\n  _a int32 100000\nslots _a\n", "line 3: cannot read \"slots _a\""},
        {"class A 10\n", "line 0: the alteration block must list 22 members"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.table), c.error) << c.table;
}

TEST(DtoCatalogue, RefusesABlockThatBreaksTheFamilysRules)
{
    std::string block = Table("");
    struct Case
    {
        std::string from, to, error;
    };
    const Case cases[] = {
        {"_m3 int32 100300", "m3 int32 100300", "an alteration member's name begins with one underscore"},
        {"_m3 int32 100300", "__m3 int32 100300", "an alteration member's name begins with one underscore"},
        {"_m3 int32 100300", "_m3 int32 99999", "an alteration member's tag lies from 100000 to 199999"},
        {"_m3 int32 100300", "_m3 int32 100200", "alteration member _m3 repeats a name or a tag"},
        {" _m21\n", " _m20\n", "line 0: the slot list must name every alteration member once"},
    };
    for (const Case& c : cases)
    {
        std::string t = block;
        size_t at = t.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        t.replace(at, c.from.size(), c.to);
        EXPECT_NE(ErrorOf(t).find(c.error), std::string::npos) << c.to << ": " << ErrorOf(t);
    }
}

TEST(DtoCatalogue, BoundsTheTable)
{
    std::string many;
    for (size_t i = 0; i <= kMaxClasses; ++i)
        many += "class C" + std::to_string(i) + " " + std::to_string(i + 1) + "\n";
    EXPECT_NE(ErrorOf(Table(many)).find("too many classes"), std::string::npos);
    std::string wide = "class A 10\n";
    for (size_t i = 0; i <= kMaxMembers; ++i)
        wide += "  m" + std::to_string(i) + " int32 " + std::to_string(i + 1) + "\n";
    EXPECT_NE(ErrorOf(Table(wide)).find("too many members"), std::string::npos);
    EXPECT_NE(ErrorOf(Table(std::string(kMaxLines + 1, '\n'))).find("the catalogue is too long"), std::string::npos);
}
