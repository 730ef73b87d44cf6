#include "vask/zuv/basal/domain/BasePlayer.h"

#include "vask/zuv/basal/domain/DomainHost.h"

namespace vask::zuv::basal::domain
{
bool BasePlayer::IsMyself()
{
    return PlayerID == DomainHost::GetPlayerID();
}
}  // namespace vask::zuv::basal::domain

KELTO_DEFINE(vask::zuv::basal::domain::BasePlayer)
