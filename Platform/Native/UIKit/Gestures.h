// Gesture recognisers on views. Only the tap is needed: a touch that ends
// within a short distance of where it began, on the recogniser's view or
// below it, is a tap; the recogniser's actions run with it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Native/UIKit/UIKit.h"

class UIGestureRecognizer
{
public:
    // A touch that moved farther than this is no tap.
    static constexpr float kTapSlop = 10;

    UIGestureRecognizer() = default;
    virtual ~UIGestureRecognizer();
    UIGestureRecognizer(const UIGestureRecognizer&) = delete;
    UIGestureRecognizer& operator=(const UIGestureRecognizer&) = delete;

    template <class T>
    void AddTarget(T* target, void (T::*action)(UIGestureRecognizer*))
    {
        m_Actions.push_back({target, [target, action](UIGestureRecognizer* r) { (target->*action)(r); }});
    }
    void AddAction(std::function<void(UIGestureRecognizer*)> action) { m_Actions.push_back({nullptr, std::move(action)}); }
    void RemoveTarget(const void* target);

    UIView* View() const { return m_View; }
    bool enabled = true;
    bool cancelsTouchesInView = true;
    // Where the last recognised touch ended, in the view's coordinates.
    CGPoint LocationInView(const UIView* view) const;
    // Recognises a tap as if one had ended on the view.
    void SimulateTap();

protected:
    friend class UIView;
    friend class UIWindow;
    // The touch ended; true when it was recognised and the view's touch is
    // to be cancelled.
    virtual bool TouchEnded(const UITouch& touch) = 0;
    void RunActions();

    UIView* m_View = nullptr;
    CGPoint m_Location;

private:
    struct Action
    {
        const void* target;
        std::function<void(UIGestureRecognizer*)> run;
    };
    std::vector<Action> m_Actions;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

class UITapGestureRecognizer : public UIGestureRecognizer
{
public:
    UITapGestureRecognizer() = default;
    template <class T>
    UITapGestureRecognizer(T* target, void (T::*action)(UIGestureRecognizer*))
    {
        AddTarget(target, action);
    }
    int numberOfTapsRequired = 1;

protected:
    bool TouchEnded(const UITouch& touch) override;
};
