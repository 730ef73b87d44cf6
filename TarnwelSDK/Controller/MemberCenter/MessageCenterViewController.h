// The member's messages from the member service, ten a page (1021): the
// next page when the list is scrolled to its end, page 1 again on pull to
// refresh. Nothing is stored. While a page request is out the table asks
// for no other; a failed page ends the table's loading and steps a next
// page back.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Native/UIKit/ScrollViews.h"
#include "TarnwelSDK/Controller/MemberCenter/MemberTableItemViewController.h"
#include "TarnwelSDK/External/JsonValue.h"
#include "TarnwelSDK/TarnwelUIBase/UIExtendedTableView.h"

namespace tarnwel
{
// A page's messages read at most.
inline constexpr size_t kMaxMessagesPerPage = 500;

class MessageCenterCell : public UITableViewCell
{
public:
    MessageCenterCell(int style, const std::string& reuseIdentifier, float width);
    void fillCellWithData(const JsonValue& message);

    UIImageView* bgView() const { return m_Background.get(); }
    UILabel* messageContent() const { return m_Content.get(); }
    UILabel* messageType() const { return m_Type.get(); }
    UILabel* messageDate() const { return m_Date.get(); }

private:
    std::unique_ptr<UIImageView> m_Background;
    std::unique_ptr<UILabel> m_Content;
    std::unique_ptr<UIView> m_Separator;
    std::unique_ptr<UILabel> m_Type;
    std::unique_ptr<UILabel> m_Date;
};

class MessageCenterViewController : public MemberTableItemViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public UIExtendedTableViewDelegate
{
public:
    static constexpr int kTag = 1021;
    static constexpr float kRowHeight = 135;

    ~MessageCenterViewController() override;
    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void UpdatePageviewOrientation(int orientation);
    void requestfinished(const Notification& notification);
    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    const char* ClassName() const override { return "MessageCenterViewController"; }

    int NumberOfRowsInSection(UITableView& table, int section) override;
    std::unique_ptr<UITableViewCell> CellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    float HeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return kRowHeight; }
    void ScrollViewDidScroll(UIScrollView& scrollView) override;
    void ScrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
    void extendedTableDidTriggerRefresh(UIScrollView& table) override;
    void extendedTableDidTriggerLoadNextPage(UIScrollView& table) override;
    bool extendedTableDataSourceIsRequesting(UIScrollView&) override { return m_Requesting; }

    UIExtendedTableView* tableView() const { return m_Table.get(); }
    UILabel* tipLable() const { return m_Tip.get(); }
    const std::vector<JsonValue>& arrData() const { return m_Data; }
    int currentPage() const { return m_Page; }

private:
    void Request(int page);

    std::unique_ptr<UIExtendedTableView> m_Table;
    std::unique_ptr<UILabel> m_Tip;
    std::vector<JsonValue> m_Data;
    int m_Page = 1;
    bool m_Requesting = false;
    bool m_NextPageOut = false;
};
}  // namespace tarnwel
