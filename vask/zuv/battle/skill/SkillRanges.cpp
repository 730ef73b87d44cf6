#include "vask/zuv/battle/skill/SkillRanges.h"

#include <string>

#include "Runtime/Kelto/System/CorlibClasses.h"

namespace vask::zuv::skill
{
namespace
{
// Each range as a mask of 5 rows by 3 columns (5 by 5 for ALL), top row
// first: a marked cell at row i and column j is the offset (i - 2, j - 1),
// or (i - 2, j - 2) in the wide mask. The centre is never added.
struct RangeMask
{
    SkillRange range;
    int32_t columns;
    const char* rows[5];
};
constexpr RangeMask kMasks[] = {
    {SkillRange::SINGLE, 3, {"000", "000", "010", "000", "000"}},
    {SkillRange::HORIZONTAL, 3, {"010", "010", "010", "010", "010"}},
    {SkillRange::VERTICAL, 3, {"000", "000", "111", "000", "000"}},
    {SkillRange::PLUS, 3, {"010", "010", "111", "010", "010"}},
    {SkillRange::ALL, 5, {"11111", "11111", "11111", "11111", "11111"}},
    {SkillRange::SHORT_PLUS, 3, {"000", "010", "111", "010", "000"}},
};

// Each mask's offsets in the order its rows list them, read once.
struct RangeOffsets
{
    SkillRange range;
    int32_t count;
    basal::Position offsets[SkillRanges::kMaxPositions - 1];
};
struct OffsetTable
{
    RangeOffsets ranges[sizeof(kMasks) / sizeof(kMasks[0])];
};

const OffsetTable& Offsets()
{
    static const OffsetTable table = [] {
        OffsetTable t{};
        int32_t r = 0;
        for (const RangeMask& mask : kMasks)
        {
            RangeOffsets& each = t.ranges[r++];
            each.range = mask.range;
            const int32_t centre = mask.columns / 2;
            for (int32_t i = 0; i < 5; ++i)
                for (int32_t j = 0; j < mask.columns; ++j)
                    if (mask.rows[i][j] == '1' && !(i == 2 && j == centre))
                        each.offsets[each.count++] = basal::Position::Get(i - 2, j - centre);
        }
        return t;
    }();
    return table;
}
}  // namespace

int32_t SkillRanges::FillTargetPositions(SkillRange range, basal::Position aimed, basal::Position* out)
{
    for (const RangeOffsets& each : Offsets().ranges)
    {
        if (each.range != range)
            continue;
        out[0] = aimed;
        for (int32_t i = 0; i < each.count; ++i)
            out[i + 1] = aimed + each.offsets[i];
        return each.count + 1;
    }
    Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("No skill range has the value " +
                                                                      std::to_string(static_cast<int32_t>(range)));
}

SkillRanges::Positions* SkillRanges::CountTargetPostion(SkillRange range, basal::Position aimed)
{
    basal::Position cells[kMaxPositions];
    const int32_t count = FillTargetPositions(range, aimed, cells);
    auto* positions = Kelto::New<Positions>();
    for (int32_t i = 0; i < count; ++i)
        positions->Add(cells[i]);
    return positions;
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::SkillRanges)
