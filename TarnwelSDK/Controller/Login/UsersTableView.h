// The account switcher's panel: a header "账户选择" with a close button and
// a table of the accounts saved on this device, one card each, then a tip
// row. The accounts are read once, when the panel is made; their remarks,
// last game and last login come from the channel server in one request and
// are matched to the rows by account number, not by their place in the
// reply: a reply in another order, or one that leaves an account out, would
// otherwise put one account's remark on another's row. A swipe deletes an
// account from the device (the default passing to the last-used account
// when it goes); the cells' notifications reload the table.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Native/UIKit/ScrollViews.h"
#include "TarnwelSDK/Model/Models.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
inline constexpr char kUsersTableTipText[] = "温馨提示：左滑删除账号";
inline constexpr int kRemarksTag = 1029;

class UsersTableView : public UIView, public UITableViewDataSource, public UITableViewDelegate
{
public:
    static constexpr float kRowHeight = 82;
    static constexpr float kLastRowHeight = 87;
    static constexpr float kTipHeight = 25;

    explicit UsersTableView(const CGRect& frame);
    ~UsersTableView() override;

    void requestData();
    void evenUserInfoResponse(const Notification& notification);
    void changeRemark(const Notification& notification);
    void tableReload();
    void quitUsersChoose();

    int NumberOfRowsInSection(UITableView& table, int section) override;
    std::unique_ptr<UITableViewCell> CellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    bool CanEditRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void CommitEditingStyle(UITableView& table, int editingStyle, NSIndexPath path) override;
    float HeightForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void DidSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::string TitleForDeleteConfirmationButton(UITableView&, NSIndexPath) override { return "删除"; }

    UITableView* usersTable() const { return m_Table.get(); }
    UIButton* closeButton() const { return m_Close.get(); }
    UILabel* titleLabel() const { return m_Title.get(); }
    const std::vector<Entry>& zqUsersArray() const { return m_Users; }
    const std::vector<Entry>& zqMidsArray() const { return m_Mids; }
    const std::vector<ZQEvenUsersInfo>& zqGameMsgArray() const { return m_Records; }
    // The remark record of that account, or null.
    const ZQEvenUsersInfo* RecordOf(const std::string& mid) const;

private:
    void addSubviews();

    std::unique_ptr<UIView> m_Header;
    std::unique_ptr<UILabel> m_Title;
    std::unique_ptr<UIButton> m_Close;
    std::unique_ptr<UIView> m_Line;
    std::unique_ptr<UITableView> m_Table;
    std::vector<Entry> m_Users;
    std::vector<Entry> m_Mids;
    std::vector<ZQEvenUsersInfo> m_Records;
};
}  // namespace tarnwel
