#include "Runtime/Camera/CullResults.h"

#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Jobs/JobSystem.h"

// The arrays jobs write use the job-safe temporary label; the rest are
// written on the main thread.
CullResults::CullResults()
    : nodes(kMemTempJobAlloc),
      rendererWillRenderCallbacks(kMemTempJobAlloc),
      lightCullSpheres(kMemTempAlloc),
      culledLights(kMemTempJobAlloc),
      perObjectLightOffsets(kMemTempJobAlloc),
      shadowedLights(kMemTempAlloc),
      lodMasks(kMemTempAlloc),
      lodFades(kMemTempAlloc),
      lodDataArrays(kMemTempAlloc),
      treeSceneNodes(kMemTempAlloc),
      treeBoundingBoxes(kMemTempAlloc),
      shadowCasterIndices(kMemTempAlloc),
      shadowCasterBounds(kMemTempAlloc)
{
}

CullResults::~CullResults()
{
    SyncFenceCullResults(*this);
    CompleteFenceInternal(outputReadyFence);
    CompleteFenceInternal(nodesReadyFence);
    // No occlusion module frees visibility objects yet; a tome never reaches
    // the culling output without one (the scene keeps none).
    cullingOutput.occlusionVisibility = nullptr;
    for (ShadowedLight& shadowed : shadowedLights)
        DestroyCullingOutput(shadowed.visibleCasters);
    DestroyCullingOutput(cullingOutput);
    if (shadowCullData != nullptr)
    {
        shadowCullData->~ShadowCullData();
        free_alloc_internal(shadowCullData, kMemCulling);
    }
}

void CullResults::Init(const Umbra::Tome* /*tome*/, const RendererCullData* lists)
{
    DestroyCullingOutput(cullingOutput);
    CreateCullingOutput(lists, cullingOutput);
    activeLights.Reset();
}

ShadowCullData& CullResults::CreateShadowCullData()
{
    if (shadowCullData == nullptr)
    {
        void* memory = malloc_internal(sizeof(ShadowCullData), alignof(ShadowCullData), kMemCulling, 0, "", 0);
        shadowCullData = new (memory) ShadowCullData();
    }
    return *shadowCullData;
}

void SyncFenceCullResults(CullResults& results)
{
    CompleteFenceInternal(results.sceneCullingFence);
    CompleteFenceInternal(results.perObjectLightsFence);
    CompleteFenceInternal(results.shadowFence);
    for (ShadowedLight& shadowed : results.shadowedLights)
        CompleteFenceInternal(shadowed.cullFence);
}
