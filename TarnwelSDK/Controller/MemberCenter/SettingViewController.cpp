/*
 * Lays out the settings dialog and keeps the player's choices in three flags until they are
 * confirmed. ViewDidLoad fills the flags and calls initView, which creates the views on its first
 * run and on later runs, after a rotation, just works out the frames again. Both tables share this
 * object as data source and delegate, so the callbacks compare the table's address to tell the
 * pages apart. Row taps and switches change the flags, ReloadTables redraws from them, and
 * btnConfirmClicked is where they leave the dialog.
 */
#include "TarnwelSDK/Controller/MemberCenter/SettingViewController.h"

#include <string>
#include <utility>
#include <vector>

#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
// Holds a 15-point gap and the 35-point button. HeightForRowAtIndexPath takes it off the page
// before dividing the rest among the rows.
constexpr float kFooterHeight = 50;
constexpr float kMainLabelWidth = 78;
constexpr float kATLabelWidth = 150;

std::shared_ptr<const UIImage> SeparatorImage()
{
    return ZQUtil::imageNamed(std::string("tqx_login_sepline"));
}

// A row's views, made once and found again by tag.
class SettingCell : public UITableViewCell
{
public:
    using UITableViewCell::UITableViewCell;
    // Returns the content view's subview with this tag, or makes and adds one if the tag is absent
    // or belongs to another type. The make function runs just on creation, so anything that varies
    // must be set on the returned view each time. Tags therefore have to be unique within a cell.
    template <class T>
    T* Part(int tag, const std::function<std::unique_ptr<T>()>& make)
    {
        if (auto* found = dynamic_cast<T*>(ContentView().ViewWithTag(tag)))
            return found;
        std::unique_ptr<T> part = make();
        part->tag = tag;
        T* kept = part.get();
        ContentView().AddSubview(kept);
        m_Parts.push_back(std::move(part));
        return kept;
    }

private:
    // Keeps the parts alive as long as the cell; the content view is handed raw pointers.
    std::vector<std::unique_ptr<UIView>> m_Parts;
};

// Font and background are set once at creation; frame, text and colour are set on each call,
// because a reused cell may carry an older width or selection.
UILabel* RowLabel(SettingCell& cell, int tag, const CGRect& frame, const std::string& text, const std::string& colour)
{
    UILabel* label = cell.Part<UILabel>(tag, [] {
        auto made = std::make_unique<UILabel>();
        made->backgroundColor = UIColor::Clear();
        made->font = UIFont::SystemFont(13);
        return made;
    });
    label->SetFrame(frame);
    label->text = text;
    label->textColor = ZQUtil::colorWithHex(colour);
    return label;
}
}  // namespace

CGSize SettingPanelSize()
{
    // In portrait the second argument works as height over width: the tested width of 281.6 gives
    // 281.6 × 520 / 680, about 215.3.
    return SmallDialogSize({400, 296}, 520.0f / 680);
}

SettingViewController::SettingViewController() = default;

SettingViewController::~SettingViewController()
{
    // Tables and buttons hold raw pointers back to this controller. The null checks cover a dialog
    // destroyed before initView ever ran.
    for (UITableView* table : {m_Main.get(), m_AT.get()})
        if (table != nullptr)
        {
            table->dataSource = nullptr;
            table->SetDelegate(nullptr);
        }
    for (UIButton* button : {m_Confirm.get(), m_Cancel.get()})
        if (button != nullptr)
            button->RemoveTarget(this);
}

void SettingViewController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    view->backgroundColor = UIColor::Clear();
    view->SetFrame(UIScreen::MainScreen()->bounds);
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, false);
    // The flags are set before initView, whose table reload draws the rows from them. isATHidden
    // starts false at each load, while the two message flags come from the stored settings.
    isATHidden = false;
    sysMsgShow = ZQUtil::sysMsgTypeShow();
    actionMsgShow = ZQUtil::actionMsgTypeShow();
    initView();
}

std::unique_ptr<UITableView> SettingViewController::MakeTable()
{
    auto table = std::make_unique<UITableView>(CGRect {}, UITableViewStylePlain);
    table->SetDelegate(this);
    table->dataSource = this;
    table->backgroundColor = UIColor::Clear();
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->scrollEnabled = false;
    return table;
}

std::unique_ptr<UIButton> SettingViewController::MakeFooterButton(const char* title, bool filled)
{
    auto button = std::make_unique<UIButton>(CGRect {}, UIButtonTypeCustom);
    const UIColor orange = ZQUtil::colorWithHex("ff6b22");
    button->SetTitle(title, UIControlStateNormal);
    button->SetTitleColor(filled ? UIColor::White() : orange, UIControlStateNormal);
    button->backgroundColor = filled ? orange : UIColor::White();
    button->TitleLabel().font = UIFont::SystemFont(17);
    button->Layer().cornerRadius = 4;
    return button;
}

void SettingViewController::initView()
{
    const CGSize panel = SettingPanelSize();
    CGSize screen = UIScreen::MainScreen()->bounds.size();
    // Before iOS 8 the screen bounds stay in portrait terms, so in landscape the sides are swapped
    // to centre the panel; 320 × 568 becomes 568 × 320.
    if (InterfaceIsLandscape() && UIDevice::CurrentDevice().SystemVersionNumber() < 8.0f)
        std::swap(screen.width, screen.height);
    if (!m_Back)
    {
        m_Back = std::make_unique<UIView>();
        m_Back->backgroundColor = UIColor::White();
        m_Back->Layer().cornerRadius = 3;
        m_Title = std::make_unique<UILabel>();
        m_Title->backgroundColor = UIColor::Clear();
        m_Title->textAlignment = NSTextAlignmentCenter;
        m_Title->font = UIFont::SystemFont(17);
        m_Title->textColor = ZQUtil::colorWithHex("6c808a");
        m_Title->text = "设置";
        m_Scroll = std::make_unique<UIScrollView>();
        m_Scroll->backgroundColor = UIColor::White();
        m_Scroll->scrollEnabled = false;
        m_Main = MakeTable();
        m_AT = MakeTable();
        m_MainHeader = std::make_unique<UIImageView>();
        m_MainHeader->backgroundColor = UIColor::Pattern(SeparatorImage());
        m_MainFooter = std::make_unique<UIView>();
        m_ATFooter = std::make_unique<UIView>();
        m_MainFooter->backgroundColor = UIColor::Clear();
        m_ATFooter->backgroundColor = UIColor::Clear();
        m_Confirm = MakeFooterButton("确定", true);
        m_Confirm->AddTarget(this, &SettingViewController::btnConfirmClicked, UIControlEventTouchUpInside);
        m_Cancel = MakeFooterButton("取消", false);
        m_Cancel->AddTarget(this, &SettingViewController::btnCancelClicked, UIControlEventTouchUpInside);
        m_MainFooter->AddSubview(m_Confirm.get());
        m_ATFooter->AddSubview(m_Cancel.get());
        m_Main->tableFooterView = m_MainFooter.get();
        m_AT->tableFooterView = m_ATFooter.get();
    }
    m_Back->SetFrame({(screen.width - panel.width) / 2, (screen.height - panel.height) / 2, panel.width, panel.height});
    m_Title->SetFrame({(panel.width - 100) / 2, 11, 100, 17});
    // 24 points stay free on each side, 39 above and 13 below: a 281.6 × 215.3 panel gives a page
    // of 233.6 × 163.3.
    const float pageWidth = panel.width - 48;
    const float pageHeight = panel.height - 52;
    // Read before the scroll view is resized. Page 2's offset equals the page width, which a
    // rotation changes, so the page is remembered as a yes or no and its offset worked out again.
    const bool onSecond = m_Scroll->ContentOffset().x > 0;
    m_Scroll->SetFrame({24, 39, pageWidth, pageHeight});
    m_Scroll->contentSize = {pageWidth * 2, pageHeight};
    m_Scroll->SetContentOffset({onSecond ? pageWidth : 0, 0}, false);
    m_Main->SetFrame({0, 0, pageWidth, pageHeight});
    m_AT->SetFrame({pageWidth, 0, pageWidth, pageHeight});
    m_MainFooter->SetFrame({0, 0, pageWidth, kFooterHeight});
    m_ATFooter->SetFrame({0, 0, pageWidth, kFooterHeight});
    m_Confirm->SetFrame({1, 15, pageWidth - 2, 35});
    m_Cancel->SetFrame({1, 15, pageWidth - 2, 35});
    if (m_Back->Superview() == nullptr)
        view->AddSubview(m_Back.get());
    if (m_Title->Superview() == nullptr)
        m_Back->AddSubview(m_Title.get());
    if (m_Scroll->Superview() == nullptr)
        m_Back->AddSubview(m_Scroll.get());
    if (m_Main->Superview() == nullptr)
        m_Scroll->AddSubview(m_Main.get());
    if (m_AT->Superview() == nullptr)
        m_Scroll->AddSubview(m_AT.get());
    // Row heights come from the scroll view's frame, so the tables reload after it is set.
    ReloadTables();
}

void SettingViewController::ReloadTables()
{
    m_Main->ReloadData();
    m_AT->ReloadData();
}

void SettingViewController::ShowPage(int page, bool animated)
{
    m_Scroll->SetContentOffset({page == 2 ? m_Scroll->Frame().width : 0, 0}, animated);
}

int SettingViewController::NumberOfRowsInSection(UITableView& table, int)
{
    return &table == m_Main.get() ? 4 : 3;
}

float SettingViewController::HeightForRowAtIndexPath(UITableView& table, NSIndexPath)
{
    // On a page 163.3 high, 113.3 remain after the footer: about 28.3 for each of the 4 main rows
    // and 37.8 for each of the 3 options.
    const float rows = (m_Scroll->Frame().height - kFooterHeight);
    return &table == m_Main.get() ? rows / 4 : rows / 3;
}

float SettingViewController::HeightForHeaderInSection(UITableView& table, int)
{
    return &table == m_Main.get() ? 2 : 0;
}

UIView* SettingViewController::ViewForHeaderInSection(UITableView& table, int)
{
    if (&table != m_Main.get())
        return nullptr;
    m_MainHeader->SetFrame({0, 0, table.Frame().width - 2, 2});
    return m_MainHeader.get();
}

std::unique_ptr<UITableViewCell> SettingViewController::CellForRowAtIndexPath(UITableView& table, NSIndexPath path)
{
    const bool main = &table == m_Main.get();
    // The row number is part of the identifier, so a cell comes back just to the row it was built
    // for. Rows differ in their parts, and a shared pool would bring a switch into a text row.
    const std::string identifier = std::string(main ? "MainOptionsCell" : "ATOptionsCell") + std::to_string(path.row);
    std::unique_ptr<UITableViewCell> reused = table.DequeueReusableCellWithIdentifier(identifier);
    // Both pointers briefly refer to one cell. If the cast succeeds, reused must let go or the
    // cell would be freed twice; if it fails, reused still owns the old cell and frees it on
    // return.
    std::unique_ptr<SettingCell> cell(dynamic_cast<SettingCell*>(reused.get()));
    if (cell)
        reused.release();
    else
    {
        cell = std::make_unique<SettingCell>(UITableViewCellStyleDefault, identifier);
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
    }
    const float width = table.Frame().width;
    const float height = HeightForRowAtIndexPath(table, path);
    if (main)
    {
        static const char* const kTitles[] = {"浮标显示", "接收系统通知", "接收活动消息", "SDK版本"};
        RowLabel(*cell, 50 + path.row, {1, 0, kMainLabelWidth, height}, kTitles[path.row % 4], "292929");
        // Rows 0 and 3 show a value on the right, under tags 100 and 103; rows 1 and 2 hold
        // switches, tagged 101 and 102.
        if (path.row == 0 || path.row == 3)
        {
            const std::string value = path.row == 3 ? kSDKVersionText : isATHidden ? "完全隐藏" : "游戏中";
            UILabel* label = RowLabel(*cell, path.row == 3 ? 103 : 100, {width - 2 - kMainLabelWidth, 0, kMainLabelWidth, height},
                                      value, path.row == 3 ? "c3c3c3" : "292929");
            label->textAlignment = NSTextAlignmentRight;
        }
        else
        {
            const int tag = path.row == 1 ? kSystemSwitchTag : kActivitySwitchTag;
            CHSwitchButton* toggle =
                cell->Part<CHSwitchButton>(tag, [] { return std::make_unique<CHSwitchButton>(CGRect {0, 0, 39, 13}); });
            toggle->SetFrame({width - 2 - 39, (height - 13) / 2, 39, 13});
            toggle->delegate = this;
            toggle->setOn(path.row == 1 ? sysMsgShow : actionMsgShow, false, false);
        }
        return cell;
    }
    static const char* const kOptions[] = {"选择游戏浮标显示位置", "游戏中", "完全隐藏"};
    // Exactly one of rows 1 and 2 is selected for either value of isATHidden; row 0 is the heading
    // and gets no mark.
    const bool selected = (path.row == 1 && !isATHidden) || (path.row == 2 && isATHidden);
    RowLabel(*cell, 150 + path.row, {1, 0, kATLabelWidth, height}, kOptions[path.row % 3],
             path.row == 0 ? "292929" : selected ? "fe6b20" : "acacac");
    if (path.row > 0)
    {
        UIImageView* mark = cell->Part<UIImageView>(199 + path.row, [] { return std::make_unique<UIImageView>(); });
        mark->SetFrame({width - 18, (height - 15) / 2, 18, 15});
        mark->image = selected ? ZQUtil::imageNamed(std::string("tqx_selectedImg")) : nullptr;
    }
    if (path.row < 2)
    {
        UIImageView* line = cell->Part<UIImageView>(300 + path.row, [] {
            auto made = std::make_unique<UIImageView>();
            made->backgroundColor = UIColor::Pattern(SeparatorImage());
            made->alpha = 0.8f;
            return made;
        });
        line->SetFrame({1, height - 2, width - 2, 2});
    }
    return cell;
}

void SettingViewController::DidSelectRowAtIndexPath(UITableView& table, NSIndexPath path)
{
    if (&table == m_Main.get())
    {
        if (path.row == 0)
            ShowPage(2, true);
        return;
    }
    if (path.row == 0)
        return;
    // Row 1 gives false, row 2 true. The reload below then updates the mark here and the value
    // shown on page 1.
    isATHidden = path.row == 2;
    ShowPage(1, true);
    ReloadTables();
}

void SettingViewController::switchButton(CHSwitchButton& button, bool valueDidChanged)
{
    // valueDidChanged carries the switch's new state, not a note that something changed, so it is
    // stored as it is.
    if (button.tag == kSystemSwitchTag)
        sysMsgShow = valueDidChanged;
    else if (button.tag == kActivitySwitchTag)
        actionMsgShow = valueDidChanged;
}

void SettingViewController::btnConfirmClicked()
{
    ZQPlatform::shared().setZQAssistiveTouchHidden(isATHidden);
    // The flags themselves stay untouched: with the button hidden and sysMsgShow true, false is
    // what gets stored.
    ZQUtil::setSysMsgTypeShow(!isATHidden && sysMsgShow);
    ZQUtil::setActionMsgTypeShow(!isATHidden && actionMsgShow);
    if (UINavigationController* navigation = NavigationController())
        navigation->DismissViewController(false);
}

void SettingViewController::btnCancelClicked()
{
    // Goes back to page 1 with the flags as they were; the dialog stays open.
    ShowPage(1, true);
}

void SettingViewController::WillAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    UIViewController::WillAnimateRotationToInterfaceOrientation(orientation, duration);
    adjustSize();
}
}  // namespace tarnwel
