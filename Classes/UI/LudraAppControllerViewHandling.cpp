/*
 * Chooses the view controller that holds the engine view and carries out interface turns, whether
 * the engine asks for them or the platform reports them. Controllers are made on first use and
 * kept in _viewControllerForOrientation, the auto-rotating one in slot 0 and the fixed ones in
 * slots 1 to 4. A turn keeps a strict order: the view is told the old and new orientation, the
 * root controller is swapped and laid out, then the view rebuilds its surface if its size changed.
 * _curOrientation holds the orientation last applied, 0 meaning none yet.
 */
#include "Classes/LudraAppController.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/LudraView.h"
#include "Classes/UI/LudraViewController.h"
#include "Classes/UI/OrientationSupport.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"

// Gives up the unique_ptr's ownership, so the caller becomes the owner of the view.
LudraView* LudraAppController::createLudraView()
{
    return LudraView::initFromMainScreen().release();
}

UIViewController* LudraAppController::createAutorotatingLudraViewController()
{
    return new LudraDefaultViewController();
}

UIViewController* LudraAppController::createLudraViewControllerForOrientation(int orientation)
{
    switch (orientation)
    {
        case 1: return new LudraPortraitOnlyViewController();
        case 2: return new LudraPortraitUpsideDownOnlyViewController();
        case 3: return new LudraLandscapeRightOnlyViewController();
        case 4: return new LudraLandscapeLeftOnlyViewController();
        default: PlatformAssertionFailed(__FILE__, "bad UIInterfaceOrientation provided");
    }
}

UIViewController* LudraAppController::createRootViewControllerForOrientation(int orientation)
{
    // Slot 0 belongs to the auto-rotating controller, so 0 is refused here even though
    // ConvertToIosScreenOrientation lets it through.
    PLATFORM_ASSERT(orientation != 0, "Bad UIInterfaceOrientation provided");
    PLATFORM_ASSERT(orientation >= 1 && orientation <= 4, "bad UIInterfaceOrientation provided");
    if (_viewControllerForOrientation[orientation] == nullptr)
        _viewControllerForOrientation[orientation] = createLudraViewControllerForOrientation(orientation);
    return _viewControllerForOrientation[orientation];
}

UIViewController* LudraAppController::createRootViewController()
{
    UIViewController* controller = nullptr;
    if (LudraShouldAutorotate())
    {
        if (_viewControllerForOrientation[0] == nullptr)
            _viewControllerForOrientation[0] = createAutorotatingLudraViewController();
        controller = _viewControllerForOrientation[0];
    }
    else
    {
        controller = createRootViewControllerForOrientation(ConvertToIosScreenOrientation(LudraRequestedScreenOrientation()));
    }
    if (_curOrientation == 0)
        updateAppOrientation(controller->interfaceOrientation);
    return controller;
}

// Must run before the first transition, which hands _rootView to the incoming controller.
void LudraAppController::willStartWithViewController(UIViewController* controller)
{
    _ludraView->contentScaleFactor = LudraScreenScaleFactor(UIScreen::MainScreen());
    _ludraView->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight;
    _rootView = _ludraView;
    controller->view = _rootView;
    controller->wantsFullScreenLayout = true;
}

void LudraAppController::willTransitionToViewController(UIViewController* toController, UIViewController* fromController)
{
    // Detaching first also covers a controller that replaces itself: the next step gives the view
    // back to it.
    if (fromController != nullptr)
        fromController->view = nullptr;
    toController->view = _rootView;
}

void LudraAppController::transitionToViewController(UIViewController* controller)
{
    willTransitionToViewController(controller, _rootController);
    _rootController = controller;
    _window->SetRootViewController(controller);
    // Laying out now lets LudraView::LayoutSubviews flag a new size before didRotate tests that
    // flag.
    _rootView->LayoutIfNeeded();
}

void LudraAppController::interfaceWillChangeOrientationTo(int orientation)
{
    const int old = _curOrientation;
    _curOrientation = orientation;
    _ludraView->willRotateToOrientation(orientation, old);
}

void LudraAppController::interfaceDidChangeOrientationFrom(int)
{
    _ludraView->didRotate();
}

// Passing 0 as the old orientation makes the view take the new one outright instead of turning its
// content orientation.
void LudraAppController::updateAppOrientation(int orientation)
{
    _curOrientation = orientation;
    _ludraView->willRotateToOrientation(orientation, 0);
    _ludraView->didRotate();
}

void LudraAppController::orientInterface(int orientation)
{
    // An equal orientation still needs the swap while the auto-rotating controller is the root, as
    // that one would go on turning with the device.
    if (orientation == _curOrientation && _rootController != _viewControllerForOrientation[0])
        return;
    if (_ludraAppReady)
        LudraFinishRendering();
    // The keyboard's views turn only when the engine turns the interface;
    // the platform turns them itself when the device rotates. The host has
    // no layer transactions: the steps between take effect together anyway,
    // as nothing draws until the frame.
    KeyboardDelegate::StartReorientation();
    const int old = _curOrientation;
    interfaceWillChangeOrientationTo(orientation);
    transitionToViewController(createRootViewControllerForOrientation(orientation));
    interfaceDidChangeOrientationFrom(old);
    UIApplication::Shared().statusBarOrientation = orientation;
    KeyboardDelegate::FinishReorientation();
}

void LudraAppController::orientLudra(int orientation)
{
    orientInterface(ConvertToIosScreenOrientation(orientation));
}

// With a fixed orientation the request is repeated on each call, and orientInterface returns early
// when nothing changed.
void LudraAppController::checkOrientationRequest()
{
    if (!LudraShouldAutorotate())
    {
        orientLudra(LudraRequestedScreenOrientation());
    }
    else if (_rootController != _viewControllerForOrientation[0])
    {
        transitionToViewController(createRootViewController());
        // The device may already be held another way than the last fixed orientation.
        UIApplication::Shared().AttemptRotationToDeviceOrientation();
    }
}
