/*
 * Keeps the list of active terrains, drives their drawing for the current camera and ties the
 * terrain module into the engine. CullAllTerrains filters the active terrains by layer into
 * m_CulledTerrains and then works in passes: choose levels of detail, link neighbours, even out
 * the levels, and last hand out heightmap patches, details and trees. Trees also take a second
 * path: CollectTreeRenderers gathers their scene nodes and sizes m_TreeProcessed, which
 * AfterCullingOutputReady uses once the camera's visible lists exist. The lists hold plain
 * pointers, so a terrain has to leave through RemoveTerrain before it is destroyed.
 * InstallTerrainModule has to run before RegisterModule_Terrain, which otherwise registers
 * nothing.
 */
#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Interfaces/ITerrainPhysics.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Serialize/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/SpeedTreeWindManager.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Wind/WindZone.h"

namespace
{
// Made by InitializeModule_Terrain and freed by CleanupModule_Terrain; while it is set, a further
// initialisation does nothing.
TerrainManager* gTerrainManager = nullptr;
bool gInstalled = false;

// Adapts the class registration to the signature the registry expects; the terrain's classes need
// nothing from the context.
void RegisterTerrainClassesWithContext(ClassRegistrationContext&)
{
    RegisterModuleClasses_Terrain();
}

// The terrain's script classes bind their own calls.
void RegisterModuleICalls_Terrain() {}

// An additively loaded scene's terrains name lightmaps of that scene; the
// loader appends those after the ones already loaded once this returns, so
// the terrains move past the current count now (renderers are moved by the
// loader itself).
void ShiftLoadedTerrainLightmaps(const char*, AwakeFromLoadQueue& queue, int mode)
{
    if (mode != 1 && mode != 5)
        return;
    const LightmapSettings* current = GetLightmapSettingsPtr();
    const LightmapSettings* loaded = queue.GetManagerFromQueue<LightmapSettings>();
    // With no current lightmaps the offset would be 0, and a scene that brings none has nothing to
    // append, so in both cases the indices stay as loaded.
    if (loaded == nullptr || loaded == current || loaded->GetLightmaps().empty() || current == nullptr ||
        current->GetLightmaps().empty() || queue.IsEmpty())
        return;
    // With three lightmaps already present the offset is 3, the place where the loaded scene's
    // first lightmap will land.
    const int offset = int(current->GetLightmaps().size());
    for (int q = 0; q < AwakeFromLoadQueue::kMaxQueues; ++q)
    {
        for (size_t i = 0; i < queue.GetQueueSize(q); ++i)
        {
            // The queues hold objects of many types, so the cast to Terrain is made only after the
            // type test.
            Object* object = queue.GetItem(q, i).object;
            if (object != nullptr && object->IsDerivedFrom(ClassID_Terrain))
                static_cast<Terrain*>(object)->ShiftLightmapIndex(offset);
        }
    }
}

// After input and the GUI events, before the behaviours' update.
void WindUpdate()
{
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the wind is still updated, at time 0.
    SpeedTreeWindManager::GetInstance().Update(time != nullptr ? float(time->GetCurTime()) : 0.0f);
}
}  // namespace

PxHeightField* TerrainManager::Heightmap_GetPxHeightField(Heightmap& heightmap) const
{
    return heightmap.GetPxHeightField();
}

Vector3f TerrainManager::Heightmap_GetSize(const Heightmap& heightmap) const
{
    return heightmap.GetSize();
}

// Turns a world position into fractions of the terrain's extent and samples the heightmap there.
// For a terrain at x = 100 that is 500 wide, a position at x = 350 gives u = (350 - 100) / 500 =
// 0.5. Both borders, 0 and 1, count as inside.
bool TerrainManager::GetInterpolatedHeight(const Object* object, const Vector3f& terrainPosition,
                                           const Vector3f& position, float& height) const
{
    if (object == nullptr || !object->IsDerivedFrom(ClassID_TerrainData))
        return false;
    const Heightmap& heightmap = static_cast<const TerrainData*>(object)->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float u = (position.x - terrainPosition.x) * (1.0f / size.x);
    const float v = (position.z - terrainPosition.z) * (1.0f / size.z);
    // Written so that nan (an empty heightmap's size) is outside too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    // The heightmap's heights are relative to the terrain, so its y is added to reach world space.
    // On the earlier returns `height` keeps the caller's value.
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

namespace
{
// The manager whose callback is registered (another interface may be
// installed in its place, as tests do).
TerrainManager* gCullingListener = nullptr;

// The callback list takes a plain function, so this one forwards to the manager that registered
// it.
void TreesAfterCullingOutputReady(const CullingOutput& output, const RendererCullData* lists)
{
    if (gCullingListener != nullptr)
        gCullingListener->AfterCullingOutputReady(output, lists);
}
}  // namespace

TerrainManager::TerrainManager()
{
    // Only the first living manager listens. A second one made beside it gets no culling callback,
    // and does not take over when the first is destroyed.
    if (gCullingListener == nullptr)
    {
        gCullingListener = this;
        GlobalCallbacks::Get().cullingOutputReady.Register(&TreesAfterCullingOutputReady);
    }
}

TerrainManager::~TerrainManager()
{
    // A manager that never registered must leave the callback alone, or destroying it would cut
    // off the one that did.
    if (gCullingListener == this)
    {
        GlobalCallbacks::Get().cullingOutputReady.Unregister(&TreesAfterCullingOutputReady);
        gCullingListener = nullptr;
    }
    m_CulledTerrains.clear();
    m_ActiveTerrains.clear();
}

namespace
{
// CullAllTerrains asks this again in several passes, so the answer must not change during one
// call: a terrain that began drawing midway would reach RenderStep3 with levels RenderStep1 had
// not chosen for this camera.
bool DrawsHeightmap(const Terrain& terrain)
{
    return (terrain.m_RenderParts & Terrain::kRenderHeightmap) != 0 && terrain.m_DrawHeightmap;
}

// A distance of 0.001 as stored (a float) or less draws nothing.
bool DrawsTrees(const Terrain& terrain)
{
    return (terrain.m_RenderParts & Terrain::kRenderTrees) != 0 && terrain.m_DrawTreesAndFoliage &&
           double(terrain.m_TreeDistance) > double(0.001f);
}

// The directional lights that light the layer, in the light manager's order.
std::vector<Light*> DirectionalLightsOf(int layer)
{
    std::vector<Light*> lights;
    for (ListNode<Light>& node : GetLightManager().GetLights())
    {
        Light* light = node.GetData();
        // Bit n of a culling mask stands for layer n; for layer 8 the light's mask is tested
        // against 256.
        if (light->GetType() == 1 && (light->GetCullingMask() & (1u << uint32_t(layer))) != 0)
            lights.push_back(light);
    }
    return lights;
}

// The terrain's range of baked probes for its trees, one a tree, held
// outside the tetrahedra under the terrain's instance hash; (−1, 0) when
// none is baked for it.
std::pair<int32_t, int32_t> TreeProbeRange(const Terrain& terrain)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const LightProbes* probes = settings != nullptr ? settings->GetLightProbes() : nullptr;
    const TerrainData* data = terrain.GetTerrainData();
    if (!terrain.m_BakeLightProbesForTrees || data == nullptr || probes == nullptr)
        return {-1, 0};
    // The probes were found through the settings, so once the test above has passed the settings
    // are known not to be null.
    const Hash128 hash = settings->GetEnlightenSceneMapping().GetTerrainInstanceHash(terrain.GetInstanceID());
    return probes->GetNonTetrahedralizedProbeSetIndexOffsetAndSize(hash);
}

// A neighbour without a terrain renderer counts as no neighbour at all, and the shared border is
// then treated as an outer edge.
TerrainRenderer* NeighborRenderer(const Terrain& terrain, int index)
{
    Terrain* neighbor = terrain.GetNeighbor(index);
    return neighbor != nullptr ? neighbor->GetTerrainRendererDontCreate() : nullptr;
}
}  // namespace

// The passes are separate loops because terrains read one another's quadtrees. RenderStep2 looks
// at the levels RenderStep1 chose in neighbouring terrains and may split nodes there, and
// RenderStep3 derives its edge masks from the neighbours' final levels. Merging two passes would
// let a terrain work from a neighbour's unfinished or outdated tree, leaving borders that don't
// match.
void TerrainManager::CullAllTerrains(uint32_t cullingMask)
{
    // Cleared before the camera is looked up, so that without a current camera GetCulledTerrains
    // gives an empty list and not the previous camera's.
    m_CulledTerrains.clear();
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCameraPtr() : nullptr;
    if (camera == nullptr)
        return;
    for (Terrain* terrain : m_ActiveTerrains)
    {
        if ((cullingMask & (1u << terrain->GetGameObject().GetLayer())) == 0)
            continue;
        // Added before the renderer is looked up, so the list can hold terrains without one; the
        // later passes test for that again.
        m_CulledTerrains.push_back(terrain);
        // Renderers built for the old place go.
        const Vector3f position = terrain->GetPosition();
        if (position != terrain->GetCachedPosition())
        {
            // TerrainRenderer takes its position at construction and works it into the nodes'
            // world bounds, so a renderer made for the old place can't follow the terrain.
            terrain->SetCachedPosition(position);
            terrain->Flush();
        }
        terrain->GarbageCollectRenderers();
        terrain->FlushDirty();
        Terrain::Renderer* entry = terrain->GetRenderer();
        if (entry == nullptr)
            continue;
        TerrainData* data = terrain->GetTerrainData();
        data->GetSplatDatabase().RecalculateBasemapIfDirty();
        if (DrawsHeightmap(*terrain))
        {
            // When the heightmap is the only part drawn, the whole terrain uses its splat
            // materials. RenderStep1 squares the distance, the largest float overflows to
            // infinity, and every finite distance is then below it.
            const float basemapDistance = terrain->m_RenderParts == Terrain::kRenderHeightmap
                                              ? std::numeric_limits<float>::max()
                                              : terrain->m_SplatMapDistance;
            entry->terrain->RenderStep1(*camera, terrain->m_HeightmapMaximumLOD, terrain->m_HeightmapPixelError,
                                        basemapDistance);
        }
    }
    // Every neighbour is known before any terrain evens out its levels.
    for (Terrain* terrain : m_CulledTerrains)
    {
        TerrainRenderer* renderer = terrain->GetTerrainRendererDontCreate();
        if (renderer == nullptr || !DrawsHeightmap(*terrain))
            continue;
        // The indices 0 to 3 must follow the parameter order of SetNeighbors: left, top, right,
        // bottom.
        renderer->SetNeighbors(NeighborRenderer(*terrain, 0), NeighborRenderer(*terrain, 1),
                               NeighborRenderer(*terrain, 2), NeighborRenderer(*terrain, 3));
    }
    // Needs its own pass: evening out one terrain can split patches of the terrain beside it,
    // which must already have its levels and its neighbour links.
    for (Terrain* terrain : m_CulledTerrains)
    {
        TerrainRenderer* renderer = terrain->GetTerrainRendererDontCreate();
        if (renderer != nullptr && DrawsHeightmap(*terrain))
            renderer->RenderStep2();
    }
    for (Terrain* terrain : m_CulledTerrains)
    {
        Terrain::Renderer* entry = terrain->GetRenderer();
        if (entry == nullptr)
            continue;
        const int layer = int(terrain->GetGameObject().GetLayer());
        if (DrawsHeightmap(*terrain))
        {
            // Emptied for each terrain, so that one without splat materials hands on an empty list
            // and not the previous terrain's. RenderStep3 copies the entries, which lets the
            // vector be reused.
            m_SplatMaterialList.clear();
            Ludra::Material* basemap = nullptr;
            if (const SplatMaterials* splats = terrain->GetSplatMaterials())
            {
                splats->GetMaterials(m_SplatMaterialList);
                basemap = splats->GetSplatBaseMaterial();
            }
            // A usage below 1 asks for no reflection probes, so no anchor is looked up and
            // RenderStep3 stores the instance ID 0.
            Transform* anchor = terrain->m_ReflectionProbeUsage >= 1 ? terrain->QueryComponent<Transform>() : nullptr;
            entry->terrain->RenderStep3(camera, layer, terrain->m_CastShadows, terrain->m_ReflectionProbeUsage,
                                        anchor, m_SplatMaterialList.data(), int(m_SplatMaterialList.size()), basemap);
        }
        // In double, against the threshold as a stored distance holds it, so
        // that a distance of 0.001 draws nothing.
        if ((terrain->m_RenderParts & Terrain::kRenderDetails) != 0 && terrain->m_DrawTreesAndFoliage &&
            double(terrain->m_DetailObjectDistance) > double(0.001f))
            entry->details->Render(camera, terrain->m_DetailObjectDistance, layer, terrain->m_DetailObjectDensity,
                                   terrain->m_GatherDetailPatches);
        if (DrawsTrees(*terrain))
        {
            const std::pair<int32_t, int32_t> probes = TreeProbeRange(*terrain);
            // Sent on each pass, also as (-1, 0), so that the tree renderer hears when a terrain's
            // baked range is gone.
            entry->trees->UpdateProbeIndex(probes.first, probes.second);
            entry->trees->Render(*camera, DirectionalLightsOf(layer), terrain->m_TreeDistance,
                                 terrain->m_TreeBillboardDistance, terrain->m_TreeCrossFadeLength,
                                 terrain->m_TreeMaximumFullLODCount, layer);
        }
    }
}

// Walks all active terrains, not the culled list, so it doesn't depend on CullAllTerrains having
// run for this camera.
void TerrainManager::CollectTreeRenderers(CullResults& results)
{
    for (Terrain* terrain : m_ActiveTerrains)
    {
        if (!DrawsTrees(*terrain))
            continue;
        Terrain::Renderer* entry = terrain->GetRenderer();
        if (entry != nullptr && entry->trees != nullptr)
            entry->trees->CollectTreeRenderers(results.treeSceneNodes, results.treeBoundingBoxes);
    }
    // One zeroed byte for each collected node. `assign` also resets the entries that stay, where
    // `resize` would keep the marks of the previous camera.
    m_TreeProcessed.assign(results.treeSceneNodes.size(), 0);
}

// Each manager goes into the slot of its own pool index. Indices at or past `length` are skipped,
// and slots that no tree manager claims keep what the caller put there.
void TerrainManager::CollectLODGroupManagers(LODGroupManager** managers, int length)
{
    for (Terrain* terrain : m_ActiveTerrains)
    {
        if (!DrawsTrees(*terrain))
            continue;
        Terrain::Renderer* entry = terrain->GetRenderer();
        if (entry == nullptr || entry->trees == nullptr)
            continue;
        LODGroupManager& manager = entry->trees->GetLODGroupManager();
        if (manager.GetPoolIndex() < length)
            managers[manager.GetPoolIndex()] = &manager;
    }
}

void TerrainManager::AfterCullingOutputReady(const CullingOutput& output, const RendererCullData* lists)
{
    if (lists == nullptr)
        return;
    const RendererCullData& trees = lists[kTreeRenderers];
    const IndexList& visible = output.visible[kTreeRenderers];
    // The flags from CollectTreeRenderers are passed on together with the renderer count, so there
    // must be at least that many: with 10 flags and 12 renderers nothing is done.
    if (trees.nodes == nullptr || visible.size == 0 || m_TreeProcessed.size() < size_t(trees.rendererCount))
        return;
    for (Terrain* terrain : m_ActiveTerrains)
    {
        if (!DrawsTrees(*terrain))
            continue;
        // All terrains and all their renderer entries share one set of flags, which is how a node
        // can be handled once. The flags are bytes because std::vector<bool> packs its bits and
        // has no array of bool to point at.
        for (const Terrain::Renderer& entry : terrain->GetRenderers())
            if (entry.trees != nullptr)
                entry.trees->WillRenderTrees(visible, trees.nodes, reinterpret_cast<bool*>(m_TreeProcessed.data()),
                                             trees.rendererCount);
    }
}

void TerrainManager::ClearLightmapsOnAllTerrains()
{
    std::vector<Object*> terrains;
    // Searches all loaded Terrain objects, so terrains that are not in m_ActiveTerrains are reset
    // too.
    Object::FindObjectsOfType(ClassID_Terrain, &terrains);
    for (Object* object : terrains)
    {
        if (object->IsPersistent())
            continue;
        Terrain& terrain = *static_cast<Terrain*>(object);
        for (int type : {Terrain::kStaticLightmap, Terrain::kDynamicLightmap})
        {
            // Index -1 stands for no lightmap, and (1, 1, 0, 0) leaves coordinates unchanged:
            // scale 1 and offset 0 on both axes.
            terrain.SetLightmapIndex(-1, type);
            terrain.SetLightmapST(Vector4f(1, 1, 0, 0), type);
        }
    }
}

void TerrainManager::AddTerrain(Terrain& terrain)
{
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), &terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(&terrain);
}

// Removing a terrain that was never added does nothing. The list is edited in place, so this must
// not be reached from inside a loop over m_ActiveTerrains.
void TerrainManager::RemoveTerrain(Terrain& terrain)
{
    const auto it = std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), &terrain);
    if (it != m_ActiveTerrains.end())
        m_ActiveTerrains.erase(it);
    // The culled list outlives the pass that filled it and would otherwise keep a pointer to the
    // removed terrain until the next CullAllTerrains.
    m_CulledTerrains.erase(std::remove(m_CulledTerrains.begin(), m_CulledTerrains.end(), &terrain),
                           m_CulledTerrains.end());
}

// The terrain that has been in the list longest, or null when none is active; removing it passes
// the role to the next one added.
Terrain* TerrainManager::GetActiveTerrain() const
{
    return m_ActiveTerrains.empty() ? nullptr : m_ActiveTerrains.front();
}

// Each terrain renderer drops its buffers but keeps its quadtree, and marks the patches so that
// their next draw fills new ones.
void TerrainManager::UnloadTerrainsFromGfxDevice()
{
    for (Terrain* terrain : m_ActiveTerrains)
        for (const Terrain::Renderer& entry : terrain->GetRenderers())
            entry.terrain->UnloadFromGfxDevice();
}

void TerrainManager::ReloadTerrainsToGfxDevice()
{
    for (Terrain* terrain : m_ActiveTerrains)
        for (const Terrain::Renderer& entry : terrain->GetRenderers())
            entry.terrain->ReloadToGfxDevice();
}

AABB TerrainManager::GetWorldAABB(const Terrain& terrain) const
{
    return terrain.GetWorldAABB();
}

AABB TerrainManager::GetWorldAABB(Ludra::Component& component) const
{
    // Another kind of component gets the zero box, which callers can't tell from a terrain with
    // empty bounds.
    if (!component.IsDerivedFrom(ClassID_Terrain))
        return AABB::zero;
    return static_cast<Terrain&>(component).GetWorldAABB();
}

Mesh* TerrainManager::GetEnlightenProxyMesh(Terrain& terrain) const
{
    return terrain.GetEnlightenProxyMesh();
}

Ludra::Material* TerrainManager::TryGetSplatBaseMaterial(Terrain& terrain) const
{
    return terrain.TryGetSplatBaseMaterial();
}

Terrain* TerrainManager::AsTerrain(Object& object) const
{
    return object.IsDerivedFrom(ClassID_Terrain) ? static_cast<Terrain*>(&object) : nullptr;
}

Vector4f TerrainManager::GetDynamicLightmapST(const Terrain& terrain) const
{
    return terrain.GetLightmapST(Terrain::kDynamicLightmap);
}

Vector4f TerrainManager::GetChunkDynamicUVST(const Terrain& terrain) const
{
    return terrain.GetChunkDynamicUVST();
}

Ludra::GameObject* TerrainManager::CreateTerrainGameObject(Object* object)
{
    // An object of another type is treated like null: the game object is still made, but its
    // terrain has no data.
    TerrainData* data =
        object != nullptr && object->IsDerivedFrom(ClassID_TerrainData) ? static_cast<TerrainData*>(object) : nullptr;
    // A game object of this player has no static flag (nothing reads one),
    // so the new terrain has none to set.
    Ludra::GameObject& go = CreateGameObject("Terrain", "Transform", "Terrain", nullptr);
    // The Terrain was named in the call above, whose nullptr ends the list of component names, so
    // the query is used without a null test.
    go.QueryComponent<Terrain>()->SetTerrainData(PPtr<TerrainData>(data));
    // Physics is optional; without its interface the terrain is made with no collider.
    if (ITerrainPhysics* physics = GetITerrainPhysics())
        physics->AttachTerrainCollider(go, data);
    return &go;
}

void TerrainManager::ReconnectTerrainData()
{
    // A copy is walked because leaving and rejoining the manager edits m_ActiveTerrains, which
    // would upset a loop over the live list. A terrain that rejoins can end up last, so
    // GetActiveTerrain may answer differently afterwards.
    const std::vector<Terrain*> terrains = m_ActiveTerrains;
    for (Terrain* terrain : terrains)
    {
        TerrainData* data = terrain->GetTerrainData();
        if (data != nullptr && !data->HasUser(terrain->GetGameObjectPtr()))
        {
            terrain->RemoveFromManager();
            terrain->AddToManager();
        }
    }
}

void RegisterModuleClasses_Terrain()
{
    RegisterClass_TerrainData();
    RegisterClass_Terrain();
    RegisterClass_Tree();
    RegisterClass_SpeedTreeWindAsset();
    // The player registers wind zones too; whichever comes first does it.
    RegisterClass_WindZone();
}

void InitializeModule_Terrain()
{
    // Stops a second call from registering the scene callback twice and from losing the living
    // manager. After a clean-up the pointer is null and everything is built anew.
    if (gTerrainManager != nullptr)
        return;
    GlobalCallbacks::Get().sceneLoadedAfterAwake.Register(&ShiftLoadedTerrainLightmaps);
    SplatMaterials::InitializeClass();
    gTerrainManager = NewWithLabel<TerrainManager>(kMemTerrain);
    SetITerrainManager(gTerrainManager);
    SpeedTreeWindManager::StaticInitialize();
    // The hook stays for the process: a later initialisation finds it.
    static bool hooked = false;
    if (!hooked)
    {
        hooked = true;
        RegisterPlayerLoopStep(PlayerLoopPhase::kBeforeScriptUpdate, PlayerLoopStep::WindUpdate, &WindUpdate);
    }
}

void CleanupModule_Terrain()
{
    // Another interface may have been installed meanwhile, and that one stays. The manager's own
    // entry is cleared before the delete, so that nobody reaches a freed manager through it.
    if (GetITerrainManager() == gTerrainManager)
        SetITerrainManager(nullptr);
    GlobalCallbacks::Get().sceneLoadedAfterAwake.Unregister(&ShiftLoadedTerrainLightmaps);
    // The destructor also takes the manager off the culling callback.
    DeleteWithLabel(gTerrainManager, kMemTerrain);
    gTerrainManager = nullptr;
    SpeedTreeWindManager::StaticDestroy();
}

void RegisterModule_Terrain()
{
    // Only a front that installed the module registers it; a program
    // without terrains keeps its tables free.
    if (!gInstalled)
        return;
    ModuleManager& modules = ModuleManager::Get();
    modules.registerBindings.Register(&RegisterModuleICalls_Terrain);
    modules.initialize.Register(&InitializeModule_Terrain);
    modules.cleanup.Register(&CleanupModule_Terrain);
}

void InstallTerrainModule()
{
    // Keeps a repeated call from enrolling the class registration a second time.
    if (gInstalled)
        return;
    gInstalled = true;
    RegisterModuleClassRegistration(&RegisterTerrainClassesWithContext);
}
