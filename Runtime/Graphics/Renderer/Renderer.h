// The abstract component of every drawable scene object: its materials,
// lighting data and sorting, and its membership in the scene registry.
//
// A renderer changes the scene only through the renderer update list: when
// its state changes it links itself in, and the walk before rendering adds it
// to, refreshes or removes it from Ludra::Scene. m_SceneHandle is -1 exactly
// when it has no node; after CheckConsistency the subset indices are empty or
// as many as the materials; the sorting key always packs the sorting layer
// value and order.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"

class LODGroup;

// The derived kind of a renderer; the batcher only joins draws of one kind.
// The values are fixed per kind (one-frame renderers are 10, particles 5,
// trails 6, lines 7, billboards 9), so no two kinds may share one.
enum RendererType : uint8_t
{
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererSprite = 4,
};

class Renderer : public Component, public BaseRenderer
{
public:
    static constexpr int32_t kClassID = ClassID_Renderer;
    using Super = Component;
    static void RegisterClass() { RegisterObjectClass<Renderer>("Renderer", true); }
    static void InitializeClass();
    static void CleanupClass();

    Renderer(uint8_t rendererType, MemLabelId label, ObjectCreationMode mode);
    ~Renderer() override;

    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void SmartReset() override;
    void SupportedMessagesDidChange(int32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    // --- The record culling sees ---
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    uint32_t GetLayer() const override;
    void UpdateTransformInfo() override;
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    PPtr<Material> GetMaterial(int index) const override;
    int GetSubsetIndex(int index) const override;

    virtual void UpdateLocalAABB() {}
    virtual void SetSubsetIndex(int index, int subsetIndex);
    virtual void UpdateRenderer();
    virtual void AddToScene();
    virtual void RemoveFromScene();

    // --- Scene membership ---
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool GetVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    bool ShouldBeInScene() const;
    void UpdateManagerState(bool active);
    int32_t GetSceneHandle() const { return m_SceneHandle; }
    bool IsInScene() const { return m_SceneHandle != -1; }
    void NotifySceneHandleChange(int32_t handle) { m_SceneHandle = handle; }
    void UpdateSceneHandle();
    void UpdateLODGroup();
    bool IsInUpdateList() const { return m_RendererListNode.IsInList(); }

    // --- Transform and bounds ---
    void BoundsChanged();
    void TransformChanged(int changeMask);
    void LayerMaskChanged();
    // The transform drawn with: the static-batch root for batched renderers.
    Transform* GetTransform() const;
    void SetStaticBatchRoot(Transform* root);

    // --- Materials ---
    void SetMaterial(PPtr<Material> material, int index);
    void SetMaterialCount(int count);
    Material* GetAndAssignInstantiatedMaterial(int index, bool allowInEditMode);
    void ClearSubsetIndices();
    void HealSubsetIndices();
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }

    MaterialPropertyBlock& GetPropertyBlockRememberToUpdateHash();
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void ClearPropertyBlock();

    // --- Sorting and lighting ---
    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(int32_t id);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order);
    int16_t GetSortingLayer() const { return m_SortingLayer; }
    void SetLightmapIndexInt(int index, LightmapType type);

    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group);

    // Walks the update list: each renderer is unlinked and updated; one that
    // links itself again during the walk is updated in the next walk.
    static void UpdateAllRenderersInternal();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<Renderer> kTransferRedirects;

protected:
    void RecomputeSortingKey();

    int32_t m_SceneHandle = -1;
    dynamic_array<PPtr<Material>> m_Materials;
    dynamic_array<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    LODGroup* m_LODGroup = nullptr;
    ListNode<Renderer> m_RendererListNode;
    bool m_Enabled = true;
    bool m_Visible = true;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayer = 0;
};

// The renderer classes, enrolled with the class registry.
void RegisterRendererClasses();
void RegisterClass_Renderer();
