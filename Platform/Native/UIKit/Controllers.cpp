/*
 * Manages a view controller's view, appearance, presentation and containment. The links between
 * controllers are raw pointers that own nothing, so the destructor and the removal methods keep
 * both ends in step. Presenting and dismissing share one pattern: set the links and states, begin
 * the appearance changes at once, then end them in a delayed step from AfterTransition. Liveness
 * tokens tell that step which controllers still exist.
 */
#include <algorithm>

#include "Platform/Native/UIKit/UIKit.h"
#include "Runtime/Utilities/LogAssert.h"

UIViewController::UIViewController() = default;

// Clears the far end of each link, because presenter, presented, children, parent and view may all
// outlive this controller. The back pointers are compared first, so a link that has since moved to
// another controller is left alone.
UIViewController::~UIViewController()
{
    if (m_Presenting != nullptr && m_Presenting->m_Presented == this)
        m_Presenting->m_Presented = nullptr;
    if (m_Presented != nullptr && m_Presented->m_Presenting == this)
        m_Presented->m_Presenting = nullptr;
    for (UIViewController* child : m_Children)
        child->m_Parent = nullptr;
    if (m_Parent != nullptr)
        m_Parent->ForgetChildViewController(this);
    if (m_LinkedView != nullptr)
        m_LinkedView->m_Controller = nullptr;
}

// Keeps the pairing one to one: this controller's former view and the view's former controller
// both lose their link before the new one is made. linked must not be null.
void UIViewController::LinkView(UIView* linked)
{
    if (m_LinkedView != nullptr && m_LinkedView != linked)
        m_LinkedView->m_Controller = nullptr;
    if (linked->m_Controller != nullptr && linked->m_Controller != this)
        linked->m_Controller->m_LinkedView = nullptr;
    linked->m_Controller = this;
    m_LinkedView = linked;
}

// Loads the view on first use. The link is made before ViewDidLoad, so code there can already go
// from the view to its controller, and a View() call inside it returns the loaded view instead of
// loading again.
UIView* UIViewController::View()
{
    if (view == nullptr)
    {
        LoadView();
        if (view != nullptr)
            LinkView(view);
        ViewDidLoad();
    }
    else if (view->ViewController() != this)
    {
        // A view handed on (the earlier controller let it go, or is gone)
        // answers to the controller that holds it now.
        LinkView(view);
    }
    return view;
}

// Takes ownership; view is only a borrowed pointer into m_OwnView. Passing null clears view, so
// the next View() call loads again.
void UIViewController::SetView(std::unique_ptr<UIView> ownView)
{
    m_OwnView = std::move(ownView);
    view = m_OwnView.get();
    if (view != nullptr)
        LinkView(view);
}

void UIViewController::LoadView()
{
    const UIScreen* screen = UIScreen::MainScreen();
    SetView(std::make_unique<UIView>(screen != nullptr ? screen->bounds : CGRect()));
}

UIResponder* UIViewController::NextResponder() const
{
    // Reads the field rather than calling View(), so walking the responder chain never forces a
    // load.
    if (view != nullptr && view->Superview() != nullptr)
        return view->Superview();
    return m_Presenting != nullptr ? m_Presenting : m_Parent;
}

// --- Appearance ---

void UIViewController::BeginAppearanceTransition(bool appearing, bool animated)
{
    // Only a change of direction counts: a second appearing call while Appearing or Appeared is
    // ignored, but one during Disappearing turns the transition round.
    const bool changes = appearing ? (m_Appearance == Appearance::Disappeared || m_Appearance == Appearance::Disappearing)
                                   : (m_Appearance == Appearance::Appeared || m_Appearance == Appearance::Appearing);
    if (!changes)
        return;
    // The view must exist before ViewWillAppear runs.
    if (appearing)
        View();
    // Set before the callbacks, so a repeated call from inside them returns early.
    m_Appearance = appearing ? Appearance::Appearing : Appearance::Disappearing;
    if (appearing)
        ViewWillAppear(animated);
    else
        ViewWillDisappear(animated);
    for (UIViewController* child : AppearanceChildren())
        child->BeginAppearanceTransition(appearing, animated);
}

void UIViewController::EndAppearanceTransition()
{
    // The direction comes from the state, so if a transition was reversed midway, the last begin
    // decides which callback runs. An end without a begin does nothing.
    const bool appearing = m_Appearance == Appearance::Appearing;
    if (!appearing && m_Appearance != Appearance::Disappearing)
        return;
    m_Appearance = appearing ? Appearance::Appeared : Appearance::Disappeared;
    if (appearing)
        ViewDidAppear(m_LastAnimated);
    else
        ViewDidDisappear(m_LastAnimated);
    for (UIViewController* child : AppearanceChildren())
        child->EndAppearanceTransition();
}

// Runs step on the main queue after the transition time, or with no delay when nothing is
// animated. The step is dropped if this controller is destroyed first, which is why callers may
// capture this as a raw pointer.
void UIViewController::AfterTransition(bool animated, std::function<void()> step)
{
    std::weak_ptr<bool> alive = m_Alive;
    const double delay = animated && UIApplication::AreAnimationsEnabled() ? kTransitionSeconds : 0;
    MainQueue::Get().PerformAfterDelay(
        [alive, step = std::move(step)] {
            if (!alive.expired())
                step();
        },
        delay);
}

// --- Presentation ---

UIViewController* UIViewController::PresentingViewController() const
{
    // Climbs the parents, so a child deep inside a presented container finds the container's
    // presenter.
    for (const UIViewController* c = this; c != nullptr; c = c->m_Parent)
    {
        if (c->m_Presenting != nullptr)
            return c->m_Presenting;
    }
    return nullptr;
}

// Depends on m_Presented, so it has to be asked after that link is set and before it is cleared.
bool UIViewController::PresenterDisappears() const
{
    // Over-full-screen and over-current-context styles leave the presenter showing.
    return m_Presented != nullptr && m_Presented->modalPresentationStyle != UIModalPresentationOverFullScreen &&
           m_Presented->modalPresentationStyle != UIModalPresentationOverCurrentContext;
}

void UIViewController::PresentViewController(UIViewController* controller, bool animated, std::function<void()> completion)
{
    if (controller == nullptr || controller == this)
        return;
    // One presentation at a time on either side, and none while a dismissal is still running here.
    // A refused call does not run its completion.
    if (m_Presented != nullptr || controller->m_Presenting != nullptr || m_Transition == Transition::Dismissing)
    {
        WarningString(std::string("Attempt to present ") + controller->ClassName() + " on " + ClassName() +
                      " while it presents another controller or the controller is presented already");
        return;
    }
    // The links are in place before View() below may load the view, so ViewDidLoad can already
    // find its presenter.
    m_Presented = controller;
    controller->m_Presenting = this;
    controller->m_Transition = Transition::Presenting;
    controller->m_LastAnimated = animated;
    m_LastAnimated = animated;
    UIView* presentedView = controller->View();
    // The window is preferred over the presenter's own view, so the presented view covers the
    // whole window even when the presenter fills only part of it.
    UIWindow* window = view != nullptr ? view->Window() : nullptr;
    if (presentedView != nullptr)
    {
        // It fills its container and follows its size (a rotation's).
        presentedView->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
        if (window != nullptr)
        {
            presentedView->SetFrame(window->bounds);
            window->AddSubview(presentedView);
        }
        else if (view != nullptr)
        {
            presentedView->SetFrame(view->bounds);
            view->AddSubview(presentedView);
        }
    }
    // Kept in a local for the delayed step: if the presented controller is destroyed meanwhile,
    // m_Presented is null and asking again would answer false, leaving the presenter stuck in
    // Disappearing.
    const bool presenterDisappears = PresenterDisappears();
    if (presenterDisappears)
        BeginAppearanceTransition(false, animated);
    controller->BeginAppearanceTransition(true, animated);
    // The presented controller may go before the transition ends (nothing
    // here owns it): the presenter then ends its own half, and the
    // presentation, which never finished, runs no completion.
    std::weak_ptr<bool> presentedAlive = controller->Liveness();
    AfterTransition(animated, [this, controller, presentedAlive, presenterDisappears, completion = std::move(completion)] {
        const bool presented = !presentedAlive.expired();
        if (presented)
        {
            controller->m_Transition = Transition::None;
            controller->EndAppearanceTransition();
        }
        if (presenterDisappears)
            EndAppearanceTransition();
        // Last, with the states settled, so the completion can itself present or dismiss.
        if (presented && completion)
            completion();
    });
}

// Dismisses what this controller presents; if it presents nothing, the call passes to its
// presenter, or else its parent. With A presenting B, B's call ends up at A and removes B; if B
// also presents C, B's call removes only C. With none of these links, the call ends without
// running completion.
void UIViewController::DismissViewController(bool animated, std::function<void()> completion)
{
    if (m_Presented == nullptr)
    {
        if (m_Presenting != nullptr)
            m_Presenting->DismissViewController(animated, std::move(completion));
        else if (m_Parent != nullptr)
            m_Parent->DismissViewController(animated, std::move(completion));
        return;
    }
    UIViewController* presented = m_Presented;
    if (presented->m_Transition != Transition::None)
    {
        WarningString(std::string("Attempt to dismiss ") + presented->ClassName() + " from " + ClassName() +
                      " while a presentation or dismissal is in progress");
        return;
    }
    FinishDismissal(presented, animated, std::move(completion));
}

void UIViewController::FinishDismissal(UIViewController* presented, bool animated, std::function<void()> completion)
{
    // Everything the presented controller presents goes with it, top first.
    std::vector<UIViewController*> stack;
    for (UIViewController* c = presented; c != nullptr; c = c->m_Presented)
        stack.push_back(c);
    // Asked now, while m_Presented is still set; the delayed step clears it.
    const bool presenterReappears = PresenterDisappears();
    presented->m_Transition = Transition::Dismissing;
    // Marks the presenter too, which makes PresentViewController refuse until the step resets it.
    m_Transition = Transition::Dismissing;
    m_LastAnimated = animated;
    // If A presents B and B presents C, the stack is B, C and the walk runs C, then B.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    {
        (*it)->m_LastAnimated = animated;
        (*it)->BeginAppearanceTransition(false, animated);
    }
    if (presenterReappears)
        BeginAppearanceTransition(true, animated);
    // Matches stack index by index, so the step can test a controller's token before touching its
    // pointer.
    std::vector<std::weak_ptr<bool>> alive;
    for (UIViewController* c : stack)
        alive.push_back(c->Liveness());
    // The step is dropped when this controller goes; the presented ones are checked one by one.
    AfterTransition(animated, [this, stack, alive, presenterReappears, completion = std::move(completion)] {
        m_Transition = Transition::None;
        // The index is tested before it is lowered, which lets an unsigned counter run down
        // through 0.
        for (size_t i = stack.size(); i-- > 0;)
        {
            if (alive[i].expired())
                continue;
            UIViewController* c = stack[i];
            if (c->view != nullptr)
                c->view->RemoveFromSuperview();
            c->m_Transition = Transition::None;
            // Ends the appearance before the links are cut, so ViewDidDisappear can still reach
            // the presenter.
            c->EndAppearanceTransition();
            // Null when the presenter was destroyed during the transition, since its destructor
            // clears this link.
            if (c->m_Presenting != nullptr)
                c->m_Presenting->m_Presented = nullptr;
            c->m_Presenting = nullptr;
        }
        if (presenterReappears)
            EndAppearanceTransition();
        if (completion)
            completion();
    });
}

// --- Containment ---

void UIViewController::AddChildViewController(UIViewController* child)
{
    // Adding a child twice is ignored, so m_Children holds no duplicates.
    if (child == nullptr || child == this || child->m_Parent == this)
        return;
    // Leaves any former parent first, as a child has a single parent. Only the links change here;
    // views and appearance are untouched.
    child->RemoveFromParentViewController();
    child->m_Parent = this;
    m_Children.push_back(child);
}

void UIViewController::ForgetChildViewController(UIViewController* child)
{
    m_Children.erase(std::remove(m_Children.begin(), m_Children.end(), child), m_Children.end());
}

void UIViewController::RemoveFromParentViewController()
{
    if (m_Parent == nullptr)
        return;
    // The qualified name calls this class's version even if the parent overrides it. It must come
    // before m_Parent is cleared.
    m_Parent->UIViewController::ForgetChildViewController(this);
    m_Parent = nullptr;
}

UINavigationController* UIViewController::NavigationController()
{
    // Starts at the parent, so a navigation controller does not find itself; with nested ones the
    // nearest wins.
    for (UIViewController* c = m_Parent; c != nullptr; c = c->m_Parent)
    {
        if (UINavigationController* navigation = c->AsNavigationController())
            return navigation;
    }
    return nullptr;
}
