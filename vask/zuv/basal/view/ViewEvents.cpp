/*
 * Builds the view events and hands out one shared set of them, made by the first call of
 * get_Instance, so that whoever triggers an event and whoever listens to it meet on the same
 * objects.
 */
#include "vask/zuv/basal/view/ViewEvents.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/view/View.h"

namespace vask::zuv::basal
{
void ViewEvents::Ctor()
{
    onOpen = Kelto::New<ArgsEvent>(Kelto::Str("ViewEvents.onOpen"));
    onOpened = Kelto::New<ArgsEvent>(Kelto::Str("ViewEvents.onOpened"));
    onClose = Kelto::New<ArgsEvent>(Kelto::Str("ViewEvents.onClose"));
    onClosed = Kelto::New<ArgsEvent>(Kelto::Str("ViewEvents.onClosed"));
    onViewRootLoaded = Kelto::New<ArgsEvent>(Kelto::Str("ViewEvents.onViewRootLoaded"));
    onSleep = Kelto::New<SleepEvent>(Kelto::Str("ViewEvents.onSleep"));
    onSleeped = Kelto::New<SleepedEvent>(Kelto::Str("ViewEvents.onSleeped"));
    onWakeUped = Kelto::New<WakeEvent>(Kelto::Str("ViewEvents.onWakeUped"));
}

ViewEvents* ViewEvents::get_Instance()
{
    // Later calls find the set in the static field and return it, so listeners added earlier stay
    // attached.
    if (instance == nullptr)
        instance = Kelto::New<ViewEvents>();
    return instance;
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::ViewEventArgs)
KELTO_DEFINE(vask::zuv::basal::ViewSleepArgs)
KELTO_DEFINE(vask::zuv::basal::ViewWakeUpedArgs)
KELTO_DEFINE(vask::zuv::basal::ViewEvents)
