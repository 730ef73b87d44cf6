// The city's menu table: per menu entry its button's sprite, the function
// that unlocks it, the red-dot kind shown on it, whether it sits in the
// horizontal row, and whether it is present at all (asked anew each time).
// Both tables are script-visible dictionaries, filled once on first use.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/ED.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/modules/manor/ManorTypes.h"

namespace vask::zuv::manor
{
class ManorMenuTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // V1 the icon sprite, V2 the unlocking function, V3 the red-dot kind,
    // V4 whether the entry sits in the horizontal row.
    using Entry = basal::ED4<System::String*, basal::domain::ZuvFuncSys, contentTip::ContentTipType, bool>;
    using Table = System::Collections::Generic::Dictionary<ManorMenuType, Entry*>;
    using ShowCheck = Kelto::Delegate<bool()>;
    using ShowMap = System::Collections::Generic::Dictionary<ManorMenuType, ShowCheck*>;

    // Each raises ArgumentException for a kind the table does not hold.
    KELTO_METHOD_DECL(static System::String*, GetIconName, (ManorMenuType type));
    KELTO_METHOD_DECL(static int32_t, GetFuncSysType, (ManorMenuType type));
    KELTO_METHOD_DECL(static contentTip::ContentTipType, GetContentTipType, (ManorMenuType type));
    KELTO_METHOD_DECL(static bool, IsHorizontal, (ManorMenuType type));
    // The guild's two entries while the city's activity owner has them open,
    // the fund while an award is still to be gained, every other one always.
    KELTO_METHOD_DECL(static bool, IsShow, (ManorMenuType type));

    // The rows in the menu's order.
    static Table* get_DATA();
    // A predicate a kind.
    static ShowMap* get_showFuncMap();

    KELTO_STATIC_MEMBER(Table*, DATA);
    KELTO_STATIC_MEMBER(ShowMap*, showFuncMap);
};
}  // namespace vask::zuv::manor
