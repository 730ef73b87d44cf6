// The renderer of one billboard asset at its object's position, scaled by
// the object's world scale and turned by its yaw; material and mesh come
// from the batch manager, and the render loops may draw several billboard
// renderers of one batch in one draw.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Graphics/CameraFacing/BillboardAsset.h"
#include "Runtime/Graphics/Renderer/Renderer.h"

class Camera;
class Mesh;

inline constexpr uint8_t kRendererBillboard = 9;

class BillboardRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID_BillboardRenderer;
    using Super = Renderer;
    static void RegisterClass() { RegisterObjectClass<BillboardRenderer>("BillboardRenderer", false); }
    static void InitializeClass();
    static void CleanupClass();

    BillboardRenderer(MemLabelId label, ObjectCreationMode mode);
    ~BillboardRenderer() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;

    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int index) const override;
    void UpdateRenderer() override;
    void AddToScene() override;
    void RemoveFromScene() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool AllowsBatching() const override { return m_BatchMaterial != nullptr; }
    void RenderMultiple(const void* batchData, const ChannelAssigns& channels) override;

    void SetBillboard(PPtr<BillboardAsset> billboard);
    PPtr<BillboardAsset> GetBillboard() const { return m_Billboard; }
    Material* GetBatchMaterial() const { return m_BatchMaterial; }
    Mesh* GetBatchMesh() const { return m_BatchMesh; }
    bool IsRegistered() const { return m_Registered; }
    float GetScaleX() const { return m_ScaleX; }
    float GetRotation() const { return m_Rotation; }
    // The SpeedTree wind's time for this billboard, drawn as the fourth
    // component of its instance data (the tree component sets it).
    void SetWindValue(float value) { m_InstanceW = value; }
    float GetWindValue() const { return m_InstanceW; }

    // Before every camera render: each asset's renderers get the material
    // and mesh the manager now has for it.
    static void UpdateBatchMaterialAndMesh(Camera& camera);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<BillboardRenderer> kTransferRedirects;

private:
    void Register();
    void Unregister();
    void DrawInstance(const ChannelAssigns& channels) const;

    PPtr<BillboardAsset> m_Billboard;
    bool m_Registered = false;
    Material* m_BatchMaterial = nullptr;
    Mesh* m_BatchMesh = nullptr;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_Rotation = 0.0f;
    float m_InstanceW = 0.0f;
    ListNode<BillboardRenderer> m_AssetListNode;
};

void RegisterClass_BillboardRenderer();
