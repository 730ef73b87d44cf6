// The main city's configuration: its event handler, which listens to
// nothing of its own (the feature modules answer the city's clicks), and
// the domain of the timed menu entries, registered on a worker while the
// pipeline waits. A configuration run (each start of the game, a logout's
// included) registers a new, empty one.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"
#include "vask/zuv/context/ZuvEventHandler.h"

namespace vask::zuv::manor
{
// The city's two bundles: the scene's and its interface's.
class ManorAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static System::String*, get_BASIC, ());
    KELTO_METHOD_DECL(static System::String*, get_UI, ());
};

class ManorEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
};

class ManorConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;

    static void LoadDomains(DomainPhase::Registration* registration);
};
}  // namespace vask::zuv::manor
