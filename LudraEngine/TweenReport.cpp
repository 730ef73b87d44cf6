/*
 * Holds one function pointer, null at the start, that SetTweenListener replaces and ReportTween
 * calls when it is set.
 */
#include "LudraEngine/TweenReport.h"

namespace LudraEngine
{
namespace
{
TweenListener gListener = nullptr;
}  // namespace

void SetTweenListener(TweenListener listener)
{
    gListener = listener;
}

bool IsTweenListened()
{
    return gListener != nullptr;
}

void ReportTween(const TweenStep& step)
{
    if (gListener != nullptr)
        gListener(step);
}
}  // namespace LudraEngine
