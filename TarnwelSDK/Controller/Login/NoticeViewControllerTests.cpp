#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Animation.h"
#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "TarnwelSDK/Controller/Login/NoticeDetailViewController.h"
#include "TarnwelSDK/Controller/Login/ZQCheckBox.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"

using namespace tarnwel;

namespace
{
constexpr char kThree[] = R"({"msg_code":2000,"msg_desc":"ok","anns":[
    {"id":"11","title":"First","content":"<p>one</p>","url":"https://127.0.0.1/api/ann_detail?id=11"},
    {"id":"12","title":"Second","content":"<p>two</p>"},
    {"id":"13","title":"Third","content":"<a href=\"x\">查看详情</a>"}]})";

class NoticeDialogTest : public TarnwelPlatformTest
{
protected:
    void SetUp() override
    {
        TarnwelPlatformTest::SetUp();
        MakeGameWindow();
    }
    // A new initialisation's first login, answered with that list.
    NoticeViewController* Open(const char* reply)
    {
        ZQPlatform::ResetForTesting();
        ZQPlatform::shared().ZQLogin();
        Reply(1033, reply);
        Run(0.1);
        return Presented<NoticeViewController>();
    }
    static void Tap(UIControl* control) { control->SendActionsForControlEvents(UIControlEventTouchUpInside); }
    static std::string Page(NoticeViewController& dialog) { return dialog.contentWebview()->Loads().back().text; }
};
}  // namespace

// Ignored announcements stay away; "知道了" with the box ticked stores the
// shown one's id and shows the next unticked; the close button ends the
// dialog without storing, so the rest come again next initialisation.
TEST_F(NoticeDialogTest, TheDialogWalksTheAnnouncementsNotIgnored)
{
    ZQUtil::saveIgnoredNoticeID("12");
    NoticeViewController* dialog = Open(kThree);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->noticeArray.size(), 2u);
    EXPECT_EQ(dialog->lbTitle()->text, "First");
    const UIWebView::Load& first = dialog->contentWebview()->Loads().back();
    EXPECT_TRUE(first.html);
    EXPECT_EQ(first.baseURL, "about:blank");
    // Portrait 320: dialog 281.6 wide, text 257.6, page width 247.6.
    EXPECT_EQ(first.text, NoticePageHTML("<p>one</p><br /><br /><a href=\"https://127.0.0.1/api/ann_detail?id=11\" "
                                         "style=\"color:#ff6b22;\">查看详情</a>",
                                         11, 247.6f));
    EXPECT_NE(first.text.find("font-family: \"华文宋体\"; font-size: 11.000000; color: #464646;"), std::string::npos);
    EXPECT_NE(first.text.find("width:248px;"), std::string::npos);

    dialog->checkBox()->setChecked(true);
    Tap(dialog->btnKnown());
    EXPECT_EQ(ZQUtil::getIgnoredNotices(), (std::vector<std::string> {"12", "11"}));
    EXPECT_EQ(dialog->lbTitle()->text, "Third");
    EXPECT_FALSE(dialog->checkBox()->isChecked());
    // It holds its own detail link: none is added, on a second showing neither.
    dialog->setNoticeData(1);
    EXPECT_EQ(dialog->noticeArray[1].content, std::optional<std::string>("<a href=\"x\">查看详情</a>"));
    EXPECT_EQ(Page(*dialog).find("查看详情"), Page(*dialog).rfind("查看详情"));

    dialog->checkBox()->setChecked(true);
    Tap(dialog->btnClose());
    Run(0.5);
    EXPECT_NE(Presented<ZQLoginViewController>(), nullptr);
    EXPECT_EQ(ZQUtil::getIgnoredNotices(), (std::vector<std::string> {"12", "11"}));

    dialog = Open(kThree);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->noticeArray.size(), 1u);
    EXPECT_EQ(dialog->lbTitle()->text, "Third");
    // The last "知道了" ends the dialog like the close button.
    Tap(dialog->btnKnown());
    Run(0.5);
    EXPECT_NE(Presented<ZQLoginViewController>(), nullptr);
}

// The text's links go by scheme: the page itself and other web links load
// in place, a detail address opens the detail page (fading in over 0.3 s,
// spinning while it loads), anything else is refused. Closing the page
// fades it out and the dialog shows its announcement afresh, unticked.
TEST_F(NoticeDialogTest, LinksOpenTheDetailPageOrLoadByScheme)
{
    NoticeViewController* dialog = Open(kThree);
    ASSERT_NE(dialog, nullptr);
    UIWebView& text = *dialog->contentWebview();
    struct Case
    {
        const char* url;
        bool loads;
    };
    for (const Case& c : {Case {"about:blank", true}, Case {"http://127.0.0.1/news", true},
                          Case {"file:///app/Info.txt", false}, Case {"javascript:alert(1)", false},
                          Case {"ftp://127.0.0.1/api/ann_detail", false}})
    {
        EXPECT_EQ(text.SimulateNavigation(NSURLRequest::WithURL(c.url)), c.loads) << c.url;
        EXPECT_EQ(Presented<NoticeDetailViewController>(), nullptr) << c.url;
    }

    dialog->checkBox()->setChecked(true);
    ViewAnimationLog().clear();
    EXPECT_FALSE(text.SimulateNavigation(NSURLRequest::WithURL("https://127.0.0.1/api/ann_detail?id=11")));
    auto* detail = Presented<NoticeDetailViewController>();
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(ViewAnimationLog().size(), 1u);
    EXPECT_EQ(ViewAnimationLog()[0].duration, 0.3);
    EXPECT_EQ(detail->View()->alpha, 1);
    EXPECT_EQ(detail->lbTitle()->text, "First");
    EXPECT_EQ(detail->contentWebview()->Loads().back().request.url, "https://127.0.0.1/api/ann_detail?id=11");
    // The header sits under the status bar from 7.0; the page fills the width.
    EXPECT_EQ(detail->ivLogo()->Frame(), (CGRect {12, 34, 58, 14}));
    EXPECT_EQ(detail->btnClose()->Frame(), (CGRect {288, 31, 20, 20}));
    EXPECT_EQ(detail->contentWebview()->Frame(), (CGRect {12, 67.5f, 296, 568 - 67.5f}));

    UIWebView& page = *detail->contentWebview();
    page.SimulateStartLoad();
    EXPECT_TRUE(detail->hud()->IsShown());
    page.SimulateFailLoad({"NSURLErrorDomain", -1004, "refused"});
    EXPECT_FALSE(detail->hud()->IsShown());
    EXPECT_FALSE(page.SimulateNavigation(NSURLRequest::WithURL("file:///app/Info.txt")));
    EXPECT_TRUE(page.SimulateNavigation(NSURLRequest::WithURL("https://127.0.0.1/more")));

    ViewAnimationLog().clear();
    Tap(detail->btnClose());
    EXPECT_EQ(detail->View()->alpha, 0);
    ASSERT_EQ(ViewAnimationLog().size(), 1u);
    EXPECT_EQ(ViewAnimationLog()[0].duration, 0.3);
    EXPECT_EQ(Presented<NoticeDetailViewController>(), detail);
    Run(0.4);
    EXPECT_EQ(Presented<NoticeViewController>(), dialog);
    EXPECT_EQ(dialog->lbTitle()->text, "First");
    EXPECT_FALSE(dialog->checkBox()->isChecked());
}

// The dialog's size by device and orientation, centred, with its parts
// laid out inside it; an iPad's text is size 15.
TEST_F(NoticeDialogTest, TheDialogIsSizedForTheDevice)
{
    struct Case
    {
        const char* version;
        int idiom;
        int orientation;
        CGSize size;
    };
    for (const Case& c :
         {Case {"8.0", UIUserInterfaceIdiomPhone, UIInterfaceOrientationLandscapeRight, {568.0f * 753 / 1334, 0}},
          Case {"7.0", UIUserInterfaceIdiomPhone, UIInterfaceOrientationLandscapeRight, {568.0f * 753 / 1334, 0}},
          Case {"8.0", UIUserInterfaceIdiomPhone, UIInterfaceOrientationPortrait, {320 * 0.88f, 0}},
          Case {"8.0", UIUserInterfaceIdiomPad, UIInterfaceOrientationPortrait, {540, 400}}})
    {
        UseDevice(c.version, c.idiom, c.idiom == UIUserInterfaceIdiomPad ? 768 : 320,
                  c.idiom == UIUserInterfaceIdiomPad ? 1024 : 568);
        UIApplication::Shared().SetStatusBarOrientation(c.orientation);
        const CGSize size = NoticeDialogSize();
        EXPECT_NEAR(size.width, c.size.width, 0.01) << c.version << " " << c.orientation;
        if (c.idiom == UIUserInterfaceIdiomPad)
            EXPECT_EQ(size.height, 400);
        else if (c.orientation == UIInterfaceOrientationPortrait)
            EXPECT_NEAR(size.height, size.width * 476 / 660, 0.01);
        else
            EXPECT_NEAR(size.height, 212.9, 0.05);
    }

    NoticeViewController* dialog = Open(kThree);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->backView()->Frame(), (CGRect {114, 312, 540, 400}));
    EXPECT_NE(dialog->contentWebview()->Loads().back().text.find("font-size: 15.000000;"), std::string::npos);
    EXPECT_EQ(dialog->ivSepLine1()->Frame(), (CGRect {12, 42, 516, 1.5f}));
    EXPECT_EQ(dialog->contentWebview()->Frame(), (CGRect {12, 48.5f, 516, 299}));
    EXPECT_EQ(dialog->ivSepLine2()->Frame(), (CGRect {12, 352.5f, 516, 1.5f}));
    EXPECT_EQ(dialog->checkBox()->Frame(), (CGRect {12, 365, 120, 20}));
    EXPECT_EQ(dialog->btnKnown()->Frame(), (CGRect {457, 364.5f, 71, 23}));
    EXPECT_EQ(dialog->btnClose()->Frame(), (CGRect {508, 11, 20, 20}));
}

// A rotation lays the detail page out again for the long side.
TEST_F(NoticeDialogTest, TheDetailPageFollowsARotation)
{
    NoticeViewController* dialog = Open(kThree);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(
        dialog->contentWebview()->SimulateNavigation(NSURLRequest::WithURL("https://127.0.0.1/api/ann_detail?id=11")));
    auto* detail = Presented<NoticeDetailViewController>();
    ASSERT_NE(detail, nullptr);
    UIApplication::Shared().SetStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    detail->WillAnimateRotationToInterfaceOrientation(UIInterfaceOrientationLandscapeRight, 0);
    EXPECT_EQ(detail->btnClose()->Frame(), (CGRect {536, 31, 20, 20}));
    EXPECT_EQ(detail->contentWebview()->Frame(), (CGRect {12, 67.5f, 544, 320 - 67.5f}));
}
