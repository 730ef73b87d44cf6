// A stack of controllers under a navigation bar. The top controller's view
// fills the navigation controller's view and shows while it does; pushes
// and pops take a turn (kTransitionSeconds animated), with the appearing
// and disappearing calls at their start and end, like presentations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Graphics.h"
#include "Platform/Native/UIKit/UIKit.h"

// The bar's skin and state; nothing is drawn.
struct UINavigationBar
{
    bool hidden = false;
    std::shared_ptr<UIImage> backgroundImage;
    UIColor titleColor = UIColor::Black();
    UIFont titleFont = UIFont::BoldSystemFont(17);
    CGSize titleShadowOffset {0, -1};
};

class UINavigationController : public UIViewController
{
public:
    static constexpr float kBarHeight = 44;

    explicit UINavigationController(UIViewController* root = nullptr);
    ~UINavigationController() override;

    void PushViewController(UIViewController* controller, bool animated);
    // The popped controller, or null at the root.
    UIViewController* PopViewController(bool animated);
    std::vector<UIViewController*> PopToRootViewController(bool animated);
    std::vector<UIViewController*> PopToViewController(UIViewController* controller, bool animated);
    void SetViewControllers(const std::vector<UIViewController*>& controllers, bool animated);

    const std::vector<UIViewController*>& ViewControllers() const { return m_Stack; }
    UIViewController* TopViewController() const { return m_Stack.empty() ? nullptr : m_Stack.back(); }
    // The top controller, or what it presents.
    UIViewController* VisibleViewController() const;

    UINavigationBar& NavigationBar() { return m_Bar; }
    bool IsNavigationBarHidden() const { return m_Bar.hidden; }
    void SetNavigationBarHidden(bool hidden, bool animated);
    virtual bool DisablesAutomaticKeyboardDismissal() const { return true; }

    UINavigationController* AsNavigationController() override { return this; }
    const char* ClassName() const override { return "UINavigationController"; }
    void LoadView() override;

protected:
    std::vector<UIViewController*> AppearanceChildren() override;
    // A controller that goes leaves the stack.
    void ForgetChildViewController(UIViewController* child) override;

private:
    // Replaces the shown top by the new one.
    void Show(UIViewController* from, UIViewController* to, bool animated);

    std::vector<UIViewController*> m_Stack;
    UINavigationBar m_Bar;
};
