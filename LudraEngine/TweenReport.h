// What a tween sets on each update, reported for the logs of screen tests:
// the toolkit's own tweens and the tweening kit call ReportTween once per
// target and property they move. Outside tests nobody listens, and a report
// costs one test of the listener.
#pragma once

namespace LudraEngine
{
struct TweenStep
{
    const char* target;    // the target's path ("Root/Panel/OK") or name
    const char* property;  // "position", "alpha", "color" ...
    float factor;          // the eased progress, 0 to 1
    const float* values;   // the value set, valueCount components
    int valueCount;
};

using TweenListener = void (*)(const TweenStep& step);
// One listener at a time; null removes it.
void SetTweenListener(TweenListener listener);
bool IsTweenListened();
void ReportTween(const TweenStep& step);
}  // namespace LudraEngine
