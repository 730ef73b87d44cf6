/*
 * Keeps a web view's visible state in step with scripted calls: load requests only get recorded
 * and change the current request, while the loading flag moves through the Simulate calls and
 * StopLoading.
 */
#include "Platform/Native/UIKit/WebView.h"

UIWebView::UIWebView(const CGRect& frame) : UIView(frame), m_Scroll(std::make_unique<UIScrollView>(CGRect {0, 0, frame.width, frame.height}))
{
    m_Scroll->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    AddSubview(m_Scroll.get());
}

void UIWebView::LoadRequest(const NSURLRequest& request)
{
    m_Loads.push_back({request, false, {}, {}});
    m_Request = request;
}

void UIWebView::LoadHTMLString(const std::string& html, const std::string& baseURL)
{
    // The base address doubles as the current request, since an HTML text has no request of its
    // own.
    m_Loads.push_back({NSURLRequest::WithURL(baseURL), true, html, baseURL});
    m_Request = NSURLRequest::WithURL(baseURL);
}

std::string UIWebView::StringByEvaluatingJavaScriptFromString(const std::string& script)
{
    m_Scripts.push_back(script);
    auto found = m_Answers.find(script);
    return found != m_Answers.end() ? found->second : std::string();
}

void UIWebView::StopLoading()
{
    m_Actions.push_back("stopLoading");
    m_Loading = false;
}

bool UIWebView::SimulateNavigation(const NSURLRequest& request, int navigationType)
{
    // Without a delegate each navigation is allowed; a refusal leaves the current request as it
    // was.
    const bool allowed = delegate == nullptr || delegate->ShouldStartLoadWithRequest(*this, request, navigationType);
    if (allowed)
        m_Request = request;
    return allowed;
}

void UIWebView::SimulateStartLoad()
{
    // The flag changes before the delegate is called, so a delegate that asks IsLoading sees the
    // new state.
    m_Loading = true;
    if (delegate != nullptr)
        delegate->WebViewDidStartLoad(*this);
}

void UIWebView::SimulateFinishLoad()
{
    m_Loading = false;
    if (delegate != nullptr)
        delegate->WebViewDidFinishLoad(*this);
}

void UIWebView::SimulateFailLoad(const NSError& error)
{
    m_Loading = false;
    if (delegate != nullptr)
        delegate->DidFailLoadWithError(*this, error);
}

void UIWebView::SetContentHeight(float height)
{
    // The width is read from the bounds at this moment.
    m_Scroll->contentSize = {bounds.width, height};
}
