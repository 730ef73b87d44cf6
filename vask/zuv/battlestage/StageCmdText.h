// How the stage's commands write what they carry into their log lines.
#pragma once

#include <string>

#include "vask/zuv/battle/BattlerMark.h"

namespace vask::zuv::battlestage
{
inline std::string MarkText(battle::BattlerMark mark)
{
    return "mark=" + std::to_string(mark.get_BattlerID());
}
}  // namespace vask::zuv::battlestage
