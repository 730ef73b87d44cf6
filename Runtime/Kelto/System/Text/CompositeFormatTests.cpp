/*
 * Checks FormatComposite from outside: the grammar it accepts, the formats it refuses and its
 * treatment of argument text as plain data. The Format helper turns C strings and a list of
 * objects into the call and returns UTF-8 to compare.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace
{
class CompositeFormatTest : public ::testing::Test
{
protected:
    // The runtime has to be up before a test can box a value or make a string.
    void SetUp() override { Kelto::Initialize(); }
};

std::string Format(const char* format, std::initializer_list<System::Object*> args)
{
    return Kelto::FormatComposite(Kelto::Str(format), args.begin(), static_cast<int32_t>(args.size()))->ToUTF8();
}

TEST_F(CompositeFormatTest, PlaceholdersTakeIndexWidthAndNumberFormat)
{
    System::Object* half = Kelto::Box(0.5f);
    System::Object* seven = Kelto::Box(int32_t{7});
    System::Object* text = Kelto::Str("ab");
    struct Case
    {
        const char* format;
        const char* expected;
    } cases[] = {
        {"({0}, {1})", "(0.5, 7)"},
        {"{1}{0}{1}", "70.57"},
        {"{0:F1}|{0:F3}|{1:D3}", "0.5|0.500|007"},
        {"[{2,4}][{2,-4}][{1,3:D2}]", "[  ab][ab  ][ 07]"},
        {"{{{0}}} }}{{", "{0.5} }{"},
        {"{3}", ""},
        {"{2 , 3 }", " ab"},
        {"no placeholders", "no placeholders"},
        {"", ""},
    };
    // All rows share four arguments, the last of them null, so "{3}" gives empty text. In
    // "{1,3:D2}" the number format runs first, 7 to "07", and the width then pads it to " 07".
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.format, {half, seven, text, nullptr}), c.expected) << c.format;
    EXPECT_EQ(Format("{0} {1} {2}", {Kelto::Box(2.5), Kelto::Box(true), Kelto::Box(char16_t{u'x'})}), "2.5 True x");
}

TEST_F(CompositeFormatTest, MalformedPlaceholdersRaiseFormatException)
{
    const char* bad[] = {"{", "}", "{0", "{x}", "{1}", "{-1}", "{0,}", "{0,x}", "{0:F{1}}", "a { b",
                         "{0,1000001}", "{99999999999}"};
    // One argument is passed, so "{1}" is the first index out of range.
    for (const char* format : bad)
        EXPECT_EQ(Kelto::testing::RaisedClass([&] { Format(format, {Kelto::Box(1.0f)}); }), "FormatException") << format;
    // The limit is inclusive: this width is accepted, while 1000001 in the list above raises.
    EXPECT_EQ(Format("{0,1000000}", {Kelto::Str("")}).size(), 1000000u);
    EXPECT_EQ(Kelto::testing::RaisedClass([] { Kelto::FormatComposite(nullptr, nullptr, 0); }), "ArgumentNullException");
}

TEST_F(CompositeFormatTest, ArgumentTextIsNeverReadAsFormat)
{
    EXPECT_EQ(Format("{0}", {Kelto::Str("{1} %s {{")}), "{1} %s {{");
}
}  // namespace
