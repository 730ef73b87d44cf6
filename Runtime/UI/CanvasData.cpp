/*
 * Ties a canvas's handles and instructions together by index: attaching appends to both arrays and
 * records the positions in the handle, detaching resets the handle. Clearing and destroying detach
 * first, since a handle left attached would go on pointing at the data.
 */
#include "Runtime/UI/CanvasData.h"

#include <cmath>

#include "Runtime/Allocator/AllocatorLabels.h"

namespace UI
{
CanvasData::CanvasData() : handles(kMemRenderer), instructions(kMemRenderer) {}

void AddCanvasRendererToCanvas(CanvasHandle& handle, CanvasData& data)
{
    handle.data = &data;
    // Both sizes are read before the appends, so they are the new entries' positions: with 3
    // instructions and 5 handles present, the handle gets 3 and 5.
    handle.instructionIndex = int32_t(data.instructions.size());
    handle.handleIndex = int32_t(data.handles.size());
    data.instructions.push_back(UIInstruction());
    data.handles.push_back(&handle);
    data.SetChanged();
}

void RemoveCanvasRendererFromCanvas(CanvasHandle& handle, CanvasData& data)
{
    if (handle.data == &data)
    {
        // The slot is nulled, not erased, so the indices held by later handles stay right.
        if (handle.handleIndex >= 0 && size_t(handle.handleIndex) < data.handles.size())
            data.handles[size_t(handle.handleIndex)] = nullptr;
        handle.Detach();
    }
    data.SetChanged();
}

namespace
{
void DetachAll(CanvasData& data)
{
    for (CanvasHandle* handle : data.handles)
    {
        if (handle != nullptr && handle->data == &data)
            handle->Detach();
    }
}
}  // namespace

void ClearCanvasData(CanvasData& data)
{
    DetachAll(data);
    data.handles.resize_uninitialized(0);
    data.instructions.resize_uninitialized(0);
}

Rectf CanvasRectOf(const MinMaxAABB& localBounds, const Matrix4x4f& transform)
{
    AABB moved;
    TransformAABB(AABB(localBounds), transform, moved);
    const auto usable = [](const Vector3f& v) {
        return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z) ? Vector3f::zero : v;
    };
    // A minimum of (NaN, 2, 0) and a maximum of (5, 6, 0) give the rectangle 0, 0, 5, 6: the valid
    // 2 is dropped with its corner.
    const Vector3f low = usable(moved.GetMin());
    const Vector3f high = usable(moved.GetMax());
    return Rectf(low.x, low.y, high.x - low.x, high.y - low.y);
}

void DestroyCanvasData(CanvasData& data)
{
    DetachAll(data);
    data.handles.clear();
    data.instructions.clear();
}
}  // namespace UI
