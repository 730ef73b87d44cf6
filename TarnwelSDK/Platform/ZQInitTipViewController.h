// The small box the SDK shows while initialisation cannot finish, or when a
// newer build exists: 0 network error (retries by itself after a count from
// 10), 1 maintenance notice, 2 connection failure (count from 180), 3 the
// update prompt with the package's size and time. It sends nothing itself:
// its button dismisses it and runs the presenter's block, or only runs it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Model/Models.h"

namespace tarnwel
{
class ZQInitTipViewController : public UIViewController
{
public:
    ZQInitTipViewController(int type, const std::string& content);
    ZQInitTipViewController(int type, const std::optional<ZQNewVersionIPA>& updateData);
    ~ZQInitTipViewController() override;

    // "%.2f KB" of the bytes, or "%.2f MB" above 1024 KB.
    static std::string attachmentSize(double bytes);

    std::function<void()> tryAgainBlock;

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    bool ShouldAutorotate() override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    const char* ClassName() const override { return "ZQInitTipViewController"; }

    void tryAgain(UIControl* sender);
    void conformTapped(UIControl* sender);
    void rightButtonTapped(UIControl* sender);
    void animationTimerDidFired(NSTimer& timer);
    void adjustSize();

    const int type;
    const std::string contentString;
    const std::optional<ZQNewVersionIPA> updateData;
    UIView* containerView() { return m_Container.get(); }
    UILabel* titleLabel() { return m_Title.get(); }
    UILabel* contentLabel() { return m_Content.get(); }
    UILabel* sizeLabel() { return m_Size.get(); }
    UILabel* timeLabel() { return m_Time.get(); }
    UIButton* bottomButton() { return m_Bottom.get(); }
    UIButton* rightButton() { return m_Right.get(); }

private:
    void initView();
    void StopTimer();
    int StartCount() const { return type == 0 ? 10 : 180; }

    int m_TotalTime = 0;
    std::shared_ptr<NSTimer> m_Timer;
    std::unique_ptr<UIView> m_Container;
    std::unique_ptr<UILabel> m_Title, m_Content, m_Size, m_Time;
    std::unique_ptr<UIView> m_Separator;
    std::unique_ptr<UIButton> m_Bottom, m_Right;
};
}  // namespace tarnwel
