// One camera render's culling output: the visible renderers with a copy of
// their transform data, the active lights, the shadow-casting lights and the
// per-object light lists, with the fences of the jobs that fill them.
//
// Lives for one camera render: made empty, filled by the camera's culling,
// read by the render loops; every job is completed before it is destroyed.
#pragma once

#include <cstdint>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Culling/VisibleNode.h"
#include "Runtime/Camera/ShaderReplaceData.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Jobs/JobTypes.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class RenderLoopFrameCache;

struct CullResults
{
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    // Creates the culling output for the five lists (and, with a tome, the
    // occlusion visibility) and resets the active-light counts.
    void Init(const Umbra::Tome* tome, const RendererCullData* lists);
    // The shadow cull data of this render, made on first use and freed with the results.
    ShadowCullData& CreateShadowCullData();
    // Gives the occlusion visibility (if any) back to the occlusion module.
    void FreeOcclusionVisibility();

    JobFence sceneCullingFence;  // the culling jobs of the five lists
    JobFence outputReadyFence;   // completes when the culling output is final
    CullingOutput cullingOutput;
    JobFence nodesReadyFence;  // the job that builds the visible nodes
    dynamic_array<VisibleNode> nodes;
    // Visible renderers whose node asks for "OnWillRenderObject", in list order.
    dynamic_array<BaseRenderer*> rendererWillRenderCallbacks;
    ActiveLights activeLights;
    dynamic_array<Vector4f> lightCullSpheres;  // centre and radius per local light
    JobFence perObjectLightsFence;
    dynamic_array<CulledLight> culledLights;
    // Node i's lights are culledLights[offsets[i] .. offsets[i + 1]); the last entry is the total.
    dynamic_array<uint32_t> perObjectLightOffsets;
    dynamic_array<ShadowedLight> shadowedLights;
    SceneCullingParameters sceneCullParameters;
    // Every LOD group manager's masks and fades back to back; lodDataArrays
    // (indexed by manager identifier) point into them.
    dynamic_array<uint8_t> lodMasks;
    dynamic_array<float> lodFades;
    dynamic_array<LODDataArray> lodDataArrays;
    dynamic_array<SceneNode> treeSceneNodes;
    dynamic_array<AABB> treeBoundingBoxes;
    ShadowCullData* shadowCullData = nullptr;  // created when lights are culled
    JobFence shadowFence;
    // Filled by the shadow code: with occlusion, the visible renderers of
    // the lists after the static one (indices over those lists end to end)
    // and both corners of each of their renderers.
    JobFence combinedListFence;
    dynamic_array<int32_t> shadowCasterIndices;
    dynamic_array<Vector3f> shadowCasterBounds;
    ShaderReplaceData shaderReplaceData;
    bool isCulled = false;
    // While the camera culls: its render loop's kept frame, whose per-object
    // light lists an unchanged frame takes instead of culling them again.
    RenderLoopFrameCache* frameCache = nullptr;
};

// Completes the scene culling, per-object light, shadow and shadowed-light fences.
void SyncFenceCullResults(CullResults& results);
