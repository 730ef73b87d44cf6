// The activity module's reactions: entering the main city may open the hub
// on its announcements (a new announcement, a player above level 9, no
// guide mask) and always asks for the two sign records and the switch list;
// the main city's activity, first-charge and fund menu entries open their
// screens; an opened hub is placed under the interface and, when opened on
// a kind, hands that kind to its tab choice. The menu clicks come through
// the main city's events.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/activity/ActivityTypes.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/core/Event.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace vask::zuv::activity
{
class ActivityEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    // The main city's menu entries.
    static constexpr int32_t kActivityMenu = 5;
    static constexpr int32_t kFirstChargeMenu = 10;
    static constexpr int32_t kFundMenu = 11;
    // Above this level the hub opens by itself on a new announcement.
    static constexpr int32_t kAnnouncementLevel = 9;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using MenuEvent = manor::ManorEvents::E<manor::ManorMenuArgs*>::Info;
    using PlainInfo = vask::core::Event<vask::core::EventArgs*, System::Object*>::Info;
    using TabChoice = Kelto::Delegate<void(ActivityType)>;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ManorMenuHandler, (int32_t menuType));
    // The main city's onManorMenuClick.
    KELTO_METHOD_DECL(void, OnManorMenuEvent, (MenuEvent* info));
    // InvalidCastException for a hub opened with anything but a kind.
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo* info));
    KELTO_METHOD_DECL(void, FirstDramaCompletedHandler, (PlainInfo* info));
    // The sign records of the sign-in and the opening gift, then the
    // switches, without callbacks.
    KELTO_METHOD_DECL(static void, RequestData, ());

    // Set by the hub's controller while it lives.
    static void SetTabChoice(TabChoice* choice) { tabChoice = choice; }
    KELTO_STATIC_MEMBER(TabChoice*, tabChoice);
};
}  // namespace vask::zuv::activity
