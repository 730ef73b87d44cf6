// The guild module's configuration: the guild's domains made on a worker
// while the pipeline waits (UnionDomains), the guild's event handler, the
// guild's and the war's reply handlers with the alteration block's two war
// steps, and the four guild views; the guild's three bundles.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::union_
{
class UnionAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The guild screens and boxes.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, UNION_PANEL, ;)
    // The activity explanation box.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, UNION_ACTIVITY, ;)
    // The guild war's screen.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, UNION_WAR, ;)
};

class UnionConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    static void RegisterViews(basal::ViewManager* views);
};
}  // namespace vask::zuv::union_
