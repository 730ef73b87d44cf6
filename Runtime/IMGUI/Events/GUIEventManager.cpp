/*
 * Holds input events in arrival order until they are popped or removed, leaving out ignored and
 * context-click events on entry.
 */
#include "Runtime/IMGUI/Events/GUIEventManager.h"

void GUIEventManager::QueueEvent(const InputEvent& event)
{
    if (event.type == InputEvent::kIgnore || event.type == InputEvent::kContextClick)
        return;
    m_Events.push_back(event);
}

bool GUIEventManager::PopEvent(InputEvent& out)
{
    if (m_Events.empty())
        return false;
    // Moved out first, since pop_front destroys the element.
    out = std::move(m_Events.front());
    m_Events.pop_front();
    return true;
}

void GUIEventManager::RemoveEventAtIndex(int index)
{
    // The sign is checked first because a negative index cast to size_t would become huge.
    if (index < 0 || size_t(index) >= m_Events.size())
        return;
    m_Events.erase(m_Events.begin() + index);
}

GUIEventManager& GetGUIEventManager()
{
    static GUIEventManager manager;
    return manager;
}

namespace
{
bool gGUIMouseUsed = false;
}

bool GetGUIMouseUsed()
{
    return gGUIMouseUsed;
}

void SetGUIMouseUsed(bool used)
{
    gGUIMouseUsed = used;
}
