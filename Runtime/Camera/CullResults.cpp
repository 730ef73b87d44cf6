/*
 * Sets up and tears down the buffers that one camera render's culling jobs write to. Init prepares
 * the culling output and the optional occlusion visibility, and the shadow data is made only when
 * first asked for. Jobs write into this object's arrays, so the destructor completes the fences
 * before it frees anything.
 */
#include "Runtime/Camera/CullResults.h"

#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Interfaces/IUmbra.h"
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
      shadowCasterIndices(kMemTempJobAlloc),
      shadowCasterBounds(kMemTempJobAlloc)
{
}

CullResults::~CullResults()
{
    // This call leaves out the output and node fences, so those two are completed separately
    // below.
    SyncFenceCullResults(*this);
    CompleteFenceInternal(outputReadyFence);
    CompleteFenceInternal(nodesReadyFence);
    FreeOcclusionVisibility();
    for (ShadowedLight& shadowed : shadowedLights)
    {
        DestroyCullingOutput(shadowed.visibleCasters);
        DeleteShadowCuller(shadowed);
    }
    DestroyCullingOutput(cullingOutput);
    if (shadowCullData != nullptr)
    {
        // The object was built with placement new, so it is destroyed by hand and its memory
        // returned under the label it was allocated with.
        shadowCullData->~ShadowCullData();
        free_alloc_internal(shadowCullData, kMemCulling);
    }
}

void CullResults::Init(const Umbra::Tome* tome, const RendererCullData* lists)
{
    // The visibility was created over the static list's index array, so it goes before the output
    // that holds that array.
    FreeOcclusionVisibility();
    DestroyCullingOutput(cullingOutput);
    CreateCullingOutput(lists, cullingOutput);
    // The portal query writes the visible static objects straight into the static list.
    IUmbra* umbra = GetIUmbra();
    // Needs the index array made by CreateCullingOutput just above.
    if (tome != nullptr && umbra != nullptr)
        cullingOutput.occlusionVisibility =
            umbra->AllocateVisibility(tome, cullingOutput.visible[kStaticRenderers].indices, kMemTempJobAlloc);
    activeLights.Reset();
}

void CullResults::FreeOcclusionVisibility()
{
    if (cullingOutput.occlusionVisibility == nullptr)
        return;
    if (IUmbra* umbra = GetIUmbra())
        umbra->FreeVisibility(static_cast<Umbra::Visibility*>(cullingOutput.occlusionVisibility), false,
                              kMemTempJobAlloc);
    // Clearing the pointer lets Init and the destructor both call this without freeing twice.
    cullingOutput.occlusionVisibility = nullptr;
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
    CompleteFenceInternal(results.combinedListFence);
    CompleteFenceInternal(results.perObjectLightsFence);
    CompleteFenceInternal(results.shadowFence);
    for (ShadowedLight& shadowed : results.shadowedLights)
        CompleteFenceInternal(shadowed.cullFence);
}
