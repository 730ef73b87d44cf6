/*
 * Pairs a life threshold with its awards, keeping the caller's list itself rather than a copy.
 */
#include "vask/zuv/battle/DropAward.h"

namespace vask::zuv::battle
{
DropAward* DropAward::Create(int32_t hp, Awards* awardList)
{
    auto* award = Kelto::New<DropAward>();
    award->hp = hp;
    award->awardList = awardList;
    return award;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::DropAward)
