/*
 * Finds the server object through the application context the service belongs to, and raises when
 * there is none.
 */
#include "vask/zuv/basal/server/Service.h"

#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/zuv/basal/server/ZuvServer.h"

namespace vask::zuv::basal
{
System::Object* Service::ServerKey()
{
    return System::TypeOfClass(Kelto::ClassOf<ZuvServer>());
}

ZuvServer* Service::GetServer()
{
    // A null context, or one that is not an AppContext, gives a null owner and ends in the same
    // exception as a missing server.
    auto* owner = dynamic_cast<vask::core::AppContext*>(static_cast<System::Object*>(context));
    ZuvServer* server = owner != nullptr ? owner->GetElement<ZuvServer>(ServerKey()) : nullptr;
    if (server == nullptr)
        Kelto::Raise<System::NullReferenceException>("There is no server object to send the request with.");
    return server;
}
}  // namespace vask::zuv::basal

KELTO_DEFINE_CLASS(vask::zuv::basal::Service, ::Kelto::kGameAssembly, "vask.zuv.basal", "Service") {}
