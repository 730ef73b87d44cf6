// The shop module's configuration: its event handler, its domains and
// tables (made on a worker while the pipeline waits, registered on the main
// thread), its operation handler and its two views.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::shop
{
class ShopAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The shop screen's bundle, whose prefab is named alike (the buy dialog
    // is a further prefab in it), and the auto-sell panel's, named alike too.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, SHOP_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, SHOP_AUTO_SELL_PANEL, ;)
};

class ExchangeAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, EXCHANGE, ;)
};

class ShopConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    // The domain phase's work, in order, each step logged: ShopOwner
    // registered, ShopModelOwner made (it loads the shop table) and
    // registered, the shop-goods rows loaded into the registry, and the
    // shop keeper's lines handed to the owner. A shop table that cannot be
    // read raises (the phase fails); the other two are logged and skipped.
    static void LoadDomains(DomainPhase::Registration* registration);
    static void RegisterViews(basal::ViewManager* views);
    // The goods rows' exchange ways read their shop type here: its tab
    // caption and the exchange screen's parameter (done with the event handler).
    static void InstallGainWays();
    // The shops' building shows and hides go to the main city's
    // onShowBuilding and onUnShowBuilding (done with the event handler).
    static void InstallBuildings();
};
}  // namespace vask::zuv::shop
