// The stateless half of ZQUtil: digests, validators, colours, bundle
// images, the network check, message boxes, the busy overlay and the
// result notifications.
#include <memory>

#include "Platform/Native/UIKit/Notifications.h"
#include "Platform/Native/UIKit/Packages.h"
#include "Platform/Native/UIKit/RunLoop.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/External/Patterns.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtilInternal.h"

namespace tarnwel
{
std::string ZQUtil::hash(const std::vector<std::string>& elements)
{
    return NSStringEncodeUtil::hashParam(elements);
}

std::string ZQUtil::getEncriptString(const std::string& text)
{
    return NSStringEncodeUtil::base64Encoding(text);
}

std::string ZQUtil::sha256(const std::string& text)
{
    return Sha256Hex(text);
}

bool ZQUtil::validateMobile(const std::string& text)
{
    return MatchesWhole(text, "1\\d{10}");
}

bool ZQUtil::validateUserName(const std::string& text)
{
    return MatchesWhole(text, "^[A-Za-z]{1}+[A-Za-z0-9]{1,9}+$");
}

bool ZQUtil::validateEmailAddress(const std::string& text)
{
    return MatchesWhole(text, kEmailPattern);
}

bool ZQUtil::validatePassword(const std::string& text)
{
    return MatchesWhole(text, "^[a-zA-Z0-9]{6,16}+$");
}

bool ZQUtil::validateNationalID(const std::string& text)
{
    return MatchesWhole(text, "^[0-9]{5}+[a-zA-Z0-9]{1}+$");
}

bool ZQUtil::validateMoney(const std::string& text)
{
    // The "." before the decimals is unescaped on purpose: any character
    // separates them, as the pattern has always accepted.
    return regularExpressionCheck(text, "^([0-9]+|[0-9]{1,3}(,[0-9]{3})*)(.[0-9]{1,2})?$");
}

bool regularExpressionCheck(const std::string& text, const std::string& pattern)
{
    return CountMatches(text, pattern, true) > 0;
}

UIColor ZQUtil::colorWithHex(const std::string& hex)
{
    auto pair = [&hex](size_t at) -> float {
        if (at + 2 > hex.size())
            return 0;
        int value = 0;
        for (size_t i = at; i < at + 2; ++i)
        {
            char c = hex[i];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            // A scanner reads the leading hex digits of the pair; none reads 0.
            if (d < 0)
                return i == at ? 0.0f : static_cast<float>(value) / 255.0f;
            value = value * 16 + d;
        }
        return static_cast<float>(value) / 255.0f;
    };
    return UIColor::FromRGBA(pair(0), pair(2), pair(4), 1.0f);
}

UIColor ZQUtil::backgroundColor()
{
    return colorWithHex("f7f7f7");
}

std::shared_ptr<UIImage> ZQUtil::imageNamed(const std::optional<std::string>& name)
{
    EnsureBundleChecked();
    if (!name)
        return nullptr;
    return UIImage::ImageNamed("TarnwelSDK.bundle/" + *name);
}

std::shared_ptr<UIImage> ZQUtil::imageUrlcachePlaceholderImage(const std::optional<std::string>& url,
                                                               const std::optional<std::string>& placeholder)
{
    if (!url)
        return nullptr;
    UIImageView view;
    ImageLoader::Shared().SetImageWithURL(&view, *url, imageNamed(placeholder));
    return view.image;
}

UIView* ZQUtil::viewWithXIB(const std::string&)
{
    return nullptr;
}

bool ZQUtil::isEnabledNetwork()
{
    unsigned flags = NetworkReachability::Flags();
    return (flags & kSCNetworkReachabilityFlagsReachable) != 0 &&
           (flags & kSCNetworkReachabilityFlagsConnectionRequired) == 0;
}

void ZQUtil::messageBox(const std::string& message)
{
    messageBox(UIWindow::KeyWindow(), message);
}

void ZQUtil::messageBox(UIView* view, const std::string& message)
{
    messageBoxDetail(view, message, kMessageBoxSeconds, kMessageBoxTag);
}

void ZQUtil::messageBoxDetail(UIView* view, const std::string& message, int seconds, int tag)
{
    if (view == nullptr)
        return;
    // A message box replaces any box or busy overlay of the view.
    ProgressOverlay::HideAllForView(view, false);
    ProgressOverlay* box = ProgressOverlay::Create(view);
    box->tag = tag;
    box->labelText = message;
    box->mode = ProgressOverlayModeText;
    view->BringSubviewToFront(box);
    box->Show(true);
    box->Hide(true, seconds);
}

void ZQUtil::messageBoxHidden(UIView* view)
{
    messageBoxHidden(view, kMessageBoxTag);
}

void ZQUtil::messageBoxHidden(UIView* view, int tag)
{
    if (view == nullptr)
        return;
    MainQueue::Get().PerformAfterDelay(
        [view, tag] {
            for (ProgressOverlay* overlay : ProgressOverlay::OverlaysForView(view))
                if (overlay->tag == tag)
                    overlay->Hide(true);
        },
        0);
}

void ZQUtil::showHub()
{
    showHubForView(UIWindow::KeyWindow());
}

void ZQUtil::hideHub()
{
    hideHubForView(UIWindow::KeyWindow());
}

void ZQUtil::showHubForView(UIView* view)
{
    if (view == nullptr)
        return;
    ProgressOverlay::ShowOnView(view, true);
}

void ZQUtil::hideHubForView(UIView* view)
{
    if (view == nullptr)
        return;
    std::vector<ProgressOverlay*> overlays = ProgressOverlay::OverlaysForView(view);
    if (!overlays.empty())
        overlays.back()->Hide(true);
}

void ZQUtil::endAllEditting()
{
    for (UIWindow* window : UIWindow::Windows())
        window->EndEditing(true);
}

UIViewController* ZQUtil::viewPresentController(UIView* view)
{
    for (UIView* v = view != nullptr ? view->Superview() : nullptr; v != nullptr; v = v->Superview())
        if (auto* controller = dynamic_cast<UIViewController*>(v->NextResponder()))
            return controller;
    return nullptr;
}

void ZQUtil::sendLoginResultNotification(const void* object)
{
    NotificationCenter::DefaultCenter().Post(kZQPlatformLoginResultNotification, object);
}

void ZQUtil::sendRigisterNoticifaction(const void* object)
{
    NotificationCenter::DefaultCenter().Post(kZQPlatformRigisterNotification, object);
}

void ZQUtil::sendLogoutResultNotification(const void* object)
{
    NotificationCenter::DefaultCenter().Post(kZQPlatformLogoutResultNotification, object);
}
}  // namespace tarnwel
