// The base of the SDK's screens and the navigation controller most of them
// are presented in. Both answer the rotation questions from the platform
// object's orientation mask and flag, read each time. Dismissing the
// navigation controller hides the SDK window and hands the key status back
// to the game.
#pragma once

#include <functional>
#include <memory>

#include "Platform/Native/UIKit/NavigationController.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

namespace tarnwel
{
class ZQNavigationViewController;

// The orientations (1 to 4) a mask lets the older systems rotate to; a mask
// outside the known ones refuses every orientation.
bool OrientationAllowedByMask(unsigned mask, int orientation);

// After an SDK screen went: the window gives up the key status and hides,
// and before 6.0 the platform is told a window became key.
void HideSDKWindowAfterDismissal(UIWindow* window);

class ZQBaseViewController : public UIViewController
{
public:
    ~ZQBaseViewController() override;

    // A navigation controller in the SDK's bar skin around the root. The
    // root stays its caller's.
    static std::unique_ptr<ZQNavigationViewController> navigationViewControllerWithRoot(UIViewController* root);

    // A ZQBaseView of 320 x 568.
    void LoadView() override;
    // The back button, the tiled background and mainView.
    void ViewDidLoad() override;
    virtual void backButtonTaped(UIControl* sender);

    bool ShouldAutorotate() override;
    unsigned SupportedInterfaceOrientations() override;
    bool ShouldAutorotateToInterfaceOrientation(int orientation) override;
    const char* ClassName() const override { return "ZQBaseViewController"; }

    UIView* mainView = nullptr;
    void setMainView(std::unique_ptr<UIView> view);
    UIGestureRecognizer* keyboardGesture = nullptr;

private:
    std::unique_ptr<UIView> m_MainView;
    BarButton m_Back;
};

class ZQNavigationViewController : public UINavigationController
{
public:
    using UINavigationController::UINavigationController;
    bool ShouldAutorotate() override;
    unsigned SupportedInterfaceOrientations() override;
    bool ShouldAutorotateToInterfaceOrientation(int orientation) override;
    bool DisablesAutomaticKeyboardDismissal() const override { return false; }
    // Dismisses, then hides the window that held it, then the completion.
    void DismissViewController(bool animated, std::function<void()> completion = {}) override;
    // The older form: the window hides at once, not after the dismissal.
    void DismissModalViewController(bool animated) override;
    const char* ClassName() const override { return "ZQNavigationViewController"; }
};
}  // namespace tarnwel
