/*
 * Turns raw pointer events into UITouch objects and hands them to a view, and holds the shared
 * input handler and controller list. A pointer has one live touch from PointerDown until PointerUp
 * or CancelAll; moves and releases of unknown pointers are ignored. The tracker owns each touch
 * and deletes it after its last delivery, so views must not keep the pointer.
 */
#include "Platform/Native/UIKit/Touches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CGPoint UITouch::InView(const CGPoint& p, const UIView* view) const
{
    if (window == nullptr || view == nullptr)
        return p;
    return view->ConvertPointFromView(p, window);
}

TouchTracker& TouchTracker::Get()
{
    static TouchTracker tracker;
    return tracker;
}

// An explicitly set target wins; then the key window's root view, then the window itself. Null
// means there is nowhere to send touches.
UIView* TouchTracker::Target() const
{
    if (m_Target != nullptr)
        return m_Target;
    UIWindow* window = UIWindow::KeyWindow();
    if (window == nullptr)
        return nullptr;
    UIViewController* root = window->RootViewController();
    return root != nullptr && root->view != nullptr ? root->view : window;
}

TouchTracker::Live* TouchTracker::Find(int64_t pointer)
{
    for (Live& live : m_Live)
    {
        if (live.pointer == pointer)
            return &live;
    }
    return nullptr;
}

void TouchTracker::Deliver(UITouch* touch, int phase)
{
    touch->phase = phase;
    UIEvent event;
    // A touch that is ending is still in the list, as callers remove it only after this returns.
    for (const Live& live : m_Live)
        event.allTouches.push_back(live.touch);
    const std::vector<UITouch*> touches {touch};
    if (UIView* view = touch->view)
    {
        switch (phase)
        {
            case UITouchPhaseBegan: view->TouchesBegan(touches, event); break;
            case UITouchPhaseMoved: view->TouchesMoved(touches, event); break;
            case UITouchPhaseEnded: view->TouchesEnded(touches, event); break;
            default: view->TouchesCancelled(touches, event); break;
        }
    }
}

void TouchTracker::PointerDown(int64_t pointer, float x, float y, double time)
{
    // A second down of the same pointer ends the first.
    if (Find(pointer) != nullptr)
        PointerUp(pointer, x, y, time);
    UIView* target = Target();
    // Without a target no touch is made, so the later moves and release of this pointer are
    // ignored too.
    if (target == nullptr)
        return;
    auto* touch = new UITouch;
    touch->identity = m_NextIdentity++;
    touch->view = target;
    touch->timestamp = time;
    touch->location = touch->previousLocation = touch->startLocation = CGPoint {x, y};
    // A tap continues a series when it starts soon enough after the last release and close enough
    // to it: after a count of 2 it gets 3, otherwise 1. A negative last time means no earlier tap.
    const bool series = m_LastTapTime >= 0 && time - m_LastTapTime <= kMultiTapSeconds &&
                        std::hypot(x - m_LastTapPoint.x, y - m_LastTapPoint.y) <= kMultiTapPoints;
    touch->tapCount = series ? m_LastTapCount + 1 : 1;
    m_Live.push_back({pointer, touch});
    Deliver(touch, UITouchPhaseBegan);
}

void TouchTracker::PointerMoved(int64_t pointer, float x, float y, double time)
{
    Live* live = Find(pointer);
    if (live == nullptr)
        return;
    UITouch* touch = live->touch;
    touch->previousLocation = touch->location;
    touch->location = CGPoint {x, y};
    touch->timestamp = time;
    Deliver(touch, UITouchPhaseMoved);
}

void TouchTracker::PointerUp(int64_t pointer, float x, float y, double time)
{
    Live* live = Find(pointer);
    if (live == nullptr)
        return;
    // Held directly because view code run by Deliver may add touches and so move the entries of
    // m_Live; the entry is found again by its touch below.
    UITouch* touch = live->touch;
    touch->previousLocation = touch->location;
    touch->location = CGPoint {x, y};
    touch->timestamp = time;
    Deliver(touch, UITouchPhaseEnded);
    m_LastTapTime = time;
    m_LastTapPoint = touch->location;
    m_LastTapCount = touch->tapCount;
    std::erase_if(m_Live, [&](const Live& l) { return l.touch == touch; });
    delete touch;
}

// Cancelled touches leave the last tap as it was, so they do not extend a tap series.
void TouchTracker::CancelAll(double time)
{
    while (!m_Live.empty())
    {
        UITouch* touch = m_Live.front().touch;
        touch->previousLocation = touch->location;
        touch->timestamp = time;
        Deliver(touch, UITouchPhaseCancelled);
        m_Live.erase(m_Live.begin());
        delete touch;
    }
}

// Drops live touches without telling their views. Identities go on counting, so they are not
// reused.
void TouchTracker::Reset()
{
    for (Live& live : m_Live)
        delete live.touch;
    m_Live.clear();
    m_Target = nullptr;
    m_LastTapTime = -1;
    m_LastTapCount = 0;
}

namespace
{
HostInputHandler gHostInput;
}

void SetHostInputHandler(const HostInputHandler& handler)
{
    gHostInput = handler;
}

const HostInputHandler& GetHostInputHandler()
{
    return gHostInput;
}

std::vector<GameControllerState>& GameControllers()
{
    static std::vector<GameControllerState> controllers;
    return controllers;
}

// An index past the end or a controller without a handler is ignored.
void PressControllerPause(size_t index)
{
    std::vector<GameControllerState>& controllers = GameControllers();
    if (index < controllers.size() && controllers[index].pausedHandler != nullptr)
        controllers[index].pausedHandler(controllers[index]);
}

namespace
{
bool gControllerFramework = true;
constexpr BundleClass kControllerClass {"GCController", true};
}  // namespace

// Finds one class in one framework, by exact path and name, and only while the framework is marked
// present. The result points to a static constant.
const BundleClass* LookUpBundleClass(const char* bundlePath, const char* className)
{
    if (!gControllerFramework || bundlePath == nullptr || className == nullptr)
        return nullptr;
    if (std::strcmp(bundlePath, "/System/Library/Frameworks/GameController.framework") != 0)
        return nullptr;
    return std::strcmp(className, kControllerClass.name) == 0 ? &kControllerClass : nullptr;
}

void SetGameControllerFrameworkPresent(bool present)
{
    gControllerFramework = present;
}
