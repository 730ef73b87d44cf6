// The member's system messages, ten a page, newest first, with pull to
// refresh. Every message ever received is kept in the disk cache (one
// record per message and the member's list of ids, at most 500); the list
// on screen is always built from there, and a reply only adds the new
// ones. Each body is measured in a hidden web view before the table shows.
// Leaving reports the unread messages received or shown as read; the
// confirmation marks their records read.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/UIKit.h"
#include "Platform/Native/UIKit/WebView.h"
#include "TarnwelSDK/Model/Models.h"
#include "TarnwelSDK/TarnwelUIBase/UIExtendedTableView.h"

namespace tarnwel
{
inline constexpr int kReadStatusTag = 1036;
// The member's message ids kept, newest first.
inline constexpr size_t kMaxCachedMessages = 500;
// A body larger than this is no message (skipped with a warning).
inline constexpr size_t kMaxMessageContentBytes = 64 * 1024;
inline constexpr float kDefaultMessageHeight = 10;

// The cache key of one of the member's records ("<mid>_<part>").
std::string MessageRecordKey(const std::string& part);
// The cached record of a message: its reply dictionary, or none when it is
// missing or damaged.
std::optional<JsonValue> ReadMessageRecord(const std::string& messageId);

class SystemMessagesController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public UIExtendedTableViewDelegate,
                                 public UIWebViewDelegate
{
public:
    static constexpr int kPageSize = 10;

    SystemMessagesController();
    ~SystemMessagesController() override;

    // Set by the opener before it shows: presented from the assistant.
    void setIsInsertByShotCut(bool byShortCut) { isInsertByShotCut = byShortCut; }
    bool isInsertByShotCut = false;

    void ViewDidLoad() override;
    void initNavBar();
    void initViews();
    void adjustSize();
    void requestData();
    void systemMessageResponse(const Notification& notification);
    // The member's ids, trimmed to kMaxCachedMessages (the rest's records go).
    std::vector<std::string> getKeyArray();
    void loadData();
    void setCurrentWebContent(int index);
    void back();
    void changeReadStatus(const Notification& notification);

    // Table.
    int NumberOfRowsInSection(UITableView& table, int section) override;
    std::unique_ptr<UITableViewCell> CellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    float HeightForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    float HeightForHeaderInSection(UITableView& table, int section) override;
    UIView* ViewForHeaderInSection(UITableView& table, int section) override;
    void DidSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void ScrollViewDidScroll(UIScrollView& scrollView) override;
    void ScrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
    void extendedTableDidTriggerRefresh(UIScrollView& table) override;
    void extendedTableDidTriggerLoadNextPage(UIScrollView& table) override;
    bool extendedTableDataSourceIsRequesting(UIScrollView&) override { return m_Loading; }
    // Measuring: only the page itself loads.
    bool ShouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, int navigationType) override;
    void WebViewDidFinishLoad(UIWebView& webView) override;
    void DidFailLoadWithError(UIWebView& webView, const NSError& error) override;

    // Light content over the black bar, always shown.
    int PreferredStatusBarStyle() override { return 1; }
    bool PrefersStatusBarHidden() override { return false; }
    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    const char* ClassName() const override { return "SystemMessagesController"; }

    bool isLoadingData() const { return m_Loading; }
    int page() const { return m_Page; }
    int totalPage() const { return m_TotalPage; }
    int isReadedNum() const { return m_ReadCount; }
    const std::vector<ZQSystemMsgInfo>& messagesArray() const { return m_Messages; }
    const std::vector<std::string>& isReadingIDs() const { return m_ReadingIds; }
    const std::vector<std::string>& keyArray() const { return m_Keys; }
    float HeightOf(const std::string& messageId) const;
    UIExtendedTableView* msgTable() const { return m_Table.get(); }
    // The hidden web view of a measuring run while it lasts.
    UIWebView* webview() const { return m_Web.get(); }
    UIButton* backButton() const { return m_Back.get(); }
    UILabel* titlelable() const { return m_TitleLabel.get(); }
    UILabel* headLabel() const { return m_HeadLabel.get(); }
    UIView* navView() const { return m_Nav.get(); }

private:
    void Reset();
    void MakeWebView();
    void MeasuredOrFailed(UIWebView& webView, bool measured);
    void FinishLoading();
    void StoreKeys();
    float BarHeight() const;

    std::unique_ptr<UIView> m_Nav;
    std::unique_ptr<UIImageView> m_NavImage;
    std::unique_ptr<UIButton> m_Back;
    std::unique_ptr<UILabel> m_TitleLabel;
    std::unique_ptr<UIView> m_Header;
    std::unique_ptr<UILabel> m_HeadLabel;
    std::unique_ptr<UIWebView> m_Web;
    // A measuring view ends inside its own callback: it goes later.
    std::unique_ptr<UIWebView> m_RetiredWeb;
    std::unique_ptr<UIExtendedTableView> m_Table;
    std::unique_ptr<UIExtendedTableView> m_RetiredTable;
    bool m_Loading = false;
    int m_CurrentIndex = 0;
    int m_Page = 1;
    int m_TotalPage = 1;
    int m_ReadCount = 0;
    std::vector<ZQSystemMsgInfo> m_Messages;
    std::vector<std::string> m_ReadingIds;
    std::map<std::string, float> m_Heights;
    std::vector<std::string> m_Keys;
};
}  // namespace tarnwel
