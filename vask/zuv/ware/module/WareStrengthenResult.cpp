/*
 * Keeps the steps of a one-key strengthening in order and answers from that list which step came
 * first, which came last and how many levels were gained in total.
 */
#include "vask/zuv/ware/module/WareStrengthenResult.h"

#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/fighter/module/Fighter.h"

namespace vask::zuv::ware
{
void WareOneKeyStrengthenResult::Ctor()
{
    // The getters read the list without a null check, so it has to exist before they run.
    WareStrengthenResultList = Kelto::New<Results>();
}

WareStrengthenResult* WareOneKeyStrengthenResult::GetFirstWareStrengthenResult()
{
    return WareStrengthenResultList->get_Count() > 0 ? WareStrengthenResultList->get_Item(0) : nullptr;
}

WareStrengthenResult* WareOneKeyStrengthenResult::GetLastWareStrengthenResult()
{
    const int32_t count = WareStrengthenResultList->get_Count();
    return count > 0 ? WareStrengthenResultList->get_Item(count - 1) : nullptr;
}

int32_t WareOneKeyStrengthenResult::GetTotalAddLevel()
{
    // Steps that gained 1, 2 and 1 levels give 4; no steps give 0.
    int32_t total = 0;
    for (int32_t i = 0, n = WareStrengthenResultList->get_Count(); i < n; ++i)
        total += WareStrengthenResultList->get_Item(i)->UpLevel;
    return total;
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareStrengthenResult)
KELTO_DEFINE(vask::zuv::ware::WareOneKeyStrengthenResult)
