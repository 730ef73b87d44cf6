/*
 * Converts between grid positions and indexes, and makes the battle's random draws. Both
 * directions of the grid come from one table, with the reverse map built from it at compile time,
 * so the two cannot disagree. The draws share one generator created on first use, so the number of
 * draws a call makes shifts the results that follow it. The array functions check their arguments
 * before they draw, and the Fill forms draw exactly as the allocating ones do.
 */
#include "vask/zuv/battle/BattleUtil.h"

#include <string>
#include <utility>

#include "vask/zuv/battle/BattleFloat.h"
#include "vask/zuv/battle/ZuvBattler.h"

namespace vask::zuv::battle
{
namespace
{
// Rows 0 to 2 of the grid, columns -2 to 1.
constexpr int32_t kIndexMap[3][4] = {{11, 10, 0, 1}, {13, 12, 2, 3}, {15, 14, 4, 5}};
constexpr int32_t kFirstColumn = -2;
// Used in two ways: as the index of a position off the grid, and as the row of an index that has
// no cell.
constexpr int32_t kNoIndex = -1;

struct Cell
{
    int32_t row;
    int32_t col;
};

// Index to cell, built from the table; indexes without a cell keep row -1.
struct IndexCells
{
    Cell cells[16];
    constexpr IndexCells() : cells()
    {
        // A zeroed cell would read as row 0, column 0, which is the origin, so the unused indexes
        // 6 to 9 need an impossible row instead.
        for (auto& c : cells)
            c = Cell{kNoIndex, 0};
        // Inverts the table: 13 stands at r = 1, c = 0, so cells[13] becomes row 1, column 0 +
        // (-2) = -2.
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 4; ++c)
                cells[kIndexMap[r][c]] = Cell{r, c + kFirstColumn};
    }
};
constexpr IndexCells kIndexCells;

int32_t IndexAt(Position p)
{
    if (p.row < 0 || p.row > 2 || p.col < kFirstColumn || p.col > kFirstColumn + 3)
        return kNoIndex;
    // The shift makes the column an array offset: row 1, column 1 reads kIndexMap[1][3], which is
    // 3.
    return kIndexMap[p.row][p.col - kFirstColumn];
}

void CheckRange(int32_t min, int32_t max, int32_t count)
{
    if (count <= 0)
        Kelto::Raise<System::ArgumentException>("A random array needs a positive count, not " + std::to_string(count));
    if (min >= max)
        Kelto::Raise<System::ArgumentException>("A random array needs min below max, not " + std::to_string(min) +
                                                " and " + std::to_string(max));
}

// A count equal to the width of the range is allowed and gives a permutation of it: 3 values from
// [0, 3) pass, 4 raise. The subtraction is done in 64 bits because a range such as -1 to
// 2147483647 is wider than int32_t can hold.
void CheckDistinct(int32_t min, int32_t max, int32_t count)
{
    CheckRange(min, max, count);
    // Past max - min distinct values the draw for the next slot never ends.
    if (static_cast<int64_t>(count) > static_cast<int64_t>(max) - min)
        Kelto::Raise<System::ArgumentException>("A random array of " + std::to_string(count) +
                                                " distinct values needs that many in its range");
}

// Each slot drawn until it differs from those before it.
void DrawDistinct(int32_t min, int32_t max, int32_t count, int32_t* out)
{
    basal::JRandom* r = BattleUtil::get_Random();
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t v = 0;
        bool taken = true;
        while (taken)
        {
            // A repeated value costs an extra draw. For three values of [0, 3), the draws 2, 2, 0,
            // 1 fill the slots with 2, 0, 1 and move the generator on by four. Another way of
            // picking distinct values would change replays from the same seed.
            v = r->NextInt(min, max);
            taken = false;
            for (int32_t j = 0; j < i && !taken; ++j)
                taken = out[j] == v;
        }
        out[i] = v;
    }
}

// Makes exactly one NextInt call for each slot, unlike DrawDistinct, whose number of calls depends
// on the values drawn.
void DrawRepeats(int32_t min, int32_t max, int32_t count, int32_t* out)
{
    basal::JRandom* r = BattleUtil::get_Random();
    for (int32_t i = 0; i < count; ++i)
        out[i] = r->NextInt(min, max);
}
}  // namespace

int32_t BattleUtil::ToIndex(Position position)
{
    const int32_t index = IndexAt(position);
    if (index == kNoIndex)
        Kelto::Raise<System::Collections::Generic::KeyNotFoundException>(
            "No position index at row " + std::to_string(position.row) + ", column " + std::to_string(position.col));
    return index;
}

bool BattleUtil::HasPosition(int32_t index)
{
    // The bounds are tested first, so an index outside 0 to 15 never reaches the array.
    return index >= 0 && index < 16 && kIndexCells.cells[index].row != kNoIndex;
}

Position BattleUtil::Index2Position(int32_t index)
{
    if (!HasPosition(index))
        Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("No grid position for the index " +
                                                                         std::to_string(index));
    return Position::Get(kIndexCells.cells[index].row, kIndexCells.cells[index].col);
}

// Built once and then shared, so callers all get the same object. Its extent has to agree with
// InFormationArea, which tests the same rows and columns with its own numbers.
basal::Area* BattleUtil::get_FORMATION_AREA()
{
    if (formationArea == nullptr)
        formationArea = basal::Area::Create(0, -1, 3, 3);
    return formationArea;
}

float BattleUtil::PCT2Float(int32_t value)
{
    return detail::Pct(value);
}

basal::JRandom* BattleUtil::get_Random()
{
    if (random == nullptr)
        random = Kelto::New<basal::JRandom>();
    return random;
}

// Reseeds the existing generator and does not replace it, so a pointer from get_Random stays
// current. A seed above the signed 64-bit maximum arrives as a negative number.
void BattleUtil::SetRandomSeed(uint64_t seed)
{
    get_Random()->SetSeed(static_cast<int64_t>(seed));
}

bool BattleUtil::ProJudge(int32_t chance)
{
    if (chance <= 0)
        return false;
    // The draw runs from 0 to 9999, so a chance of 2500 succeeds on 0 to 2499, a quarter of the
    // values.
    return get_Random()->NextInt(10000) < chance;
}

// Draws unconditionally, so comparing its result with a chance is no substitute for ProJudge: at a
// chance of 0 that would use up a draw ProJudge does not make.
int32_t BattleUtil::RandomPro()
{
    return get_Random()->NextInt(10000);
}

Kelto::Array<int32_t>* BattleUtil::RandomIntArray(int32_t min, int32_t max, int32_t count)
{
    // Checked before the array is made, so a zero or negative count is never used as a length.
    CheckDistinct(min, max, count);
    auto* values = Kelto::Array<int32_t>::New(count);
    DrawDistinct(min, max, count, values->Elements());
    return values;
}

// Same checks and same draws as RandomIntArray, without allocating an array, so exchanging one for
// the other keeps a replay intact.
void BattleUtil::FillRandomIntArray(int32_t min, int32_t max, int32_t count, int32_t* out)
{
    CheckDistinct(min, max, count);
    DrawDistinct(min, max, count, out);
}

Kelto::Array<int32_t>* BattleUtil::RandomIntArrayRep(int32_t min, int32_t max, int32_t count)
{
    CheckRange(min, max, count);
    auto* values = Kelto::Array<int32_t>::New(count);
    DrawRepeats(min, max, count, values->Elements());
    return values;
}

void BattleUtil::FillRandomIntArrayRep(int32_t min, int32_t max, int32_t count, int32_t* out)
{
    CheckRange(min, max, count);
    DrawRepeats(min, max, count, out);
}

System::String* BattleUtil::GetBattlerDebugText(ZuvBattler* battler)
{
    ZuvBattler* b = Kelto::NotNull(battler);
    // The order here is the order of the lines in the text, and each label is printed as written.
    const std::pair<const char*, int32_t> values[] = {
        {"HP", b->get_HP()},
        {"MaxHP", b->get_MaxHP()},
        {"LowestHP", b->get_LowestHP()},
        {"MP", b->get_MP()},
        {"MaxMP", b->get_MaxMP()},
        {"Attack", b->get_Attack()},
        {"PhyDefend", b->get_PhyDefend()},
        {"MagDefend", b->get_MagDefend()},
        {"AttackSpeed", b->get_AttackSpeed()},
        {"Crit", b->get_Crit()},
        {"CritDamage", b->get_CritDamage()},
        {"CritDamagePct", b->get_CritDamagePct()},
        {"Decrit", b->get_Decrit()},
        {"Hit", b->get_Hit()},
        {"Avoid", b->get_Avoid()},
        {"Block", b->get_Block()},
        {"Strike", b->get_Strike()},
        {"Stab", b->get_Stab()},
        {"Cure", b->get_Cure()},
        {"BeCure", b->get_BeCure()},
        {"DamageIncPct", b->get_DamageIncPct()},
        {"DamageRedPct", b->get_DamageRedPct()},
        {"DamageInc", b->get_DamageInc()},
        {"DamageRed", b->get_DamageRed()},
        {"HPRevert", b->get_HPRevert()},
        {"MPRevert", b->get_MPRevert()},
        {"phyDamIncPct", b->get_PhyDamIncPct()},
        {"magDamIncPct", b->get_MagDamIncPct()},
        {"phyDamRedPct", b->get_PhyDamRedPct()},
        {"magDamRedPct", b->get_MagDamRedPct()},
        {"phyDamInc", b->get_PhyDamInc()},
        {"magDamInc", b->get_MagDamInc()},
        {"phyDamRed", b->get_PhyDamRed()},
        {"magDamRed", b->get_MagDamRed()},
        {"MPRevertRound", b->get_MPRevertRound()},
    };
    System::String* name = b->name;
    // A battler without a name gets an empty name line, so the number of lines stays the same.
    std::string text = "itemID: " + std::to_string(b->itemID) + "\nname: " + (name != nullptr ? name->ToUTF8() : "");
    for (const auto& [key, value] : values)
        text += std::string("\n") + key + ": " + std::to_string(value);
    return Kelto::Str(text);
}
}  // namespace vask::zuv::battle

// Camps and BattleTypes have their method bodies in the header and need only these lines here.
KELTO_DEFINE(vask::zuv::battle::BattleUtil)
KELTO_DEFINE(vask::zuv::battle::Camps)
KELTO_DEFINE(vask::zuv::battle::BattleTypes)
