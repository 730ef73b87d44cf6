// The animator's recorder: copies of its working memory, one per recorded
// step with the step's time, in a ring of a set capacity, and the search
// for the frame that covers a playback time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/cobrel/generic/Memory.h"

namespace cobrel
{
namespace animation
{
struct AvatarMemory;
}
}  // namespace cobrel

class AvatarPlayback
{
public:
    struct Frame
    {
        cobrel::animation::AvatarMemory* memory = nullptr;
        size_t size = 0;
        float time = 0.0f;
    };

    explicit AvatarPlayback(MemLabelId label) : m_Allocator(label) {}
    ~AvatarPlayback() { Clear(); }
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;

    // -1 keeps no frame storage (recording fails); 0 keeps every frame
    // recorded, in order, instead of a ring. Drops what was recorded.
    void Init(int32_t frameCapacity);
    int32_t GetFrameCapacity() const { return m_FrameCapacity; }

    // Stores a copy of the memory as the next frame (a failed copy leaves a
    // null frame); false when no frame storage exists.
    bool RecordFrame(float time, cobrel::animation::AvatarMemory& memory);
    // The frame before the first one later than time (the oldest when even
    // that is later, the newest when none is); null when nothing is
    // recorded.
    const Frame* PlayFrame(float time);
    float CursorTime() const;
    float StopTime() const;
    int32_t GetStartIndex() const { return m_StartIndex; }
    int32_t GetStopIndex() const { return m_StopIndex; }
    int32_t GetCursorIndex() const { return m_CursorIndex; }
    const Frame& GetFrame(int32_t index) const { return m_Frames[size_t(index)]; }
    void Clear();

private:
    int32_t Next(int32_t index) const { return m_FrameCapacity > 0 && index + 1 >= m_FrameCapacity ? 0 : index + 1; }

    std::vector<Frame> m_Frames;
    int32_t m_FrameCapacity = -1;
    int32_t m_StartIndex = -1;
    int32_t m_StopIndex = -1;
    int32_t m_CursorIndex = -1;
    cobrel::memory::CobrelAllocator m_Allocator;
};
