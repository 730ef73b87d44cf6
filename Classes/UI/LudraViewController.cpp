/*
 * Passes the platform's appearance and rotation events to the application controller and announces
 * them as notifications. A rotation arrives either as the WillRotate and DidRotate pair or as one
 * ViewWillTransitionToSize call that runs both halves itself. In both, the application controller
 * hears the new orientation first, then the view is laid out, then the turn is reported as done,
 * so a size change found in layout is known when the surface is due for rebuilding. Status bar
 * answers are read from the information dictionary once and cached.
 */
#include "Classes/UI/LudraViewController.h"

#include "Classes/LudraAppController.h"
#include "Classes/UI/OrientationSupport.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/InfoDictionary.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"

const char* const kLudraViewWillAppear = "kLudraViewWillAppear";
const char* const kLudraViewDidAppear = "kLudraViewDidAppear";
const char* const kLudraViewWillDisappear = "kLudraViewWillDisappear";
const char* const kLudraViewDidDisappear = "kLudraViewDidDisappear";
const char* const kLudraInterfaceWillChangeOrientation = "kLudraInterfaceWillChangeOrientation";
const char* const kLudraInterfaceDidChangeOrientation = "kLudraInterfaceDidChangeOrientation";

namespace
{
bool _PrefersStatusBarHidden = true;
bool _PrefersStatusBarHiddenInited = false;
int _PreferredStatusBarStyle = 0;
bool _PreferredStatusBarStyleInited = false;
}  // namespace

// Clears just the flags; the next query reads the dictionary again and overwrites the old values.
void ResetStatusBarCachesForTests()
{
    _PrefersStatusBarHiddenInited = false;
    _PreferredStatusBarStyleInited = false;
}

bool LudraViewControllerBase::PrefersStatusBarHidden()
{
    if (!_PrefersStatusBarHiddenInited)
    {
        _PrefersStatusBarHidden = GetMainBundleInfo().GetBool("UIStatusBarHidden", true);
        _PrefersStatusBarHiddenInited = true;
    }
    return _PrefersStatusBarHidden;
}

int LudraViewControllerBase::PreferredStatusBarStyle()
{
    if (!_PreferredStatusBarStyleInited)
    {
        const std::string* style = GetMainBundleInfo().Find("UIStatusBarStyle");
        // Both black styles give 1; an absent key or another value gives 0.
        _PreferredStatusBarStyle =
            style != nullptr && (*style == "UIStatusBarStyleBlackOpaque" || *style == "UIStatusBarStyleBlackTranslucent")
                ? 1
                : 0;
        _PreferredStatusBarStyleInited = true;
    }
    return _PreferredStatusBarStyle;
}

void LudraViewControllerBase::ViewWillAppear(bool)
{
    AppController_SendLudraViewControllerNotification(kLudraViewWillAppear);
}

void LudraViewControllerBase::ViewDidAppear(bool)
{
    AppController_SendLudraViewControllerNotification(kLudraViewDidAppear);
}

void LudraViewControllerBase::ViewWillDisappear(bool)
{
    AppController_SendLudraViewControllerNotification(kLudraViewWillDisappear);
}

void LudraViewControllerBase::ViewDidDisappear(bool)
{
    AppController_SendLudraViewControllerNotification(kLudraViewDidDisappear);
}

void LudraViewControllerBase::WillRotateToInterfaceOrientation(int orientation, double)
{
    // Animations follow the engine's setting for the length of the turn;
    // DidRotateFromInterfaceOrientation switches them back on.
    UIApplication::SetAnimationsEnabled(LudraUseAnimatedAutorotation());
    if (LudraAppController* app = GetAppController())
        app->interfaceWillChangeOrientationTo(orientation);
    AppController_SendLudraViewControllerNotification(kLudraInterfaceWillChangeOrientation);
    interfaceOrientation = orientation;
}

void LudraViewControllerBase::DidRotateFromInterfaceOrientation(int orientation)
{
    if (view != nullptr)
        view->LayoutIfNeeded();
    if (LudraAppController* app = GetAppController())
        app->interfaceDidChangeOrientationFrom(orientation);
    AppController_SendLudraViewControllerNotification(kLudraInterfaceDidChangeOrientation);
    UIApplication::SetAnimationsEnabled(true);
}

// Works out the new orientation from the rotation: portrait 1 turned by 90 degrees becomes 3, and
// the turn goes on if bit 3, value 8, is in the supported mask.
void LudraViewControllerBase::ViewWillTransitionToSize(CGSize, const CGAffineTransform& targetTransform)
{
    const int current = ConvertToLudraScreenOrientation(interfaceOrientation);
    const int next = OrientationAfterTransform(current, targetTransform);
    const int nextInterface = ConvertToIosScreenOrientation(next);
    if ((SupportedInterfaceOrientations() & (1u << nextInterface)) == 0)
        return;
    // Kept for the completion step, as interfaceOrientation is overwritten in between.
    const int old = interfaceOrientation;
    UIApplication::SetAnimationsEnabled(LudraUseAnimatedAutorotation());
    LudraAppController* app = GetAppController();
    if (app != nullptr)
        app->interfaceWillChangeOrientationTo(nextInterface);
    interfaceOrientation = nextInterface;
    // The coordinator's completion block.
    if (view != nullptr)
        view->LayoutIfNeeded();
    if (app != nullptr)
        app->interfaceDidChangeOrientationFrom(old);
    UIApplication::SetAnimationsEnabled(true);
}

// Bit n stands for orientation n: with 1 and 3 enabled the mask is 2 | 8 = 10. With none enabled
// it is 0, and ViewWillTransitionToSize then refuses every turn.
unsigned LudraDefaultViewController::SupportedInterfaceOrientations()
{
    PLATFORM_ASSERT(LudraShouldAutorotate(), "LudraDefaultViewController should be used only if ludra is set to autorotate");
    unsigned mask = 0;
    for (int orientation = 1; orientation <= 4; ++orientation)
    {
        if (LudraIsOrientationEnabled(orientation))
            mask |= 1u << orientation;
    }
    return mask;
}

// The name is kept as a pointer, so it must outlive the controller; the derived classes pass
// string literals.
LudraFixedOrientationViewController::LudraFixedOrientationViewController(int interfaceOrientationShown, unsigned mask,
                                                                         int appOrientation, const char* name)
    : m_Mask(mask), m_AppOrientation(appOrientation), m_Name(name)
{
    // createRootViewController may take the application's starting orientation from this field.
    interfaceOrientation = interfaceOrientationShown;
}

void LudraFixedOrientationViewController::ViewWillAppear(bool animated)
{
    // The application's orientation is updated before the notification goes out, so observers find
    // the new value.
    if (LudraAppController* app = GetAppController())
        app->updateAppOrientation(m_AppOrientation);
    LudraViewControllerBase::ViewWillAppear(animated);
}
