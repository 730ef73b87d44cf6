// The flows that run a staged battle. The default flow simulates one round
// ahead of the playback: it waits for the stage at every wave's start and
// every round's end, counts down the player's skill choice (or lets the lord
// choose by itself), and at the end settles with the server and opens the
// result screen. The arena flow (arena and guild-war battles) simulates the
// whole battle while the stage is held, settles it, and only then lets the
// stage replay it before the result. A story battle neither counts down nor
// settles.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"

namespace vask::zuv::battlestage
{
class BattleStage;
}

namespace vask::zuv::battle
{
class BattleRecorder;
class BattleResult;

// The part both flows share: the stage they pace and the settlement.
class StageBattleFlow : public BattleFlow
{
    KELTO_SCRIPT_CLASS(BattleFlow)
public:
    KELTO_PROPERTY_GET_DECL(battlestage::BattleStage*, Stage, ;)

    // The settlement sent and its reply awaited; the result of a reply with
    // one (none: the battle is closed and the run ends).
    Kelto::Enumerator RequestSettle();
    // The end music, the result delay of game time, then the result screen.
    Kelto::Enumerator ShowResult();

    KELTO_MEMBER(BattleResult*, result);

protected:
    // The widget view closed and the time scale back at 1.
    void CloseWidgetView();
    // Closes the battle from inside the run, which must end right after.
    void CloseFromRun();
    static System::Object* WaitFor(battlestage::BattleStageEvents::FieldEvent* event);
};

class DefaultBattleFlow : public StageBattleFlow
{
    KELTO_SCRIPT_CLASS(StageBattleFlow)
public:
    void Ctor(ZuvBattlefield* field, battlestage::BattleStage* battleStage);
    Kelto::Enumerator Run() override;
    void Dispose() override;

    KELTO_PROPERTY_GET_DECL(bool, IsAutoBattle, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, RoundWaittingTime, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, BattleWaittingTime, ;)
    // Not in a story battle, nor without a living lord of the player's.
    KELTO_PROPERTY_GET_DECL(bool, NeedSelectSkill, ;)

    // The countdown of the lord's choice: ends at a choice of the lord's,
    // after waitTime + 1 ticks of a little over a second of real time each
    // (none counted while the stage is paused, at most one after), or at
    // once when a manual countdown finds automatic battle switched on.
    // Without a choice the lord picks automatically or takes its normal
    // attack, by the mode then.
    Kelto::Enumerator SelectSkill(bool show, bool autoBattle, int32_t waitTime);

    KELTO_MEMBER(battlestage::BattleStageEvents*, bse);
    KELTO_MEMBER(bool, skillSelected);
    KELTO_MEMBER(int32_t, roundWaittingTimeAuto);
    KELTO_MEMBER(int32_t, roundWaittingTimeManual);
    KELTO_MEMBER(int32_t, battleWaittingTimeAuto);
    KELTO_MEMBER(int32_t, battleWaittingTimeManual);
    KELTO_MEMBER(battlestage::BattleStageEvents::BattlerEvent::Handler*, skillSelectedHandler);
    KELTO_MEMBER(battlestage::BattleStageEvents::BattlerEvent::Handler*, lordSelectedHandler);
    KELTO_MEMBER(battlestage::BattleStageEvents::FieldEvent::Handler*, pausedHandler);
    KELTO_MEMBER(battlestage::BattleStageEvents::FieldEvent::Handler*, resumedHandler);

private:
    void OnSkillSelected(battlestage::BattleStageEvents::BattlerEvent::Info* info);
    void HandleOnSkillSelected(battlestage::BattleStageEvents::BattlerEvent::Info* info);
    void OnBattlePaused(battlestage::BattleStageEvents::FieldEvent::Info* info);
    void OnBattleResumed(battlestage::BattleStageEvents::FieldEvent::Info* info);
};

class ColosseoBattleFlow : public StageBattleFlow
{
    KELTO_SCRIPT_CLASS(StageBattleFlow)
public:
    void Ctor(ZuvBattlefield* field, battlestage::BattleStage* battleStage);
    Kelto::Enumerator Run() override;
};

// A battle shown on the stage: the stage made current, the recorder on the
// battlefield, the type's flow. The service's staging maker gives one per
// battle (Install puts it on a service).
class StagedBattle : public BattleStaging
{
    KELTO_SCRIPT_CLASS(BattleStaging)
public:
    KELTO_METHOD_DECL(static void, Install, (LocalBattleService * service));
    // The arena flow for arena and guild-war battles, the default one for
    // every other type. It lives here rather than on the battle types: the
    // simulation's library stands below the stage and cannot name the flows,
    // so the service reaches it through the staging maker Install sets.
    KELTO_METHOD_DECL(static BattleFlow*, CreateBattleFlow,
                      (BattleType type, ZuvBattlefield* field, battlestage::BattleStage* stage));
    BattleFlow* Open(ZuvBattlefield* field, dto::BattlefieldDTO* message) override;
    void DisposeRecorder() override;
    void CloseStage() override;

    KELTO_MEMBER(battlestage::BattleStage*, stage);
    KELTO_MEMBER(BattleRecorder*, recorder);
};
}  // namespace vask::zuv::battle
