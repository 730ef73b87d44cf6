/*
 * Turns the two story tables, as the JSON reader sets them property by property, into indexed
 * rows, and makes fresh action and criterion objects from the kind rows. Setting ModelList on an
 * owner rebuilds its lookups, so the lookups answer from the last list set. Groups are found by
 * table position or id, scenes by id or by the group they name. The kind rows hold the resolved
 * kind object rather than its name, and creation is passed on to that kind.
 */
#include "vask/zuv/drama/DramaModels.h"

#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/drama/DramaKinds.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::drama
{
namespace
{
// The list properties hand out copies and store copies, so that no reader
// changes a row.
template <class T>
System::Collections::Generic::List<T*>* CopyOf(System::Collections::Generic::List<T*>* list)
{
    // Null stays null, so a row without a list remains distinct from one with an empty list.
    if (list == nullptr)
        return nullptr;
    // Only the list is new: adding or removing entries leaves the source alone, but both lists
    // point to the same row objects.
    auto* copy = Kelto::New<System::Collections::Generic::List<T*>>();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        copy->Add(list->get_Item(i));
    return copy;
}
}  // namespace

// --- kind rows

System::String* ZuvDramaActionInfo::get_Type()
{
    return type != nullptr ? type->GetName() : nullptr;
}

void ZuvDramaActionInfo::set_Type(System::String* value)
{
    type = util::Enums::ToEnum<DramaActionType*>(value);
}

DramaAction* ZuvDramaActionInfo::CreateAction()
{
    // The kind is given the row's own param object, so actions made from one row start from the
    // same parameters. A row whose Type was never set fails here.
    DramaAction* action = Kelto::NotNull(Kelto::NotNull(type)->CreateAction(param));
    action->set_Delay(delay);
    return action;
}

System::String* ZuvDramaCriteriaInfo::get_Type()
{
    return type != nullptr ? type->GetName() : nullptr;
}

void ZuvDramaCriteriaInfo::set_Type(System::String* value)
{
    type = util::Enums::ToEnum<DramaCriteriaType*>(value);
}

DramaCriteria* ZuvDramaCriteriaInfo::CreateCriteria()
{
    return Kelto::NotNull(Kelto::NotNull(type)->CreateCriteria(param));
}

// --- groups

CriteriaInfos* ZuvDramaGroupModel::get_CriteriaInfoList()
{
    return CopyOf(criteriaInfoList.Get());
}

void ZuvDramaGroupModel::set_CriteriaInfoList(CriteriaInfos* value)
{
    criteriaInfoList = CopyOf(value);
}

// Keeps the given list itself, so rows added to it later get no position and no id entry until it
// is set again. Null empties the index and makes the count 0.
void ZuvDramaGroupModelOwner::set_ModelList(Groups* value)
{
    groupList = value;
    groupMap = Kelto::New<GroupMap>();
    for (int32_t i = 0; value != nullptr && i < value->get_Count(); ++i)
    {
        ZuvDramaGroupModel* row = Kelto::NotNull(value->get_Item(i));
        row->set__Index(i);
        // Overwrites instead of adding, so a repeated id does not stop the read.
        groupMap->set_Item(row->get_ID(), row);
    }
}

ZuvDramaGroupModel* ZuvDramaGroupModelOwner::GetGroup(int32_t index)
{
    return Kelto::NotNull(groupList)->get_Item(index);
}

// True also proves that the list exists, since the count is 0 without one; GetGroup relies on
// that.
bool ZuvDramaGroupModelOwner::HasGroup(int32_t index)
{
    return index >= 0 && index < get_Count();
}

ZuvDramaGroupModel* ZuvDramaGroupModelOwner::GetGroupByID(int32_t id)
{
    ZuvDramaGroupModel* row = nullptr;
    return groupMap != nullptr && groupMap->TryGetValue(id, row) ? row : nullptr;
}

int32_t ZuvDramaGroupModelOwner::get_Count()
{
    return groupList != nullptr ? groupList->get_Count() : 0;
}

// --- scenes

CriteriaInfos* ZuvDramaModel::get_CriteriaInfoList()
{
    return CopyOf(criteriaInfoList.Get());
}

void ZuvDramaModel::set_CriteriaInfoList(CriteriaInfos* value)
{
    criteriaInfoList = CopyOf(value);
}

ActionInfos* ZuvDramaModel::get_ActionInfoList()
{
    return CopyOf(actionInfoList.Get());
}

void ZuvDramaModel::set_ActionInfoList(ActionInfos* value)
{
    actionInfoList = CopyOf(value);
}

bool ZuvDramaModel::CheckLordGender(basal::domain::Gender gender)
{
    // With 1 in the row only the gender of value 1 passes; with 2 the second test lets both
    // through.
    return static_cast<int32_t>(gender) == lordGenderNum || lordGenderNum > 1;
}

ZuvDramaModelOwner::Models* ZuvDramaModelOwner::get_ModelList()
{
    auto* rows = Kelto::New<Models>();
    if (dramaMap != nullptr)
        for (auto entry : *dramaMap)
            rows->Add(entry.Value);
    return rows;
}

void ZuvDramaModelOwner::set_ModelList(Models* value)
{
    dramaMap = Kelto::New<ModelMap>();
    dramaGroupMap = Kelto::New<GroupMap>();
    for (int32_t i = 0; value != nullptr && i < value->get_Count(); ++i)
    {
        ZuvDramaModel* row = Kelto::NotNull(value->get_Item(i));
        // With two rows of id 5, this map keeps the later one, while the group lists below keep
        // both.
        dramaMap->set_Item(row->get_ID(), row);
        Models* scenes = nullptr;
        if (!dramaGroupMap->TryGetValue(row->get_GroupID(), scenes))
        {
            scenes = Kelto::New<Models>();
            // Add cannot meet an existing key here, because the lookup has just missed.
            dramaGroupMap->Add(row->get_GroupID(), scenes);
        }
        scenes->Add(row);
    }
}

ZuvDramaModel* ZuvDramaModelOwner::GetModel(int32_t id)
{
    return Kelto::NotNull(dramaMap)->get_Item(id);
}

// Gives the stored list, not a copy, so callers must only read it. Unlike GetModel, it also
// answers null before any table is set.
ZuvDramaModelOwner::Models* ZuvDramaModelOwner::GetModelsByGroupID(int32_t groupID)
{
    Models* scenes = nullptr;
    return dramaGroupMap != nullptr && dramaGroupMap->TryGetValue(groupID, scenes) ? scenes : nullptr;
}
}  // namespace vask::zuv::drama

// Every script class of the header has its line here, the parameter records included; a class
// added there needs one too.
KELTO_DEFINE(vask::zuv::drama::DialogContentParam)
KELTO_DEFINE(vask::zuv::drama::DialogParam)
KELTO_DEFINE(vask::zuv::drama::TriggerAvatarParam)
KELTO_DEFINE(vask::zuv::drama::CreateBattleParam)
KELTO_DEFINE(vask::zuv::drama::ChangeBattlefieldBGParam)
KELTO_DEFINE(vask::zuv::drama::SceneEffectParam)
KELTO_DEFINE(vask::zuv::drama::ChangeBattlefieldBGMParam)
KELTO_DEFINE(vask::zuv::drama::PlayAudioParam)
KELTO_DEFINE(vask::zuv::drama::PreloadAvatarParam)
KELTO_DEFINE(vask::zuv::drama::ChangeBattleOPUIVisibleParam)
KELTO_DEFINE(vask::zuv::drama::DramaActionParam)
KELTO_DEFINE(vask::zuv::drama::GuideParam)
KELTO_DEFINE(vask::zuv::drama::UseSkillParam)
KELTO_DEFINE(vask::zuv::drama::RoundParam)
KELTO_DEFINE(vask::zuv::drama::BattleStartParam)
KELTO_DEFINE(vask::zuv::drama::ChallengeCampaignParam)
KELTO_DEFINE(vask::zuv::drama::DramaCriteriaParam)
KELTO_DEFINE(vask::zuv::drama::ZuvDramaActionInfo)
KELTO_DEFINE(vask::zuv::drama::ZuvDramaCriteriaInfo)
KELTO_DEFINE(vask::zuv::drama::ZuvDramaGroupModel)
KELTO_DEFINE(vask::zuv::drama::ZuvDramaGroupModelOwner)
KELTO_DEFINE(vask::zuv::drama::ZuvDramaModel)
KELTO_DEFINE(vask::zuv::drama::ZuvDramaModelOwner)
