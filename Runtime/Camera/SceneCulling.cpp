#include "Runtime/Camera/SceneCulling.h"

#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullingParameters.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/RendererCulling.h"
#include "Runtime/Camera/Culling/Scene.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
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
                               scene.GetStaticObjectCount()};
    lists[kDynamicRenderers] = {scene.GetDynamicBoundingBoxes(), scene.GetDynamicSceneNodes(),
                                scene.GetDynamicObjectCount()};
    // No one-frame renderers and no terrain trees reach culling yet.
    lists[kSceneIntermediate] = RendererCullData();
    lists[kCameraIntermediate] = RendererCullData();
    results.treeSceneNodes.clear();
    results.treeBoundingBoxes.clear();
    lists[kTreeRenderers] = RendererCullData();

    results.Init(tome, lists);
    cameraParameters.camera->CalculateCullingParameters(parameters);
    parameters.cullingOutput = &results.cullingOutput;
    parameters.umbraDebugFlags = cameraParameters.umbraDebugFlags;
    parameters.umbraQueryFlags = cameraParameters.umbraQueryFlags;
    parameters.umbraTome = tome;
    parameters.umbraGateState = scene.GetGateState();
    parameters.cullLights = (cameraParameters.cullFlag & kCullLighting) != 0;
    // Without lightmap settings there are no dual lightmaps in forward.
    parameters.excludeLightmappedShadowCasters = renderPath == Camera::kRenderPathForward;
    parameters.renderPath = renderPath;
    results.cullingOutput.useOcclusionCulling = tome != nullptr;
    PrepareLODCullingData(results, false);
}

void PrepareLODCullingData(CullResults& results, bool /*skipTerrain*/)
{
    // The terrain's LOD managers would join the main one here.
    const int poolSize = GetLODGroupManagerIDPoolSize();
    LODGroupManager* main = GetLODGroupManagerPtr();

    results.lodDataArrays.resize_initialized(poolSize > 0 ? static_cast<size_t>(poolSize) : 0, LODDataArray());
    const int groupCount = main != nullptr ? main->GetLODGroupCount() : 0;
    results.lodMasks.resize_uninitialized(static_cast<size_t>(groupCount));
    results.lodFades.resize_uninitialized(static_cast<size_t>(groupCount));
    if (main != nullptr && main->GetPoolIndex() < poolSize)
    {
        main->CalculateLODMasks(results.sceneCullParameters, results.lodMasks.data(), results.lodFades.data());
        results.lodDataArrays[main->GetPoolIndex()] = {results.lodMasks.data(), results.lodFades.data(), groupCount};
    }
    results.sceneCullParameters.lodDataArray = results.lodDataArrays.data();
}

namespace
{
struct PrepareSceneNodesJobData
{
    CullResults* results;
    const SceneCullingParameters* parameters;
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

// Lists 0 to 4 in order; the transform data is copied on the main thread
// after the will-render messages.
void PrepareSceneNodesJob(void* userData)
{
    PrepareSceneNodesJobData* data = static_cast<PrepareSceneNodesJobData*>(userData);
    CullResults& results = *data->results;
    const SceneCullingParameters& parameters = *data->parameters;
    for (int list = 0; list < kVisibleListCount; ++list)
    {
        const IndexList& visible = results.cullingOutput.visible[list];
        const SceneNode* nodes = parameters.renderers[list].nodes;
        results.nodes.reserve(results.nodes.size() + static_cast<size_t>(visible.size));
        for (int i = 0; i < visible.size; ++i)
        {
            const SceneNode& node = nodes[visible.indices[i]];
            if (node.needsWillRenderCallback)
                results.rendererWillRenderCallbacks.push_back(node.renderer);
            VisibleNode& out = results.nodes.push_back();
            static_cast<TransformInfo&>(out) = TransformInfo();
            out.renderer = node.renderer;
            out.lodFade = SceneNodeLODFade(node, parameters);
            out.hasOffscreenLights = false;
        }
    }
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
    const bool disabledBefore = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    for (BaseRenderer* renderer : renderers)
    {
        // Only scene nodes ask for the message, and scene nodes hold components.
        MessageData data;
        static_cast<Renderer*>(renderer)->SendMessageAny(kOnWillRenderObject, data);
    }
    SetDisableImmediateDestruction(disabledBefore);
    scene.SetPreventAddRemoveRenderer(false);
}

// A renderer a callback moved is drawn where it now is (it was culled where it was).
void CopyTransformInfo(dynamic_array<VisibleNode>& nodes)
{
    for (VisibleNode& node : nodes)
    {
        BaseRenderer& renderer = *node.renderer;
        if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
        {
            renderer.UpdateTransformInfo();
            renderer.ClearDirtyFlags();
        }
        static_cast<TransformInfo&>(node) = renderer.GetTransformInfo();
    }
}
}  // namespace

void CullScene(SceneCullingParameters& parameters, CullResults& results)
{
    results.nodes.clear();
    results.rendererWillRenderCallbacks.clear();
    CullSceneJobs(results.sceneCullingFence, results.outputReadyFence, parameters, results.cullingOutput);

    void* memory = malloc_internal(sizeof(PrepareSceneNodesJobData), 16, kMemTempJobAlloc, 0, "", __LINE__);
    PrepareSceneNodesJobData* data = new (memory) PrepareSceneNodesJobData {&results, &parameters};
    ScheduleJobDependsInternal(results.nodesReadyFence, PrepareSceneNodesJob, data, results.outputReadyFence);

    CompleteFenceInternal(results.outputReadyFence);
    GlobalCallbacks::Get().cullingOutputReady.Invoke(results.cullingOutput, parameters.renderers);
    CompleteFenceInternal(results.nodesReadyFence);

    InvokeOnWillRenderObject(results.rendererWillRenderCallbacks);
    CopyTransformInfo(results.nodes);
}
