#include "vask/zuv/battlestage/battle/BattleRecorder.h"

#include "vask/dto/BattlefieldDTO.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/battle/BattleBuffPack.h"
#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/BattlerMark.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/eventargs/ZuvBattlerEventArgs.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/battle/BattleMotions.h"
#include "vask/zuv/battlestage/battle/BattleReport.h"

namespace vask::zuv::battle
{
namespace
{
using FieldInfo = ZuvBattlefield::FieldEvent::Info;
using BattlerInfo = ZuvBattler::BattlerEvent::Info;

ZuvBattler* SenderOf(BattlerInfo* info)
{
    return ZuvBattler::Of(info->Sender);
}

BattlerMark MarkOf(Battler* battler)
{
    return ZuvBattler::Of(battler)->get_Mark();
}

// The mark of the buff the event's arguments name, on the sender.
BuffMark BuffMarkOf(BattlerInfo* info)
{
    return BuffMark::Create(info->Args->get_Buff(), info->Sender);
}

bool IsUnique(BattleSkill* skill)
{
    fighter::SkillModel* given = Kelto::NotNull(skill)->get_Model();
    auto* row = static_cast<System::Object*>(given);
    if (row == nullptr)
        return false;
    // A simulated skill's row is of this class: its class record says so
    // without the dearer C++ cast, which is left for any other.
    if (row->GetKeltoClass() == skill::ZuvSkillModel::KeltoStaticClass())
        return static_cast<skill::ZuvSkillModel*>(given)->UniqueSkill;
    auto* model = dynamic_cast<skill::ZuvSkillModel*>(row);
    return model != nullptr && model->UniqueSkill;
}
}  // namespace

BattleRecorder* BattleRecorder::Create(ZuvBattlefield* battlefield, dto::BattlefieldDTO* battlefieldDTO,
                                       battlestage::BattleStage* stage)
{
    auto* recorder = Kelto::New<BattleRecorder>();
    recorder->report = Kelto::New<BattleReport>(battlefieldDTO);
    recorder->battlefield = Kelto::NotNull(battlefield);
    recorder->heard = Kelto::New<ZuvBattlefield::Battlers>();
    FieldHandlerMap* fieldMap = recorder->GetFieldHandlerMap();
    for (auto entry : *fieldMap)
        battlefield->GetEvent(entry.Key)->Add(entry.Value);
    for (BattleTeam* team : {static_cast<BattleTeam*>(battlefield->attackTeam), static_cast<BattleTeam*>(battlefield->defendTeam)})
    {
        if (team == nullptr)
            continue;
        BattleTeam::Formations* formations = team->get_FormationList();
        for (int32_t f = 0, nf = formations->get_Count(); f < nf; ++f)
        {
            BattleFormation::Battlers* placed = formations->get_Item(f)->get_TotalBattlerList();
            for (int32_t b = 0, nb = placed->get_Count(); b < nb; ++b)
                recorder->Listen(placed->get_Item(b));
        }
    }
    recorder->stage = stage;
    return recorder;
}

void BattleRecorder::Listen(ZuvBattler* battler)
{
    BattlerHandlerMap* map = GetBattlerHandlerMap();
    for (auto entry : *map)
        battler->GetEvent(entry.Key)->Add(entry.Value);
    heard->Add(battler);
}

BattleRecorder::FieldHandlerMap* BattleRecorder::GetFieldHandlerMap()
{
    if (fieldHandlerMap != nullptr)
        return fieldHandlerMap;
    auto* map = Kelto::New<FieldHandlerMap>();
    map->Add(BattlefieldEventType::BATTLE_CREATED, FieldHandler::Bind<&BattleRecorder::OnBattleCreated>(this));
    map->Add(BattlefieldEventType::BATTLE_NEXT, FieldHandler::Bind<&BattleRecorder::OnBattleNext>(this));
    map->Add(BattlefieldEventType::BATTLE_START, FieldHandler::Bind<&BattleRecorder::OnBattleStart>(this));
    map->Add(BattlefieldEventType::ROUND_START, FieldHandler::Bind<&BattleRecorder::OnRoundStart>(this));
    map->Add(BattlefieldEventType::WHEEL_START, FieldHandler::Bind<&BattleRecorder::OnWheelStart>(this));
    map->Add(BattlefieldEventType::WHEEL_END, FieldHandler::Bind<&BattleRecorder::OnWheelEnd>(this));
    map->Add(BattlefieldEventType::ROUND_END, FieldHandler::Bind<&BattleRecorder::OnRoundEnd>(this));
    map->Add(BattlefieldEventType::BATTLE_END, FieldHandler::Bind<&BattleRecorder::OnBattleEnd>(this));
    map->Add(BattlefieldEventType::BATTLE_FINISH, FieldHandler::Bind<&BattleRecorder::OnBattleFinish>(this));
    fieldHandlerMap = map;
    return map;
}

BattleRecorder::BattlerHandlerMap* BattleRecorder::GetBattlerHandlerMap()
{
    if (battlerHandlerMap != nullptr)
        return battlerHandlerMap;
    // The simulation's do-nothing handler for the three "will" events the
    // stage shows nothing of, shared by every recorder: alone on an event it
    // costs a raise nothing.
    BattlerHandler* ignore = ZuvBattler::get_Ignoring();
    auto* map = Kelto::New<BattlerHandlerMap>();
    using T = BattlerEventType;
    map->Add(T::ACTION_START, BattlerHandler::Bind<&BattleRecorder::OnActionStart>(this));
    map->Add(T::ACTION_END, BattlerHandler::Bind<&BattleRecorder::OnActionEnd>(this));
    map->Add(T::ADD_MP_BY_SKILL, BattlerHandler::Bind<&BattleRecorder::OnAddMPBySkill>(this));
    map->Add(T::REDUCE_MP_BY_SKILL, BattlerHandler::Bind<&BattleRecorder::OnReduceMPBySkill>(this));
    map->Add(T::ADD_MP_BY_BUFF, BattlerHandler::Bind<&BattleRecorder::OnAddMPByBuff>(this));
    map->Add(T::REDUCE_MP_BY_BUFF, BattlerHandler::Bind<&BattleRecorder::OnReduceMPByBuff>(this));
    map->Add(T::ADD_MP_ROUND_END, BattlerHandler::Bind<&BattleRecorder::OnAddMPRoundEnd>(this));
    map->Add(T::ADD_MP_BATTLE_NEXT, BattlerHandler::Bind<&BattleRecorder::OnAddMPBattleNext>(this));
    map->Add(T::HURT_BY_SKILL, BattlerHandler::Bind<&BattleRecorder::OnHurtBySkill>(this));
    map->Add(T::HURT_BY_BUFF, BattlerHandler::Bind<&BattleRecorder::OnHurtByBuff>(this));
    map->Add(T::WILL_CURE_BY_SKILL, ignore);
    map->Add(T::CURE_BY_SKILL, BattlerHandler::Bind<&BattleRecorder::OnCureBySkill>(this));
    map->Add(T::WILL_CURE_BY_BUFF, ignore);
    map->Add(T::CURE_BY_BUFF, BattlerHandler::Bind<&BattleRecorder::OnCureByBuff>(this));
    map->Add(T::CURED, BattlerHandler::Bind<&BattleRecorder::OnCured>(this));
    map->Add(T::BUFF_WILL_WORK, ignore);
    map->Add(T::BUFF_WORK, BattlerHandler::Bind<&BattleRecorder::OnBuffWork>(this));
    map->Add(T::BUFF_REMOVE, BattlerHandler::Bind<&BattleRecorder::OnBuffRemove>(this));
    map->Add(T::USE_SKILL, BattlerHandler::Bind<&BattleRecorder::OnUseSkill>(this));
    map->Add(T::USE_SKILL_END, BattlerHandler::Bind<&BattleRecorder::OnUseSkillEnd>(this));
    map->Add(T::SKILL_HIT, BattlerHandler::Bind<&BattleRecorder::OnSkillHit>(this));
    map->Add(T::REMOVE_START, BattlerHandler::Bind<&BattleRecorder::OnRemoveStart>(this));
    map->Add(T::REMOVE_END, BattlerHandler::Bind<&BattleRecorder::OnRemoveEnd>(this));
    map->Add(T::DROP_AWARD_BY_SKILL, BattlerHandler::Bind<&BattleRecorder::OnDropAwardBySkill>(this));
    map->Add(T::DROP_AWARD_BY_BUFF, BattlerHandler::Bind<&BattleRecorder::OnDropAwardByBuff>(this));
    battlerHandlerMap = map;
    return map;
}

void BattleRecorder::ProcessMotion(BattleMotion* motion)
{
    report->PushMotion(motion);
    if (stage != nullptr)
        stage->ProcessMotion(motion);
}

void BattleRecorder::EndPassage()
{
    ProcessMotion(PassageEndMotion::Create());
}

void BattleRecorder::Dispose()
{
    ZuvBattlefield* field = battlefield;
    if (field == nullptr)
        return;
    battlefield = nullptr;
    if (fieldHandlerMap != nullptr)
        for (auto entry : *fieldHandlerMap)
            field->GetEvent(entry.Key)->Remove(entry.Value);
    if (battlerHandlerMap != nullptr)
        for (int32_t i = 0, n = heard->get_Count(); i < n; ++i)
        {
            ZuvBattler* battler = heard->get_Item(i);
            for (auto entry : *battlerHandlerMap)
                battler->GetEvent(entry.Key)->Remove(entry.Value);
        }
    heard->Clear();
}

void BattleRecorder::OnBattleCreated(FieldInfo*)
{
    if (stage != nullptr)
        stage->CreateBattle(report->get_BattlefieldDTO());
    ProcessMotion(BattleCreateMotion::Create());
    EndPassage();
}

void BattleRecorder::OnBattleNext(FieldInfo* info)
{
    ZuvBattlefield* field = info->Sender;
    const int32_t waveIndex = field->get_WaveIndex();
    auto* nextFormationList = Kelto::New<CampList>();
    bool isNeedShowBossTip = false;
    ZuvBattlefield::Teams* activated = field->get_LastActivatedTeamList();
    for (int32_t i = 0, n = activated != nullptr ? activated->get_Count() : 0; i < n; ++i)
    {
        BattleTeam* team = activated->get_Item(i);
        nextFormationList->Add(team->get_Camp());
        if (team->HasMonsterTeamModel())
            isNeedShowBossTip = team->IsShowBossTip(waveIndex);
    }
    EndPassage();
    ProcessMotion(BattleNextMotion::Create(nextFormationList, isNeedShowBossTip, waveIndex));
    EndPassage();
}

void BattleRecorder::OnBattleStart(FieldInfo* info)
{
    ProcessMotion(BattleStartMotion::Create(info->Sender->get_WaveIndex()));
    EndPassage();
}

void BattleRecorder::OnRoundStart(FieldInfo* info)
{
    ProcessMotion(RoundStartMotion::Create(info->Sender->get_Round()));
}

void BattleRecorder::OnWheelStart(FieldInfo*)
{
    ProcessMotion(WheelStartMotion::Create());
}

void BattleRecorder::OnWheelEnd(FieldInfo*)
{
    EndPassage();
    ProcessMotion(WheelEndMotion::Create());
    EndPassage();
}

void BattleRecorder::OnRoundEnd(FieldInfo* info)
{
    ProcessMotion(RoundEndMotion::Create(info->Sender->get_IsBattleEnd()));
    EndPassage();
}

void BattleRecorder::OnBattleEnd(FieldInfo*)
{
    ProcessMotion(BattleEndMotion::Create());
    EndPassage();
}

void BattleRecorder::OnBattleFinish(FieldInfo* info)
{
    const bool won = basal::domain::BattleMarks::IsWin(static_cast<basal::domain::BattleMark>(info->Sender->Grade()));
    ProcessMotion(BattleFinishMotion::Create(won ? Camp::ATTACK : Camp::DEFEND));
    EndPassage();
}

void BattleRecorder::OnActionStart(BattlerInfo* info)
{
    ProcessMotion(ActionStartMotion::Create(MarkOf(info->Sender)));
}

void BattleRecorder::OnActionEnd(BattlerInfo* info)
{
    ProcessMotion(ActionEndMotion::Create(MarkOf(info->Sender)));
}

void BattleRecorder::OnAddMPBySkill(BattlerInfo* info)
{
    ZuvBattler* sender = SenderOf(info);
    ZuvBattlerEventArgs* args = info->Args;
    ProcessMotion(SkillAlterMPMotion::Create(MarkOf(sender), args->get_AddedMP(), sender->get_MP(), sender->get_MaxMP(),
                                             args->get_OldMP(), true));
}

void BattleRecorder::OnReduceMPBySkill(BattlerInfo* info)
{
    ZuvBattler* sender = SenderOf(info);
    ZuvBattlerEventArgs* args = info->Args;
    ProcessMotion(SkillAlterMPMotion::Create(MarkOf(sender), args->get_ReducedMP(), sender->get_MP(),
                                             sender->get_MaxMP(), args->get_OldMP(), false));
}

void BattleRecorder::OnAddMPRoundEnd(BattlerInfo* info)
{
    ZuvBattler* sender = SenderOf(info);
    ZuvBattlerEventArgs* args = info->Args;
    ProcessMotion(AlterMPMotion::Create(MarkOf(sender), args->get_AddedMP(), sender->get_MP(), sender->get_MaxMP(),
                                        args->get_OldMP(), true, false));
}

void BattleRecorder::OnAddMPBattleNext(BattlerInfo* info)
{
    ZuvBattler* sender = SenderOf(info);
    ZuvBattlerEventArgs* args = info->Args;
    ProcessMotion(AlterMPMotion::Create(MarkOf(sender), args->get_AddedMP(), sender->get_MP(), sender->get_MaxMP(),
                                        args->get_OldMP(), true, true));
}

void BattleRecorder::OnAddMPByBuff(BattlerInfo* info)
{
    ZuvBattler* sender = SenderOf(info);
    ZuvBattlerEventArgs* args = info->Args;
    ProcessMotion(BuffAlterMPMotion::Create(BuffMarkOf(info), MarkOf(sender), args->get_AddedMP(), sender->get_MP(),
                                            sender->get_MaxMP(), args->get_OldMP(), true));
}

void BattleRecorder::OnReduceMPByBuff(BattlerInfo* info)
{
    ZuvBattler* sender = SenderOf(info);
    ZuvBattlerEventArgs* args = info->Args;
    ProcessMotion(BuffAlterMPMotion::Create(BuffMarkOf(info), MarkOf(sender), args->get_ReducedMP(), sender->get_MP(),
                                            sender->get_MaxMP(), args->get_OldMP(), false));
}

void BattleRecorder::OnHurtBySkill(BattlerInfo* info)
{
    Battler* sender = info->Sender;
    ZuvBattlerEventArgs* args = info->Args;
    SkillFirer* firer = args->get_Firer();
    FireBout* bout = args->get_Bout();
    ProcessMotion(SkillHurtMotion::Create(firer->get_Skill()->get_ID(), args->get_Harm(), args->get_ImmHarm(),
                                          args->get_InjuredType(), MarkOf(firer->get_Releaser()),
                                          MarkOf(bout->get_Target()), sender->get_HP(), sender->get_MaxHP(),
                                          args->get_OldHP(), bout->get_HitType(), bout->get_CurrAttackTimes(),
                                          bout->get_MaxAttackTimes()));
}

void BattleRecorder::OnHurtByBuff(BattlerInfo* info)
{
    Battler* sender = info->Sender;
    ZuvBattlerEventArgs* args = info->Args;
    ProcessMotion(BuffHurtMotion::Create(BuffMarkOf(info), args->get_Harm(), MarkOf(sender), sender->get_HP(),
                                         sender->get_MaxHP(), args->get_OldHP()));
}

void BattleRecorder::OnCureBySkill(BattlerInfo* info)
{
    Battler* sender = info->Sender;
    ZuvBattlerEventArgs* args = info->Args;
    SkillFirer* firer = args->get_Firer();
    FireBout* bout = args->get_Bout();
    ProcessMotion(SkillCuredMotion::Create(firer->get_Skill()->get_ID(), args->get_Cure(), MarkOf(firer->get_Releaser()),
                                           MarkOf(sender), sender->get_HP(), sender->get_MaxHP(), args->get_OldHP(),
                                           bout->get_CurrAttackTimes(), bout->get_MaxAttackTimes()));
}

void BattleRecorder::OnCureByBuff(BattlerInfo* info)
{
    Battler* sender = info->Sender;
    ZuvBattlerEventArgs* args = info->Args;
    ProcessMotion(BuffCuredMotion::Create(args->get_Cure(), BuffMarkOf(info), MarkOf(sender), sender->get_HP(),
                                          sender->get_MaxHP(), args->get_OldHP()));
}

void BattleRecorder::OnCured(BattlerInfo* info)
{
    Battler* sender = info->Sender;
    ZuvBattlerEventArgs* args = info->Args;
    ProcessMotion(CuredMotion::Create(args->get_Cure(), MarkOf(sender), sender->get_HP(), sender->get_MaxHP(),
                                      args->get_OldHP()));
}

void BattleRecorder::OnBuffWork(BattlerInfo* info)
{
    ProcessMotion(BuffWorkMotion::Create(BuffMarkOf(info)));
}

void BattleRecorder::OnBuffRemove(BattlerInfo* info)
{
    ProcessMotion(BuffRemoveMotion::Create(BuffMarkOf(info)));
}

void BattleRecorder::OnUseSkill(BattlerInfo* info)
{
    ZuvBattlerEventArgs* args = info->Args;
    SkillFirer* firer = args->get_Firer();
    BattleSkill* skill = firer->get_Skill();
    const bool unique = IsUnique(skill);
    auto* targetList = Kelto::New<MarkList>();
    SkillFirer::Bouts* bouts = firer->get_BoutList();
    for (int32_t i = 0, n = bouts != nullptr ? bouts->get_Count() : 0; i < n; ++i)
        targetList->Add(MarkOf(bouts->get_Item(i)->get_Target()));
    if (unique)
        EndPassage();
    ProcessMotion(SkillUseMotion::Create(skill->get_ID(), MarkOf(info->Sender), firer->get_AimPosition(), targetList,
                                         args->get_ActionNum()));
}

void BattleRecorder::OnUseSkillEnd(BattlerInfo* info)
{
    BattleSkill* skill = info->Args->get_Firer()->get_Skill();
    ProcessMotion(SkillEndMotion::Create(skill->get_ID(), MarkOf(info->Sender)));
    if (IsUnique(skill))
        EndPassage();
}

void BattleRecorder::OnSkillHit(BattlerInfo* info)
{
    ZuvBattlerEventArgs* args = info->Args;
    FireBout* bout = args->get_Bout();
    ProcessMotion(SkillHitMotion::Create(args->get_Firer()->get_Skill()->get_ID(), MarkOf(info->Sender),
                                         MarkOf(bout->get_Target()), bout->get_HitType(), bout->get_CurrAttackTimes(),
                                         bout->get_MaxAttackTimes()));
}

void BattleRecorder::OnRemoveStart(BattlerInfo* info)
{
    ProcessMotion(RemoveStartMotion::Create(MarkOf(info->Sender)));
}

void BattleRecorder::OnRemoveEnd(BattlerInfo* info)
{
    ProcessMotion(RemoveEndMotion::Create(MarkOf(info->Sender)));
}

void BattleRecorder::OnDropAwardBySkill(BattlerInfo* info)
{
    ZuvBattlerEventArgs* args = info->Args;
    SkillFirer* firer = args->get_Firer();
    FireBout* bout = args->get_Bout();
    ProcessMotion(DropAwardBySkillMotion::Create(args->get_DropAwards(), MarkOf(firer->get_Releaser()),
                                                 MarkOf(info->Sender), firer->get_Skill()->get_ID(),
                                                 bout->get_HitType(), bout->get_CurrAttackTimes(),
                                                 bout->get_MaxAttackTimes()));
}

void BattleRecorder::OnDropAwardByBuff(BattlerInfo* info)
{
    ProcessMotion(DropAwardByBuffMotion::Create(info->Args->get_DropAwards(), MarkOf(info->Sender), BuffMarkOf(info)));
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleRecorder)
