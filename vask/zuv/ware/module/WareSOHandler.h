// The ware module's operation handler. A put-on reply updates the fighter
// and the ware screens at once, the selected fighter first announcing the
// abilities it gained by 1 or more. A strengthening reply keeps its steps in
// the one-key result and is announced; it and the upgrade replies update the
// fighter at once and the ware screens a second after the last reply of a
// burst (one delayed update, restarted by each reply). Failed replies change
// nothing.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/server/SOHandler.h"

namespace dto
{
class FighterDTO;
class WareStrengthenResultDTO;
}  // namespace dto
namespace vask::zuv::fighter
{
class FighterOwner;
}

namespace vask::zuv::ware
{
class WareStrengthenResult;

class WareSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    static constexpr float kUpdateDelay = 1.0f;

    void OnInit() override;
    KELTO_METHOD_DECL(void, UpdateFighter, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, GetWareStrengthenResult, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, GetWareOneKeyStrengthenResult, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, GetFighterInfo, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(static WareStrengthenResult*, SetData, (dto::WareStrengthenResultDTO* record));
    // The fighter updated now (none: nothing to update), the screens'
    // update restarted.
    KELTO_METHOD_DECL(void, DelayUpdateFighter, (dto::FighterDTO* record));
    KELTO_METHOD_DECL(Kelto::Enumerator, DelayUpdate, ());
    // NullReferenceException while no fighter owner is registered.
    KELTO_METHOD_DECL(fighter::FighterOwner*, GetFighterOwner, ());

    // The delayed update's fiber, 0 while none runs.
    KELTO_MEMBER(uint32_t, Fiber);
};
}  // namespace vask::zuv::ware
