// The base of the request services: an element of the application context
// with no state of its own. A service reaches the server object through the
// context it joined, where start-up keeps the server under its class.
#pragma once

#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/core/AppContext.h"

namespace vask::zuv::basal
{
class ZuvServer;

class Service : public vask::core::AbstractElement
{
    KELTO_CLASS(Service, vask::core::AbstractElement)
public:
    // The key under which the context holds the server object: its class's type.
    static System::Object* ServerKey();
    // The context's server object; NullReferenceException while the service
    // is in no context or the context holds no server.
    ZuvServer* GetServer();
};
}  // namespace vask::zuv::basal
