// Between launch and the first frame the window shows the launch image
// that matches the device, its screen, the system version and the
// orientation (or the launch interface file), with an optional activity
// indicator. The image is a PNG in the application folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/UI/LudraViewController.h"

// Filled when the splash screen is created.
extern bool _canRotateToPortrait;
extern bool _canRotateToPortraitUpsideDown;
extern bool _canRotateToLandscapeLeft;
extern bool _canRotateToLandscapeRight;
extern bool _isOrientable;
extern bool _usesLaunchscreen;
extern bool _nonOrientableDefaultOrientation;

// A decoded RGBA image.
struct SplashImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
// Reads a PNG; false when missing, damaged or larger than 8192 on a side.
bool LoadPngImage(const std::string& path, SplashImage& image);

class SplashScreen final : public UIView
{
public:
    static SplashScreen* Instance();
    using UIView::UIView;
    ~SplashScreen() override;
    void updateOrientation(int orientation);
    void LayoutSubviews() override;
    void FreeSubviews();
    // The launch image last chosen (empty with the launch interface file).
    const std::string& imageName() const { return m_ImageName; }
    bool hasImage() const { return m_ImageView != nullptr && m_Image.width > 0; }
    bool usesXibView() const { return m_XibView != nullptr; }

private:
    std::unique_ptr<UIView> m_ImageView;
    std::unique_ptr<UIView> m_XibView;
    SplashImage m_Image;
    std::string m_ImageName;
};

class SplashScreenController final : public LudraViewControllerBase
{
public:
    static SplashScreenController* Instance();
    void create(UIWindow* window);
    bool ShouldAutorotate() override { return true; }
    unsigned SupportedInterfaceOrientations() override;
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int orientation) override;
    void ViewWillTransitionToSize(CGSize size, const CGAffineTransform& targetTransform) override;
    const char* ClassName() const override { return "SplashScreenController"; }
};

// The launch image name for an engine orientation under the flags above
// and the main screen (bounds in points, scale), on a phone or a tablet.
std::string LaunchImageName(int orientation, bool isPad, float screenWidth, float screenHeight, float scale);

void ShowSplashScreen(UIWindow* window);
void HideSplashScreen();

// The indicator is state only: shown, centred in its parent.
class ActivityIndicator final : public UIView
{
public:
    explicit ActivityIndicator(int style) : m_Style(style) {}
    void show(UIView* parent);
    void LayoutSubviews() override;
    int style() const { return m_Style; }
    bool animating() const { return m_Animating; }
    float centerX = 0;
    float centerY = 0;
    void stopAnimating() { m_Animating = false; }

private:
    UIView* _parent = nullptr;
    int m_Style;
    bool m_Animating = false;
};

void ShowActivityIndicator(UIView* parent, int style);
void HideActivityIndicator();
ActivityIndicator* GetActivityIndicator();
