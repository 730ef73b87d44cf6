// The battle stage's one event set: the stage, its battlefield and its
// battlers announce the turning points of a played battle through it, and
// the battle screens, the story scenes and the flows listen. The kernel
// keeps the set as an object (ZuvEvents::get_BattleStage); this library
// makes it on first use.
#pragma once

#include "vask/zuv/core/Event.h"

namespace vask::zuv::battlestage
{
class StageBattlefield;
class StageBattler;
class UseSkillArgs;

class BattleStageEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The stage's own events name the stage as sender.
    using StageEvent = vask::core::Event<System::Object*, System::Object*>;
    using FieldEvent = vask::core::Event<System::Object*, StageBattlefield*>;
    using BattlerEvent = vask::core::Event<System::Object*, StageBattler*>;
    using SkillEvent = vask::core::Event<UseSkillArgs*, StageBattler*>;

    void Ctor();
    // The set the context's events keep, made there on first use.
    KELTO_METHOD_DECL(static BattleStageEvents*, get_Instance, ());

    KELTO_MEMBER(StageEvent*, onStageCreated);
    KELTO_MEMBER(FieldEvent*, onBattlefieldLoaded);
    KELTO_MEMBER(FieldEvent*, onBattleFinished);
    KELTO_MEMBER(StageEvent*, onStageClosed);
    KELTO_MEMBER(FieldEvent*, onWaitSelectSkillStart);
    KELTO_MEMBER(BattlerEvent*, onSkillSelected);
    KELTO_MEMBER(SkillEvent*, onUseSkillStart);
    KELTO_MEMBER(SkillEvent*, onUseSkillEnd);
    KELTO_MEMBER(FieldEvent*, onBattleCreated);
    KELTO_MEMBER(FieldEvent*, onRoundStart);
    KELTO_MEMBER(FieldEvent*, onRoundEnd);
    KELTO_MEMBER(FieldEvent*, onWheelEnd);
    KELTO_MEMBER(FieldEvent*, onBattleStart);
    KELTO_MEMBER(FieldEvent*, onBattleEnd);
    KELTO_MEMBER(FieldEvent*, onReadyToStartBattle);
    KELTO_MEMBER(FieldEvent*, onWaveChanged);
    KELTO_MEMBER(FieldEvent*, onWillRunToStandingPoint);
    KELTO_MEMBER(FieldEvent*, onBattlePaused);
    KELTO_MEMBER(FieldEvent*, onBattleResumed);
};
}  // namespace vask::zuv::battlestage
