// The positions a skill or a buff covers around an aimed position, by range:
// the aimed position first, then the range's offsets row by row, columns left
// to right. Positions are not checked against the grid here.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::skill
{
class SkillRanges : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Positions = System::Collections::Generic::List<basal::Position>;
    // KeyNotFoundException for a value that is not one of the six ranges
    // (0, or two or-ed together).
    static Positions* CountTargetPostion(SkillRange range, basal::Position aimed);
    // The same positions in order into out, which holds kMaxPositions;
    // returns their count.
    static constexpr int32_t kMaxPositions = 25;
    static int32_t FillTargetPositions(SkillRange range, basal::Position aimed, basal::Position* out);
};
}  // namespace vask::zuv::skill
