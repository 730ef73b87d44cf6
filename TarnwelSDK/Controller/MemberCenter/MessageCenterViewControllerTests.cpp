#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Controller/MemberCenter/MessageCenterViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/ZQaboutViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/ZQBBSViewController.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"
#include "Tests/TarnwelSDK/TarnwelTestSupport.h"

using namespace tarnwel;

namespace
{
class MemberPagesTest : public TarnwelPlatformTest
{
protected:
    void SetUp() override
    {
        TarnwelPlatformTest::SetUp();
        MakeGameWindow();
        LogInMember();
    }
    template <class T>
    T* Open()
    {
        auto page = std::make_unique<T>();
        page->setIsInsertByShotCut(true);
        ZQPlatform::shared().navigationViewController(std::move(page), false);
        Run(0.1);
        return Presented<T>();
    }
    static std::string Page(int count, int from = 1)
    {
        std::string messages;
        for (int i = 0; i < count; ++i)
            messages += std::string(i > 0 ? "," : "") + R"({"content":"m)" + std::to_string(from + i) +
                        R"(","createdByInfo":"sys","createdDate":"2026-12-29"})";
        return R"({"msg_code":2000,"msg_desc":"ok","messages":[)" + messages + "]}";
    }
    std::vector<std::string> SentPages() const
    {
        std::vector<std::string> pages;
        for (const SentRequest& r : m_Sent)
            if (r.tag == 1021)
                pages.push_back(r.parameters.Find("pageNo")->string());
        return pages;
    }
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> shown;
        for (const ProgressOverlay::Shown& s : ProgressOverlay::History())
            shown.push_back(s.labelText);
        return shown;
    }
};
}  // namespace

// Pages append, a short page ends the footer, a refresh starts again; a
// scroll while a page is out asks for nothing; a failure steps back.
TEST_F(MemberPagesTest, TheMessageCentrePagesTheMessages)
{
    MessageCenterViewController* screen = Open<MessageCenterViewController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(SentPages(), std::vector<std::string>({"1"}));
    EXPECT_TRUE(screen->extendedTableDataSourceIsRequesting(*screen->tableView()));
    Reply(1021, Page(10));
    EXPECT_FALSE(screen->extendedTableDataSourceIsRequesting(*screen->tableView()));
    EXPECT_EQ(screen->tableView()->NumberOfRowsInSection(0), 10);
    EXPECT_TRUE(screen->tableView()->supportPager());
    EXPECT_TRUE(screen->tipLable()->IsHidden());
    screen->tableView()->LayoutIfNeeded();
    auto* cell = dynamic_cast<MessageCenterCell*>(screen->tableView()->CellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->messageContent()->text, "m1");
    EXPECT_EQ(cell->messageType()->text, "sys");
    EXPECT_EQ(cell->messageDate()->text, "2026-12-29");

    screen->extendedTableDidTriggerLoadNextPage(*screen->tableView());
    EXPECT_TRUE(screen->extendedTableDataSourceIsRequesting(*screen->tableView()));
    Fail(1021, -1001);
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_FALSE(screen->tipLable()->IsHidden());
    EXPECT_EQ(Boxes().back(), "亲，网络不给力，请稍后重试！");
    screen->extendedTableDidTriggerLoadNextPage(*screen->tableView());
    Reply(1021, Page(3, 11));
    EXPECT_EQ(screen->tableView()->NumberOfRowsInSection(0), 13);
    EXPECT_FALSE(screen->tableView()->supportPager());
    EXPECT_EQ(SentPages(), std::vector<std::string>({"1", "2", "2"}));

    // Entries that are no dictionaries are skipped; a refresh replaces all.
    screen->extendedTableDidTriggerRefresh(*screen->tableView());
    Reply(1021, R"({"msg_code":2000,"msg_desc":"ok","messages":[7,{"content":null},"x"]})");
    ASSERT_EQ(screen->arrData().size(), 1u);
    screen->extendedTableDidTriggerRefresh(*screen->tableView());
    Reply(1021, Page(0));
    EXPECT_EQ(screen->tableView()->NumberOfRowsInSection(0), 0);
    EXPECT_FALSE(screen->tipLable()->IsHidden());
    EXPECT_EQ(screen->tipLable()->text, "暂无消息");
}

TEST_F(MemberPagesTest, TheMessageTableFitsTheScreen)
{
    struct Case
    {
        float height;
        int orientation;
        float table;
    };
    for (const Case& c : {Case {480, UIInterfaceOrientationPortrait, 415}, Case {568, UIInterfaceOrientationPortrait, 504},
                          Case {568, UIInterfaceOrientationLandscapeLeft, 266}})
    {
        UseDevice("8.0", UIUserInterfaceIdiomPhone, 320, c.height);
        auto screen = std::make_unique<MessageCenterViewController>();
        screen->View();
        screen->UpdatePageviewOrientation(c.orientation);
        EXPECT_EQ(screen->tableView()->Frame().height, c.table) << c.height << " " << c.orientation;
    }
}

TEST_F(MemberPagesTest, TheForumLoadsItsAddressAndReportsFailures)
{
    ZQBBSViewController* forum = Open<ZQBBSViewController>();
    ASSERT_NE(forum, nullptr);
    EXPECT_TRUE(forum->zqwebview()->Loads().empty());
    EXPECT_EQ(Boxes().back(), "加载失败！");
    ZQPlatform::shared().disappearZQMemberCenterWithNotification(false);
    Run(1);

    TarnwelBuildSettings settings = tarnweltest::Settings();
    settings.forumURLString = "https://bbs.example/m";
    TarnwelBuildSettings::InstallForLoopbackTesting(settings);
    ProgressOverlay::History().clear();
    forum = Open<ZQBBSViewController>();
    ASSERT_NE(forum, nullptr);
    ASSERT_EQ(forum->zqwebview()->Loads().size(), 1u);
    EXPECT_EQ(forum->zqwebview()->Loads()[0].request.url, "https://bbs.example/m");
    forum->zqwebview()->SimulateStartLoad();
    forum->refreshButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(forum->zqwebview()->Actions().back(), "reload");
    forum->zqwebview()->SimulateFailLoad(NSError {"NSURLErrorDomain", -1009, "offline"});
    std::vector<std::string> boxes = Boxes();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "加载失败！"), 1);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "加载中...."), 1);
}

TEST_F(MemberPagesTest, TheAboutPageShowsTheVersionAndTheFirm)
{
    TarnwelBuildSettings settings = tarnweltest::Settings();
    settings.firmName = "Tarnwel";
    settings.firmWebAddress = "www.tarnwel.example";
    settings.firmCompanyName = "Tarnwel Ltd.";
    settings.firmServicePhone = "400-000-0000";
    TarnwelBuildSettings::InstallForLoopbackTesting(settings);
    ZQaboutViewController* about = Open<ZQaboutViewController>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->title, "关于我们");
    EXPECT_EQ(about->versionView()->text, "平台版本：V4.1");
    ASSERT_EQ(about->firmLines().size(), 3u);
    EXPECT_EQ(about->firmLines()[0]->text, "Tarnwel  www.tarnwel.example");
    EXPECT_EQ(about->firmLines()[1]->text, "Tarnwel Ltd.");
    EXPECT_EQ(about->firmLines()[2]->text, "客服电话：400-000-0000");
}
