// The SDK's settings dialog: a small white panel with two pages side by
// side that the player cannot drag. Page 1 holds the floating button's mode
// (it opens page 2), the two message switches, the SDK version and "确定";
// page 2 the two modes of the floating button and "取消". Nothing is
// applied or stored before "确定", which also closes the dialog; a hidden
// button turns both kinds of messages off.
#pragma once

#include <memory>

#include "Platform/Native/UIKit/ScrollViews.h"
#include "TarnwelSDK/TarnwelUIBase/CHSwitchButton.h"

namespace tarnwel
{
inline constexpr char kSDKVersionText[] = "v4.1";

// The panel's size on this device in the current orientation.
CGSize SettingPanelSize();

class SettingViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public SwitchButtonDelegate
{
public:
    static constexpr int kSystemSwitchTag = 101;
    static constexpr int kActivitySwitchTag = 102;

    SettingViewController();
    ~SettingViewController() override;

    void ViewDidLoad() override;
    void initView();
    void adjustSize() { initView(); }
    void btnConfirmClicked();
    void btnCancelClicked();
    void switchButton(CHSwitchButton& button, bool valueDidChanged) override;

    int NumberOfRowsInSection(UITableView& table, int section) override;
    std::unique_ptr<UITableViewCell> CellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    float HeightForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    float HeightForHeaderInSection(UITableView& table, int section) override;
    UIView* ViewForHeaderInSection(UITableView& table, int section) override;
    void DidSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;

    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    const char* ClassName() const override { return "SettingViewController"; }

    bool isATHidden = false;
    bool sysMsgShow = true;
    bool actionMsgShow = true;

    UIView* backView() const { return m_Back.get(); }
    UILabel* lbTitle() const { return m_Title.get(); }
    UIScrollView* scrollview() const { return m_Scroll.get(); }
    UITableView* tvMainOptions() const { return m_Main.get(); }
    UITableView* tvATOptions() const { return m_AT.get(); }
    UIButton* btnConfirm() const { return m_Confirm.get(); }
    UIButton* btnCancel() const { return m_Cancel.get(); }

private:
    void ShowPage(int page, bool animated);
    void ReloadTables();
    std::unique_ptr<UITableView> MakeTable();
    std::unique_ptr<UIButton> MakeFooterButton(const char* title, bool filled);

    std::unique_ptr<UIView> m_Back;
    std::unique_ptr<UILabel> m_Title;
    std::unique_ptr<UIScrollView> m_Scroll;
    std::unique_ptr<UITableView> m_Main;
    std::unique_ptr<UITableView> m_AT;
    std::unique_ptr<UIView> m_MainFooter;
    std::unique_ptr<UIView> m_ATFooter;
    std::unique_ptr<UIButton> m_Confirm;
    std::unique_ptr<UIButton> m_Cancel;
    std::unique_ptr<UIImageView> m_MainHeader;
};
}  // namespace tarnwel
