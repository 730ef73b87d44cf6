// The inventory module's configuration: its event handler, tables,
// domains, operation handler and views. The domain phase loads the goods,
// equipment and equipment-group tables and makes the three domains on a
// worker of the thread pool while the pipeline waits for it, then registers
// them on the main thread. The event handler opens the inventory from the
// main city's backpack entry and places each opened inventory screen under
// the interface.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/DomainPhase.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::package
{
class PackageAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The inventory screens (the inventory screen's prefab is named alike)
    // and the goods icons' atlas.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, PACKAGE_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, PACKAGE_ICON, ;)
};

class PackageConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    // Registers a domain under its key; the domain phase hands what it is
    // given to the context on the main thread once the worker is done.
    using DomainRegistration = DomainPhase::Registration;

    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    // The domain phase's work: the three tables (the goods rows checked once
    // all are in), then PackagesGoods, GoodsOwner and SellGoodsOwner
    // registered, and demands of goods counted against the inventory. A
    // table that cannot be read is logged by its loader; the domains are
    // registered all the same.
    static void LoadDomains(DomainRegistration* registration);
    // The module's views, registered with the manager.
    static void RegisterViews(basal::ViewManager* views);
};

class PackageEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    // The main city's menu entry of the inventory.
    static constexpr int32_t kBackpackMenu = 4;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using MenuEvent = manor::ManorEvents::E<manor::ManorMenuArgs*>::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    // The main city's onManorMenuClick.
    KELTO_METHOD_DECL(void, ManorMenuClickHandler, (MenuEvent * info));
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo * info));
};
}  // namespace vask::zuv::package
