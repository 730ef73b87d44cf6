/*
 * Drives the system messages screen and its cell with no server and no real web view. The fixture
 * logs a member in and opens the screen; a test then plays the outside world in order: Reply
 * answers the list request (tag 1035), Measure ends the hidden web view's loads, and only then is
 * the table built from the disk cache and ready to check. With both message switches off no
 * request goes out, so the cache alone feeds the list. Outgoing requests are read back from
 * m_Sent, and cached records under the member's "9001_" prefix, which must match the member logged
 * in.
 */
#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Controller/MemberCenter/MemberCenterScreens.h"
#include "TarnwelSDK/Controller/MemberCenter/SystemMsgCell.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"

using namespace tarnwel;

namespace
{
class SystemMessagesTest : public TarnwelPlatformTest
{
protected:
    void SetUp() override
    {
        TarnwelPlatformTest::SetUp();
        MakeGameWindow();
        LogInMember();
        // The cell's two backgrounds, for unread and for read messages, are registered under the
        // names the first test reads back from the cell's image.
        for (const char* name : {"zq_msgCell_bg", "zq_readedMsgCell_bg"})
            UIImage::RegisterImage(std::string("TarnwelSDK.bundle/") + name + ".png", {120, 120});
        NotificationCenter::DefaultCenter().AddObserver(
            this, [this](const Notification&) { ++m_Refreshed; }, kRefreshMessageKeyListNotification);
    }
    // As the assistant opens it.
    SystemMessagesController* Open()
    {
        // The flag has to be set before the move, because the navigation controller then owns the
        // screen. The pointer returned is looked up afresh and is not owned; it is null when
        // nothing was presented, so callers assert it first.
        auto screen = std::make_unique<SystemMessagesController>();
        screen->setIsInsertByShotCut(true);
        ZQPlatform::shared().navigationViewController(std::move(screen), false);
        Run(0.1);
        return Presented<SystemMessagesController>();
    }
    // The web's part of a measuring run: each body gets that height.
    static void Measure(SystemMessagesController& screen, float height)
    {
        // Finishing one body either starts the next or ends the run, so the view is fetched again
        // on each pass and the loop stops once webview() is null. The height is set before the
        // finish because that callback is what reads it. With no run going on this does nothing.
        while (UIWebView* web = screen.webview())
        {
            web->SetContentHeight(height);
            web->SimulateFinishLoad();
        }
    }
    static void Cache(const std::vector<std::string>& ids, int readCount)
    {
        // The first readCount ids are stored as read, the rest as unread. Cache({"old"}, 1) writes
        // "9001_old" with title "told", body "<p>old</p>" and read 1, then the list of ids under
        // "9001_ZQMessageKeys". The order of ids is the order on screen.
        for (size_t i = 0; i < ids.size(); ++i)
            DiskCache::SharedCache().SetObject(
                DefaultsValue::Text(R"({"id":")" + ids[i] + R"(","title":"t)" + ids[i] + R"(","content":"<p>)" + ids[i] +
                                    R"(</p>","read":)" + (int(i) < readCount ? "1" : "0") + "}"),
                "9001_" + ids[i]);
        DiskCache::SharedCache().SetObject(DefaultsValue::TextList(ids), "9001_ZQMessageKeys");
    }
    static std::vector<std::string> Ids(int count, int from = 1)
    {
        // Ids(3) gives m1, m2, m3. The list stands for newest first, so the highest numbers are
        // the oldest messages.
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back("m" + std::to_string(from + i));
        return ids;
    }
    static std::string Header(SystemMessagesController& screen)
    {
        screen.msgTable()->LayoutIfNeeded();
        return screen.headLabel() != nullptr ? screen.headLabel()->text : "<none>";
    }
    static std::string ListReply(int count, int readCount)
    {
        // Ids are sent as numbers from 1 up, while the cache keys they become are text:
        // ListReply(12, 3) is stored as "1" to "12", with the first three read.
        std::string msgs;
        for (int i = 1; i <= count; ++i)
            msgs += std::string(i > 1 ? "," : "") + R"({"id":)" + std::to_string(i) + R"(,"title":"T)" + std::to_string(i) +
                    R"(","content":"<b>x</b>","publish_time":"2026-12-0)" + std::to_string(i % 10) + R"(","read":)" +
                    (i <= readCount ? "1" : "0") + "}";
        return R"({"msg_code":2000,"msg_desc":"ok","msgs":[)" + msgs + "]}";
    }
    std::vector<std::string> SentOf(int tag, const char* key) const
    {
        std::vector<std::string> values;
        for (const SentRequest& r : m_Sent)
            if (r.tag == tag)
                values.push_back(r.parameters.Find(key) != nullptr ? r.parameters.Find(key)->Description() : "<none>");
        return values;
    }

    // Counts the refresh notifications, which the screen posts when it is left. It stays 0 when
    // the back button is ignored.
    int m_Refreshed = 0;
};
}  // namespace

// Unread and read looks, the card's height from the measured body, the
// body page on the blank base, and the links by scheme.
TEST_F(SystemMessagesTest, TheCellShowsAMessageAndSendsWebLinksOut)
{
    SystemMsgCell cell(UITableViewCellStyleDefault, "c");
    struct Case
    {
        const char* read;
        const char* title;
        const char* image;
    };
    // Only "0" counts as unread; an empty or unknown value takes the read look.
    for (const Case& c : {Case {"0", "202022", "zq_msgCell_bg"}, Case {"1", "a3a3a3", "zq_readedMsgCell_bg"},
                          Case {"", "a3a3a3", "zq_readedMsgCell_bg"}, Case {"x", "a3a3a3", "zq_readedMsgCell_bg"}})
    {
        ZQSystemMsgInfo m;
        m.title = "Hello";
        m.content = "<i>body</i>";
        m.publishTime = "12-29";
        m.isReaded = c.read;
        cell.setContent(m, 3, 0);
        EXPECT_EQ(cell.titleLabel()->textColor, ZQUtil::colorWithHex(c.title)) << c.read;
        EXPECT_EQ(cell.containerView()->image->Name(), std::string("TarnwelSDK.bundle/") + c.image + ".png") << c.read;
        // The same cell is filled again for each case, so the last load is the one that belongs to
        // this message.
        const UIWebView::Load& page = cell.contentWebview()->Loads().back();
        EXPECT_EQ(page.baseURL, kBlankPageAddress);
        EXPECT_EQ(page.text, MessageBodyHTML("<i>body</i>", std::string("#") + c.title));
    }
    EXPECT_NE(MessageBodyHTML("x", "#202022")
                  .find("body {font-family: \"华文宋体\"; font-size: 10.000000; color: #202022;}"),
              std::string::npos);
    // The body height passed in was 0, so the card is just its fixed 65. The 7 above it is the gap
    // that the row heights further down add as well.
    EXPECT_EQ(cell.containerView()->Frame(), (CGRect {10, 7, 300, 65}));
    EXPECT_EQ(cell.timeLabel()->text, "12-29");
    EXPECT_EQ(cell.cellIndex(), 3);

    UIWebView& body = *cell.contentWebview();
    EXPECT_FALSE(body.SimulateNavigation(NSURLRequest::WithURL("https://127.0.0.1/news")));
    EXPECT_TRUE(body.SimulateNavigation(NSURLRequest::WithURL("about:blank"), UIWebViewNavigationTypeOther));
    for (const char* refused : {"file:///app/a.html?x=http://b", "javascript:alert(1)", "tel:123"})
        EXPECT_FALSE(body.SimulateNavigation(NSURLRequest::WithURL(refused))) << refused;
    // Comparing the whole list also proves that the blank page and the three refused addresses
    // opened nothing outside.
    EXPECT_EQ(UIApplication::Shared().openedURLs, std::vector<std::string> {"https://127.0.0.1/news"});
}

// The switches choose the list type; both off ask nothing and page the
// cache: 10, 20, 25, then the footer goes. The header counts unread and
// read; a tap reads a row in memory only.
TEST_F(SystemMessagesTest, TheSwitchesAndTheCachedPages)
{
    struct Case
    {
        bool system, activity;
        const char* type;
    };
    for (const Case& c : {Case {true, true, "0"}, Case {true, false, "2"}, Case {false, true, "3"}})
    {
        m_Sent.clear();
        ZQUtil::setSysMsgTypeShow(c.system);
        ZQUtil::setActionMsgTypeShow(c.activity);
        // A new screen for each case, since loading its view is what sends the request. Nothing is
        // presented, and m_Sent is cleared first so that exactly one request is expected.
        SystemMessagesController screen;
        screen.View();
        EXPECT_EQ(SentOf(1035, "msg_type"), std::vector<std::string> {c.type});
    }

    ZQUtil::setSysMsgTypeShow(false);
    ZQUtil::setActionMsgTypeShow(false);
    std::vector<std::string> ids = Ids(25);
    Cache(ids, 0);
    // Five read messages spread over the three pages: m3, then m12 and m13, then m22 and m25. The
    // header can only reach 5 read once every page is loaded.
    for (std::string id : {"m3", "m12", "m13", "m22", "m25"})
        DiskCache::SharedCache().SetObject(
            DefaultsValue::Text(R"({"id":")" + id + R"(","title":"read","content":"c","read":1})"), "9001_" + id);
    m_Sent.clear();
    SystemMessagesController* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(SentOf(1035, "msg_type").empty());
    EXPECT_TRUE(screen->isLoadingData());
    // A body that fails to load keeps the default height; the run goes on.
    screen->webview()->SimulateFailLoad(NSError {"WebKitErrorDomain", 102, "failed"});
    Measure(*screen, 40);
    EXPECT_FALSE(screen->isLoadingData());
    // The failed load used up m1's turn, so Measure began with m2: m1 keeps 10 and m2 gets 40.
    EXPECT_EQ(screen->HeightOf("m1"), kDefaultMessageHeight);
    EXPECT_EQ(screen->HeightOf("m2"), 40);
    UIExtendedTableView* table = screen->msgTable();
    // Body 40, card 65 and the gap of 7 above make 112. The last row adds a second gap below it,
    // so row 24 is 119.
    EXPECT_EQ(table->RectForRowAtIndexPath({0, 1}).height, 40 + 65 + 7);
    std::vector<size_t> shown {screen->messagesArray().size()};
    for (int i = 0; i < 2; ++i)
    {
        screen->extendedTableDidTriggerLoadNextPage(*table);
        Measure(*screen, 40);
        shown.push_back(screen->messagesArray().size());
    }
    EXPECT_EQ(shown, (std::vector<size_t> {10, 20, 25}));
    EXPECT_TRUE(table->supportPager());
    EXPECT_EQ(table->RectForRowAtIndexPath({0, 24}).height, 40 + 65 + 14);
    // All 25 are already shown, so this request finds no further page and that is what removes the
    // footer. The short third page alone did not.
    screen->extendedTableDidTriggerLoadNextPage(*table);
    EXPECT_FALSE(table->supportPager());
    EXPECT_EQ(Header(*screen), "未读20 / 已读5");
    table->SimulateTapOnRow({0, 0});
    EXPECT_EQ(Header(*screen), "未读19 / 已读6");
    // Row 2 is m3, which was read from the start, so the counts must not move a second time.
    table->SimulateTapOnRow({0, 2});
    EXPECT_EQ(Header(*screen), "未读19 / 已读6");
    EXPECT_EQ(ReadMessageRecord("m1")->Find("read")->Description(), "0");
}

// A reply's new messages go to the cache in front of the known ones; a
// reply of known messages stores nothing. Leaving reports the unread as
// read and the confirmation marks their records, while the screen lives.
TEST_F(SystemMessagesTest, RepliesFillTheCacheAndLeavingReportsTheUnread)
{
    Cache({"old"}, 1);
    SystemMessagesController* screen = Open();
    ASSERT_NE(screen, nullptr);
    std::string reply = ListReply(12, 3);
    // Two entries that must be skipped without losing the rest: a bare number instead of a
    // dictionary, and a body of 70000 bytes, over the limit of 65536.
    reply.insert(reply.find("[") + 1, std::string("7,") + R"({"id":99,"content":")" + std::string(70000, 'x') + R"("},)");
    Reply(1035, reply);
    Measure(*screen, 20);
    std::vector<std::string> keys = Ids(12);
    for (std::string& key : keys)
        key.erase(0, 1);
    keys.push_back("old");
    EXPECT_EQ(screen->keyArray(), keys);
    EXPECT_EQ(DiskCache::SharedCache().ObjectForKey("9001_ZQMessageKeys")->list, keys);
    EXPECT_FALSE(ReadMessageRecord("99").has_value());
    EXPECT_EQ(screen->messagesArray().size(), 10u);
    // The first page holds 1 to 10, of which 1 to 3 are read.
    EXPECT_EQ(Header(*screen), "未读7 / 已读3");
    // Counts the whole reply, not just the page: 4 to 12 are nine unread, although 11 and 12 are
    // not on screen yet.
    EXPECT_EQ(ZQUtil::readingMsgsCount(), 9u);
    EXPECT_EQ(screen->isReadingIDs(), (std::vector<std::string> {"4", "5", "6", "7", "8", "9", "10", "11", "12"}));

    // Known messages: the cache keeps its records and order.
    DiskCache::SharedCache().SetObject(DefaultsValue::Text(R"({"id":"4","title":"kept","read":1})"), "9001_4");
    screen->extendedTableDidTriggerRefresh(*screen->msgTable());
    // The same twelve ids, now all unread. Message 4's record differs from the reply in its title,
    // so overwriting it would show.
    Reply(1035, ListReply(12, 0));
    Measure(*screen, 20);
    EXPECT_EQ(ReadMessageRecord("4")->Find("title")->string(), "kept");
    EXPECT_EQ(DiskCache::SharedCache().ObjectForKey("9001_ZQMessageKeys")->list, keys);

    m_Sent.clear();
    screen->backButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(m_Refreshed, 1);
    // The second reply called 1 to 3 unread, so they are reported too, though the first reply had
    // them as read.
    EXPECT_EQ(SentOf(1036, "ids"), std::vector<std::string> {"1,2,3,4,5,6,7,8,9,10,11,12"});
    // The confirmation has to come before the Run below, which lets the dismissal finish and the
    // screen go.
    Reply(1036, R"({"msg_code":2000,"msg_desc":"ok"})");
    for (std::string id : {"1", "2", "3", "5", "12"})
        EXPECT_EQ(ReadMessageRecord(id)->Find("read")->Description(), "1") << id;
    Run(0.5);
    EXPECT_EQ(Presented<SystemMessagesController>(), nullptr);
    // A confirmation after the screen has gone changes nothing.
    DiskCache::SharedCache().SetObject(DefaultsValue::Text(R"({"id":"5","read":0})"), "9001_5");
    Reply(1036, R"({"msg_code":2000,"msg_desc":"ok"})");
    EXPECT_EQ(ReadMessageRecord("5")->Find("read")->Description(), "0");
}

// A key list over 500 loses its oldest ids and their records; damaged
// stored values read as empty; leaving with nothing unread sends nothing.
TEST_F(SystemMessagesTest, TheKeyListIsTrimmedAndDamagedValuesReadEmpty)
{
    ZQUtil::setSysMsgTypeShow(false);
    ZQUtil::setActionMsgTypeShow(false);
    Cache(Ids(505), 505);
    DiskCache::SharedCache().SetObject(DefaultsValue::Integer(5), "9001_m2");
    SystemMessagesController* screen = Open();
    ASSERT_NE(screen, nullptr);
    Measure(*screen, 20);
    // 505 ids lose the five oldest, and m2 goes as well because its record is a number and not
    // text: 505 - 5 - 1 = 499.
    EXPECT_EQ(DiskCache::SharedCache().ObjectForKey("9001_ZQMessageKeys")->list.size(), 499u);
    EXPECT_TRUE(ReadMessageRecord("m500").has_value());
    for (int i = 501; i <= 505; ++i)
        EXPECT_FALSE(DiskCache::SharedCache().ObjectForKey("9001_m" + std::to_string(i)).has_value()) << i;
    // The page is cut from ten ids, m1 to m10, and the damaged m2 is dropped without m11 moving up
    // to fill its place.
    EXPECT_EQ(screen->messagesArray().size(), 9u);

    DiskCache::SharedCache().SetObject(DefaultsValue::Text("not a list"), "9001_ZQMessageKeys");
    EXPECT_TRUE(screen->getKeyArray().empty());
    m_Sent.clear();
    screen->back();
    // Every cached message was stored as read, so there are no ids to report, yet the refresh
    // notification is still posted.
    EXPECT_TRUE(m_Sent.empty());
    EXPECT_EQ(m_Refreshed, 1);
}

// A failed list reply is silent and shows nothing (not the cache); an empty
// list still counts in its header. The back button waits for the load, and
// a rotation empties the list and asks again. Light status bar, shown.
TEST_F(SystemMessagesTest, AFailedReplyIsSilentAndARotationAsksAgain)
{
    // One unread message in the cache: had the failed reply fallen back to it, the header would
    // count 1 unread instead of 0.
    Cache({"old"}, 0);
    SystemMessagesController* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->PreferredStatusBarStyle(), 1);
    EXPECT_FALSE(screen->PrefersStatusBarHidden());
    screen->back();
    EXPECT_EQ(m_Refreshed, 0) << "ignored while loading";
    const size_t overlays = Overlays().size();
    Reply(1035, R"({"msg_code":5000,"msg_desc":"down"})");
    EXPECT_FALSE(screen->isLoadingData());
    EXPECT_EQ(Overlays().size(), overlays);
    EXPECT_EQ(screen->msgTable()->NumberOfRowsInSection(0), 0);
    EXPECT_EQ(Header(*screen), "未读0 / 已读0");

    m_Sent.clear();
    // Kept only to compare addresses. The rotation replaces the table, so it must not be used
    // through this pointer afterwards.
    UIExtendedTableView* before = screen->msgTable();
    screen->WillAnimateRotationToInterfaceOrientation(UIInterfaceOrientationLandscapeRight, 0);
    EXPECT_NE(screen->msgTable(), before);
    EXPECT_TRUE(screen->isLoadingData());
    EXPECT_EQ(SentOf(1035, "msg_type").size(), 1u);
    Reply(1035, ListReply(2, 0));
    Measure(*screen, 20);
    // The two new messages and the cached "old", which comes back into view once a reply succeeds.
    EXPECT_EQ(screen->messagesArray().size(), 3u);
}
