// What a camera's render loop built in its last frame, kept so that a frame
// whose inputs are all the same draws from it instead of building it again:
// the draw records and, per forward stage, the objects' light blocks and the
// sorted passes with what the drawing decided for each.
//
// The inputs: the render-state version (renderers, their materials, shaders
// and transforms, the scene's membership), the visible renderers in order
// with their LOD fades and near-view light flags, the view, the rendering
// path and replacement shader, the active lights and the state of their
// lights, the per-object light lists, and the forward loop's settings. Only
// the shader paths (both stages forward) and frames of scene mesh renderers
// are kept; anything else builds every frame. A match moves the kept records
// onto this frame's visible nodes and the light blocks onto its active
// lights; the drawing itself always runs, so what the device is told, and
// when meshes upload, stays what a frame built anew does.
#pragma once

#include <cstdint>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class BaseRenderer;

// One forward stage's collected lights and sorted passes.
struct ForwardStageCache
{
    explicit ForwardStageCache(MemLabelId label);

    dynamic_array<uint32_t> objectLights;
    ForwardLightsBuffer lightBlocks;
    dynamic_array<RenderPassData> passes;
    // Set for a stage of a matching frame: draw the passes as they are.
    bool reuse = false;
};

class RenderLoopFrameCache
{
public:
    RenderLoopFrameCache();
    RenderLoopFrameCache(const RenderLoopFrameCache&) = delete;
    RenderLoopFrameCache& operator=(const RenderLoopFrameCache&) = delete;

    // Whether the frame of results draws what the last one built; when it
    // does, the loop's records and both stages are moved onto this frame and
    // marked for reuse. Otherwise both stages are marked to collect anew.
    bool BeginFrame(RenderLoop& loop, int renderingPath, CullResults& results,
                    const ForwardCollectSettings& settings);
    // After a frame built anew from version: what it was built from, when
    // such a frame may be kept.
    void Record(const RenderLoop& loop, int renderingPath, CullResults& results,
                const ForwardCollectSettings& settings, uint64_t version);
    void Invalidate() { m_Valid = false; }
    // When the visible renderers, the active lights and their lights are
    // those of the kept frame and nothing changed since: its per-object light
    // lists and near-view flags go into results, and true.
    bool TakePerObjectLights(int renderingPath, CullResults& results) const;

    ForwardStageCache& Stage(bool opaque) { return opaque ? m_Opaque : m_Transparent; }

    // Off: every frame builds anew (the comparison that the kept frames draw
    // what new ones would).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Frames drawn from what an earlier frame built, since start-up.
    static uint64_t GetFramesDrawnAgain();

private:
    // What the light blocks read of a light besides its active-light record.
    struct LightState
    {
        const Light* light;
        ColorRGBAf finalColor;
        Matrix4x4f worldToLocal;
        Vector3f position;
        float range;
        int32_t type;
        float cotanHalfSpotAngle;
        int32_t renderMode;
    };
    struct NodeKey
    {
        const BaseRenderer* renderer;
        float lodFade;
        bool hasOffscreenLights;
    };

    bool Matches(const RenderLoop& loop, int renderingPath, CullResults& results,
                 const ForwardCollectSettings& settings) const;
    bool SameVisibleNodes(const CullResults& results, bool withLightFlags) const;
    bool SameLights(const CullResults& results) const;
    void MoveOnto(RenderLoop& loop, const CullResults& results);

    ForwardStageCache m_Opaque;
    ForwardStageCache m_Transparent;
    bool m_Valid = false;
    uint64_t m_Version = 0;
    int m_RenderingPath = -1;
    const Shader* m_Replacement = nullptr;
    int m_ReplacementTag = -1;
    Matrix4x4f m_WorldToCamera;
    Vector3f m_CameraPosition;
    bool m_SortByViewDepth = false;
    ForwardCollectSettings m_Settings;
    const VisibleNode* m_NodesBase = nullptr;
    dynamic_array<NodeKey> m_Nodes;
    const ActiveLight* m_LightsBase = nullptr;
    ActiveLights m_ActiveLights;
    dynamic_array<LightState> m_LightStates;
    dynamic_array<CulledLight> m_CulledLights;
    dynamic_array<uint32_t> m_LightOffsets;
};
