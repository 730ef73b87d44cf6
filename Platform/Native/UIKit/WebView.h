// A web view that loads nothing: it records what it is asked to load and
// evaluate, and the test plays the web's part: it asks the delegate whether
// a navigation may start, reports the start, finish or failure of a load,
// answers scripts and sets the page's content height.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Native/UIKit/ScrollViews.h"

struct NSURLRequest
{
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutSeconds = 60;
    static NSURLRequest WithURL(std::string url)
    {
        NSURLRequest request;
        request.url = std::move(url);
        return request;
    }
    bool operator==(const NSURLRequest&) const = default;
};

struct NSError
{
    std::string domain;
    int64_t code = 0;
    std::string description;
};
// The platform's error of a request that ran out of time.
inline constexpr int64_t NSURLErrorTimedOut = -1001;

enum : int
{
    UIWebViewNavigationTypeLinkClicked = 0,
    UIWebViewNavigationTypeFormSubmitted = 1,
    UIWebViewNavigationTypeBackForward = 2,
    UIWebViewNavigationTypeReload = 3,
    UIWebViewNavigationTypeFormResubmitted = 4,
    UIWebViewNavigationTypeOther = 5,
};

class UIWebView;

class UIWebViewDelegate
{
public:
    virtual ~UIWebViewDelegate() = default;
    virtual bool ShouldStartLoadWithRequest(UIWebView&, const NSURLRequest&, int navigationType)
    {
        (void)navigationType;
        return true;
    }
    virtual void WebViewDidStartLoad(UIWebView&) {}
    virtual void WebViewDidFinishLoad(UIWebView&) {}
    virtual void DidFailLoadWithError(UIWebView&, const NSError&) {}
};

class UIWebView : public UIView
{
public:
    explicit UIWebView(const CGRect& frame = {});
    UIWebViewDelegate* delegate = nullptr;
    bool scalesPageToFit = false;
    // The page's scroll view; its content size is the page's.
    UIScrollView& ScrollView() { return *m_Scroll; }

    // What the view was asked to load, in order.
    struct Load
    {
        NSURLRequest request;
        // For an HTML text: the text and its base address.
        bool html = false;
        std::string text;
        std::string baseURL;
    };
    void LoadRequest(const NSURLRequest& request);
    void LoadHTMLString(const std::string& html, const std::string& baseURL);
    const std::vector<Load>& Loads() const { return m_Loads; }
    // The request of the page shown (the last one loaded or let through).
    const NSURLRequest& Request() const { return m_Request; }
    bool IsLoading() const { return m_Loading; }

    // The script's answer the test gave, or the empty text; every script
    // is recorded.
    std::string StringByEvaluatingJavaScriptFromString(const std::string& script);
    const std::vector<std::string>& EvaluatedScripts() const { return m_Scripts; }
    void SetJavaScriptAnswer(const std::string& script, const std::string& answer) { m_Answers[script] = answer; }

    // History moves, recorded ("goBack", "goForward", "reload", "stopLoading").
    void GoBack() { m_Actions.push_back("goBack"); }
    void GoForward() { m_Actions.push_back("goForward"); }
    void Reload() { m_Actions.push_back("reload"); }
    void StopLoading();
    const std::vector<std::string>& Actions() const { return m_Actions; }
    bool canGoBack = false;
    bool canGoForward = false;

    // The web's part, driven by tests. A navigation the delegate lets
    // through becomes the shown request.
    bool SimulateNavigation(const NSURLRequest& request, int navigationType = UIWebViewNavigationTypeLinkClicked);
    void SimulateStartLoad();
    void SimulateFinishLoad();
    void SimulateFailLoad(const NSError& error);
    void SetContentHeight(float height);

private:
    std::unique_ptr<UIScrollView> m_Scroll;
    std::vector<Load> m_Loads;
    NSURLRequest m_Request;
    bool m_Loading = false;
    std::vector<std::string> m_Scripts;
    std::map<std::string, std::string> m_Answers;
    std::vector<std::string> m_Actions;
};
