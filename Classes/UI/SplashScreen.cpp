/*
 * Shows the launch image, or an empty launch view, until the splash is hidden, and runs the
 * activity indicator. ShowSplashScreen makes the controller, whose create reads the allowed
 * orientations from the information dictionary into the global flags; these then decide which
 * image is loaded, which turns are supported and how the splash is rotated. The image is decoded
 * to RGBA and handed to the application host. HideSplashScreen takes it all down and may be called
 * when nothing is shown.
 */
#include "Classes/UI/SplashScreen.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Classes/UI/OrientationSupport.h"
#include "Platform/Native/UIKit/Host.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/InfoDictionary.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"

// Set by SplashScreenController::create and read by LaunchImageName, so create must run first.
// Left and right are the engine's sides: left is interface orientation 3.
bool _canRotateToPortrait = false;
bool _canRotateToPortraitUpsideDown = false;
bool _canRotateToLandscapeLeft = false;
bool _canRotateToLandscapeRight = false;
// True on a pad or a 736-point phone, where the splash picks its image by direction instead of
// holding one.
bool _isOrientable = false;
bool _usesLaunchscreen = false;
bool _nonOrientableDefaultOrientation = false;

namespace
{
// Made at launch and released when the game view shows; never left to
// static destruction, which runs after the engine's memory manager is gone.
SplashScreen* gSplash = nullptr;
SplashScreenController* gSplashController = nullptr;
ActivityIndicator* gIndicator = nullptr;
// Bounds the decoded buffer: 8192 by 8192 at 4 bytes a pixel is 256 MiB.
constexpr int kMaxImageSide = 8192;

bool IsPad()
{
    return GetDeviceProfile().idiom >= 1;
}

// An empty image clears the host's picture, so a launch image that fails to load leaves no older
// one showing.
void ShowOnHost(const SplashImage* image)
{
    if (ApplicationHost* host = GetApplicationHost())
    {
        if (image != nullptr && image->width > 0)
            host->SetSplashImage(image->rgba.data(), image->width, image->height);
        else
            host->SetSplashImage(nullptr, 0, 0);
    }
}
}  // namespace

// If decoding fails, image is reset to empty; if the file cannot be opened, image is left
// untouched, so updateOrientation clears it beforehand.
bool LoadPngImage(const std::string& path, SplashImage& image)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    png_image decoder;
    std::memset(&decoder, 0, sizeof(decoder));
    decoder.version = PNG_IMAGE_VERSION;
    bool ok = png_image_begin_read_from_stdio(&decoder, file) != 0;
    if (ok && (decoder.width == 0 || decoder.height == 0 || decoder.width > kMaxImageSide || decoder.height > kMaxImageSide))
        ok = false;
    if (ok)
    {
        // The format must be chosen first, as PNG_IMAGE_SIZE depends on it: RGBA at 640 by 1136
        // takes 2908160 bytes.
        decoder.format = PNG_FORMAT_RGBA;
        image.width = int(decoder.width);
        image.height = int(decoder.height);
        image.rgba.assign(size_t(PNG_IMAGE_SIZE(decoder)), 0);
        ok = png_image_finish_read(&decoder, nullptr, image.rgba.data(), 0, nullptr) != 0;
    }
    png_image_free(&decoder);
    std::fclose(file);
    if (!ok)
        image = SplashImage();
    return ok;
}

// Builds the name from version, direction, size and scale. On 7.0 or newer, a phone of 320 by 568
// at scale 2 gives LaunchImage-700-568h@2x, and a pad in an allowed landscape at scale 2 gives
// LaunchImage-700-Landscape@2x~ipad.
std::string LaunchImageName(int orientation, bool isPad, float screenWidth, float screenHeight, float scale)
{
    std::string orientationSuffix;
    const bool portraitAllowed = _canRotateToPortrait || _canRotateToPortraitUpsideDown;
    const bool landscapeAllowed = _canRotateToLandscapeLeft || _canRotateToLandscapeRight;
    if (_isOrientable)
    {
        // A direction that is not allowed falls back to portrait if that is allowed, else to
        // landscape.
        if ((orientation == 1 || orientation == 2) && portraitAllowed)
            orientationSuffix = "-Portrait";
        else if ((orientation == 3 || orientation == 4) && landscapeAllowed)
            orientationSuffix = "-Landscape";
        else
            orientationSuffix = portraitAllowed ? "-Portrait" : "-Landscape";
    }
    char name[128];
    if (isPad)
    {
        const char* version = _ios70orNewer ? "-700" : "";
        const float limited = std::min(scale, 2.0f);
        const char* scaleSuffix = limited <= 1.0f ? "" : "@2x";
        std::snprintf(name, sizeof(name), "LaunchImage%s%s%s~ipad", version, orientationSuffix.c_str(), scaleSuffix);
        return name;
    }
    const float limited = std::min(scale, 3.0f);
    const char* scaleSuffix = limited <= 1.0f ? "" : limited > 2.0f ? "@3x" : "@2x";
    const char* version = _ios70orNewer ? "-700" : "";
    const char* sizeSuffix = "";
    if (screenHeight == 568 || screenWidth == 568)
    {
        sizeSuffix = "-568h";
    }
    else if (screenHeight == 667 || screenWidth == 667)
    {
        sizeSuffix = "-667h";
        // This size and the 736 one use the 8.0 name whatever the running version.
        version = "-800";
        // A scale above 2 still takes the @2x image at this size.
        if (limited > 2.0f)
            scaleSuffix = "@2x";
    }
    else if (screenHeight == 736 || screenWidth == 736)
    {
        sizeSuffix = "-736h";
        version = "-800";
    }
    std::snprintf(name, sizeof(name), "LaunchImage%s%s%s%s", version, orientationSuffix.c_str(), sizeSuffix,
                  scaleSuffix);
    return name;
}

// --- SplashScreen ---

SplashScreen* SplashScreen::Instance()
{
    return gSplash;
}

SplashScreen::~SplashScreen()
{
    FreeSubviews();
}

void SplashScreen::FreeSubviews()
{
    m_ImageView.reset();
    m_XibView.reset();
}

void SplashScreen::LayoutSubviews()
{
    UIView* child = m_XibView != nullptr ? m_XibView.get() : m_ImageView.get();
    if (child != nullptr)
        child->SetBounds({0, 0, bounds.width, bounds.height});
}

void SplashScreen::updateOrientation(int orientation)
{
    // The launch interface view serves every direction, so it is made once and no image is loaded.
    if (_usesLaunchscreen)
    {
        if (m_XibView == nullptr)
        {
            // The launch interface file has no content on this host: an empty view stands for it.
            m_XibView = std::make_unique<UIView>(CGRect {0, 0, bounds.width, bounds.height});
            AddSubview(m_XibView.get());
        }
        return;
    }
    UIScreen* screen = UIScreen::MainScreen();
    m_ImageName = LaunchImageName(orientation, IsPad(), screen->bounds.width, screen->bounds.height, screen->scale);
    m_Image = SplashImage();
    LoadPngImage(std::string(LudraApplicationDir()) + "/" + m_ImageName + ".png", m_Image);
    if (m_ImageView == nullptr)
    {
        m_ImageView = std::make_unique<UIView>(CGRect {0, 0, bounds.width, bounds.height});
        AddSubview(m_ImageView.get());
    }
    ShowOnHost(&m_Image);
}

// --- SplashScreenController ---

SplashScreenController* SplashScreenController::Instance()
{
    return gSplashController;
}

void SplashScreenController::create(UIWindow* window)
{
    const std::vector<std::string> orientations = GetMainBundleInfo().GetList("UISupportedInterfaceOrientations");
    auto has = [&](const char* name) { return std::find(orientations.begin(), orientations.end(), name) != orientations.end(); };
    _canRotateToPortrait = has("UIInterfaceOrientationPortrait");
    _canRotateToPortraitUpsideDown = has("UIInterfaceOrientationPortraitUpsideDown");
    // The names cross over: the platform's landscape right is interface orientation 3, which the
    // engine calls landscape left.
    _canRotateToLandscapeLeft = has("UIInterfaceOrientationLandscapeRight");
    _canRotateToLandscapeRight = has("UIInterfaceOrientationLandscapeLeft");

    UIScreen* screen = UIScreen::MainScreen();
    const CGRect bounds = screen->bounds;
    const bool pad = IsPad();
    _isOrientable = pad || bounds.height == 736 || bounds.width == 736;
    const char* xib = LudraGetLaunchScreenXib();
    _usesLaunchscreen = _ios80orNewer && xib != nullptr && std::strcmp(xib, "LaunchScreen") == 0 && !pad;
    _nonOrientableDefaultOrientation = _usesLaunchscreen && !_canRotateToPortrait && !_canRotateToPortraitUpsideDown;

    delete gSplash;
    gSplash = new SplashScreen(bounds);
    gSplash->contentScaleFactor = screen->scale;
    if (_isOrientable)
    {
        gSplash->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight;
        gSplash->autoresizesSubviews = true;
    }
    else if (_canRotateToPortrait || _canRotateToPortraitUpsideDown)
    {
        // A phone splash that cannot turn stays portrait when portrait is allowed, and
        // SupportedInterfaceOrientations then leaves out the landscape bits.
        _canRotateToLandscapeLeft = false;
        _canRotateToLandscapeRight = false;
    }
    if (_usesLaunchscreen && _canRotateToLandscapeLeft)
        _canRotateToLandscapeRight = false;

    view = gSplash;
    wantsFullScreenLayout = true;
    window->AddSubview(gSplash);
    window->SetRootViewController(this);
    window->BringSubviewToFront(gSplash);

    const int current = ConvertToLudraScreenOrientation(interfaceOrientation);
    gSplash->updateOrientation(current);
    // An orientable splash takes the current direction; a fixed one takes 3 if it uses the launch
    // interface file and no portrait is allowed, else 1.
    OrientView(this, gSplash, _isOrientable ? current : _nonOrientableDefaultOrientation ? 3 : 1);
}

// Bit n stands for orientation n, so the engine's landscape left, orientation 3, gives 8. The
// flags are read as create has narrowed them.
unsigned SplashScreenController::SupportedInterfaceOrientations()
{
    unsigned mask = 0;
    if (_canRotateToPortrait)
        mask |= 2;
    if (_canRotateToPortraitUpsideDown)
        mask |= 4;
    if (_canRotateToLandscapeLeft)
        mask |= 8;
    if (_canRotateToLandscapeRight)
        mask |= 16;
    return mask;
}

void SplashScreenController::WillRotateToInterfaceOrientation(int orientation, double)
{
    if (_isOrientable && gSplash != nullptr)
        gSplash->updateOrientation(ConvertToLudraScreenOrientation(orientation));
    interfaceOrientation = orientation;
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int)
{
    // The interface has turned but a fixed splash must not: with the controller now at 3 and the
    // target at 1, OrientView turns the view back by 90 degrees on 8.0 or newer.
    if (!_isOrientable && gSplash != nullptr)
        OrientView(this, gSplash, _nonOrientableDefaultOrientation ? 3 : 1);
}

void SplashScreenController::ViewWillTransitionToSize(CGSize, const CGAffineTransform& targetTransform)
{
    // interfaceOrientation is the direction before the turn, so from 1 a 90 degree rotation loads
    // the image for 3.
    const int next = OrientationAfterTransform(ConvertToLudraScreenOrientation(interfaceOrientation), targetTransform);
    if (_isOrientable && gSplash != nullptr)
        gSplash->updateOrientation(next);
    // The completion block: always portrait here, the flag is not consulted.
    if (!_isOrientable && gSplash != nullptr)
        OrientView(this, gSplash, 1);
}

void ShowSplashScreen(UIWindow* window)
{
    // Takes down an earlier splash, so a second call replaces it instead of leaking it.
    HideSplashScreen();
    gSplashController = new SplashScreenController();
    gSplashController->create(window);
}

void HideSplashScreen()
{
    if (gSplash != nullptr)
    {
        if (auto* window = dynamic_cast<UIWindow*>(gSplash->Superview()))
        {
            // Another controller may already be the root, and then it stays; if it is still the
            // splash's, the window must drop it before it is deleted.
            if (window->RootViewController() == gSplashController)
                window->ForgetRootViewController();
        }
        gSplash->RemoveFromSuperview();
        gSplash->FreeSubviews();
    }
    if (gSplash != nullptr || gSplashController != nullptr)
        ShowOnHost(nullptr);
    delete gSplash;
    gSplash = nullptr;
    delete gSplashController;
    gSplashController = nullptr;
}

// --- ActivityIndicator ---

void ActivityIndicator::show(UIView* parent)
{
    // With a null parent the indicator joins no view and its centre is 0, 0; otherwise layout
    // reads the parent's bounds, so the parent must outlive it.
    _parent = parent;
    if (parent != nullptr)
        parent->AddSubview(this);
    m_Animating = true;
    LayoutSubviews();
}

void ActivityIndicator::LayoutSubviews()
{
    centerX = _parent != nullptr ? _parent->bounds.width / 2 : 0;
    centerY = _parent != nullptr ? _parent->bounds.height / 2 : 0;
}

void ShowActivityIndicator(UIView* parent, int style)
{
    // One indicator at a time: a second call is ignored until HideActivityIndicator. A negative
    // style asks for none.
    if (gIndicator != nullptr || style < 0)
        return;
    gIndicator = new ActivityIndicator(style);
    gIndicator->contentScaleFactor = UIScreen::MainScreen()->scale;
    gIndicator->show(parent);
}

void HideActivityIndicator()
{
    if (gIndicator == nullptr)
        return;
    gIndicator->stopAnimating();
    // Detached before it is deleted, so the parent does not keep a pointer to a dead view.
    gIndicator->RemoveFromSuperview();
    delete gIndicator;
    gIndicator = nullptr;
}

// Null while no indicator is shown; the pointer is good until HideActivityIndicator deletes it.
ActivityIndicator* GetActivityIndicator()
{
    return gIndicator;
}
