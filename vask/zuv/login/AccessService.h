// The access server's request service, which the login road uses before any
// game server is chosen (platform token, entries, games token). Its requests
// come with the login road; until then it is the service the system
// configuration adds after the game server's services, so that it is found by
// type like them.
#pragma once

#include "vask/zuv/basal/Service.h"

namespace vask::zuv::login
{
class AccessService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static AccessService* Create() { return Kelto::New<AccessService>(); }
};
}  // namespace vask::zuv::login
