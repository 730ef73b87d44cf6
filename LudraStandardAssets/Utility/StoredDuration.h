// Stored durations are outside data: a negative or non-finite one counts as 0.
#pragma once

#include <cmath>

namespace LudraStandardAssets::Utility
{
inline float StoredDuration(float seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}
}  // namespace LudraStandardAssets::Utility
