// Animations are recorded, not played: a view animation's block sets the
// end values at once and its completion runs, finished, when the duration
// (after the delay) has passed on the run loop's clock; an explicit layer
// animation is kept on its layer under its key and ends (it is removed and
// its stop block runs) after its duration × repeat count ÷ speed, unless
// that is endless.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/UIKit.h"

enum : int
{
    UIViewAnimationCurveEaseInOut = 0,
    UIViewAnimationCurveEaseIn = 1,
    UIViewAnimationCurveEaseOut = 2,
    UIViewAnimationCurveLinear = 3,
};

struct CABasicAnimation
{
    std::string keyPath;
    double fromValue = 0;
    double toValue = 0;
    double duration = 0.25;
    float speed = 1;
    float repeatCount = 0;
    bool cumulative = false;
    bool removedOnCompletion = true;
    // Told when the animation ends (finished) or is removed early (not).
    std::function<void(bool finished)> didStop;

    static std::shared_ptr<CABasicAnimation> AnimationWithKeyPath(const std::string& keyPath);
    // Seconds from the start to the end; endless for a repeat count too
    // large to reach.
    double ActiveSeconds() const;
    bool IsEndless() const;
};

// One view animation as it was committed.
struct ViewAnimationRecord
{
    std::string identifier;
    double duration = 0;
    double delay = 0;
    int curve = UIViewAnimationCurveEaseInOut;
    int options = 0;
    float repeatCount = 0;
    double startTime = 0;
};

// The view animations committed so far (tests read and clear them).
std::vector<ViewAnimationRecord>& ViewAnimationLog();
