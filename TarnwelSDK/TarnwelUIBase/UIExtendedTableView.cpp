/*
 * Turns a list's scroll events into two kinds of request and shows their progress. The owner
 * forwards the scrolling: a pull past the top goes on to the refresh view, which calls back when a
 * refresh starts, while a drag past the bottom tells the owner directly and puts the strip of dots
 * under the last row. requestType records which of the two is running. A finishing call has to
 * follow the reply, since it puts requestType back to 0 and takes the strip and the insets away.
 */
#include "TarnwelSDK/TarnwelUIBase/UIExtendedTableView.h"

#include <cmath>

#include "Platform/Native/UIKit/Animation.h"
#include "PlatformDependent/CommonApple/UserDefaults.h"
#include "TarnwelSDK/TarnwelUIBase/UIButton+EnlargeArea.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"

namespace tarnwel
{
namespace
{
const UIColor kOrange = UIColor::FromRGBA(1.0f, 119.0f / 255, 37.0f / 255, 1.0f);
}  // namespace

// --- The busy view ---

NetWorkWorkingView::NetWorkWorkingView(const CGRect& frame) : LoadingIndicatorView(frame)
{
    autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_Dots = std::make_unique<UIPageControl>(bounds);
    m_Dots->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_Dots->numberOfPages = 3;
    m_Dots->pageIndicatorTintColor = UIColor::FromWhite(1.0f, 1.0f);
    m_Dots->currentPageIndicatorTintColor = kOrange;
    AddSubview(m_Dots.get());
    // The callback holds a bare this, so the timer must not outlive the view; the destructor
    // invalidates it for that reason.
    m_Timer = NSTimer::ScheduledTimer(kStepSeconds, true, [this](NSTimer&) { changePageControll(); });
    hide();
}

NetWorkWorkingView::~NetWorkWorkingView()
{
    if (m_Timer)
        m_Timer->Invalidate();
    m_Timer.reset();
}

// m_Page is the dot to light next, not the one that is lit: it stands at 3 after the last dot and
// wraps on the following call. Starting from 0, the calls light 0, 1, 2, 0.
void NetWorkWorkingView::changePageControll()
{
    if (m_Page > 2)
        m_Page = 0;
    m_Dots->SetCurrentPage(m_Page);
    ++m_Page;
}

void NetWorkWorkingView::show()
{
    m_Page = 0;
    changePageControll();
    SetHidden(false);
    // Dot 0 is already lit and m_Page is 1; resuming makes the timer due at once, so dot 1 follows
    // on the next run loop pass instead of 0.2 s later.
    resumeTimer(m_Timer.get());
}

void NetWorkWorkingView::hide()
{
    SetHidden(true);
    pauseTimer(m_Timer.get());
}

// --- The table ---

UIExtendedTableView::UIExtendedTableView(const CGRect& frame) : UITableView(frame)
{
    networkConnected = true;
    NotificationCenter::DefaultCenter().AddObserver(this, &UIExtendedTableView::networkStatusChanged,
                                                    kZQReachabilityChangedNotification);
    m_SupportRefresh = true;
    m_SupportPager = true;
    // Taken once, from the inset at construction: with none it is 0 on three sides and 40 at the
    // bottom. A later change of contentInset does not reach it.
    m_PagerInset = contentInset;
    m_PagerInset.bottom += kPagerHeight;
    separatorStyle = UITableViewCellSeparatorStyleNone;
    m_RefreshView = std::make_unique<PullToRefreshView>(
        CGRect {0, -kHeaderPull, frame.width, kHeaderPull},
        std::make_unique<NetWorkWorkingView>(CGRect {0, 0, frame.width, kHeaderPull}));
    m_RefreshView->delegate = this;
    m_RefreshView->topInset = 0;
    m_RefreshView->dropVanishesOnPullBack = true;
    m_RefreshView->dropBodyColor = kOrange;
    m_RefreshView->dropSkinColor = UIColor::Clear();
    m_RefreshView->dropOutlineWidth = 1.0f;
    m_RefreshView->dropShadowBlur = 4.0f;
    m_RefreshView->dropShadowColor = UIColor::Clear();
    m_RefreshView->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleWidth;
    AddSubview(m_RefreshView.get());
    // It waits above the content until a page loads.
    m_Pager = std::make_unique<NetWorkWorkingView>(CGRect {0, -frame.height, frameWidth(*this), kPagerHeight});
    AddSubview(m_Pager.get());
    // Added again: in front of the pager.
    m_RefreshView->RemoveFromSuperview();
    AddSubview(m_RefreshView.get());
    // No owner or label is set yet, so this only hides the indicator.
    setHeaderState(1);
    backgroundColor = UIColor::Clear();
}

UIExtendedTableView::~UIExtendedTableView()
{
    NotificationCenter::DefaultCenter().RemoveObserver(this);
}

void UIExtendedTableView::setSupportRefresh(bool support)
{
    m_SupportRefresh = support;
    m_RefreshView->SetHidden(!support);
}

void UIExtendedTableView::setSupportPager(bool support)
{
    m_SupportPager = support;
    m_Pager->SetHidden(!support);
}

bool UIExtendedTableView::IsRequesting(UIScrollView& scrollView)
{
    return extendedDelegate != nullptr && extendedDelegate->extendedTableDataSourceIsRequesting(scrollView);
}

void UIExtendedTableView::HideChildren()
{
    m_Pager->SetHidden(true);
    m_RefreshView->SetHidden(true);
}

void UIExtendedTableView::exScrollViewDidScroll(UIScrollView& S)
{
    if (!networkConnected)
    {
        HideChildren();
        return;
    }
    const float y = S.ContentOffset().y;
    // Truncation makes an offset between -1 and 0 count as the top: -0.5 is not passed on, -1 is.
    // This stands before the drag test, so the refresh view also follows scrolling without a
    // finger.
    if (std::trunc(y) < 0 && m_SupportRefresh)
        m_RefreshView->ScrollViewDidScroll(S);
    if (!S.IsDragging())
        return;
    if (!IsRequesting(S))
    {
        if (m_SupportRefresh && y < 0)
        {
            // At exactly -65 neither branch runs and the indicator stays as it was.
            if (y > -kHeaderPull)
                setHeaderState(1);
            else if (y < -kHeaderPull)
                setHeaderState(2);
        }
        // With 1000 of content in a table 400 high the offset has to pass 610, ten points beyond
        // where the last row meets the bottom edge.
        if (m_SupportPager && y > S.contentSize.height - frameHeight(S) + 10)
        {
            const float H = S.contentSize.height;
            const float M = S.contentSize.height - S.bounds.height;
            if (!m_Pager->IsHidden() && frameY(*m_Pager) > H)
            {
                if (y < 10)
                    m_Pager->SetHidden(true);
            }
            else
            {
                m_Pager->SetFrame({0, H, frameWidth(*m_Pager), frameHeight(*m_Pager)});
                m_Pager->SetHidden(false);
            }
            // A short list passes the outer test too early: 100 of content in a height of 400 puts
            // that limit at -290, so a downward pull to -30 gets here. The y > 0 part keeps such a
            // pull from asking for a page.
            if (y > 0 && y > M - 200 && m_SupportPager)
            {
                // The owner hears first, and requestType still holds its former value during that
                // call. Until the owner reports a request in flight, each further drag event that
                // gets here asks again.
                if (extendedDelegate != nullptr)
                    extendedDelegate->extendedTableDidTriggerLoadNextPage(*this);
                setPagerState(2);
                requestType = 2;
            }
            else
                setPagerState(1);
        }
    }
    // The 40 that firstRefreshTable puts at the top is dropped by the first drag event that gets
    // here, and a bottom inset goes with it.
    if (S.contentInset.top != 0)
        S.contentInset = {};
}

void UIExtendedTableView::exScrollViewDidEndDragging(UIScrollView& S)
{
    if (!networkConnected)
    {
        HideChildren();
        return;
    }
    if (std::trunc(S.ContentOffset().y) < 0 && m_SupportRefresh)
        m_RefreshView->ScrollViewDidEndDragging(S);
}

void UIExtendedTableView::PullToRefreshDidStartRefreshing(PullToRefreshView&)
{
    if (extendedDelegate == nullptr)
        return;
    // Set before the owner is told, so a reply finished within that call is treated as a refresh
    // and its reset to 0 is not overwritten.
    requestType = 1;
    extendedDelegate->extendedTableDidTriggerRefresh(*this);
}

void UIExtendedTableView::setHeaderState(int state)
{
    switch (state)
    {
        case 0: m_RefreshView->HideLoadingIndicator(); break;
        case 1:
            m_RefreshView->HideLoadingIndicator();
            updateDataSourceUpdatedTime();
            break;
        case 2: m_RefreshView->ShowLoadingIndicator(); break;
        default: break;
    }
}

void UIExtendedTableView::setPagerState(int state)
{
    if (!m_SupportPager)
    {
        m_Pager->SetHidden(true);
        return;
    }
    // Unhidden first; in states 0, 1 and 3 hide() then conceals the strip again and pauses its
    // dots.
    m_Pager->SetHidden(false);
    switch (state)
    {
        case 0:
        case 1:
        case 3: m_Pager->hide(); break;
        case 2:
            m_Pager->show();
            // The strip lies outside contentSize, so without 40 more at the bottom the list could
            // not come to rest with it in view.
            contentInset = m_PagerInset;
            break;
        default: break;
    }
}

// The owner's last-update date must be current before this call, because after a refresh state 1
// reads it for the caption. A load that neither gesture started has type 0 and leaves the strip
// alone.
void UIExtendedTableView::dataSourceDidFinishedRequesting(UIScrollView& S)
{
    m_RefreshView->EndRefreshing();
    UIView::AnimateWithDuration(0.3, [&S] { S.contentInset = {}; });
    if (requestType == 2 || requestType == 1)
    {
        if (requestType == 2)
            setPagerState(1);
        else
            setHeaderState(1);
        m_Pager->SetFrame({0, -frameHeight(*this), frameWidth(*m_Pager), frameHeight(*m_Pager)});
        m_Pager->SetHidden(true);
    }
    requestType = 0;
}

// Resets without animation and without telling the refresh view; the strip keeps its frame and is
// only hidden and put behind the other children.
void UIExtendedTableView::dataSourceDidFinishedRequesting()
{
    requestType = 0;
    m_Pager->SetHidden(true);
    sendToBack(*m_Pager);
    contentInset = {};
}

void UIExtendedTableView::extendTableViewDidEndDecelerating(UIScrollView& S)
{
    if (extendedDelegate == nullptr)
        return;
    // The strip outlasts the deceleration only while a request other than a refresh is in flight.
    if (!extendedDelegate->extendedTableDataSourceIsRequesting(S) || requestType == 1)
        m_Pager->SetHidden(true);
}

void UIExtendedTableView::firstRefreshTable()
{
    m_RefreshView->dropHidden = true;
    m_RefreshView->ShowLoadingIndicator();
    // Room for the indicator, until a finishing call or a drag removes it. requestType stays as it
    // is.
    contentInset = {40, 0, 0, 0};
}

void UIExtendedTableView::updateDataSourceUpdatedTime()
{
    std::optional<std::time_t> date =
        extendedDelegate != nullptr ? extendedDelegate->extendedTableDataSourceLastUpdate(*this) : std::nullopt;
    if (!date)
    {
        if (refresherLastUpdateLabel != nullptr)
            refresherLastUpdateLabel->text.clear();
        return;
    }
    std::tm local {};
    localtime_r(&*date, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m/%d/%Y %I:%M:", &local);
    const std::string caption = std::string("最后更新: ") + stamp + (local.tm_hour < 12 ? "上午" : "下午");
    if (refresherLastUpdateLabel != nullptr)
        refresherLastUpdateLabel->text = caption;
    // Stored even when there is no label; a missing date returns earlier and leaves the stored
    // caption as it was.
    NSUserDefaults::StandardUserDefaults().SetString(caption, kLastRefreshKey);
    NSUserDefaults::StandardUserDefaults().Synchronize();
}

void UIExtendedTableView::refreshViewBeginTransation()
{
    if (!slimeView)
        return;
    UIView::BeginAnimations("");
    UIView::SetAnimationDuration(1.0);
    // The largest float as the count keeps the one-second half turn repeating practically without
    // end.
    UIView::SetAnimationRepeatCount(3.4028235e38f);
    UIView::SetAnimationCurve(UIViewAnimationCurveEaseIn);
    slimeView->ArrowImageView().transform = CGAffineTransform::Rotation(3.1415927);
    UIView::CommitAnimations();
}

void UIExtendedTableView::networkStatusChanged(const Notification&)
{
    networkConnected = true;
    // Undoes HideChildren by the support flags, so a part that the owner switched off stays
    // hidden.
    m_RefreshView->SetHidden(!m_SupportRefresh);
    m_Pager->SetHidden(!m_SupportPager);
}
}  // namespace tarnwel
