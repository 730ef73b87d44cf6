/*
 * Builds the battle stage's events and hands out the set that holds them. The set is kept on the
 * context's events object, so code that announces and code that listens meet on the same event
 * objects when both ask get_Instance.
 */
#include "vask/zuv/battlestage/BattleStageEvents.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage
{
namespace
{
// The name joins the class prefix and the text given, as in BattleStageEvents.onRoundEnd. The text
// is written by hand, so renaming a field means changing it too.
template <class E>
E* Named(const char* name)
{
    return Kelto::New<E>(System::String::Concat(Kelto::Str("BattleStageEvents."), Kelto::Str(name)));
}
}  // namespace

// Handlers are added to these fields without a null check, so a new event field has to be made
// here as well.
void BattleStageEvents::Ctor()
{
    onStageCreated = Named<StageEvent>("onStageCreated");
    onBattlefieldLoaded = Named<FieldEvent>("onBattlefieldLoaded");
    onBattleFinished = Named<FieldEvent>("onBattleFinished");
    onStageClosed = Named<StageEvent>("onStageClosed");
    onWaitSelectSkillStart = Named<FieldEvent>("onWaitSelectSkillStart");
    onSkillSelected = Named<BattlerEvent>("onSkillSelected");
    onUseSkillStart = Named<SkillEvent>("onUseSkillStart");
    onUseSkillEnd = Named<SkillEvent>("onUseSkillEnd");
    onBattleCreated = Named<FieldEvent>("onBattleCreated");
    onRoundStart = Named<FieldEvent>("onRoundStart");
    onRoundEnd = Named<FieldEvent>("onRoundEnd");
    onWheelEnd = Named<FieldEvent>("onWheelEnd");
    onBattleStart = Named<FieldEvent>("onBattleStart");
    onBattleEnd = Named<FieldEvent>("onBattleEnd");
    onReadyToStartBattle = Named<FieldEvent>("onReadyToStartBattle");
    onWaveChanged = Named<FieldEvent>("onWaveChanged");
    onWillRunToStandingPoint = Named<FieldEvent>("onWillRunToStandingPoint");
    onBattlePaused = Named<FieldEvent>("onBattlePaused");
    onBattleResumed = Named<FieldEvent>("onBattleResumed");
}

BattleStageEvents* BattleStageEvents::get_Instance()
{
    ZuvEvents* events = Kelto::NotNull(Zuv::get_Events());
    auto* set = Kelto::Cast<BattleStageEvents>(events->get_BattleStage());
    // The new set is stored before it is returned; otherwise the next call would make another, and
    // its events would not reach handlers added to the first.
    if (set == nullptr)
    {
        set = Kelto::New<BattleStageEvents>();
        events->set_BattleStage(set);
    }
    return set;
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BattleStageEvents)
