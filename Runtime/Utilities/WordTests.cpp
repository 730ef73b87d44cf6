#include "Runtime/Utilities/Word.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(WordTest, NumericVersionPacksTheVersionText)
{
    struct Case
    {
        const char* text;
        uint32_t expected;
    };
    const Case cases[] = {
        {"4.6.2p3", 0x0462A003u},
        {"12.3.1b45", 0x12316045u},
        {"4.6", 0x04608000u},
        {"", 0u},
        {"2.6.1f3", 0x02618003u},
        {"5.0.0a12", 0x05004012u},
        {"3.5.7d123", 0x03572123u},
        {"4.6.2R1", 0x04628001u},
        {"4.", 0x04008000u},       // ends right after the point: release kind r
        {"4.6.", 0x04608000u},
        {"4", 0x04008000u},
        {"4.6.2x1", 0x04620001u},  // unknown release letter contributes nothing
        {"4.6.2p1234", 0x0462A123u},  // at most three build digits
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNumericVersion(c.text), c.expected) << '"' << c.text << '"';
}

TEST(WordTest, NumericVersionOfOddTextsStaysInsideTheText)
{
    // Each text sits in an exactly sized heap block so a read past its end is
    // caught by the address sanitizer.
    const char* texts[] = {"9", "99", ".", "..", "1.", "1..", "1.2.", "a.b.c", "\xff\xfe", "1.2.3", "1.2.3p"};
    for (const char* text : texts)
    {
        const size_t length = std::strlen(text);
        std::vector<char> exact(text, text + length);
        const uint32_t value = GetNumericVersion(std::string_view(exact.data(), exact.size()));
        EXPECT_EQ(value, GetNumericVersion(text)) << text;
    }
    EXPECT_GT(GetNumericVersion("4.6.2p3"), GetNumericVersion("4.6.2f3"));
    EXPECT_GT(GetNumericVersion("4.6.2f1"), GetNumericVersion("4.6.2b9"));
}

TEST(WordTest, SplitSkipsEmptyPiecesAndKeepsTheRestAsLastPiece)
{
    struct Case
    {
        const char* text;
        int maxParts;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a,,b,c", 3, {"a", "b", "c"}},
        {"a,,b,c", 0, {"a", "b", "c"}},
        {"a,,b,c", -1, {"a", "b", "c"}},
        {"a,,b,c", 2, {"a", ",b,c"}},
        {"a,,b,c", 1, {"a,,b,c"}},
        {",,", 0, {}},
        {"", 0, {}},
        {",a,", 0, {"a"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> parts;
        Split(c.text, ',', parts, c.maxParts);
        EXPECT_EQ(parts, c.expected) << '"' << c.text << "\" limit " << c.maxParts;
    }
    std::vector<LudraStr> engineParts{LudraStr("kept")};
    Split("x y\tz", " \t", engineParts);
    ASSERT_EQ(engineParts.size(), 4u);
    EXPECT_EQ(engineParts[0], "kept");
    EXPECT_EQ(engineParts[3], "z");
}

TEST(WordTest, ComparisonsAndPrefixes)
{
    EXPECT_LT(StrICmp("ABC", "abd"), 0);
    EXPECT_EQ(StrICmp("HeLLo", "hello"), 0);
    EXPECT_GT(StrCmp("abc", "ab"), 0);
    EXPECT_LT(StrCmp("ab", "abc"), 0);
    EXPECT_EQ(StrCmp("abc", "abc"), 0);
    EXPECT_GT(StrCmp("\xe9", "a"), 0);  // bytes compare as unsigned
    EXPECT_NE(StrICmp("[", "{"), 0);     // only letters are folded
    EXPECT_TRUE(BeginsWith("assets/tex", "assets"));
    EXPECT_TRUE(BeginsWith("abc", ""));
    EXPECT_FALSE(BeginsWith("ab", "abc"));
    EXPECT_EQ(ToLower("MiXed \xc3\x89"), "mixed \xc3\x89");
}

TEST(WordTest, FormattingAndJoining)
{
    EXPECT_EQ(Format("%s-%d", "a", 7), "a-7");
    const LudraStr longText = Format("%s", std::string(20000, 'x').c_str());
    EXPECT_EQ(longText.size(), static_cast<size_t>(kFormatBufferSize - 1));
    EXPECT_EQ(FormatString("%03d", 5), "005");
    EXPECT_EQ(Append(LudraStr("ab"), "cd"), "abcd");
    EXPECT_EQ(ConcatWithSeparator("", '/', "b"), "b");
    EXPECT_EQ(ConcatWithSeparator("a", '/', ""), "a");
    EXPECT_EQ(ConcatWithSeparator("a", ", ", "b"), "a, b");
}

TEST(WordTest, NumberParsingAndPrinting)
{
    int consumed = 0;
    EXPECT_FLOAT_EQ(SimpleStringToFloat("-12.5x", &consumed), -12.5f);
    EXPECT_EQ(consumed, 5);
    EXPECT_FLOAT_EQ(SimpleStringToFloat("+3", &consumed), 3.0f);
    EXPECT_EQ(consumed, 2);
    EXPECT_FLOAT_EQ(SimpleStringToFloat("0.125"), 0.125f);
    EXPECT_FLOAT_EQ(SimpleStringToFloat("1e5", &consumed), 1.0f);
    EXPECT_EQ(consumed, 1);
    EXPECT_FLOAT_EQ(SimpleStringToFloat("", &consumed), 0.0f);
    EXPECT_EQ(consumed, 0);

    EXPECT_EQ(StringToInt("  -42abc"), -42);
    EXPECT_EQ(StringToInt("17"), 17);
    EXPECT_EQ(StringToInt("x"), 0);
    EXPECT_EQ(StringToInt("99999999999999999999"), 2147483647);
    EXPECT_EQ(StringToInt("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(StringToInt("-99999999999"), -2147483647 - 1);
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToString(0), "0");
}

TEST(WordTest, HexTextRoundTripsAndShortTextStopsAtItsEnd)
{
    const uint8_t bytes[] = {0x00, 0x1f, 0xa0, 0xff};
    EXPECT_EQ(BytesToHexString(bytes, 4), "001fa0ff");

    uint8_t back[4] = {};
    HexStringToBytes("001FA0ff", 4, back);
    EXPECT_EQ(std::memcmp(back, bytes, 4), 0);

    // Three digits for four bytes: one and a half bytes come from the text,
    // the rest is zero, and nothing past the terminator is read.
    const char shortText[] = {'a', 'b', 'c', '\0'};
    std::vector<char> exact(shortText, shortText + sizeof(shortText));
    uint8_t out[4] = {9, 9, 9, 9};
    HexStringToBytes(exact.data(), 4, out);
    EXPECT_EQ(out[0], 0xab);
    EXPECT_EQ(out[1], 0xc0);
    EXPECT_EQ(out[2], 0x00);
    EXPECT_EQ(out[3], 0x00);
}
