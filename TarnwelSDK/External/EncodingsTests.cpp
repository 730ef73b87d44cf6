#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/External/Patterns.h"
#include "Tests/TarnwelSDK/TarnwelTestSupport.h"

using namespace tarnwel;

class EncodingsTest : public ::testing::Test
{
protected:
    void SetUp() override { tarnweltest::Install(); }
    void TearDown() override { TarnwelBuildSettings::Uninstall(); }
};

TEST_F(EncodingsTest, DigestsInTheirCases)
{
    EXPECT_EQ(MD5Util::md5(std::string("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MD5Util::md5ForData(std::string("abc")), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(NSStringEncode::md5(std::string("abc")), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(MD5Util::md5(std::string("abc\0def", 7)), MD5Util::md5(std::string("abc")));
    EXPECT_FALSE(MD5Util::md5(std::nullopt));
    EXPECT_FALSE(MD5Util::md5ForData(std::string()));
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("中文").size(), 64u);
    EXPECT_NE(Sha256Hex("中文"), Sha256Hex("中"));
}

TEST_F(EncodingsTest, TheSignatureWrapsTheElementsInTheSaltsHalves)
{
    EXPECT_EQ(NSStringEncodeUtil::hashParam({"a", "b"}), MD5Util::md5(std::string("qwer") + "ab" + "ty42"));
    EXPECT_NE(NSStringEncodeUtil::hashParam({"a", "b"}), NSStringEncodeUtil::hashParam({"b", "a"}));
    EXPECT_EQ(NSStringEncodeUtil::hashParam({}), MD5Util::md5(std::string("qwerty42")));
}

TEST_F(EncodingsTest, TheScramblerIsBase64OverItsAlphabetWithTheMiddleSwapped)
{
    // One byte 'A' (0x41): ~0x41 ^ 'k' (0x6b) = 0xd5, + 0 -> 0xd5 = 110101 01(0000):
    // alphabet[53], alphabet[16], "==", then characters 0 and 2 swapped.
    std::string one = NSStringEncodeUtil::base64Encoding("A");
    std::string expected = {'=', tarnweltest::kAlphabet[16], tarnweltest::kAlphabet[53], '='};
    EXPECT_EQ(one, expected);
    EXPECT_EQ(NSStringEncodeUtil::base64Encoding(""), "");
    EXPECT_EQ(NSStringEncodeUtil::base64Encoding("hello world"), NSStringEncodeUtil::base64Encoding("hello world"));
    for (size_t n : {1u, 2u, 3u, 4u, 10u})
        EXPECT_EQ(NSStringEncodeUtil::base64Encoding(std::string(n, 'x')).size(), 4 * ((n + 2) / 3)) << n;
    for (char c : NSStringEncodeUtil::base64Encoding("every byte \x01\xff"))
        EXPECT_TRUE(c == '=' || std::string(tarnweltest::kAlphabet).find(c) != std::string::npos);
}

TEST_F(EncodingsTest, DesRoundTripsWithTheFirstEightKeyBytes)
{
    auto eight = DESEncrypt("12345678", std::string("secret"));
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->size(), 16u);
    EXPECT_EQ(DESEncrypt("123", std::string("secret"))->size(), 8u);
    EXPECT_EQ(DESDecrypt(*eight, std::string("secret")), "12345678");
    EXPECT_EQ(DESEncrypt("data", std::string("longkey1-rest")), DESEncrypt("data", std::string("longkey1")));
    EXPECT_FALSE(DESEncrypt("", std::string("k")));
    EXPECT_FALSE(DESEncrypt("x", std::string()));
    EXPECT_FALSE(DESDecrypt("not a block", std::string("secret")));
}

TEST_F(EncodingsTest, EscapesAndBase64Forms)
{
    EXPECT_EQ(NSStringEncode::HTMLEscapeString("<b>"), "&lt;b&gt;");
    EXPECT_EQ(NSStringEncode::HTMLEntityString("&amp;quot;"), "&quot;");
    EXPECT_EQ(NSStringEncode::HTMLEntityString("&LT;x&Nbsp;"), "<x ");
    EXPECT_EQ(NSStringEncode::xmlEncodeString("<a href=\"x\">'&'"), "&lt;a href=&quot;x&quot;&gt;&#x27;&amp;&#x27;");
    EXPECT_EQ(NSStringEncode::URLEncodedString(std::string("a b&c~é")), "a%20b%26c~%C3%A9");
    EXPECT_EQ(NSStringEncode::URLDecodedString(std::string("a+b%26%C3%A9")), "a b&é");
    EXPECT_FALSE(NSStringEncode::URLDecodedString(std::string("100%")));
    EXPECT_FALSE(NSStringEncode::URLDecodedString(std::string("%zz")));
    EXPECT_EQ(NSStringEncode::base64Encoding("\xfb\xff"), "-_8=");
    EXPECT_EQ(NSStringBase64::base64String(std::string(49, 'a'))->find("\r\n"), 64u);
    EXPECT_FALSE(NSStringBase64::base64String(""));
    EXPECT_EQ(NSStringBase64::stringFromBase64String("aGV s\nbG8="), "hello");
    EXPECT_FALSE(NSStringBase64::stringFromBase64String("/w=="));
    EXPECT_EQ(NSStringEncode::trim(" \t x y \t\n"), "x y \t\n");
    EXPECT_EQ(NSStringEncode::trim("\u3000\u00a0答案 x\u3000 "), "答案 x");
    EXPECT_EQ(NSStringEncode::asciiCharLength("ab中文"), 6u);
    EXPECT_TRUE(NSStringEncode::isEmailAddress("a.b+c@mail.example.com"));
    EXPECT_FALSE(NSStringEncode::isEmailAddress("a@localhost"));
    EXPECT_EQ(NSStringEncode::timeString().size(), 14u);
}

TEST(PatternsTest, PossessiveQuantifiersAndCounts)
{
    EXPECT_TRUE(MatchesWhole("abc123", "^[a-zA-Z0-9]{6,16}+$"));
    EXPECT_FALSE(MatchesWhole("abc12", "^[a-zA-Z0-9]{6,16}+$"));
    EXPECT_EQ(CountMatches("a1b2", "[0-9]"), 2u);
    EXPECT_FALSE(MatchesWhole("x", "("));  // refused by ICU: matches nothing
}

TEST(BuildSettingsTest, RefusesValuesThatCannotServeAndRoundTripsItsFile)
{
    TarnwelBuildSettings good = tarnweltest::Settings(8080);
    EXPECT_EQ(good.Problem(), "");
    TarnwelBuildSettings bad = good;
    bad.scramblerAlphabet[0] = '=';
    EXPECT_NE(bad.Problem(), "");
    bad = good;
    bad.scramblerAlphabet[1] = bad.scramblerAlphabet[0];
    EXPECT_NE(bad.Problem(), "");
    bad = good;
    bad.baseURLString = "http://127.0.0.1:8080";
    EXPECT_NE(bad.Problem(), "");
    std::string why;
    EXPECT_FALSE(TarnwelBuildSettings::Install(bad, &why));
    EXPECT_FALSE(why.empty());

    good.scramblerKey = "a=b\\c\nd!";
    auto back = TarnwelBuildSettings::Parse(good.Format());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->scramblerKey, good.scramblerKey);
    EXPECT_EQ(back->httpsBaseURLString, good.httpsBaseURLString);
    std::string text = good.Format();
    EXPECT_FALSE(TarnwelBuildSettings::Parse(text.substr(0, text.size() - 1)));
    EXPECT_FALSE(TarnwelBuildSettings::Parse(text + "appKey=x\n"));
    EXPECT_FALSE(TarnwelBuildSettings::Parse("unknown=1\n"));

    std::string file = ::testing::TempDir() + "tarnwel-settings-" + std::to_string(::getpid());
    ASSERT_TRUE(TarnwelBuildSettings::WriteFile(file, good));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(TarnwelBuildSettings::ReadFile(file)->Format(), good.Format());
    std::remove(file.c_str());
    EXPECT_FALSE(TarnwelBuildSettings::ReadFile(file));
}

TEST(Utf8Test, AcceptsEveryWellFormedSequenceAndNothingElse)
{
    struct Case
    {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII text longer than a word", true},
        {"\xc2\x80\xdf\xbf", true},                  // two-byte ends
        {"\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80", true},  // U+0800, U+D7FF, U+E000
        {"ab\xe7\xb3\xbb\xe7\xbb\x9f" "abcdefghij", true},  // CJK between ASCII runs
        {"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", true},  // U+10000, U+10FFFF
        {"\xc0\xaf", false},                         // overlong slash
        {"\xc1\xbf", false},
        {"\xe0\x9f\xbf", false},                     // overlong three bytes
        {"\xed\xa0\x80", false},                     // a surrogate
        {"\xf0\x8f\xbf\xbf", false},                 // overlong four bytes
        {"\xf4\x90\x80\x80", false},                 // past U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\x80", false},                             // a lone continuation
        {"abcdefgh\xe7\xb3", false},                 // ends inside a sequence
        {"\xe7\x33\xbb", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tarnwel::IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}
