// What the login and registration panels share: their size on the device,
// centring, the rule by which a refused reply speaks to the player, the
// pieces of their bottom rows (the patterned separator, an arrow link, an
// external method's icon button) and the end of a registration. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/Notifications.h"
#include "TarnwelSDK/Model/Models.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"

namespace tarnwel
{
// Posted on the default centre (no object) to close the login screen.
inline constexpr char kZQLoginViewDisappearNotification[] = "ZQLoginViewDisappear";
inline constexpr char kNetworkFailureText[] = "亲，网络不给力，请稍后重试";
inline constexpr char kUserNameRuleText[] = "用户名为2-10个字符的字母、数字、下划线组合";
inline constexpr char kPasswordRuleText[] = "密码为6-16位的数字字母组合";
inline constexpr float kLoginFieldHeight = 45;
inline constexpr int kAutocapitalizationNone = 0;
inline constexpr int kAutocorrectionNo = 1;
// The reply tags of the registration requests and the picture code.
inline constexpr int kUserNameRegisterTag = 1002;
inline constexpr int kFinishRegisterTag = 1003;
inline constexpr int kPhoneCodeTag = 1020;
inline constexpr int kPictureCodeTag = 1028;
inline constexpr int kCheckAccountTag = 1031;
inline constexpr int kEmailCodeTag = 1032;

// The bundle's image stretched between its caps; none when it is missing.
std::shared_ptr<UIImage> StretchedImage(const std::string& name, int leftCap, int topCap);

bool IsPadIdiom();
// The status bar lies along a long side.
bool InterfaceIsLandscape();
// The screen's short side less 30 (from 8.0 the bounds turn with the
// interface, before they stay portrait).
float ShortSidePanelWidth();
// 400 on a pad, else the short side less 30.
float DialogPanelWidth();
// A small dialog's size: the pad's own; in landscape 753/1334 of the
// screen's long side by 500/753 of that; in portrait 0.88 of the width by
// that ratio of it.
CGSize SmallDialogSize(CGSize pad, float portraitRatio);
// The origin that centres a size in a rectangle's size.
CGPoint CentredOrigin(CGSize container, CGSize size);

// Places the panel in the middle of the area, keeping its size.
void CentrePanel(UIView* panel, CGSize area);
// Moves the panel to that y in an animation.
void AnimatePanelToY(UIView* panel, float y, double seconds);
// A form's refusal: the text over the panel, and the field to correct
// takes the focus (none: the focus stays).
void RefuseForm(UIView* panel, const std::string& text, UITextField* focus = nullptr);
// Typing must reach the SDK's window: the field's window becomes key.
void MakeFieldWindowKey(UITextField& field);

// At most one subscription of the observer to the tag, so that a request
// sent twice runs its handler once a reply.
template <class T>
void ListenOnce(int tag, T* observer, void (T::*handler)(const Notification&))
{
    TarnwelAPI::clearlistenTag(tag, observer);
    TarnwelAPI::listenTag(tag, observer, handler);
}

// A refused reply: a code of 0 (or none) is the network's fault and speaks
// over the key window; any other shows the reply's own text over the panel.
void ShowReplyFailure(UIView* panel, const Notification& reply);

// The thin patterned line of the panels' bottom rows.
std::unique_ptr<UIView> SeparatorLine(const CGRect& frame);

// A small grey text with an arrow after it, right-aligned in a row.
struct ArrowLink
{
    std::unique_ptr<UIButton> button;
    std::unique_ptr<UIImageView> arrow;
};
ArrowLink MakeArrowLink(const std::string& title, float rowWidth, float y, float height);

// The icon button of an external login or registration method: the
// method's own pictures when it names them (loaded by the image loader),
// else the bundle's two images.
struct MethodIcon
{
    std::unique_ptr<UIButton> button;
    std::unique_ptr<UIImageView> picture;
};
MethodIcon MakeMethodIcon(const CGRect& frame, const third_login& method, const std::string& normal,
                          const std::string& pressed, int pictureContentMode);
// The downloaded pictures inside the button show their pressed image or not.
void SetMethodIconPressed(UIControl* button, bool pressed);
// The methods of a list of the initialisation reply that are offered
// (support 1), the last of each type winning; none for a missing list.
std::optional<third_login> OfferedMethod(const Raw& methods, int type);

// The account a registration reply made: kept as the saved and last-used
// account and handed to the platform as its user; the host hears of it.
// No value (and nothing kept) when the reply holds no user.
std::optional<UserInfomation> KeepRegisteredUser(const Notification& reply);
// What follows a registration that ends the SDK's screens: the greeting,
// the close, automatic login on and the saved account logged in.
void FinishRegistrationAndLogIn(const std::string& mid, const std::function<void()>& close);
}  // namespace tarnwel
