// An award a battler drops when its life falls to a threshold or below; a
// battler keeps its own in falling threshold order.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Awards.h"

namespace vask::zuv::battle
{
class DropAward : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;

    static DropAward* Create(int32_t hp, Awards* awardList);
    int32_t get_HP() { return hp; }
    Awards* get_AwardList() { return awardList; }
    // Ascending thresholds.
    static int32_t Compare(DropAward* x, DropAward* y) { return x->hp - y->hp; }

    KELTO_MEMBER(int32_t, hp);
    KELTO_MEMBER(Awards*, awardList);
};
}  // namespace vask::zuv::battle
