/*
 * Drives the picture-code panel, its parsing helpers and the confirm path with prepared replies.
 * The fixture saves a pending login, opens the code screen and returns its panel; the panel tests
 * answer request 1028, call the key handlers directly and read the fields, the sent requests and
 * the login parameters. The pending login and the parameters are shared state, so the test that
 * opens several screens resets them in between.
 */
#include <gtest/gtest.h>

#include "TarnwelSDK/Controller/Login/VerifiCodeController.h"
#include "TarnwelSDK/External/Encodings.h"
#include "Tests/TarnwelSDK/TarnwelLoginTestSupport.h"

using namespace tarnwel;

namespace
{
// Builds just enough of a PNG for its size to be read: signature, length 13, IHDR, both sides as
// big-endian 32-bit numbers and five filler bytes. A width of 120 becomes 00 00 00 78.
std::string Png(uint32_t width, uint32_t height)
{
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xFF);
    return bytes + std::string(5, '\0');
}
std::string B64(const std::string& bytes)
{
    return Base64Encode(bytes, kBase64Alphabet);
}
}  // namespace

class VerifiCodeViewTest : public TarnwelLoginTest
{
protected:
    // The platform's picture code for a login that asked for one.
    VerifiCodeView* OpenForLogin()
    {
        // The pending login goes in before the screen opens, and the short run lets the screen be
        // presented. Another screen, or none, yields null, which the tests assert on before using
        // the panel.
        ZQUtil::setVCodeTempUserPsd(Entry {{"username", "bob"}, {"password", "pw"}, {"emi", ""}});
        ZQPlatform::shared().ZQVerifiCode("https://channel.example/vcode?x=1");
        Run(0.1);
        auto* root = ZQPlatform::shared().rootViewController();
        auto* screen = dynamic_cast<VerifiCodeController*>(root->PresentedViewController());
        return screen != nullptr ? screen->verifiCodeView() : nullptr;
    }
};

// The picture's reply fills the eight character keys around the delete
// key; four picked characters resend the login with the code, other counts
// are refused and kept.
TEST_F(VerifiCodeViewTest, FourPickedCharactersResendTheLogin)
{
    VerifiCodeView* panel = OpenForLogin();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Frame(), (CGRect {15, 178, 290, 212}));
    ASSERT_FALSE(m_Sent.empty());
    EXPECT_EQ(m_Sent.back().tag, 1028);
    panel->inputText(panel->key(0));
    EXPECT_EQ(panel->textString(), "") << "keys are blank before the picture";

    // Nine characters arrive for eight keys. Key 2 deletes, so the third lands on key 3 and the
    // eighth, 荒, on key 8; the ninth gets no key.
    Reply(1028, R"({"msg_code":2000,"msg_desc":"ok","image":")" + B64(Png(100, 35)) +
                    R"(","selectionCode":"[天, 地, 玄, 黄, 宇, 宙, 洪, 荒, 日]"})");
    EXPECT_EQ(ImageSize(panel->verifiCodeImage()->image), (CGSize {100, 35}));
    EXPECT_EQ(panel->key(0)->TitleForState(UIControlStateNormal), "天");
    EXPECT_EQ(panel->key(1)->TitleForState(UIControlStateNormal), "地");
    EXPECT_EQ(panel->key(2)->TitleForState(UIControlStateNormal), "");
    EXPECT_EQ(panel->key(3)->TitleForState(UIControlStateNormal), "玄");
    EXPECT_EQ(panel->key(8)->TitleForState(UIControlStateNormal), "荒");

    NewTexts();
    panel->confirmTapped(nullptr);
    EXPECT_EQ(NewTexts(), std::vector<std::string> {"请输入验证码"});
    // Skipping the delete key makes the entry 天地玄黄宇, five characters and so one over kCodeLength.
    for (int key : {0, 1, 3, 4, 5})
        panel->inputText(panel->key(key));
    panel->confirmTapped(nullptr);
    EXPECT_EQ(NewTexts(), std::vector<std::string> {"验证码格式错误"});
    EXPECT_EQ(panel->vCodeTextfield()->Text(), "天地玄黄宇");
    EXPECT_FALSE(panel->vCodeTextfield()->BecomeFirstResponder()) << "no system keyboard";
    // Delete takes off one whole character, three UTF-8 bytes here; the four left count as 4
    // although they fill 12 bytes.
    panel->deleteText(panel->key(2));
    EXPECT_EQ(panel->vCodeTextfield()->Text(), "天地玄黄");
    panel->confirmTapped(nullptr);
    EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams.at("code"), "天地玄黄");
    EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams.at("password"), "pw");
    Run(3.1);
    ASSERT_EQ(m_Sent.back().tag, 1000);
    EXPECT_EQ(Parameter(m_Sent.back(), "vcode"), "天地玄黄");
    EXPECT_EQ(ZQPlatform::shared().rootViewController()->PresentedViewController(), nullptr);
}

// A refused or short reply changes nothing it should not; the refresh asks
// again and empties the entry.
TEST_F(VerifiCodeViewTest, AFailedOrShortReplyKeepsTheKeys)
{
    VerifiCodeView* panel = OpenForLogin();
    ASSERT_NE(panel, nullptr);
    Reply(1028, R"({"msg_code":2000,"msg_desc":"ok","selectionCode":"[a,b,c,d,e,f,g,h]"})");
    // Only the first reply may set the keys: this one has a failing msg_code, the next two
    // characters for eight keys. Either getting through would put q or z on key 0.
    Reply(1028, R"({"msg_code":1,"msg_desc":"x","selectionCode":"[q,q,q,q,q,q,q,q]"})");
    Reply(1028, R"({"msg_code":2000,"msg_desc":"ok","selectionCode":"[z, z]"})");
    EXPECT_EQ(panel->key(0)->TitleForState(UIControlStateNormal), "a");
    EXPECT_EQ(panel->key(8)->TitleForState(UIControlStateNormal), "h");
    panel->inputText(panel->key(0));
    const size_t before = m_Sent.size();
    panel->refreshVerifiCode(nullptr);
    EXPECT_EQ(m_Sent.size(), before + 1);
    EXPECT_EQ(panel->vCodeTextfield()->Text(), "");
    EXPECT_EQ(panel->textString(), "");
}

// Pictures: a PNG's or GIF's header gives the size; other data, damaged
// headers and data over the bound give none.
TEST(CaptchaPictureTest, OnlyKnownHeadersWithinTheBoundMakeAPicture)
{
    struct Case
    {
        std::string bytes;
        CGSize size;
        bool picture;
    };
    // The header is a valid 10 by 10, so only the length, one byte over the bound, can refuse this
    // one.
    std::string bigPng = Png(10, 10);
    bigPng.resize(kMaxCaptchaPictureBytes + 1, 'x');
    // GIF sides are 16-bit little-endian, so 50 00 20 00 reads as 80 by 32. Cutting the PNG to 20
    // bytes leaves its width but not its height.
    const Case cases[] = {
        {Png(120, 40), {120, 40}, true},
        {std::string("GIF89a") + std::string("\x50\x00\x20\x00", 4), {80, 32}, true},
        {Png(0, 40), {}, false},
        {Png(5000, 40), {}, false},
        {Png(120, 40).substr(0, 20), {}, false},
        {"not a picture", {}, false},
        {"", {}, false},
        {bigPng, {}, false},
    };
    for (const Case& c : cases)
    {
        std::shared_ptr<UIImage> image = CaptchaPictureFromBase64(B64(c.bytes));
        EXPECT_EQ(image != nullptr, c.picture) << c.bytes.size();
        EXPECT_EQ(ImageSize(image), c.size) << c.bytes.size();
    }
}

TEST(CaptchaPictureTest, KeyCharactersSkipTheListsPunctuation)
{
    EXPECT_EQ(CaptchaKeyCharacters("[a, 天, ,b]"), (std::vector<std::string> {"a", "天", "b"}));
    // FF starts no character and E5 A4 is a three-byte one cut short, so each of these bytes
    // becomes its own U+FFFD.
    EXPECT_EQ(CaptchaKeyCharacters("\xff[x\xe5\xa4"), (std::vector<std::string> {"\xEF\xBF\xBD", "x", "\xEF\xBF\xBD", "\xEF\xBF\xBD"}));
    EXPECT_TRUE(CaptchaKeyCharacters("[ , ]").empty());
}

// The confirmed code resends the pending login as it was made: a typed
// password as the password, a saved account's token as "emi"; with no
// pending login nothing is sent.
TEST_F(VerifiCodeViewTest, TheCodeResendsThePendingLoginAsItWasMade)
{
    struct Case
    {
        std::optional<Entry> pending;
        bool sent;
        std::string password, emi;  // as the login keeps them
    };
    // An empty password or token is kept as the text "nil", so one of the two carries a value in
    // each login sent.
    const Case cases[] = {
        {Entry {{"username", "bob"}, {"password", "pw"}, {"emi", ""}}, true, "pw", "nil"},
        {Entry {{"username", "bob"}, {"password", ""}, {"emi", "emi-1"}}, true, "nil", "emi-1"},
        {std::nullopt, false, "", ""},
    };
    for (const Case& c : cases)
    {
        ZQPlatform::ResetForTesting();
        // Parameters left from the case before would pass for a sent login, as an empty map is the
        // sign that nothing went out.
        TarnwelAPI::defaultTarnwelAPI().LoginParams.clear();
        ZQPlatform::shared().ZQVerifiCode("https://channel.example/vcode?x=1");
        Run(0.1);
        auto* screen =
            dynamic_cast<VerifiCodeController*>(ZQPlatform::shared().rootViewController()->PresentedViewController());
        ASSERT_NE(screen, nullptr);
        // Set with the screen already open, so the confirm has to read the pending login at that
        // moment. The direct call below goes past the panel and its length check.
        ZQUtil::setVCodeTempUserPsd(c.pending);
        screen->vcodeConfirm("abcd");
        const std::map<std::string, std::string>& params = TarnwelAPI::defaultTarnwelAPI().LoginParams;
        EXPECT_EQ(!params.empty(), c.sent) << c.password << "/" << c.emi;
        if (!c.sent)
            continue;
        EXPECT_EQ(params.at("username"), "bob");
        EXPECT_EQ(params.at("password"), c.password);
        EXPECT_EQ(params.at("emi"), c.emi);
        EXPECT_EQ(params.at("code"), "abcd");
    }
}
