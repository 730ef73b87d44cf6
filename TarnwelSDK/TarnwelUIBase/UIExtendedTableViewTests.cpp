/*
 * Drives a table with simulated drags and checks what reaches its owner and what the busy views
 * show. The fixture's owner passes the scroll events back into the table, and its requesting flag
 * is set by hand, so a test decides when a load counts as running. Run lets time pass for the
 * dots' timer and for the refresh view's callback. The expected numbers rest on a table 400 high
 * with 1000 of content.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "PlatformDependent/CommonApple/UserDefaults.h"
#include "TarnwelSDK/TarnwelUIBase/UIExtendedTableView.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"

using namespace tarnwel;

namespace
{
// The owner: forwards the table's scrolling and answers whether it requests.
struct Owner : UIExtendedTableViewDelegate, UITableViewDataSource, UITableViewDelegate
{
    UIExtendedTableView* table = nullptr;
    // Not changed by the trigger callbacks, so repeated triggers can be counted.
    bool requesting = false;
    int refreshes = 0;
    int nextPages = 0;
    int NumberOfRowsInSection(UITableView&, int) override { return 0; }
    std::unique_ptr<UITableViewCell> CellForRowAtIndexPath(UITableView&, NSIndexPath) override { return nullptr; }
    void ScrollViewDidScroll(UIScrollView& s) override { table->exScrollViewDidScroll(s); }
    void ScrollViewDidEndDragging(UIScrollView& s, bool) override { table->exScrollViewDidEndDragging(s); }
    void extendedTableDidTriggerRefresh(UIScrollView&) override { ++refreshes; }
    void extendedTableDidTriggerLoadNextPage(UIScrollView&) override { ++nextPages; }
    bool extendedTableDataSourceIsRequesting(UIScrollView&) override { return requesting; }
    std::optional<std::time_t> lastUpdate;
    std::optional<std::time_t> extendedTableDataSourceLastUpdate(UIScrollView&) override { return lastUpdate; }
};

class UIExtendedTableViewTest : public TarnwelSdkTest
{
protected:
    void SetUp() override
    {
        TarnwelSdkTest::SetUp();
        m_Table = std::make_unique<UIExtendedTableView>(CGRect {0, 0, 320, 400});
        m_Owner.table = m_Table.get();
        m_Table->extendedDelegate = &m_Owner;
        m_Table->dataSource = &m_Owner;
        m_Table->SetDelegate(&m_Owner);
        m_Table->contentSize = {320, 1000};
    }
    void TearDown() override
    {
        // The table goes while the base fixture is still up, as its destructor unregisters from
        // the notification centre.
        m_Table.reset();
        TarnwelSdkTest::TearDown();
    }
    // Declared before the table and so destroyed after it, since the table keeps bare pointers to
    // its owner.
    Owner m_Owner;
    std::unique_ptr<UIExtendedTableView> m_Table;
};
}  // namespace

TEST_F(UIExtendedTableViewTest, ADragPastTheBottomAsksForTheNextPageAndShowsTheBusyStrip)
{
    NetWorkWorkingView* pager = m_Table->pagerView();
    EXPECT_TRUE(pager->IsHidden());
    EXPECT_EQ(pager->Frame(), (CGRect {0, -400, 320, 40}));
    m_Table->BeginDragging();
    // 1000 of content less 400 of table plus 10 is 610, and the comparison is strict: 610 asks for
    // nothing, 611 does.
    m_Table->DragTo({0, 610});
    EXPECT_EQ(m_Owner.nextPages, 0);
    EXPECT_EQ(frameY(*pager), -400);
    m_Table->DragTo({0, 611});
    EXPECT_EQ(m_Owner.nextPages, 1);
    EXPECT_EQ(m_Table->requestType, 2);
    // The strip has moved from its waiting place to the end of the content.
    EXPECT_EQ(frameY(*pager), 1000);
    EXPECT_FALSE(pager->IsHidden());
    EXPECT_EQ(m_Table->contentInset, (UIEdgeInsets {0, 0, 40, 0}));
    // Each event past the threshold asks again until the owner requests.
    m_Table->DragTo({0, 612});
    EXPECT_EQ(m_Owner.nextPages, 2);
    m_Owner.requesting = true;
    // Gives the table a top inset of 40. With the owner requesting, the next drag skips the paging
    // branch but still clears the insets.
    m_Table->firstRefreshTable();
    m_Table->DragTo({0, 620});
    EXPECT_EQ(m_Owner.nextPages, 2);
    EXPECT_EQ(m_Table->contentInset, UIEdgeInsets {});
    m_Table->EndDragging(false);

    // The reply is in: the strip goes back above the content.
    m_Table->dataSourceDidFinishedRequesting(*m_Table);
    EXPECT_EQ(m_Table->requestType, 0);
    EXPECT_TRUE(pager->IsHidden());
    EXPECT_EQ(frameY(*pager), -400);

    // Without pages the state changes nothing.
    m_Table->setSupportPager(false);
    // setPagerState looks at the support flag first, so state 2 neither shows the strip nor adds
    // the bottom inset.
    m_Table->setPagerState(2);
    EXPECT_TRUE(pager->IsHidden());
    EXPECT_EQ(m_Table->contentInset, UIEdgeInsets {});
}

TEST_F(UIExtendedTableViewTest, APullShowsTheLoadingPastItsDistanceAndItsReleaseRefreshes)
{
    LoadingIndicatorView& loading = m_Table->refreshView()->LoadingIndicator();
    m_Table->BeginDragging();
    struct Pull
    {
        float y;
        bool shown;
    };
    // The order matters: -65 is neither past the distance nor short of it, so it keeps the
    // indicator that -70 brought up. Reached from -30 it would leave the indicator hidden.
    for (const Pull& p : {Pull {-30, false}, Pull {-70, true}, Pull {-65, true}, Pull {-30, false}})
    {
        m_Table->DragTo({0, p.y});
        EXPECT_EQ(!loading.IsHidden(), p.shown) << p.y;
    }
    m_Table->DragTo({0, -80});
    m_Table->EndDragging(false);
    // The release alone does not reach the owner; the refresh is reported once the run loop has
    // turned.
    EXPECT_EQ(m_Owner.refreshes, 0);
    Run(0.01);
    EXPECT_EQ(m_Owner.refreshes, 1);
    EXPECT_EQ(m_Table->requestType, 1);
    m_Table->dataSourceDidFinishedRequesting(*m_Table);
    EXPECT_FALSE(m_Table->refreshView()->IsRefreshing());
    EXPECT_TRUE(loading.IsHidden());

    // Without the network every scroll hides both; its return restores them.
    m_Table->networkConnected = false;
    // The network test comes first in the scroll handler, so this pull hides the refresh view
    // instead of moving it.
    m_Table->DragTo({0, -30});
    EXPECT_TRUE(m_Table->refreshView()->IsHidden());
    NotificationCenter::DefaultCenter().Post(kZQReachabilityChangedNotification, nullptr);
    EXPECT_TRUE(m_Table->networkConnected);
    EXPECT_FALSE(m_Table->refreshView()->IsHidden());
}

TEST_F(UIExtendedTableViewTest, TheBusyDotsStepEveryFifthOfASecondUntilHidden)
{
    NetWorkWorkingView busy({0, 0, 320, 40});
    EXPECT_TRUE(busy.IsHidden());
    Run(1.0);
    // The timer is paused from construction: time for five steps passes and the first dot stays.
    EXPECT_EQ(busy.netWorkLoading()->CurrentPage(), 0);
    busy.show();
    std::vector<int> dots {busy.netWorkLoading()->CurrentPage()};
    // Resuming makes the timer due at once, so 0.01 s is enough for dot 1; each further 0.2 s then
    // gives 2, 0 and 1.
    Run(0.01);
    dots.push_back(busy.netWorkLoading()->CurrentPage());
    for (int i = 0; i < 3; ++i)
    {
        Run(0.2);
        dots.push_back(busy.netWorkLoading()->CurrentPage());
    }
    EXPECT_EQ(dots, (std::vector<int> {0, 1, 2, 0, 1}));
    busy.hide();
    Run(1.0);
    // The dot lit last before hiding is held through a second of paused time; the next show()
    // starts again from 0.
    EXPECT_EQ(busy.netWorkLoading()->CurrentPage(), 1);
    busy.show();
    EXPECT_EQ(busy.netWorkLoading()->CurrentPage(), 0);
}

// The caption is the owner's date on a twelve-hour clock with its Chinese
// half-day mark, kept in the defaults; without a date it is cleared.
TEST_F(UIExtendedTableViewTest, TheLastUpdateCaptionAndTheEndOfDeceleration)
{
    // The caption is formatted in local time, so the zone is pinned to UTC to give fixed texts and
    // the former one is put back afterwards. tzset makes each change take effect.
    const char* oldZone = std::getenv("TZ");
    const std::string savedZone = oldZone != nullptr ? oldZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    UILabel caption;
    m_Table->refresherLastUpdateLabel = &caption;
    struct Case
    {
        std::time_t when;
        const char* text;
    };
    // 2026-12-31 20:05 and 09:07 UTC.
    for (const Case& c :
         {Case{1798747500, "最后更新: 12/31/2026 08:05:下午"}, Case{1798708020, "最后更新: 12/31/2026 09:07:上午"}})
    {
        m_Owner.lastUpdate = c.when;
        // Goes through the header state, not straight to the caption method, so that state 1 is
        // seen to update the caption as well.
        m_Table->setHeaderState(1);
        EXPECT_EQ(caption.text, c.text);
        EXPECT_EQ(NSUserDefaults::StandardUserDefaults().StringForKey(UIExtendedTableView::kLastRefreshKey), c.text);
    }
    m_Owner.lastUpdate.reset();
    m_Table->updateDataSourceUpdatedTime();
    EXPECT_TRUE(caption.text.empty());
    // A variable that was not set before has to be removed again, not given a value.
    if (oldZone != nullptr)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    // While the owner requests, the end of a deceleration hides the strip
    // for a refresh only.
    m_Owner.requesting = true;
    // Type 1 is a refresh, which has no use for the strip; type 2 is the page load whose strip has
    // to stay until the reply.
    for (int type : {1, 2})
    {
        m_Table->requestType = type;
        m_Table->pagerView()->SetHidden(false);
        m_Table->extendTableViewDidEndDecelerating(*m_Table);
        EXPECT_EQ(m_Table->pagerView()->IsHidden(), type == 1) << type;
    }
}
