/*
 * Keeps the player's missions in step with what the server sends. LoadGameMissions replaces the
 * whole set, while ApplyAlterations passes a reply's alterations one by one to ApplyAlteration,
 * which updates, removes or adds a single mission. Missions are filed by type and then by item id,
 * and the type is asked of the registry through TypeOf, so the rows must be loaded before missions
 * are added or looked up. Change events fire from the two applying methods, not from AddMission or
 * DelectMission, so a direct caller of those notifies nobody.
 */
#include "vask/zuv/mission/Mission.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/MissionAlterDTO.h"
#include "vask/dto/MissionConditionDTO.h"
#include "vask/dto/MissionDTO.h"
#include "vask/dto/MissionListDTO.h"
#include "vask/dto/MissionPackDTO.h"
#include "vask/dto/MissionPackListDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/ZuvClock.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/mission/MissionEvents.h"
#include "vask/zuv/mission/MissionModel.h"

namespace vask::zuv::mission
{
using basal::domain::DomainUtil;

MissionCondition* MissionCondition::Create(dto::MissionConditionDTO* dto)
{
    auto* condition = Kelto::New<MissionCondition>();
    condition->SetCondition(dto);
    return condition;
}

// Serves both a new condition and a refresh. Mission::SetConditions finds the held condition by
// the record's id, so writing ID again there leaves it equal to its key in conditionMap.
void MissionCondition::SetCondition(dto::MissionConditionDTO* dto)
{
    Kelto::NotNull(dto);
    ID = dto->get_id();
    CurrentNum = dto->get_current();
    ExpectNum = dto->get_expect();
}

void Mission::Ctor(dto::MissionDTO* dto)
{
    Kelto::NotNull(dto);
    // Both containers must exist before SetConditions runs below, since it looks ids up in the map
    // and appends new conditions to the list.
    conditionMap = Kelto::New<ConditionMap>();
    conditionOrder = Kelto::New<Conditions>();
    ItemID = dto->get_itemID();
    MissionState = static_cast<mission::MissionState>(dto->get_missionState());
    SetConditions(dto->get_conditions());
}

Mission* Mission::Create(dto::MissionDTO* dto)
{
    return Kelto::New<Mission>(dto);
}

Mission* Mission::Create(dto::MissionAlterDTO* dto)
{
    // Only the mission block is read, so the new mission takes its id, state and conditions from
    // the block and not from the alteration's own fields.
    return Kelto::New<Mission>(Kelto::NotNull(Kelto::NotNull(dto)->get_mission()));
}

// The map finds a condition by id and the list keeps the order of arrival; both hold the same
// objects. With condition 1 held at 0 of 5, a list of 1 at 3 of 5 and 2 at 0 of 1 changes
// condition 1 in place and appends condition 2, leaving the order 1, 2. An id repeated within one
// list updates the condition its first record added.
void Mission::SetConditions(System::Collections::Generic::List<dto::MissionConditionDTO*>* conditions)
{
    for (int32_t i = 0, n = conditions != nullptr ? conditions->get_Count() : 0; i < n; ++i)
    {
        dto::MissionConditionDTO* record = conditions->get_Item(i);
        if (record == nullptr)
            continue;
        MissionCondition* held = nullptr;
        if (conditionMap->TryGetValue(record->get_id(), held))
        {
            // One write is enough for both containers, and the condition keeps its place in
            // conditionOrder, so GetFirstCondition still gives the same object.
            held->SetCondition(record);
            continue;
        }
        MissionCondition* added = MissionCondition::Create(record);
        conditionMap->set_Item(added->ID, added);
        conditionOrder->Add(added);
    }
}

// The state comes from the alteration itself; the state inside its mission block is not read here.
// A block counts as applied even when its conditions equal the held ones or are absent, so the
// result can be true with nothing different.
bool Mission::Update(dto::MissionAlterDTO* dto)
{
    Kelto::NotNull(dto);
    bool applied = false;
    const auto state = static_cast<mission::MissionState>(dto->get_missionState());
    if (state != MissionState)
    {
        MissionState = state;
        applied = true;
    }
    if (dto::MissionDTO* block = dto->get_mission())
    {
        SetConditions(block->get_conditions());
        applied = true;
    }
    return applied;
}

Mission::Conditions* Mission::GetConditionList()
{
    // The caller gets a copy and may sort or shorten it without disturbing conditionOrder, but the
    // conditions in it are the held ones.
    auto* list = Kelto::New<Conditions>(conditionOrder->get_Count());
    for (int32_t i = 0, n = conditionOrder->get_Count(); i < n; ++i)
        list->Add(conditionOrder->get_Item(i));
    return list;
}

MissionCondition* Mission::GetFirstCondition()
{
    return conditionOrder->get_Count() > 0 ? conditionOrder->get_Item(0) : nullptr;
}

MissionModel* Mission::GetModel()
{
    // The getters below use the result without a check, so they need a mission whose id has a row.
    // AddMission files no other kind.
    return DomainUtil::GetModel<MissionModel>(ItemID);
}

System::String* Mission::get_Name()
{
    return GetModel()->get_Name();
}

System::String* Mission::get_Desc()
{
    return GetModel()->get_Desc();
}

mission::MissionType Mission::get_MissionType()
{
    return GetModel()->GetMissionType();
}

basal::domain::AwardPack* Mission::get_AwardPack()
{
    return GetModel()->GetAwardPack();
}

MissionOperationType Mission::get_MissionOperationType()
{
    return GetModel()->GetMissionOperationType();
}

Mission::Texts* Mission::get_MissionOperationParam()
{
    return GetModel()->get_OperationParam();
}

MissionSpecialType Mission::get_MissionSpecialType()
{
    return GetModel()->GetMissionSpecialType();
}

int32_t Mission::get_Priority()
{
    return GetModel()->get_Priority();
}

bool Mission::get_HasLink()
{
    return GetModel()->HasOperation();
}

MissionPack* MissionPack::Create(dto::MissionPackDTO* dto)
{
    Kelto::NotNull(dto);
    auto* pack = Kelto::New<MissionPack>();
    pack->ItemID = dto->get_itemID();
    pack->StartTime = dto->get_startTime();
    pack->CloseTime = dto->get_closeTime();
    pack->MissionType = static_cast<mission::MissionType>(dto->get_missionType());
    return pack;
}

bool MissionPack::IsOpen()
{
    const int64_t now = ZuvClock::GetServerTime();
    // The clock is read once, so both comparisons use the same instant. With StartTime 100 and
    // CloseTime 200 the pack is open from 101 to 199 and closed at 100 and at 200.
    return StartTime < now && now < CloseTime;
}

void MissionOwner::Ctor()
{
    missionTypeMap = Kelto::New<TypeMap>();
    missionPackMap = Kelto::New<PackMap>();
}

// The result is never null, which lets callers chain on it. Even a plain query such as
// HasMissionOfType may therefore add an empty map to missionTypeMap.
MissionOwner::MissionMap* MissionOwner::GetMissionMap(mission::MissionType type)
{
    MissionMap* map = nullptr;
    if (!missionTypeMap->TryGetValue(type, map))
    {
        map = Kelto::New<MissionMap>();
        missionTypeMap->set_Item(type, map);
    }
    return map;
}

// On false the caller's type is left as it was, so it must not be used then.
bool MissionOwner::TypeOf(int32_t itemID, mission::MissionType& type)
{
    MissionModel* row = nullptr;
    auto* registry = DomainUtil::get_ItemModelOwner();
    if (registry == nullptr || !registry->TryGetModel<MissionModel>(itemID, row) || row == nullptr)
        return false;
    // A script exception from reading the row's type is logged and answered with false, so one
    // such row does not stop the rest of a mission list from loading.
    try
    {
        type = row->GetMissionType();
        return true;
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogException(e.Get());
        return false;
    }
}

void MissionOwner::AddMission(Mission* mission)
{
    Kelto::NotNull(mission);
    mission::MissionType type{};
    if (!TypeOf(mission->ItemID, type))
        return;
    MissionMap* map = GetMissionMap(type);
    // set_Item would replace the held mission, and code that kept a pointer to it would stop
    // seeing updates. If a list names an id twice, the first mission stays.
    if (!map->ContainsKey(mission->ItemID))
        map->set_Item(mission->ItemID, mission);
}

void MissionOwner::RemoveMission(Mission* mission)
{
    // Removal goes by id and not by object: another Mission with the same ItemID removes the held
    // one too.
    DelectMission(Kelto::NotNull(mission)->ItemID);
}

void MissionOwner::DelectMission(int32_t itemID)
{
    mission::MissionType type{};
    if (TypeOf(itemID, type))
        GetMissionMap(type)->Remove(itemID);
}

bool MissionOwner::HasMission(int32_t itemID)
{
    mission::MissionType type{};
    return TypeOf(itemID, type) && GetMissionMap(type)->ContainsKey(itemID);
}

Mission* MissionOwner::GetMission(int32_t itemID)
{
    mission::MissionType type{};
    Mission* mission = nullptr;
    // The map is consulted only when TypeOf succeeded, because type holds just its default value
    // otherwise. An id without a row and an id not held both give null.
    return TypeOf(itemID, type) && GetMissionMap(type)->TryGetValue(itemID, mission) ? mission : nullptr;
}

MissionModel* MissionOwner::GetMissionModelByItemID(int32_t itemID)
{
    return DomainUtil::GetModel<MissionModel>(itemID);
}

MissionOwner::Missions* MissionOwner::GetMissionList(mission::MissionType type)
{
    MissionMap* map = GetMissionMap(type);
    auto* list = Kelto::New<Missions>(map->get_Count());
    // Since the list is a copy, a caller can remove missions from the owner while walking it.
    for (auto entry : *map)
        list->Add(entry.Value);
    return list;
}

void MissionOwner::ClearMissions(mission::MissionType type)
{
    GetMissionMap(type)->Clear();
}

void MissionOwner::ClearAllMissions()
{
    // This drops the inner maps themselves, so a map obtained earlier from GetMissionMap is no
    // longer the owner's. ClearMissions instead empties the map in place. The packs are untouched
    // by either.
    missionTypeMap->Clear();
}

bool MissionOwner::HasFinishedMission(mission::MissionType type)
{
    for (auto entry : *GetMissionMap(type))
        if (entry.Value->get_Finished())
            return true;
    return false;
}

bool MissionOwner::HasFinishedMission(Types* types)
{
    for (int32_t i = 0, n = Kelto::NotNull(types)->get_Count(); i < n; ++i)
        if (HasFinishedMission(types->get_Item(i)))
            return true;
    return false;
}

bool MissionOwner::HasMissionOfType(mission::MissionType type)
{
    return GetMissionMap(type)->get_Count() > 0;
}

void MissionOwner::AddMissionPack(MissionPack* pack)
{
    // Unlike AddMission, the newcomer wins here.
    missionPackMap->set_Item(Kelto::NotNull(pack)->MissionType, pack);
}

MissionPack* MissionOwner::GetMissionPack(mission::MissionType type)
{
    MissionPack* pack = nullptr;
    return missionPackMap->TryGetValue(type, pack) ? pack : nullptr;
}

void MissionOwner::LoadGameMissions(dto::MissionListDTO* list, System::Object* sender)
{
    // An absent list and an empty one differ: the first leaves everything as it is, the second
    // clears every mission and still fires the event.
    auto* missions = list != nullptr ? list->get_missionList() : nullptr;
    if (missions == nullptr)
        return;
    // Clearing has to come first, because AddMission would keep the old mission for any id held
    // already.
    ClearAllMissions();
    for (int32_t i = 0, n = missions->get_Count(); i < n; ++i)
        if (dto::MissionDTO* record = missions->get_Item(i))
            AddMission(Mission::Create(record));
    // Fired once after the loop, so listeners see the complete new set.
    MissionEventsEx::GetOnMissionOwnerChange(nullptr)->Trigger(sender, nullptr);
}

void MissionOwner::ApplyAlteration(dto::MissionAlterDTO* dto)
{
    Kelto::NotNull(dto);
    const int32_t itemID = dto->get_itemID();
    if (Mission* held = GetMission(itemID))
    {
        // The state event goes out while the mission is still filed, so a listener can look it up
        // with GetMission even if it is removed just below.
        if (held->Update(dto))
            MissionEventsEx::GetOnMissionStateChange(nullptr)->Trigger(this, Kelto::New<MissionEventArgs>(held));
        if (dto->get_abandon() || dto->get_overdue() ||
            dto->get_missionState() == static_cast<int32_t>(MissionState::REWARDED))
        {
            // Update has already copied the alteration's state. A mission going from FINISHED to
            // REWARDED thus fires the state event, shows its reward, is removed and then fires the
            // owner event; one abandoned or overdue in another state leaves without a reward.
            if (held->get_Rewarded())
                ShowReward(held);
            DelectMission(itemID);
            MissionEventsEx::GetOnMissionOwnerChange(nullptr)->Trigger(this, nullptr);
        }
        return;
    }
    if (dto->get_mission() == nullptr)
        return;
    mission::MissionType type{};
    // AddMission would drop such a mission silently. Testing first gives a log line and keeps the
    // owner event from firing when nothing was added.
    if (!TypeOf(dto->get_mission()->get_itemID(), type))
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("A mission alteration names the mission " +
                                                  std::to_string(dto->get_mission()->get_itemID()) +
                                                  ", which has no row: it is skipped"));
        return;
    }
    AddMission(Mission::Create(dto));
    MissionEventsEx::GetOnMissionOwnerChange(nullptr)->Trigger(this, nullptr);
}

// A type that neither check accepts shows nothing, and the caller removes the mission either way.
void MissionOwner::ShowReward(Mission* rewarded)
{
    // The owner without the game's screens (no views, no asset storage)
    // has nothing to show a reward on.
    const mission::MissionType type = rewarded->get_MissionType();
    basal::ViewManager* views = Zuv::get_ViewManager();
    if (MissionTypes::CheckNeedToShowCommonMissionReward(type) && views != nullptr)
        views->OpenView(Kelto::Str(basal::ViewKeys::MISSION_REWARD_VIEW), Kelto::Box(rewarded->ItemID));
    else if (MissionTypes::CheckNeedToShowGoodsMissionReward(type) && Zuv::get_AS() != nullptr)
        MissionUtil::ShowGoodsReward(rewarded->get_AwardPack());
}

void MissionOwner::ApplyAlterations(System::Object* message)
{
    // A null message or one of another type yields null here and is ignored.
    auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
    auto* alterations = block != nullptr ? block->get__missionAlterList() : nullptr;
    auto* owner = DomainUtil::GD<MissionOwner>();
    if (alterations == nullptr || owner == nullptr)
        return;
    // Order matters, because a later alteration of the same id works on the result of the earlier
    // one: the first may add a mission that the second then updates.
    for (int32_t i = 0, n = alterations->get_Count(); i < n; ++i)
        if (dto::MissionAlterDTO* alteration = alterations->get_Item(i))
            owner->ApplyAlteration(alteration);
}

void MissionOwner::AddMissionPacks(dto::MissionPackListDTO* list)
{
    auto* packs = list != nullptr ? list->get_packList() : nullptr;
    for (int32_t i = 0, n = packs != nullptr ? packs->get_Count() : 0; i < n; ++i)
        if (dto::MissionPackDTO* record = packs->get_Item(i))
            AddMissionPack(MissionPack::Create(record));
}

// A negative result puts a first. If only a is finished the result is 0 - 1 = -1, whatever the
// priorities; if both or neither are, priorities 2 and 5 give -3.
int32_t CommonMissionComparer::Compare(Mission* a, Mission* b)
{
    Kelto::NotNull(a);
    Kelto::NotNull(b);
    if (a->get_Finished() == b->get_Finished())
        return a->get_Priority() - b->get_Priority();
    return int32_t(b->get_Finished()) - int32_t(a->get_Finished());
}

void CommonMissionComparer::Sort(MissionOwner::Missions* list)
{
    // The panels hold a few dozen missions: an insertion sort.
    for (int32_t i = 1, n = Kelto::NotNull(list)->get_Count(); i < n; ++i)
    {
        // The mission is kept aside because the shifting below overwrites its slot. Priorities 3,
        // 1, 2 among unfinished missions become 1, 3, 2 and then 1, 2, 3.
        Mission* moving = list->get_Item(i);
        int32_t j = i;
        // The strict comparison stops at an equal mission, so missions that tie keep their
        // relative order.
        for (; j > 0 && Compare(list->get_Item(j - 1), moving) > 0; --j)
            list->set_Item(j, list->get_Item(j - 1));
        list->set_Item(j, moving);
    }
}

int32_t ActivityMissionComparer::Compare(Mission* a, Mission* b)
{
    Kelto::NotNull(a);
    Kelto::NotNull(b);
    // Missions with different ids never tie here, so the order does not depend on how the list was
    // arranged before.
    if (a->get_Finished() == b->get_Finished())
        return a->ItemID - b->ItemID;
    return int32_t(b->get_Finished()) - int32_t(a->get_Finished());
}

int32_t ActivityMissionModelComparer::Compare(basal::domain::ItemModel* a, basal::domain::ItemModel* b)
{
    return Kelto::NotNull(a)->get_ItemID() - Kelto::NotNull(b)->get_ItemID();
}
}  // namespace vask::zuv::mission

// Each class the header marks with KELTO_SCRIPT_CLASS has its own line here.
KELTO_DEFINE(vask::zuv::mission::MissionCondition)
KELTO_DEFINE(vask::zuv::mission::Mission)
KELTO_DEFINE(vask::zuv::mission::MissionPack)
KELTO_DEFINE(vask::zuv::mission::MissionOwner)
KELTO_DEFINE(vask::zuv::mission::CommonMissionComparer)
KELTO_DEFINE(vask::zuv::mission::ActivityMissionComparer)
KELTO_DEFINE(vask::zuv::mission::ActivityMissionModelComparer)

::vask::zuv::mission::MissionOwner* vask::zuv::basal::domain::DomainUtil::get_MissionOwner()
{
    // The same lookup that ApplyAlterations uses, so both reach the one registered owner.
    return GD<::vask::zuv::mission::MissionOwner>();
}
