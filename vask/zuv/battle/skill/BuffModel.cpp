/*
 * Holds the buff rows: text properties over enum and type fields, the check of whether a buff
 * applies, and the list of buffs in a pack. Setters turn names into values once, so the rest of
 * the code compares values and not text, and getters turn them back. CheckValid tests the skill
 * alias first and the HP threshold second, while IsAlwaysValid tells when neither restricts
 * anything. A pack looks its buffs up on first use and keeps the result.
 */
#include "vask/zuv/battle/skill/BuffModel.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/rows/SkillModel.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/skill/BuffStatusType.h"
#include "vask/zuv/battle/skill/BuffType.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::skill
{
using util::Enums;

System::String* ZuvBuffStatusInfo::get_Type()
{
    // The type is an object and may be unset, so it reads as null here, whereas the plain enum
    // properties below have a name to look up from the start.
    return type != nullptr ? type->GetName() : nullptr;
}

void ZuvBuffStatusInfo::set_Type(System::String* value)
{
    type = util::Enums::ToEnum<BuffStatusType*>(value);
}

// These defaults hold for each property that is not set afterwards. The status list must be made
// here, because its getter and setter use it without a null check; the alias set may stay null.
void ZuvBuffModel::Ctor()
{
    IgnoreHitType = true;
    MaxRound = 1;
    targetType = BuffTargetType::RELEASER;
    updatePoint = battle::BattlerEventType::ROUND_START;
    statusInfos = Kelto::New<StatusInfos>();
    stageActionLifecycle = StageLifecycle::ACTION_START;
    stageWorkLifecycle = StageLifecycle::ATTACK_START;
}

System::String* ZuvBuffModel::get_TargetType()
{
    return Enums::GetName(targetType);
}

void ZuvBuffModel::set_TargetType(System::String* value)
{
    targetType = Enums::ToEnum<BuffTargetType>(value);
}

System::String* ZuvBuffModel::get_BuffType()
{
    return type != nullptr ? type->GetName() : nullptr;
}

void ZuvBuffModel::set_BuffType(System::String* value)
{
    type = util::Enums::ToEnum<skill::BuffType*>(value);
}

System::String* ZuvBuffModel::get_UpdatePoint()
{
    return Enums::GetName(updatePoint);
}

void ZuvBuffModel::set_UpdatePoint(System::String* value)
{
    updatePoint = Enums::ToEnum<battle::BattlerEventType>(value);
}

ZuvBuffModel::StatusInfos* ZuvBuffModel::get_StatusInfoList()
{
    // The caller gets its own list, so adding to or removing from it leaves the model alone. The
    // entries themselves are shared.
    auto* copy = Kelto::New<StatusInfos>();
    for (int32_t i = 0, n = statusInfos->get_Count(); i < n; ++i)
        copy->Add(statusInfos->get_Item(i));
    return copy;
}

void ZuvBuffModel::set_StatusInfoList(StatusInfos* value)
{
    // Entries are added after those already held, and a null list adds none.
    for (int32_t i = 0, n = value != nullptr ? value->get_Count() : 0; i < n; ++i)
        statusInfos->Add(value->get_Item(i));
}

ZuvBuffModel::Texts* ZuvBuffModel::get_ValidSkillAliasList()
{
    auto* aliases = Kelto::New<Texts>();
    if (validSkillAliasSet != nullptr)
        for (auto entry : *validSkillAliasSet.Get())
            aliases->Add(static_cast<System::String*>(entry.Key));
    return aliases;
}

// Builds a new set and swaps it in at the end, so a null entry, which throws, leaves the former
// set in place. A repeated alias is stored once. A null list gives an empty set, which restricts
// nothing, just like no set.
void ZuvBuffModel::set_ValidSkillAliasList(Texts* value)
{
    auto* set = Kelto::New<AliasSet>();
    for (int32_t i = 0, n = value != nullptr ? value->get_Count() : 0; i < n; ++i)
        set->set_Item(Kelto::NotNull(value->get_Item(i)), true);
    validSkillAliasSet = set;
}

System::String* ZuvBuffModel::get_StageActionLifecycle()
{
    return Enums::GetName(stageActionLifecycle);
}

void ZuvBuffModel::set_StageActionLifecycle(System::String* value)
{
    stageActionLifecycle = Enums::ToEnum<StageLifecycle>(value);
}

System::String* ZuvBuffModel::get_StageWorkLifecycle()
{
    return Enums::GetName(stageWorkLifecycle);
}

void ZuvBuffModel::set_StageWorkLifecycle(System::String* value)
{
    stageWorkLifecycle = Enums::ToEnum<StageLifecycle>(value);
}

vask::core::BytesList* ZuvBuffModel::Serialize()
{
    // Names the same three classes in the same order as Deserialize; change both lists together.
    return basal::domain::ModelBinary::SerializeAs<ZuvBuffModel>(this, {Kelto::ClassOf<EffectInfo>(), Kelto::ClassOf<ZuvBuffStatusInfo>(), Kelto::ClassOf<BuffStatusParam>()});
}

void ZuvBuffModel::Deserialize(vask::core::ArraySegment& window)
{
    basal::domain::ModelBinary::DeserializeAs<ZuvBuffModel>(this, window, {Kelto::ClassOf<EffectInfo>(), Kelto::ClassOf<ZuvBuffStatusInfo>(), Kelto::ClassOf<BuffStatusParam>()});
}

bool ZuvBuffModel::CheckValid(battle::Battler* target, battle::SkillFirer* firer)
{
    if (validSkillAliasSet != nullptr && validSkillAliasSet->get_Count() > 0)
    {
        // A buff limited to certain skills cannot apply without a firer. With no aliases listed, a
        // null firer is accepted.
        if (firer == nullptr)
            return false;
        System::String* alias = Kelto::NotNull(Kelto::NotNull(firer->get_Skill())->get_Model())->get_Alias();
        if (alias == nullptr || !validSkillAliasSet->ContainsKey(alias))
            return false;
    }
    // Zero means no HP condition, and the target is not looked at, so it may be null.
    if (ValidHPPCT == 0)
        return true;
    const float ratio = Kelto::NotNull(target)->get_HPRatio() * 10000.0f;
    // The sign picks the direction, and the bound itself counts. At an HP ratio of 0.25 the scaled
    // value is 2500: a threshold of 2000 passes (2500 >= 2000), 3000 fails, and -3000 passes (2500
    // <= 3000).
    return ValidHPPCT > 0 ? ratio >= static_cast<float>(ValidHPPCT) : ratio <= -static_cast<float>(ValidHPPCT);
}

// True exactly when CheckValid would return true without using either argument. A new condition
// there must be added here too.
bool ZuvBuffModel::IsAlwaysValid()
{
    return (validSkillAliasSet == nullptr || validSkillAliasSet->get_Count() == 0) && ValidHPPCT == 0;
}

EffectModelOwner::Effects* ZuvBuffModel::GetEffectModels(int32_t skillLevel, EffectModelOwner* effects)
{
    return Kelto::NotNull(effects)->Pick(EffectInfoList, skillLevel);
}

System::String* ZuvBuffPackModel::get_ReleasePoint()
{
    return Enums::GetName(releasePoint);
}

void ZuvBuffPackModel::set_ReleasePoint(System::String* value)
{
    releasePoint = Enums::ToEnum<BuffReleasePoint>(value);
}

ZuvBuffPackModel::Buffs* ZuvBuffPackModel::GetBuffList()
{
    // Looked up once: later changes to BuffList are not seen. A null BuffList gives an empty list,
    // which is kept as well.
    if (buffList == nullptr)
    {
        auto* buffs = Kelto::New<Buffs>();
        for (int32_t i = 0, n = BuffList != nullptr ? BuffList->get_Count() : 0; i < n; ++i)
            buffs->Add(basal::domain::DomainUtil::GetModel<ZuvBuffModel>(BuffList->get_Item(i)));
        // Stored only when complete, so a lookup that throws leaves the field null and the next
        // call starts over.
        buffList = buffs;
    }
    // This is the kept list itself, not a copy; a caller that changes it changes it for all.
    return buffList;
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::ZuvBuffStatusInfo)
KELTO_DEFINE(vask::zuv::skill::ZuvBuffModel)
KELTO_DEFINE(vask::zuv::skill::ZuvBuffPackModel)
