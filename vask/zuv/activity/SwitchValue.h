// The figure of an activity switch as its introduction text shows it: below
// 1 it is ten times the value rounded to the nearest whole number, halves to
// even (0.85 shows as 8, 0.65 as 6); otherwise its shortest decimal text
// (1.5, 2). Independent of any locale.
#pragma once

#include <string>

namespace vask::zuv::activity
{
std::string SwitchValueText(double value);
}  // namespace vask::zuv::activity
