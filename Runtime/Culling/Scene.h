// The scene renderer registry: one node and one bounds entry per renderer in
// the scene, in flat arrays that culling jobs read without touching the
// renderers.
//
// Invariants: nodes, bounds and visibility bytes always have the same length;
// with occlusion data of n objects nodes 0 .. n-1 are the static nodes in the
// data's object order and the dynamic nodes follow, without it every node is
// dynamic. A handle is an index into the arrays. Visibility byte bits: 0 seen
// this frame, 1 seen the frame before, 2 became-visible already sent.
#pragma once

#include <cstdint>

#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"

class Renderer;
class IntermediateRenderers;
template <class T>
class PPtr;
namespace Umbra
{
class Tome;
}

namespace Ludra
{
// What the scene settings hold for the occlusion mapping: the baked data and
// the static renderers its objects name (an object's user identifier indexes
// the list).
struct SceneOcclusionData
{
    const Umbra::Tome* tome = nullptr;
    const PPtr<Renderer>* staticRenderers = nullptr;
    int staticRendererCount = 0;
};
// Installed by the scene settings' class start-up; without one the scene has
// no static nodes.
using SceneOcclusionDataSource = SceneOcclusionData (*)();
void SetSceneOcclusionDataSource(SceneOcclusionDataSource source);

using SceneHandle = int32_t;
inline constexpr SceneHandle kInvalidSceneHandle = -1;

class Scene
{
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // -1 while additions are prevented.
    SceneHandle AddRenderer(Renderer& renderer);
    // The removed renderer; null with "Invalid SceneHandle" for a handle out of range.
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    void RecalculateDirtyBounds();
    void SetPreventAddRemoveRenderer(bool prevent);
    bool IsPreventAddRemoveRenderer() const { return m_PreventAddRemoveRenderer > 0; }

    int GetStaticObjectCount() const { return m_StaticObjectCount; }
    int GetDynamicObjectCount() const { return static_cast<int>(m_Nodes.size()) - m_StaticObjectCount; }
    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    const SceneNode* GetStaticSceneNodes() const { return m_Nodes.begin(); }
    const AABB* GetStaticBoundingBoxes() const { return m_Bounds.begin(); }
    const SceneNode* GetDynamicSceneNodes() const { return m_Nodes.begin() + m_StaticObjectCount; }
    const AABB* GetDynamicBoundingBoxes() const { return m_Bounds.begin() + m_StaticObjectCount; }

    SceneNode& GetRendererNode(SceneHandle handle) { return m_Nodes[handle]; }
    const SceneNode& GetRendererNode(SceneHandle handle) const { return m_Nodes[handle]; }
    AABB& GetRendererAABB(SceneHandle handle) { return m_Bounds[handle]; }
    uint8_t GetVisibilityByte(SceneHandle handle) const { return m_Visibility[handle]; }
    // Queues the handle for a bounds refresh before the next culling.
    void SetDirtyAABB(SceneHandle handle);
    // A renderer whose transform alone changed: queued as SetDirtyAABB does
    // and entered in the move log instead of raising the render-state
    // version, so that cameras redo only what their movers change.
    void NoteMoved(SceneHandle handle);
    // Entries ever made in the move log.
    uint64_t GetMoveCount() const { return m_MoveLogBase + m_MoveLog.size(); }
    // The handles moved since the log held since entries (repeats included,
    // in order); false when the log has dropped some of them since.
    bool GetMovedSince(uint64_t since, const int32_t*& first, size_t& count) const;
    // The columns of the nodes from first on, brought up to date with the
    // nodes and bounds first (main thread, before culling reads them): every
    // change of those raises the render-state version, which they follow.
    PackedCullColumns GetPackedColumns(int first);

    // Called once a camera's culling output is complete: marks what it saw and
    // tells renderers newly seen this frame, once each.
    void SceneAfterCullingOutputReady(const CullingOutput& output, const RendererCullData* lists);
    // Early in the next frame: tells renderers no camera saw any more.
    void NotifyInvisible();

    void BeginCameraRender();
    // Applies the removals deferred while removals were prevented, highest handle first.
    void EndCameraRender();
    // The removal step of EndCameraRender alone, for cameras that are not bracketed.
    void ApplyPendingRemovals();
    bool HasPendingRemovals() const { return !m_PendingRemoval.empty(); }

    // The one-frame requests every camera sees; destroyed after each frame.
    IntermediateRenderers& GetIntermediateRenderers() { return *m_IntermediateRenderers; }
    const IntermediateRenderers& GetIntermediateRenderers() const { return *m_IntermediateRenderers; }
    void ClearIntermediateRenderers();

    // --- Occlusion mapping: nodes 0 .. n-1 in the occlusion data's object order ---
    void InitializeUmbra();
    void CleanupUmbra();
    void CleanupPVSAndRequestRebuild();
    void SetOcclusionPortalEnabled(int portalIndex, bool open);
    const Umbra::Tome* GetUmbraTome() const { return m_UmbraTome; }
    uint8_t* GetGateState() const { return m_GateState; }

private:
    SceneHandle AddRendererInternal(BaseRenderer* renderer, uint32_t layer, const AABB& bounds);
    void RemoveNode(SceneHandle handle);
    void SwapNodes(SceneHandle a, SceneHandle b);
    void WriteColumns(uint32_t index, const AABB& box);

    dynamic_array<int32_t> m_PendingRemoval;
    IntermediateRenderers* m_IntermediateRenderers;  // owned
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<int32_t> m_DirtyAABBList;
    // The handles moved since m_MoveLogBase entries were dropped; emptied
    // when it outgrows what a camera would redo rather than build anew.
    dynamic_array<int32_t> m_MoveLog;
    uint64_t m_MoveLogBase = 0;
    // The nodes' columns (PackedCullColumns) and the version they were made at.
    dynamic_array<float> m_Columns[6];
    dynamic_array<uint8_t> m_Keys;
    uint64_t m_ColumnsVersion = 0;
    uint8_t* m_GateState = nullptr;
    const Umbra::Tome* m_UmbraTome = nullptr;
    int32_t m_StaticObjectCount = 0;
    int32_t m_PreventAddRemoveRenderer = 0;
    bool m_RequestStaticPVSRebuild = false;
};

Scene& GetScene();
// Null before the renderer classes start and after they are cleaned up.
Scene* GetScenePtr();
void CreateScene();
void DestroyScene();
}  // namespace Ludra
