// The SDK's table for server-paged lists and its busy view. Pulling the
// list down past its top starts a refresh of the first page, dragging past
// the bottom asks for the next page; the table loads nothing itself: it
// tells its owner, asks the owner whether a request is in flight and is
// told when a page's reply is in the table. The busy view is a strip of
// three dots whose highlighted dot steps every 0.2 s; the table shows one
// below its last row while the next page loads.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Native/UIKit/Packages.h"
#include "Platform/Native/UIKit/ScrollViews.h"

namespace tarnwel
{
// Posted by the reachability monitor, with the monitor as object.
inline constexpr char kZQReachabilityChangedNotification[] = "kZQReachabilityChangedNotification";

class NetWorkWorkingView : public LoadingIndicatorView
{
public:
    static constexpr double kStepSeconds = 0.2;

    // Starts hidden, its timer paused.
    explicit NetWorkWorkingView(const CGRect& frame);
    ~NetWorkWorkingView() override;
    // From the first dot, stepping at once.
    void show();
    void hide();
    void changePageControll();
    void ShowLoading() override { show(); }
    void HideLoading() override { hide(); }

    UIPageControl* netWorkLoading() const { return m_Dots.get(); }
    NSTimer* timer() const { return m_Timer.get(); }

private:
    int m_Page = 0;
    std::unique_ptr<UIPageControl> m_Dots;
    std::shared_ptr<NSTimer> m_Timer;
};

class UIExtendedTableViewDelegate
{
public:
    virtual ~UIExtendedTableViewDelegate() = default;
    virtual void extendedTableDidTriggerRefresh(UIScrollView& table) = 0;
    virtual void extendedTableDidTriggerLoadNextPage(UIScrollView& table) = 0;
    virtual bool extendedTableDataSourceIsRequesting(UIScrollView& table) = 0;
    // When the list was last brought up to date, if known.
    virtual std::optional<std::time_t> extendedTableDataSourceLastUpdate(UIScrollView&) { return std::nullopt; }
};

class UIExtendedTableView : public UITableView, public PullToRefreshDelegate
{
public:
    static constexpr float kPagerHeight = 40;
    static constexpr float kHeaderPull = 65;
    static constexpr char kLastRefreshKey[] = "extendedTable_LastRefresh";

    explicit UIExtendedTableView(const CGRect& frame);
    ~UIExtendedTableView() override;

    // Not owned.
    UIExtendedTableViewDelegate* extendedDelegate = nullptr;
    bool supportRefresh() const { return m_SupportRefresh; }
    bool supportPager() const { return m_SupportPager; }
    void setSupportRefresh(bool support);
    void setSupportPager(bool support);
    // 0 none, 1 refresh (the first page), 2 the next page.
    int requestType = 0;
    bool networkConnected = true;
    // A second pull-to-refresh view only the owner sets.
    std::shared_ptr<PullToRefreshView> slimeView;
    // Where the last-update caption goes, when the owner gives one (not owned).
    UILabel* refresherLastUpdateLabel = nullptr;

    // The owner forwards the table's scroll events and the end of its drags
    // (and of its deceleration) here.
    void exScrollViewDidScroll(UIScrollView& scrollView);
    void exScrollViewDidEndDragging(UIScrollView& scrollView);
    void extendTableViewDidEndDecelerating(UIScrollView& scrollView);
    // After the owner applied a page's reply and reloaded the table.
    void dataSourceDidFinishedRequesting(UIScrollView& scrollView);
    void dataSourceDidFinishedRequesting();
    // The busy indicator for a first load the user did not pull.
    void firstRefreshTable();
    void setHeaderState(int state);
    void setPagerState(int state);
    void updateDataSourceUpdatedTime();
    void refreshViewBeginTransation();
    void networkStatusChanged(const Notification& notification);
    void PullToRefreshDidStartRefreshing(PullToRefreshView& view) override;

    PullToRefreshView* refreshView() const { return m_RefreshView.get(); }
    NetWorkWorkingView* pagerView() const { return m_Pager.get(); }
    const UIEdgeInsets& pagerInset() const { return m_PagerInset; }

private:
    bool IsRequesting(UIScrollView& scrollView);
    void HideChildren();

    bool m_SupportRefresh = true;
    bool m_SupportPager = true;
    UIEdgeInsets m_PagerInset;
    std::unique_ptr<PullToRefreshView> m_RefreshView;
    std::unique_ptr<NetWorkWorkingView> m_Pager;
};
}  // namespace tarnwel
