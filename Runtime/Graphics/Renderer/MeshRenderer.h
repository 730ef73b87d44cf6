// A renderer that draws one mesh, one draw per material slot, with an
// optional second mesh whose vertex streams are bound after the main ones.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/Renderer/MeshBatchSource.h"
#include "Runtime/Graphics/Renderer/Renderer.h"

class Mesh;

class MeshRenderer : public Renderer, public MeshBatchSource
{
public:
    static constexpr int32_t kClassID = ClassID_MeshRenderer;
    using Super = Renderer;
    static void RegisterClass() { RegisterObjectClass<MeshRenderer>("MeshRenderer", false); }
    static void InitializeClass();

    MeshRenderer(MemLabelId label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    void UpdateLocalAABB() override;
    bool AllowsBatching() const override { return !m_BatchingDisabled; }
    void RenderMultiple(const void* batchData, const ChannelAssigns& channels) override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    int GetStaticBatchIndex() const override;
    uint32_t GetMeshIDSmall() const override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    Mesh* GetMeshUsedForRendering() const { return m_CachedMesh; }
    Mesh* GetAdditionalVertexStreams() const;
    void SetAdditionalVertexStreams(PPtr<Mesh> mesh);
    int GetMeshStaticBatchIndex() const { return GetStaticBatchIndex(); }
    void SetBatchingDisabled(bool disabled);
    void UpdateCachedMesh();
    // The cached mesh is gone: the mesh told its users it is deleted.
    void MeshWasDeleted();
    void MeshChanged();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<MeshRenderer> kTransferRedirects;

    // Reads each instance's renderer once, directly: a batch holds renderers
    // of one kind. Additional streams that are set end the run.
    uint32_t DrawInstancesSharing(GfxDevice& device, const BatchMeshBuffers& fetched, const RenderMultipleMeshData& batch,
                                  uint32_t first, const ChannelAssigns& channels) override;

protected:
    // Instances drawn together: their cached mesh and additional streams.
    Mesh* GetBatchMesh(const BatchInstanceData& instance) const override;
    Mesh* GetBatchAdditionalStreams(const BatchInstanceData& instance) const override;

private:
    // What a run of instances reads of the renderer, gathered into one cache
    // line with the render-state version it was read at: every change of
    // these raises the version, so the copy stands while the version does.
    struct RunFields
    {
        uint64_t version = 0;
        // The mesh, its low bit set when the renderer has a static batch or
        // additional streams, either of which keeps it out of a run: what a
        // run compares in one word.
        uintptr_t runKey = 0;
        const MaterialPropertyBlock* properties = nullptr;
    };
    void RefreshRunFields(uint64_t version) const;
    // DrawInstancesSharing's walk after the first instance, made for runs
    // that draw and for an empty range, and for instances that lie in order
    // and read through an order.
    template <class Instances>
    static uint32_t DrawSharing(GfxDevice& device, const BatchMeshBuffers& fetched, Instances instances,
                                uint32_t count, const ChannelAssigns& channels);
    template <bool kDraws, class Instances>
    static uint32_t DrawRunAfterFirst(GfxDevice& device, Instances instances, uint32_t count,
                                      uintptr_t runKey, int32_t subMesh, uint64_t version, uint64_t stamp,
                                      const DrawBuffersRange* range, IndexBuffer* indexBuffer,
                                      const VertexStreamSource* streams, int streamCount,
                                      VertexDeclaration* declaration, const ChannelAssigns& channels);

    ListNode<Object> m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    PPtr<Mesh> m_AdditionalVertexStreams;
    bool m_BatchingDisabled = false;
    mutable RunFields m_RunFields;
};

void RegisterClass_MeshRenderer();
