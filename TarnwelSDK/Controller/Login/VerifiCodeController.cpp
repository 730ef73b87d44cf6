#include "TarnwelSDK/Controller/Login/VerifiCodeController.h"

#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"

namespace tarnwel
{
VerifiCodeController::VerifiCodeController(std::string vcodeurl)
    : vcodeUrl(std::move(vcodeurl))
{
}

VerifiCodeController::~VerifiCodeController() = default;

void VerifiCodeController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, true);
    view->SetFrame(UIScreen::MainScreen()->bounds);
    view->backgroundColor = UIColor::Clear();
    m_Panel = std::make_unique<VerifiCodeView>(CGRect {0, 0, ShortSidePanelWidth(), VerifiCodeView::kHeight}, vcodeUrl);
    if (dissapear)
        m_Panel->disappearBlock = dissapear;
    if (vcodeConfirm)
        m_Panel->confirmBlock = vcodeConfirm;
    view->AddSubview(m_Panel.get());
}

void VerifiCodeController::ViewDidAppear(bool animated)
{
    UIViewController::ViewDidAppear(animated);
    adjustSize();
}

void VerifiCodeController::adjustSize()
{
    CGSize area = view->Frame().size();
    if (InterfaceIsLandscape() && UIDevice::CurrentDevice().SystemVersionNumber() < 8.0f)
        std::swap(area.width, area.height);
    CentrePanel(m_Panel.get(), area);
}

void VerifiCodeController::WillAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    UIViewController::WillAnimateRotationToInterfaceOrientation(orientation, duration);
    adjustSize();
}
}  // namespace tarnwel
