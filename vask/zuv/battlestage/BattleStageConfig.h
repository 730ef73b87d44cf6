// The battle stage as a feature module: its configuration adds the event
// handler, lets the victory screen ask the fighter module's roster, and gives
// the battle service the stage's staging, and the handler
// brings a battle on screen once its first wave stands ready (after the
// formation and challenge views have closed), gives the screen back when the
// stage closes (and lets the fighters report the level-ups held back while it
// ran), and changes the music between waves.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"

namespace vask::zuv::battle
{
class LocalBattleService;
}

namespace vask::zuv::battlestage
{
class BattleStageConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    void ConfigEventHandler() override;
    // Battles the service opens from then on play on the stage; the battle
    // module's configuration must have made the service (else logged).
    void ConfigOther() override;
};

class BattleStageEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using FieldInfo = BattleStageEvents::FieldEvent::Info;
    using StageInfo = BattleStageEvents::StageEvent::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_PROPERTY_GET_DECL(battle::LocalBattleService*, Service, ;)
    // Marks the game in battle, waits two frames and the closing of the
    // formation view (and of the challenge view when it is open), then shows
    // the battle: loading mask off, the next music, the default interface
    // and the main camera off, the battle screen on.
    KELTO_METHOD_DECL(static Kelto::Enumerator, DelayShowStage, (StageBattlefield * battlefield));

    KELTO_MEMBER(battle::LocalBattleService*, service);

    // The default interface and the city's camera back, held level-ups
    // reported, and a totem battle's end handed to the totem module.
    static void OnStageClosed(StageInfo* info);
    // Every finished battle handed to the trial module.
    static void OnBattleFinished(FieldInfo* info);

private:
    void OnReadyToStartBattle(FieldInfo* info);
    static void OnWillRunToStandingPoint(FieldInfo* info);
};
}  // namespace vask::zuv::battlestage
