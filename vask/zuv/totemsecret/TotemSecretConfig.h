// The totem module's configuration: its event handler, its rows and owner
// (made on a worker while the pipeline waits), its operation handler and the
// totem screen.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::totemsecret
{
class TotemSecretAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The totem screen and its rule pop-up; the screen's prefab is named alike.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, TOTEMSECRET_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, TOTEMSECRET_ICON, ;)
};

class TotemSecretConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    // The totem rows into the registry (a table that cannot be read is
    // logged), then TotemSecretOwner registered.
    static void LoadDomains(DomainPhase::Registration* registration);
};
}  // namespace vask::zuv::totemsecret
