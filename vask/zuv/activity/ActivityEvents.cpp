/*
 * Creates the module's events lazily and hands out the same object on each later call, so those
 * who add handlers and those who trigger meet on one event whichever comes first.
 */
#include "vask/zuv/activity/ActivityEvents.h"

#include "vask/zuv/activity/ZuvActivityLiterals.h"

namespace vask::zuv::activity
{
namespace L = LudraLiterals;

ActivityEvents* ActivityEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<ActivityEvents>();
    return INS;
}

namespace
{
// Held is taken by reference because the new event must land in the static field itself; with a
// copy, each call would make another event and earlier handlers would be lost.
template <class Held>
ActivityEventsEx::E* Made(Held& held, const char* name)
{
    if (held == nullptr)
        held = Kelto::New<ActivityEventsEx::E>(Kelto::Str(name));
    return held;
}
}  // namespace

// The index ties this event to its name's position in kActivityEventNames; reordering that table
// renames the events.
ActivityEventsEx::E* ActivityEventsEx::GetOnAnnouncementOwnerChange()
{
    return Made(OnAnnouncementOwnerChange, L::kActivityEventNames[0]);
}

ActivityEventsEx::E* ActivityEventsEx::GetOnSignOwnerChange()
{
    return Made(OnSignOwnerChange, L::kActivityEventNames[1]);
}

ActivityEventsEx::E* ActivityEventsEx::GetOnOpenGiftOwnerChange()
{
    return Made(OnOpenGiftOwnerChange, L::kActivityEventNames[2]);
}

ActivityEventsEx::E* ActivityEventsEx::GetOnFundOwnerChanged()
{
    return Made(OnFundOwnerChanged, L::kActivityEventNames[3]);
}

ActivityEventsEx::E* ActivityEventsEx::GetOnSwitchOwnerChanged()
{
    return Made(OnSwitchOwnerChanged, L::kActivityEventNames[4]);
}
}  // namespace vask::zuv::activity

KELTO_DEFINE(vask::zuv::activity::ActivityEvents)
KELTO_DEFINE(vask::zuv::activity::ActivityEventsEx)
