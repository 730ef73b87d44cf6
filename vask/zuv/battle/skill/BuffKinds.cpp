// The buff kinds the buff types build.
#include "vask/zuv/battle/skill/BuffType.h"

#include <string>

#include "vask/zuv/util/Enums.h"

namespace vask::zuv::skill
{
battle::BattleBuff* CreateBuffOfKind(BuffKind kind)
{
    Kelto::Raise<System::NotImplementedException>("The buff kind " + util::Enums::GetName(kind)->ToUTF8() +
                                                  " is not built yet");
}
}  // namespace vask::zuv::skill
