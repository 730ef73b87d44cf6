// The nine pivot points of a widget: where its transform's origin lies on
// its rectangle.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::widgets
{
enum class Pivot : int32_t
{
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};
KELTO_ENUM(Pivot)
}  // namespace vask::widgets
