// The behaviour that makes its game object and everything below it one
// drawable surface of the canvas interface (class 223). A canvas below
// another draws inside its parent's sequence unless it overrides sorting;
// the root holds the render mode, camera and scale of the whole tree and is
// fitted to the screen or its camera. Each canvas keeps its elements'
// instructions and turns them into batched meshes when they changed.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/UI/CanvasBatch.h"
#include "Runtime/UI/CanvasData.h"

class GfxDevice;


namespace UI
{
class CanvasRenderer;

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

    Canvas(MemLabelId label, ObjectCreationMode mode);
    ~Canvas() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // A plane distance read as NaN leaves the one held before the read.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // A render mode outside 0 to 2 reads as world space, with one warning;
    // the scale factor is kept at 0.001 or more.
    // A nested canvas also moves between its parent's nested list and the
    // manager's list to match its override-sorting flag.
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The root's stored mode, except that a camera canvas whose camera does
    // not resolve draws as an overlay.
    RenderMode GetRenderMode() const;
    int32_t GetStoredRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }
    PPtr<Camera> GetCamera() const { return m_Camera; }
    void SetCamera(Camera* camera) { m_Camera = camera; }
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
    // A nested canvas takes its parent's unless it overrides pixel-perfect.
    bool GetPixelPerfect() const;
    bool GetOwnPixelPerfect() const { return m_PixelPerfect; }
    void SetPixelPerfect(bool pixelPerfect) { m_PixelPerfect = pixelPerfect; }
    bool GetOverridePixelPerfect() const { return m_OverridePixelPerfect; }
    void SetOverridePixelPerfect(bool override) { m_OverridePixelPerfect = override; }
    bool GetReceivesEvents() const { return m_ReceivesEvents; }
    void SetReceivesEvents(bool receives) { m_ReceivesEvents = receives; }
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    // Moves a nested canvas between its parent's sequence and the manager's
    // list at once.
    void SetOverrideSorting(bool override);
    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(int32_t id) { m_SortingLayerID = id; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order) { m_SortingOrder = order; }
    int16_t GetSortingLayerValue() const { return m_SortingLayerValue; }
    // The values of the whole tree, read from the root.
    float GetScaleFactor() const { return GetRootCanvas().m_ScaleFactor; }
    float GetReferencePixelsPerUnit() const { return GetRootCanvas().m_ReferencePixelsPerUnit; }
    // Both land on the root, raised to at least 0.0001; an equal value (or a
    // NaN scale factor) changes nothing, else the tree is told its
    // dimensions changed.
    void SetScaleFactor(float scale);
    void SetReferencePixelsPerUnit(float pixelsPerUnit);

    // --- Nesting ---
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    const Canvas& GetRootCanvas() const;
    Canvas& GetRootCanvas();
    bool IsRootCanvas() const { return m_ParentCanvas == nullptr; }
    const dynamic_array<Canvas*>& GetNestedCanvases() const { return m_NestedCanvases; }
    float GetNestedOrder() const { return m_NestedOrder; }
    void AddNestedCanvas(Canvas& child);
    void RemoveNestedCanvas(Canvas& child);
    // Finds the nearest enabled canvas above and moves this one into its
    // nested list, or into the manager's list without one.
    void SyncTransformParent();
    void TransformChanged(int mask);

    // --- Fitting ---
    // A root screen-space canvas is fitted to the screen or its camera's
    // view; then every nested canvas runs this with camera alignment.
    void UpdateCanvasRectTransform(bool alignWithCamera);
    // A root camera canvas is placed at its plane distance in front of its
    // camera, with the camera's rotation; the bits it changed are added.
    void AlignCanvasRectTransformWithCamera(int& changeMask);
    void AlignCanvasRectTransformWithCamera();

    // --- Elements and batches ---
    CanvasData& GetCanvasData() { return m_CanvasData; }
    const BatchOutputs& GetBatchOutputs() const { return m_BatchOutputs; }
    // Rebuilds the instruction list when the order changed, copies what
    // the dirty renderers changed and rebuilds the meshes when an
    // instruction changed. True when at least one batch exists.
    bool UpdateBatch();
    void UpdateBatchOrder();
    // Numbers the elements of the tree this canvas draws in drawing order.
    void UpdateEventIndexes();
    // The product of the canvas-group alphas above the canvas, through its
    // parents.
    float CalculateCanvasAlpha() const;
    Matrix4x4f GetRootCanvasWorldToLocalMatrix() const;
    Matrix4x4f GetRootCanvasLocalToWorldMatrix() const;
    // The bounds of this canvas's meshes and its nested canvases', in root
    // canvas space, recomputed when marked dirty.
    AABB EncapsulateChildrenMeshBounds();
    AABB GetCanvasMeshBounds() const;
    void SetBoundsDirtyUpwards();
    void SetOrderChanged() { m_CanvasData.orderChanged = true; }

    // --- Drawing ---
    // An overlay draws its batches in screen pixels, each nested canvas at
    // its placeholder's batch.
    void RenderOverlays();
    // Queues each batch as a one-frame request of the camera (every camera
    // without one), numbering them on with the counter.
    void EmitWorldGeometry(Camera* camera, uint16_t& counter);
    const Matrix4x4f& GetOverlayProjection() const { return m_OverlayProjection; }

private:
    void LeavePlace();
    void EnterPlace();
    bool IsInManagerPlace() const { return m_ParentCanvas == nullptr || m_OverrideSorting; }
    void BroadcastToSubtree(const MessageIdentifier& message);
    int32_t NumberEventIndexes(int32_t counter);
    bool HasNoBatches() const;
    template <class DrawNested, class DrawBatch>
    void WalkBatches(DrawNested drawNested, DrawBatch drawBatch);
    void SetupOverlayMatrices(GfxDevice& device);
    // What every world batch of one emission of this canvas shares.
    struct WorldBatches
    {
        Matrix4x4f matrix;
        AABB bounds;
        int layer = 0;
        uint32_t sortingKey = 0;
    };
    void DrawIntermediateRenderer(const BatchOutput& output, const WorldBatches& shared, uint32_t batch,
                                  Camera* camera, uint16_t distanceOrder);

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

    Matrix4x4f m_OverlayProjection = Matrix4x4f::identity;
    CanvasData m_CanvasData;
    BatchOutputs m_BatchOutputs;
    Canvas* m_ParentCanvas = nullptr;
    float m_NestedOrder = 0.0f;
    MinMaxAABB m_MeshBounds;
    bool m_BoundsDirty = true;
    int16_t m_SortingLayerValue = 0;
    dynamic_array<Canvas*> m_NestedCanvases;
    // The manager's list of this canvas's dirty renderers.
    dynamic_array<CanvasRenderer*> m_DirtyRenderers;
    friend class CanvasManager;
};

// The world size of one pixel of a camera's view at the plane distance: 1
// for a height of 0 or NaN.
float CameraCanvasPixelSize(bool orthographic, float orthographicSize, float fieldOfView, float planeDistance,
                            float pixelHeight);

// The renderers' sorting key of a canvas drawn on its own: the sorting
// layer's value and the order, each moved into 16 unsigned bits.
uint32_t SortingKeyOf(int16_t sortingLayerValue, int16_t sortingOrder);

// Made on first use and kept (hidden, never saved): the materials of
// elements and texts that name none, from "UI/Default" and "UI/Default
// Font". Without the shader the engine's default one stands in; none when
// that is missing too.
Ludra::Material* GetDefaultUIMaterial();
Ludra::Material* GetDefaultUITextMaterial();

// True when lhs draws before rhs among their parent's nested canvases.
bool CompareCanvasDepth(const Canvas* lhs, const Canvas* rhs);
}  // namespace UI

void RegisterClass_Canvas();
