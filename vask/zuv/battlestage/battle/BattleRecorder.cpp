/*
 * Turns the events of one simulated battle into a sequence of motions in a report, and files each
 * motion with a stage when there is one. Create builds the report and hooks the recorder to the
 * battlefield and to the battlers in both teams' formations, through a tap where it can and
 * through handlers from two lazily built maps elsewhere. Those handlers lead to HearField or Hear,
 * whose cases pick the method that fills a row or builds a motion object. A row is pushed first,
 * filled next and filed last, since filing refers to the newest entry. PASSAGE_END rows mark where
 * one passage of motions stops. Dispose undoes the hooks and leaves the report alone.
 */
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

// Motion objects carry full marks, while rows carry bare ids from IdOf, so this is used just where
// a motion object is built.
BattlerMark MarkOf(Battler* battler)
{
    return ZuvBattler::Of(battler)->get_Mark();
}

// What a row keeps of a battler: its mark is made from it when read.
int32_t IdOf(Battler* battler)
{
    return Kelto::NotNull(battler)->get_ID();
}

// The mark of the buff the event's arguments name, on the sender, into the
// row's first four values and its skill id.
void PutBuffMark(MotionRow& row, const BattlerEventValues& told, ZuvBattler* sender)
{
    // Takes values[0] to values[3], so a caller that adds amounts of its own must start at
    // values[4], as RecordBuffMP and RecordBuffHP do.
    const BuffMark mark = BuffMark::Create(told.buff, sender);
    row.values[0] = mark.battleBuffID;
    row.values[1] = mark.itemID;
    row.values[2] = mark.releaserID;
    row.values[3] = mark.buffTargetID;
    row.skillID = mark.skillID;
}

// The battler events that make motions (Hear's cases), a bit a type.
constexpr uint64_t Bit(BattlerEventType type)
{
    // The 1 is widened before the shift because the mask has 64 bits: a type numbered 40 would
    // overflow a plain int. Type numbers must stay below 64.
    return uint64_t(1) << static_cast<int32_t>(type);
}

// Must agree with Hear's switch. A type missing here is neither asked of the tap nor given a
// recording handler, and a type missing there falls to the default and leaves no motion.
constexpr uint64_t HeardTypes()
{
    using E = BattlerEventType;
    return Bit(E::ACTION_START) | Bit(E::ACTION_END) | Bit(E::ADD_MP_BY_SKILL) | Bit(E::REDUCE_MP_BY_SKILL) |
           Bit(E::ADD_MP_BY_BUFF) | Bit(E::REDUCE_MP_BY_BUFF) | Bit(E::ADD_MP_ROUND_END) | Bit(E::ADD_MP_BATTLE_NEXT) |
           Bit(E::HURT_BY_SKILL) | Bit(E::HURT_BY_BUFF) | Bit(E::CURE_BY_SKILL) | Bit(E::CURE_BY_BUFF) | Bit(E::CURED) |
           Bit(E::BUFF_WORK) | Bit(E::BUFF_REMOVE) | Bit(E::USE_SKILL) | Bit(E::USE_SKILL_END) | Bit(E::SKILL_HIT) |
           Bit(E::REMOVE_START) | Bit(E::REMOVE_END) | Bit(E::DROP_AWARD_BY_SKILL) | Bit(E::DROP_AWARD_BY_BUFF);
}
constexpr uint64_t kHeardTypes = HeardTypes();

// The battlefield events that make motions (HearField's cases).
constexpr uint32_t kHeardFieldTypes = (uint32_t(1) << kBattlefieldEventTypeCount) - 1 -
                                      (uint32_t(1) << static_cast<int32_t>(BattlefieldEventType::WILL_ROUND_END));

// The battlefield's or a battler's events of the mask: one something
// listened to before the recorder came keeps that listener first and takes
// the map's handler behind it, and the tap hears only the events nothing
// listens to yet (none while another tap holds the source: all take
// handlers).
template <class Type, class Source, class Tap, class Mask, class MapOf>
void HearThroughTap(Source* source, Tap* tap, Mask heard, MapOf mapOf)
{
    // Read once before the loop, so that the choice between tap and handlers is the same for the
    // whole mask.
    const bool tapped = source->get_Tap() != nullptr;
    Mask types = heard;
    // Visits the set bits from lowest to highest, as left & (left - 1) clears the lowest one. For
    // a mask of 1011 in binary, at is 0, then 1, then 3. The loop test also keeps zero away from
    // __builtin_ctzll, whose result is undefined for it.
    for (Mask left = heard; left != 0; left &= left - 1)
    {
        const int32_t at = __builtin_ctzll(left);
        const auto type = static_cast<Type>(at);
        if (!tapped && !source->Heard(type))
            continue;
        // The type leaves the tap's mask as it takes a handler, so one event isn't recorded by
        // both routes.
        types &= ~(Mask(1) << at);
        // mapOf is called here and not earlier, so a recorder whose sources had neither listeners
        // nor a tap never builds its handler map on this path.
        source->GetEvent(type)->Add(mapOf()->get_Item(type));
    }
    if (!tapped)
        source->SetTap(tap, types);
}

// Unique skills are set off in passages of their own by OnUseSkill and OnUseSkillEnd. A skill
// without a model, or with a model of another class, counts as not unique.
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
    // Reached when the class record isn't exactly ZuvSkillModel's, which still lets a class
    // derived from it give its flag.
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
    // Has to exist before the first Listen, which adds each battler to it. Dispose later walks
    // this list to know whom to let go.
    recorder->heard = Kelto::New<ZuvBattlefield::Battlers>();
    recorder->ListenToField();
    for (BattleTeam* team : {static_cast<BattleTeam*>(battlefield->attackTeam), static_cast<BattleTeam*>(battlefield->defendTeam)})
    {
        // Either side may be absent, and its battlers are then simply not listened to.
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
    // Set after the listening is in place. A null stage is allowed: File then does nothing and the
    // motions are kept in the report alone.
    recorder->stage = stage;
    return recorder;
}

void BattleRecorder::ListenToField()
{
    HearThroughTap<BattlefieldEventType>(static_cast<ZuvBattlefield*>(battlefield), static_cast<FieldTap*>(this),
                                         kHeardFieldTypes, [this] { return GetFieldHandlerMap(); });
}

// Meant to be called once for a battler. A second call would find the recorder's own tap in place,
// take the battler as tapped and add handlers for the whole mask on top of it.
void BattleRecorder::Listen(ZuvBattler* battler)
{
    heard->Add(battler);
    HearThroughTap<BattlerEventType>(battler, static_cast<BattlerTap*>(this), kHeardTypes,
                                     [this] { return GetBattlerHandlerMap(); });
}

BattleRecorder::FieldHandlerMap* BattleRecorder::GetFieldHandlerMap()
{
    // The map is kept, not rebuilt, because Dispose must hand the events the same handler objects
    // that were added.
    if (fieldHandlerMap != nullptr)
        return fieldHandlerMap;
    auto* map = Kelto::New<FieldHandlerMap>();
    for (int32_t at = 0; at < kBattlefieldEventTypeCount; ++at)
    {
        const auto type = static_cast<BattlefieldEventType>(at);
        // The shift binds tighter than the &, so this tests bit number at. With a mask of 1011 in
        // binary and at = 2, the shift leaves 10, whose low bit is 0, and the type gets no entry.
        if (kHeardFieldTypes >> at & 1)
            map->Add(type, FieldHandler::FromLambda([recorder = this, type](FieldInfo* info) {
                         recorder->HearField(type, Kelto::NotNull(info)->Sender);
                     }));
    }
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
    for (int32_t at = 0; at < kBattlerEventTypeCount; ++at)
    {
        const auto type = static_cast<BattlerEventType>(at);
        // None of these three is in kHeardTypes, so HearThroughTap never asks for their entries.
        // They are there for other callers of the map.
        if (type == T::WILL_CURE_BY_SKILL || type == T::WILL_CURE_BY_BUFF || type == T::BUFF_WILL_WORK)
            map->Add(type, ignore);
        else if (kHeardTypes >> at & 1)
            map->Add(type, BattlerHandler::FromLambda([recorder = this, type](BattlerInfo* info) {
                         recorder->Hear(type, ZuvBattler::Of(Kelto::NotNull(info)->Sender), BattlerEventValues::Of(info->Args));
                     }));
    }
    // Stored once it is complete, so a later call can't be given a half-filled map.
    battlerHandlerMap = map;
    return map;
}

void BattleRecorder::HearField(BattlefieldEventType type, ZuvBattlefield* field)
{
    using T = BattlefieldEventType;
    switch (type)
    {
    case T::BATTLE_CREATED:
        return OnBattleCreated();
    case T::BATTLE_NEXT:
        return OnBattleNext(field);
    case T::BATTLE_START:
        return OnBattleStart(field);
    case T::ROUND_START:
        return OnRoundStart(field);
    case T::WHEEL_START:
        return OnWheelStart();
    case T::WHEEL_END:
        return OnWheelEnd();
    case T::ROUND_END:
        return OnRoundEnd(field);
    case T::BATTLE_END:
        return OnBattleEnd();
    case T::BATTLE_FINISH:
        return OnBattleFinish(field);
    default:
        return;
    }
}

void BattleRecorder::Hear(BattlerEventType type, ZuvBattler* sender, const BattlerEventValues& told)
{
    using T = BattlerEventType;
    switch (type)
    {
    case T::ACTION_START:
        return OnActionStart(sender, told);
    case T::ACTION_END:
        return OnActionEnd(sender, told);
    case T::ADD_MP_BY_SKILL:
        return OnAddMPBySkill(sender, told);
    case T::REDUCE_MP_BY_SKILL:
        return OnReduceMPBySkill(sender, told);
    case T::ADD_MP_BY_BUFF:
        return OnAddMPByBuff(sender, told);
    case T::REDUCE_MP_BY_BUFF:
        return OnReduceMPByBuff(sender, told);
    case T::ADD_MP_ROUND_END:
        return OnAddMPRoundEnd(sender, told);
    case T::ADD_MP_BATTLE_NEXT:
        return OnAddMPBattleNext(sender, told);
    case T::HURT_BY_SKILL:
        return OnHurtBySkill(sender, told);
    case T::HURT_BY_BUFF:
        return OnHurtByBuff(sender, told);
    case T::CURE_BY_SKILL:
        return OnCureBySkill(sender, told);
    case T::CURE_BY_BUFF:
        return OnCureByBuff(sender, told);
    case T::CURED:
        return OnCured(sender, told);
    case T::BUFF_WORK:
        return OnBuffWork(sender, told);
    case T::BUFF_REMOVE:
        return OnBuffRemove(sender, told);
    case T::USE_SKILL:
        return OnUseSkill(sender, told);
    case T::USE_SKILL_END:
        return OnUseSkillEnd(sender, told);
    case T::SKILL_HIT:
        return OnSkillHit(sender, told);
    case T::REMOVE_START:
        return OnRemoveStart(sender, told);
    case T::REMOVE_END:
        return OnRemoveEnd(sender, told);
    case T::DROP_AWARD_BY_SKILL:
        return OnDropAwardBySkill(sender, told);
    case T::DROP_AWARD_BY_BUFF:
        return OnDropAwardByBuff(sender, told);
    default:
        // The "will" events and those that make no motion.
        return;
    }
}

// Inline: every motion of a battle takes both.
inline MotionRow& BattleRecorder::Row(BattleMotionType type)
{
    // The new row becomes the report's last. Fill it and call File before pushing another, as File
    // finds its motion by position.
    return static_cast<BattleReport*>(report)->PushRow(type);
}

inline void BattleRecorder::File(BattleMotionType type)
{
    // The motion just pushed is at count - 1: after the fifth push count is 5 and the stage is
    // given index 4. Any push between a Row and its File would make the stage file the wrong
    // entry.
    if (battlestage::BattleStage* filing = stage)
        filing->FileRecorded(report, static_cast<BattleReport*>(report)->count - 1, type);
}

void BattleRecorder::ProcessMotion(BattleMotion* motion)
{
    // For motions that don't fit a row, such as those with a list. The push must come first, since
    // File looks for the motion in the report's last place.
    report->PushMotion(motion);
    File(motion->get_Type());
}

void BattleRecorder::Record(BattleMotionType type)
{
    // For motions that are told by their type alone, with no values set.
    Row(type);
    File(type);
}

void BattleRecorder::RecordMP(BattleMotionType type, ZuvBattler* sender, int32_t alteredMP, int32_t oldMP, bool add,
                              bool bubble)
{
    MotionRow& row = Row(type);
    row.firstID = IdOf(sender);
    // The amount is stored as the event gives it and its direction goes apart in values[4]. A
    // reduction of 30 from 100 gives values[0] = 30, values[3] = 100 and values[4] = 0. values[1]
    // is the MP the sender holds at this moment, so the recording has to happen during the event
    // and not later.
    row.values[0] = alteredMP;
    row.values[1] = sender->get_MP();
    row.values[2] = sender->get_MaxMP();
    row.values[3] = oldMP;
    row.values[4] = add ? 1 : 0;
    row.values[5] = bubble ? 1 : 0;
    File(type);
}

void BattleRecorder::RecordBuffMP(ZuvBattler* sender, const BattlerEventValues& told, int32_t alteredMP, bool add)
{
    MotionRow& row = Row(BattleMotionType::BUFF_ALTER_MP);
    PutBuffMark(row, told, sender);
    row.firstID = IdOf(sender);
    // The same figures as in RecordMP but shifted behind the buff's four values and without the
    // bubble flag. The last index used is 8, so a row needs room for at least nine values.
    row.values[4] = alteredMP;
    row.values[5] = sender->get_MP();
    row.values[6] = sender->get_MaxMP();
    row.values[7] = told.oldMP;
    row.values[8] = add ? 1 : 0;
    File(BattleMotionType::BUFF_ALTER_MP);
}

void BattleRecorder::RecordBuffHP(BattleMotionType type, ZuvBattler* sender, const BattlerEventValues& told,
                                  int32_t amount)
{
    MotionRow& row = Row(type);
    PutBuffMark(row, told, sender);
    row.firstID = IdOf(sender);
    // BUFF_HURT and BUFF_CURED share this layout, and the amount carries no direction: the row's
    // type tells whether HP was lost or gained.
    row.values[4] = amount;
    row.values[5] = sender->get_HP();
    row.values[6] = sender->get_MaxHP();
    row.values[7] = told.oldHP;
    File(type);
}

void BattleRecorder::EndPassage()
{
    Record(BattleMotionType::PASSAGE_END);
}

void BattleRecorder::Dispose()
{
    ZuvBattlefield* field = battlefield;
    // An empty battlefield means the recorder was disposed of already, so a second call does
    // nothing.
    if (field == nullptr)
        return;
    battlefield = nullptr;
    // The tap may belong to someone else, in which case the recorder took handlers instead, and
    // clearing it would cut off that other listener.
    if (field->get_Tap() == static_cast<FieldTap*>(this))
        field->SetTap(nullptr, 0);
    // A map that was never built means no handler was given out. Otherwise the walk covers the
    // whole map, so Remove is also called for types whose events went through the tap and never
    // took the handler.
    if (fieldHandlerMap != nullptr)
        for (auto entry : *fieldHandlerMap)
            field->GetEvent(entry.Key)->Remove(entry.Value);
    for (int32_t i = 0, n = heard->get_Count(); i < n; ++i)
    {
        ZuvBattler* battler = heard->get_Item(i);
        if (battler->get_Tap() == this)
            battler->SetTap(nullptr, 0);
        // The map's handlers wherever they went: on the events the recorder
        // gave them to, and on any a caller of the map did.
        if (battlerHandlerMap != nullptr)
            for (auto entry : *battlerHandlerMap)
                if (ZuvBattler::BattlerEvent* event = battler->MadeEvent(entry.Key))
                    event->Remove(entry.Value);
    }
    heard->Clear();
}

void BattleRecorder::OnBattleCreated()
{
    // The stage gets its battle before the first motion is filed with it, so BATTLE_CREATE arrives
    // at a stage that has been told of the battle.
    if (stage != nullptr)
        stage->CreateBattle(report->get_BattlefieldDTO());
    Record(BattleMotionType::BATTLE_CREATE);
    EndPassage();
}

void BattleRecorder::OnBattleNext(ZuvBattlefield* field)
{
    const int32_t waveIndex = field->get_WaveIndex();
    auto* nextFormationList = Kelto::New<CampList>();
    bool isNeedShowBossTip = false;
    ZuvBattlefield::Teams* activated = field->get_LastActivatedTeamList();
    // A null team list counts as empty: the motion is still recorded, with no camps and no boss
    // tip.
    for (int32_t i = 0, n = activated != nullptr ? activated->get_Count() : 0; i < n; ++i)
    {
        BattleTeam* team = activated->get_Item(i);
        nextFormationList->Add(team->get_Camp());
        // Assigned and not combined, so with several monster teams the last one in the list
        // decides. Teams without a monster model leave the flag as it was.
        if (team->HasMonsterTeamModel())
            isNeedShowBossTip = team->IsShowBossTip(waveIndex);
    }
    // Closes whatever passage was open, and the EndPassage after the motion closes its own, so the
    // step to the next wave stands alone between two markers.
    EndPassage();
    ProcessMotion(BattleNextMotion::Create(nextFormationList, isNeedShowBossTip, waveIndex));
    EndPassage();
}

void BattleRecorder::OnBattleStart(ZuvBattlefield* field)
{
    Row(BattleMotionType::BATTLE_START).values[0] = field->get_WaveIndex();
    File(BattleMotionType::BATTLE_START);
    EndPassage();
}

void BattleRecorder::OnRoundStart(ZuvBattlefield* field)
{
    // No EndPassage follows, so the round's start shares its passage with the motions recorded
    // after it, up to the next marker.
    Row(BattleMotionType::ROUND_START).values[0] = field->get_Round();
    File(BattleMotionType::ROUND_START);
}

void BattleRecorder::OnWheelStart()
{
    Record(BattleMotionType::WHEEL_START);
}

void BattleRecorder::OnWheelEnd()
{
    // Ends the passage of the wheel's last motions first, which leaves WHEEL_END in a passage by
    // itself.
    EndPassage();
    Record(BattleMotionType::WHEEL_END);
    EndPassage();
}

void BattleRecorder::OnRoundEnd(ZuvBattlefield* field)
{
    Row(BattleMotionType::ROUND_END).values[0] = field->get_IsBattleEnd() ? 1 : 0;
    File(BattleMotionType::ROUND_END);
    EndPassage();
}

void BattleRecorder::OnBattleEnd()
{
    Record(BattleMotionType::BATTLE_END);
    EndPassage();
}

void BattleRecorder::OnBattleFinish(ZuvBattlefield* field)
{
    // The row keeps the winning camp and not the grade: a grade that counts as a win gives ATTACK,
    // any other gives DEFEND.
    const bool won = basal::domain::BattleMarks::IsWin(static_cast<basal::domain::BattleMark>(field->Grade()));
    Row(BattleMotionType::BATTLE_FINISH).values[0] = static_cast<int32_t>(won ? Camp::ATTACK : Camp::DEFEND);
    File(BattleMotionType::BATTLE_FINISH);
    EndPassage();
}

void BattleRecorder::OnActionStart(ZuvBattler* sender, const BattlerEventValues&)
{
    Row(BattleMotionType::ACTION_START).firstID = IdOf(sender);
    File(BattleMotionType::ACTION_START);
}

void BattleRecorder::OnActionEnd(ZuvBattler* sender, const BattlerEventValues&)
{
    Row(BattleMotionType::ACTION_END).firstID = IdOf(sender);
    File(BattleMotionType::ACTION_END);
}

void BattleRecorder::OnAddMPBySkill(ZuvBattler* sender, const BattlerEventValues& told)
{
    RecordMP(BattleMotionType::SKILL_ALTER_MP, sender, told.addedMP, told.oldMP, true, false);
}

void BattleRecorder::OnReduceMPBySkill(ZuvBattler* sender, const BattlerEventValues& told)
{
    RecordMP(BattleMotionType::SKILL_ALTER_MP, sender, told.reducedMP, told.oldMP, false, false);
}

void BattleRecorder::OnAddMPRoundEnd(ZuvBattler* sender, const BattlerEventValues& told)
{
    RecordMP(BattleMotionType::ALTER_MP, sender, told.addedMP, told.oldMP, true, false);
}

void BattleRecorder::OnAddMPBattleNext(ZuvBattler* sender, const BattlerEventValues& told)
{
    // The one MP change recorded with the bubble flag set. It shares the ALTER_MP type with the
    // round's end, so the flag in values[5] tells the two apart.
    RecordMP(BattleMotionType::ALTER_MP, sender, told.addedMP, told.oldMP, true, true);
}

void BattleRecorder::OnAddMPByBuff(ZuvBattler* sender, const BattlerEventValues& told)
{
    RecordBuffMP(sender, told, told.addedMP, true);
}

void BattleRecorder::OnReduceMPByBuff(ZuvBattler* sender, const BattlerEventValues& told)
{
    RecordBuffMP(sender, told, told.reducedMP, false);
}

void BattleRecorder::OnHurtBySkill(ZuvBattler* sender, const BattlerEventValues& told)
{
    SkillFirer* firer = told.firer;
    FireBout* bout = told.bout;
    MotionRow& row = Row(BattleMotionType::SKILL_HURT);
    row.skillID = firer->get_Skill()->get_ID();
    row.values[0] = told.harm;
    row.values[1] = told.immHarm;
    row.values[2] = static_cast<int32_t>(told.injuredType);
    // The releaser and target ids come from the firer and the bout, while the HP figures below are
    // read from the sender. The row thus relies on the sender being the bout's target.
    row.firstID = IdOf(firer->get_Releaser());
    row.secondID = IdOf(bout->get_Target());
    row.values[3] = sender->get_HP();
    row.values[4] = sender->get_MaxHP();
    row.values[5] = told.oldHP;
    row.values[6] = static_cast<int32_t>(bout->get_HitType());
    row.values[7] = bout->get_CurrAttackTimes();
    row.values[8] = bout->get_MaxAttackTimes();
    File(BattleMotionType::SKILL_HURT);
}

void BattleRecorder::OnHurtByBuff(ZuvBattler* sender, const BattlerEventValues& told)
{
    RecordBuffHP(BattleMotionType::BUFF_HURT, sender, told, told.harm);
}

void BattleRecorder::OnCureBySkill(ZuvBattler* sender, const BattlerEventValues& told)
{
    SkillFirer* firer = told.firer;
    FireBout* bout = told.bout;
    MotionRow& row = Row(BattleMotionType::SKILL_CURED);
    row.skillID = firer->get_Skill()->get_ID();
    // The slots differ from SKILL_HURT's: HP starts at values[1] here and at values[3] there, so
    // the type must be known before a row is read.
    row.values[0] = told.cure;
    row.firstID = IdOf(firer->get_Releaser());
    row.secondID = IdOf(sender);
    row.values[1] = sender->get_HP();
    row.values[2] = sender->get_MaxHP();
    row.values[3] = told.oldHP;
    row.values[4] = bout->get_CurrAttackTimes();
    row.values[5] = bout->get_MaxAttackTimes();
    File(BattleMotionType::SKILL_CURED);
}

void BattleRecorder::OnCureByBuff(ZuvBattler* sender, const BattlerEventValues& told)
{
    RecordBuffHP(BattleMotionType::BUFF_CURED, sender, told, told.cure);
}

void BattleRecorder::OnCured(ZuvBattler* sender, const BattlerEventValues& told)
{
    // Names no skill, buff or releaser, just the cured battler and its HP.
    MotionRow& row = Row(BattleMotionType::CURED);
    row.values[0] = told.cure;
    row.firstID = IdOf(sender);
    row.values[1] = sender->get_HP();
    row.values[2] = sender->get_MaxHP();
    row.values[3] = told.oldHP;
    File(BattleMotionType::CURED);
}

void BattleRecorder::OnBuffWork(ZuvBattler* sender, const BattlerEventValues& told)
{
    // The row holds the buff's mark and nothing else. firstID isn't set here, unlike in the rows
    // for buff HP and MP.
    PutBuffMark(Row(BattleMotionType::BUFF_WORK), told, sender);
    File(BattleMotionType::BUFF_WORK);
}

void BattleRecorder::OnBuffRemove(ZuvBattler* sender, const BattlerEventValues& told)
{
    PutBuffMark(Row(BattleMotionType::BUFF_REMOVE), told, sender);
    File(BattleMotionType::BUFF_REMOVE);
}

void BattleRecorder::OnUseSkill(ZuvBattler* sender, const BattlerEventValues& told)
{
    SkillFirer* firer = told.firer;
    BattleSkill* skill = firer->get_Skill();
    // The marker has to go in before the skill's own row is pushed, both to close the earlier
    // passage and because File works on the newest entry. OnUseSkillEnd puts the matching marker
    // after SKILL_END.
    if (IsUnique(skill))
        EndPassage();
    // One target a bout, in order.
    const int32_t targets = firer->BoutCount();
    // A row has room for kRowTargets targets. A skill with more is recorded as a SkillUseMotion
    // holding a list of marks, and this path returns so that the use isn't recorded twice.
    if (targets > MotionRow::kRowTargets)
    {
        auto* targetList = Kelto::New<MarkList>(targets);
        for (int32_t i = 0; i < targets; ++i)
            targetList->Add(MarkOf(firer->BoutAt(i)->get_Target()));
        ProcessMotion(SkillUseMotion::Create(skill->get_ID(), MarkOf(sender), firer->get_AimPosition(),
                                             targetList, told.actionNum));
        return;
    }
    MotionRow& row = Row(BattleMotionType::SKILL_USE);
    row.skillID = skill->get_ID();
    row.firstID = IdOf(sender);
    const basal::Position aim = firer->get_AimPosition();
    row.values[0] = told.actionNum;
    row.values[1] = aim.col;
    row.values[2] = aim.row;
    // The count tells how many target slots were written. With no bouts it is 0 and secondID is
    // left unset.
    row.values[3] = targets;
    for (int32_t i = 0; i < targets; ++i)
    {
        // The first target goes to secondID and the rest follow the count. With three targets,
        // values[3] is 3, target 0 is in secondID, target 1 in values[4] and target 2 in
        // values[5]. Raising kRowTargets therefore needs at least 3 + kRowTargets values in a row.
        const int32_t id = IdOf(firer->BoutAt(i)->get_Target());
        if (i == 0)
            row.secondID = id;
        else
            row.values[3 + i] = id;
    }
    File(BattleMotionType::SKILL_USE);
}

void BattleRecorder::OnUseSkillEnd(ZuvBattler* sender, const BattlerEventValues& told)
{
    BattleSkill* skill = told.firer->get_Skill();
    MotionRow& row = Row(BattleMotionType::SKILL_END);
    row.skillID = skill->get_ID();
    row.firstID = IdOf(sender);
    File(BattleMotionType::SKILL_END);
    // Comes after File, so that SKILL_END still belongs to the unique skill's passage.
    if (IsUnique(skill))
        EndPassage();
}

void BattleRecorder::OnSkillHit(ZuvBattler* sender, const BattlerEventValues& told)
{
    FireBout* bout = told.bout;
    MotionRow& row = Row(BattleMotionType::SKILL_HIT);
    row.skillID = told.firer->get_Skill()->get_ID();
    // The sender is recorded as the first battler here, whereas OnHurtBySkill and OnCureBySkill
    // take the firer's releaser.
    row.firstID = IdOf(sender);
    row.secondID = IdOf(bout->get_Target());
    row.values[0] = static_cast<int32_t>(bout->get_HitType());
    row.values[1] = bout->get_CurrAttackTimes();
    row.values[2] = bout->get_MaxAttackTimes();
    File(BattleMotionType::SKILL_HIT);
}

void BattleRecorder::OnRemoveStart(ZuvBattler* sender, const BattlerEventValues&)
{
    Row(BattleMotionType::REMOVE_START).firstID = IdOf(sender);
    File(BattleMotionType::REMOVE_START);
}

void BattleRecorder::OnRemoveEnd(ZuvBattler* sender, const BattlerEventValues&)
{
    Row(BattleMotionType::REMOVE_END).firstID = IdOf(sender);
    File(BattleMotionType::REMOVE_END);
}

void BattleRecorder::OnDropAwardBySkill(ZuvBattler* sender, const BattlerEventValues& told)
{
    SkillFirer* firer = told.firer;
    FireBout* bout = told.bout;
    // The awards are passed on as an object, which a row's integers can't hold, so this goes
    // through ProcessMotion. The releaser's mark comes first and the sender's second.
    ProcessMotion(DropAwardBySkillMotion::Create(told.dropAwards, MarkOf(firer->get_Releaser()),
                                                 MarkOf(sender), firer->get_Skill()->get_ID(),
                                                 bout->get_HitType(), bout->get_CurrAttackTimes(),
                                                 bout->get_MaxAttackTimes()));
}

void BattleRecorder::OnDropAwardByBuff(ZuvBattler* sender, const BattlerEventValues& told)
{
    // There is no firer or bout for a buff, so the buff's mark stands in the place of the skill id
    // and hit figures.
    ProcessMotion(DropAwardByBuffMotion::Create(told.dropAwards, MarkOf(sender),
                                                BuffMark::Create(told.buff, sender)));
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleRecorder)
