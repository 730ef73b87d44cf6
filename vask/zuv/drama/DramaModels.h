// The story scenes' rows (vask.zuv.drama): the drama-group table (the groups a
// player goes through once, in table order) and the drama table (each group's
// scenes with the criteria they wait for and the timed actions they play),
// the two owners that index them, the kind rows that name an action or a
// criterion kind with its parameters, and the parameter records. A table is
// {"ModelList": [rows]}; every record's keys are its members' names.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::basal::domain
{
enum class Gender : int32_t;
}

namespace vask::zuv::drama
{
class DramaAction;
class DramaActionType;
class DramaCriteria;
class DramaCriteriaType;

// --- action parameters: a row fills the member its kind reads.

class DialogContentParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, BustID);
    KELTO_MEMBER(System::String*, BustName);
    // 0 shows the portrait on the left, any other value on the right, mirrored.
    KELTO_MEMBER(int32_t, Side);
    KELTO_MEMBER(System::String*, Content);
};

class DialogParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER((System::Collections::Generic::List<DialogContentParam*>*), Contents);
};

class TriggerAvatarParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, Camp);
    KELTO_MEMBER(int32_t, PosIndex);
    KELTO_MEMBER(System::String*, State);
    KELTO_MEMBER(int32_t, Duration);  // ms
};

class CreateBattleParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int64_t, BattlefieldID);
};

class ChangeBattlefieldBGParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, BGID);
};

class SceneEffectParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(float, X);
    KELTO_MEMBER(float, Y);
    KELTO_MEMBER(System::String*, EffectName);
    KELTO_MEMBER(bool, AutoVanish);
};

class ChangeBattlefieldBGMParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, BGMName);
};

class PlayAudioParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, AudioName);
};

class PreloadAvatarParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, AvatarID);
    KELTO_MEMBER(int32_t, KeepTime);  // ms
};

class ChangeBattleOPUIVisibleParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(bool, Visible);
};

class DramaActionParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(DialogParam*, Dialog);
    KELTO_MEMBER(TriggerAvatarParam*, TriggerAvatar);
    KELTO_MEMBER(CreateBattleParam*, CreateBattle);
    KELTO_MEMBER(ChangeBattlefieldBGParam*, ChangeBattlefieldBG);
    KELTO_MEMBER(ChangeBattlefieldBGMParam*, ChangeBattlefieldBGM);
    KELTO_MEMBER(SceneEffectParam*, SceneEffect);
    KELTO_MEMBER(PlayAudioParam*, PlayAudio);
    KELTO_MEMBER(PreloadAvatarParam*, PreloadAvatar);
    KELTO_MEMBER(ChangeBattleOPUIVisibleParam*, ChangeBattleOPUIVisible);
};

// --- criterion parameters.

// The guide step whose appearing or disappearing a scene waits for.
class GuideParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, GuideID);
    KELTO_MEMBER(int32_t, GuideStepID);
};

class UseSkillParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, Camp);
    KELTO_MEMBER(int32_t, PosIndex);
    KELTO_MEMBER(int32_t, Wave);
    KELTO_MEMBER(int32_t, Round);
};

class RoundParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, Wave);
    KELTO_MEMBER(int32_t, Round);
};

class BattleStartParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, Wave);
};

class ChallengeCampaignParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, ID);
};

class DramaCriteriaParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(GuideParam*, GuideAppearing);
    KELTO_MEMBER(GuideParam*, GuideDisappeared);
    KELTO_MEMBER(UseSkillParam*, UseSkillStart);
    KELTO_MEMBER(UseSkillParam*, UseSkillEnd);
    KELTO_MEMBER(RoundParam*, RoundStart);
    KELTO_MEMBER(RoundParam*, RoundEnd);
    KELTO_MEMBER(BattleStartParam*, BattleStart);
    KELTO_MEMBER(ChallengeCampaignParam*, ChallengeCampaign);
};

// --- kind rows: "Type" is the kind's name; an unknown name fails the read.

class ZuvDramaActionInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_PROPERTY_DECL(System::String*, Type, ;, ;)
    KELTO_PROPERTY_DECL(DramaActionParam*, Param, { return param; }, { param = value; })
    KELTO_PROPERTY_DECL(int32_t, Delay, { return delay; }, { delay = value; })  // ms
    KELTO_METHOD_DECL(DramaActionType*, GetKind, ()) { return type; }
    // A new action of the kind, with the row's delay, each time.
    KELTO_METHOD_DECL(DramaAction*, CreateAction, ());

    KELTO_MEMBER(DramaActionType*, type, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(DramaActionParam*, param, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, delay, .Flags(Kelto::kFieldPrivate));
};

class ZuvDramaCriteriaInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_PROPERTY_DECL(System::String*, Type, ;, ;)
    KELTO_PROPERTY_DECL(DramaCriteriaParam*, Param, { return param; }, { param = value; })
    KELTO_METHOD_DECL(DramaCriteriaType*, GetKind, ()) { return type; }
    // A new criterion of the kind each time.
    KELTO_METHOD_DECL(DramaCriteria*, CreateCriteria, ());

    KELTO_MEMBER(DramaCriteriaType*, type, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(DramaCriteriaParam*, param, .Flags(Kelto::kFieldPrivate));
};

using CriteriaInfos = System::Collections::Generic::List<ZuvDramaCriteriaInfo*>;
using ActionInfos = System::Collections::Generic::List<ZuvDramaActionInfo*>;

// --- groups

class ZuvDramaGroupModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The row's position in its table; the owner sets it, whatever the data says.
    KELTO_PROPERTY_DECL(int32_t, _Index, { return index; }, { index = value; })
    KELTO_PROPERTY_DECL(int32_t, ID, { return id; }, { id = value; })
    // For log lines only.
    KELTO_PROPERTY_DECL(System::String*, Desc, { return desc; }, { desc = value; })
    // Shows the skip box while the group's scenes play.
    KELTO_PROPERTY_DECL(bool, CanBeSkipped, { return canBeSkipped; }, { canBeSkipped = value; })
    // A copy on reading; writing stores a new list of the rows given.
    KELTO_PROPERTY_DECL(CriteriaInfos*, CriteriaInfoList, ;, ;)
    // The stored list itself (null when the row has none).
    KELTO_METHOD_DECL(CriteriaInfos*, GetCriteriaInfos, ()) { return criteriaInfoList; }

    KELTO_MEMBER(int32_t, id, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, desc, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, canBeSkipped, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(CriteriaInfos*, criteriaInfoList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, index, .Flags(Kelto::kFieldPrivate));
};

class ZuvDramaGroupModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Groups = System::Collections::Generic::List<ZuvDramaGroupModel*>;
    using GroupMap = System::Collections::Generic::Dictionary<int32_t, ZuvDramaGroupModel*>;

    void Ctor() { groupMap = Kelto::New<GroupMap>(); }
    // Setting it numbers the rows by position and indexes them by id (a
    // later row of an id wins the index; the list keeps both).
    KELTO_PROPERTY_DECL(Groups*, ModelList, { return groupList; }, ;)
    // Callers test HasGroup first.
    KELTO_METHOD_DECL(ZuvDramaGroupModel*, GetGroup, (int32_t index));
    KELTO_METHOD_DECL(bool, HasGroup, (int32_t index));
    // Null for an unknown id.
    KELTO_METHOD_DECL(ZuvDramaGroupModel*, GetGroupByID, (int32_t id));
    KELTO_METHOD_DECL(int32_t, get_Count, ());

    KELTO_MEMBER(Groups*, groupList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(GroupMap*, groupMap, .Flags(Kelto::kFieldPrivate));
};

// --- scenes

class ZuvDramaModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor() { lordGenderNum = 2; }
    KELTO_PROPERTY_DECL(int32_t, ID, { return id; }, { id = value; })
    KELTO_PROPERTY_DECL(int32_t, GroupID, { return groupID; }, { groupID = value; })
    KELTO_PROPERTY_DECL(System::String*, Desc, { return desc; }, { desc = value; })
    // 0 female lords only, 1 male lords only, 2 (absent) or more both.
    KELTO_PROPERTY_DECL(int32_t, LordGender, { return lordGenderNum; }, { lordGenderNum = value; })
    KELTO_PROPERTY_DECL(CriteriaInfos*, CriteriaInfoList, ;, ;)
    KELTO_PROPERTY_DECL(ActionInfos*, ActionInfoList, ;, ;)
    KELTO_METHOD_DECL(bool, CheckLordGender, (basal::domain::Gender gender));
    // The stored lists themselves.
    KELTO_METHOD_DECL(CriteriaInfos*, GetCriteriaInfos, ()) { return criteriaInfoList; }
    KELTO_METHOD_DECL(ActionInfos*, GetActionInfos, ()) { return actionInfoList; }

    KELTO_MEMBER(int32_t, id, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, groupID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, desc, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(CriteriaInfos*, criteriaInfoList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ActionInfos*, actionInfoList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, lordGenderNum, .Flags(Kelto::kFieldPrivate));
};

class ZuvDramaModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Models = System::Collections::Generic::List<ZuvDramaModel*>;
    using ModelMap = System::Collections::Generic::Dictionary<int32_t, ZuvDramaModel*>;
    using GroupMap = System::Collections::Generic::Dictionary<int32_t, Models*>;

    // Reading gives the rows by id (a later row of an id replaces the
    // earlier); setting indexes them anew, each group's scenes in table order.
    KELTO_PROPERTY_DECL(Models*, ModelList, ;, ;)
    // KeyNotFoundException for an unknown id.
    KELTO_METHOD_DECL(ZuvDramaModel*, GetModel, (int32_t id));
    // Null when no row names the group.
    KELTO_METHOD_DECL(Models*, GetModelsByGroupID, (int32_t groupID));

    KELTO_MEMBER(ModelMap*, dramaMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(GroupMap*, dramaGroupMap, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::drama
