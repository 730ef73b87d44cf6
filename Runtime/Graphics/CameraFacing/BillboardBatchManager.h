// Billboards of up to four assets that share a material, drawn in one
// dynamic-batching draw. For every billboard asset in use the manager keeps
// a copy of its record, a small mesh and a slot in a batch; a batch holds at
// most four assets and 32 images between them and owns two generated
// materials whose per-batch properties describe all its assets. Before each
// camera renders, the camera-dependent properties are refreshed and the
// batches rearranged when assets or the quality setting changed.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/CameraFacing/BillboardAsset.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

class Camera;
class ChannelAssigns;
class Mesh;
struct BillboardMaterialBatch;

struct BillboardAssetData
{
    int32_t refCount = 0;
    uint32_t hashAffectingMaterial = 0;
    uint32_t hashAffectingMesh = 0;
    BillboardMaterialBatch* batch = nullptr;
    Billboard billboard;
    int32_t materialID = 0;
    Mesh* mesh = nullptr;
    // The device fence of the last batched draw that read this data; 0: none.
    uint32_t fence = 0;
};

struct BillboardMaterialBatch
{
    uint32_t materialHash = 0;
    Material* material = nullptr;
    bool materialDirty = true;
    Material* intermediateMaterial = nullptr;
    bool intermediateDirty = true;
    // Null entries are free slots; the index is baked into the assets' meshes.
    dynamic_array<BillboardAssetData*> assets;

    int OccupiedSlots() const;
    int ImageCount() const;
    int SlotOf(const BillboardAssetData* data) const;
};

// The billboard vertex: position, the slot in the colour's fourth byte, the
// cut-out vertex and (scale x, scale y, rotation, w) of the instance.
struct BillboardVertex
{
    float position[3];
    uint32_t slotWord;
    float cutout[2];
    float instance[4];
};
static_assert(sizeof(BillboardVertex) == 40);

class BillboardBatchManager
{
public:
    static constexpr int kMaxSlots = 4;
    static constexpr int kMaxImages = 32;
    static constexpr uint32_t kChannelMask = 29;  // position, colour, two texture coordinates
    static constexpr uint32_t kInstanceWords = 8;

    BillboardBatchManager();
    ~BillboardBatchManager();

    void Register(PPtr<BillboardAsset> asset);
    void Unregister(PPtr<BillboardAsset> asset);
    // Null when the asset has no entry or no batch; rebuilt when dirty.
    Material* GetMaterial(PPtr<BillboardAsset> asset);
    Material* GetMaterialIntermediate(PPtr<BillboardAsset> asset);
    Mesh* GetMesh(PPtr<BillboardAsset> asset) const;

    void BeforeRender(const Camera& camera);
    void PurgeUnreferencedBillboardAssets();
    void RearrangeBatchesIfAssetChanged();
    const MaterialPropertyBlock& GetCameraProperties() const { return m_CameraProperties; }
    static void FillCameraProperties(const Matrix4x4f& cameraToWorld, MaterialPropertyBlock& block);

    // A batched submission: false (and nothing to add) when no batch owns the material.
    bool BeginBatch(const Material* material, const ChannelAssigns& channels);
    void AddBatchInstance(int32_t assetID, const Vector3f& position, float scaleX, float scaleY, float rotation,
                          float w);
    void EndBatchAndSubmit();

    // The geometry of a batched draw: each instance's billboard (by the slot
    // in its fourth word) with the base vertex added to its indices, up to
    // the room given. Returns the instances written.
    static uint32_t TransformBillboards(BillboardVertex* vertices, uint16_t* indices, uint32_t baseVertex,
                                        const Billboard* const billboards[kMaxSlots], const uint32_t* words,
                                        uint32_t wordCount, uint32_t maxVertices, uint32_t maxIndices,
                                        uint32_t& outVertices, uint32_t& outIndices);

    const std::map<int32_t, BillboardAssetData>& GetAssetData() const { return m_AssetData; }
    const std::vector<BillboardMaterialBatch*>& GetBatches() const { return m_Batches; }

private:
    void Batch(int32_t assetID, BillboardAssetData& data);
    void Unbatch(BillboardAssetData& data);
    Material* BuiltMaterial(BillboardMaterialBatch& batch, bool intermediate);
    void UpdateBatchMaterial(BillboardMaterialBatch& batch, Material*& material);
    static Mesh* CreateBillboardMesh(const Billboard& billboard, int slot);
    void DestroyMesh(BillboardAssetData& data);

    std::map<int32_t, BillboardAssetData> m_AssetData;
    std::vector<BillboardMaterialBatch*> m_Batches;
    bool m_FaceCameraPos = false;
    BillboardMaterialBatch* m_CurrentBatch = nullptr;
    const ChannelAssigns* m_CurrentChannels = nullptr;
    dynamic_array<uint32_t> m_InstanceData;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    MaterialPropertyBlock m_CameraProperties;
};

// The engine's one manager, made by the billboard classes' start-up; its
// before-render callback is installed with it.
BillboardBatchManager& GetBillboardBatchManager();
// Null before the start-up and after the shut-down.
BillboardBatchManager* GetBillboardBatchManagerPtr();
void CreateBillboardBatchManager();
void DestroyBillboardBatchManager();

// The hash batches compare materials by: 0 for none; the per-batch
// properties are zeroed on the material first, so that materials differing
// only there share batches.
uint32_t ComputeBillboardMaterialHash(Material* material);
uint32_t ComputeBillboardMaterialContentHash(const Billboard& billboard);
uint32_t ComputeBillboardMeshContentHash(const Billboard& billboard);
