// What a canvas keeps of its elements: the handles its renderers hold and
// one instruction per element and per nested-canvas placeholder, in drawing
// order, with the two flags that say what must be rebuilt.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/UI/CanvasBatch.h"

namespace UI
{
struct CanvasData;

// A renderer's link to its instruction; detached while every field holds
// its detached value.
struct CanvasHandle
{
    CanvasData* data = nullptr;
    int32_t instructionIndex = -1;
    int32_t handleIndex = -1;
    // The element's place among all elements of the canvas tree, by which
    // hits are ordered.
    int32_t absoluteDepth = -1;

    bool IsAttached() const { return data != nullptr; }
    void Detach() { *this = CanvasHandle(); }
};

struct CanvasData
{
    CanvasData();

    // The root canvas's world-to-local matrix: instructions are expressed
    // relative to it.
    Matrix4x4f rootTransform = Matrix4x4f::identity;
    // In attachment order; a detached handle leaves a null entry.
    dynamic_array<CanvasHandle*> handles;
    dynamic_array<UIInstruction> instructions;
    bool instructionsChanged = true;  // the meshes must be rebuilt
    bool orderChanged = true;         // the instruction list must be rebuilt

    void SetChanged()
    {
        instructionsChanged = true;
        orderChanged = true;
    }
};

// Appends a new instruction for the handle and attaches it.
void AddCanvasRendererToCanvas(CanvasHandle& handle, CanvasData& data);
// Detaches the handle when it is attached; both flags are set in any case.
void RemoveCanvasRendererFromCanvas(CanvasHandle& handle, CanvasData& data);
// Detaches every handle still attached to the data and empties both
// arrays; Clear keeps their storage, Destroy releases it.
void ClearCanvasData(CanvasData& data);
void DestroyCanvasData(CanvasData& data);

// Local bounds moved into root-canvas space and projected on its x-y plane,
// the rectangle the batching tests for overlap. A corner with a NaN
// component counts as the origin.
Rectf CanvasRectOf(const MinMaxAABB& localBounds, const Matrix4x4f& transform);
}  // namespace UI
