#include "TarnwelSDK/Controller/Login/UsersTableView.h"

#include <algorithm>

#include "Platform/Native/UIKit/Notifications.h"
#include "TarnwelSDK/Controller/Login/UserMsgCell.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

namespace tarnwel
{
namespace
{
constexpr char kAccountCellIdentifier[] = "UsersTableIdentifier";
constexpr char kTipCellIdentifier[] = "UsersTableTipIdentifier";
constexpr float kHeaderHeight = 40;

std::string ValueAt(const std::vector<Entry>& list, size_t index, const char* key)
{
    if (index >= list.size())
        return {};
    auto found = list[index].find(key);
    return found != list[index].end() ? found->second : std::string();
}

// The last row: the swipe hint, not an account.
class TipCell : public UITableViewCell
{
public:
    explicit TipCell(float width)
        : UITableViewCell(UITableViewCellStyleDefault, kTipCellIdentifier),
          m_Tip(std::make_unique<UILabel>(CGRect {0, 0, width, UsersTableView::kTipHeight}))
    {
        selectionStyle = UITableViewCellSelectionStyleNone;
        ContentView().backgroundColor = ZQUtil::backgroundColor();
        m_Tip->backgroundColor = UIColor::Clear();
        m_Tip->font = UIFont::SystemFont(10);
        m_Tip->textAlignment = NSTextAlignmentCenter;
        m_Tip->text = kUsersTableTipText;
        ContentView().AddSubview(m_Tip.get());
    }

private:
    std::unique_ptr<UILabel> m_Tip;
};
}  // namespace

UsersTableView::UsersTableView(const CGRect& frame)
    : UIView(frame)
{
    backgroundColor = ZQUtil::backgroundColor();
    Layer().cornerRadius = 1.5f;
    Layer().masksToBounds = true;
    m_Mids = ZQUtil::allUserInformations().value_or(std::vector<Entry> {});
    m_Users = ZQUtil::allMidUsers().value_or(std::vector<Entry> {});
    addSubviews();
    requestData();
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    center.AddObserver(this, &UsersTableView::changeRemark, kZQUsersTableReloadDataNotification);
    center.AddObserver(
        this, [this](const Notification&) { tableReload(); }, kZQUsersTableReloadCellNotification);
}

UsersTableView::~UsersTableView()
{
    TarnwelAPI::clearListener(this);
    NotificationCenter::DefaultCenter().RemoveObserver(this);
    if (m_Close)
        m_Close->RemoveTarget(this);
    if (m_Table)
    {
        m_Table->dataSource = nullptr;
        m_Table->SetDelegate(nullptr);
    }
}

void UsersTableView::addSubviews()
{
    const float W = Frame().width;
    const float H = Frame().height;
    m_Header = std::make_unique<UIView>(CGRect {0, 0, W, kHeaderHeight});
    m_Title = std::make_unique<UILabel>(CGRect {0, 0, W, kHeaderHeight});
    m_Title->textColor = UIColor::Black();
    m_Title->textAlignment = NSTextAlignmentCenter;
    m_Title->font = UIFont::SystemFont(15);
    m_Title->backgroundColor = ZQUtil::backgroundColor();
    m_Title->text = "账户选择";
    m_Close = ZQBaseView::closeButton();
    const float closeWidth = m_Close->Frame().width;
    m_Close->SetFrame({W - closeWidth - 13 - 15, 0, 50, kHeaderHeight});
    m_Close->AddTarget(this, &UsersTableView::quitUsersChoose, UIControlEventTouchUpInside);
    m_Line = std::make_unique<UIView>(CGRect {0, kHeaderHeight - 1, W, 1});
    m_Line->backgroundColor = ZQUtil::colorWithHex("dedede");
    m_Header->AddSubview(m_Title.get());
    m_Header->AddSubview(m_Close.get());
    m_Header->AddSubview(m_Line.get());
    AddSubview(m_Header.get());

    m_Table = std::make_unique<UITableView>(CGRect {0, kHeaderHeight, W, H - kHeaderHeight});
    m_Table->backgroundColor = ZQUtil::backgroundColor();
    m_Table->showsVerticalScrollIndicator = true;
    m_Table->showsHorizontalScrollIndicator = false;
    m_Table->separatorStyle = UITableViewCellSeparatorStyleNone;
    m_Table->dataSource = this;
    m_Table->SetDelegate(this);
    AddSubview(m_Table.get());
}

void UsersTableView::requestData()
{
    TarnwelAPI::getEvenUserInfo(m_Mids);
    TarnwelAPI::clearlistenTag(kRemarksTag, this);
    TarnwelAPI::listenTag(kRemarksTag, this, &UsersTableView::evenUserInfoResponse);
}

void UsersTableView::evenUserInfoResponse(const Notification& notification)
{
    TarnwelAPI::clearlistenTag(kRemarksTag, this);
    std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
    if (TarnwelAPI::isSuccessNotification(notification))
    {
        const JsonValue* data = reply->Find("data");
        if (data != nullptr && !data->IsNull())
        {
            m_Records.clear();
            size_t read = 0;
            for (const JsonValue& item : data->items())
            {
                if (++read > kMaxReplyItems)
                    break;
                if (std::optional<ZQEvenUsersInfo> record = ZQEvenUsersInfo::evenUsersInfoWithDictionary(&item))
                    m_Records.push_back(*record);
            }
        }
    }
    else if (reply && reply->IsObject())
    {
        std::optional<JsonValue> text = SafeObjectForKey(*reply, kErrorMsg);
        if (text && !text->Description().empty())
            ZQUtil::messageBox(this, text->Description());
    }
    m_Table->ReloadData();
}

const ZQEvenUsersInfo* UsersTableView::RecordOf(const std::string& mid) const
{
    for (const ZQEvenUsersInfo& record : m_Records)
        if (record.mid == mid)
            return &record;
    return nullptr;
}

void UsersTableView::changeRemark(const Notification& notification)
{
    const auto* saved = static_cast<const Entry*>(notification.object);
    if (saved != nullptr && saved->count("mid") != 0 && saved->count("remark") != 0)
        for (ZQEvenUsersInfo& record : m_Records)
            if (record.mid == saved->at("mid"))
                record.remark = saved->at("remark");
    m_Table->ReloadData();
}

void UsersTableView::tableReload()
{
    m_Table->ReloadData();
}

void UsersTableView::quitUsersChoose()
{
    if (UIViewController* owner = ZQUtil::viewPresentController(this))
        owner->DismissViewController(false);
}

int UsersTableView::NumberOfRowsInSection(UITableView&, int)
{
    return m_Users.size() == m_Mids.size() ? int(m_Users.size()) + 1 : 0;
}

float UsersTableView::HeightForRowAtIndexPath(UITableView&, NSIndexPath path)
{
    const int count = int(m_Users.size());
    if (path.row >= count)
        return kTipHeight;
    return path.row == count - 1 ? kLastRowHeight : kRowHeight;
}

std::unique_ptr<UITableViewCell> UsersTableView::CellForRowAtIndexPath(UITableView& table, NSIndexPath path)
{
    if (path.row >= int(m_Users.size()))
    {
        std::unique_ptr<UITableViewCell> cell = table.DequeueReusableCellWithIdentifier(kTipCellIdentifier);
        if (!cell)
            cell = std::make_unique<TipCell>(table.Frame().width);
        return cell;
    }
    std::unique_ptr<UITableViewCell> reused = table.DequeueReusableCellWithIdentifier(kAccountCellIdentifier);
    std::unique_ptr<UserMsgCell> cell(dynamic_cast<UserMsgCell*>(reused.get()));
    if (cell)
        reused.release();
    else
        cell = std::make_unique<UserMsgCell>(UITableViewCellStyleDefault, kAccountCellIdentifier);
    if (m_Users.size() == m_Mids.size())
    {
        const size_t i = size_t(path.row);
        const std::string mid = ValueAt(m_Mids, i, "mid");
        cell->setusername(ValueAt(m_Users, i, "user"), mid, RecordOf(mid));
    }
    return cell;
}

bool UsersTableView::CanEditRowAtIndexPath(UITableView&, NSIndexPath path)
{
    return path.row < int(m_Users.size());
}

void UsersTableView::DidSelectRowAtIndexPath(UITableView& table, NSIndexPath path)
{
    table.DeselectRowAtIndexPath(path, true);
}

void UsersTableView::CommitEditingStyle(UITableView& table, int editingStyle, NSIndexPath path)
{
    if (editingStyle != UITableViewCellEditingStyleDelete || path.row < 0 || path.row >= int(m_Users.size()) ||
        m_Users.size() != m_Mids.size())
        return;
    const size_t i = size_t(path.row);
    const std::string rowMid = ValueAt(m_Mids, i, "mid");
    m_Users.erase(m_Users.begin() + long(i));
    m_Mids.erase(m_Mids.begin() + long(i));
    std::erase_if(m_Records, [&rowMid](const ZQEvenUsersInfo& r) { return r.mid == rowMid; });

    const std::vector<Entry> names = ZQUtil::allMidUsers().value_or(std::vector<Entry> {});
    const std::vector<Entry> passwords = ZQUtil::allUserInformations().value_or(std::vector<Entry> {});
    const std::string mid = ValueAt(passwords, i, "mid");
    ZQUtil::removeMid(mid);
    ZQUtil::removeUserWithMid(mid);
    const Entry chosen = ZQUtil::defaultUser();
    auto user = chosen.find("user");
    std::optional<std::string> defaultMid;
    if (user != chosen.end())
        for (const Entry& name : names)
            if (name.count("user") != 0 && name.at("user") == user->second)
            {
                defaultMid = name.count("mid") != 0 ? name.at("mid") : std::string();
                break;
            }
    if (defaultMid && *defaultMid == mid)
        if (std::optional<Entry> last = ZQUtil::lastUserInformation())
            ZQUtil::setDefaultMidIsSelected(last->count("mid") != 0 ? last->at("mid") : std::string(), false);
    table.DeleteRowsAtIndexPaths({path}, UITableViewRowAnimationFade);
    table.ReloadData();
}
}  // namespace tarnwel
