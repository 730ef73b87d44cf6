/*
 * Orders the speed levels by Index as soon as a list is assigned, working on the caller's own
 * list.
 */
#include "vask/zuv/battlestage/StageSpeed.h"

namespace vask::zuv::battlestage
{
void StageSpeedPack::set_Levels(LevelList* value)
{
    mLevels = value;
    if (value == nullptr)
        return;
    // Insertion: the tables hold a handful of levels.
    for (int32_t i = 1; i < value->get_Count(); ++i)
    {
        Kelto::Ref<StageSpeed> moving = value->get_Item(i);
        int32_t at = i;
        // The comparison is strict, so equal levels never pass each other; indexes 2, 0, 1 become
        // 0, 2, 1 and then 0, 1, 2.
        for (; at > 0 && value->get_Item(at - 1)->get_Index() > moving->get_Index(); --at)
            value->set_Item(at, value->get_Item(at - 1));
        value->set_Item(at, moving.Get());
    }
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::StageSpeed)
KELTO_DEFINE(vask::zuv::battlestage::StageSpeedPack)
