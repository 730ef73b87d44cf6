// The screen that lays the picture-code panel over the game: a clear view
// of the screen's size with the panel centred in it. The opener sets what
// closing and a confirmed code do, presents it and asks for the picture.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/Controller/Login/VerifiCodeView.h"

namespace tarnwel
{
class VerifiCodeController : public UIViewController
{
public:
    explicit VerifiCodeController(std::string vcodeurl);
    ~VerifiCodeController() override;

    const std::string vcodeUrl;
    std::function<void()> dissapear;
    std::function<void(const std::string&)> vcodeConfirm;
    VerifiCodeView* verifiCodeView() { return m_Panel.get(); }

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void adjustSize();
    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    const char* ClassName() const override { return "VerifiCodeController"; }

private:
    std::unique_ptr<VerifiCodeView> m_Panel;
};
}  // namespace tarnwel
