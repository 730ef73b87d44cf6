/*
 * Lets the story wait for a moment in a battle or for the player's name. Each Wait builds a
 * catcher on one event, usually with a validator that compares the event with the criterion's
 * parameters, and returns steps that yield this catcher once to the fiber runner. An event the
 * validator turns down leaves the wait running. Validators run long after Wait has returned, so
 * they capture what they need by value or through a Ref.
 */
#include "vask/zuv/drama/DramaCriterias.h"

#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/catcher/Catcher.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/BattlefieldModel.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::drama
{
namespace L = LudraLiterals;
using basal::Catcher;
using battlestage::BattleStageEvents;
using battlestage::StageBattlefield;
using battlestage::StageBattler;
using FieldEvent = BattleStageEvents::FieldEvent;
using SkillEvent = BattleStageEvents::SkillEvent;

namespace
{
// Yields the catcher: the fiber runner waits for its event, then the wait ends.
Kelto::Enumerator Catch(Kelto::Ref<basal::Catcher> catcher)
{
    // The Ref parameter is copied into the coroutine's frame and keeps the catcher held while the
    // wait lasts.
    co_yield catcher.Get();
}

// A null test means that the first event of this kind ends the wait. The catcher is built at the
// call itself, and only its yield is left to the returned steps.
Steps* FieldEventWhere(FieldEvent* event, basal::EventCatcher<System::Object*, StageBattlefield*>::Validator* test)
{
    auto* catcher = Catcher::ForEvent(event);
    if (test != nullptr)
        catcher->SetValidator(test);
    return static_cast<Steps*>(Catch(catcher));
}

BattleStageEvents* Stage()
{
    return BattleStageEvents::get_Instance();
}

// For criteria that keep their whole record. It is checked for null here, at creation, so the
// waits and their validators read its fields without a check.
template <class Kind, class Param>
Kind* CriterionWith(Param* param)
{
    auto* criterion = Kelto::New<Kind>();
    criterion->param = Kelto::NotNull(param);
    return criterion;
}

using FieldValidator = basal::EventCatcher<System::Object*, StageBattlefield*>::Validator;
using FieldInfo = FieldEvent::Info;
}  // namespace

BattleStartDramaCriteria* BattleStartDramaCriteria::Create(BattleStartParam* param)
{
    return CriterionWith<BattleStartDramaCriteria>(param);
}

Steps* BattleStartDramaCriteria::Wait()
{
    // The validator holds the record and not the criterion; Wave is read from it when the event
    // comes.
    Kelto::Ref<BattleStartParam> record = param;
    return FieldEventWhere(Stage()->onReadyToStartBattle, FieldValidator::FromLambda([record](FieldInfo* info) {
                               return info->Sender != nullptr && info->Sender->get_CurrWaveNum() == record->Wave;
                           }));
}

// --- skills

void UseSkillDramaCriteria::Ctor(UseSkillParam* param)
{
    // The record is unpacked once and not kept, so a later change to it has no effect here, unlike
    // in the round criteria.
    Kelto::NotNull(param);
    camp = util::Enums::ToEnum<battle::Camp>(param->Camp);
    posIndex = param->PosIndex;
    // The record counts waves from 1 and the wave model's index from 0: Wave 2 is kept as index 1.
    waveIndex = param->Wave - 1;
    round = param->Round;
}

// Wave, round, camp and position must all agree. The skill id is ignored, so whichever skill the
// battler at that position uses will match. With Wave 2 and Round 1, a skill used in round 1 of
// the first wave fails on the index, 0 against 1.
bool UseSkillDramaCriteria::Judge(StageBattlefield* field, StageBattler* battler, int64_t)
{
    Kelto::NotNull(field);
    Kelto::NotNull(battler);
    // A field without a current wave matches nothing.
    battle::ZuvWaveModel* wave = field->get_CurrWave();
    if (wave == nullptr || wave->get_Index() != waveIndex)
        return false;
    if (field->get_CurrRound() != round)
        return false;
    if (battler->get_Camp() != camp)
        return false;
    return battler->get_PositionIndex() == posIndex;
}

Steps* UseSkillDramaCriteria::WaitSkill(bool start)
{
    SkillEvent* event = start ? Stage()->onUseSkillStart.Get() : Stage()->onUseSkillEnd.Get();
    auto* catcher = Catcher::ForEvent(event);
    // The validator calls back into Judge, so it holds the whole criterion through a Ref.
    Kelto::Ref<UseSkillDramaCriteria> self = this;
    catcher->SetValidator(basal::EventCatcher<battlestage::UseSkillArgs*, StageBattler*>::Validator::FromLambda(
        [self](SkillEvent::Info* info) {
            // The sender of a skill event is the battler, so the battlefield is taken from the
            // stage that is current when the event fires, not when the wait began.
            StageBattlefield* field = Kelto::NotNull(battlestage::BattleStage::GetCurrent())->get_Battlefield();
            // Missing arguments pass as skill id 0, which Judge does not look at.
            return self->Judge(field, info->Sender, info->Args != nullptr ? info->Args->get_SkillID() : 0);
        }));
    return static_cast<Steps*>(Catch(catcher));
}

UseSkillStartDramaCriteria* UseSkillStartDramaCriteria::Create(UseSkillParam* param)
{
    return Kelto::New<UseSkillStartDramaCriteria>(param);
}

UseSkillEndDramaCriteria* UseSkillEndDramaCriteria::Create(UseSkillParam* param)
{
    return Kelto::New<UseSkillEndDramaCriteria>(param);
}

// --- rounds

RoundStartDramaCriteria* RoundStartDramaCriteria::Create(RoundParam* param)
{
    return CriterionWith<RoundStartDramaCriteria>(param);
}

// Shared by the start and end criteria. Round and wave must both agree, as the same round number
// can come up in several waves: Round 2, Wave 1 does not match round 2 of wave 2. A null field is
// no match.
bool RoundStartDramaCriteria::Matches(RoundParam* param, StageBattlefield* field)
{
    return field != nullptr && field->get_CurrRound() == param->Round && field->get_CurrWaveNum() == param->Wave;
}

Steps* RoundStartDramaCriteria::Wait()
{
    Kelto::Ref<RoundParam> record = param;
    return FieldEventWhere(Stage()->onRoundStart,
                           FieldValidator::FromLambda([record](FieldInfo* info) { return Matches(record, info->Sender); }));
}

RoundEndDramaCriteria* RoundEndDramaCriteria::Create(RoundParam* param)
{
    return CriterionWith<RoundEndDramaCriteria>(param);
}

Steps* RoundEndDramaCriteria::Wait()
{
    Kelto::Ref<RoundParam> record = param;
    // Uses the same comparison as the round's start, so it relies on the field still reporting the
    // ending round while this event fires.
    return FieldEventWhere(Stage()->onRoundEnd, FieldValidator::FromLambda([record](FieldInfo* info) {
                               return RoundStartDramaCriteria::Matches(record, info->Sender);
                           }));
}

// --- the rest

ChallengeCampaignDramaCriteria* ChallengeCampaignDramaCriteria::Create(ChallengeCampaignParam* param)
{
    return CriterionWith<ChallengeCampaignDramaCriteria>(param);
}

Steps* ChallengeCampaignDramaCriteria::Wait()
{
    // Copied as a plain number, so the validator needs neither the record nor the criterion.
    const int32_t level = param->ID;
    // The created battlefield itself is not looked at. The level comes from the formation owner's
    // parameters at the time of the event, so these must be filled in before the battle is
    // created.
    return FieldEventWhere(Stage()->onBattleCreated, FieldValidator::FromLambda([level](FieldInfo*) {
                               auto* owner = basal::domain::DomainUtil::GD<formation::FormationOwner>();
                               basal::Attr* bag = owner != nullptr ? owner->GetParam() : nullptr;
                               // No owner or no parameters means no match, and the wait goes on. A
                               // bag without the level key reads as 0, which only an ID of 0 would
                               // equal.
                               return bag != nullptr && bag->Get<int32_t>(Kelto::Str(L::kCampaignLevelKey), 0) == level;
                           }));
}

WaitSelectSkillStartDramaCriteria* WaitSelectSkillStartDramaCriteria::Create()
{
    return Kelto::New<WaitSelectSkillStartDramaCriteria>();
}

Steps* WaitSelectSkillStartDramaCriteria::Wait()
{
    // No validator: the first time a skill choice is awaited, in whatever round or wave, ends the
    // wait.
    return FieldEventWhere(Stage()->onWaitSelectSkillStart, nullptr);
}

PlayerNameCreatedDriteria* PlayerNameCreatedDriteria::Create()
{
    return Kelto::New<PlayerNameCreatedDriteria>();
}

Steps* PlayerNameCreatedDriteria::Wait()
{
    // This is a player event and not one of the stage's field events, so it goes to Catch
    // directly; the first successful name creation ends the wait.
    return static_cast<Steps*>(Catch(Catcher::ForEvent(player::PlayerEvents::get_INS()->onCreateNameSucc.Get())));
}
}  // namespace vask::zuv::drama

KELTO_DEFINE(vask::zuv::drama::BattleStartDramaCriteria)
KELTO_DEFINE(vask::zuv::drama::UseSkillDramaCriteria)
KELTO_DEFINE(vask::zuv::drama::UseSkillStartDramaCriteria)
KELTO_DEFINE(vask::zuv::drama::UseSkillEndDramaCriteria)
KELTO_DEFINE(vask::zuv::drama::RoundStartDramaCriteria)
KELTO_DEFINE(vask::zuv::drama::RoundEndDramaCriteria)
KELTO_DEFINE(vask::zuv::drama::ChallengeCampaignDramaCriteria)
KELTO_DEFINE(vask::zuv::drama::WaitSelectSkillStartDramaCriteria)
KELTO_DEFINE(vask::zuv::drama::PlayerNameCreatedDriteria)
