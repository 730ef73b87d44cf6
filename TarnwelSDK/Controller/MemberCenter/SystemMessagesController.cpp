/*
 * Shows the member's messages, merging the service's reply into a disk cache and paging from that
 * cache. requestData asks for the message kinds switched on, or goes straight to the cache when
 * both are off; systemMessageResponse stores new records and puts their ids first in m_Keys.
 * loadData turns one page of ids into m_Messages, then an invisible web view loads the bodies one
 * after another to measure them, and FinishLoading draws the table. m_Loading is set from request
 * to drawing and blocks leaving. On leaving, the collected unread ids are reported as read.
 */
#include "TarnwelSDK/Controller/MemberCenter/SystemMessagesController.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Native/UIKit/NavigationController.h"
#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/Controller/MemberCenter/SystemMsgCell.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
constexpr char kCellIdentifier[] = "MsgListCellIdentifier";
constexpr float kMessageHeaderHeight = 20;

bool Contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool Since(float version)
{
    return UIDevice::CurrentDevice().SystemVersionNumber() >= version;
}
}  // namespace

// Keeps the members' caches apart: with "9001" from Mid, message 42 is stored under "9001_42".
// Without a member the prefix is "(null)".
std::string MessageRecordKey(const std::string& part)
{
    return ZQUtil::Mid().value_or("(null)") + "_" + part;
}

// A missing entry, one of another kind, broken JSON and a non-object all give nullopt, so callers
// treat a damaged record like a deleted one.
std::optional<JsonValue> ReadMessageRecord(const std::string& messageId)
{
    std::optional<DefaultsValue> stored = DiskCache::SharedCache().ObjectForKey(MessageRecordKey(messageId));
    if (!stored || stored->kind != DefaultsValue::Kind::Text)
        return std::nullopt;
    std::optional<JsonValue> record = ParseJson(stored->text).value;
    if (!record || !record->IsObject())
        return std::nullopt;
    return record;
}

SystemMessagesController::SystemMessagesController() = default;

SystemMessagesController::~SystemMessagesController()
{
    TarnwelAPI::clearListener(this);
    if (m_Back)
        m_Back->RemoveTarget(this);
    // The retired table and web view are included because they stay alive until the members are
    // destroyed and must not call back either.
    for (UIExtendedTableView* table : {m_Table.get(), m_RetiredTable.get()})
        if (table != nullptr)
        {
            table->dataSource = nullptr;
            table->SetDelegate(nullptr);
            table->extendedDelegate = nullptr;
        }
    for (UIWebView* web : {m_Web.get(), m_RetiredWeb.get()})
        if (web != nullptr)
            web->delegate = nullptr;
}

float SystemMessagesController::BarHeight() const
{
    // From iOS 7 the view runs beneath the status bar, hence 20 points more than the 44-point bar.
    return Since(7.0f) ? 64 : 44;
}

float SystemMessagesController::HeightOf(const std::string& messageId) const
{
    auto found = m_Heights.find(messageId);
    return found != m_Heights.end() ? found->second : kDefaultMessageHeight;
}

void SystemMessagesController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    view->SetFrame(UIScreen::MainScreen()->bounds);
    view->backgroundColor = UIColor::Clear();
    view->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, true);
    initNavBar();
    initViews();
}

void SystemMessagesController::initNavBar()
{
    const float W = view->Frame().width;
    const float H = BarHeight();
    const bool since7 = Since(7.0f);
    m_Nav = std::make_unique<UIView>(CGRect {0, 0, W, H});
    m_Nav->backgroundColor = UIColor::Black();
    m_Nav->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_NavImage = std::make_unique<UIImageView>(CGRect {0, 0, W, H});
    m_NavImage->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_NavImage->image = StretchedImage("tqx_WebNav.png", 1, 1);
    m_Nav->AddSubview(m_NavImage.get());
    m_Back = std::make_unique<UIButton>(CGRect {0, since7 ? 15.0f : 5.0f, 60, H - 10});
    m_Back->backgroundColor = UIColor::Clear();
    m_Back->SetImage(ZQUtil::imageNamed(std::string("msgBack_press")), UIControlStateNormal);
    m_Back->SetImage(ZQUtil::imageNamed(std::string("msgBack_press")), UIControlStateHighlighted);
    m_Back->imageEdgeInsets = {0, 7, 0, 30};
    m_Back->AddTarget(this, &SystemMessagesController::back, UIControlEventTouchUpInside);
    m_Nav->AddSubview(m_Back.get());
    m_TitleLabel = std::make_unique<UILabel>(CGRect {(W - 150) / 2, since7 ? 10.0f : 0.0f, 150, H});
    m_TitleLabel->font = UIFont::SystemFont(17);
    m_TitleLabel->textColor = UIColor::White();
    m_TitleLabel->textAlignment = NSTextAlignmentCenter;
    m_TitleLabel->backgroundColor = UIColor::Clear();
    m_TitleLabel->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                     UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin;
    m_TitleLabel->text = "消息";
    m_Nav->AddSubview(m_TitleLabel.get());
    view->AddSubview(m_Nav.get());
}

void SystemMessagesController::MakeWebView()
{
    // Bodies are measured at the view's width less 40. The height starts at 1 so that the content,
    // not the frame, decides the result. The view is transparent and lies at the very back.
    m_Web = std::make_unique<UIWebView>(CGRect {0, 0, view->Frame().width - 40, 1});
    m_Web->backgroundColor = UIColor::Clear();
    m_Web->delegate = this;
    m_Web->alpha = 0;
    view->InsertSubviewAtIndex(m_Web.get(), 0);
}

void SystemMessagesController::initViews()
{
    m_CurrentIndex = 0;
    MakeWebView();
    const CGRect screen = UIScreen::MainScreen()->bounds;
    const float W = view->Frame().width;
    // Before iOS 8 the screen bounds do not turn with the interface, so in landscape their width
    // is the visible height: a 320 × 568 screen gives S = 320.
    const float S = !Since(8.0f) && InterfaceIsLandscape() ? screen.width : screen.height;
    const float H = BarHeight();
    m_Table = std::make_unique<UIExtendedTableView>(CGRect {0, H, W, S - H});
    m_Table->backgroundColor = UIColor::White();
    m_Table->dataSource = this;
    m_Table->SetDelegate(this);
    m_Table->extendedDelegate = this;
    m_Table->showsVerticalScrollIndicator = false;
    m_Table->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    m_Table->setSupportPager(true);
    m_Table->setSupportRefresh(true);
    view->AddSubview(m_Table.get());
    m_Loading = false;
    Reset();
    // Comes last, because with both message kinds off it calls loadData at once, which already
    // uses m_Table.
    requestData();
}

void SystemMessagesController::adjustSize()
{
    const CGRect screen = UIScreen::MainScreen()->bounds;
    const float W = view->Frame().width;
    const float S = !Since(8.0f) && InterfaceIsLandscape() ? screen.width : screen.height;
    const float H = BarHeight();
    if (m_Nav)
        m_Nav->SetFrame({0, 0, W, H});
    if (m_Table)
        m_Table->SetFrame({0, H, W, S - H});
}

void SystemMessagesController::Reset()
{
    m_ReadCount = 0;
    m_Messages.clear();
    m_ReadingIds.clear();
    m_Heights.clear();
    m_CurrentIndex = 0;
}

void SystemMessagesController::requestData()
{
    m_Loading = true;
    const bool system = ZQUtil::sysMsgTypeShow();
    const bool activity = ZQUtil::actionMsgTypeShow();
    if (system || activity)
    {
        TarnwelAPI::systemMessagesListType(MessageListType(system, activity));
        ListenOnce(kSystemMessagesTag, this, &SystemMessagesController::systemMessageResponse);
        return;
    }
    Reset();
    m_Keys = getKeyArray();
    m_Page = m_TotalPage = 1;
    loadData();
}

void SystemMessagesController::systemMessageResponse(const Notification& notification)
{
    TarnwelAPI::clearlistenTag(kSystemMessagesTag, this);
    if (!TarnwelAPI::isSuccessNotification(notification))
    {
        // A failed request leaves the messages already on screen, since Reset comes only after
        // this check, but loading must still end or back would stay blocked.
        FinishLoading();
        return;
    }
    std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
    const JsonValue* msgs = reply->Find("msgs");
    Reset();
    std::vector<ZQSystemMsgInfo> unread;
    std::vector<std::string> fresh;
    m_Keys = getKeyArray();
    static const JsonValue none;
    size_t read = 0;
    for (const JsonValue& d : (msgs != nullptr ? *msgs : none).items())
    {
        // Counts skipped items too, so it bounds the walk itself and not just the messages kept.
        if (++read > kMaxReplyItems)
            break;
        if (!d.IsObject())
            continue;
        std::optional<JsonValue> content = SafeObjectForKey(d, "content");
        if (content && content->Description().size() > kMaxMessageContentBytes)
        {
            TarnwelLog(__FILE__, __LINE__, __func__, "a message whose content exceeds 64 KiB is skipped");
            continue;
        }
        std::optional<JsonValue> id = SafeObjectForKey(d, "id");
        if (!id || id->Description().empty())
            continue;
        ZQSystemMsgInfo m = ZQSystemMsgInfo::systemMsgInfoFromDictionary(&d);
        // A message the reply repeats is reported and kept once: the key
        // list and the read report hold an id at most once.
        if (m.isReaded != "1")
        {
            if (!Contains(m_ReadingIds, m.msgID))
                m_ReadingIds.push_back(m.msgID);
            unread.push_back(m);
        }
        // A known id keeps its stored record, so a read mark written by changeReadStatus is not
        // overwritten by the reply.
        if (!Contains(m_Keys, m.msgID) && !Contains(fresh, m.msgID))
        {
            fresh.push_back(m.msgID);
            DiskCache::SharedCache().SetObject(DefaultsValue::Text(d.ToJson()), MessageRecordKey(m.msgID));
        }
    }
    if (!fresh.empty())
    {
        // New ids go in front in reply order: with 7, 6 stored and 9, 8, 7 received, the list
        // becomes 9, 8, 7, 6. Their records must be in the cache by now, because StoreKeys drops
        // ids it cannot read back.
        m_Keys.insert(m_Keys.begin(), fresh.begin(), fresh.end());
        StoreKeys();
    }
    ZQUtil::setReadingMsgs(unread);
    m_Page = m_TotalPage = 1;
    loadData();
}

void SystemMessagesController::StoreKeys()
{
    // Ids whose record has gone are dropped here, not while a page is built.
    std::erase_if(m_Keys, [](const std::string& key) { return !ReadMessageRecord(key); });
    DiskCache::SharedCache().SetObject(DefaultsValue::TextList(m_Keys), MessageKeysCacheKey());
}

std::vector<std::string> SystemMessagesController::getKeyArray()
{
    std::optional<DefaultsValue> stored = DiskCache::SharedCache().ObjectForKey(MessageKeysCacheKey());
    if (!stored || stored->kind != DefaultsValue::Kind::TextList)
        return {};
    std::vector<std::string> keys = stored->list;
    // New ids are put in front, so the cut at the tail drops those stored longest. Their records
    // are removed first, while the ids are still in the list.
    if (keys.size() > kMaxCachedMessages)
    {
        for (size_t i = kMaxCachedMessages; i < keys.size(); ++i)
            DiskCache::SharedCache().RemoveObjectForKey(MessageRecordKey(keys[i]));
        keys.resize(kMaxCachedMessages);
        DiskCache::SharedCache().SetObject(DefaultsValue::TextList(keys), MessageKeysCacheKey());
    }
    return keys;
}

void SystemMessagesController::loadData()
{
    // requestType tells what the table triggered: 2 moves on a page, 1 starts again from the
    // first, anything else keeps m_Page.
    if (m_Table->requestType == 2)
        m_Page += 1;
    else if (m_Table->requestType == 1)
        m_Page = 1;
    // Rounds up: if the page size were 10, 21 ids would make (21 + 9) / 10 = 3 pages.
    m_TotalPage = int((m_Keys.size() + kPageSize - 1) / kPageSize);
    if (m_Keys.empty())
    {
        FinishLoading();
        return;
    }
    const size_t first = size_t(std::max(m_Page - 1, 0)) * kPageSize;
    const size_t end = std::min(size_t(m_Page) * kPageSize, m_Keys.size());
    bool missing = false;
    for (size_t i = first; i < end; ++i)
    {
        std::optional<JsonValue> record = ReadMessageRecord(m_Keys[i]);
        if (!record)
        {
            missing = true;
            continue;
        }
        ZQSystemMsgInfo m = ZQSystemMsgInfo::systemMsgInfoFromDictionary(&*record);
        if (m.isReaded == "1")
            m_ReadCount += 1;
        else if (!Contains(m_ReadingIds, m.msgID))
            m_ReadingIds.push_back(m.msgID);
        // Set before the push below, which moves msgID away with the message.
        m_Heights[m.msgID] = kDefaultMessageHeight;
        m_Messages.push_back(std::move(m));
    }
    // Done after the loop, because removing ids during it would shift the indexes being walked.
    if (missing)
        StoreKeys();
    if (m_Messages.empty())
    {
        FinishLoading();
        return;
    }
    // Measuring starts again at the first message, including those of earlier pages, as a new page
    // is appended to m_Messages.
    setCurrentWebContent(0);
}

void SystemMessagesController::setCurrentWebContent(int index)
{
    // The index must lie within m_Messages. The web view may have been retired after an earlier
    // run, in which case a new one is made below.
    m_CurrentIndex = index;
    const ZQSystemMsgInfo& m = m_Messages[size_t(index)];
    if (!m_Web)
        MakeWebView();
    m_Web->LoadHTMLString(MessageBodyHTML(m.content.value_or(""), "#202022"), kBlankPageAddress);
}

bool SystemMessagesController::ShouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, int)
{
    // Only the address given to LoadHTMLString passes, so a link in a message body is not
    // followed.
    return request.url == kBlankPageAddress;
}

void SystemMessagesController::WebViewDidFinishLoad(UIWebView& webView)
{
    MeasuredOrFailed(webView, true);
}

void SystemMessagesController::DidFailLoadWithError(UIWebView& webView, const NSError&)
{
    MeasuredOrFailed(webView, false);
}

void SystemMessagesController::MeasuredOrFailed(UIWebView& webView, bool measured)
{
    // Ignores a retired web view and a callback that comes after the list was emptied.
    if (&webView != m_Web.get() || m_CurrentIndex < 0 || size_t(m_CurrentIndex) >= m_Messages.size())
        return;
    // A failed load keeps the height already held and the chain goes on, so one bad body cannot
    // hold up the rest. With 3 messages the indexes run 0, 1, 2, then the web view is retired.
    if (measured)
        m_Heights[m_Messages[size_t(m_CurrentIndex)].msgID] = webView.ScrollView().contentSize.height;
    if (size_t(m_CurrentIndex) + 1 < m_Messages.size())
    {
        setCurrentWebContent(m_CurrentIndex + 1);
        return;
    }
    m_Web->delegate = nullptr;
    m_Web->RemoveFromSuperview();
    // Moved instead of destroyed, because this code runs inside the web view's own callback. The
    // retired view lives until the next one replaces it or the controller goes.
    m_RetiredWeb = std::move(m_Web);
    FinishLoading();
}

void SystemMessagesController::FinishLoading()
{
    // Ends a load whether it succeeded, failed or found nothing: back works again and the table is
    // told that its request is over.
    m_Loading = false;
    m_Table->ReloadData();
    m_Table->dataSourceDidFinishedRequesting(*m_Table);
}

int SystemMessagesController::NumberOfRowsInSection(UITableView&, int)
{
    return int(m_Messages.size());
}

float SystemMessagesController::HeightForRowAtIndexPath(UITableView&, NSIndexPath path)
{
    if (path.row < 0 || size_t(path.row) >= m_Messages.size())
        return 0;
    const bool last = size_t(path.row) + 1 == m_Messages.size();
    // Adds up the body, the card's fixed extra and a gap of 7, doubled to 14 after the last row.
    return HeightOf(m_Messages[size_t(path.row)].msgID) + SystemMsgCell::kCardExtra + (last ? 14 : 7);
}

float SystemMessagesController::HeightForHeaderInSection(UITableView&, int)
{
    return kMessageHeaderHeight;
}

UIView* SystemMessagesController::ViewForHeaderInSection(UITableView& table, int)
{
    const float width = table.Frame().width;
    if (!m_Header)
    {
        m_Header = std::make_unique<UIView>();
        m_Header->backgroundColor = UIColor::FromWhite(0, 0.05f);
        m_HeadLabel = std::make_unique<UILabel>();
        m_HeadLabel->font = UIFont::SystemFont(11);
        m_HeadLabel->textColor = ZQUtil::colorWithHex("919191");
        m_HeadLabel->textAlignment = NSTextAlignmentRight;
        m_HeadLabel->backgroundColor = UIColor::Clear();
        m_Header->AddSubview(m_HeadLabel.get());
    }
    m_Header->SetFrame({0, 0, width, kMessageHeaderHeight});
    m_HeadLabel->SetFrame({5, 0, width - 10, kMessageHeaderHeight});
    char counts[64];
    // The counts cover the loaded messages, not the whole cache: 5 loaded with 2 read give "未读3 /
    // 已读2". In UTF-8 the longest text takes 37 bytes, so 64 is enough.
    std::snprintf(counts, sizeof counts, "未读%d / 已读%d", int(m_Messages.size()) - m_ReadCount, m_ReadCount);
    m_HeadLabel->text = counts;
    return m_Header.get();
}

std::unique_ptr<UITableViewCell> SystemMessagesController::CellForRowAtIndexPath(UITableView& table, NSIndexPath path)
{
    std::unique_ptr<UITableViewCell> reused = table.DequeueReusableCellWithIdentifier(kCellIdentifier);
    std::unique_ptr<SystemMsgCell> cell(dynamic_cast<SystemMsgCell*>(reused.get()));
    if (cell)
        reused.release();
    else
    {
        cell = std::make_unique<SystemMsgCell>(UITableViewCellStyleDefault, kCellIdentifier);
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
    }
    if (path.row >= 0 && size_t(path.row) < m_Messages.size())
    {
        const ZQSystemMsgInfo& m = m_Messages[size_t(path.row)];
        cell->setContent(m, path.row, HeightOf(m.msgID));
    }
    return cell;
}

void SystemMessagesController::DidSelectRowAtIndexPath(UITableView& table, NSIndexPath path)
{
    table.DeselectRowAtIndexPath(path, true);
    if (path.row < 0 || size_t(path.row) >= m_Messages.size())
        return;
    ZQSystemMsgInfo& m = m_Messages[size_t(path.row)];
    if (m.isReaded != "0")
        return;
    // Changes just the loaded copy and the count; the id stays in m_ReadingIds, and the stored
    // record is rewritten by changeReadStatus.
    m.isReaded = "1";
    m_ReadCount += 1;
    m_Table->ReloadData();
}

void SystemMessagesController::ScrollViewDidScroll(UIScrollView& scrollView)
{
    // Scrolling is reported to this controller as the table's delegate, so the events are handed
    // on to the table's own handling. m_Table is null while a rotation swaps tables.
    if (m_Table)
        m_Table->exScrollViewDidScroll(scrollView);
}

void SystemMessagesController::ScrollViewDidEndDragging(UIScrollView& scrollView, bool)
{
    if (m_Table)
        m_Table->exScrollViewDidEndDragging(scrollView);
}

void SystemMessagesController::extendedTableDidTriggerRefresh(UIScrollView&)
{
    // Set before requestData, because loadData reads it to return to page 1. The pager is switched
    // on again since reaching the last page turns it off.
    m_Table->requestType = 1;
    if (m_TotalPage > 1)
        m_Table->setSupportPager(true);
    requestData();
}

void SystemMessagesController::extendedTableDidTriggerLoadNextPage(UIScrollView&)
{
    m_Table->requestType = 2;
    // Further pages come from the cache without a request. On page 1 of 3, loadData moves m_Page
    // to 2; on page 3 the pager is turned off.
    if (m_Page < m_TotalPage)
    {
        m_Loading = true;
        loadData();
    }
    else
        m_Table->setSupportPager(false);
}

void SystemMessagesController::back()
{
    if (m_Loading)
        return;
    // Reports all collected unread ids, whether or not their rows were tapped.
    if (!m_ReadingIds.empty())
    {
        TarnwelAPI::systemMessageReadStatusChange(m_ReadingIds);
        ListenOnce(kReadStatusTag, this, &SystemMessagesController::changeReadStatus);
    }
    if (UINavigationController* navigation = NavigationController())
    {
        if (isInsertByShotCut)
            navigation->DismissViewController(true);
        else
            navigation->PopViewController(true);
    }
    NotificationCenter::DefaultCenter().Post(kRefreshMessageKeyListNotification, nullptr);
}

void SystemMessagesController::changeReadStatus(const Notification& notification)
{
    TarnwelAPI::clearlistenTag(kReadStatusTag, this);
    // On failure the records stay unread, so a later load collects and reports them again.
    if (!TarnwelAPI::isSuccessNotification(notification))
        return;
    for (const std::string& id : m_ReadingIds)
        if (std::optional<JsonValue> record = ReadMessageRecord(id))
        {
            record->Set("read", JsonValue::Integer(1));
            DiskCache::SharedCache().SetObject(DefaultsValue::Text(record->ToJson()), MessageRecordKey(id));
        }
}

void SystemMessagesController::WillAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    UIViewController::WillAnimateRotationToInterfaceOrientation(orientation, duration);
    // The measured heights hold for the old width, so the table and web view are replaced and
    // loading begins anew. Their delegates are cleared first to keep late callbacks out.
    m_CurrentIndex = 0;
    if (m_Web)
    {
        m_Web->delegate = nullptr;
        m_Web->RemoveFromSuperview();
        m_RetiredWeb = std::move(m_Web);
    }
    if (m_Table)
    {
        m_Table->RemoveFromSuperview();
        m_Table->dataSource = nullptr;
        m_Table->SetDelegate(nullptr);
        m_Table->extendedDelegate = nullptr;
        m_RetiredTable = std::move(m_Table);
    }
    m_Loading = false;
    Reset();
    initViews();
    // initViews does not touch the navigation bar, so its frame is brought up to date here.
    adjustSize();
}
}  // namespace tarnwel
