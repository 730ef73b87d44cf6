// The city's menu table: per menu entry its button's sprite, the function
// that unlocks it, the red-dot kind shown on it, whether it sits in the
// horizontal row, and whether it is present at all (asked anew each time).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/manor/ManorTypes.h"

namespace vask::zuv::manor
{
class ManorMenuTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Each raises ArgumentException for a kind the table does not hold.
    KELTO_METHOD_DECL(static System::String*, GetIconName, (ManorMenuType type));
    KELTO_METHOD_DECL(static int32_t, GetFuncSysType, (ManorMenuType type));
    KELTO_METHOD_DECL(static contentTip::ContentTipType, GetContentTipType, (ManorMenuType type));
    KELTO_METHOD_DECL(static bool, IsHorizontal, (ManorMenuType type));
    // The guild's two entries while the city's activity owner has them open,
    // the fund while an award is still to be gained, every other one always.
    KELTO_METHOD_DECL(static bool, IsShow, (ManorMenuType type));
};
}  // namespace vask::zuv::manor
