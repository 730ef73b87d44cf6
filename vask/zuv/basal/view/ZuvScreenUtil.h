// The camera size, the interface height and the screen-ratio class from the
// screen's size, the larger side as width; divisions in 32-bit floats.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::basal
{
enum class ZuvScreenRatioType : int32_t
{
    R1609 = 0,
    R1610 = 1,
};
KELTO_ENUM(ZuvScreenRatioType)

class ZuvScreenUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static float, CountRatio, (int32_t screenW, int32_t screenH));
    KELTO_METHOD_DECL(static float, CountCameraSize, (int32_t screenW, int32_t screenH));
    // Rounded to the nearest integer, halves away from zero.
    KELTO_METHOD_DECL(static int32_t, CountUIHeight, (int32_t screenW, int32_t screenH));
    // R1610 from a ratio of 0.625 on (16:10, 4:3), else R1609 (16:9).
    KELTO_METHOD_DECL(static ZuvScreenRatioType, CountRatioType, (int32_t screenW, int32_t screenH));
    // "R1609" or "R1610".
    static const char* NameOf(ZuvScreenRatioType type);
};
}  // namespace vask::zuv::basal
