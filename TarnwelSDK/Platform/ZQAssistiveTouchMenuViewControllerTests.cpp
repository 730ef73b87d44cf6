/*
 * Checks the menu that opens beside the assistive button in its two forms: the bubble with name,
 * level and a strip of entries, and the low bubble that shows a message. Each test puts its state
 * in place first (user, device, pictures, waiting messages) and then calls Open, because the menu
 * takes that state in as it loads and appears. Message traffic is played by hand: SentTags and
 * m_Sent show what was requested, and Reply answers a request by its tag. Every Open replaces the
 * menu before it, so a reference to an earlier menu must not be used afterwards.
 */
#include <gtest/gtest.h>

#include "Platform/Native/UIKit/WebView.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouchMenuViewController.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQMenuButton.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"

using namespace tarnwel;

namespace
{
// Support and trigger are pasted in as raw JSON, so a caller picks the type as well as the value:
// 2.5, false, or "1" with its own quotes. With the defaults the entry is one the menu keeps.
std::string MenuEntry(int action, const std::string& support = "1", const std::string& trigger = "1")
{
    return R"({"title":"t","action":)" + std::to_string(action) + R"(,"url":"https://127.0.0.1/x","support":)" +
           support + R"(,"trigger_point":)" + trigger + "}";
}
}  // namespace

// A menu made and shown as the platform does, for a logged-in player.
class ZQAssistiveTouchMenuTest : public TarnwelPlatformTest
{
protected:
    // The extra members replace the default name and grade rather than add to them, so a login
    // that passes only a grade has no username. The mid stays 9001, which the message test needs
    // for its cache key.
    void LogIn(const std::string& menus, const std::string& extra = R"("username":"ann","grade":"7")")
    {
        std::optional<JsonValue> reply =
            ParseJson(R"({"mid":"9001",)" + extra + R"(,"menus":[)" + menus + "]}").value;
        // A fatal assertion returns from LogIn only, not from the test that called it, so after
        // malformed JSON the test runs on without the new user.
        ASSERT_TRUE(reply);
        ZQPlatform::shared().setUserInformation(UserInfomation::userInfomationWithDictionary(&*reply));
    }
    ZQAssistiveTouchMenuViewController& Open(CGPoint origin, bool message = false)
    {
        // The new menu is built before the assignment destroys the old one, so for a moment both
        // exist.
        m_Menu = std::make_unique<ZQAssistiveTouchMenuViewController>();
        // The origin and the message switch have to be set before View(), which loads the view and
        // lays the bubble out from them.
        m_Menu->itemsPoint = origin;
        m_Menu->isShowMsg = message;
        m_Menu->View();
        // Nothing presents the menu here, so the appearance step, which builds the entries, is
        // called by hand.
        m_Menu->ViewDidAppear(false);
        return *m_Menu;
    }
    void TearDown() override
    {
        // The menu goes while the state set up by the base fixture is still there.
        m_Menu.reset();
        TarnwelPlatformTest::TearDown();
    }
    std::unique_ptr<ZQAssistiveTouchMenuViewController> m_Menu;
};

// Covers the left edge, the right edge, the middle and the bottom of a 320 x 568 screen. The
// bubble is 200 wide, so a centre of 133 puts it at 33 to 233, next to a button at the left edge;
// 320 - 133 mirrors that on the right. From the middle, at x 150, it counts as right-sided and is
// centred on the origin itself.
TEST_F(ZQAssistiveTouchMenuTest, TheBubbleSitsBesideTheButtonAndInsideTheScreen)
{
    LogIn(MenuEntry(1));
    struct Case
    {
        const char* system;
        CGPoint origin;
        CGPoint centre;
        bool left, up;
        float inset;
        const char* image;
    };
    // Vertically, an origin of 100 gives a centre of 138 on 8.0 but 118 on 7.1. At 520 the same
    // offset of 38 would put the lower edge at 558 + 37.5, past 568, so the centre stays at 520
    // and the bubble ends at 557.5.
    const Case cases[] = {
        {"8.0", {0, 100}, {133, 138}, true, true, 15, "tqx_float_menubg_leftup.png"},
        {"8.0", {285, 100}, {320 - 133, 138}, false, true, 5, "tqx_float_menubg_rightup.png"},
        {"8.0", {150, 100}, {150, 138}, false, true, 5, "tqx_float_menubg_rightup.png"},
        {"7.1", {0, 100}, {133, 118}, true, true, 15, "tqx_float_menubg_leftup.png"},
        // Near the bottom it moves up and points down.
        {"8.0", {0, 520}, {133, 520}, true, false, 15, "tqx_float_menubg_leftdown.png"},
    };
    for (const Case& c : cases)
    {
        UseDevice(c.system, UIUserInterfaceIdiomPhone, 320, 568);
        // The picture is registered under the exact name the case expects, so choosing another
        // side or direction shows up in the image checks at the end of the loop.
        UIImage::RegisterImage(std::string("TarnwelSDK.bundle/") + c.image, {40, 40});
        ZQAssistiveTouchMenuViewController& menu = Open(c.origin);
        EXPECT_EQ(menu.backgroundView()->center, c.centre) << c.origin.x << "," << c.origin.y;
        EXPECT_EQ(menu.IsLeft(), c.left);
        EXPECT_EQ(menu.IsUp(), c.up);
        EXPECT_EQ(menu.Inset(), c.inset);
        EXPECT_EQ(menu.backgroundView()->Frame().size(), (CGSize {200, 75}));
        // The content starts at the inset, which is wider on the left-sided bubble (15 against 5).
        EXPECT_EQ(menu.nameButton()->Frame().x, c.inset);
        ASSERT_NE(menu.backgroundView()->image, nullptr);
        EXPECT_EQ(menu.backgroundView()->image->Name(), std::string("TarnwelSDK.bundle/") + c.image);
    }
}

// Follows one menu through several message replies. Of the nine entries five stay, in the order
// they were sent, with actions 3, 3, 6, 1 and 1. Support 2.5 is read as 2 and false as 0, so both
// drop out, while the trigger point "1" in quotes is kept.
TEST_F(ZQAssistiveTouchMenuTest, KeptEntriesLineUpInTheStripAndTheMessagesEntryGetsTheBadge)
{
    UIImage::RegisterImage("TarnwelSDK.bundle/tqx_float_msgShow.png", {10, 10});
    // Skipped: not supported, or not for the assistant.
    LogIn(MenuEntry(3) + "," + MenuEntry(1, "0") + "," + MenuEntry(1, "1", "4") + "," + MenuEntry(1, "2.5") + "," +
          MenuEntry(3, "1", R"("1")") + "," + MenuEntry(6) + "," + MenuEntry(1, "false") + "," + MenuEntry(1) + "," +
          MenuEntry(1));
    ZQAssistiveTouchMenuViewController& menu = Open({0, 100});
    const std::vector<ZQMenuButton*>& entries = menu.bubbleArray();
    ASSERT_EQ(entries.size(), 5u);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i]->Frame(), (CGRect {36.0f * float(i), 0, 24, 36})) << i;
        // Tags start at 2 for the first kept entry and follow the kept order, so skipped entries
        // leave no gaps.
        EXPECT_EQ(entries[i]->tag, int(i) + 2);
        EXPECT_EQ(entries[i]->Superview(), menu.menuScroll());
    }
    // Five entries of 36 points make 180, which is wider than the 170 point strip, so the content
    // scrolls.
    EXPECT_EQ(menu.menuScroll()->contentSize, (CGSize {180, 36}));
    EXPECT_EQ(menu.menuScroll()->Frame().width, 170);
    EXPECT_EQ(entries[1]->action, 3);
    // Action 3 is the messages entry: it occurs twice among the kept ones, which gives the two
    // requests below.
    EXPECT_EQ(entries[2]->action, 6);
    // Two messages entries, two requests; the one badge goes on the first.
    ASSERT_EQ(SentTags(), (std::vector<int> {1035, 1035}));
    // Only "a" is unread, so the count is 1.
    Reply(1035, R"({"msg_code":2000,"msg_desc":"ok","msgs":[{"id":"a","read":"0"},{"id":"b","read":"1"}]})");
    ASSERT_NE(menu.msgNumimageView(), nullptr);
    EXPECT_EQ(menu.msgNumimageView()->Superview(), entries[0]);
    // The badge starts at 16 and is 10 wide, so it reaches 2 points past the 24 point button.
    EXPECT_EQ(menu.msgNumimageView()->Frame(), (CGRect {24 - 5 - 3, 2, 10, 10}));
    EXPECT_EQ(ZQUtil::readingMsgsCount(), 1u);
    // Once the list knows the message, it no longer counts; any read flag
    // but "1" is unread, as the poll has it (none, "" or "2" too).
    DiskCache::SharedCache().SetObject(DefaultsValue::TextList({"a"}), "9001_ZQMessageKeys");
    // "a" is now in the stored list under the user's mid, which leaves "c", "d" and "e" to count:
    // 3.
    menu.requestSysMsgs();
    Reply(1035, R"({"msg_code":2000,"msg_desc":"ok","msgs":[{"id":"a","read":"0"},{"id":"c"},{"id":"d","read":""},)"
                R"({"id":"e","read":"2"}]})");
    EXPECT_EQ(menu.msgNumimageView()->Superview(), entries[0]);
    EXPECT_EQ(ZQUtil::readingMsgsCount(), 3u);
    menu.requestSysMsgs();
    Reply(1035, R"({"msg_code":2000,"msg_desc":"ok","msgs":[{"id":"a","read":"0"},{"id":"b","read":"1"}]})");
    // With nothing left to count the badge is detached but not destroyed; the pointer is still
    // valid and can be attached again by a later reply.
    EXPECT_EQ(menu.msgNumimageView()->Superview(), nullptr);
    EXPECT_EQ(ZQUtil::readingMsgsCount(), 0u);
    // Shown again, the entries are not built twice.
    menu.ViewDidAppear(false);
    EXPECT_EQ(menu.bubbleArray().size(), 5u);

    // Both switches off: no request.
    m_Sent.clear();
    // The list of sent requests is emptied first, otherwise those of the first menu would still be
    // in it. Both switches must be off before Open, as the request goes out while the menu
    // appears.
    ZQUtil::setSysMsgTypeShow(false);
    ZQUtil::setActionMsgTypeShow(false);
    Open({0, 100});
    EXPECT_TRUE(m_Sent.empty());
}

// An entry's support and trigger point are the menu model's integer values,
// as the web container reads the same entries: each of these is kept.
TEST_F(ZQAssistiveTouchMenuTest, EntriesAreKeptByTheModelsIntegerValues)
{
    // The values read as integers: 1.5, true and " 1" all give support 1, "-1" gives -1 and "3
    // bits" gives 3. Those trigger points have their lowest bit set, as 1 does, while the 4
    // skipped in the test above does not.
    LogIn(MenuEntry(1, "1.5") + "," + MenuEntry(1, "true") + "," + MenuEntry(1, R"(" 1")") + "," +
          MenuEntry(1, "1", R"("-1")") + "," + MenuEntry(1, "1", R"("3 bits")"));
    EXPECT_EQ(Open({0, 100}).bubbleArray().size(), 5u);
}

// The bundle the SDK ships draws the bubble: its background between its
// caps, the logout button's backgrounds, the separator's line (which places
// the strip), an entry's placeholder icon and the message bubble's close
// button, which has its picture's size.
TEST_F(ZQAssistiveTouchMenuTest, TheShippedBundleDrawsTheBubble)
{
    CopyBundlePictures(LUDRA_SOURCE_ROOT "/TarnwelSDK/Resources/TarnwelSDK.bundle");
    LogIn(
        R"({"title":"t","action":1,"url":"https://127.0.0.1/x","support":1,"trigger_point":1,"pic":"https://cdn/i.png"})");
    // The two origins give the upward and the downward bubble, which use different pictures with
    // different least heights.
    for (bool up : {true, false})
    {
        ZQAssistiveTouchMenuViewController& menu = Open({0, up ? 100.0f : 520.0f});
        std::shared_ptr<UIImage> bubble = menu.backgroundView()->image;
        ASSERT_NE(bubble, nullptr) << up;
        EXPECT_EQ(bubble->Name(), up ? "TarnwelSDK.bundle/tqx_float_menubg_leftup.png"
                                     : "TarnwelSDK.bundle/tqx_float_menubg_leftdown.png");
        EXPECT_GT(bubble->Size().width, 30);
        EXPECT_GT(bubble->Size().height, up ? 30 : 10);
        for (unsigned state : {UIControlStateNormal, UIControlStateHighlighted})
            EXPECT_NE(menu.logoutButton()->BackgroundImageForState(state), nullptr) << state;
        // The strip starts at 35, and the single point in the sum is the separator line.
        EXPECT_EQ(menu.menuScroll()->Frame().y, 5 + 21 + 3 + 1 + 5);
        ASSERT_EQ(menu.bubbleArray().size(), 1u);
        // The icon is looked for among all subviews by its picture's name, so the check does not
        // depend on the order in which the entry adds its views. Its address is never delivered
        // here, which is why the placeholder must show.
        bool placeholder = false;
        for (UIView* child : menu.bubbleArray()[0]->Subviews())
            if (auto* icon = dynamic_cast<UIImageView*>(child); icon != nullptr && icon->image != nullptr)
                placeholder |= icon->image->Name() == "TarnwelSDK.bundle/tqx_menu_default.png";
        EXPECT_TRUE(placeholder);
    }
    ZQSystemMsgInfo message;
    message.msgID = "m";
    message.content = "news";
    // The message must be waiting before the menu opens in message form.
    ZQUtil::setReadingMsgs(std::vector<ZQSystemMsgInfo>{message});
    ZQAssistiveTouchMenuViewController& shown = Open({0, 100}, true);
    ASSERT_NE(shown.backgroundView()->image, nullptr);
    EXPECT_EQ(shown.messageCloseButton()->Frame(), (CGRect{200 - 12 - 5, 9, 12, 12}));
    EXPECT_NE(shown.messageCloseButton()->ImageForState(UIControlStateHighlighted), nullptr);
}

// An entry's button shows the icon the image loader holds already, drawn at
// 24 x 24 and scale 1; an icon not loaded yet leaves a blank image there.
TEST_F(ZQAssistiveTouchMenuTest, AnEntryShowsTheLoadedIconDrawnInItsPlace)
{
    // Delivered before the menu opens, so the loader holds this icon when the entry is built; the
    // second address is left undelivered.
    ImageLoader::Shared().Deliver("https://127.0.0.1/held.png", std::make_shared<UIImage>("held", CGSize {48, 40}, 2.0f));
    const std::string entry = R"({"title":"t","action":1,"url":"https://127.0.0.1/x","support":1,"trigger_point":1,"pic":)";
    LogIn(entry + R"("https://127.0.0.1/held.png"},)" + entry + R"("https://127.0.0.1/later.png"})");
    ZQAssistiveTouchMenuViewController& menu = Open({0, 100});
    ASSERT_EQ(menu.bubbleArray().size(), 2u);
    struct Shown
    {
        std::string name;
        CGSize size;
        float scale;
    };
    // The held picture is 48 x 40 at scale 2 and comes out as 24 x 24 at scale 1, so it is drawn
    // to fill the square without keeping its proportions. An empty name marks the blank image.
    const Shown expected[] = {{"held", {24, 24}, 1}, {"", {24, 24}, 1}};
    for (size_t i = 0; i < 2; ++i)
    {
        std::shared_ptr<UIImage> image = menu.bubbleArray()[i]->ImageForState(UIControlStateNormal);
        ASSERT_NE(image, nullptr) << i;
        EXPECT_EQ(image->Name(), expected[i].name) << i;
        EXPECT_EQ(image->Size(), expected[i].size) << i;
        EXPECT_EQ(image->Scale(), expected[i].scale) << i;
    }
    // Without a source image the result is still an image, blank and of the size asked for, so
    // callers need no null check.
    EXPECT_EQ(ZQAssistiveTouchMenuViewController::OriginImage(nullptr, {7, 9})->Size(), (CGSize {7, 9}));
}

// Covers the text the menu derives from the user and from a message. A vip of "0" and a null vip
// both leave out the VIP part, and the grade alone remains.
TEST_F(ZQAssistiveTouchMenuTest, TheNameLevelAndMessageAreShownAsText)
{
    struct Level
    {
        const char* user;
        const char* text;
    };
    for (const Level& l : {Level {R"("grade":"7","vip":"2")", "LV7 VIP2"}, Level {R"("grade":"7","vip":"0")", "LV7"},
                           Level {R"("grade":"7","vip":null)", "LV7"}})
    {
        LogIn(MenuEntry(1), l.user);
        EXPECT_EQ(Open({150, 100}).levelLabel()->text, l.text);
    }
    // The name button is 8 points a character, however long the name.
    LogIn(MenuEntry(1), R"("username":"a-very-long-name-that-goes-on-and-on-for-ever")");
    // The name has 45 characters, so the button is 360 wide, more than the whole 200 point bubble.
    EXPECT_EQ(Open({150, 100}).nameButton()->Frame().width, 8 * 45);

    ZQSystemMsgInfo message;
    message.msgID = "m";
    // Tags are removed before entities are decoded, so the escaped <b> survives as text.
    // Hexadecimal and decimal references are both decoded, and of the script element only the tags
    // go: its text "s" stays.
    message.content = "<p onclick=\"x()\">A &lt;b&gt; &#x4e2d;&#25991;</p><script>s</script>";
    ZQUtil::setReadingMsgs(std::vector<ZQSystemMsgInfo> {message});
    ZQAssistiveTouchMenuViewController& shown = Open({150, 100}, true);
    EXPECT_EQ(shown.backgroundView()->Frame().size(), (CGSize {200, 30}));
    EXPECT_EQ(shown.backgroundView()->center, (CGPoint {150, 113}));
    EXPECT_EQ(shown.messageButton()->TitleForState(UIControlStateNormal), "A <b> 中文s");
    // In message form the entry strip is not built at all, so its accessor gives null.
    EXPECT_EQ(shown.menuScroll(), nullptr);
    // The second argument caps the length of the result: 5000 characters are cut to 4096.
    EXPECT_EQ(PlainTextOfHtml(std::string(5000, 'x') + "<b>", 4096), std::string(4096, 'x'));
    // Before 7.0 a web view shows it, with no page of the application behind it.
    UseDevice("6.1", UIUserInterfaceIdiomPhone, 320, 568);
    ZQAssistiveTouchMenuViewController& old = Open({150, 100}, true);
    ASSERT_NE(old.messageWebView(), nullptr);
    ASSERT_EQ(old.messageWebView()->Loads().size(), 1u);
    EXPECT_EQ(old.messageWebView()->Loads()[0].baseURL, "about:blank");
}
