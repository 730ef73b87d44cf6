// The GUI event queue: input events queued during the frame, oldest first,
// dispatched to the GUI and popped by scripts, emptied at the end of the frame.
#pragma once

#include <deque>

#include "Runtime/IMGUI/Events/InputEvent.h"

class GUIEventManager
{
public:
    // Appends a copy; Ignore and ContextClick events are dropped.
    void QueueEvent(const InputEvent& event);
    // False when empty; else the oldest event is copied out and removed.
    bool PopEvent(InputEvent& out);
    int GetEventCount() const { return int(m_Events.size()); }
    // The i-th oldest; i must be below the count.
    const InputEvent& GetEventAtIndex(int index) const { return m_Events[size_t(index)]; }
    // Keeps the order of the others; an index out of range changes nothing.
    void RemoveEventAtIndex(int index);
    void ClearEvents() { m_Events.clear(); }

private:
    std::deque<InputEvent> m_Events;
};

// The process's queue.
GUIEventManager& GetGUIEventManager();

// Whether the immediate-mode GUI took the mouse this frame: the GUI sets it
// as it handles the frame's events, and the frame's mouse events then hit
// nothing (their objects still hear exit and release).
bool GetGUIMouseUsed();
void SetGUIMouseUsed(bool used);
