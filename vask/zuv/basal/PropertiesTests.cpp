/*
 * Covers the properties text from parsing to writing back, and the two format-filling helpers of
 * Strings. Each properties case builds one object from a whole text, then reads it through HasKey,
 * the typed getters, get_Keys and ToString, so an early line can affect what a later check sees.
 * Failures are compared by the class name that RaisedClass gives for the raised exception.
 */
#include <gtest/gtest.h>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/Strings.h"

using vask::zuv::basal::Properties;
using vask::zuv::basal::Strings;
using Kelto::testing::RaisedClass;
using Kelto::testing::S;

namespace
{
class PropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};
}  // namespace

TEST_F(PropertiesTest, LinesEntriesContinuationsAndComments)
{
    // The line ends \r\n, \r and \n are mixed on purpose. The line +>23 has no separator, so it
    // appends to the value before it: 1 becomes 123. The comment line would set a to 9 if it were
    // read as an entry.
    Properties* p = Kelto::New<Properties>(S("  a=1\r\n+>23\n# a=9\r"
                                             "b = two=2\n"
                                             "ignored line\n"
                                             "+>x=5\n"
                                             "flag= TRUE \n"
                                             "f=2.5e1"));
    EXPECT_EQ(p->GetInt(S("a"), -1), 123);
    EXPECT_EQ(p->GetText(S("b "), nullptr)->ToUTF8(), " two=2");  // key and value as they stand
    EXPECT_FALSE(p->HasKey(S("b")));
    EXPECT_TRUE(p->HasKey(S("+>x")));  // a separator makes a new entry, marker or not
    EXPECT_TRUE(p->GetBool(S("flag"), false));
    EXPECT_FLOAT_EQ(p->GetFloat(S("f"), 0), 25.0f);
    EXPECT_DOUBLE_EQ(p->GetDouble(S("f"), 0), 25.0);
    EXPECT_EQ(p->GetLong(S("missing"), 7), 7);

    auto keys = p->get_Keys();
    // The five are a, "b ", +>x, flag and f. The comment, the continuation and the line without a
    // separator make no entry.
    ASSERT_EQ(keys->get_Count(), 5);
    EXPECT_EQ(keys->get_Item(0)->ToUTF8(), "a");
    EXPECT_EQ(keys->get_Item(4)->ToUTF8(), "f");
    // The joined value is written as one line, so the text written back is not the text read:
    // comments, ignored lines and continuations are gone.
    EXPECT_EQ(p->ToString()->ToUTF8(), "a=123\nb = two=2\n+>x=5\nflag= TRUE \nf=2.5e1\n");

    p->SetPropertiesText(S("a=4"));  // earlier entries stay unless set again
    EXPECT_EQ(p->GetInt(S("a"), 0), 4);
    EXPECT_TRUE(p->HasKey(S("flag")));
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(PropertiesTest, PresentTextsThatDoNotConvertAreErrors)
{
    Properties* p = Kelto::New<Properties>(S("x=x\nbig=99999999999\nb=yes\nn= -12 "));
    EXPECT_EQ(RaisedClass([&] { p->GetInt(S("x"), 0); }), "FormatException");
    EXPECT_EQ(RaisedClass([&] { p->GetInt(S("big"), 0); }), "OverflowException");
    // 99999999999 is above the 32-bit maximum of 2147483647 but fits in 64 bits, so the same entry
    // fails one getter and passes the other.
    EXPECT_EQ(p->GetLong(S("big"), 0), 99999999999LL);
    EXPECT_EQ(RaisedClass([&] { p->GetBool(S("b"), false); }), "FormatException");
    EXPECT_EQ(RaisedClass([&] { p->GetDouble(S("x"), 0); }), "FormatException");
    // Blanks around a number are accepted, as they are around a boolean word.
    EXPECT_EQ(p->GetInt(S("n"), 0), -12);
    EXPECT_EQ(p->GetInt(S("absent"), 5), 5);
}

TEST_F(PropertiesTest, FormatByListAndReplace)
{
    auto* list = Kelto::New<System::Collections::Generic::List<System::Object*>>();
    EXPECT_EQ(Strings::FormatByList(S("{0}-{1}"), list)->ToUTF8(), "{0}-{1}");
    list->Add(Kelto::Box(int32_t{1}));
    list->Add(Kelto::Box(int32_t{2}));
    EXPECT_EQ(Strings::FormatByList(S("{0}-{1}"), list)->ToUTF8(), "1-2");
    // Two arguments allow the indices 0 and 1 only.
    EXPECT_EQ(RaisedClass([&] { Strings::FormatByList(S("{2}"), list); }), "FormatException");
    EXPECT_EQ(RaisedClass([&] { Strings::FormatByList(S("{0"), list); }), "FormatException");
    // Adds 2 to 10, which makes eleven arguments, one over the limit.
    for (int32_t i = 2; i < 11; ++i)
        list->Add(Kelto::Box(i));
    EXPECT_EQ(Strings::FormatByList(S("{0}-{1}"), list)->ToUTF8(), "{0}-{1}");

    auto* params = Kelto::New<System::Collections::Generic::Dictionary<System::String*, System::Object*>>();
    // The order of adding matters: $a first gives "$b and $b", and only then does $b become 7.
    params->Add(S("$a"), S("$b"));
    params->Add(S("$b"), Kelto::Box(int32_t{7}));
    EXPECT_EQ(Strings::Replace(S("$a and $b"), params)->ToUTF8(), "7 and 7");  // each applied to the last result
}
