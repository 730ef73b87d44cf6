// A camera's legacy screen overlay: with an enabled layer on its game object
// the camera draws every GUI element after its final image filters, and
// scripts ask the layer which element lies under a screen point.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"

class GUIElement;
struct Vector2f;

class GUILayer final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_GUILayer;
    using Super = Behaviour;
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    static const ObjectTransferRedirects<GUILayer> kTransferRedirects;

    GUILayer(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Applies the queued changes to the element set, then draws every element
    // in the camera's culling mask by rising local z (equal z: falling
    // instance id, so the element drawn on top is the one a hit returns).
    void RenderGUILayer();
    // The element under the screen point with the greatest local z (equal z:
    // the lower instance id), or null. Queued changes are not applied first;
    // elements on layer 2 are never hit.
    GUIElement* HitTest(const Vector2f& screenPoint);

    // The process-wide element set: instance ids, ascending, and the changes
    // waiting for the next drawing. Outside the class's life both are inert.
    static void QueueAddition(GUIElement& element);
    static void QueueRemoval(GUIElement& element);
    static size_t GetElementCount();

private:
    static void ApplyQueuedChanges();
};

void RegisterClass_GUILayer();
