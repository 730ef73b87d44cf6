// The member centre's forum: the forum's page (a build setting) under the
// navigation bar with a refresh button. Without a web address for it the
// page reports "加载失败！".
#pragma once

#include <memory>

#include "Platform/Native/UIKit/WebView.h"
#include "TarnwelSDK/Controller/MemberCenter/MemberTableItemViewController.h"

namespace tarnwel
{
class ZQBBSViewController : public MemberTableItemViewController, public UIWebViewDelegate
{
public:
    ~ZQBBSViewController() override;
    void ViewDidLoad() override;
    BarButton refreshButtonItemWithTitle(const std::string& title);
    void refreshButtonTaped(UIControl*);
    const char* ClassName() const override { return "ZQBBSViewController"; }

    void WebViewDidStartLoad(UIWebView& webView) override;
    void WebViewDidFinishLoad(UIWebView& webView) override;
    void DidFailLoadWithError(UIWebView& webView, const NSError& error) override;

    UIWebView* zqwebview() const { return m_Web.get(); }
    UIButton* refreshButton() const { return m_Refresh.button.get(); }

private:
    std::unique_ptr<UIWebView> m_Web;
    BarButton m_Refresh;
    NSURLRequest m_Request;
    bool m_HasAddress = false;
};
}  // namespace tarnwel
