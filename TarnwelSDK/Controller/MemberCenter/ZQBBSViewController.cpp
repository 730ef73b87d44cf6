#include "TarnwelSDK/Controller/MemberCenter/ZQBBSViewController.h"

#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
ZQBBSViewController::~ZQBBSViewController()
{
    if (m_Web)
        m_Web->delegate = nullptr;
}

BarButton ZQBBSViewController::refreshButtonItemWithTitle(const std::string& text)
{
    BarButton bar;
    bar.button = std::make_unique<UIButton>(CGRect {0, 0, 60, 30}, UIButtonTypeCustom);
    bar.button->SetImage(ZQUtil::imageNamed(std::string("tqx_refresh.png")), UIControlStateNormal);
    bar.button->SetTitle(text, UIControlStateNormal);
    bar.button->TitleLabel().font = UIFont::SystemFont(16);
    bar.button->SetTitleColor(ZQUtil::colorWithHex("3E3E3E"), UIControlStateNormal);
    bar.item = std::make_shared<UIBarButtonItem>();
    bar.item->customView = bar.button.get();
    return bar;
}

void ZQBBSViewController::ViewDidLoad()
{
    MemberTableItemViewController::ViewDidLoad();
    m_Refresh = refreshButtonItemWithTitle("刷新");
    NavigationItem().rightBarButtonItem = m_Refresh.item;
    m_Refresh.button->AddTarget(this, &ZQBBSViewController::refreshButtonTaped, UIControlEventTouchUpInside);
    m_Web = std::make_unique<UIWebView>(view->bounds);
    m_Web->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    m_Web->scalesPageToFit = true;
    m_Web->delegate = this;
    view->AddSubview(m_Web.get());
    const TarnwelBuildSettings* settings = TarnwelBuildSettings::Current();
    const std::string address = settings != nullptr ? settings->forumURLString : std::string();
    m_HasAddress = IsWebAddress(address);
    if (!m_HasAddress)
    {
        ZQUtil::messageBox("加载失败！");
        return;
    }
    m_Request = NSURLRequest::WithURL(address);
    m_Web->LoadRequest(m_Request);
}

void ZQBBSViewController::refreshButtonTaped(UIControl*)
{
    if (!m_HasAddress)
    {
        ZQUtil::messageBox("加载失败！");
        return;
    }
    m_Web->Reload();
}

void ZQBBSViewController::WebViewDidStartLoad(UIWebView&)
{
    ZQUtil::messageBox(view, "加载中....");
}

void ZQBBSViewController::WebViewDidFinishLoad(UIWebView&)
{
    ZQUtil::messageBoxHidden(view);
}

void ZQBBSViewController::DidFailLoadWithError(UIWebView&, const NSError&)
{
    ZQUtil::messageBoxHidden(view);
    ZQUtil::messageBox("加载失败！");
}
}  // namespace tarnwel
