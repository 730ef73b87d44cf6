/*
 * Implements the terrain component: its serialized settings, its splat materials and a cache of
 * renderers, one entry per camera. GetRenderer() builds an entry when a camera first needs it,
 * GarbageCollectRenderers() drops entries that go unused, and Flush() drops them all so that they
 * are rebuilt on demand. Change messages from the terrain data mostly collect in m_DirtyFlags
 * until FlushDirty() applies them to the cached renderers and refreshes the materials. Splat
 * materials are created in AddToManager() and deleted in RemoveFromManager(), so other methods
 * must expect them to be null. Lightmap setters push new values into existing renderers, and new
 * ones read the stored values.
 */
#include "Runtime/Terrain/Terrain.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The lightmap fields are hidden and not animated.
constexpr uint32_t kLightmapFieldFlags = 0x800001u;

// The cast is unchecked; it relies on the handler being registered for ClassID_Terrain alone.
void OnTerrainChangedMessage(Object* receiver, int, MessageData& data)
{
    static_cast<Terrain*>(receiver)->OnTerrainChanged(data.GetInt());
}

// Returns null when there is no render manager as well as when it has no current camera, so
// callers need one check for both.
Camera* CurrentCamera()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
}
}  // namespace

void Terrain::RegisterClass()
{
    RegisterObjectClass<Terrain>("Terrain", false);
}

void Terrain::InitializeClass()
{
    GameObject::RegisterMessageHandler(ClassID_Terrain, kTerrainChanged, &OnTerrainChangedMessage,
                                       kMessageParameterInt);
}

void RegisterClass_Terrain()
{
    RegisterInitializeClassCallback(ClassID_Terrain, &Terrain::RegisterClass, &Terrain::InitializeClass, nullptr,
                                    nullptr);
}

const ObjectTransferRedirects<Terrain> Terrain::kTransferRedirects;
// Called directly as well as through the redirects, which may inline it.
template void Terrain::Transfer(StreamedBinaryWrite<false>&);
template void Terrain::Transfer(StreamedBinaryRead<false>&);
template void Terrain::Transfer(RemapPPtrTransfer&);
template void Terrain::Transfer(ProxyTransfer&);
template void Terrain::Transfer(StreamedBinaryRead<true>&);
template void Terrain::Transfer(SafeBinaryRead&);

Terrain::Terrain(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

Terrain::~Terrain()
{
    // Renderers are released before the splat materials, the same order as in RemoveFromManager().
    // DestroyProxyMesh() does nothing if MainThreadCleanup() has already cleared the pointer.
    Flush();
    DeleteWithLabel(m_SplatMaterials, kMemTerrain);
    DestroyProxyMesh();
}

// Shared by Reset() and SmartReset(). It leaves the terrain data reference, the material template
// and the cached renderers alone, and writes the fields directly, so nothing is pushed to live
// renderers or materials from here.
void Terrain::SetDefaults()
{
    m_TreeDistance = 5000.0f;
    m_TreeBillboardDistance = 50.0f;
    m_TreeCrossFadeLength = 5.0f;
    m_TreeMaximumFullLODCount = 50;
    m_DetailObjectDistance = 80.0f;
    m_DetailObjectDensity = 1.0f;
    m_HeightmapPixelError = 5.0f;
    m_SplatMapDistance = 1000.0f;
    m_HeightmapMaximumLOD = 0;
    m_CastShadows = true;
    m_DrawHeightmap = true;
    m_DrawTreesAndFoliage = true;
    m_ReflectionProbeUsage = 1;
    m_MaterialType = 0;
    m_LegacySpecular = ColorRGBA32::FromUInt32(0xff7f7f7fu);
    m_LegacyShininess = 0.078125f;
    m_LightmapIndex = m_LightmapIndexDynamic = kNoLightmap;
    // A scale of 1 and an offset of 0 leave lightmap coordinates unchanged.
    m_LightmapTilingOffset = m_LightmapTilingOffsetDynamic = Vector4f(1, 1, 0, 0);
    m_BakeLightProbesForTrees = true;
    m_DynamicUVST = m_ChunkDynamicUVST = Vector4f(1, 1, 0, 0);
}

void Terrain::Reset()
{
    Super::Reset();
    SetDefaults();
    DestroyProxyMesh();
}

// Unlike Reset(), this keeps the proxy mesh.
void Terrain::SmartReset()
{
    Super::SmartReset();
    SetDefaults();
}

void Terrain::MainThreadCleanup()
{
    DestroyProxyMesh();
    Super::MainThreadCleanup();
}

template <class TransferFunction>
void Terrain::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // Transferred through a local copy so that m_TerrainData still holds the old reference when
    // SetTerrainData() runs below. Reading straight into the member would make the setter see no
    // change and return early, skipping the user lists, the materials and the flush. The material
    // template is handled the same way.
    PPtr<TerrainData> data = m_TerrainData;
    transfer.Transfer(data, "m_TerrainData");
    transfer.Transfer(m_TreeDistance, "m_TreeDistance");
    transfer.Transfer(m_TreeBillboardDistance, "m_TreeBillboardDistance");
    transfer.Transfer(m_TreeCrossFadeLength, "m_TreeCrossFadeLength");
    transfer.Transfer(m_TreeMaximumFullLODCount, "m_TreeMaximumFullLODCount");
    transfer.Transfer(m_DetailObjectDistance, "m_DetailObjectDistance");
    transfer.Transfer(m_DetailObjectDensity, "m_DetailObjectDensity");
    transfer.Transfer(m_HeightmapPixelError, "m_HeightmapPixelError");
    transfer.Transfer(m_SplatMapDistance, "m_SplatMapDistance");
    transfer.Transfer(m_HeightmapMaximumLOD, "m_HeightmapMaximumLOD");
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_DrawHeightmap, "m_DrawHeightmap");
    transfer.Transfer(m_DrawTreesAndFoliage, "m_DrawTreesAndFoliage");
    // Three bools precede this, so the stream is aligned again before the next field. Moving,
    // adding or removing a bool or an Align() changes the binary layout.
    transfer.Align();
    transfer.Transfer(m_ReflectionProbeUsage, "m_ReflectionProbeUsage");
    transfer.Transfer(m_MaterialType, "m_MaterialType");
    transfer.Transfer(m_LegacySpecular, "m_LegacySpecular");
    transfer.Transfer(m_LegacyShininess, "m_LegacyShininess");
    PPtr<Ludra::Material> material = m_MaterialTemplate;
    transfer.Transfer(material, "m_MaterialTemplate");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kLightmapFieldFlags);
    transfer.Transfer(m_LightmapIndexDynamic, "m_LightmapIndexDynamic", kLightmapFieldFlags);
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", kLightmapFieldFlags);
    transfer.Transfer(m_LightmapTilingOffsetDynamic, "m_LightmapTilingOffsetDynamic", kLightmapFieldFlags);
    transfer.Transfer(m_BakeLightProbesForTrees, "m_BakeLightProbesForTrees");
    transfer.Align();
    transfer.Transfer(m_DynamicUVST, "m_DynamicUVST", kLightmapFieldFlags);
    transfer.Transfer(m_ChunkDynamicUVST, "m_ChunkDynamicUVST", kLightmapFieldFlags);
    if (transfer.IsReading())
    {
        // Users and materials follow a loaded reference at once.
        SetTerrainData(data);
        SetMaterialTemplate(material);
        // Data of version 2 or lower gets its material type from the template: 3 if one was
        // assigned, otherwise 1. The instance ID is tested, so the material itself need not be
        // loaded to decide this.
        if (transfer.IsVersionSmallerOrEqual(2))
            m_MaterialType = m_MaterialTemplate.GetInstanceID() != 0 ? 3 : 1;
    }
}

// Works without a terrain manager: the terrain still counts as added, creates its materials and
// registers its game object with the data. Existing materials are kept, so calling this again does
// not replace them.
void Terrain::AddToManager()
{
    if (ITerrainManager* manager = GetITerrainManager())
        manager->AddTerrain(*this);
    m_IsInManager = true;
    if (m_SplatMaterials == nullptr)
        m_SplatMaterials =
            NewWithLabel<SplatMaterials>(kMemTerrain, m_TerrainData, SplatTemplate(),
                                         SplatMaterials::ShaderNamesForMaterialType(m_MaterialType), m_LegacySpecular,
                                         m_LegacyShininess);
    if (TerrainData* data = m_TerrainData)
        data->AddUser(GetGameObjectPtr());
}

// Undoes AddToManager(). Clearing m_SplatMaterials matters, because the next AddToManager()
// creates a new set only when the pointer is null, and then does so from the settings current at
// that time.
void Terrain::RemoveFromManager()
{
    if (ITerrainManager* manager = GetITerrainManager())
        manager->RemoveTerrain(*this);
    m_IsInManager = false;
    if (TerrainData* data = m_TerrainData)
        data->RemoveUser(GetGameObjectPtr());
    Flush();
    DeleteWithLabel(m_SplatMaterials, kMemTerrain);
    m_SplatMaterials = nullptr;
}

// Switches to other terrain data. User registration moves only while the terrain is in the
// manager; before that, AddToManager() registers with whatever data is set by then. The old data
// must be unregistered before the member is overwritten, and the flush at the end removes
// renderers built on it.
void Terrain::SetTerrainData(PPtr<TerrainData> data)
{
    if (data == m_TerrainData)
        return;
    if (m_IsInManager)
    {
        if (TerrainData* old = m_TerrainData)
            old->RemoveUser(GetGameObjectPtr());
        if (TerrainData* now = data)
            now->AddUser(GetGameObjectPtr());
    }
    m_TerrainData = data;
    if (m_SplatMaterials != nullptr)
        m_SplatMaterials->SetTerrainData(data);
    Flush();
}

void Terrain::SetMaterialTemplate(PPtr<Ludra::Material> material)
{
    if (material == m_MaterialTemplate)
        return;
    m_MaterialTemplate = material;
    // Passes SplatTemplate() and not the argument, so for a type other than the custom one the new
    // template is stored but the materials receive an empty reference.
    if (m_SplatMaterials != nullptr)
        m_SplatMaterials->SetTemplateMaterial(SplatTemplate(), SplatMaterials::ShaderNamesForMaterialType(m_MaterialType));
}

// Unlike SetMaterialTemplate() it does not return early on an equal value; existing materials are
// handed the template and shader names for the type on each call.
void Terrain::SetMaterialType(int32_t type)
{
    m_MaterialType = type;
    if (m_SplatMaterials != nullptr)
        m_SplatMaterials->SetTemplateMaterial(SplatTemplate(), SplatMaterials::ShaderNamesForMaterialType(type));
}

// Only the custom type draws with the template; the others keep it stored
// for when the type is switched back.
PPtr<Ludra::Material> Terrain::SplatTemplate() const
{
    return m_MaterialType == kCustomMaterial ? m_MaterialTemplate : PPtr<Ludra::Material>();
}

// Null until AddToManager() has created the splat materials, and again after RemoveFromManager().
Ludra::Material* Terrain::TryGetSplatBaseMaterial() const
{
    return m_SplatMaterials != nullptr ? m_SplatMaterials->GetSplatBaseMaterial() : nullptr;
}

Vector3f Terrain::GetPosition() const
{
    const Transform* transform = QueryComponent<Transform>();
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

// Moves the heightmap's local bounds by the position only; rotation and scale of the transform are
// not applied. Local bounds centred at (16, 5, 16) on a terrain at (100, 0, 0) end up centred at
// (116, 5, 16) with the same extent. Without data the result is a box of zero size at the
// position.
AABB Terrain::GetWorldAABB() const
{
    const Vector3f position = GetPosition();
    const TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return AABB(position, Vector3f::zero);
    const AABB local = data->GetHeightmap().GetBounds();
    return AABB(local.GetCenter() + position, local.GetExtent());
}

int32_t Terrain::CurrentFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// Finds or creates the entry for the current camera, and returns null if there is no camera, if
// its culling mask excludes the object's layer (layer 8 tests bit 256), or if a new entry is
// needed and there is no terrain data. The pointer refers into m_Renderers, so it must not be kept
// across a call that adds or removes entries.
Terrain::Renderer* Terrain::GetRenderer()
{
    Camera* camera = CurrentCamera();
    if (camera == nullptr || (camera->GetCullingMask() & (1u << GetGameObject().GetLayer())) == 0)
        return nullptr;
    const int32_t frame = CurrentFrame();
    for (Renderer& entry : m_Renderers)
    {
        if (entry.camera == camera)
        {
            // Marks the entry as used this frame, which is what keeps GarbageCollectRenderers()
            // from dropping it.
            entry.lastUsedFrame = frame;
            return &entry;
        }
    }
    if (static_cast<TerrainData*>(m_TerrainData) == nullptr)
        return nullptr;
    Renderer entry;
    entry.camera = camera;
    entry.terrain = NewWithLabel<TerrainRenderer>(kMemTerrain, m_TerrainData, GetPosition());
    entry.details = NewWithLabel<DetailRenderer>(kMemTerrain, m_TerrainData, GetPosition());
    entry.trees =
        NewWithLabel<TreeRenderer>(kMemTerrain, static_cast<TerrainData*>(m_TerrainData)->GetTreeDatabase(), GetPosition());
    // Later changes are pushed by the lightmap setters, but a new entry has missed the earlier
    // ones and must start from the stored values. The tree renderer takes no lightmap settings
    // here.
    for (int type : {kStaticLightmap, kDynamicLightmap})
    {
        entry.terrain->SetLightmapIndex(type, GetLightmapIndex(type));
        entry.terrain->SetLightmapST(type, GetLightmapSTConsideringDynamicUVRect(type));
        entry.details->SetLightmapIndex(type, GetLightmapIndex(type));
        entry.details->SetLightmapST(type, GetLightmapSTConsideringDynamicUVRect(type));
    }
    entry.lastUsedFrame = frame;
    m_Renderers.push_back(entry);
    return &m_Renderers.back();
}

// Applies the same camera and layer tests as GetRenderer() but neither creates an entry nor
// updates lastUsedFrame, so calling this alone does not keep an entry alive.
TerrainRenderer* Terrain::GetTerrainRendererDontCreate()
{
    Camera* camera = CurrentCamera();
    if (camera == nullptr || (camera->GetCullingMask() & (1u << GetGameObject().GetLayer())) == 0)
        return nullptr;
    for (Renderer& entry : m_Renderers)
        if (entry.camera == camera)
            return entry.terrain;
    return nullptr;
}

// Frees the three renderers but leaves the entry in the list; the caller has to erase it or clear
// the list.
void Terrain::DestroyRenderer(Renderer& entry)
{
    DeleteWithLabel(entry.terrain, kMemTerrain);
    DeleteWithLabel(entry.details, kMemTerrain);
    DeleteWithLabel(entry.trees, kMemTerrain);
    entry.terrain = nullptr;
    entry.details = nullptr;
    entry.trees = nullptr;
}

void Terrain::GarbageCollectRenderers()
{
    const uint32_t frame = uint32_t(CurrentFrame());
    for (size_t i = 0; i < m_Renderers.size();)
    {
        Renderer& entry = m_Renderers[i];
        // An entry last used in frame 50 survives through frame 150 and goes in frame 151. The
        // subtraction is unsigned, so it stays correct when the counter wraps, and if the counter
        // has gone back below lastUsedFrame the difference becomes huge and the entry is dropped.
        if (frame - uint32_t(entry.lastUsedFrame) > 100u || entry.camera == nullptr)
        {
            DestroyRenderer(entry);
            m_Renderers.erase(m_Renderers.begin() + std::ptrdiff_t(i));
            // After the erase the next entry sits at index i, so i must not advance, and the
            // reference taken above no longer refers to the removed entry.
            continue;
        }
        ++i;
    }
}

void Terrain::Flush()
{
    for (Renderer& entry : m_Renderers)
        DestroyRenderer(entry);
    m_Renderers.clear();
}

// Dirty details are reloaded at once. A full flush discards the renderers and returns without
// storing the flags, since renderers created afterwards start from the current data. Other flags
// are combined with OR, so several messages before the next FlushDirty() cost one reload.
void Terrain::OnTerrainChanged(int32_t flags)
{
    if ((flags & TerrainData::kTerrainChangedDirtyDetails) != 0)
        for (Renderer& entry : m_Renderers)
            entry.details->ReloadDirtyDetails();
    if ((flags & TerrainData::kTerrainChangedFlushEverything) != 0)
    {
        Flush();
        return;
    }
    m_DirtyFlags |= flags;
}

void Terrain::FlushDirty()
{
    // With the data gone the renderers are removed first, which leaves the reload loops below with
    // nothing to visit.
    if (static_cast<TerrainData*>(m_TerrainData) == nullptr)
        Flush();
    if ((m_DirtyFlags & TerrainData::kTerrainChangedHeightmapError) != 0)
        for (Renderer& entry : m_Renderers)
            entry.terrain->ReloadPrecomputedError();
    if ((m_DirtyFlags & TerrainData::kTerrainChangedHeightmap) != 0)
    {
        for (Renderer& entry : m_Renderers)
            entry.details->ReloadAllDetails();
        for (Renderer& entry : m_Renderers)
            entry.terrain->ReloadAll();
    }
    // Trees reload for a heightmap change as well as for changed instances, and the joint test
    // means they do so once when both flags are set.
    if ((m_DirtyFlags & (TerrainData::kTerrainChangedHeightmap | TerrainData::kTerrainChangedTreeInstances)) != 0)
        for (Renderer& entry : m_Renderers)
            entry.trees->ReloadTrees();
    m_DirtyFlags = 0;
    if (m_SplatMaterials != nullptr)
    {
        // Runs on each call, whatever the flags were, because UpdateMaterials() is also how
        // changed alpha maps and edits to the template reach the materials. The legacy values are
        // set first so that the update can use them.
        m_SplatMaterials->SetLegacySpecular(m_LegacySpecular, m_LegacyShininess);
        m_SplatMaterials->UpdateMaterials();
    }
}

void Terrain::PushLightmapIndices()
{
    for (Renderer& entry : m_Renderers)
        for (int type : {kStaticLightmap, kDynamicLightmap})
        {
            entry.terrain->SetLightmapIndex(type, GetLightmapIndex(type));
            entry.details->SetLightmapIndex(type, GetLightmapIndex(type));
        }
}

// Stores the index in 16 bits. -1 quietly means no lightmap; other values outside 0 to 65535, such
// as 70000 or -2, log an error and are stored as no lightmap too. Any type other than
// kStaticLightmap selects the dynamic field.
void Terrain::SetLightmapIndex(int index, int type)
{
    uint16_t stored = kNoLightmap;
    if (index >= 0 && index <= 65535)
        stored = uint16_t(index);
    else if (index != -1)
        ErrorString("Lightmap index must be less than " + std::to_string(int(kNoLightmap)));
    uint16_t& field = type == kStaticLightmap ? m_LightmapIndex : m_LightmapIndexDynamic;
    if (field == stored)
        return;
    field = stored;
    PushLightmapIndices();
}

void Terrain::SetLightmapST(const Vector4f& st, int type)
{
    Vector4f& field = type == kStaticLightmap ? m_LightmapTilingOffset : m_LightmapTilingOffsetDynamic;
    if (field == st)
        return;
    field = st;
    // Renderers get the combined value, not the raw argument; for the dynamic type that includes
    // m_DynamicUVST.
    const Vector4f combined = GetLightmapSTConsideringDynamicUVRect(type);
    for (Renderer& entry : m_Renderers)
    {
        entry.terrain->SetLightmapST(type, combined);
        entry.details->SetLightmapST(type, combined);
    }
}

// Moves only the static index and leaves an unset one unset, so the marker for no lightmap is
// never shifted into a real index. Index 3 with offset 2 becomes 5; index 1 with offset -2 gives
// -1 and clears it.
void Terrain::ShiftLightmapIndex(int offset)
{
    if (m_LightmapIndex != kNoLightmap)
        SetLightmapIndex(int(m_LightmapIndex) + offset, kStaticLightmap);
}

// Joins two scale-and-offset steps into one, with m_DynamicUVST applied first and the dynamic
// tiling offset second, so the inner offset is multiplied by the outer scale. With s = (0.5, 0.5,
// 0.25, 0) and u = (0.5, 0.5, 0.5, 0) the result is (0.25, 0.25, 0.5, 0), where z is 0.25 + 0.5 x
// 0.5.
Vector4f Terrain::GetLightmapSTConsideringDynamicUVRect(int type) const
{
    if (type == kStaticLightmap)
        return m_LightmapTilingOffset;
    const Vector4f& s = m_LightmapTilingOffsetDynamic;
    const Vector4f& u = m_DynamicUVST;
    return Vector4f(s.x * u.x, s.y * u.y, s.z + s.x * u.z, s.w + s.y * u.w);
}

// Created on first request and then reused. The terrain owns the mesh and destroys it in
// DestroyProxyMesh(), so callers must not destroy it or keep it past a Reset().
Mesh* Terrain::GetEnlightenProxyMesh()
{
    if (m_EnlightenProxyMesh != nullptr)
        return m_EnlightenProxyMesh;
    auto* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    mesh->Reset();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    mesh->SetHideFlags(Object::kHideFlagsHideAndDontSave);
    // A unit square in the XZ plane whose texture coordinates equal x and z. Its two triangles
    // share the edge between vertices 1 and 2 and wind the same way, so they face the same side.
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetUv(0, uvs, 4);
    mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles);
    m_EnlightenProxyMesh = mesh;
    return mesh;
}

void Terrain::DestroyProxyMesh()
{
    if (m_EnlightenProxyMesh == nullptr)
        return;
    DestroySingleObject(m_EnlightenProxyMesh);
    // Clearing the pointer makes repeated calls harmless and lets GetEnlightenProxyMesh() build a
    // new mesh later.
    m_EnlightenProxyMesh = nullptr;
}

// The slot order is left, top, right, bottom. Only this terrain's references change; the
// neighbours are not told, so links in both directions need a call on each terrain.
void Terrain::SetNeighbors(PPtr<Terrain> left, PPtr<Terrain> top, PPtr<Terrain> right, PPtr<Terrain> bottom)
{
    m_Neighbors[0] = left;
    m_Neighbors[1] = top;
    m_Neighbors[2] = right;
    m_Neighbors[3] = bottom;
}
