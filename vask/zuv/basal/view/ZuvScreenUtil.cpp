/*
 * Derives a screen's layout values from one height-to-width ratio, which CountRatio supplies to
 * the camera size, the interface height and the ratio class; no state is kept between calls.
 */
#include "vask/zuv/basal/view/ZuvScreenUtil.h"

#include <cmath>

#include "Runtime/Kelto/Runtime/Kelto.h"

namespace vask::zuv::basal
{
namespace
{
// The interface is laid out 1280 units wide.
constexpr float kUIWidth = 1280.0f;
}  // namespace

float ZuvScreenUtil::CountRatio(int32_t screenW, int32_t screenH)
{
    // Both sides are cast before dividing, since integer division would give 0 for a landscape
    // screen; screenW must not be 0.
    return static_cast<float>(screenH) / static_cast<float>(screenW);
}

float ZuvScreenUtil::CountCameraSize(int32_t screenW, int32_t screenH)
{
    return CountRatio(screenW, screenH) * kUIWidth / 100.0f * 0.5f;
}

int32_t ZuvScreenUtil::CountUIHeight(int32_t screenW, int32_t screenH)
{
    return static_cast<int32_t>(std::round(CountRatio(screenW, screenH) * kUIWidth));
}

ZuvScreenRatioType ZuvScreenUtil::CountRatioType(int32_t screenW, int32_t screenH)
{
    // Rounding comes before the comparison, so 1601x1000 (624.6) becomes 625 and already counts as
    // R1610.
    const float thousandths = std::round(CountRatio(screenW, screenH) * 1000.0f);
    return thousandths >= 625.0f ? ZuvScreenRatioType::R1610 : ZuvScreenRatioType::R1609;
}

const char* ZuvScreenUtil::NameOf(ZuvScreenRatioType type)
{
    return type == ZuvScreenRatioType::R1610 ? "R1610" : "R1609";
}

KELTO_DEFINE_ENUM(ZuvScreenRatioType, ::Kelto::kGameAssembly, "vask.zuv.basal", "ZuvScreenRatioType")
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::ZuvScreenUtil)
