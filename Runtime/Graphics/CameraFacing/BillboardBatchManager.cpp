/*
 * Groups billboard assets whose materials hash alike into batches that share one generated
 * material, and draws their instances through dynamic batching. Registering an asset gives it a
 * slot in a batch and a mesh carrying that slot's number; the shared material holds the sizes and
 * image rectangles by slot. Before a camera renders, changed assets are moved or rebuilt and the
 * camera's facing vectors are computed. A draw runs BeginBatch, AddBatchInstance for the
 * instances, then EndBatchAndSubmit, which has TransformBillboards write the vertices. CPU fences
 * hold back the release of data that a submitted draw may still read.
 */
#include "Runtime/Graphics/CameraFacing/BillboardBatchManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Utilities/CRC.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr int kBillboardHideFlags = 61;

BillboardBatchManager* gBillboardBatchManager = nullptr;

// The per-batch shader properties, interned once.
struct BillboardPropertyNames
{
    Vendra::FastPropertyName tangent{"_BillboardTangent"};
    Vendra::FastPropertyName normal{"_BillboardNormal"};
    Vendra::FastPropertyName cameraAngle{"_CameraXZAngle"};
    Vendra::FastPropertyName instanceData{"_InstanceData"};
    Vendra::FastPropertyName treeInfo[BillboardBatchManager::kMaxSlots];
    Vendra::FastPropertyName treeSize[BillboardBatchManager::kMaxSlots];
    Vendra::FastPropertyName imageTexCoords[BillboardBatchManager::kMaxImages];
    BillboardPropertyNames()
    {
        char name[32];
        for (int i = 0; i < BillboardBatchManager::kMaxSlots; ++i)
        {
            // The number in the name is the slot, so slot 2 reads _TreeInfo2 and _TreeSize2.
            std::snprintf(name, sizeof name, "_TreeInfo%d", i);
            treeInfo[i].Init(name);
            std::snprintf(name, sizeof name, "_TreeSize%d", i);
            treeSize[i].Init(name);
        }
        for (int i = 0; i < BillboardBatchManager::kMaxImages; ++i)
        {
            std::snprintf(name, sizeof name, "_ImageTexCoords%d", i);
            imageTexCoords[i].Init(name);
        }
    }
};

// Built on the first call; the manager's constructor makes that call, so the names exist before a
// batch needs them.
const BillboardPropertyNames& Names()
{
    static const BillboardPropertyNames names;
    return names;
}

constexpr char kFaceCameraKeyword[] = "BILLBOARD_FACE_CAMERA_POS";

bool FaceCameraPosition()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr && settings->GetCurrent().billboardsFaceCameraPosition;
}

// Turns an instance ID back into an asset, or null when the object is gone or has another type.
// The manager keeps IDs because an asset can be destroyed while it is still registered.
BillboardAsset* LiveAsset(int32_t id)
{
    Object* object = Object::IDToPointer(id);
    return object != nullptr && object->IsDerivedFrom(ClassID_BillboardAsset) ? static_cast<BillboardAsset*>(object)
                                                                                  : nullptr;
}

Material* LiveMaterial(int32_t id)
{
    Object* object = Object::IDToPointer(id);
    return object != nullptr && object->IsDerivedFrom(ClassID_Material) ? static_cast<Material*>(object) : nullptr;
}

// Hashes the elements as raw bytes. An empty array leaves the crc unchanged, and its data pointer
// is not used.
template <class T>
uint32_t FeedArray(uint32_t crc, const dynamic_array<T>& values)
{
    return values.empty() ? crc : CRCFeed(crc, values.data(), values.size() * sizeof(T));
}

// The batched draw's vertex declaration: the default layout with the second
// texture coordinate widened to four floats.
VertexDeclaration* BillboardDeclaration(const ChannelAssigns& channels)
{
    // The offsets follow BillboardVertex: 12 bytes of position, 4 of colour, 8 of cut-out and 16
    // of instance values, 40 in all. A change to that struct needs the same change here.
    VertexChannelsInfo layout;
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 4};
    layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 16, kChannelFormatFloat, 2};
    layout.channels[kShaderChannelTexCoord1] = ChannelInfo{0, 24, kChannelFormatFloat, 4};
    return GetMeshVertexFormatManager().GetMeshVertexFormat(layout)->GetVertexDeclaration(channels.GetSourceMap(),
                                                                                           nullptr);
}

// What the device callback needs to write one batch. A null billboard marks a slot to skip; the
// pointers are borrowed from the manager.
struct BillboardWrite
{
    const Billboard* billboards[BillboardBatchManager::kMaxSlots];
    const uint32_t* words;
    uint32_t wordCount;
};

// Adapts TransformBillboards to the callback's form. It returns the number of vertices; the number
// of instances, which TransformBillboards returns, is dropped.
uint32_t WriteBillboards(const void* data, uint8_t* vertices, uint16_t* indices, uint32_t baseVertex,
                         uint32_t maxVertices, uint32_t maxIndices, uint32_t* indicesWritten)
{
    const BillboardWrite& w = *static_cast<const BillboardWrite*>(data);
    uint32_t outVertices = 0;
    BillboardBatchManager::TransformBillboards(reinterpret_cast<BillboardVertex*>(vertices), indices, baseVertex,
                                               w.billboards, w.words, w.wordCount, maxVertices, maxIndices,
                                               outVertices, *indicesWritten);
    return outVertices;
}

void BillboardBeforeRender(Camera& camera)
{
    // The constructor registers this callback before the global pointer is set, and shut-down
    // clears the pointer before the destructor unregisters it, so null is possible here.
    if (gBillboardBatchManager != nullptr)
        gBillboardBatchManager->BeforeRender(camera);
}
}  // namespace

// ---------------------------------------------------------------- batches

int BillboardMaterialBatch::OccupiedSlots() const
{
    // Slots of departed assets stay in the array as null, so its size is not the number in use.
    return int(std::count_if(assets.begin(), assets.end(), [](const BillboardAssetData* a) { return a != nullptr; }));
}

int BillboardMaterialBatch::ImageCount() const
{
    // Counts from the manager's copies of the billboards, not from the live assets, which may have
    // changed since.
    int images = 0;
    for (const BillboardAssetData* a : assets)
        images += a != nullptr ? int(a->billboard.imageTexCoords.size()) : 0;
    return images;
}

// Looks a pointer up by address. Passing null finds the first free slot; -1 means there is no
// match.
int BillboardMaterialBatch::SlotOf(const BillboardAssetData* data) const
{
    for (size_t i = 0; i < assets.size(); ++i)
        if (assets[i] == data)
            return int(i);
    return -1;
}

// Hashes a material without regard to the properties that the batch fills in. It first sets those
// to zero on the given material itself, so materials that differ only there get the same hash and
// can share a batch. A null material gives 0.
uint32_t ComputeBillboardMaterialHash(Material* material)
{
    if (material == nullptr)
        return 0;
    const BillboardPropertyNames& n = Names();
    const ColorRGBAf zero(0, 0, 0, 0);
    material->SetColor(n.instanceData, zero);
    for (int i = 0; i < BillboardBatchManager::kMaxSlots; ++i)
    {
        material->SetColor(n.treeInfo[i], zero);
        material->SetColor(n.treeSize[i], zero);
    }
    for (int i = 0; i < BillboardBatchManager::kMaxImages; ++i)
        material->SetColor(n.imageTexCoords[i], zero);
    return material->ComputeCRC();
}

// Covers the values that end up in the shared material. The shape is left out, so a new cut-out
// does not force a rebuild of the material.
uint32_t ComputeBillboardMaterialContentHash(const Billboard& b)
{
    uint32_t crc = CRCBegin();
    crc = CRCFeed(crc, &b.width, 4);
    crc = CRCFeed(crc, &b.height, 4);
    crc = CRCFeed(crc, &b.bottom, 4);
    crc = FeedArray(crc, b.imageTexCoords);
    crc = FeedArray(crc, b.rotated);
    return CRCDone(crc);
}

// Covers the cut-out and its triangles, the parts that CreateBillboardMesh builds from.
uint32_t ComputeBillboardMeshContentHash(const Billboard& b)
{
    return CRCDone(FeedArray(FeedArray(CRCBegin(), b.vertices), b.indices));
}

// ---------------------------------------------------------------- the manager

BillboardBatchManager::BillboardBatchManager() : m_InstanceData(kMemTempAlloc)
{
    Names();
    GlobalCallbacks::Get().cameraWillRender.Register(&BillboardBeforeRender);
}

BillboardBatchManager::~BillboardBatchManager()
{
    GlobalCallbacks::Get().cameraWillRender.Unregister(&BillboardBeforeRender);
    // At shut-down the generated materials and meshes go with every other
    // object; only the batches are the manager's own.
    for (BillboardMaterialBatch* batch : m_Batches)
        DeleteWithLabel(batch, kMemTerrain);
    m_Batches.clear();
    m_AssetData.clear();
}

// Counts one more user of the asset and tries to batch it. An asset that cannot be batched yet,
// for example for lack of a material, keeps its entry and is tried again before a camera renders.
void BillboardBatchManager::Register(PPtr<BillboardAsset> asset)
{
    const int32_t id = asset.GetInstanceID();
    if (id == 0)
        return;
    // Batches store the address of this entry, so the map must not move its elements when it
    // grows.
    BillboardAssetData& data = m_AssetData[id];
    ++data.refCount;
    Batch(id, data);
}

void BillboardBatchManager::Unregister(PPtr<BillboardAsset> asset)
{
    auto it = m_AssetData.find(asset.GetInstanceID());
    if (it == m_AssetData.end())
        return;
    // Other users remain, so the asset stays in its batch.
    if (--it->second.refCount > 0)
        return;
    // The batch's slot points at the entry, so it has to be cleared before the entry is erased.
    Unbatch(it->second);
    m_AssetData.erase(it);
}

// The batch's shared material, built now if it is missing or out of date; null for an asset that
// is unknown or not batched.
Material* BillboardBatchManager::GetMaterial(PPtr<BillboardAsset> asset)
{
    auto it = m_AssetData.find(asset.GetInstanceID());
    return it != m_AssetData.end() && it->second.batch != nullptr ? BuiltMaterial(*it->second.batch, false) : nullptr;
}

// The same lookup for the batch's second material, which has its own dirty flag and so is built
// only when asked for.
Material* BillboardBatchManager::GetMaterialIntermediate(PPtr<BillboardAsset> asset)
{
    auto it = m_AssetData.find(asset.GetInstanceID());
    return it != m_AssetData.end() && it->second.batch != nullptr ? BuiltMaterial(*it->second.batch, true) : nullptr;
}

Mesh* BillboardBatchManager::GetMesh(PPtr<BillboardAsset> asset) const
{
    auto it = m_AssetData.find(asset.GetInstanceID());
    return it != m_AssetData.end() ? it->second.mesh : nullptr;
}

Material* BillboardBatchManager::BuiltMaterial(BillboardMaterialBatch& batch, bool intermediate)
{
    // A reference to the batch's own pointer, so that a material created by UpdateBatchMaterial is
    // stored in the batch.
    Material*& material = intermediate ? batch.intermediateMaterial : batch.material;
    bool& dirty = intermediate ? batch.intermediateDirty : batch.materialDirty;
    if (dirty || material == nullptr)
    {
        UpdateBatchMaterial(batch, material);
        dirty = false;
    }
    return material;
}

// Puts an asset in the first batch that can take it, or in a new one, and makes its mesh. It does
// nothing when the asset is already batched, and leaves data.batch null when the asset is gone,
// has no material or images, has too many images or has a bad index. Callers test data.batch to
// see whether it worked.
void BillboardBatchManager::Batch(int32_t assetID, BillboardAssetData& data)
{
    if (data.batch != nullptr)
        return;
    BillboardAsset* asset = LiveAsset(assetID);
    if (asset == nullptr)
        return;
    Material* material = asset->m_Material;
    const int images = int(asset->m_Billboard.imageTexCoords.size());
    if (material == nullptr || images == 0)
        return;
    if (images > kMaxImages)
    {
        ErrorString(
            Format("Tree '%s' have too many billboard images (max %d).", asset->GetName(), kMaxImages).c_str());
        return;
    }
    // The batched draw reads every index as a vertex of the instance.
    const Billboard& b = asset->m_Billboard;
    for (uint16_t index : b.indices)
    {
        // With 4 vertices the valid indices are 0 to 3. TransformBillboards copies indices without
        // checking them, so this is where a bad one is stopped.
        if (index >= b.vertices.size())
        {
            ErrorString(Format("Billboard '%s' has an index past its %u vertices; it is not batched.",
                               asset->GetName(), unsigned(b.vertices.size()))
                            .c_str());
            return;
        }
    }
    const uint32_t hash = ComputeBillboardMaterialHash(material);
    BillboardMaterialBatch* batch = nullptr;
    for (BillboardMaterialBatch* candidate : m_Batches)
    {
        // The hash must match, a slot must be free and the images must fit together. With a limit
        // of 32, a batch that holds 20 images turns away an asset with 16, and the search goes on.
        if (candidate->materialHash == hash && candidate->OccupiedSlots() < kMaxSlots &&
            candidate->ImageCount() + images <= kMaxImages)
        {
            batch = candidate;
            break;
        }
    }
    if (batch == nullptr)
    {
        batch = NewWithLabel<BillboardMaterialBatch>(kMemTerrain);
        batch->materialHash = hash;
        m_Batches.push_back(batch);
    }
    // A new occupant changes the slot values and can shift the first-image number of the slots
    // after it, so both materials are out of date.
    batch->materialDirty = batch->intermediateDirty = true;
    // A gap left by an earlier asset is filled before the array grows.
    int slot = batch->SlotOf(nullptr);
    if (slot < 0)
    {
        slot = int(batch->assets.size());
        batch->assets.push_back(&data);
    }
    else
        batch->assets[slot] = &data;
    data.batch = batch;
    // The batch works from this copy, so later edits to the asset take effect when
    // RearrangeBatchesIfAssetChanged notices them and not in the middle of a draw.
    data.billboard = asset->m_Billboard;
    data.materialID = material->GetInstanceID();
    data.hashAffectingMaterial = ComputeBillboardMaterialContentHash(asset->m_Billboard);
    data.hashAffectingMesh = ComputeBillboardMeshContentHash(asset->m_Billboard);
    // The slot is written into the mesh's colours, so the mesh can be made only once the slot is
    // known.
    data.mesh = CreateBillboardMesh(asset->m_Billboard, slot);
}

// Takes an asset out of its batch and destroys its mesh; the last one out also destroys the batch
// and its materials. The entry and its reference count stay, so Batch can be called on it again.
void BillboardBatchManager::Unbatch(BillboardAssetData& data)
{
    BillboardMaterialBatch* batch = data.batch;
    if (batch == nullptr)
        return;
    // A submitted draw was given a pointer to this entry's billboard, so the device must be past
    // that draw before the entry is reused or erased.
    if (data.fence != 0)
        GetGfxDevice().WaitOnCPUFence(data.fence);
    const int slot = batch->SlotOf(&data);
    // The slot is emptied and not removed: removing it would shift the later slots, whose numbers
    // are stored in their meshes.
    if (slot >= 0)
        batch->assets[slot] = nullptr;
    if (batch->OccupiedSlots() > 0)
        batch->materialDirty = batch->intermediateDirty = true;
    else
    {
        if (batch->material != nullptr)
            DestroySingleObject(batch->material);
        if (batch->intermediateMaterial != nullptr)
            DestroySingleObject(batch->intermediateMaterial);
        // The pointer leaves the list before the batch is deleted, so that later searches do not
        // meet it.
        m_Batches.erase(std::find(m_Batches.begin(), m_Batches.end(), batch));
        DeleteWithLabel(batch, kMemTerrain);
    }
    DestroyMesh(data);
    data.fence = 0;
    data.batch = nullptr;
    data.hashAffectingMaterial = data.hashAffectingMesh = 0;
}

// Also clears the pointer, so a second call does nothing.
void BillboardBatchManager::DestroyMesh(BillboardAssetData& data)
{
    if (data.mesh != nullptr)
        DestroySingleObject(data.mesh);
    data.mesh = nullptr;
}

// Builds the mesh for one asset. The positions are zero because the shape travels in the first
// texture coordinate; the slot travels in the colour and the instance values in the second texture
// coordinate.
Mesh* BillboardBatchManager::CreateBillboardMesh(const Billboard& billboard, int slot)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemTerrain, kCreateAndRegister));
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(kBillboardHideFlags);
    const uint32_t count = uint32_t(billboard.vertices.size());
    dynamic_array<Vector3f> positions(count, Vector3f(0, 0, 0), kMemTempAlloc);
    // The slot sits in the top byte, as in the batched instance words: slot 3 gives 0x03000000.
    dynamic_array<ColorRGBA32> colors(count, ColorRGBA32::FromUInt32(uint32_t(slot) << 24), kMemTempAlloc);
    // Four floats for each vertex, the width that BillboardDeclaration gives this channel.
    dynamic_array<float> instance(size_t(count) * 4, 0.0f, kMemTempAlloc);
    mesh->SetVertices(positions.data(), count);
    mesh->SetColors(colors.data(), count);
    mesh->SetUv(0, billboard.vertices.data(), count);
    mesh->SetUv(1, instance.data(), 4, count);
    mesh->SetIndices(billboard.indices.data(), uint32_t(billboard.indices.size()), 0, kPrimitiveTriangles);
    return mesh;
}

// Fills a shared material from a source material plus the slot values of the batch, creating it
// first if the pointer is null. The caller clears the dirty flag.
void BillboardBatchManager::UpdateBatchMaterial(BillboardMaterialBatch& batch, Material*& material)
{
    if (material == nullptr)
    {
        material = static_cast<Material*>(Object::Produce(ClassID_Material, 0, kMemBaseObject, kCreateAndRegister));
        material->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        material->SetHideFlags(kBillboardHideFlags);
        material->SetName("BillboardBatchManager Material");
    }
    // The last occupied slot's material is the source, resolved or not.
    Material* source = nullptr;
    // Counting down with the test before the decrement keeps the unsigned index from wrapping at
    // 0. The search ends at the first occupied slot even if its material no longer exists.
    for (size_t i = batch.assets.size(); i-- > 0;)
    {
        if (batch.assets[i] != nullptr)
        {
            source = LiveMaterial(batch.assets[i]->materialID);
            break;
        }
    }
    // With no source material left, the shared one stays alive but has no shader.
    if (source == nullptr)
    {
        material->SetShader(nullptr);
        return;
    }
    LudraPropertySheet& saved = material->GetSavedProperties();
    // Emptied first, so that a property the source no longer has does not linger from the previous
    // build.
    saved.m_TexEnvs.clear();
    saved.m_Floats.clear();
    saved.m_Colors.clear();
    saved.AddNewSerializedProps(source->GetSavedProperties());
    const BillboardPropertyNames& n = Names();
    // The batch's own values are written after the source's properties are copied, since the
    // source holds zeros under the same names from the hashing.
    saved.m_Colors[n.instanceData] = ColorRGBAf(0, 0, 0, 0);
    // The running image number across the slots. If slot 0 has 8 images and slot 1 has 4, their
    // first images are 0 and 8.
    int k = 0;
    for (size_t i = 0; i < batch.assets.size(); ++i)
    {
        const BillboardAssetData* data = batch.assets[i];
        if (data == nullptr)
            continue;
        const Billboard& b = data->billboard;
        const float images = float(b.imageTexCoords.size());
        // Number of images, images per radian, first image. Eight images starting at 0 give (8,
        // 1.273, 0, 0), and a quarter turn of 1.571 radians times 1.273 is image 2.
        saved.m_Colors[n.treeInfo[i]] = ColorRGBAf(images, images / kTwoPi, float(k), 0.0f);
        saved.m_Colors[n.treeSize[i]] = ColorRGBAf(b.width, b.height, b.bottom, 0.0f);
        for (size_t j = 0; j < b.imageTexCoords.size() && k < kMaxImages; ++j, ++k)
        {
            const Vector4f& t = b.imageTexCoords[j];
            // The flags may be fewer than the images; an image without one counts as not rotated.
            // Rotation is passed on in the signs: (0.5, 0, 0.25, 0.5) becomes (0.5, 0, -0.25,
            // -0.5).
            const bool rotated = j < b.rotated.size() && b.rotated[j] != 0;
            saved.m_Colors[n.imageTexCoords[k]] =
                rotated ? ColorRGBAf(t.x, t.y, -t.z, -t.w) : ColorRGBAf(t.x, t.y, t.z, t.w);
        }
    }
    material->SetShader(source->GetShader());
    // The source's keywords come first and the facing keyword second; the other way round, the
    // copied set would replace the quality setting's choice.
    material->SetShaderKeywords(source->GetShaderKeywordSet());
    if (FaceCameraPosition())
        material->EnableKeyword(kFaceCameraKeyword);
    else
        material->DisableKeyword(kFaceCameraKeyword);
    material->ClearProperties();
}

// Drops entries without users. Each is unbatched before it is erased, because its batch points at
// it, and the loop goes on from the iterator that erase returns.
void BillboardBatchManager::PurgeUnreferencedBillboardAssets()
{
    for (auto it = m_AssetData.begin(); it != m_AssetData.end();)
    {
        if (it->second.refCount > 0)
        {
            ++it;
            continue;
        }
        Unbatch(it->second);
        it = m_AssetData.erase(it);
    }
}

// Compares the registered assets with what their batches were built from and repairs the
// differences: it moves an asset to another batch, marks materials dirty or replaces a mesh.
void BillboardBatchManager::RearrangeBatchesIfAssetChanged()
{
    const bool faceCamera = FaceCameraPosition();
    // Batch and Unbatch change the list of batches but neither add nor remove map entries, so
    // calling them inside this loop is allowed.
    for (auto& [id, data] : m_AssetData)
    {
        if (data.batch == nullptr)
        {
            Batch(id, data);
            if (data.batch == nullptr)
                continue;
        }
        BillboardAsset* asset = LiveAsset(id);
        if (asset == nullptr)
        {
            // The asset was destroyed while still registered. Its entry stays until its users
            // unregister it.
            Unbatch(data);
            continue;
        }
        // Unbatch may delete this batch, so the branches below that call it go straight on to the
        // next asset.
        BillboardMaterialBatch& batch = *data.batch;
        const uint32_t hash = ComputeBillboardMaterialHash(asset->m_Material);
        if (hash != batch.materialHash || faceCamera != m_FaceCameraPos)
        {
            // A shared batch cannot take on one member's new hash, so the asset leaves and is
            // placed again. A sole occupant keeps its batch, which adopts the hash.
            if (batch.OccupiedSlots() > 1)
            {
                Unbatch(data);
                Batch(id, data);
                continue;
            }
            batch.materialHash = hash;
            batch.materialDirty = batch.intermediateDirty = true;
        }
        const int images = int(asset->m_Billboard.imageTexCoords.size());
        // The batch still counts the old copy, so its images are subtracted before the new ones
        // are added: 30 - 8 + 12 = 34 is over a limit of 32, and the asset has to move.
        if (images != int(data.billboard.imageTexCoords.size()) &&
            batch.ImageCount() - int(data.billboard.imageTexCoords.size()) + images > kMaxImages)
        {
            Unbatch(data);
            Batch(id, data);
            continue;
        }
        const uint32_t materialContent = ComputeBillboardMaterialContentHash(asset->m_Billboard);
        const uint32_t meshContent = ComputeBillboardMeshContentHash(asset->m_Billboard);
        // Worked out before the stored hashes are updated below, after which the difference could
        // no longer be seen.
        const bool changed = materialContent != data.hashAffectingMaterial || meshContent != data.hashAffectingMesh;
        if (materialContent != data.hashAffectingMaterial)
        {
            batch.materialDirty = batch.intermediateDirty = true;
            data.hashAffectingMaterial = materialContent;
        }
        if (meshContent != data.hashAffectingMesh)
        {
            if (data.fence != 0)
                GetGfxDevice().WaitOnCPUFence(data.fence);
            DestroyMesh(data);
            // The asset keeps its slot, so the new mesh carries the same number and the other
            // members are not touched.
            data.mesh = CreateBillboardMesh(asset->m_Billboard, batch.SlotOf(&data));
            data.hashAffectingMesh = meshContent;
        }
        if (changed)
        {
            data.billboard = asset->m_Billboard;
            if (Material* material = asset->m_Material)
                data.materialID = material->GetInstanceID();
        }
    }
    // Stored after the loop, so that the assets are compared with the old setting throughout.
    m_FaceCameraPos = faceCamera;
}

// Brings the batches up to date and then computes the facing vectors for this camera. The upkeep
// is skipped for a camera whose mask is exactly layer 31 and for one that renders immediate
// objects; the camera properties are refreshed in either case.
void BillboardBatchManager::BeforeRender(const Camera& camera)
{
    constexpr uint32_t kLayer31Only = 2147483648u;
    if (camera.GetCullingMask() != kLayer31Only && !camera.GetRenderImmediateObjects())
    {
        PurgeUnreferencedBillboardAssets();
        RearrangeBatchesIfAssetChanged();
    }
    // Cleared first because the block still holds the previous camera's values, and hashed last so
    // that the hash covers the new ones.
    m_CameraProperties.Clear();
    FillCameraProperties(camera.GetCameraToWorldMatrix(), m_CameraProperties);
    m_CameraProperties.ComputeHash();
}

// Derives upright facing vectors from the camera's z axis. For an identity matrix the tangent is
// (-1, 0, 0), the normal (0, 0, 1) and the angle a quarter turn, 1.571.
void BillboardBatchManager::FillCameraProperties(const Matrix4x4f& cameraToWorld, MaterialPropertyBlock& block)
{
    const Vector3f forward = cameraToWorld.GetAxisZ();
    const Vector3f up(0, 1, 0);
    const Vector3f c = Cross(forward, up);
    // When the camera looks almost straight up or down, the cross product is close to zero and
    // cannot be normalised, so the camera's own x axis is used.
    const Vector3f tangent = SqrMagnitude(c) > 0.000001f ? c / Magnitude(c) : cameraToWorld.GetAxisX();
    const Vector3f side = Cross(up, tangent);
    const Vector3f normal = side / Magnitude(side);
    // atan2 gives -pi to pi; adding a turn to negative results makes the range start at 0, so
    // -1.571 becomes 4.712.
    float angle = std::atan2(-tangent.x, tangent.z);
    if (angle < 0.0f)
        angle += kTwoPi;
    const BillboardPropertyNames& n = Names();
    block.AddPropertyVector(n.tangent, Vector4f(tangent.x, tangent.y, tangent.z, 0.0f));
    block.AddPropertyVector(n.normal, Vector4f(normal.x, normal.y, normal.z, 0.0f));
    block.AddPropertyFloat(n.cameraAngle, angle);
}

// ---------------------------------------------------------------- batched submission

bool BillboardBatchManager::BeginBatch(const Material* material, const ChannelAssigns& channels)
{
    // Finds the batch that owns the material, as either of its two. If there is none, the result
    // is false and the calls that follow add and draw nothing.
    m_CurrentBatch = nullptr;
    for (BillboardMaterialBatch* batch : m_Batches)
    {
        if (material != nullptr && (batch->material == material || batch->intermediateMaterial == material))
        {
            m_CurrentBatch = batch;
            break;
        }
    }
    m_InstanceData.clear();
    m_VertexCount = m_IndexCount = 0;
    // Only the address is kept, so the caller's channels must stay alive until EndBatchAndSubmit.
    m_CurrentChannels = m_CurrentBatch != nullptr ? &channels : nullptr;
    return m_CurrentBatch != nullptr;
}

// Queues one instance as packed words and adds its billboard's size to the totals that the draw
// will reserve.
void BillboardBatchManager::AddBatchInstance(int32_t assetID, const Vector3f& p, float scaleX, float scaleY,
                                             float rotation, float w)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (m_CurrentBatch == nullptr || !(scaleX > 0.0f) || !(scaleY > 0.0f))
        return;
    int slot = -1;
    for (size_t i = 0; i < m_CurrentBatch->assets.size(); ++i)
    {
        const BillboardAssetData* data = m_CurrentBatch->assets[i];
        // Uses find because indexing would create an entry for an unknown asset.
        auto it = m_AssetData.find(assetID);
        if (data != nullptr && it != m_AssetData.end() && &it->second == data)
            slot = int(i);
    }
    // An asset outside the batch has no slot to read: the instance is skipped.
    if (slot < 0)
        return;
    const Billboard& b = m_CurrentBatch->assets[slot]->billboard;
    // Words 0 to 2 are the position, 3 the slot and 4 to 7 the two scales, the rotation and w. The
    // vertex writer copies the first four and the last four as blocks, so the order must stay.
    uint32_t words[kInstanceWords];
    std::memcpy(&words[0], &p.x, 4);
    std::memcpy(&words[1], &p.y, 4);
    std::memcpy(&words[2], &p.z, 4);
    // Slot 2 becomes 0x02000000; TransformBillboards shifts it back down by 24.
    words[3] = uint32_t(slot) << 24;
    std::memcpy(&words[4], &scaleX, 4);
    std::memcpy(&words[5], &scaleY, 4);
    std::memcpy(&words[6], &rotation, 4);
    std::memcpy(&words[7], &w, 4);
    m_InstanceData.insert(m_InstanceData.end(), words, words + kInstanceWords);
    m_VertexCount += uint32_t(b.vertices.size());
    m_IndexCount += uint32_t(b.indices.size());
}

// Draws the queued instances, if there are any with vertices, and ends the batch in either case.
void BillboardBatchManager::EndBatchAndSubmit()
{
    if (m_CurrentBatch != nullptr && !m_InstanceData.empty() && m_VertexCount > 0)
    {
        GfxDevice& device = GetGfxDevice();
        // The number is taken before the draw and stored in the assets; the fence itself is
        // inserted after the draw. Waiting on that number therefore waits until the draw is done.
        const uint32_t fence = device.GetNextCPUFence();
        BillboardWrite write = {};
        for (size_t i = 0; i < m_CurrentBatch->assets.size() && i < size_t(kMaxSlots); ++i)
        {
            BillboardAssetData* data = m_CurrentBatch->assets[i];
            // Such a slot keeps its null billboard, and TransformBillboards passes over its
            // instances.
            if (data == nullptr || data->refCount <= 0)
                continue;
            data->fence = fence;
            write.billboards[i] = &data->billboard;
        }
        write.words = m_InstanceData.data();
        write.wordCount = uint32_t(m_InstanceData.size());
        // The totals were summed from the same billboards that are about to be written, so they
        // are the room the callback needs.
        device.BeginDynamicBatching(*m_CurrentChannels, kChannelMask, sizeof(BillboardVertex),
                                    BillboardDeclaration(*m_CurrentChannels), m_VertexCount, m_IndexCount,
                                    kPrimitiveTriangles);
        BillboardBatch batch;
        // The batch points at the local write, which ends with this block.
        batch.write = &WriteBillboards;
        batch.data = &write;
        device.DynamicBatchBillboards(batch);
        device.EndDynamicBatching(0);
        device.InsertCPUFence();
    }
    // Reset even when nothing was drawn, so that a stray AddBatchInstance before the next
    // BeginBatch is ignored.
    m_CurrentBatch = nullptr;
    m_CurrentChannels = nullptr;
    m_InstanceData.clear();
    m_VertexCount = m_IndexCount = 0;
}

namespace
{
// Position and slot word, the cut-out, then the instance values, each field
// written where it goes: a vertex put together on the stack first and then
// copied whole is read back before its cut-out's store has landed, which
// stalls every vertex.
inline void WriteBillboardVertex(BillboardVertex& out, const uint32_t* words, const Vector2f& cutout)
{
    std::memcpy(&out, words, 16);
    std::memcpy(out.cutout, &cutout, 8);
    std::memcpy(out.instance, words + 4, 16);
}

// The count is a template argument, so the compiler can unroll the loop for the common quad.
template <uint32_t kCount>
inline void WriteBillboardVertices(BillboardVertex* out, const uint32_t* words, const Vector2f* cutout)
{
    for (uint32_t k = 0; k < kCount; ++k)
        WriteBillboardVertex(out[k], words, cutout[k]);
}

template <uint32_t kCount>
inline void WriteBillboardIndices(uint16_t* out, const uint16_t* source, uint16_t base)
{
    // The sum is cut to 16 bits, the width of the index buffer: base 100 and index 3 give 103.
    for (uint32_t k = 0; k < kCount; ++k)
        out[k] = uint16_t(source[k] + base);
}
}  // namespace

// Expands packed instances into vertices and indices, and stops before an instance that would not
// fit whole. It returns the number of instances written and gives the vertex and index totals
// through the last two arguments. It touches no manager state, only what is passed in.
uint32_t BillboardBatchManager::TransformBillboards(BillboardVertex* vertices, uint16_t* indices, uint32_t baseVertex,
                                                    const Billboard* const billboards[kMaxSlots],
                                                    const uint32_t* words, uint32_t wordCount, uint32_t maxVertices,
                                                    uint32_t maxIndices, uint32_t& outVertices, uint32_t& outIndices)
{
    // The slots' arrays once, outside the loop over the instances.
    const Vector2f* cutouts[kMaxSlots] = {};
    const uint16_t* sources[kMaxSlots] = {};
    uint32_t vertexCounts[kMaxSlots] = {};
    uint32_t indexCounts[kMaxSlots] = {};
    for (int s = 0; s < kMaxSlots; ++s)
    {
        // An empty slot keeps null arrays, which the instance loop uses to recognise it.
        if (billboards[s] == nullptr)
            continue;
        cutouts[s] = billboards[s]->vertices.data();
        sources[s] = billboards[s]->indices.data();
        vertexCounts[s] = uint32_t(billboards[s]->vertices.size());
        indexCounts[s] = uint32_t(billboards[s]->indices.size());
    }
    uint32_t vertexTotal = 0;
    uint32_t indexTotal = 0;
    uint32_t written = 0;
    // Whole instances only; left-over words at the end are ignored.
    const uint32_t instances = wordCount / kInstanceWords;
    for (uint32_t i = 0; i < instances; ++i)
    {
        const uint32_t* w = words + size_t(i) * kInstanceWords;
        const uint32_t slot = w[3] >> 24;
        // Skipped instances use no room, and the ones after them are still written.
        if (slot >= uint32_t(kMaxSlots) || cutouts[slot] == nullptr)
            continue;
        const uint32_t vertexCount = vertexCounts[slot];
        const uint32_t indexCount = indexCounts[slot];
        // With room for 10 vertices, two quads fill 8 and a third would reach 12, so writing ends
        // at 8. Later instances are dropped too, even if they are smaller.
        if (vertexTotal + vertexCount > maxVertices || indexTotal + indexCount > maxIndices)
            break;
        // Indices count from the start of the shared buffer: with a baseVertex of 100 and two
        // quads already written, the base is 108 and a source index of 3 becomes 111.
        const uint16_t base = uint16_t(baseVertex + vertexTotal);
        const uint16_t* source = sources[slot];
        const Vector2f* cutout = cutouts[slot];
        // The common quad in one straight run, the rest in loops.
        if (vertexCount == 4 && indexCount == 6)
        {
            WriteBillboardIndices<6>(indices, source, base);
            WriteBillboardVertices<4>(vertices, w, cutout);
        }
        else
        {
            for (uint32_t k = 0; k < indexCount; ++k)
                indices[k] = uint16_t(source[k] + base);
            for (uint32_t k = 0; k < vertexCount; ++k)
                WriteBillboardVertex(vertices[k], w, cutout[k]);
        }
        // Both outputs advance by what was just written, which keeps instances of different shapes
        // packed without gaps.
        indices += indexCount;
        vertices += vertexCount;
        vertexTotal += vertexCount;
        indexTotal += indexCount;
        ++written;
    }
    outVertices = vertexTotal;
    outIndices = indexTotal;
    return written;
}

// Creates the manager on first use, so the reference is valid even if start-up has not made one.
BillboardBatchManager& GetBillboardBatchManager()
{
    if (gBillboardBatchManager == nullptr)
        CreateBillboardBatchManager();
    return *gBillboardBatchManager;
}

// Unlike the accessor above, this one creates nothing and returns null when there is no manager.
BillboardBatchManager* GetBillboardBatchManagerPtr()
{
    return gBillboardBatchManager;
}

void CreateBillboardBatchManager()
{
    // A second call keeps the existing manager and its registered assets.
    if (gBillboardBatchManager == nullptr)
        gBillboardBatchManager = NewWithLabel<BillboardBatchManager>(kMemTerrain);
}

void DestroyBillboardBatchManager()
{
    // The global is cleared before the destructor runs, so a camera callback during it finds null
    // and not a manager that is half destroyed.
    DeleteWithLabel(std::exchange(gBillboardBatchManager, nullptr), kMemTerrain);
}
