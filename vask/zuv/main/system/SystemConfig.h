// The first configuration of every context: it sets the build's access
// server and channel, has the asset storage read its files, registers the
// envelopes and every message class, makes the game server's client and
// server object, and adds the standing elements to the container in their
// update order: the server object, the domain manager, the game server's
// services, the access server's service, the view manager. Last it loads the
// audio manager and the sounds of every sound bundle that loads.
//
// The game's entry installs it (Install) before GameInitiator::Init, with
// who the player is for the login and how to make the access service.
#pragma once

#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/fiber/Config.h"

namespace vask::zuv::basal
{
class DefaultCheckKeyCreater;
class Service;
}  // namespace vask::zuv::basal

namespace vask::zuv::main
{
class SystemConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    using ServiceFactory = Kelto::Delegate<basal::Service*()>;
    // This build's distribution channel.
    static constexpr int32_t CURRENT_CHANNEL = 11;

    // identity: a LoginIdentity. ArgumentNullException for a missing one.
    static void Install(System::Object* identity, ServiceFactory* accessService);

    void Ctor();
    KELTO_METHOD_DECL(Steps*, ConfigOtherAsync, ()) override;
    KELTO_METHOD_DECL(Kelto::Enumerator, DoConfigOther, ());

    KELTO_MEMBER(basal::DefaultCheckKeyCreater*, checkKeyCreater);
    KELTO_STATIC_MEMBER(System::Object*, loginIdentity);
    KELTO_STATIC_MEMBER(ServiceFactory*, accessServiceFactory);

private:
    void RegisterMessages();
    void AddServer();
};
}  // namespace vask::zuv::main
