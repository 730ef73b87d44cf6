// The current guild war as the client holds it: the war's id and end time
// and the two sides (the player's guild and its opponent), each with its
// guild, name, stars and row of castles, a castle with its guard and
// levels. Replies and the alteration block replace one castle, or the
// war's id, end time and stars, at a time; nothing clears it when a war
// ends. Beside them the castle and castle-level tables behind the war map.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace dto
{
class UnionCastleDTO;
class UnionWarInfoDTO;
}  // namespace dto

namespace vask::zuv::fighter
{
class FighterFormation;
}

namespace vask::zuv::union_
{
// A script name of no namespace, as the war's screens are.
enum class UnionWarCampType : int32_t
{
    OWN_SIDE = 0,
    OPPONENT = 1,
};
KELTO_ENUM(UnionWarCampType)

// A row of the castle table, keyed by the castle's index.
class UnionWarCastleModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, Index);
    KELTO_MEMBER(System::String*, ImageName);
    // A ZuvColor member's name.
    KELTO_MEMBER(System::String*, Color);
    KELTO_MEMBER(int32_t, PositionX);
    KELTO_MEMBER(int32_t, PositionY);
    // WHITE (logged) for a name that is no colour.
    KELTO_METHOD_DECL(basal::domain::ZuvColor, get_ZuvColor, ());
};

// A row of the castle-level table, in the item-model registry.
class UnionWarCastleLevelModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(System::String*, Color);

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::UNION_CASTLE_LEVELS; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }
    KELTO_METHOD_DECL(basal::domain::ZuvColor, GetNameColor, ());
};

class UnionWarCastleLevelInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor() { DestroyerName = System::String::Empty(); }

    KELTO_MEMBER(int64_t, UnionID);
    // Also the item id of the level's row.
    KELTO_MEMBER(int64_t, ID);
    KELTO_MEMBER(int32_t, CastleIndex);
    KELTO_MEMBER(bool, Destroyed);
    KELTO_MEMBER(System::String*, DestroyerName);
    KELTO_MEMBER(UnionWarCampType, CampType);
    // The level's row; none for an id outside the table.
    KELTO_METHOD_DECL(UnionWarCastleLevelModel*, GetModel, ());
    // The row's name and colour; empty and WHITE without a row.
    KELTO_METHOD_DECL(System::String*, get_Name, ());
    KELTO_METHOD_DECL(basal::domain::ZuvColor, get_NameColor, ());
};

class UnionWarCastleInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Levels = System::Collections::Generic::List<UnionWarCastleLevelInfo*>;
    // The most levels a castle holds; more are left out (logged).
    static constexpr int32_t kMaxLevels = 1000;

    void Ctor();

    KELTO_METHOD_DECL(void, AddLevel, (UnionWarCastleLevelInfo * level));
    KELTO_METHOD_DECL(void, ClearLevel, ()) { levelList->Clear(); }
    // Sorted in place by ascending ID.
    KELTO_METHOD_DECL(Levels*, GetLevelList, ());
    // No guard while the name is empty.
    KELTO_METHOD_DECL(bool, get_Empty, ());
    KELTO_METHOD_DECL(bool, get_IsMyself, ());
    KELTO_METHOD_DECL(int32_t, get_Power, ());
    // The castle table's row of this index, or none.
    KELTO_METHOD_DECL(UnionWarCastleModel*, get_Model, ());
    // The row's colour for the castle's name; WHITE without a row.
    KELTO_METHOD_DECL(basal::domain::ZuvColor, get_NameColor, ());

    KELTO_MEMBER(Levels*, levelList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, UnionID);
    KELTO_MEMBER(int64_t, PlayerID);
    // 0: none.
    KELTO_MEMBER(int32_t, PlayerHeadID);
    KELTO_MEMBER(int32_t, PlayerLevel);
    // From the side's castle list, never from a castle's own message.
    KELTO_MEMBER(System::String*, GuardName);
    // From 0, the castle's place in its side.
    KELTO_MEMBER(int32_t, Index);
    KELTO_MEMBER(int32_t, Star);
    // The empty formation until the castle's own message names the guard's.
    KELTO_MEMBER(fighter::FighterFormation*, Formation);
    KELTO_MEMBER(UnionWarCampType, CampType);
};

class UnionWarCamp : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Castles = System::Collections::Generic::List<UnionWarCastleInfo*>;
    // The most castles a side holds; more are left out (logged).
    static constexpr int32_t kMaxCastles = 1000;

    void Ctor();

    KELTO_METHOD_DECL(void, InitCamp, (int64_t unionID, System::String* unionName, int32_t star));
    // False (logged) once the side holds kMaxCastles.
    KELTO_METHOD_DECL(bool, AddCastle, (UnionWarCastleInfo * castle));
    // Sorted in place by ascending Index.
    KELTO_METHOD_DECL(Castles*, GetCastleList, ());
    // The castle at that place of the sorted list when its Index is the
    // same, else none.
    KELTO_METHOD_DECL(UnionWarCastleInfo*, GetCastle, (int32_t index));
    // The castles only; the guild, name and stars stay.
    KELTO_METHOD_DECL(void, Clear, ()) { castleList->Clear(); }
    KELTO_METHOD_DECL(UnionWarCampType, get_CampType, ());
    // The star total both sides are drawn against; 0 without the setting.
    KELTO_METHOD_DECL(static int32_t, get_MaxStar, ());

    KELTO_MEMBER(Castles*, castleList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, UnionID);
    KELTO_MEMBER(System::String*, UnionName);
    KELTO_MEMBER(int32_t, Star);
};

class UnionWar : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using CampMap = System::Collections::Generic::Dictionary<UnionWarCampType, UnionWarCamp*>;

    void Ctor() { campMap = Kelto::New<CampMap>(); }

    // Made empty on first use.
    KELTO_OVERLOAD_DECL(UnionWarCamp*, GetCamp, (UnionWarCampType type));
    // The player's own side for the player's guild, the opponent's for any other.
    KELTO_OVERLOAD_DECL(UnionWarCamp*, GetCamp, (int64_t unionID));
    KELTO_OVERLOAD_DECL(UnionWarCastleInfo*, GetCastle, (UnionWarCampType type, int32_t index));
    KELTO_OVERLOAD_DECL(UnionWarCastleInfo*, GetCastle, (int64_t unionID, int32_t index));
    KELTO_METHOD_DECL(UnionWarCamp::Castles*, GetCastleList, (UnionWarCampType type)) { return GetCamp(type)->GetCastleList(); }
    KELTO_METHOD_DECL(void, Clear, (UnionWarCampType type)) { GetCamp(type)->Clear(); }
    // The side of the player's guild (Player's UnionID; -1 without a player).
    static UnionWarCampType CampTypeOf(int64_t unionID);

    KELTO_MEMBER(CampMap*, campMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, ID);
    // Server time in milliseconds.
    KELTO_MEMBER(int64_t, EndTime);
};

class UnionWarModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using CastleMap = System::Collections::Generic::Dictionary<int32_t, UnionWarCastleModel*>;
    using Castles = System::Collections::Generic::List<UnionWarCastleModel*>;
    // The most castle rows read from the table.
    static constexpr int32_t kMaxRows = 10000;

    void Ctor() { castleMap = Kelto::New<CastleMap>(); }
    // A second row of one index replaces the first (logged).
    KELTO_METHOD_DECL(void, AddCastleModel, (UnionWarCastleModel * model));
    KELTO_METHOD_DECL(UnionWarCastleModel*, GetCastleModel, (int32_t index));
    // A new list in table order.
    KELTO_METHOD_DECL(Castles*, GetCastleModelList, ());
    KELTO_METHOD_DECL(int32_t, get_CastleCount, ()) { return castleMap->get_Count(); }
    KELTO_MEMBER(CastleMap*, castleMap, .Flags(Kelto::kFieldPrivate));
};

// The alteration block's two guild-war steps: its castle, then its war
// information, each handed to the war's operation handler
// (UnionWarSOHandler::UnionCastleDTOHandler, UpdateUnionWarInfo).
class UnionWarSync : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr int32_t kCastleStep = 21;
    static constexpr int32_t kWarInfoStep = 22;

    static void InstallAlterSteps();
};
}  // namespace vask::zuv::union_
