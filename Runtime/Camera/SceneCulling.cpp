#include "Runtime/Camera/SceneCulling.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullingParameters.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Culling/RendererCulling.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettingsInterface.h"
#include "Runtime/Camera/PerObjectLightCulling.h"
#include "Runtime/Camera/RenderLoops/RenderLoopFrameCache.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Jobs/JobSystem.h"

void PrepareSceneCullingParameters(const CameraCullingParameters& cameraParameters, int renderPath,
                                   CullResults& results)
{
    Ludra::Scene& scene = Ludra::GetScene();
    const Umbra::Tome* tome = (cameraParameters.cullFlag & kCullOcclusion) != 0 ? scene.GetUmbraTome() : nullptr;

    SceneCullingParameters& parameters = results.sceneCullParameters;
    RendererCullData* lists = parameters.renderers;
    lists[kStaticRenderers] = {scene.GetStaticBoundingBoxes(), scene.GetStaticSceneNodes(),
                               scene.GetStaticObjectCount(), scene.GetPackedColumns(0)};
    lists[kDynamicRenderers] = {scene.GetDynamicBoundingBoxes(), scene.GetDynamicSceneNodes(),
                                scene.GetDynamicObjectCount(), scene.GetPackedColumns(scene.GetStaticObjectCount())};
    const IntermediateRenderers& sceneRequests = scene.GetIntermediateRenderers();
    lists[kSceneIntermediate] = {sceneRequests.GetBoundingBoxes(), sceneRequests.GetSceneNodes(),
                                 static_cast<int32_t>(sceneRequests.size())};
    const IntermediateRenderers& cameraRequests = cameraParameters.camera->GetIntermediateRenderers();
    lists[kCameraIntermediate] = {cameraRequests.GetBoundingBoxes(), cameraRequests.GetSceneNodes(),
                                  static_cast<int32_t>(cameraRequests.size())};
    results.treeSceneNodes.clear();
    results.treeBoundingBoxes.clear();
    if (ITerrainManager* terrains = GetITerrainManager())
        terrains->CollectTreeRenderers(results);
    lists[kTreeRenderers] = {results.treeBoundingBoxes.data(), results.treeSceneNodes.data(),
                             static_cast<int32_t>(results.treeSceneNodes.size())};

    results.Init(tome, lists);
    cameraParameters.camera->CalculateCullingParameters(parameters);
    parameters.cullingOutput = &results.cullingOutput;
    parameters.umbraDebugFlags = cameraParameters.umbraDebugFlags;
    parameters.umbraQueryFlags = cameraParameters.umbraQueryFlags;
    parameters.umbraTome = tome;
    parameters.umbraGateState = scene.GetGateState();
    parameters.cullLights = (cameraParameters.cullFlag & kCullLighting) != 0;
    parameters.excludeLightmappedShadowCasters =
        renderPath == Camera::kRenderPathForward && !UseDualLightmapsInForward();
    parameters.renderPath = renderPath;
    parameters.cullShadowCasters = parameters.cullLights && cameraParameters.camera->CalculateCanDoShadows();
    results.cullingOutput.useOcclusionCulling = results.cullingOutput.occlusionVisibility != nullptr;
    PrepareLODCullingData(results, false);
}

void PrepareLODCullingData(CullResults& results, bool skipTerrain)
{
    // The main manager and the terrains' private ones (one per tree
    // renderer), each at its identifier's data set; the masks and fades of
    // all of them share one pair of arrays.
    const int poolSize = GetLODGroupManagerIDPoolSize();
    std::vector<LODGroupManager*> managers(static_cast<size_t>(poolSize > 0 ? poolSize : 0), nullptr);
    if (!skipTerrain)
        if (ITerrainManager* terrains = GetITerrainManager(); terrains != nullptr && poolSize > 0)
            terrains->CollectLODGroupManagers(managers.data(), poolSize);
    LODGroupManager* main = GetLODGroupManagerPtr();
    if (main != nullptr && main->GetPoolIndex() < poolSize)
        managers[static_cast<size_t>(main->GetPoolIndex())] = main;

    results.lodDataArrays.resize_initialized(managers.size(), LODDataArray());
    size_t total = 0;
    for (const LODGroupManager* manager : managers)
        total += manager != nullptr ? static_cast<size_t>(manager->GetLODGroupCount()) : 0;
    results.lodMasks.resize_uninitialized(total);
    results.lodFades.resize_uninitialized(total);
    size_t offset = 0;
    for (size_t id = 0; id < managers.size(); ++id)
    {
        LODGroupManager* manager = managers[id];
        if (manager == nullptr)
            continue;
        const int count = manager->GetLODGroupCount();
        uint8_t* masks = results.lodMasks.data() + offset;
        float* fades = results.lodFades.data() + offset;
        manager->CalculateLODMasks(results.sceneCullParameters, masks, fades);
        results.lodDataArrays[id] = {masks, fades, count};
        offset += static_cast<size_t>(count);
    }
    results.sceneCullParameters.lodDataArray = results.lodDataArrays.data();
}

namespace
{
// The visible nodes are built in chunks over lists 0 to 4 taken end to end;
// each chunk gathers its will-render renderers and the nodes whose renderer
// still had a dirty transform, and the chunks are joined in order.
struct PrepareSceneNodesJobData
{
    CullResults* results = nullptr;
    const SceneCullingParameters* parameters = nullptr;
    int chunkCount = 1;
    int32_t listStart[kVisibleListCount + 1] = {};
    dynamic_array<BaseRenderer*> callbacks[kMaximumBlockRangeCount];
    dynamic_array<int32_t> dirtyNodes[kMaximumBlockRangeCount];
};

float SceneNodeLODFade(const SceneNode& node, const SceneCullingParameters& parameters)
{
    if (node.lodMask == 0 || parameters.lodDataArray == nullptr)
        return 0.0f;
    const LODDataArray& lod = parameters.lodDataArray[node.lodDataSet];
    if (node.lodGroupIndex >= lod.count)
        return 0.0f;
    return LODGroupManager::CalculateLODFade(node.lodGroupIndex, node.lodMask, lod.masks, lod.fades);
}

// The transform data is copied here from renderers nothing changes while
// jobs run; the main thread refreshes what the will-render messages moved.
void PrepareSceneNodesJob(void* userData, unsigned chunk)
{
    PrepareSceneNodesJobData& data = *static_cast<PrepareSceneNodesJobData*>(userData);
    const SceneCullingParameters& parameters = *data.parameters;
    const int64_t total = data.listStart[kVisibleListCount];
    const int32_t begin = static_cast<int32_t>(total * chunk / data.chunkCount);
    const int32_t end = static_cast<int32_t>(total * (chunk + 1) / data.chunkCount);
    VisibleNode* out = data.results->nodes.data();
    int list = 0;
    for (int32_t position = begin; position < end; ++position)
    {
        while (position >= data.listStart[list + 1])
            ++list;
        const IndexList& visible = data.results->cullingOutput.visible[list];
        const SceneNode& node = parameters.renderers[list].nodes[visible.indices[position - data.listStart[list]]];
        BaseRenderer& renderer = *node.renderer;
        if (node.needsWillRenderCallback)
            data.callbacks[chunk].push_back(&renderer);
        if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
            data.dirtyNodes[chunk].push_back(position);
        VisibleNode& visibleNode = out[position];
        static_cast<TransformInfo&>(visibleNode) = renderer.GetTransformInfo();
        visibleNode.renderer = &renderer;
        visibleNode.lodFade = SceneNodeLODFade(node, parameters);
        visibleNode.hasOffscreenLights = false;
    }
}

void JoinSceneNodeCallbacksJob(void* userData)
{
    PrepareSceneNodesJobData& data = *static_cast<PrepareSceneNodesJobData*>(userData);
    dynamic_array<BaseRenderer*>& callbacks = data.results->rendererWillRenderCallbacks;
    for (int chunk = 0; chunk < data.chunkCount; ++chunk)
        for (BaseRenderer* renderer : data.callbacks[chunk])
            callbacks.push_back(renderer);
}

// Once the culling output is final and its callbacks have run: where each
// list starts among the nodes, then the chunks on the workers.
PrepareSceneNodesJobData* SchedulePrepareSceneNodes(CullResults& results, const SceneCullingParameters& parameters)
{
    void* memory = malloc_internal(sizeof(PrepareSceneNodesJobData), 16, kMemTempJobAlloc, 0, "", __LINE__);
    PrepareSceneNodesJobData* data = new (memory) PrepareSceneNodesJobData();
    data->results = &results;
    data->parameters = &parameters;
    int32_t total = 0;
    for (int list = 0; list < kVisibleListCount; ++list)
    {
        data->listStart[list] = total;
        total += results.cullingOutput.visible[list].size;
    }
    data->listStart[kVisibleListCount] = total;
    results.nodes.resize_uninitialized(static_cast<size_t>(total));
    const int workers = GetJobQueueThreadCount();
    data->chunkCount = workers > 0 ? std::min(2 * workers + 2, kMaximumBlockRangeCount) : 1;
    for (int chunk = 0; chunk < data->chunkCount; ++chunk)
    {
        data->callbacks[chunk].set_memory_label(kMemTempJobAlloc);
        data->dirtyNodes[chunk].set_memory_label(kMemTempJobAlloc);
    }
    if (total > 0)
        ScheduleJobForEachInternal(results.nodesReadyFence, PrepareSceneNodesJob, data, data->chunkCount,
                                   JoinSceneNodeCallbacksJob);
    return data;
}

void RefreshTransformInfo(VisibleNode& node)
{
    BaseRenderer& renderer = *node.renderer;
    if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
    {
        renderer.UpdateTransformInfo();
        renderer.ClearDirtyFlags();
    }
    static_cast<TransformInfo&>(node) = renderer.GetTransformInfo();
}

// After the will-render messages, any renderer may have moved: every node
// is refreshed. Without them only the renderers that were dirty already.
void FinishSceneNodes(PrepareSceneNodesJobData* data, bool messagesSent)
{
    dynamic_array<VisibleNode>& nodes = data->results->nodes;
    if (messagesSent)
    {
        for (VisibleNode& node : nodes)
            RefreshTransformInfo(node);
    }
    else
    {
        for (int chunk = 0; chunk < data->chunkCount; ++chunk)
            for (int32_t position : data->dirtyNodes[chunk])
                RefreshTransformInfo(nodes[position]);
    }
    data->~PrepareSceneNodesJobData();
    free_alloc_internal(data, kMemTempJobAlloc);
}

// Script code runs here while the visible nodes hold renderer pointers: the
// scene defers removals and objects cannot be destroyed at once meanwhile.
void InvokeOnWillRenderObject(const dynamic_array<BaseRenderer*>& renderers)
{
    if (renderers.empty())
        return;
    Ludra::Scene& scene = Ludra::GetScene();
    scene.SetPreventAddRemoveRenderer(true);
    {
        ImmediateDestructionScope deferred(true);
        for (BaseRenderer* renderer : renderers)
        {
            // Only scene nodes ask for the message, and scene nodes hold components.
            MessageData data;
            static_cast<Renderer*>(renderer)->SendMessageAny(kOnWillRenderObject, data);
        }
    }
    scene.SetPreventAddRemoveRenderer(false);
}

}  // namespace

void CullScene(SceneCullingParameters& parameters, CullResults& results)
{
    results.nodes.clear();
    results.rendererWillRenderCallbacks.clear();
    // An unchanged view culls as the camera's kept frame did.
    if (results.frameCache == nullptr || !results.frameCache->TakeCullingOutput(results))
        CullSceneJobs(results.sceneCullingFence, results.outputReadyFence, parameters, results.cullingOutput);
    if (parameters.cullLights)
        CullLights(parameters, results);

    CompleteFenceInternal(results.outputReadyFence);
    // The callbacks send "OnBecameVisible": a renderer destroyed there would
    // leave a visible index pointing at freed memory.
    {
        ImmediateDestructionScope deferred(true);
        GlobalCallbacks::Get().cullingOutputReady.Invoke(results.cullingOutput, parameters.renderers);
    }
    // Built after the callbacks, which may run script code: a renderer they
    // moved is seen dirty and refreshed below. An unchanged frame's nodes are
    // those the camera kept from the last one.
    if (results.frameCache == nullptr || !results.frameCache->TakeVisibleNodes(results))
    {
        PrepareSceneNodesJobData* nodeJobs = SchedulePrepareSceneNodes(results, parameters);
        CompleteFenceInternal(results.nodesReadyFence);

        // A renderer a message moves is drawn where it now is, culled where it was.
        InvokeOnWillRenderObject(results.rendererWillRenderCallbacks);
        FinishSceneNodes(nodeJobs, !results.rendererWillRenderCallbacks.empty());
    }
    // An unchanged frame's lists are those the camera kept from the last one.
    if (parameters.cullLights &&
        (results.frameCache == nullptr || !results.frameCache->TakePerObjectLights(parameters.renderPath, results)))
        CullAllPerObjectLights(results.perObjectLightsFence, parameters.renderPath, results.nodes,
                               results.activeLights, results.culledLights, results.perObjectLightOffsets);
}

void CullLights(const SceneCullingParameters& parameters, CullResults& results)
{
    for (ShadowedLight& shadowed : results.shadowedLights)
    {
        CompleteFenceInternal(shadowed.cullFence);
        DestroyCullingOutput(shadowed.visibleCasters);
        DeleteShadowCuller(shadowed);
    }
    results.shadowedLights.clear();
    ActiveLights& active = results.activeLights;
    active.Reset();
    const size_t lightCount = GetLightManager().GetLightCount();
    if (lightCount == 0 || results.shadowCullData == nullptr)
        return;
    const ShadowCullData& shadowCullData = *results.shadowCullData;

    dynamic_array<Light*> dirLights(kMemTempAlloc), localLights(kMemTempAlloc);
    dynamic_array<uint8_t> shadowFlags(kMemTempAlloc);
    results.lightCullSpheres.clear();
    results.lightCullSpheres.reserve(lightCount);
    FindActiveLights(shadowCullData, dirLights, localLights, results.lightCullSpheres, shadowFlags);

    AddDirectionalLights(dirLights.data(), static_cast<int>(dirLights.size()), active);
    // The caster jobs hold on to their shadowed lights: the array must not
    // move once the first are scheduled.
    results.shadowedLights.reserve(lightCount);
    FindShadowCastingLights(active, results.shadowedLights, 0, active.numDirLights);
    CullDirectionalShadowCasters(static_cast<int>(results.shadowedLights.size()), parameters, results);

    const int sphereCount = static_cast<int>(results.lightCullSpheres.size());
    IndexList visible, nearView;
    InitIndexList(visible, sphereCount);
    InitIndexList(nearView, sphereCount);
    dynamic_array<float> fades(kMemTempAlloc);
    JobFence lightsFence;
    LocalLightOcclusion occlusion;
    JobFence occlusionReady;
    // The culling jobs may still switch occlusion off for this frame: the
    // light jobs read the flag once the output is final.
    if (results.cullingOutput.occlusionVisibility != nullptr)
    {
        occlusion.output = &results.cullingOutput;
        occlusion.tome = parameters.umbraTome;
        occlusion.lightFlags = shadowFlags.data();
        occlusionReady = results.outputReadyFence;
    }
    CullLocalLights(lightsFence, occlusionReady, parameters, results.lightCullSpheres, visible, nearView, fades,
                    occlusion);
    CompleteFenceInternal(lightsFence);
    AddActiveLocalLights(shadowCullData, localLights.data(), results.lightCullSpheres, visible, nearView, fades,
                         active);
    DestroyIndexList(visible);
    DestroyIndexList(nearView);

    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool shadowsEnabled = quality != nullptr && quality->GetCurrent().shadows != 0;
    if (shadowsEnabled && parameters.renderPath != Camera::kRenderPathVertex)
    {
        const int begin = active.numDirLights;
        const int before = static_cast<int>(results.shadowedLights.size());
        FindShadowCastingLights(active, results.shadowedLights, begin, begin + active.GetLocalLightCount());
        CullLocalLightShadowCasters(before, static_cast<int>(results.shadowedLights.size()), results);
    }
}
