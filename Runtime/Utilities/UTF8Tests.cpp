#include "Runtime/Utilities/UTF8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Utf8Case
{
    std::string bytes;
    bool ok;
    std::vector<UTF16> units;
};

// The whole-buffer conversion with an exactly sized target, so the sanitizer
// sees any write beyond what the caller must provide.
std::vector<UTF16> ToUtf16(const std::string& bytes, bool& ok)
{
    std::vector<char> source(bytes.begin(), bytes.end());
    std::vector<UTF16> target(bytes.size());
    int count = -1;
    ok = ConvertUTF8toUTF16(source.data(), static_cast<int>(source.size()), target.data(), count);
    target.resize(static_cast<size_t>(count));
    return target;
}
}

TEST(UTF8Test, WholeBufferUtf8ToUtf16)
{
    const Utf8Case cases[] = {
        {"abc", true, {'a', 'b', 'c'}},
        {"\xc3\xa9", true, {0x00E9}},
        {"\xe2\x82\xac", true, {0x20AC}},
        {"\xf0\x9f\x98\x80", true, {0xD83D, 0xDE00}},
        {"\xf4\x8f\xbf\xbf", true, {0xDBFF, 0xDFFF}},
        // Cut off inside a sequence: the characters before it.
        {"ab\xe2\x82", true, {'a', 'b'}},
        {"\xf0\x9f\x98", true, {}},
        // Illegal: encoded surrogate, overlong forms, stray trail bytes, lead bytes out of range.
        {"\xed\xa0\x80", false, {}},
        {"a\xc0\xaf", false, {}},
        {"\xc1\xbf", false, {}},
        {"\xe0\x9f\xbf", false, {}},
        {"\xf0\x8f\xbf\xbf", false, {}},
        {"\xf4\x90\x80\x80", false, {}},
        {"\xf5\x80\x80\x80", false, {}},
        {"x\x80y", false, {}},
        {"\xc3\x28", false, {}},
        {"\xf8\x88\x80\x80\x80", false, {}},
    };
    for (const Utf8Case& c : cases)
    {
        bool ok = false;
        const std::vector<UTF16> units = ToUtf16(c.bytes, ok);
        EXPECT_EQ(ok, c.ok) << testing::PrintToString(c.bytes);
        EXPECT_EQ(units, c.units) << testing::PrintToString(c.bytes);
    }
}

TEST(UTF8Test, StepwiseResultsAndStopPositions)
{
    // Both pointers are left at the start of the sequence that stopped the conversion.
    const std::string text = "a\xe2\x82\xac\xf0\x9f\x98\x80";
    const UTF8* begin = reinterpret_cast<const UTF8*>(text.data());
    const UTF8* end = begin + text.size();

    UTF16 small[3];
    const UTF8* source = begin;
    UTF16* target = small;
    // One unit left after 'a' and the euro sign: no room for the surrogate pair.
    EXPECT_EQ(ConvertUTF8toUTF16(&source, end, &target, small + 3, strictConversion), targetExhausted);
    EXPECT_EQ(source - begin, 4);
    EXPECT_EQ(target - small, 2);

    // Exactly two units left is room enough for the pair.
    UTF16 exact[4];
    source = begin;
    target = exact;
    EXPECT_EQ(ConvertUTF8toUTF16(&source, end, &target, exact + 4, strictConversion), conversionOK);
    EXPECT_EQ(target - exact, 4);
    EXPECT_EQ(exact[2], 0xD83D);

    const std::string bad = "ab\xed\xa0\x80";
    source = reinterpret_cast<const UTF8*>(bad.data());
    target = exact;
    EXPECT_EQ(ConvertUTF8toUTF16(&source, source + bad.size(), &target, exact + 4, lenientConversion),
              sourceIllegal);
    EXPECT_EQ(source - reinterpret_cast<const UTF8*>(bad.data()), 2);
    EXPECT_EQ(target - exact, 2);

    const std::string cut = "a\xe2\x82";
    source = reinterpret_cast<const UTF8*>(cut.data());
    target = exact;
    EXPECT_EQ(ConvertUTF8toUTF16(&source, source + cut.size(), &target, exact + 4, strictConversion),
              sourceExhausted);
    EXPECT_EQ(source - reinterpret_cast<const UTF8*>(cut.data()), 1);
}

TEST(UTF8Test, Utf16ToUtf8SurrogateHandling)
{
    struct Case
    {
        std::vector<UTF16> units;
        ConversionFlags flags;
        ConversionResult result;
        std::string bytes;
    };
    const Case cases[] = {
        {{'a', 0x00E9, 0x20AC}, strictConversion, conversionOK, "a\xc3\xa9\xe2\x82\xac"},
        {{0xD83D, 0xDE00}, strictConversion, conversionOK, "\xf0\x9f\x98\x80"},
        {{'a', 0xDC00}, strictConversion, sourceIllegal, "a"},
        {{'a', 0xD800, 'b'}, strictConversion, sourceIllegal, "a"},
        {{0xDC00}, lenientConversion, conversionOK, "\xed\xb0\x80"},
        {{0xD800, 'b'}, lenientConversion, conversionOK, "\xed\xa0\x80" "b"},
        // A high surrogate that ends the input is written as itself in both modes.
        {{'a', 0xD800}, strictConversion, conversionOK, "a\xed\xa0\x80"},
        {{'a', 0xD800}, lenientConversion, conversionOK, "a\xed\xa0\x80"},
    };
    for (const Case& c : cases)
    {
        UTF8 out[32];
        const UTF16* source = c.units.data();
        UTF8* target = out;
        EXPECT_EQ(ConvertUTF16toUTF8(&source, source + c.units.size(), &target, out + sizeof(out), c.flags),
                  c.result);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(target - out)), c.bytes);
    }

    // No room for the whole sequence: stop before it.
    const UTF16 euro[] = {'a', 0x20AC};
    UTF8 two[3];
    const UTF16* source = euro;
    UTF8* target = two;
    EXPECT_EQ(ConvertUTF16toUTF8(&source, euro + 2, &target, two + 3, strictConversion), targetExhausted);
    EXPECT_EQ(source - euro, 1);
    EXPECT_EQ(target - two, 1);
}

TEST(UTF8Test, WholeBufferRoundTrip)
{
    const std::string text = "h\xc3\xa9llo \xe2\x82\xac \xf0\x9f\x98\x80";
    bool ok = false;
    const std::vector<UTF16> units = ToUtf16(text, ok);
    ASSERT_TRUE(ok);
    std::vector<char> back(4 * units.size());
    int byteCount = -1;
    ASSERT_TRUE(ConvertUTF16toUTF8(units.data(), static_cast<int>(units.size()), back.data(), byteCount));
    EXPECT_EQ(std::string(back.data(), static_cast<size_t>(byteCount)), text);

    int count = -1;
    EXPECT_TRUE(ConvertUTF8toUTF16("", 0, nullptr, count));
    EXPECT_EQ(count, 0);
}
