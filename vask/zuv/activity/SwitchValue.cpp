#include "vask/zuv/activity/SwitchValue.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vask::zuv::activity
{
std::string SwitchValueText(double value)
{
    // nearbyint rounds halves to even under the default rounding mode
    // (0.85 * 10 and 0.65 * 10 are 8.5 and 6.5 in doubles).
    const double shown = value < 1.0 ? std::nearbyint(value * 10.0) : value;
    char text[64];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, shown);
    if (end.ec != std::errc())
        return "0";
    std::string out(text, end.ptr);
    return out == "-0" ? "0" : out;
}
}  // namespace vask::zuv::activity
