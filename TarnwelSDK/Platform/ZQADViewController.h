// One advertisement as a small white card over the game: a title bar with
// the close button, and the picture, whose tap opens the advertisement's
// page in the SDK's web page screen. Both ways are recorded (close method 2)
// so that the show rule can decide whether it comes again.
#pragma once

#include <functional>
#include <memory>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/Gestures.h"
#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Model/Models.h"

namespace tarnwel
{
class EmbeddedWebpageViewController;

class ZQADViewController : public UIViewController
{
public:
    static constexpr int kCloseMethod = 2;

    explicit ZQADViewController(int position);
    ~ZQADViewController() override;
    void setData(const adv& ad) { adData = ad; }

    std::function<void()> dissapearBlock;
    adv adData;
    const int position;

    void ViewDidLoad() override;
    // Builds the card (no argument: not the view's AddSubview).
    void addSubview();
    void closeAd(UIControl* sender);
    void adDetail(UIGestureRecognizer* recognizer);
    void updateWithType(int closeMethod);
    void adjustSize();
    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    const char* ClassName() const override { return "ZQADViewController"; }

    UIView* adContainerView() { return m_Card.get(); }
    UIView* navView() { return m_Bar.get(); }
    UILabel* titleLabel() { return m_Title.get(); }
    UIImageView* adImageView() { return m_Picture.get(); }
    UIButton* closeButton() { return m_Close.get(); }
    EmbeddedWebpageViewController* webPage() { return m_WebPage.get(); }

private:
    std::unique_ptr<UIView> m_Card, m_Bar;
    std::unique_ptr<UILabel> m_Title;
    std::unique_ptr<UIButton> m_Close;
    std::unique_ptr<UIImageView> m_Picture;
    std::unique_ptr<UITapGestureRecognizer> m_Tap;
    std::unique_ptr<EmbeddedWebpageViewController> m_WebPage;
};
}  // namespace tarnwel
