/*
 * Holds the registered events in one list, made at the first Add, which refuses a null item;
 * disposing walks that list and does nothing when no event was registered.
 */
#include "vask/zuv/core/Event.h"

namespace vask::core
{
void EventKeeper::Add(System::Object* item)
{
    if (eventList == nullptr)
        eventList = Kelto::New<System::Collections::Generic::List<System::Object*>>();
    eventList->Add(Kelto::NotNull(item));
}

void EventKeeper::DisposeAll()
{
    if (eventList == nullptr)
        return;
    // The count is read again at each step, so an item that a Dispose registers is disposed in the
    // same walk.
    for (int32_t i = 0; i < eventList->get_Count(); ++i)
        if (auto* disposable = dynamic_cast<System::IDisposable*>(eventList->get_Item(i)))
            disposable->Dispose();
}
}  // namespace vask::core

KELTO_DEFINE(vask::core::EventArgs)
KELTO_DEFINE(vask::core::EventKeeper)
