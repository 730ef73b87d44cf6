// What the whole battle shares at its base: the identifiers of formations and
// battlers, the grid of position indexes, the formation area, the battle's one
// seeded generator with every random decision made through it, and the buff
// identifier counter.
//
// Identifiers: formation = camp x 100 + formation index (its place in its
// team); battler = formation x 100 + position index. The grid: rows 0 to 2,
// columns -2 to 1; index 0 is the origin, indexes 0 to 5 the player's six
// places, 10 to 15 the two columns behind them, and 6 to 9 have no cell:
//
//   row \ column   -2   -1    0    1
//        0         11   10    0    1
//        1         13   12    2    3
//        2         15   14    4    5
//
// Draws: the generator is seeded from the clock when first used and reseeded
// only by SetRandomSeed, so a battle replays exactly when it starts from the
// same seed and asks in the same order. Nothing else of the battle draws.
// The local battle service reseeds it as each battle opens (from its seed
// source, else the clock) rather than running one clock-seeded generator on
// from battle to battle: replays and the battle goldens must come out the
// same from the same description and seed, and a player still meets each
// battle drawn afresh.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/Area.h"
#include "vask/zuv/basal/JRandom.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::battle
{
class ZuvBattler;

using basal::Position;

class BattleUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_LITERAL(int32_t, MAX_ROUND, 30, .Flags(0));

    // KeyNotFoundException for an index or a cell without a counterpart.
    KELTO_METHOD_DECL(static int32_t, ToIndex, (Position position));
    KELTO_METHOD_DECL(static Position, Index2Position, (int32_t index));
    KELTO_METHOD_DECL(static bool, HasPosition, (int32_t index));
    // Rows 0 to 2, columns -1 to 1: where battlers are looked up and swept.
    KELTO_METHOD_DECL(static basal::Area*, get_FORMATION_AREA, ());
    static bool InFormationArea(Position p) { return p.row >= 0 && p.row <= 2 && p.col >= -1 && p.col <= 1; }

    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetBattlerID, (int32_t formationID, int32_t positionIndex))
    {
        return formationID * 100 + positionIndex;
    }
    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetBattlerID, (Camp camp, int32_t formationIndex, int32_t positionIndex))
    {
        return GetBattlerID(GetFormationID(camp, formationIndex), positionIndex);
    }
    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetBattlerID, (int32_t formationID, Position position))
    {
        return GetBattlerID(formationID, ToIndex(position));
    }
    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetBattlerID, (Camp camp, int32_t formationIndex, Position position))
    {
        return GetBattlerID(GetFormationID(camp, formationIndex), ToIndex(position));
    }
    KELTO_METHOD_DECL(static int32_t, GetFormationID, (Camp camp, int32_t formationIndex))
    {
        return static_cast<int32_t>(camp) * 100 + formationIndex;
    }
    static void FormationID2CampAndIndex(int32_t formationID, Camp& camp, int32_t& formationIndex)
    {
        camp = static_cast<Camp>(formationID / 100);
        formationIndex = formationID % 100;
    }
    static void BattlerID2FormationIDAndIndex(int32_t battlerID, int32_t& formationID, int32_t& positionIndex)
    {
        formationID = battlerID / 100;
        positionIndex = battlerID % 100;
    }

    // The value in ten-thousandths as a fraction.
    KELTO_METHOD_DECL(static float, PCT2Float, (int32_t value));

    KELTO_METHOD_DECL(static void, SetRandomSeed, (uint64_t seed));
    KELTO_METHOD_DECL(static basal::JRandom*, get_Random, ());
    // A chance in ten-thousandths: at 0 or below false without a draw, else
    // one draw (so 10000 and above succeed but still draw).
    KELTO_METHOD_DECL(static bool, ProJudge, (int32_t chance));
    // One draw from 0 to 9999.
    KELTO_METHOD_DECL(static int32_t, RandomPro, ());
    // count distinct integers of [min, max) in draw order; ArgumentException
    // for count <= 0 or min >= max, and for count > max - min (it could not end).
    KELTO_METHOD_DECL(static Kelto::Array<int32_t>*, RandomIntArray, (int32_t min, int32_t max, int32_t count));
    // The same with repeats allowed.
    KELTO_METHOD_DECL(static Kelto::Array<int32_t>*, RandomIntArrayRep, (int32_t min, int32_t max, int32_t count));
    // The same two draws into `out`, which has room for count.
    static void FillRandomIntArray(int32_t min, int32_t max, int32_t count, int32_t* out);
    static void FillRandomIntArrayRep(int32_t min, int32_t max, int32_t count, int32_t* out);

    // For diagnostics: the battler's item id, name and every value, a line each.
    KELTO_METHOD_DECL(static System::String*, GetBattlerDebugText, (ZuvBattler * battler));

    // 1 for the first buff of a battle.
    KELTO_METHOD_DECL(static int32_t, NextBuffID, ()) { return ++battleBuffID; }
    // Also starts a new battle for the warnings given once a battle.
    KELTO_METHOD_DECL(static void, ResetBuffID, ())
    {
        battleBuffID = 0;
        ++battleSerial;
    }
    static int32_t get_BattleSerial() { return battleSerial; }
    // Counts what can give the sweeps after an action work: a battler
    // falling or coming back (a fallen releaser's buffs are spent wherever
    // they are held), a buff placed that may be spent, a battler placed on
    // or taken off a formation, formations coming onto the field. A sweep
    // that finds the count as it last began has nothing to do.
    static void NoteSweepChange() { ++sweepChanges; }
    static uint32_t get_SweepChanges() { return sweepChanges; }

    // The elements at start, start + 1, ... below both the count and end.
    template <class T>
    static System::Collections::Generic::List<T>* Slice(System::Collections::Generic::List<T>* list, int32_t start,
                                                        int32_t end)
    {
        auto* result = Kelto::New<System::Collections::Generic::List<T>>();
        for (int32_t i = start < 0 ? 0 : start; i < list->get_Count() && i < end; ++i)
            result->Add(list->get_Item(i));
        return result;
    }
    // count elements at distinct indexes, in draw order (RandomIntArray over
    // the list's indexes, drawn now).
    template <class T>
    static System::Collections::Generic::List<T>* RandomExtract(System::Collections::Generic::List<T>* list,
                                                                int32_t count)
    {
        return Pick(list, RandomIntArray(0, list->get_Count(), count));
    }
    // count elements, an index drawn for each, repeats allowed.
    template <class T>
    static System::Collections::Generic::List<T>* RandomExtractRep(System::Collections::Generic::List<T>* list,
                                                                   int32_t count)
    {
        return Pick(list, RandomIntArrayRep(0, list->get_Count(), count));
    }

    KELTO_STATIC_MEMBER(basal::JRandom*, random);
    KELTO_STATIC_MEMBER(int32_t, battleBuffID);
    KELTO_STATIC_MEMBER(int32_t, battleSerial);
    KELTO_STATIC_MEMBER(uint32_t, sweepChanges);
    KELTO_STATIC_MEMBER(basal::Area*, formationArea);

private:
    template <class T>
    static System::Collections::Generic::List<T>* Pick(System::Collections::Generic::List<T>* list,
                                                       Kelto::Array<int32_t>* indexes)
    {
        auto* result = Kelto::New<System::Collections::Generic::List<T>>(indexes->m_Length);
        for (int32_t i = 0; i < indexes->m_Length; ++i)
            result->Add(list->get_Item((*indexes)[i]));
        return result;
    }
};

class Camps : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The own camp for a skill aimed at its own side, the other camp for any
    // other target.
    KELTO_METHOD_DECL(static Camp, GetTargetCamp, (Camp own, skill::SkillTarget target))
    {
        return target == skill::SkillTarget::SELF ? own : GetEnemyCamp(own);
    }
    KELTO_METHOD_DECL(static Camp, GetEnemyCamp, (Camp camp))
    {
        return camp == Camp::ATTACK ? Camp::DEFEND : Camp::ATTACK;
    }
    KELTO_METHOD_DECL(static Camp, GetHostile, (Camp camp)) { return GetEnemyCamp(camp); }
    KELTO_METHOD_DECL(static int32_t, GetAttackPriority, (Camp camp)) { return camp == Camp::ATTACK ? 1 : 0; }
};

// The flow of a battle type is made beside the flows, in the stage library
// (StagedBattle::CreateBattleFlow): the simulation lies below the stage and
// cannot name its flows.
class BattleTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Arena and guild-war battles choose skills automatically from the start.
    KELTO_METHOD_DECL(static bool, GetDefaultAutoBattleState, (BattleType type))
    {
        return type == BattleType::COLOSSEO || type == BattleType::UNION_WAR;
    }
};
}  // namespace vask::zuv::battle
