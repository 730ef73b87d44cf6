// The ware module's configuration and reactions: its event handler, its
// rows and selection owners (made on a worker while the pipeline waits), its
// operation handler and its six screens; the main city's ware menu entry opens the ware screen,
// and each opened ware screen is placed under the interface (the pop-ups as
// box panels). The menu click comes through the main city's events.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/DomainPhase.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::ware
{
class WareAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The ware screens' bundle; the ware screen's prefab is named alike.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, WARE, ;)
};

class WareConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    // The ware, fetter and ware-set rows into the registry (a table that
    // cannot be read is logged), then WareOneKeyStrengthenResult and
    // WareMaterialStore registered.
    static void LoadDomains(DomainPhase::Registration* registration);
    // The six screens in order; the fetter panel and the wear box without
    // the shared background.
    static void RegisterViews(basal::ViewManager* views);
};

class WareEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    // The main city's menu entry of the wares.
    static constexpr int32_t kWareMenu = 1;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using MenuEvent = manor::ManorEvents::E<manor::ManorMenuArgs*>::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ManorMenuClickHandler, (int32_t menuType));
    // The main city's onManorMenuClick.
    KELTO_METHOD_DECL(void, OnManorMenuEvent, (MenuEvent* info));
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo* info));
};
}  // namespace vask::zuv::ware
