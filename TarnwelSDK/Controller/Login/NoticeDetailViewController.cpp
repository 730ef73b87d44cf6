/*
 * Two shared helpers build and place the notice header, and a third measures the page; the
 * controller uses all three. ViewDidLoad sets the view's frame, has initView create the controls
 * once and lay them out, then adds the spinner. ViewWillAppear copies the public title into the
 * label and starts the load, after which the web view's delegate calls filter addresses and drive
 * the spinner. A rotation goes through initView again, which then only moves what exists.
 */
#include "TarnwelSDK/Controller/Login/NoticeDetailViewController.h"

#include <algorithm>

#include "Platform/Native/UIKit/NavigationController.h"
#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/UIButton+EnlargeArea.h"

namespace tarnwel
{
// Before iOS 8 the screen bounds stay in portrait when the device turns, so width and height trade
// roles there. A 320 by 568 phone in landscape gives 568 by 320 either way: 7.0 reports 320 by
// 568, 8.0 already 568 by 320.
CGSize NoticePageSize(const UIView& view)
{
    const CGRect screen = UIScreen::MainScreen()->bounds;
    if (!InterfaceIsLandscape())
        return {view.Frame().width, screen.height};
    const bool since8 = UIDevice::CurrentDevice().SystemVersionNumber() >= 8.0f;
    const float longSide = since8 ? screen.width : screen.height;
    const float shortSide = since8 ? screen.height : screen.width;
    return {longSide, shortSide};
}

// Replaces whatever the three pointers held. The parts come back without frame, parent or tap
// target: the caller adds those and calls LayoutNoticeHeader.
void MakeNoticeHeader(std::unique_ptr<UIImageView>& logo, std::unique_ptr<UILabel>& title,
                      std::unique_ptr<EnlargeAreaButton>& close)
{
    logo = std::make_unique<UIImageView>();
    logo->image = ZQUtil::imageNamed(std::string("tqx_TarnwelLogo"));
    title = std::make_unique<UILabel>();
    title->font = UIFont::SystemFont(14);
    title->textColor = UIColor::Black();
    title->backgroundColor = UIColor::Clear();
    close = std::make_unique<EnlargeAreaButton>(CGRect {}, UIButtonTypeCustom);
    close->SetBackgroundImage(ZQUtil::imageNamed(std::string("tqx_Shut_down.png")), UIControlStateNormal);
    close->SetBackgroundImage(ZQUtil::imageNamed(std::string("tqx_Shut_down_pressed.png")), UIControlStateHighlighted);
    close->setEnlargeEdge(12);
}

// The title ends where the close button begins: at width 320 it runs from 70 to 288, the button
// from 288 to 308, which leaves the same margin of 12 as on the left. The button is 6 taller than
// the row, so starting 3 higher centres it.
void LayoutNoticeHeader(UIImageView& logo, UILabel& title, UIButton& close, float width, float top)
{
    logo.SetFrame({12, top, 58, 14});
    title.SetFrame({70, top, width - 102, 14});
    close.SetFrame({width - 32, top - 3, 20, 20});
}

NoticeDetailViewController::NoticeDetailViewController() = default;

// The web view and the button hold plain pointers to this object, so both are cut before the
// members go. Each is null if the view never loaded.
NoticeDetailViewController::~NoticeDetailViewController()
{
    if (m_Web)
        m_Web->delegate = nullptr;
    if (m_Close)
        m_Close->RemoveTarget(this);
}

// Defined here because the header only forward-declares EnlargeAreaButton, and the conversion to
// UIButton needs the full type.
UIButton* NoticeDetailViewController::btnClose() const
{
    return m_Close.get();
}

void NoticeDetailViewController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    view->backgroundColor = UIColor::White();
    // Must come before initView: in portrait NoticePageSize takes the width from this frame.
    view->SetFrame(UIScreen::MainScreen()->bounds);
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, true);
    initView();
    if (m_Hud == nullptr)
    {
        m_Hud = ProgressOverlay::Create(view);
        m_Hud->mode = ProgressOverlayModeIndeterminate;
        // One overlay serves every load of the page, so hiding must not detach it.
        m_Hud->removeFromSuperviewOnHide = false;
        // Lets touches through, so the close button still works while a page loads.
        m_Hud->userInteractionEnabled = false;
    }
}

void NoticeDetailViewController::initView()
{
    const CGSize page = NoticePageSize(*view);
    const bool since7 = UIDevice::CurrentDevice().SystemVersionNumber() >= 7.0f;
    if (!m_Logo)
    {
        MakeNoticeHeader(m_Logo, m_Title, m_Close);
        m_Close->AddTarget(this, &NoticeDetailViewController::btnCloseClicked, UIControlEventTouchUpInside);
        m_SepLine = SeparatorLine({});
        m_Web = std::make_unique<UIWebView>();
        m_Web->scalesPageToFit = false;
        m_Web->ScrollView().bounces = false;
        m_Web->backgroundColor = UIColor::White();
        m_Web->opaque = false;
        m_Web->delegate = this;
        for (UIView* part : {static_cast<UIView*>(m_Logo.get()), static_cast<UIView*>(m_Title.get()),
                             static_cast<UIView*>(m_Close.get()), m_SepLine.get(), static_cast<UIView*>(m_Web.get())})
            view->AddSubview(part);
    }
    // From iOS 7 the view reaches under the status bar, hence 20 more at the top. With top 34 the
    // line lies at 61 and the web view starts at 67.5, leaving 500.5 of a 568 high screen.
    const float top = since7 ? 34 : 14;
    LayoutNoticeHeader(*m_Logo, *m_Title, *m_Close, page.width, top);
    const float lineY = top + 14 + 13;
    m_SepLine->SetFrame({12, lineY, page.width - 24, 1.5f});
    const float webY = lineY + 1.5f + 5;
    m_Web->SetFrame({12, webY, page.width - 24, std::max(0.0f, page.height - webY)});
}

// contentTitle and contentURL must be set before the page is pushed; a later change shows only at
// the next appearance, which also loads the address again.
void NoticeDetailViewController::ViewWillAppear(bool animated)
{
    UIViewController::ViewWillAppear(animated);
    m_Title->text = contentTitle;
    m_Web->LoadRequest(NSURLRequest::WithURL(contentURL));
}

void NoticeDetailViewController::btnCloseClicked()
{
    std::weak_ptr<bool> alive = Liveness();
    UIView* page = view;
    UIView::AnimateWithDuration(
        kFadeSeconds, [page] { page->alpha = 0; },
        [this, alive](bool) {
            // The opener may have replaced this controller during the fade, so no member is
            // touched until this check has passed.
            if (alive.expired())
                return;
            if (UINavigationController* navigation = NavigationController())
                if (navigation->TopViewController() == this)
                    navigation->PopViewController(false);
        });
}

bool NoticeDetailViewController::ShouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, int)
{
    return IsWebAddress(request.url) || request.url == "about:blank";
}

void NoticeDetailViewController::WebViewDidStartLoad(UIWebView&)
{
    if (m_Hud != nullptr)
        m_Hud->Show(true);
}

void NoticeDetailViewController::WebViewDidFinishLoad(UIWebView&)
{
    if (m_Hud != nullptr)
        m_Hud->Hide(true);
}

// A failed load never reaches WebViewDidFinishLoad, so the spinner has to be hidden here too.
void NoticeDetailViewController::DidFailLoadWithError(UIWebView&, const NSError&)
{
    if (m_Hud != nullptr)
        m_Hud->Hide(true);
}

// The arguments go to the base class only: the layout asks InterfaceIsLandscape, which must
// already report the new orientation.
void NoticeDetailViewController::WillAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    UIViewController::WillAnimateRotationToInterfaceOrientation(orientation, duration);
    adjustSize();
}
}  // namespace tarnwel
