/*
 * Builds a fighter from a server message and the tables' rows, keeps it up to date from later
 * messages, and answers whether it has something to improve. The row decides which equipment,
 * skill and ware slots exist; the message then fills them, so each Build method has to run before
 * the step that fills its slots. Create does both, while UpdateByData refills the same lists and
 * rebuilds only the equipment slots, and those only on a new quality. The tip methods change
 * nothing: they read these lists together with the goods, resource and roster owners.
 */
#include "vask/zuv/fighter/module/Fighter.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/dto/EquipDTO.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/dto/FighterDTO.h"
#include "vask/dto/FightStatusChangeDTO.h"
#include "vask/dto/FightStatusDTO.h"
#include "vask/dto/SkillDTO.h"
#include "vask/dto/WareDTO.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/ware/Ware.h"
#include "vask/zuv/ware/WareSetModels.h"

namespace vask::zuv::fighter
{
using basal::domain::DomainUtil;
using basal::domain::FightAbility;
using basal::domain::FighterQuality;
using basal::domain::FighterType;
using basal::domain::ResourcesType;

// Number held of the goods this slot's row points to by id. HasGoods is asked before GetGoodsByID,
// so the lookup only runs for an id that is present.
int32_t FighterEquip::get_Number()
{
    auto* goods = DomainUtil::GD<package::GoodsOwner>();
    const int64_t relatedID = Model->RelateEquipID;
    if (goods == nullptr || !goods->HasGoods(relatedID))
        return 0;
    return goods->GetGoodsByID(relatedID)->Number;
}

bool FighterEquip::SatisfyComposited()
{
    return Model->GetRelatedModel()->SatisfyComposited();
}

bool FighterEquip::CanBeComposited()
{
    return Model->GetRelatedModel()->CanBeComposited();
}

// The collections start empty rather than null because the methods that walk them do not check.
// Clone depends on this: it never runs InitFighter, so its copy keeps these empty ones.
void FighterImpl::Ctor()
{
    fightStatusMap = Kelto::New<StatusMap>();
    equipList = Kelto::New<Equips>();
    skillList = Kelto::New<Skills>();
    wareList = Kelto::New<Wares>();
    wareMap = Kelto::New<WareMap>();
}

// The only way to a filled fighter: InitFighter is private and expects a message that is not null.
FighterImpl* FighterImpl::Create(dto::FighterDTO* dto)
{
    Kelto::NotNull(dto);
    auto* fighter = Kelto::New<FighterImpl>();
    fighter->InitFighter(dto);
    return fighter;
}

// The order matters. The item id comes first because get_Model looks the row up by it, and the
// quality has to be set before BuildEquipSlots, which picks the group by it.
void FighterImpl::InitFighter(dto::FighterDTO* dto)
{
    itemID = dto->get_itemID();
    itemType = basal::domain::ZuvItemTypes::ForItemID(itemID);
    id = dto->get_id();
    type = static_cast<FighterType>(dto->get_fighterType());
    // The level before this is 0, so Upgrade takes the value as a first level and raises no event,
    // even for the lord.
    set_Level(dto->get_level());
    star = dto->get_star();
    power = dto->get_power();
    set_Exp(dto->get_exp());
    quality = static_cast<FighterQuality>(dto->get_qualityID());
    fightStatusMap = Kelto::New<StatusMap>();
    if (auto* statuses = dto->get_fightStatusList())
        for (int32_t i = 0, n = statuses->get_Count(); i < n; ++i)
        {
            dto::FightStatusDTO* entry = Kelto::NotNull(statuses->get_Item(i));
            auto* status = Kelto::New<FightStatus>();
            status->FormationID = static_cast<fighter::FormationID>(entry->get_formationID());
            status->CurrentHP = entry->get_currentHP();
            status->CurrentMP = entry->get_currentMP();
            status->Dead = entry->get_dead();
            status->DeadTime = entry->get_deadTime();
            // set_Item overwrites, so if the message names a formation twice the later entry
            // stays. The key is the raw id, the same number as the FormationID value, such as
            // 1022000400 for EXPEDITION.
            fightStatusMap->set_Item(entry->get_formationID(), status);
        }
    TakeAbilitys(dto);
    // Slots first, then contents: the pieces are placed by slot index and the skills by item id,
    // so both need the lists built from the row.
    BuildEquipSlots();
    PutOnEquips(dto->get_equipList());
    BuildSkills();
    ApplySkills(dto->get_skillList());
    BuildWareSlots();
    if (auto* wares = dto->get_wareList())
        UpdateWareList(wares);
}

// The set is replaced by a new object and not written into. A clone that shares the old set
// therefore keeps the values it was made with.
void FighterImpl::TakeAbilitys(dto::FighterDTO* dto)
{
    // A message without abilities leaves the set the fighter has; a new
    // fighter then starts with none.
    if (dto::FightAbilitysDTO* record = dto->get_fightAbilitys())
        abilitys = basal::domain::ZuvAbilitys::Create(record);
    else if (abilitys == nullptr)
        abilitys = basal::domain::ZuvAbilitys::Create(Kelto::New<dto::FightAbilitysDTO>());
}

// Makes empty slots for the current quality and drops the old ones together with the pieces in
// them. If the row has no groups, or none for this quality, the list stays empty and every index
// the server sends is skipped by PutOnEquips.
void FighterImpl::BuildEquipSlots()
{
    equipList = Kelto::New<Equips>();
    // The row lists the groups of its qualities; a later group of the same
    // quality replaces an earlier one. The rows sit below the inventory, so
    // the fighter resolves the group.
    auto* row = Kelto::Cast<ZuvFighterModel>(get_Model());
    package::EquipGroupModel* group = nullptr;
    if (auto* aliases = row->EquipGroups.Get())
        for (int32_t i = 0, n = aliases->get_Count(); i < n; ++i)
        {
            auto* candidate = DomainUtil::GetModel<package::EquipGroupModel>(aliases->get_Item(i));
            if (candidate->GetFighterQuality() == quality)
                group = candidate;
        }
    if (group == nullptr)
        return;
    package::EquipGroupModel::Models* models = group->GetEquipModelList();
    for (int32_t i = 0, n = models->get_Count(); i < n; ++i)
    {
        auto* slot = Kelto::New<FighterEquip>();
        // The index equals the position in the list, and PutOnEquips relies on that when it uses
        // the server's index to reach a slot.
        slot->Index = i;
        slot->Model = models->get_Item(i);
        equipList->Add(slot);
    }
}

// Puts each piece into the slot its index names, replacing what was there. Slots the message does
// not name keep their piece, and a null list changes nothing.
void FighterImpl::PutOnEquips(System::Collections::Generic::List<dto::EquipDTO*>* equipDTOs)
{
    if (equipDTOs == nullptr)
        return;
    for (int32_t i = 0, n = equipDTOs->get_Count(); i < n; ++i)
    {
        dto::EquipDTO* record = Kelto::NotNull(equipDTOs->get_Item(i));
        const int32_t index = record->get_index();
        // With 6 slots the valid indexes are 0 to 5, so a record with index 6 is logged and
        // skipped while the records after it are still applied.
        if (index < 0 || index >= equipList->get_Count())
        {
            // The server's slots and ours disagree: keep the rest of the reply.
            LudraEngine::Debug::LogError(Kelto::Str("Fighter " + std::to_string(id) + " has no equipment slot " +
                                                    std::to_string(index) + "; the piece is skipped"));
            continue;
        }
        equipList->get_Item(index)->Equip = Kelto::New<package::Equip>(record);
    }
}

// One entry per skill of the row, with item id and quality only; level and abilities wait for
// ApplySkills. This runs once per fighter, so the skill objects survive later updates and screens
// can hold on to them.
void FighterImpl::BuildSkills()
{
    skillList = Kelto::New<Skills>();
    FighterModel::SkillInfos* infos = get_Model()->GetSkillInfoList();
    for (int32_t i = 0, n = infos != nullptr ? infos->get_Count() : 0; i < n; ++i)
    {
        FighterSkillInfo* info = infos->get_Item(i);
        auto* skill = Kelto::New<skill::SimpleSkill>();
        skill->ItemID = info->get_ItemID();
        skill->Quality = info->get_Quality();
        skillList->Add(skill);
    }
}

// Matches records to skills by item id, not by position. A record the row has no skill for is
// ignored, and a skill without a record keeps its level and abilities.
void FighterImpl::ApplySkills(System::Collections::Generic::List<dto::SkillDTO*>* skillDTOs)
{
    if (skillDTOs == nullptr)
        return;
    for (int32_t i = 0, n = skillDTOs->get_Count(); i < n; ++i)
    {
        dto::SkillDTO* record = Kelto::NotNull(skillDTOs->get_Item(i));
        for (int32_t j = 0, m = skillList->get_Count(); j < m; ++j)
        {
            skill::SimpleSkill* skill = skillList->get_Item(j);
            if (skill->ItemID != record->get_itemID())
                continue;
            skill->Level = record->get_level();
            dto::FightAbilitysDTO* values = record->get_abilitys();
            // A record without abilities gives the skill an empty set, unlike TakeAbilitys, which
            // keeps the fighter's former one.
            skill->Abilitys = basal::domain::ZuvAbilitys::Create(values != nullptr ? values : Kelto::New<dto::FightAbilitysDTO>());
        }
    }
}

// Slots come from the ware set the row names; a row without one leaves the list and the map empty,
// not null.
void FighterImpl::BuildWareSlots()
{
    wareList = Kelto::New<Wares>();
    wareMap = Kelto::New<WareMap>();
    auto* row = Kelto::Cast<ZuvFighterModel>(get_Model());
    System::String* alias = row->WareArmStore;
    if (alias == nullptr || alias->get_Length() == 0)
        return;
    ware::WareArmStoreModel::Wares* rows = DomainUtil::GetModel<ware::WareArmStoreModel>(alias)->GetWareModelList();
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
    {
        auto* slot = Kelto::New<ware::FighterWare>();
        slot->WareModel = rows->get_Item(i);
        wareList->Add(slot);
        // List and map hold the same slot object, so a ware put on through the list is also seen
        // by GetWareByItemID. Add throws on a key already present, so a set may list each item id
        // only once.
        wareMap->Add(slot->WareModel->get_ItemID(), slot);
    }
}

void FighterImpl::UpdateByData(dto::FighterDTO* dto)
{
    Kelto::NotNull(dto);
    set_Level(dto->get_level());
    star = dto->get_star();
    power = dto->get_power();
    set_Exp(dto->get_exp());
    TakeAbilitys(dto);
    const auto newQuality = static_cast<FighterQuality>(dto->get_qualityID());
    // Must come before PutOnEquips: rebuilding afterwards would throw away the pieces just put on.
    // With an unchanged quality the slots stay and the message only overwrites those it names.
    if (newQuality != quality)
    {
        quality = newQuality;
        BuildEquipSlots();
    }
    PutOnEquips(dto->get_equipList());
    ApplySkills(dto->get_skillList());
    // No list leaves wares and totals as they are, while an empty list sets the totals to 0,
    // because UpdateWareList resets them before it adds.
    if (auto* wares = dto->get_wareList())
        UpdateWareList(wares);
}

void FighterImpl::UpdateByData(dto::FightStatusChangeDTO* change)
{
    Kelto::NotNull(change);
    // The change's own formation id decides the removal, and the id inside the carried status
    // decides where it is stored. If EXPEDITION is held and the change names 1022000400, that
    // status goes and any status carried along is ignored.
    if (fightStatusMap->ContainsKey(change->get_formationID()))
    {
        fightStatusMap->Remove(change->get_formationID());
        return;
    }
    dto::FightStatusDTO* entry = change->get_status();
    if (entry == nullptr)
        return;
    FightStatus* status = nullptr;
    // A status already held is written in place, so whoever keeps the object from GetFightStatus
    // sees the new values.
    if (!fightStatusMap->TryGetValue(entry->get_formationID(), status))
    {
        status = Kelto::New<FightStatus>();
        status->FormationID = static_cast<fighter::FormationID>(entry->get_formationID());
        fightStatusMap->set_Item(entry->get_formationID(), status);
    }
    status->CurrentHP = entry->get_currentHP();
    status->CurrentMP = entry->get_currentMP();
    status->Dead = entry->get_dead();
    status->DeadTime = entry->get_deadTime();
}

void FighterImpl::ResetWareAbilityValue()
{
    wareTotalMAG_DEF = 0;
    wareTotalPHY_DEF = 0;
    wareTotalAtk = 0;
    wareTotalHP = 0;
    wareTotalPower = 0;
}

// The list must not be null; both callers test that first. The reset has to precede the loop since
// the totals are built by adding: powers 120 and 80 give 200, and without the reset a second
// message would give 400.
void FighterImpl::UpdateWareList(System::Collections::Generic::List<dto::WareDTO*>* wareDTOs)
{
    ResetWareAbilityValue();
    for (int32_t i = 0, n = Kelto::NotNull(wareDTOs)->get_Count(); i < n; ++i)
    {
        auto* worn = Kelto::New<ware::Ware>(wareDTOs->get_Item(i));
        const ware::WareType kind = worn->GetWareType();
        for (int32_t j = 0, m = wareList->get_Count(); j < m; ++j)
        {
            ware::FighterWare* slot = wareList->get_Item(j);
            if (slot->WareModel->GetWareType() == kind)
                slot->Ware = worn;
        }
        // Each ware in the list counts towards the totals, whether or not a slot of its type was
        // found above.
        wareTotalPower += worn->Power;
        wareTotalHP += worn->GetAbilityValue(FightAbility::MAX_HP);
        wareTotalAtk += worn->GetAbilityValue(FightAbility::ATTACK);
        wareTotalPHY_DEF += worn->GetAbilityValue(FightAbility::PHY_DEF);
        wareTotalMAG_DEF += worn->GetAbilityValue(FightAbility::MAG_DEF);
    }
}

FighterImpl* FighterImpl::Clone()
{
    auto* copy = Kelto::New<FighterImpl>();
    copy->itemID = itemID;
    copy->id = id;
    copy->itemType = itemType;
    copy->quality = quality;
    copy->star = star;
    copy->power = power;
    // The pointer is shared, not copied. That holds because TakeAbilitys swaps in a new set
    // instead of changing this one.
    copy->abilitys = abilitys;
    // Both levels are written directly and not through set_Level, so Upgrade does not run and the
    // copy has no rise to report.
    copy->oldLevel = level;
    copy->level = level;
    return copy;
}

void FighterImpl::set_Level(int32_t value)
{
    oldLevel = level;
    level = value;
    Upgrade();
}

void FighterImpl::Upgrade()
{
    // In a battle the old level is left standing, which keeps the rise for later: from 10 to 11
    // the fields stay 10 and 11 until Upgrade is called again outside the battle. An equal or
    // lower level returns here too.
    if (oldLevel >= level || Zuv::IsInBattle)
        return;
    const int32_t before = oldLevel;
    // Levelled before the event is raised, so a further call to Upgrade finds nothing to report.
    // After a rise outside battles get_OldLevel therefore equals the new level.
    oldLevel = level;
    if (before > 0 && IsLord())
        player::PlayerEventsEX::GetPlayerEvents(nullptr)
            ->onPlayerUpgraded->Trigger(this, player::PlayerUpgradedArgs::Create(before, level));
}

// The cached row is never dropped, which is sound only while the item id stays fixed; it is set
// just in InitFighter and Clone.
FighterModel* FighterImpl::get_Model()
{
    if (model == nullptr)
        model = DomainUtil::GetModel<FighterModel>(itemID);
    return model;
}

// The limit depends on the player's level, not on the fighter's own, so it can move without any
// message for this fighter.
int32_t FighterImpl::get_TopLevel()
{
    return get_Model()->GetTopLevel(basal::domain::DomainHost::GetPlayerLevel());
}

int64_t FighterImpl::get_MaxExp()
{
    return get_Model()->GetMaxExp(level);
}

System::String* FighterImpl::get_Name()
{
    // The lord carries the player's name, read anew on each call; other fighters have the name of
    // their row.
    return IsLord() ? basal::domain::DomainHost::GetPlayerName() : get_Model()->get_Name();
}

basal::domain::FightAdept FighterImpl::get_Adept()
{
    return get_Model()->get_Adept();
}

basal::domain::Gender FighterImpl::get_Gender()
{
    return get_Model()->GetGender();
}

System::String* FighterImpl::get_AvatarID()
{
    return get_Model()->GetAvatarID(quality);
}

System::String* FighterImpl::GetFighterAudioName()
{
    return get_Model()->get_FighterAudioName();
}

bool FighterImpl::HasAbility(FightAbility type)
{
    return abilitys->HasAbility(type);
}

// An ability the set lacks counts as 0; use HasAbility to tell it from one whose value is 0.
int32_t FighterImpl::GetAbilityValue(FightAbility type)
{
    return abilitys->HasAbility(type) ? abilitys->GetAbilityValue(type) : 0;
}

namespace
{
// First demand of a list, or null when the list is missing or empty, so callers must test the
// result.
basal::domain::DemandResult* FirstOf(Fighter::Demands* costs)
{
    return costs != nullptr && costs->get_Count() > 0 ? costs->get_Item(0) : nullptr;
}
}  // namespace

Fighter::Demands* FighterImpl::get_UpStarResCosts()
{
    return get_Model()->GetUpStarResCosts(star);
}

basal::domain::DemandResult* FighterImpl::GetFirstUpStarResCost()
{
    return FirstOf(get_UpStarResCosts());
}

Fighter::Demands* FighterImpl::get_UpStarGoodsCosts()
{
    return get_Model()->GetUpStarGoodsCosts(star);
}

basal::domain::DemandResult* FighterImpl::GetFirstUpStarGoodsCost()
{
    return FirstOf(get_UpStarGoodsCosts());
}

Fighter::Demands* FighterImpl::get_UpgradeQualityCosts()
{
    return get_Model()->GetUpgradeQualityCosts(quality);
}

// The first demand that is goods, which need not be the first of the list: demands of other kinds
// before it are passed over. Null if there is none.
basal::domain::DemandResult* FighterImpl::GetFirstUpgradeQualityGoodsCost()
{
    Demands* costs = get_UpgradeQualityCosts();
    for (int32_t i = 0, n = costs != nullptr ? costs->get_Count() : 0; i < n; ++i)
        if (costs->get_Item(i)->IsGoods())
            return costs->get_Item(i);
    return nullptr;
}

// True if these goods would fill an empty slot the fighter's level already allows. Whether the
// player holds them is not asked here.
bool FighterImpl::EquipSatisfy(int32_t goodsItemID)
{
    for (int32_t i = 0, n = equipList->get_Count(); i < n; ++i)
    {
        FighterEquip* slot = equipList->get_Item(i);
        if (!slot->get_Equiped() && slot->Model->GetRelatedModel()->ItemID == goodsItemID &&
            level >= slot->Model->GetUseLevel())
            return true;
    }
    return false;
}

ware::FighterWare* FighterImpl::GetWareByItemID(int32_t wareItemID)
{
    return wareMap->get_Item(wareItemID);
}

bool FighterImpl::HasFightStatus(fighter::FormationID formation)
{
    // The map's keys are plain 64-bit ids, so the enum value is cast to the same number the server
    // sends.
    return fightStatusMap->ContainsKey(static_cast<int64_t>(formation));
}

FightStatus* FighterImpl::GetFightStatus(fighter::FormationID formation)
{
    return fightStatusMap->get_Item(static_cast<int64_t>(formation));
}

// A missing or empty list counts as satisfied, so a step that costs nothing passes.
bool FighterImpl::AllSatisfied(Demands* costs)
{
    for (int32_t i = 0, n = costs != nullptr ? costs->get_Count() : 0; i < n; ++i)
        if (!costs->get_Item(i)->IsSatisfy())
            return false;
    return true;
}

// Asks in turn for a piece to put on, a star to gain and a quality to gain. The first yes ends the
// search.
bool FighterImpl::HasTips()
{
    for (int32_t i = 0, n = equipList->get_Count(); i < n; ++i)
    {
        FighterEquip* slot = equipList->get_Item(i);
        // An empty slot counts once the level allows its piece and the piece is either held or can
        // be composed.
        if (!slot->get_Equiped() && slot->Model->GetUseLevel() <= level &&
            (slot->SatisfyComposited() || slot->get_Number() >= 1))
            return true;
    }
    auto* roster = Kelto::NotNull(DomainUtil::GD<FighterOwner>());
    // Only the goods costs are tested; what get_UpStarResCosts demands does not hold the tip back.
    if (star < roster->get_MaxStar() && AllSatisfied(get_UpStarGoodsCosts()))
        return true;
    // Above PURPLE_2 there is no quality tip, so for such fighters only the equipment and star
    // checks can answer yes.
    if (quality > FighterQuality::PURPLE_2)
        return false;
    // A lord or general is ready for the next quality when no slot is empty. A totem is judged by
    // level and costs instead.
    if (type != FighterType::TOTEM)
    {
        for (int32_t i = 0, n = equipList->get_Count(); i < n; ++i)
            if (!equipList->get_Item(i)->get_Equiped())
                return false;
        return true;
    }
    return level >= roster->GetUpgradeQualityLevel(quality) && AllSatisfied(get_UpgradeQualityCosts());
}

// True if some empty ware slot can be filled, either with a ware that can be worn now or with one
// that can be composed.
bool FighterImpl::HasWareTips()
{
    for (int32_t i = 0, n = wareList->get_Count(); i < n; ++i)
    {
        ware::FighterWare* slot = wareList->get_Item(i);
        if (!slot->IsWear() && (slot->CanWear() || slot->CanComposited()))
            return true;
    }
    return false;
}

bool FighterImpl::HasSkillTips()
{
    if (level < 5)
        return false;
    // Totems spend their own kind of skill point, so points of the other kind do not give them a
    // tip.
    const ResourcesType pointType = type == FighterType::TOTEM ? ResourcesType::TOTEM_SKILL_POINT : ResourcesType::SKILL_POINT;
    auto* resources = DomainUtil::get_ResourceOwner();
    // Without at least one point no skill can be raised, so the skills are not looked at; the same
    // goes while no resource owner is registered.
    if (resources == nullptr || resources->GetResourceNum(pointType) < 1)
        return false;
    for (int32_t i = 0, n = skillList->get_Count(); i < n; ++i)
    {
        skill::SimpleSkill* skill = skillList->get_Item(i);
        if (skill->GetSatisfyLevel() < level && skill->get_HasTips())
            return true;
    }
    return false;
}

// Named: the defence lineups are saved under their kind's name.
KELTO_DEFINE_ENUM_MEMBERS(FormationID, ::Kelto::kGameAssembly, "vask.zuv.fighter", "FormationID",
                          ::Kelto::Member("MONSTER", FormationID::MONSTER),
                          ::Kelto::Member("CAMPAIGN", FormationID::CAMPAIGN),
                          ::Kelto::Member("COLOSSEO_ATK", FormationID::COLOSSEO_ATK),
                          ::Kelto::Member("COLOSSEO_DEF", FormationID::COLOSSEO_DEF),
                          ::Kelto::Member("EXPEDITION", FormationID::EXPEDITION),
                          ::Kelto::Member("TRIAL", FormationID::TRIAL),
                          ::Kelto::Member("TOTEM_SECRET", FormationID::TOTEM_SECRET),
                          ::Kelto::Member("EXPEDITION_DEF", FormationID::EXPEDITION_DEF),
                          ::Kelto::Member("FURNACE", FormationID::FURNACE),
                          ::Kelto::Member("CANYOU", FormationID::CANYOU),
                          ::Kelto::Member("SAINTESS", FormationID::SAINTESS),
                          ::Kelto::Member("CASTLE", FormationID::CASTLE),
                          ::Kelto::Member("NEST", FormationID::NEST),
                          ::Kelto::Member("UNION_WAR_DEF", FormationID::UNION_WAR_DEF),
                          ::Kelto::Member("UNION_WAR_ATT", FormationID::UNION_WAR_ATT))
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FightStatus)
KELTO_DEFINE(vask::zuv::fighter::FighterEquip)
KELTO_DEFINE(vask::zuv::fighter::Fighter)
KELTO_DEFINE(vask::zuv::fighter::FighterImpl)
