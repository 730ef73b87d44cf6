#include "LudraUI/EventSystems/EventTrigger.h"

#include "LudraEngine/Attributes.h"
#include "LudraUI/UI/Core/StoredValues.h"

namespace LudraEngine::EventSystems
{
System::Object* EventTrigger::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Event/Event Trigger"));
}

void EventTrigger::Entry::OnAfterDeserialize()
{
    eventID = UI::StoredEnumOrDefault(eventID, kEventTypeCount, EventTriggerType::PointerClick, "EventTrigger.Entry",
                                      "eventID");
}

void EventTrigger::Execute(EventTriggerType id, BaseEventData* eventData)
{
    if (delegates == nullptr)
        return;
    const int32_t count = delegates->get_Count();
    for (int32_t i = 0; i < count && i < delegates->get_Count(); ++i)
    {
        Entry* entry = delegates->get_Item(i);
        if (entry != nullptr && entry->eventID == id && entry->callback != nullptr)
            entry->callback->Invoke(eventData);
    }
}

KELTO_DEFINE_ENUM(EventTriggerType, kKeltoAssembly, "LudraEngine.EventSystems", "EventTriggerType")
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE_IN(LudraEngine::EventSystems::EventTrigger::TriggerEvent, LudraEngine::EventSystems::kKeltoAssembly,
                "LudraEngine.EventSystems", "EventTrigger/TriggerEvent")
KELTO_DEFINE_IN(LudraEngine::EventSystems::EventTrigger::Entry, LudraEngine::EventSystems::kKeltoAssembly,
                "LudraEngine.EventSystems", "EventTrigger/Entry")
KELTO_DEFINE(LudraEngine::EventSystems::EventTrigger)
