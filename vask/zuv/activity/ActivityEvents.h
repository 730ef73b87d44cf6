// The activity module's events, each made on first use with its name: the
// announcement, sign-in and opening-gift owners changed (an argument of the
// change), the fund owner and the switch owner changed (an empty argument).
// Any sender.
#pragma once

#include "vask/zuv/core/Event.h"

namespace vask::zuv::activity
{
class ActivityEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The one instance, made on first use.
    static ActivityEvents* get_INS();
    KELTO_STATIC_MEMBER(ActivityEvents*, INS);
};

class ActivityEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<vask::core::EventArgs*, System::Object*>;

    // The context is not used.
    KELTO_METHOD_DECL(static ActivityEvents*, GetActivityEvents, (System::Object*)) { return ActivityEvents::get_INS(); }
    static E* GetOnAnnouncementOwnerChange();
    static E* GetOnSignOwnerChange();
    static E* GetOnOpenGiftOwnerChange();
    static E* GetOnFundOwnerChanged();
    static E* GetOnSwitchOwnerChanged();

    KELTO_STATIC_MEMBER(E*, OnAnnouncementOwnerChange);
    KELTO_STATIC_MEMBER(E*, OnSignOwnerChange);
    KELTO_STATIC_MEMBER(E*, OnOpenGiftOwnerChange);
    KELTO_STATIC_MEMBER(E*, OnFundOwnerChanged);
    KELTO_STATIC_MEMBER(E*, OnSwitchOwnerChanged);
};
}  // namespace vask::zuv::activity
