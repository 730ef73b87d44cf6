/*
 * Computes panel sizes and positions, builds the small widgets of the panels' bottom rows and
 * handles what follows a server reply. The size functions read the device idiom, the system
 * version and the status bar orientation at the moment of the call, so a caller must ask again
 * after a rotation. Widgets go back to the caller as owning pointers, while the view tree receives
 * plain ones. At a registration's end KeepRegisteredUser stores the account, and
 * FinishRegistrationAndLogIn closes the screens and posts the login of that account.
 */
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"

#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

namespace tarnwel
{
bool IsPadIdiom()
{
    return InterfaceIdiom() == UIUserInterfaceIdiomPad;
}

bool InterfaceIsLandscape()
{
    return UIInterfaceOrientationIsLandscape(UIApplication::Shared().statusBarOrientation);
}

float ShortSidePanelWidth()
{
    // On a 320 x 568 phone this gives 290 either way up: portrait takes the width of 320,
    // landscape from 8.0 takes the height, which is then 320.
    const CGRect screen = UIScreen::MainScreen()->bounds;
    const bool since8 = UIDevice::CurrentDevice().SystemVersionNumber() >= 8.0f;
    return (since8 && InterfaceIsLandscape() ? screen.height : screen.width) - 30;
}

float DialogPanelWidth()
{
    return IsPadIdiom() ? 400 : ShortSidePanelWidth();
}

CGSize SmallDialogSize(CGSize pad, float portraitRatio)
{
    if (IsPadIdiom())
        return pad;
    const CGRect screen = UIScreen::MainScreen()->bounds;
    if (InterfaceIsLandscape())
    {
        const bool since8 = UIDevice::CurrentDevice().SystemVersionNumber() >= 8.0f;
        // The screen value is a float and stands first, so the whole product is computed in
        // floats; 500 / 753 grouped on its own would be an integer division giving 0. A long side
        // of 568 gives about 320.6 by 212.9.
        const float width = (since8 ? screen.width : screen.height) * 753 / 1334;
        return {width, width * 500 / 753};
    }
    const float width = screen.width * 0.88f;
    return {width, width * portraitRatio};
}

CGPoint CentredOrigin(CGSize container, CGSize size)
{
    // A 290 x 220 box in a 568 x 320 area lands at 139, 50. A size larger than its container gives
    // a negative origin, so it overhangs both sides equally.
    return {(container.width - size.width) / 2, (container.height - size.height) / 2};
}

void CentrePanel(UIView* panel, CGSize area)
{
    if (panel == nullptr)
        return;
    CGRect frame = panel->Frame();
    const CGPoint origin = CentredOrigin(area, frame.size());
    frame.x = origin.x;
    frame.y = origin.y;
    panel->SetFrame(frame);
}

void AnimatePanelToY(UIView* panel, float y, double seconds)
{
    UIView::AnimateWithDuration(seconds, [panel, y] {
        // The frame is read inside the block, so only y changes and the x and size in force when
        // the block runs are kept. The panel is captured as a plain pointer and must not be null.
        CGRect frame = panel->Frame();
        frame.y = y;
        panel->SetFrame(frame);
    });
}

void RefuseForm(UIView* panel, const std::string& text, UITextField* focus)
{
    ZQUtil::messageBox(panel, text);
    if (focus != nullptr)
        focus->BecomeFirstResponder();
}

void MakeFieldWindowKey(UITextField& field)
{
    // A field outside a window has nothing to activate, and a window that is already key is left
    // untouched.
    UIWindow* window = field.Window();
    if (window != nullptr && !window->IsKeyWindow())
        window->MakeKeyAndVisible();
}

void ShowReplyFailure(UIView* panel, const Notification& reply)
{
    std::shared_ptr<const JsonValue> response = TarnwelAPI::ResponseOf(reply);
    // Both stay empty when the reply is missing or is no object, which leads to the network text
    // below. A code of 1001 with the text "no" shows "no" over the panel instead.
    std::optional<JsonValue> code, text;
    if (response && response->IsObject())
    {
        code = SafeObjectForKey(*response, "msg_code");
        text = SafeObjectForKey(*response, "msg_desc");
    }
    if (IntValue(code) == 0)
        ZQUtil::messageBox(kNetworkFailureText);
    else
        ZQUtil::messageBox(panel, text && text->IsString() ? text->string() : FormatValue(text));
}

std::shared_ptr<UIImage> StretchedImage(const std::string& name, int leftCap, int topCap)
{
    std::shared_ptr<UIImage> image = ZQUtil::imageNamed(name);
    return image ? image->StretchableImage(leftCap, topCap) : nullptr;
}

std::unique_ptr<UIView> SeparatorLine(const CGRect& frame)
{
    auto line = std::make_unique<UIView>(frame);
    line->backgroundColor = UIColor::Pattern(ZQUtil::imageNamed(std::string("tqx_login_sepline")));
    return line;
}

ArrowLink MakeArrowLink(const std::string& title, float rowWidth, float y, float height)
{
    ArrowLink link;
    const UIFont font = UIFont::SystemFont(11);
    const float textWidth = MeasureText(title, font).width;
    std::shared_ptr<UIImage> arrow = ZQUtil::imageNamed(std::string("tqx_enter_register"));
    const CGSize arrowSize = ImageSize(arrow);
    // The button ends 5 short of the row and the arrow 5 short of the button. With a row of 290, a
    // text 60 wide and an arrow 10 wide, the button spans 205 to 285 and the arrow 65 to 75 inside
    // it.
    link.button = std::make_unique<UIButton>(
        CGRect {rowWidth - textWidth - 15 - arrowSize.width, y, arrowSize.width + textWidth + 10, height},
        UIButtonTypeCustom);
    link.button->SetTitle(title, UIControlStateNormal);
    link.button->TitleLabel().font = font;
    link.button->SetTitleColor(ZQUtil::colorWithHex("909090"), UIControlStateNormal);
    link.button->titleEdgeInsets = {0, 0, 0, 15};
    link.arrow = std::make_unique<UIImageView>(arrow);
    link.arrow->SetFrame({textWidth + 5, (height - arrowSize.height) / 2, arrowSize.width, arrowSize.height});
    link.button->AddSubview(link.arrow.get());
    return link;
}

MethodIcon MakeMethodIcon(const CGRect& frame, const third_login& method, const std::string& normal,
                          const std::string& pressed, int pictureContentMode)
{
    MethodIcon icon;
    icon.button = std::make_unique<UIButton>(frame, UIButtonTypeCustom);
    const std::string picture = method.pic.value_or("");
    // The normal picture alone decides: with an empty one the bundle's images are used even if a
    // pressed picture is named, and icon.picture stays null.
    if (!picture.empty())
    {
        // The picture takes the button's bounds, not its frame, because a subview is placed in the
        // button's own coordinates.
        icon.picture = std::make_unique<UIImageView>(icon.button->bounds);
        icon.picture->contentMode = pictureContentMode;
        ImageLoader::Shared().SetImageWithURL(icon.picture.get(), picture, nullptr);
        if (!method.picPressed.value_or("").empty())
            ImageLoader::Shared().SetHighlightedImageWithURL(icon.picture.get(), *method.picPressed);
        icon.button->AddSubview(icon.picture.get());
    }
    else
    {
        icon.button->SetImage(ZQUtil::imageNamed(normal), UIControlStateNormal);
        icon.button->SetImage(ZQUtil::imageNamed(pressed), UIControlStateHighlighted);
    }
    return icon;
}

void SetMethodIconPressed(UIControl* button, bool pressed)
{
    if (button == nullptr)
        return;
    // A UIButton's built-in image view is left out, so only added pictures are switched. For a
    // control that is no UIButton, each direct image view child is switched.
    auto* own = dynamic_cast<UIButton*>(button);
    for (UIView* child : button->Subviews())
        if (auto* picture = dynamic_cast<UIImageView*>(child); picture != nullptr && (own == nullptr || picture != &own->ImageView()))
            picture->highlighted = pressed;
}

std::optional<third_login> OfferedMethod(const Raw& methods, int type)
{
    std::optional<third_login> found;
    if (!methods || !methods->IsArray())
        return found;
    size_t read = 0;
    for (const JsonValue& item : methods->items())
    {
        // Entries are counted before they are parsed, so unusable ones use up the limit too, and
        // exactly kMaxReplyItems of them can be looked at.
        if (++read > kMaxReplyItems)
            break;
        std::optional<third_login> method = third_login::thirdloginWithDictionary(&item);
        // A later match replaces an earlier one, but a later entry of the same type with support 0
        // does not withdraw it.
        if (method && method->type == type && method->support == 1)
            found = method;
    }
    return found;
}

std::optional<UserInfomation> KeepRegisteredUser(const Notification& reply)
{
    std::shared_ptr<const JsonValue> response = TarnwelAPI::ResponseOf(reply);
    std::optional<UserInfomation> user = UserInfomation::userInfomationWithDictionary(response.get());
    if (!user)
        return user;
    ZQUtil::saveMidPassword(user->mid, user->emi);
    ZQUtil::setUserInformation(user);
    ZQPlatform& platform = ZQPlatform::shared();
    // The notice carries the user the platform holds after the call above, not the local copy, so
    // it has to come after it; null is sent when the platform holds none.
    ZQUtil::sendRigisterNoticifaction(platform.userInfomation ? &*platform.userInfomation : nullptr);
    return user;
}

// The mid is a reference still read after close has run, so it must not belong to anything that
// close destroys.
void FinishRegistrationAndLogIn(const std::string& mid, const std::function<void()>& close)
{
    ZQUtil::messageBox("恭喜注册成功");
    if (close)
        close();
    ZQUtil::setIsAutoLogin(true);
    // Automatic login is already on when observers hear this. They receive the address of the
    // caller's string, which they may not keep beyond its lifetime.
    NotificationCenter::DefaultCenter().Post(kZQLoginOneUserNotification, &mid);
}
}  // namespace tarnwel
