/*
 * Tells whose record this is and which portrait stands in for an unchosen one, both with the help
 * of services installed in DomainHost.
 */
#include "vask/zuv/basal/domain/BasePlayer.h"

#include "vask/zuv/basal/domain/DomainHost.h"

namespace vask::zuv::basal::domain
{
bool BasePlayer::IsMyself()
{
    return PlayerID == DomainHost::GetPlayerID();
}

int32_t BasePlayer::GetHeadID()
{
    if (Head != 0 && Head != -1)
        return Head;
    const int32_t first = DomainHost::GetFirstSysHead(gender);
    return first > 0 ? first : Head;
}
}  // namespace vask::zuv::basal::domain

KELTO_DEFINE(vask::zuv::basal::domain::BasePlayer)
