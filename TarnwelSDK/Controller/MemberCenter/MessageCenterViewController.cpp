#include "TarnwelSDK/Controller/MemberCenter/MessageCenterViewController.h"

#include <algorithm>

#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
// As the models read a key: absent gives nothing, null the empty text.
std::string MessageText(const JsonValue& message, const char* key)
{
    std::optional<JsonValue> value = SafeObjectForKey(message, key);
    return value ? value->Description() : std::string();
}
}  // namespace

MessageCenterCell::MessageCenterCell(int style, const std::string& reuseIdentifier, float w)
    : UITableViewCell(style, reuseIdentifier)
{
    SetFrame({0, 0, w, MessageCenterViewController::kRowHeight});
    backgroundColor = UIColor::Clear();
    const UIColor text = ZQUtil::colorWithHex("3e3e3e");
    m_Background = std::make_unique<UIImageView>(CGRect {8, 0, w - 14, 127});
    m_Background->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    if (std::shared_ptr<UIImage> image = ZQUtil::imageNamed(std::string("tqx_list_content_bg.png")))
        m_Background->image = image->Scale() == 2 ? image->StretchableImage(5, 4) : image->StretchableImage(8, 6);
    ContentView().AddSubview(m_Background.get());
    m_Content = std::make_unique<UILabel>(CGRect {8, 1, 290, 94});
    m_Content->numberOfLines = 5;
    m_Content->font = UIFont::SystemFont(13);
    m_Content->textColor = text;
    m_Content->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_Background->AddSubview(m_Content.get());
    m_Separator = std::make_unique<UIView>(CGRect {9, 94, m_Background->Frame().width - 2, 1});
    m_Separator->backgroundColor = ZQUtil::colorWithHex("CCCCCC");
    m_Separator->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    ContentView().AddSubview(m_Separator.get());
    m_Type = std::make_unique<UILabel>(CGRect {30, 100, 60, 20});
    m_Type->font = UIFont::SystemFont(10);
    m_Type->textColor = text;
    ContentView().AddSubview(m_Type.get());
    m_Date = std::make_unique<UILabel>(CGRect {w - 80, 100, 60, 20});
    m_Date->font = UIFont::SystemFont(10);
    m_Date->textColor = text;
    m_Date->textAlignment = NSTextAlignmentRight;
    m_Date->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin;
    ContentView().AddSubview(m_Date.get());
}

void MessageCenterCell::fillCellWithData(const JsonValue& message)
{
    m_Content->text = MessageText(message, "content");
    m_Type->text = MessageText(message, "createdByInfo");
    m_Date->text = MessageText(message, "createdDate");
}

MessageCenterViewController::~MessageCenterViewController()
{
    TarnwelAPI::clearlistenTag(kTag, this);
    if (m_Table)
    {
        m_Table->dataSource = nullptr;
        m_Table->SetDelegate(nullptr);
        m_Table->extendedDelegate = nullptr;
    }
}

void MessageCenterViewController::ViewDidLoad()
{
    MemberTableItemViewController::ViewDidLoad();
    title = "消息中心";
    const float W = view->Frame().width;
    const float bar = UINavigationController::kBarHeight;
    m_Table = std::make_unique<UIExtendedTableView>(CGRect {0, 8, W, view->Frame().height - bar - 10});
    m_Table->backgroundColor = UIColor::Clear();
    m_Table->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_Table->dataSource = this;
    m_Table->SetDelegate(this);
    m_Table->extendedDelegate = this;
    view->AddSubview(m_Table.get());
    m_Tip = std::make_unique<UILabel>(CGRect {(W - 100) / 2, 60, 100, 20});
    m_Tip->text = "暂无消息";
    m_Tip->font = UIFont::SystemFont(13);
    m_Tip->textAlignment = NSTextAlignmentCenter;
    m_Tip->textColor = UIColor::Orange();
    m_Tip->backgroundColor = UIColor::Clear();
    m_Tip->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin;
    m_Tip->SetHidden(true);
    m_Table->AddSubview(m_Tip.get());
    m_Data.clear();
    TarnwelAPI::listenTag(kTag, this, &MessageCenterViewController::requestfinished);
    m_Page = 1;
    Request(1);
}

void MessageCenterViewController::Request(int page)
{
    m_Requesting = true;
    m_NextPageOut = page > 1;
    TarnwelAPI::GetListMessage(page);
}

void MessageCenterViewController::ViewWillAppear(bool animated)
{
    MemberTableItemViewController::ViewWillAppear(animated);
    UpdatePageviewOrientation(UIApplication::Shared().statusBarOrientation);
}

void MessageCenterViewController::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    MemberTableItemViewController::WillRotateToInterfaceOrientation(orientation, duration);
    UpdatePageviewOrientation(orientation);
}

void MessageCenterViewController::UpdatePageviewOrientation(int orientation)
{
    if (!m_Table)
        return;
    CGRect frame = m_Table->Frame();
    if (InterfaceIdiom() == UIUserInterfaceIdiomPad)
        frame.height = view->bounds.height - 8;
    else if (UIInterfaceOrientationIsLandscape(orientation))
        frame.height = 266;
    else
    {
        // The screen's long side, not its height: a turn to portrait is
        // announced while the bounds are still those of landscape.
        const CGRect screen = UIScreen::MainScreen()->bounds;
        frame.height = std::max(screen.width, screen.height) > 480 ? 504 : 415;
    }
    m_Table->SetFrame(frame);
}

void MessageCenterViewController::requestfinished(const Notification& notification)
{
    m_Requesting = false;
    if (TarnwelAPI::TagOf(notification) != kTag)
        return;
    if (!TarnwelAPI::isSuccessNotification(notification))
    {
        // The page asked for did not come: the next scroll asks for it again.
        if (m_NextPageOut && m_Page > 1)
            --m_Page;
        m_Table->dataSourceDidFinishedRequesting(*m_Table);
        m_Tip->SetHidden(false);
        std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
        const JsonValue* message = reply && reply->IsObject() ? reply->Find("error_msg") : nullptr;
        ZQUtil::messageBox(message != nullptr && message->IsString() ? message->string() : "亲，网络不给力，请稍后重试！");
        return;
    }
    if (m_Page == 1)
        m_Data.clear();
    std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
    const JsonValue* messages = reply ? reply->Find("messages") : nullptr;
    size_t count = 0;
    if (messages != nullptr)
        for (const JsonValue& item : messages->items())
        {
            if (count == kMaxMessagesPerPage)
                break;
            ++count;
            if (item.IsObject())
                m_Data.push_back(item);
        }
    m_Table->setSupportPager(count > 9);
    m_Table->ReloadData();
    m_Table->dataSourceDidFinishedRequesting(*m_Table);
    m_Tip->SetHidden(!m_Data.empty());
}

int MessageCenterViewController::NumberOfRowsInSection(UITableView&, int)
{
    return int(m_Data.size());
}

std::unique_ptr<UITableViewCell> MessageCenterViewController::CellForRowAtIndexPath(UITableView& table, NSIndexPath path)
{
    std::unique_ptr<UITableViewCell> cell = table.DequeueReusableCellWithIdentifier("MessageCenterCell");
    if (!cell)
    {
        cell = std::make_unique<MessageCenterCell>(UITableViewCellStyleDefault, "MessageCenterCell", table.Frame().width);
        cell->autoresizingMask = UIViewAutoresizingFlexibleWidth;
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
    }
    if (auto* message = dynamic_cast<MessageCenterCell*>(cell.get()); message != nullptr && path.row >= 0 &&
                                                                     size_t(path.row) < m_Data.size())
        message->fillCellWithData(m_Data[size_t(path.row)]);
    return cell;
}

void MessageCenterViewController::ScrollViewDidScroll(UIScrollView& scrollView)
{
    if (m_Table)
        m_Table->exScrollViewDidScroll(scrollView);
}

void MessageCenterViewController::ScrollViewDidEndDragging(UIScrollView& scrollView, bool)
{
    if (m_Table)
        m_Table->exScrollViewDidEndDragging(scrollView);
}

void MessageCenterViewController::extendedTableDidTriggerRefresh(UIScrollView&)
{
    m_Page = 1;
    Request(1);
}

void MessageCenterViewController::extendedTableDidTriggerLoadNextPage(UIScrollView&)
{
    ++m_Page;
    Request(m_Page);
}
}  // namespace tarnwel
