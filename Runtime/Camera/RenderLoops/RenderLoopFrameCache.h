// What a camera's render loop built in its last frame, kept so that a frame
// whose inputs are all the same draws from it instead of building it again:
// the visible nodes, the draw records and, per forward stage, the objects'
// light blocks and the sorted passes with what the drawing decided for each.
//
// The inputs: the render-state version (renderers, their materials, shaders
// and transforms, the scene's membership), the visible indices of every
// renderer list with the LOD data, the view, the rendering path and
// replacement shader, the active lights and the state of their lights, the
// per-object light lists, and the forward loop's settings. Only the shader
// paths (both stages forward) and frames of scene mesh renderers that sent
// no will-render messages are kept; anything else builds every frame.
//
// While culling, an unchanged frame takes the kept visible nodes (borrowed:
// the results point at the kept copy), per-object light lists and active
// lights; the render loop then finds its records and light blocks pointing
// at what it reads. The drawing itself always runs, so what the device is
// told, and when meshes upload, stays what a frame built anew does.
#pragma once

#include <cstdint>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Culling/VisibleNode.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class BaseRenderer;

// One forward stage's collected lights and sorted passes.
struct ForwardStageCache
{
    explicit ForwardStageCache(MemLabelId label);

    dynamic_array<uint32_t> objectLights;
    // Per object, the light-selection flags it was collected with.
    dynamic_array<uint8_t> objectFlags;
    ForwardLightsBuffer lightBlocks;
    dynamic_array<RenderPassData> passes;
    // What the passes' sort keys share, for placing moved ones.
    LoopPassKeyCommon keyCommon;
    // What placing moved passes keeps, and, per object, what a pass of it
    // reads of its node and renderer to join a batch: both made by the first
    // frame that places moved passes, and forgotten when the stage is collected.
    LoopPassMergeStore merge;
    dynamic_array<uint64_t> joinFacts;
    // Per object, which of the blocks alike its light block is (FindBlockClasses),
    // and which of the objects that join after one another it is (FindJoinClasses).
    dynamic_array<uint32_t> blockClasses;
    dynamic_array<uint32_t> joinClasses;
    // The passes that a frame drawn again marked to redo.
    dynamic_array<uint32_t> redone;
    // Where a frame that placed moved passes builds their new order.
    dynamic_array<RenderPassData> sparePasses;
    // Per object, the instance a pass of it that appended put into the batch
    // (the others hold nothing of use): a run of them is read again through
    // the passes' object indices, wherever the passes moved to. The same in
    // pass order, read as it lies, while passInstancesInOrder: from a frame
    // built anew or drawn again without movers until passes move.
    dynamic_array<BatchInstanceData> instances;
    dynamic_array<BatchInstanceData> passInstances;
    // Per pass instance (and one past the last), what the mesh batcher noted
    // when it found it to continue a run (RenderMultipleMeshData::checked);
    // 0 once it or the one before it was written.
    dynamic_array<uint64_t> passChecked;
    // The same per object, for the instances read through the passes'
    // object indices (an entry stands wherever its pass is placed): kept
    // only while no object has more than one pass (objectChecksUsable).
    dynamic_array<uint64_t> objectChecked;
    bool objectChecksUsable = false;
    // The render-state versions the entries of each were noted at: handed
    // to the batch only at that version.
    uint64_t passCheckedAt = 0;
    uint64_t objectCheckedAt = 0;
    bool passInstancesInOrder = false;
    // Set by placing moved passes, for the frame that draws them.
    bool passesMoved = false;
    // Per pass that starts a run of appending passes, where the run ends;
    // found again before they are next read once a drawing changed the
    // passes' bits (a frame placing movers finds them itself).
    dynamic_array<uint32_t> runEnds;
    bool runsStale = false;
    // Set for a stage of a matching frame: draw the passes as they are.
    bool reuse = false;
};

class RenderLoopFrameCache
{
public:
    RenderLoopFrameCache();
    RenderLoopFrameCache(const RenderLoopFrameCache&) = delete;
    RenderLoopFrameCache& operator=(const RenderLoopFrameCache&) = delete;

    // --- While culling (CullScene) ---
    // When the view culls as the kept frame's did (the same planes, mask,
    // layer distances and LOD masks; no custom or occlusion culling and no
    // one-frame requests), nothing changed but moves, and every renderer
    // moved since is as visible as it was: the kept visible lists go into
    // the culling output, which saves testing every box again, and true.
    bool TakeCullingOutput(CullResults& results);
    // When nothing changed and every list's visible indices and the LOD data
    // are the kept frame's: results borrow the kept visible nodes, and true.
    // Renderers that only moved since (the scene's move log) have their
    // nodes refreshed in place first.
    bool TakeVisibleNodes(CullResults& results);
    // When the visible renderers, the active lights and their lights are the
    // kept frame's and nothing changed: its per-object light lists and
    // near-view flags go into results (with its active lights where no
    // shadowed light refers to them), and true.
    bool TakePerObjectLights(int renderingPath, CullResults& results);

    // --- While drawing (DoRenderLoop) ---
    // Whether the frame of results draws what the last one built; when it
    // does, the loop's records and both stages are moved onto this frame and
    // marked for reuse. Otherwise both stages are marked to collect anew.
    bool BeginFrame(RenderLoop& loop, int renderingPath, CullResults& results,
                    const ForwardCollectSettings& settings);
    // After a frame built anew from version: what it was built from, when
    // such a frame may be kept.
    void Record(RenderLoop& loop, int renderingPath, CullResults& results, const ForwardCollectSettings& settings,
                uint64_t version);
    void Invalidate() { m_Valid = false; }

    ForwardStageCache& Stage(bool opaque) { return opaque ? m_Opaque : m_Transparent; }

    // Off: every frame builds anew (the comparison that the kept frames draw
    // what new ones would).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Frames drawn from what an earlier frame built, since start-up.
    static uint64_t GetFramesDrawnAgain();
    // Of those, the frames that redid the renderers that had moved.
    static uint64_t GetFramesRedoingMoves();

private:
    // What the light blocks and per-object lists read of a light besides its
    // active-light record.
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

    bool Current() const;
    // The kept nodes of the renderers moved since the kept frame was culled,
    // into m_MovedNodes; false when the move log no longer reaches back.
    bool GatherMoves();
    // Redoes the records and stages for the moved nodes; false when the
    // frame must be built anew.
    bool RedoMoves(RenderLoop& loop, CullResults& results, const ForwardCollectSettings& settings);
    bool SameVisibleNodes(const CullResults& results, bool withLightFlags) const;
    bool SameLights(const CullResults& results) const;
    bool Matches(const RenderLoop& loop, int renderingPath, CullResults& results,
                 const ForwardCollectSettings& settings) const;
    void MoveOnto(RenderLoop& loop, const CullResults& results);
    const VisibleNode* KeptNodes() const { return m_NodeStores[m_Store].data(); }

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

    // The culling of the kept frame: what the view's culling read, whether
    // a later frame may take its output, and each list's renderer count.
    CullingParameters m_CullParameters;
    bool m_CullingTakeable = false;
    int32_t m_ListCounts[kVisibleListCount] = {};
    // A list's renderers moved since, and those of them in view.
    dynamic_array<int32_t> m_MovedCulled;
    dynamic_array<int32_t> m_MovedVisible;
    dynamic_array<int32_t> m_Visible[kVisibleListCount];
    dynamic_array<uint8_t> m_LodMasks;
    dynamic_array<float> m_LodFades;
    bool m_NodesTakeable = false;
    // Copies of its visible nodes, two so that a frame's results borrowing
    // one outlive the next frame kept; m_Store is the current one.
    dynamic_array<VisibleNode> m_NodeStores[2];
    int m_Store = 0;
    // The scene's move count when the kept frame was culled, and when this
    // frame was; the kept nodes (positions) that moved in between.
    uint64_t m_MoveMark = 0;
    uint64_t m_CulledAtMove = 0;
    bool m_CullNoted = false;
    bool m_MovesGathered = false;
    dynamic_array<int32_t> m_MovedNodes;
    // Of one list of records, those of the moved nodes: marked per record, and listed.
    dynamic_array<uint8_t> m_MovedObjects;
    dynamic_array<int32_t> m_MovedList;
    // Where the records and the light blocks point now.
    const VisibleNode* m_RecordsBase = nullptr;
    const ActiveLight* m_BlocksBase = nullptr;
    ActiveLights m_ActiveLights;
    dynamic_array<LightState> m_LightStates;
    // The per-object light lists, two of each beside the node stores, for
    // the same reason.
    dynamic_array<CulledLight> m_CulledLightStores[2];
    dynamic_array<uint32_t> m_LightOffsetStores[2];
    const dynamic_array<CulledLight>& KeptCulledLights() const { return m_CulledLightStores[m_Store]; }
    const dynamic_array<uint32_t>& KeptLightOffsets() const { return m_LightOffsetStores[m_Store]; }
};
