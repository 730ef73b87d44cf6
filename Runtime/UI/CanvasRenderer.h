// The component through which one element of the canvas interface (an
// image, a text, a mask) hands its geometry to its canvas (class 222). It
// keeps the vertices, colour, material and texture scripts give it, records
// which of them changed, and copies only those into its instructions when
// the canvas prepares a frame. A mask owns a second instruction, after its
// children, that clears the stencil bits it wrote.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/UI/CanvasData.h"
#include "Runtime/UI/UIVertex.h"

class Texture;
namespace Ludra
{
class Material;
}

namespace UI
{
class Canvas;

class CanvasRenderer final : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = ClassID_CanvasRenderer;
    using Super = Ludra::Component;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<CanvasRenderer> kTransferRedirects;

    // What must be copied into the instructions.
    enum DirtyFlags : uint16_t
    {
        kDirtyCanvasRect = 0x001,
        kDirtyTransform = 0x002,
        kDirtyBounds = 0x004,
        kDirtyMaterial = 0x008,
        kDirtyMaskMode = 0x010,
        kDirtyVertexPointer = 0x020,
        kDirtyColor = 0x040,
        kDirtyInheritedAlpha = 0x080,
        kDirtySortIndex = 0x100,
        kDirtyEvenInactive = 0x200,  // a cleared element empties its instruction while inactive too
        kDirtyAll = 0x1FF,
    };
    // Which handles a synchronisation covers.
    enum SyncFlag : int
    {
        kSyncMain = 1,
        kSyncUnmask = 2,
    };

    CanvasRenderer(MemLabelId label, ObjectCreationMode mode);
    ~CanvasRenderer() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    // Marks the colour dirty even when it is unchanged, so the canvas
    // rebuilds its meshes.
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    // Storage is kept when the count is unchanged and released for 0.
    void SetVertices(const UIVertex* vertices, int32_t count);
    const UIVertex* GetVertices() const { return m_Vertices; }
    int32_t GetVertexCount() const { return m_VertexCount; }
    void SetMaterial(Ludra::Material* material, Texture* texture);
    int32_t GetMaterialID() const { return m_Material; }
    int32_t GetTextureID() const { return m_Texture; }
    int32_t GetMaskMaterialID() const { return m_MaskMaterial; }
    int32_t GetUnmaskMaterialID() const { return m_UnmaskMaterial; }
    void SetIsMask(bool isMask);
    bool GetIsMask() const { return m_IsMask; }
    void Clear();
    // The element's place in its canvas tree's drawing order; -1 outside a
    // canvas.
    int32_t GetAbsoluteDepth() const;
    uint16_t GetDirtyFlags() const { return m_DirtyFlags; }
    const CanvasHandle& GetMainHandle() const { return m_MainHandle; }
    const CanvasHandle& GetUnmaskHandle() const { return m_UnmaskHandle; }

    // Attaches the handle of the mask mode to `canvas` when that is the
    // nearest canvas; returns the nearest canvas in any case.
    Canvas* AttachToCanvas(Canvas& canvas, int32_t maskMode);
    // Copies what changed into the attached instructions.
    void SyncDirtyElements();
    void OnTransformChanged(int mask);
    void OnCanvasGroupChanged();
    void CreateMaskMaterials();
    void CleanupMaskMaterials();

private:
    Canvas* GetCanvas() const;
    void MarkDirty(uint16_t flags);
    void ReleaseVertices();
    void DetachHandles();
    void MarkOrderChangedUpwards(Canvas& canvas);

    ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    UIVertex* m_Vertices = nullptr;
    int32_t m_VertexCount = 0;
    int32_t m_Material = 0;
    int32_t m_MaskMaterial = 0;
    int32_t m_UnmaskMaterial = 0;
    int32_t m_Texture = 0;
    uint16_t m_DirtyFlags = 0;
    bool m_IsMask = false;
    // By reference, so a destroyed canvas reads as none.
    PPtr<Canvas> m_Canvas;
    // The canvas whose dirty list holds this renderer (the manager's).
    Canvas* m_DirtyIn = nullptr;
    friend class CanvasManager;
    CanvasHandle m_MainHandle;
    CanvasHandle m_UnmaskHandle;
};
}  // namespace UI

void RegisterClass_CanvasRenderer();
