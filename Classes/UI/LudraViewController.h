// The view controllers that hold the engine view: one that auto-rotates
// within the orientations the engine enables, and one for each fixed
// orientation. Rotation handling forwards to the application controller.
#pragma once

#include "Platform/Native/UIKit/UIKit.h"

// The first four names are sent from the appearance methods, the last two from the WillRotate and
// DidRotate pair; ViewWillTransitionToSize sends neither of those two itself.
extern const char* const kLudraViewWillAppear;
extern const char* const kLudraViewDidAppear;
extern const char* const kLudraViewWillDisappear;
extern const char* const kLudraViewDidDisappear;
extern const char* const kLudraInterfaceWillChangeOrientation;
extern const char* const kLudraInterfaceDidChangeOrientation;

// Base of the controllers that show the engine view. Derived classes supply the orientation mask,
// and ViewWillTransitionToSize checks a turn against it before changing interfaceOrientation.
class LudraViewControllerBase : public UIViewController
{
public:
    // Turning is limited by SupportedInterfaceOrientations rather than here.
    bool ShouldAutorotate() override { return true; }
    bool PrefersStatusBarHidden() override;
    int PreferredStatusBarStyle() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int orientation) override;
    // The transition of the size-based rotation (8.0 and newer): the
    // coordinator's target transform; its completion runs at once here.
    virtual void ViewWillTransitionToSize(CGSize size, const CGAffineTransform& targetTransform);
    const char* ClassName() const override { return "LudraViewControllerBase"; }
};

// The mask is asked from the engine on each call, so it follows changes to the enabled
// orientations; asking while autorotation is off fails an assertion.
class LudraDefaultViewController final : public LudraViewControllerBase
{
public:
    unsigned SupportedInterfaceOrientations() override;
    const char* ClassName() const override { return "LudraDefaultViewController"; }
};

// One fixed interface orientation.
class LudraFixedOrientationViewController : public LudraViewControllerBase
{
public:
    // The orientation is given twice, once for the platform and once for the application, and the
    // mask must hold the matching bit, 1 << orientation.
    LudraFixedOrientationViewController(int interfaceOrientationShown, unsigned mask, int appOrientation,
                                        const char* name);
    unsigned SupportedInterfaceOrientations() override { return m_Mask; }
    void ViewWillAppear(bool animated) override;
    const char* ClassName() const override { return m_Name; }

private:
    unsigned m_Mask;
    // Sent to updateAppOrientation each time the view is about to appear.
    int m_AppOrientation;
    const char* m_Name;
};

// Orientation 1, so the mask is 1 << 1 = 2; the three classes below follow the same pattern.
class LudraPortraitOnlyViewController final : public LudraFixedOrientationViewController
{
public:
    LudraPortraitOnlyViewController() : LudraFixedOrientationViewController(1, 2, 1, "LudraPortraitOnlyViewController") {}
};

class LudraPortraitUpsideDownOnlyViewController final : public LudraFixedOrientationViewController
{
public:
    LudraPortraitUpsideDownOnlyViewController()
        : LudraFixedOrientationViewController(2, 4, 2, "LudraPortraitUpsideDownOnlyViewController")
    {
    }
};

// Left and right follow the platform's naming here: its landscape left is orientation 4, bit 16.
class LudraLandscapeLeftOnlyViewController final : public LudraFixedOrientationViewController
{
public:
    LudraLandscapeLeftOnlyViewController()
        : LudraFixedOrientationViewController(4, 16, 4, "LudraLandscapeLeftOnlyViewController")
    {
    }
};

// Orientation 3, bit 8, which is what the engine calls landscape left.
class LudraLandscapeRightOnlyViewController final : public LudraFixedOrientationViewController
{
public:
    LudraLandscapeRightOnlyViewController()
        : LudraFixedOrientationViewController(3, 8, 3, "LudraLandscapeRightOnlyViewController")
    {
    }
};

// Forgets the cached information-dictionary answers (tests).
void ResetStatusBarCachesForTests();
