// The totem module's operation handler: a successful list reply, to the
// list request or to giving up, replaces every totem of the owner; a failed
// reply changes nothing.
#pragma once

#include "vask/dto/TotemSecretDTO.h"
#include "vask/zuv/basal/server/SOHandler.h"

namespace vask::zuv::totemsecret
{
class TotemSecretInfo;

class TotemSecretSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    KELTO_METHOD_DECL(void, GetTotemSecretInfoHandler, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(TotemSecretInfo*, SetTotemSecretInfo, (dto::TotemSecretDTO* record));
};
}  // namespace vask::zuv::totemsecret
