/*
 * Keeps copies of an animator's working memory and finds the one for a playback time. RecordFrame
 * writes after the cursor, not after the newest frame, and PlayFrame moves that cursor, so playing
 * back changes where the next recording lands. A start index of -1 means that nothing is recorded.
 */
#include "Runtime/Animation/AvatarPlayback.h"

#include "Runtime/cobrel/animation/AnimatorMemory.h"

void AvatarPlayback::Init(int32_t frameCapacity)
{
    Clear();
    m_FrameCapacity = frameCapacity < 0 ? -1 : frameCapacity;
    if (m_FrameCapacity > 0)
        m_Frames.resize(size_t(m_FrameCapacity));
}

bool AvatarPlayback::RecordFrame(float time, cobrel::animation::AvatarMemory& memory)
{
    if (m_FrameCapacity < 0)
        return false;
    size_t size = 0;
    cobrel::animation::AvatarMemory* copy = CopyBlob(memory, m_Allocator, size);
    // With capacity 3 and all slots full, a cursor at 2 gives write 0. That is also the start, so
    // the start moves to 1 and the stop becomes 0.
    const int32_t write = m_CursorIndex < 0 ? 0 : Next(m_CursorIndex);
    m_CursorIndex = write;
    // A full ring overwrites its oldest frame.
    if (m_StartIndex == -1 || m_StartIndex == write)
        m_StartIndex = m_StartIndex == -1 ? 0 : Next(m_StartIndex);
    m_StopIndex = write;
    // Unbounded, a step past the newest frame appends; after playing back to
    // an older one, the next frame replaces the one after it, as in a ring.
    if (size_t(write) == m_Frames.size())
    {
        m_Frames.push_back(Frame{copy, size, time});
        return true;
    }
    Frame& slot = m_Frames[size_t(write)];
    if (slot.memory != nullptr)
        m_Allocator.Deallocate(slot.memory);
    slot = Frame{copy, size, time};
    return true;
}

const AvatarPlayback::Frame* AvatarPlayback::PlayFrame(float time)
{
    if (m_StartIndex == -1)
        return nullptr;
    int32_t result = m_StopIndex;
    // Relies on times rising from start to stop. For times 1, 2 and 3, a request for 2.5 stops at
    // the third frame and returns the second.
    for (int32_t i = m_StartIndex, previous = -1;; previous = i, i = Next(i))
    {
        if (m_Frames[size_t(i)].time > time)
        {
            result = previous == -1 ? i : previous;
            break;
        }
        if (i == m_StopIndex)
            break;
    }
    m_CursorIndex = result;
    // The pointer leads into m_Frames, so a later append or Clear can invalidate it.
    return &m_Frames[size_t(result)];
}

float AvatarPlayback::CursorTime() const
{
    return m_CursorIndex == -1 ? -1.0f : m_Frames[size_t(m_CursorIndex)].time;
}

float AvatarPlayback::StopTime() const
{
    return m_StopIndex == -1 ? -1.0f : m_Frames[size_t(m_StopIndex)].time;
}

void AvatarPlayback::Clear()
{
    for (Frame& frame : m_Frames)
        if (frame.memory != nullptr)
            m_Allocator.Deallocate(frame.memory);
    m_Frames.clear();
    if (m_FrameCapacity > 0)
        m_Frames.resize(size_t(m_FrameCapacity));
    m_StartIndex = m_StopIndex = m_CursorIndex = -1;
}
