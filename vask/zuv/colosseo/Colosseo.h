// The arena's client state. Colosseo: the player's rank, best rank,
// challenge cool-down end and the opponents last sent; ColosseoRankInfo: the
// lucky rankings of the last and the current draw; ColosseoRecordOwner: the
// player's arena battles and when their screen was last opened;
// ColosseoRankAwardModelOwner: the rank award table's rows in table order,
// whose awards grow with the player's level through the arena award rules.
// The owners are made once and their lists refilled, never replaced.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/BasePlayer.h"

namespace vask::core
{
class LuaObject;
}
namespace vask::zuv::basal::domain
{
class AwardList;
class AwardPack;
}  // namespace vask::zuv::basal::domain
namespace vask::zuv::fighter
{
class FighterFormation;
}
namespace vask::zuv::formation
{
class FormationImpl;
}

namespace vask::zuv::colosseo
{
// An opponent, or a ranked player the arena shows.
class ColosseoPlayer : public basal::domain::BasePlayer
{
    KELTO_SCRIPT_CLASS(basal::domain::BasePlayer)
public:
    KELTO_MEMBER(int32_t, Rank);
    // The arena entry: an arena battle's target and the key of its defence team.
    KELTO_MEMBER(int64_t, ID);
    KELTO_MEMBER(System::String*, UnionName);
    // The defence formation, once fetched for display.
    KELTO_MEMBER(fighter::FighterFormation*, Formation);
};

// A row of a lucky ranking.
class ColosseoRankPlayer : public basal::domain::BasePlayer
{
    KELTO_SCRIPT_CLASS(basal::domain::BasePlayer)
public:
    KELTO_MEMBER(int32_t, Rank);
    KELTO_MEMBER(basal::domain::AwardList*, AwardList);
    // The first award's amount, whatever its item; 0 without one.
    KELTO_METHOD_DECL(int32_t, get_DiamondAward, ());
};

// One arena battle of the player; the name and head are the opponent's.
class ColosseoRecord : public basal::domain::BasePlayer
{
    KELTO_SCRIPT_CLASS(basal::domain::BasePlayer)
public:
    KELTO_MEMBER(bool, Win);
    KELTO_MEMBER(int32_t, OldRank);
    KELTO_MEMBER(int32_t, Rank);
    KELTO_MEMBER(int64_t, Time);
    KELTO_METHOD_DECL(bool, get_IsRankChange, ()) { return Rank != OldRank; }
    KELTO_METHOD_DECL(bool, get_IsUpRank, ()) { return get_IsRankChange() && Win; }
    KELTO_METHOD_DECL(bool, get_IsDownRank, ()) { return get_IsRankChange() && !Win; }
    KELTO_METHOD_DECL(int32_t, get_RankChangeNum, ()) { return Rank > OldRank ? Rank - OldRank : OldRank - Rank; }
};

class Colosseo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Players = System::Collections::Generic::List<ColosseoPlayer*>;
    // Most opponents a reply fills in; the rest are dropped.
    static constexpr int32_t kMaxPlayers = 1000;

    void Ctor() { playerList = Kelto::New<Players>(); }
    // False (and logged once) past kMaxPlayers.
    KELTO_METHOD_DECL(bool, AddPlayer, (ColosseoPlayer* player));
    KELTO_METHOD_DECL(void, ClearPlayers, ()) { playerList->Clear(); }
    // Sorted in place by ascending rank.
    KELTO_METHOD_DECL(Players*, GetPlayerList, ());
    // Whole seconds left, counting a started second: 999 ms read 1, 1000 ms read 2.
    KELTO_METHOD_DECL(int64_t, GetCD, ());
    KELTO_METHOD_DECL(bool, IsCDing, ()) { return GetCD() > 0; }
    // The player's arena defence formation; none while the formations have
    // no such kind.
    KELTO_METHOD_DECL(formation::FormationImpl*, get_Formation, ());
    // Its power; 0 without one.
    KELTO_METHOD_DECL(int32_t, get_Power, ());

    KELTO_MEMBER(Players*, playerList);
    KELTO_MEMBER(int32_t, MyRank);
    KELTO_MEMBER(int32_t, HighRank);
    // Server time in milliseconds; 0 once the cool-down was cleared.
    KELTO_MEMBER(int64_t, CDEndTime);
};

class ColosseoRankInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Players = System::Collections::Generic::List<ColosseoRankPlayer*>;
    void Ctor();
    KELTO_METHOD_DECL(void, AddLastLuckyPlayer, (ColosseoRankPlayer* player)) { lastLuckyPlayerList->Add(player); }
    KELTO_METHOD_DECL(void, ClearLastLuckyPlayers, ()) { lastLuckyPlayerList->Clear(); }
    KELTO_METHOD_DECL(Players*, GetLastLuckyPlayerList, ()) { return lastLuckyPlayerList; }
    KELTO_METHOD_DECL(void, AddNowLuckyPlayer, (ColosseoRankPlayer* player)) { nowLuckyPlayerList->Add(player); }
    KELTO_METHOD_DECL(void, ClearNowLuckyPlayers, ()) { nowLuckyPlayerList->Clear(); }
    KELTO_METHOD_DECL(Players*, GetNowLuckyPlayerList, ()) { return nowLuckyPlayerList; }
    KELTO_MEMBER(Players*, lastLuckyPlayerList);
    KELTO_MEMBER(Players*, nowLuckyPlayerList);
};

class ColosseoRecordOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Records = System::Collections::Generic::List<ColosseoRecord*>;
    void Ctor() { recordList = Kelto::New<Records>(); }
    KELTO_METHOD_DECL(void, AddRecord, (ColosseoRecord* record)) { recordList->Add(record); }
    KELTO_METHOD_DECL(void, ClearRecords, ()) { recordList->Clear(); }
    // Sorted in place, newest first.
    KELTO_METHOD_DECL(Records*, GetRecordList, ());
    // A battle after the record screen was last opened that the player lost
    // with his rank changed (beaten as a defender).
    KELTO_METHOD_DECL(bool, HasNewRecord, ());
    KELTO_MEMBER(Records*, recordList);
    // Server time in milliseconds; in memory only, 0 after every start.
    KELTO_MEMBER(int64_t, LastOpenTime);
};

// A row of the rank award table.
class ColosseoRankAwardModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Aliases = System::Collections::Generic::List<System::String*>;
    // One award per alias, in order, each amount the award rule of this row
    // and position at the player's level; a rule that fails, or gives a
    // number outside 32 bits, gives 0 (logged).
    KELTO_METHOD_DECL(basal::domain::AwardPack*, GetAwardPack, ());
    // The award rules' object, made at the first use and shared by all rows.
    static vask::core::LuaObject* GetLua();

    KELTO_STATIC_MEMBER(vask::core::LuaObject*, lua);
    KELTO_MEMBER(int32_t, MinRank);
    KELTO_MEMBER(int32_t, MaxRank);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(Aliases*, AwardAliasList);
};

class ColosseoRankAwardModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Models = System::Collections::Generic::List<ColosseoRankAwardModel*>;
    // Most rows read from the table; the rest are dropped (logged).
    static constexpr int32_t kMaxRows = 10000;

    void Ctor() { modelList = Kelto::New<Models>(); }
    // Appends the table's rows in table order; a table that is missing or
    // malformed raises (the module's domain phase then fails).
    KELTO_METHOD_DECL(void, InitModel, ());
    // The first row whose MinRank is not below the rank, else the last row;
    // none for an empty table.
    KELTO_METHOD_DECL(ColosseoRankAwardModel*, GetModelByRank, (int32_t rank));
    KELTO_MEMBER(Models*, modelList);
};
}  // namespace vask::zuv::colosseo
