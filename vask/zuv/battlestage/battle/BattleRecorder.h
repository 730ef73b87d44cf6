// The bridge from the simulation to the stage: it listens to the battlefield
// and to every battler of every wave, turns each event it cares about into
// one motion, numbers it in the report and files it on the stage at once.
// Passage ends go in at fixed points, so that the stage plays a wheel's
// actions together and a unique skill, a wave change and a wheel's end on
// their own. The handlers run inside the simulation's raises, on the flow's
// fiber. The battlefield and each battler are heard through their taps, with
// no event or handler made for each of their events, unless something
// listened to an event before the recorder came (or another tap holds the
// battlefield or the battler): that event takes the map's handler behind the
// earlier listeners.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battlestage/battle/BattleMotion.h"

namespace dto
{
class BattlefieldDTO;
}

namespace vask::zuv::battlestage
{
class BattleStage;
}

namespace vask::zuv::battle
{
class BattleMotion;
class BattleReport;
struct MotionRow;

class BattleRecorder : public BattlerTap, public FieldTap, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(BattlerTap)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<FieldTap>()).Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using FieldHandler = ZuvBattlefield::FieldEvent::Handler;
    using BattlerHandler = ZuvBattler::BattlerEvent::Handler;
    using FieldHandlerMap = System::Collections::Generic::Dictionary<BattlefieldEventType, FieldHandler*>;
    using BattlerHandlerMap = System::Collections::Generic::Dictionary<BattlerEventType, BattlerHandler*>;

    // A report on the description, the handlers on the battlefield and on
    // every battler of every formation (all waves); the stage is told to
    // build its battlefield when the battle is created.
    KELTO_METHOD_DECL(static BattleRecorder*, Create,
                      (ZuvBattlefield * battlefield, dto::BattlefieldDTO* battlefieldDTO, battlestage::BattleStage* stage));
    // Built on the first call; later calls give the same map. Two names for
    // the one map operation of each listener kind: a class cannot override
    // two parameterless members of one name that differ only in result.
    KELTO_METHOD_DECL(FieldHandlerMap*, GetFieldHandlerMap, ());
    KELTO_METHOD_DECL(BattlerHandlerMap*, GetBattlerHandlerMap, ());
    // A battlefield event as its handler takes it: the motions of its type.
    void HearField(BattlefieldEventType type, ZuvBattlefield* field) override;
    // A battler event as its handler takes it: the motions of its type.
    void Hear(BattlerEventType type, ZuvBattler* sender, const BattlerEventValues& told) override;
    // Numbered in the report, then filed on the stage (none: the report only).
    KELTO_METHOD_DECL(void, ProcessMotion, (BattleMotion * motion));
    // Closes the stage's open passage from outside.
    KELTO_METHOD_DECL(void, EndPassage, ());
    // Takes every handler it added off the battlefield and its battlers, so
    // that a later battle in the process records nothing for this one. (A
    // recorder left subscribed would go on filing motions onto a closed
    // stage for any raise after the close, and its handlers would keep the
    // report and the stage alive as long as a battler is held.)
    KELTO_METHOD_DECL(void, Dispose, ()) override;
    KELTO_PROPERTY_GET_DECL(BattleReport*, Report, { return report; })
    KELTO_PROPERTY_GET_DECL(battlestage::BattleStage*, Stage, { return stage; })

    KELTO_MEMBER(BattleReport*, report);
    KELTO_MEMBER(battlestage::BattleStage*, stage);
    KELTO_MEMBER(ZuvBattlefield*, battlefield);
    KELTO_MEMBER(FieldHandlerMap*, fieldHandlerMap);
    KELTO_MEMBER(BattlerHandlerMap*, battlerHandlerMap);
    // The battlers it listens to, for Dispose.
    KELTO_MEMBER(ZuvBattlefield::Battlers*, heard);

private:
    void ListenToField();
    void Listen(ZuvBattler* battler);
    // A motion of a value kind: a row the handler fills, then files on the
    // stage by its place in the report (Record: one without values).
    MotionRow& Row(BattleMotionType type);
    void File(BattleMotionType type);
    void Record(BattleMotionType type);
    void RecordMP(BattleMotionType type, ZuvBattler* sender, int32_t alteredMP, int32_t oldMP, bool add, bool bubble);
    void RecordBuffHP(BattleMotionType type, ZuvBattler* sender, const BattlerEventValues& told, int32_t amount);
    void RecordBuffMP(ZuvBattler* sender, const BattlerEventValues& told, int32_t alteredMP, bool add);

    // Battlefield events.
    void OnBattleCreated();
    void OnBattleNext(ZuvBattlefield* field);
    void OnBattleStart(ZuvBattlefield* field);
    void OnRoundStart(ZuvBattlefield* field);
    void OnWheelStart();
    void OnWheelEnd();
    void OnRoundEnd(ZuvBattlefield* field);
    void OnBattleEnd();
    void OnBattleFinish(ZuvBattlefield* field);

    // Battler events.
    void OnActionStart(ZuvBattler* sender, const BattlerEventValues& told);
    void OnActionEnd(ZuvBattler* sender, const BattlerEventValues& told);
    void OnAddMPBySkill(ZuvBattler* sender, const BattlerEventValues& told);
    void OnReduceMPBySkill(ZuvBattler* sender, const BattlerEventValues& told);
    void OnAddMPRoundEnd(ZuvBattler* sender, const BattlerEventValues& told);
    void OnAddMPBattleNext(ZuvBattler* sender, const BattlerEventValues& told);
    void OnAddMPByBuff(ZuvBattler* sender, const BattlerEventValues& told);
    void OnReduceMPByBuff(ZuvBattler* sender, const BattlerEventValues& told);
    void OnHurtBySkill(ZuvBattler* sender, const BattlerEventValues& told);
    void OnHurtByBuff(ZuvBattler* sender, const BattlerEventValues& told);
    void OnCureBySkill(ZuvBattler* sender, const BattlerEventValues& told);
    void OnCureByBuff(ZuvBattler* sender, const BattlerEventValues& told);
    void OnCured(ZuvBattler* sender, const BattlerEventValues& told);
    void OnBuffWork(ZuvBattler* sender, const BattlerEventValues& told);
    void OnBuffRemove(ZuvBattler* sender, const BattlerEventValues& told);
    void OnUseSkill(ZuvBattler* sender, const BattlerEventValues& told);
    void OnUseSkillEnd(ZuvBattler* sender, const BattlerEventValues& told);
    void OnSkillHit(ZuvBattler* sender, const BattlerEventValues& told);
    void OnRemoveStart(ZuvBattler* sender, const BattlerEventValues& told);
    void OnRemoveEnd(ZuvBattler* sender, const BattlerEventValues& told);
    void OnDropAwardBySkill(ZuvBattler* sender, const BattlerEventValues& told);
    void OnDropAwardByBuff(ZuvBattler* sender, const BattlerEventValues& told);
};
}  // namespace vask::zuv::battle
