// The channel's announcements before the first login, one at a time in a
// small white dialog: logo, title, the announcement's HTML with a link to
// its detail page, a box "never show this again" and a button to go on.
// The last "知道了" or the close button runs the close block; only
// "知道了" stores a ticked announcement's id. The server's HTML loads with
// a blank base address, not the app's folder, and its links go by their
// scheme: a detail address opens the detail page, other web links load in
// place, anything else is refused; HTML from outside must not reach the
// app's files or run a script link.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/UIKit.h"
#include "Platform/Native/UIKit/WebView.h"
#include "TarnwelSDK/Model/Models.h"

namespace tarnwel
{
class CHCheckBox;
class EnlargeAreaButton;
class NoticeDetailViewController;

inline constexpr char kNoticeKnownTitle[] = "知道了";
inline constexpr char kNoticeDetailLinkText[] = ">查看详情<";

// The dialog's size on this device in the current orientation.
CGSize NoticeDialogSize();
// The page the dialog shows for an announcement's text: the template
// filled with the font, its size, the colour and the text's width.
std::string NoticePageHTML(const std::string& content, float fontSize, float textWidth);

class NoticeViewController : public UIViewController, public UIWebViewDelegate
{
public:
    static constexpr double kDetailFadeSeconds = 0.3;

    NoticeViewController();
    ~NoticeViewController() override;

    // The announcements to show, in server order; set before presenting.
    std::vector<ZQSystemNoticeInfo> noticeArray;
    std::function<void()> closeBlock;

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void initView();
    void adjustSize() { initView(); }
    // Shows the announcement at that index of noticeArray.
    void setNoticeData(size_t index);
    void btnKnownClicked();
    void btnCloseClicked();

    bool ShouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, int navigationType) override;

    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    const char* ClassName() const override { return "NoticeViewController"; }

    // The announcement shown, or null before the first.
    const ZQSystemNoticeInfo* currentInfo() const;
    UIView* backView() const { return m_Back.get(); }
    UIImageView* ivLogo() const { return m_Logo.get(); }
    UILabel* lbTitle() const { return m_Title.get(); }
    UIButton* btnClose() const;
    UIView* ivSepLine1() const { return m_Sep1.get(); }
    UIView* ivSepLine2() const { return m_Sep2.get(); }
    UIWebView* contentWebview() const { return m_Web.get(); }
    CHCheckBox* checkBox() const { return m_CheckBox.get(); }
    UIButton* btnKnown() const { return m_Known.get(); }
    NoticeDetailViewController* noticeDetailVC() const { return m_Detail.get(); }

private:
    std::unique_ptr<UIView> m_Back;
    std::unique_ptr<UIImageView> m_Logo;
    std::unique_ptr<UILabel> m_Title;
    std::unique_ptr<EnlargeAreaButton> m_Close;
    std::unique_ptr<UIView> m_Sep1;
    std::unique_ptr<UIView> m_Sep2;
    std::unique_ptr<UIWebView> m_Web;
    std::unique_ptr<CHCheckBox> m_CheckBox;
    std::unique_ptr<UIButton> m_Known;
    std::unique_ptr<NoticeDetailViewController> m_Detail;
    std::optional<size_t> m_Current;
    // The separators are 1 high when made and 1.5 after every later layout.
    bool m_LaidOut = false;
};
}  // namespace tarnwel
