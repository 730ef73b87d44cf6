// The arena's reactions: the main city's arena building opens the arena,
// the arena's views go under the interface when they open (the main screen
// asks for the arena, the record screen marks its records seen), a battle
// stage closing while the arena is open asks for it again and shows the
// rank-rise box of the last rank change that brought a new best rank, the
// server's reminder of a new record fetches the records, and the arena's
// configured server error enters the arena again.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/colosseo/ColosseoEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::colosseo
{
class ColosseoEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using BuildingEvent = manor::ManorEvents::E<manor::BuildingClickArgs*>::Info;
    using StageInfo = battlestage::BattleStageEvents::StageEvent::Info;
    using RankInfo = ColosseoEventsEx::RankE::Info;
    using PlainInfo = ColosseoEventsEx::E::Info;
    using ErrorInfo = MainEvents::E<SystemErrorCodeArgs*>::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, BuildingClickHandler, (BuildingEvent * info));
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, BattleStageClosedHandler, (StageInfo * info));
    // Fills the loaded box and asks the pop-up container to show it.
    KELTO_METHOD_DECL(void, LoadRankHighCallback, (LudraEngine::GameObject * box, ColosseoRankChangeEvent* change));
    KELTO_METHOD_DECL(void, ColosseoRankChangeHandler, (RankInfo * info));
    KELTO_METHOD_DECL(void, ColosseoNewRecordHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, SystemErrorCodeHandler, (ErrorInfo * info));

    // The last rank change not yet shown as a rank-rise box; none when none.
    KELTO_MEMBER(ColosseoRankChangeEvent*, rankChangeEvent);

    // Where the rank-rise box comes from: the arena's bundle through the
    // asset storage, unless a test gives its own loader (none restores it).
    using Loaded = Kelto::Delegate<void(LudraEngine::GameObject*, ColosseoRankChangeEvent*)>;
    using BoxLoader = Kelto::Delegate<void(ColosseoRankChangeEvent*, Loaded*)>;
    static void SetBoxLoader(BoxLoader* loader) { boxLoader = loader; }
    KELTO_STATIC_MEMBER(BoxLoader*, boxLoader);
};
}  // namespace vask::zuv::colosseo
