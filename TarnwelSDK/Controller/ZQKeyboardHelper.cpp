#include "TarnwelSDK/Controller/ZQKeyboardHelper.h"

#include <numbers>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"

namespace tarnwel
{
namespace
{
CGRect RectOf(const Notification& n, const char* key)
{
    auto found = n.userInfo.find(key);
    return found != n.userInfo.end() ? found->second.RectValue() : CGRect();
}

double NumberOf(const Notification& n, const char* key)
{
    auto found = n.userInfo.find(key);
    return found != n.userInfo.end() ? found->second.NumberValue() : 0;
}

bool BeforeSystem8()
{
    return UIDevice::CurrentDevice().SystemVersionNumber() < 8.0f;
}

void BeginKeyboardAnimation(const Notification& n)
{
    UIView::BeginAnimations(ZQKeyboardHelper::kAnimationIdentifier);
    UIView::SetAnimationCurve(static_cast<int>(NumberOf(n, UIKeyboardAnimationCurveUserInfoKey)));
    UIView::SetAnimationDuration(static_cast<float>(NumberOf(n, UIKeyboardAnimationDurationUserInfoKey)));
}
}  // namespace

KeyboardButtonPlacement PlaceKeyboardButton(int o, bool old, const CGRect& begin, const CGRect& end, CGSize button)
{
    KeyboardButtonPlacement p;
    float bw = button.width;
    float bh = button.height;
    bool landscape = UIInterfaceOrientationIsLandscape(o);
    p.startX = begin.width - bw;
    p.startY = begin.y;
    if (o == UIInterfaceOrientationPortraitUpsideDown)
    {
        p.angle = std::numbers::pi;
        p.startX = 0;
    }
    else if (landscape && old)
    {
        bool left = o == UIInterfaceOrientationLandscapeLeft;
        p.startX = begin.x;
        p.startY = left ? 0 : begin.height - bh;
        p.angle = left ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    }
    if (o == UIInterfaceOrientationPortrait || (landscape && !old))
        p.endY = end.y - bh;
    else if (o == UIInterfaceOrientationPortraitUpsideDown)
        p.endY = end.height;
    else if (o == UIInterfaceOrientationLandscapeRight)
        p.endX = end.width;
    else if (o == UIInterfaceOrientationLandscapeLeft)
        p.endX = end.width - bw;
    return p;
}

ZQKeyboardHelper& ZQKeyboardHelper::sharedKeyboardHelper()
{
    static ZQKeyboardHelper* shared = new ZQKeyboardHelper();
    return *shared;
}

ZQKeyboardHelper::ZQKeyboardHelper() : m_Button(std::make_unique<UIButton>(CGRect {}, UIButtonTypeCustom))
{
    std::shared_ptr<UIImage> image = ZQUtil::imageNamed(std::string(kImageName));
    m_Button->SetImage(image, UIControlStateNormal);
    CGSize size = image ? image->Size() : CGSize {};
    m_Button->SetFrame(CGRect {100, 100, size.width, size.height});
    m_Button->AddTarget(this, &ZQKeyboardHelper::onHelperButton, UIControlEventTouchUpInside);
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    center.AddObserver(this, &ZQKeyboardHelper::keyboardWillShow, UIKeyboardWillShowNotification);
    center.AddObserver(this, &ZQKeyboardHelper::keyboardDidShow, UIKeyboardDidShowNotification);
    center.AddObserver(this, &ZQKeyboardHelper::keyboardWillHide, UIKeyboardWillHideNotification);
}

ZQKeyboardHelper::~ZQKeyboardHelper()
{
    NotificationCenter::DefaultCenter().RemoveObserver(this);
}

void ZQKeyboardHelper::onHelperButton()
{
    ZQUtil::endAllEditting();
}

void ZQKeyboardHelper::keyboardWillShow(const Notification& notification)
{
    flexHelperButtonFrame(notification, true);
}

void ZQKeyboardHelper::keyboardDidShow(const Notification& notification)
{
    flexHelperButtonFrame(notification, false);
}

void ZQKeyboardHelper::flexHelperButtonFrame(const Notification& notification, bool animation)
{
    UIButton& button = *m_Button;
    if (targetWindow == nullptr || UIWindow::KeyWindow() != targetWindow)
    {
        button.RemoveFromSuperview();
        return;
    }
    KeyboardButtonPlacement place =
        PlaceKeyboardButton(UIApplication::Shared().statusBarOrientation, BeforeSystem8(),
                            RectOf(notification, UIKeyboardFrameBeginUserInfoKey),
                            RectOf(notification, UIKeyboardFrameEndUserInfoKey), {frameWidth(button), frameHeight(button)});
    button.transform = CGAffineTransform::Rotation(place.angle);
    setFrameX(button, place.startX);
    setFrameY(button, place.startY);
    targetWindow->AddSubview(&button);
    bringToFront(button);
    if (animation)
        BeginKeyboardAnimation(notification);
    if (place.endX)
        setFrameX(button, *place.endX);
    if (place.endY)
        setFrameY(button, *place.endY);
    if (animation)
        UIView::CommitAnimations();
}

void ZQKeyboardHelper::keyboardWillHide(const Notification& notification)
{
    UIButton& button = *m_Button;
    if (targetWindow == nullptr || UIWindow::KeyWindow() != targetWindow)
    {
        button.RemoveFromSuperview();
        return;
    }
    if (button.Superview() == nullptr)
        return;
    CGRect end = RectOf(notification, UIKeyboardFrameEndUserInfoKey);
    int o = UIApplication::Shared().statusBarOrientation;
    BeginKeyboardAnimation(notification);
    UIView::SetAnimationDidStop([&button](const std::string&, bool) { button.RemoveFromSuperview(); });
    if (o == UIInterfaceOrientationPortrait || o == UIInterfaceOrientationPortraitUpsideDown ||
        (UIInterfaceOrientationIsLandscape(o) && !BeforeSystem8()))
        setFrameY(button, end.y);
    else if (UIInterfaceOrientationIsLandscape(o))
        setFrameX(button, end.x);
    UIView::CommitAnimations();
}
}  // namespace tarnwel
