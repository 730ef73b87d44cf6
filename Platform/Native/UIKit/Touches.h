// Touches, keys, text and controllers as the host reports them. Pointers
// (fingers, and the left mouse button as one more finger) become touches
// with phases and tap counts that the touch tracker delivers to the key
// window's root view; keys, text and composition go to the input handler
// the shell installs; controllers are polled state with a pause handler.
// The motion sensors are Motion.h's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/UIKit.h"

enum UITouchPhase : int32_t
{
    UITouchPhaseBegan = 0,
    UITouchPhaseMoved = 1,
    UITouchPhaseStationary = 2,
    UITouchPhaseEnded = 3,
    UITouchPhaseCancelled = 4,
};

class UITouch
{
public:
    // Non-zero and never reused in the process.
    uint64_t identity = 0;
    UIView* view = nullptr;
    int32_t phase = UITouchPhaseBegan;
    int32_t tapCount = 1;
    double timestamp = 0;
    // Points in the window, origin at the top left.
    CGPoint location;
    CGPoint previousLocation;
    CGPoint startLocation;
    // The window of a touch sent through UIWindow::SendTouch, whose points
    // convert into its views; the tracker's touches have none.
    UIWindow* window = nullptr;

    // The shell's views fill their window from its origin, so for the
    // tracker's touches a point in the window is the same point in any of
    // them; a window's touches convert (null: the window's coordinates).
    CGPoint LocationInView(const UIView* view) const { return InView(location, view); }
    CGPoint PreviousLocationInView(const UIView* view) const { return InView(previousLocation, view); }

private:
    CGPoint InView(const CGPoint& p, const UIView* view) const;
};

struct UIEvent
{
    std::vector<UITouch*> allTouches;
};

// Turns pointer reports into touches. A pointer is the host's id of a finger
// (or of the mouse); positions are points in the window.
class TouchTracker
{
public:
    static TouchTracker& Get();
    void PointerDown(int64_t pointer, float x, float y, double time);
    void PointerMoved(int64_t pointer, float x, float y, double time);
    void PointerUp(int64_t pointer, float x, float y, double time);
    // Every live touch ends as cancelled (focus lost, window hidden).
    void CancelAll(double time);
    int LiveCount() const { return int(m_Live.size()); }
    // The view that receives the touches; null: the key window's root view.
    void SetTarget(UIView* view) { m_Target = view; }
    // Forgets every touch and the tap history (tests).
    void Reset();

    // Two taps count as one series within this time and distance.
    static constexpr double kMultiTapSeconds = 0.35;
    static constexpr float kMultiTapPoints = 20.0f;

private:
    struct Live
    {
        int64_t pointer;
        UITouch* touch;
    };
    UIView* Target() const;
    Live* Find(int64_t pointer);
    void Deliver(UITouch* touch, int phase);

    std::vector<Live> m_Live;
    UIView* m_Target = nullptr;
    uint64_t m_NextIdentity = 1;
    double m_LastTapTime = -1;
    CGPoint m_LastTapPoint;
    int32_t m_LastTapCount = 0;
};

// The input handler the shell installs: what the host reports besides touches.
struct HostInputHandler
{
    // A key by the engine's key name (for example "left shift"), pressed or released.
    void (*key)(const char* name, bool down) = nullptr;
    // Text typed, UTF-8.
    void (*text)(const char* utf8) = nullptr;
    // The input method's composition text and its cursor (characters).
    void (*composition)(const char* utf8, int cursor) = nullptr;
};
void SetHostInputHandler(const HostInputHandler& handler);
const HostInputHandler& GetHostInputHandler();

// One connected game controller's state. Stick y grows upward; values run
// from -1 to 1, the triggers' from 0 to 1.
struct GameControllerState
{
    bool extended = true;  // sticks, shoulders and triggers; else a d-pad and four buttons
    float leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    float dpadX = 0, dpadY = 0;
    // Analogue values of the buttons (pressed at 1).
    float dpadUp = 0, dpadRight = 0, dpadDown = 0, dpadLeft = 0;
    float a = 0, b = 0, x = 0, y = 0;
    float leftShoulder = 0, rightShoulder = 0, leftTrigger = 0, rightTrigger = 0;
    // Called by the host at each press of the pause (start) button; null
    // until someone installs one.
    void (*pausedHandler)(GameControllerState& controller) = nullptr;
};
// The connected controllers in the host's order; the host refreshes them.
std::vector<GameControllerState>& GameControllers();
// A press of controller index's pause button as the host reports it.
void PressControllerPause(size_t index);

// The controller framework: a class looked up in a bundle at a system path.
// The hosts here have "GCController" in
// "/System/Library/Frameworks/GameController.framework"; a test can take
// the framework away. A class answers the controllers only when it responds
// to them.
struct BundleClass
{
    const char* name;
    bool respondsToControllers;
};
const BundleClass* LookUpBundleClass(const char* bundlePath, const char* className);
void SetGameControllerFrameworkPresent(bool present);
