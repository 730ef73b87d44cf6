/*
 * Finds a snapshot fighter's row by ItemID and asks that row for the avatar, keeping neither.
 */
#include "vask/zuv/basal/rows/FighterFormation.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/FighterModel.h"

namespace vask::zuv::fighter
{
FighterModel* FighterInfo::get_Model()
{
    return basal::domain::DomainUtil::GetModel<FighterModel>(ItemID);
}

System::String* FighterInfo::GetAvatarID()
{
    // The quality reported in the snapshot decides, not the row's GetQuality.
    return get_Model()->GetAvatarID(FighterQuality);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterInfo)
KELTO_DEFINE(vask::zuv::fighter::FighterFormation)
