/*
 * Shows one advertisement as a card in the middle of the screen and handles the two ways out of
 * it. ViewDidLoad builds the views once from adData, so setData has to come before the view loads.
 * The close button leads to closeAd and a tap on the picture to adDetail; either way
 * updateWithType makes the record before dissapearBlock or the navigation controller gets its
 * turn. A rotation only centres the finished card anew.
 */
#include "TarnwelSDK/Platform/ZQADViewController.h"

#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

namespace tarnwel
{
ZQADViewController::ZQADViewController(int position)
    : position(position)
{
}

ZQADViewController::~ZQADViewController()
{
    // m_Tap is declared after m_Picture and so destroyed before it; the picture has to let go of
    // the recognizer while that still exists. Both are null when the view never loaded.
    if (m_Picture && m_Tap)
        m_Picture->RemoveGestureRecognizer(m_Tap.get());
    dissapearBlock = nullptr;
}

void ZQADViewController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, false);
    view->backgroundColor = UIColor::Clear();
    view->SetFrame(UIScreen::MainScreen()->bounds);
    addSubview();
}

void ZQADViewController::addSubview()
{
    const CGRect screen = UIScreen::MainScreen()->bounds;
    const bool landscape = UIInterfaceOrientationIsLandscape(UIApplication::Shared().statusBarOrientation);
    const bool since8 = UIDevice::CurrentDevice().SystemVersionNumber() >= 8.0f;
    float width = 0, height = 0;
    if (InterfaceIdiom() == UIUserInterfaceIdiomPad)
    {
        width = 600;
        height = 430;
    }
    else
    {
        // On a phone the width follows the screen: 320 points in portrait give a width of 300 and
        // a height of 300 * 2 / 3 + 30 = 230, a 3:2 area under the 30-point bar. In landscape the
        // long side counts, which before 8.0 is the height.
        if (landscape)
            width = (since8 ? screen.width : screen.height) * 640 / 753;
        else
            width = screen.width * 300 / 320;
        height = width * 2 / 3 + 30;
    }
    // Before 8.0 the bounds stay in portrait: read crosswise in landscape.
    const bool crosswise = landscape && !since8;
    const float screenWidth = crosswise ? screen.height : screen.width;
    const float screenHeight = crosswise ? screen.width : screen.height;

    m_Card = std::make_unique<UIView>(
        CGRect {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height});
    m_Card->backgroundColor = UIColor::White();
    m_Card->Layer().cornerRadius = 1.5f;
    m_Card->SetClipsToBounds(true);
    view->AddSubview(m_Card.get());

    m_Bar = std::make_unique<UIView>(CGRect {0, 0, width, 30});
    m_Bar->backgroundColor = UIColor::Clear();
    m_Title = std::make_unique<UILabel>(CGRect {2, 0, width - 35, 30});
    m_Title->textColor = UIColor::Black();
    m_Title->font = UIFont::SystemFont(14);
    m_Title->backgroundColor = UIColor::Clear();
    m_Title->text = adData.title.value_or("");
    m_Bar->AddSubview(m_Title.get());
    m_Close = ZQBaseView::closeButton();
    CGRect closeFrame = {width - 35 - 2, 0, 35, 30};
    m_Close->SetFrame(closeFrame);
    m_Close->backgroundColor = UIColor::Clear();
    m_Close->AddTarget(this, &ZQADViewController::closeAd, UIControlEventTouchUpInside);
    m_Bar->AddSubview(m_Close.get());
    m_Card->AddSubview(m_Bar.get());

    // Two points of the card stay free on either side: a 300-point card gets a picture of 296 by
    // about 197, starting right below the bar.
    m_Picture = std::make_unique<UIImageView>(CGRect {2, 30, width - 4, (width - 4) * 2 / 3});
    m_Picture->backgroundColor = UIColor::Clear();
    // Image views ignore touches by default; without this the tap recognizer would get none.
    m_Picture->userInteractionEnabled = true;
    m_Picture->contentMode = UIViewContentModeScaleToFill;
    // A picture address from the server is fetched only when it is a web one.
    if (adData.pic && IsWebAddress(*adData.pic))
        ImageLoader::Shared().SetImageWithURL(m_Picture.get(), *adData.pic, nullptr);
    m_Card->AddSubview(m_Picture.get());
    m_Tap = std::make_unique<UITapGestureRecognizer>(this, &ZQADViewController::adDetail);
    m_Picture->AddGestureRecognizer(m_Tap.get());
}

void ZQADViewController::closeAd(UIControl*)
{
    updateWithType(kCloseMethod);
    // The handler may destroy this controller, so the token is taken before the call. Once it has
    // expired, no member may be touched, NavigationController() included.
    std::weak_ptr<bool> alive = Liveness();
    if (dissapearBlock)
        dissapearBlock();
    if (alive.expired())
        return;
    // The presenter's handler may have started the dismissal already.
    UINavigationController* navigation = NavigationController();
    if (navigation != nullptr && !navigation->IsBeingDismissed())
        navigation->DismissViewController(false);
}

void ZQADViewController::adDetail(UIGestureRecognizer*)
{
    const std::string url = adData.url.value_or("");
    // Only a web address becomes a page; anything else ends the advertisement.
    if (!IsWebAddress(url))
    {
        // closeAd makes its own record, so returning here keeps one tap to one record.
        closeAd(nullptr);
        return;
    }
    updateWithType(kCloseMethod);
    m_WebPage = std::make_unique<EmbeddedWebpageViewController>();
    m_WebPage->setAdRequest(url, adData.title.value_or(""));
    // On this way out the presenter's handler is not called here but handed to the page as its
    // close block.
    if (dissapearBlock)
        m_WebPage->setCloseBlock(dissapearBlock);
    if (UINavigationController* navigation = NavigationController())
        navigation->PushViewController(m_WebPage.get(), false);
}

void ZQADViewController::updateWithType(int closeMethod)
{
    ZQUtil::updateLastTime(NSStringEncode::localTimeString("%Y-%m-%d %H:%M:%S"), closeMethod, adData.url.value_or(""), position);
}

void ZQADViewController::WillAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    UIViewController::WillAnimateRotationToInterfaceOrientation(orientation, duration);
    adjustSize();
}

void ZQADViewController::adjustSize()
{
    // There is no card until the view has loaded. Afterwards the size from loading is kept: a card
    // of 300 by 230 in a view of 568 by 320 goes to (134, 45).
    if (!m_Card)
        return;
    const CGRect card = m_Card->Frame();
    const CGRect frame = view->Frame();
    m_Card->SetFrame({(frame.width - card.width) / 2, (frame.height - card.height) / 2,
                      card.width, card.height});
}
}  // namespace tarnwel
