// An announcement's detail page, pushed over the announcement dialog: the
// channel logo, the announcement's title, a close button and the detail
// address in a web view, with a spinner while a page loads. It fades in
// when opened (the opener does that) and out when closed, then leaves the
// navigation stack. Only web addresses and the blank page load in it: a
// page from outside must not reach the device's files or run a script link.
#pragma once

#include <memory>
#include <string>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "Platform/Native/UIKit/WebView.h"

class ProgressOverlay;

namespace tarnwel
{
class EnlargeAreaButton;

class NoticeDetailViewController : public UIViewController, public UIWebViewDelegate
{
public:
    static constexpr double kFadeSeconds = 0.3;

    NoticeDetailViewController();
    ~NoticeDetailViewController() override;

    std::string contentURL;
    std::string contentTitle;

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void initView();
    void adjustSize() { initView(); }
    void btnCloseClicked();

    bool ShouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, int navigationType) override;
    void WebViewDidStartLoad(UIWebView& webView) override;
    void WebViewDidFinishLoad(UIWebView& webView) override;
    void DidFailLoadWithError(UIWebView& webView, const NSError& error) override;

    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    const char* ClassName() const override { return "NoticeDetailViewController"; }

    UIImageView* ivLogo() const { return m_Logo.get(); }
    UILabel* lbTitle() const { return m_Title.get(); }
    UIButton* btnClose() const;
    UIView* ivSepLine() const { return m_SepLine.get(); }
    UIWebView* contentWebview() const { return m_Web.get(); }
    ProgressOverlay* hud() const { return m_Hud; }

private:
    std::unique_ptr<UIImageView> m_Logo;
    std::unique_ptr<UILabel> m_Title;
    std::unique_ptr<EnlargeAreaButton> m_Close;
    std::unique_ptr<UIView> m_SepLine;
    std::unique_ptr<UIWebView> m_Web;
    // Kept by the overlay package; lives with the view.
    ProgressOverlay* m_Hud = nullptr;
};

// The header both announcement screens open with: the channel logo, the
// title and the close button, whose touch area reaches 12 past each side.
void MakeNoticeHeader(std::unique_ptr<UIImageView>& logo, std::unique_ptr<UILabel>& title,
                      std::unique_ptr<EnlargeAreaButton>& close);
// The logo and title at that top, the close button 3 higher at the right.
void LayoutNoticeHeader(UIImageView& logo, UILabel& title, UIButton& close, float width, float top);

// The page's size in the current orientation: the long and short screen
// side in landscape, the view's width and the screen's height in portrait.
CGSize NoticePageSize(const UIView& view);
}  // namespace tarnwel
