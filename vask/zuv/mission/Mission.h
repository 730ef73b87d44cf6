// The player's missions as the server reports them: a held mission keeps
// only its id, state and conditions (everything else is its row's, asked of
// the registry each time), the missions are filed by the type of their row,
// and each mission type may have one open period (a pack). The server alone
// decides states; the client applies the game data's list, every reply's
// mission alterations and the pack replies. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/mission/MissionTypes.h"

namespace dto
{
class MissionAlterDTO;
class MissionConditionDTO;
class MissionDTO;
class MissionListDTO;
class MissionPackDTO;
class MissionPackListDTO;
}  // namespace dto
namespace vask::zuv::basal::domain
{
class AwardPack;
class ItemModel;
}  // namespace vask::zuv::basal::domain

namespace vask::zuv::mission
{
class MissionModel;

class MissionCondition : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_METHOD_DECL(static MissionCondition*, Create, (dto::MissionConditionDTO* dto));
    KELTO_METHOD_DECL(void, SetCondition, (dto::MissionConditionDTO* dto));
    KELTO_METHOD_DECL(void, Update, (dto::MissionConditionDTO* dto)) { SetCondition(dto); }
    KELTO_METHOD_DECL(bool, IsSatisfy, ()) { return CurrentNum >= ExpectNum; }

    KELTO_MEMBER(int32_t, ID);
    KELTO_MEMBER(int32_t, CurrentNum);
    KELTO_MEMBER(int32_t, ExpectNum);
};

class Mission : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Conditions = System::Collections::Generic::List<MissionCondition*>;
    using ConditionMap = System::Collections::Generic::Dictionary<int32_t, MissionCondition*>;
    using Texts = System::Collections::Generic::List<System::String*>;

    void Ctor(dto::MissionDTO* dto);
    KELTO_STATIC_OVERLOAD_DECL(Mission*, Create, (dto::MissionDTO* dto));
    // The alteration's mission block (ArgumentNullException without one).
    KELTO_STATIC_OVERLOAD_DECL(Mission*, Create, (dto::MissionAlterDTO* dto));

    // Each condition of the list updates the held one of its id or is added;
    // conditions are never removed. None changes nothing.
    KELTO_METHOD_DECL(void, SetConditions, (System::Collections::Generic::List<dto::MissionConditionDTO*>* conditions));
    // The alteration's state when it differs, and its mission block's
    // conditions when it has one; whether either applied.
    KELTO_METHOD_DECL(bool, Update, (dto::MissionAlterDTO* dto));

    // KeyNotFoundException for an id of no condition.
    KELTO_METHOD_DECL(MissionCondition*, GetCondition, (int32_t id)) { return conditionMap->get_Item(id); }
    // A new list in the order the conditions were first added.
    KELTO_METHOD_DECL(Conditions*, GetConditionList, ());
    KELTO_METHOD_DECL(MissionCondition*, GetFirstCondition, ());

    // The row of ItemID, asked of the registry on every call.
    KELTO_METHOD_DECL(MissionModel*, GetModel, ());
    KELTO_METHOD_DECL(System::String*, get_Name, ());
    KELTO_METHOD_DECL(System::String*, get_Desc, ());
    KELTO_METHOD_DECL(mission::MissionType, get_MissionType, ());
    KELTO_METHOD_DECL(basal::domain::AwardPack*, get_AwardPack, ());
    KELTO_METHOD_DECL(MissionOperationType, get_MissionOperationType, ());
    KELTO_METHOD_DECL(Texts*, get_MissionOperationParam, ());
    KELTO_METHOD_DECL(MissionSpecialType, get_MissionSpecialType, ());
    KELTO_METHOD_DECL(int32_t, get_Priority, ());
    KELTO_METHOD_DECL(bool, get_HasLink, ());

    KELTO_METHOD_DECL(bool, get_Finished, ()) { return MissionState == MissionState::FINISHED; }
    KELTO_METHOD_DECL(bool, get_Accepted, ()) { return MissionState == MissionState::ACCEPTED; }
    KELTO_METHOD_DECL(bool, get_LOCK, ()) { return MissionState == MissionState::LOCK; }
    KELTO_METHOD_DECL(bool, get_Rewarded, ()) { return MissionState == MissionState::REWARDED; }

    KELTO_MEMBER(ConditionMap*, conditionMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Conditions*, conditionOrder, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(mission::MissionState, MissionState);
};

class MissionPack : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_METHOD_DECL(static MissionPack*, Create, (dto::MissionPackDTO* dto));
    // Strictly after StartTime and strictly before CloseTime, on the server clock.
    KELTO_METHOD_DECL(bool, IsOpen, ());

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int64_t, StartTime);
    KELTO_MEMBER(int64_t, CloseTime);
    KELTO_MEMBER(mission::MissionType, MissionType);
};

class MissionOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using MissionMap = System::Collections::Generic::Dictionary<int32_t, Mission*>;
    using TypeMap = System::Collections::Generic::Dictionary<mission::MissionType, MissionMap*>;
    using PackMap = System::Collections::Generic::Dictionary<mission::MissionType, MissionPack*>;
    using Missions = System::Collections::Generic::List<Mission*>;
    using Types = System::Collections::Generic::List<mission::MissionType>;

    void Ctor();

    // The type's missions by id, made empty on first request.
    KELTO_METHOD_DECL(MissionMap*, GetMissionMap, (mission::MissionType type));
    // Filed under its row's type and its id; an id held already keeps the
    // held mission, and a mission without a row is not filed.
    KELTO_METHOD_DECL(void, AddMission, (Mission* mission));
    KELTO_METHOD_DECL(void, RemoveMission, (Mission* mission));
    // An id without a row, or not held, changes nothing.
    KELTO_METHOD_DECL(void, DelectMission, (int32_t itemID));
    // An id without a row is not held.
    KELTO_METHOD_DECL(bool, HasMission, (int32_t itemID));
    KELTO_METHOD_DECL(Mission*, GetMission, (int32_t itemID));
    KELTO_METHOD_DECL(MissionModel*, GetMissionModelByItemID, (int32_t itemID));
    // A new, unsorted list.
    KELTO_METHOD_DECL(Missions*, GetMissionList, (mission::MissionType type));
    KELTO_METHOD_DECL(void, ClearMissions, (mission::MissionType type));
    KELTO_METHOD_DECL(void, ClearAllMissions, ());
    KELTO_OVERLOAD_DECL(bool, HasFinishedMission, (mission::MissionType type));
    KELTO_OVERLOAD_DECL(bool, HasFinishedMission, (Types* types));
    KELTO_METHOD_DECL(bool, HasMissionOfType, (mission::MissionType type));
    KELTO_METHOD_DECL(void, AddMissionPack, (MissionPack* pack));
    KELTO_METHOD_DECL(MissionPack*, GetMissionPack, (mission::MissionType type));

    // The game data's missions: when the list is present, every held mission
    // goes, one mission per element is added, and onMissionOwnerChange fires
    // with the sender given. Without the list nothing changes.
    void LoadGameMissions(dto::MissionListDTO* list, System::Object* sender);
    // Each mission alteration of the reply's block, in order, to the
    // registered owner (see the owner's README for the steps).
    static void ApplyAlterations(System::Object* message);
    // One alteration; an id without a row is logged and changes nothing. A
    // mission it leaves REWARDED shows its reward before it leaves: a daily
    // panel's type the mission reward box with its id, the goal panel's and
    // the goods-reward activities' the goods reward pop-up with its pack.
    void ApplyAlteration(dto::MissionAlterDTO* dto);
    // The packs of a successful pack reply, each replacing its type's.
    void AddMissionPacks(dto::MissionPackListDTO* list);

    KELTO_MEMBER(TypeMap*, missionTypeMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(PackMap*, missionPackMap, .Flags(Kelto::kFieldPrivate));

private:
    // The row's type of an id; false for an id without a row (or a type of
    // no member, which is logged).
    bool TypeOf(int32_t itemID, mission::MissionType& type);
    void ShowReward(Mission* rewarded);
};

// Finished missions first, then ascending priority.
class CommonMissionComparer : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(int32_t, Compare, (Mission* a, Mission* b));
    // Sorts the list in place with Compare.
    void Sort(MissionOwner::Missions* list);
};

// Finished missions first, then ascending item id.
class ActivityMissionComparer : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(int32_t, Compare, (Mission* a, Mission* b));
};

class ActivityMissionModelComparer : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(int32_t, Compare, (basal::domain::ItemModel* a, basal::domain::ItemModel* b));
};
}  // namespace vask::zuv::mission
