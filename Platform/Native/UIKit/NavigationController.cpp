#include "Platform/Native/UIKit/NavigationController.h"

#include <algorithm>

UINavigationController::UINavigationController(UIViewController* root)
{
    if (root != nullptr)
    {
        m_Stack.push_back(root);
        AddChildViewController(root);
    }
}

UINavigationController::~UINavigationController()
{
    for (UIViewController* child : std::vector<UIViewController*>(m_Stack))
        child->RemoveFromParentViewController();
}

void UINavigationController::LoadView()
{
    UIViewController::LoadView();
    if (UIViewController* top = TopViewController())
    {
        UIView* topView = top->View();
        topView->SetFrame(view->bounds);
        topView->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
        view->AddSubview(topView);
    }
}

std::vector<UIViewController*> UINavigationController::AppearanceChildren()
{
    if (UIViewController* top = TopViewController())
        return {top};
    return {};
}

void UINavigationController::ForgetChildViewController(UIViewController* child)
{
    m_Stack.erase(std::remove(m_Stack.begin(), m_Stack.end(), child), m_Stack.end());
    UIViewController::ForgetChildViewController(child);
}

UIViewController* UINavigationController::VisibleViewController() const
{
    UIViewController* top = TopViewController();
    while (top != nullptr && top->PresentedViewController() != nullptr)
        top = top->PresentedViewController();
    return top;
}

void UINavigationController::Show(UIViewController* from, UIViewController* to, bool animated)
{
    if (from == to)
        return;
    const bool showing = IsViewLoaded() && IsAppeared();
    if (to != nullptr && IsViewLoaded())
    {
        UIView* toView = to->View();
        toView->SetFrame(view->bounds);
        toView->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
        view->AddSubview(toView);
    }
    if (!showing)
    {
        if (from != nullptr && from->view != nullptr && from->view->Superview() == view)
            from->view->RemoveFromSuperview();
        return;
    }
    if (from != nullptr)
        from->BeginAppearanceTransition(false, animated);
    if (to != nullptr)
        to->BeginAppearanceTransition(true, animated);
    std::weak_ptr<bool> fromAlive = from != nullptr ? from->Liveness() : std::weak_ptr<bool>();
    std::weak_ptr<bool> toAlive = to != nullptr ? to->Liveness() : std::weak_ptr<bool>();
    AfterTransition(animated, [this, from, to, fromAlive, toAlive] {
        if (from != nullptr && !fromAlive.expired())
        {
            if (from->view != nullptr && from->view->Superview() == view && from != TopViewController())
                from->view->RemoveFromSuperview();
            from->EndAppearanceTransition();
        }
        if (to != nullptr && !toAlive.expired() && std::find(m_Stack.begin(), m_Stack.end(), to) != m_Stack.end())
            to->EndAppearanceTransition();
    });
}

void UINavigationController::PushViewController(UIViewController* controller, bool animated)
{
    if (controller == nullptr || std::find(m_Stack.begin(), m_Stack.end(), controller) != m_Stack.end())
        return;
    UIViewController* from = TopViewController();
    AddChildViewController(controller);
    m_Stack.push_back(controller);
    Show(from, controller, animated);
}

UIViewController* UINavigationController::PopViewController(bool animated)
{
    if (m_Stack.size() < 2)
        return nullptr;
    UIViewController* popped = m_Stack.back();
    m_Stack.pop_back();
    Show(popped, TopViewController(), animated);
    popped->RemoveFromParentViewController();
    return popped;
}

std::vector<UIViewController*> UINavigationController::PopToViewController(UIViewController* controller, bool animated)
{
    auto found = std::find(m_Stack.begin(), m_Stack.end(), controller);
    if (found == m_Stack.end() || found + 1 == m_Stack.end())
        return {};
    std::vector<UIViewController*> popped(found + 1, m_Stack.end());
    UIViewController* from = m_Stack.back();
    m_Stack.erase(found + 1, m_Stack.end());
    // Only the top one was showing; the ones below it leave quietly.
    for (UIViewController* c : popped)
    {
        if (c != from && c->view != nullptr && c->view->Superview() == view)
            c->view->RemoveFromSuperview();
    }
    Show(from, controller, animated);
    for (UIViewController* c : popped)
        c->RemoveFromParentViewController();
    return popped;
}

std::vector<UIViewController*> UINavigationController::PopToRootViewController(bool animated)
{
    if (m_Stack.empty())
        return {};
    return PopToViewController(m_Stack.front(), animated);
}

void UINavigationController::SetViewControllers(const std::vector<UIViewController*>& controllers, bool animated)
{
    UIViewController* from = TopViewController();
    for (UIViewController* c : m_Stack)
    {
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end())
            c->RemoveFromParentViewController();
    }
    m_Stack.clear();
    for (UIViewController* c : controllers)
    {
        AddChildViewController(c);
        m_Stack.push_back(c);
    }
    Show(from, TopViewController(), animated);
}

void UINavigationController::SetNavigationBarHidden(bool hidden, bool)
{
    m_Bar.hidden = hidden;
}
