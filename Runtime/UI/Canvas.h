// The behaviour that makes its game object and everything below it one
// drawable surface of the canvas interface (class 223). This holds what a
// canvas stores and loads, and its place in the canvas manager's list.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GameCode/Behaviour.h"

namespace UI
{
enum RenderMode : int32_t
{
    kRenderModeScreenSpaceOverlay = 0,
    kRenderModeScreenSpaceCamera = 1,
    kRenderModeWorldSpace = 2,
};

class Canvas final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Canvas;
    using Super = Behaviour;
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    static const ObjectTransferRedirects<Canvas> kTransferRedirects;

    Canvas(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // A plane distance read as NaN leaves the one held before the read.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // A render mode outside 0 to 2 reads as world space, with one warning;
    // the scale factor is kept at 0.001 or more.
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The stored mode, except that a camera canvas whose camera does not
    // resolve draws as an overlay.
    RenderMode GetRenderMode() const;
    int32_t GetStoredRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }
    PPtr<Camera> GetCamera() const { return m_Camera; }
    void SetCamera(Camera* camera) { m_Camera = camera; }
    float GetPlaneDistance() const { return m_PlaneDistance; }
    bool GetPixelPerfect() const { return m_PixelPerfect; }
    bool GetOverridePixelPerfect() const { return m_OverridePixelPerfect; }
    bool GetReceivesEvents() const { return m_ReceivesEvents; }
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order) { m_SortingOrder = order; }
    float GetScaleFactor() const { return m_ScaleFactor; }
    float GetReferencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }

private:
    int32_t m_RenderMode = kRenderModeWorldSpace;
    PPtr<Camera> m_Camera;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    bool m_PixelPerfect = false;
    bool m_OverridePixelPerfect = false;
    bool m_ReceivesEvents = true;
    float m_PlaneDistance = 100.0f;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    bool m_OverrideSorting = false;
};
}  // namespace UI

void RegisterClass_Canvas();
