/*
 * Builds a battler's stage-side state from a message and derives the selectable state of its
 * skills. Create joins the fighter row's skill list with the levels in the message; a StageSkill
 * then works out its state from its owner's mp, selectedSkill and lockedSkill. That state is
 * cached, so code that changes one of those three fields has to run UpdateSkillState before the
 * new state can be read. SelectSkill, UseSkillStart and UseSkillEnd tell listeners through
 * BattleStageEvents. GetBloodInfo stands apart from the skills and needs just the health values
 * and the sorted thresholds.
 */
#include "vask/zuv/battlestage/StageBattler.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/dto/BattlerDTO.h"
#include "vask/dto/BattleSkillDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battlestage/Avatar.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"
#include "vask/zuv/battlestage/Effect.h"
#include "vask/zuv/battlestage/EffectParam.h"
#include "vask/zuv/battlestage/EffectProxy.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBuff.h"
#include "vask/zuv/battlestage/StagePointArea.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"

namespace vask::zuv::battlestage
{
namespace
{
InnerLogger* BattlerLog()
{
    return LogContext::GetLogger(Kelto::Str("StageBattler")).Get();
}

// Ascending; the lists hold a handful of thresholds.
void SortAscending(StageBattler::Numbers* list)
{
    // Insertion sort in place: larger values shift right until the moving one fits. With 300, 100,
    // 200 the 100 passes 300, then 200 passes 300 and stops at 100.
    for (int32_t i = 1; i < list->get_Count(); ++i)
    {
        const int32_t moving = list->get_Item(i);
        int32_t at = i;
        for (; at > 0 && StageBattler::CompareByBlood(list->get_Item(at - 1), moving) > 0; --at)
            list->set_Item(at, list->get_Item(at - 1));
        list->set_Item(at, moving);
    }
}
}  // namespace

// --- StageSkill --------------------------------------------------------------

StageSkill* StageSkill::Create(fighter::FighterSkillInfo* info, StageBattler* owner, int32_t level, bool hasState,
                               StageSkillState defState)
{
    auto* made = Kelto::New<StageSkill>();
    made->model = Kelto::Cast<skill::ZuvSkillModel>(Kelto::NotNull(info)->GetSkillModel());
    made->owner = owner;
    made->level = level;
    // hasState tells whether defState counts. With false the state passed in is a placeholder,
    // which get_State replaces at the first read.
    made->hasState = hasState;
    made->state = defState;
    return made;
}

System::Object* StageSkill::GetByLuaIndex(System::String*)
{
    Kelto::Raise<System::NotImplementedException>("A stage skill has no Lua keys");
}

vask::core::LuaPObjectProxy* StageSkill::GetLuaProxy()
{
    Kelto::Raise<System::NotImplementedException>("A stage skill has no Lua proxy");
}

int32_t StageSkill::get_ItemID()
{
    return model->get_ItemID();
}

basal::domain::ZuvItemType StageSkill::get_ItemType()
{
    return model->get_ItemType();
}

bool StageSkill::get_Passive()
{
    return model->get_Passive();
}

// Computes once and then answers from the cache; a later change of energy or selection shows up
// only after UpdateState.
StageSkillState StageSkill::get_State()
{
    if (!hasState)
        UpdateState();
    return state;
}

void StageSkill::UpdateState()
{
    // Both conditions are needed: a learnt skill also starts with LOCKED in the field, but with
    // hasState false, and must get past this line to receive its first real state.
    if (hasState && state == StageSkillState::LOCKED)
        return;
    const int32_t mp = owner->mp;
    const bool affordable = mp >= model->get_CostMP();
    StageSkill* selected = owner->selectedSkill;
    // A selection outranks cost for the selected skill itself, which stays SELECTED even when mp
    // no longer covers it. For the others lack of energy is reported before the lock: with mp 50,
    // a skill costing 60 is LACK_OF_MP and one costing 40 is NOT_SELECTABLE. Without a selection
    // the 40 one becomes SELECTABLE once the lock is off.
    if (selected != nullptr)
        state = selected->get_ID() == get_ID() ? StageSkillState::SELECTED
                : !affordable                  ? StageSkillState::LACK_OF_MP
                                               : StageSkillState::NOT_SELECTABLE;
    else
        state = !affordable           ? StageSkillState::LACK_OF_MP
                : owner->lockedSkill ? StageSkillState::NOT_SELECTABLE
                                     : StageSkillState::SELECTABLE;
    hasState = true;
}

// --- StageBattler ------------------------------------------------------------

StageBattler* StageBattler::Create(StageBattlefield* battlefield, dto::BattlerDTO* battlerDTO, battle::Camp camp,
                                   int32_t formationID)
{
    // The threshold is static and shared by the battlers, so it is read when the first one is
    // created and kept from then on.
    if (!thresholdRead)
    {
        SHOW_FULL_MP_EFFECT_THRESHOLD =
            Zuv::GetPValue()->GetInt(Kelto::Str(LudraLiterals::kFullMPEffectThresholdKey), 100);
        thresholdRead = true;
    }
    Kelto::Ref<dto::BattlerDTO> d = battlerDTO;
    auto* b = Kelto::New<StageBattler>();
    b->battlefield = battlefield;
    b->formationID = formationID;
    b->id = battle::BattleUtil::GetBattlerID(formationID, d->get_index());
    b->name = d->get_name();
    b->hp = d->get_hp();
    b->maxHP = d->get_maxHP();
    b->mp = d->get_mp();
    b->maxMP = d->get_maxMP();
    b->level = d->get_level();
    // The thresholds are copied so that sorting leaves the message's own list in its order. The
    // list exists even when the message gives none, which lets GetBloodInfo count it without a
    // null check.
    b->bloods = Kelto::New<Numbers>();
    if (Numbers* given = d->get_bloods())
        for (int32_t i = 0; i < given->get_Count(); ++i)
            b->bloods->Add(given->get_Item(i));
    SortAscending(b->bloods);
    b->fighterType = static_cast<basal::domain::FighterType>(d->get_fighterType());
    b->positionIndex = d->get_index();
    b->position = battle::BattleUtil::Index2Position(d->get_index());
    b->stagePosition = BattleStageUtil::ToStagePosition(b->position);
    b->itemID = d->get_itemID();
    b->fighterModel = basal::domain::DomainUtil::GetModel<fighter::FighterModel>(b->itemID);
    b->camp = camp;
    // A message that names no quality (or none known) shows the row's own.
    const int32_t quality = d->get_quality();
    b->quality = quality >= 1 && quality <= basal::domain::kFighterQualityCount
                     ? static_cast<basal::domain::FighterQuality>(quality)
                     : b->fighterModel->GetQuality();

    // The description's skills by item id; the row's order decides the list.
    auto* learnt = Kelto::New<System::Collections::Generic::Dictionary<int32_t, int32_t>>();
    if (auto* skills = d->get_skillList())
        for (int32_t i = 0; i < skills->get_Count(); ++i)
        {
            dto::BattleSkillDTO* s = Kelto::NotNull(skills->get_Item(i));
            // Assignment through the indexer lets a repeated item id overwrite the earlier level
            // instead of raising an error.
            learnt->set_Item(s->get_itemID(), s->get_level());
        }
    b->idSkillMap = Kelto::New<SkillMap>();
    b->skillList = Kelto::New<SkillList>();
    fighter::FighterModel::SkillInfos* infos = b->fighterModel->GetSkillInfoList();
    for (int32_t i = 0, n = infos != nullptr ? infos->get_Count() : 0; i < n; ++i)
    {
        fighter::FighterSkillInfo* info = infos->get_Item(i);
        int32_t skillLevel = 0;
        // The row decides which skills exist, the message only which are learnt. If the row lists
        // 11, 12 and 13 and the message has 12 at level 3, then 12 gets level 3 with its state
        // still to be computed, while 11 and 13 get level 0 and a fixed LOCKED. A message skill
        // that the row lacks is dropped.
        StageSkill* made = learnt->TryGetValue(info->get_ItemID(), skillLevel)
                               ? StageSkill::Create(info, b, skillLevel, false, StageSkillState::LOCKED)
                               : StageSkill::Create(info, b, 0, true, StageSkillState::LOCKED);
        b->idSkillMap->set_Item(made->get_ID(), made);
        b->skillList->Add(made);
    }
    return b;
}

System::String* StageBattler::get_AvatarID()
{
    return fighterModel->GetAvatarID(quality);
}

int32_t StageBattler::get_AvatarHeight()
{
    return fighterModel->get_AvatarHeight();
}

bool StageBattler::get_IsShowBloods()
{
    return fighterModel->IsShowBloods();
}

bool StageBattler::get_IsSelfLord()
{
    return camp == battle::Camp::ATTACK && fighterType == basal::domain::FighterType::LORD;
}

StageSkill* StageBattler::GetSkill(int64_t skillID)
{
    StageSkill* found = nullptr;
    return idSkillMap != nullptr && idSkillMap->TryGetValue(skillID, found) ? found : nullptr;
}

// The refusals return before selectedSkill is touched, so a rejected request leaves the earlier
// choice standing.
void StageBattler::SelectSkill(bool hasSkillID, int64_t skillID, bool cancelAuto)
{
    if (lockedSkill)
        return;
    StageSkill* choice = nullptr;
    if (hasSkillID)
    {
        choice = GetSkill(skillID);
        if (choice == nullptr)
            Kelto::Raise<System::ArgumentException>("Battler " + std::to_string(id) + " has no skill " +
                                                    std::to_string(skillID));
        if (choice->get_State() == StageSkillState::LOCKED)
        {
            BattlerLog()->Debug(Kelto::Str("A locked skill cannot be selected: " + std::to_string(skillID)), nullptr);
            return;
        }
        // Cost is checked against the current mp, not the cached state, which may date from before
        // the last energy change.
        if (mp < choice->get_Model()->get_CostMP())
        {
            BattlerLog()->Debug(Kelto::Str("Not enough energy for skill " + std::to_string(skillID)), nullptr);
            return;
        }
    }
    else
    {
        choice = fighterModel->SelectSkillInList(static_cast<SkillList*>(skillList), mp);
    }
    selectedSkill = choice;
    // The automatic choice may find nothing. The selection is then empty, and no lock is set and
    // no event raised, so a later call can still choose.
    if (choice == nullptr)
        return;
    // Lock and states are settled before the event, so a listener reading them sees the finished
    // choice.
    lockedSkill = true;
    UpdateSkillState();
    BattleStageEvents::get_Instance()->onSkillSelected->Trigger(this, nullptr);
    if (cancelAuto)
        if (BattleSetting* setting = BattleSetting::get_Current())
            setting->ResetAutoBattle();
}

void StageBattler::SelectNormalSkill(bool cancelAuto)
{
    for (int32_t i = 0; i < skillList->get_Count(); ++i)
    {
        StageSkill* s = skillList->get_Item(i);
        if (s->get_Model()->GetCategory() == skill::SkillCategory::NORMAL)
        {
            // Only the first NORMAL skill is tried: if SelectSkill refuses it as locked or too
            // costly, no later one is considered.
            SelectSkill(true, s->get_ID(), cancelAuto);
            return;
        }
    }
}

void StageBattler::LockSkill()
{
    lockedSkill = true;
    UpdateSkillState();
}

// Lifts the lock but keeps the selection; RoundEnd clears both.
void StageBattler::UnlockSkill()
{
    lockedSkill = false;
    UpdateSkillState();
}

void StageBattler::RoundEnd()
{
    selectedSkill = nullptr;
    // The lock must go before SelectSkill below, which returns at once while it is set.
    lockedSkill = false;
    UpdateSkillState();
    // The player's lord waits for the player or the automatic battle mode.
    if (!get_IsSelfLord())
        SelectSkill(false, 0, false);
}

// Applies none of SelectSkill's checks on lock, state or cost. An unknown id leaves no skill
// selected, yet the event still carries that id.
void StageBattler::UseSkillStart(int64_t skillID)
{
    selectedSkill = GetSkill(skillID);
    UpdateSkillState();
    BattleStageEvents::get_Instance()->onUseSkillStart->Trigger(this, UseSkillArgs::Create(skillID));
}

void StageBattler::UseSkillEnd(int64_t skillID)
{
    // Raised before the selection is cleared, so listeners can still read which skill was in use.
    BattleStageEvents::get_Instance()->onUseSkillEnd->Trigger(this, UseSkillArgs::Create(skillID));
    selectedSkill = nullptr;
}

void StageBattler::UpdateSkillState()
{
    for (int32_t i = 0; i < skillList->get_Count(); ++i)
        skillList->get_Item(i)->UpdateState();
}

void StageBattler::GetBloodInfo(int32_t& index, int32_t& maxNum, float& pct)
{
    index = 0;
    const int32_t n = bloods->get_Count();
    if (n < 2)
    {
        // No thresholds to split by: one bar of the whole health.
        maxNum = 1;
        pct = maxHP > 0 ? static_cast<float>(hp) / static_cast<float>(maxHP) : 0.0f;
        pct = pct < 0.0f ? 0.0f : pct > 1.0f ? 1.0f : pct;
        return;
    }
    maxNum = n;
    int32_t i = 0;
    // Finds the first threshold at or above the health. With 100, 300, 600 and hp 250, i is 1, the
    // span 200, index 3 - 1 - 1 = 1 and pct 1 - 50 / 200 = 0.75. The comparison is strict, so hp
    // 300 still belongs to that bar and fills it.
    while (i < n && bloods->get_Item(i) < hp)
        ++i;
    if (i == n)
    {
        // Above the last threshold: the top bar, full.
        pct = 1.0f;
        return;
    }
    const int32_t span = i > 0 ? bloods->get_Item(i) - bloods->get_Item(i - 1) : bloods->get_Item(1) - bloods->get_Item(0);
    index = maxNum - i - 1;
    // Keeps the division below from a zero span, which arises when the first two thresholds are
    // equal and the health is not above them.
    if (span <= 0)
    {
        pct = 1.0f;
        return;
    }
    pct = 1.0f - static_cast<float>(bloods->get_Item(i) - hp) / static_cast<float>(span);
    pct = pct < 0.0f ? 0.0f : pct;
}

void StageBattler::Dispose()
{
    // Create makes neither this map nor buffMap, so null is normal here. Setting both to null also
    // makes a second call skip them.
    if (effectProxyMap != nullptr)
    {
        for (auto entry : *effectProxyMap)
            entry.Value->Dispose();
        effectProxyMap->Clear();
        effectProxyMap = nullptr;
    }
    if (buffMap != nullptr)
    {
        for (auto entry : *buffMap)
            entry.Value->Dispose();
        buffMap->Clear();
        buffMap = nullptr;
    }
    if (idSkillMap != nullptr)
        idSkillMap->Clear();
    // With the map gone GetSkill answers none, while skillList keeps its skills.
    idSkillMap = nullptr;
    battlefield = nullptr;
    avatar = nullptr;
    UnloadProloadedSkillEffects();
}

KELTO_DEFINE_ENUM(StageSkillState, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "StageSkillState")
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::StageSkill)
KELTO_DEFINE(vask::zuv::battlestage::StageBattler)
