/*
 * Keeps one node, one world box and one visibility byte per renderer in parallel arrays indexed by
 * handle, with static nodes in front in the order of the occlusion data's objects. Moves and
 * bounds changes are queued, and the boxes are refreshed when the dirty list is worked off.
 * Culling reads the nodes and boxes, also as packed columns, and its finished output comes back
 * through a global callback that marks visibility bytes and sends became-visible messages.
 * Became-invisible messages and the ageing of those bytes follow in a separate pass over the
 * nodes. Removing a node can move the last one into its slot, so removals asked for while the
 * scene is locked wait until the camera's render ends.
 */
#include "Runtime/Culling/Scene.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Ludra
{
namespace
{
// Bits of a node's visibility byte. A newly seen node goes 0, 1, then 5 once told, and
// NotifyInvisible ages that to 2. Seen again it reads 3 and ages to 2; not seen it is still 2, is
// marked 10, told, and drops to 0.
constexpr uint8_t kSeenThisFrame = 1;
constexpr uint8_t kSeenLastFrame = 2;
constexpr uint8_t kBecameVisibleSent = 4;
// Only while NotifyInvisible runs: the node is still to be told.
constexpr uint8_t kBecameInvisiblePending = 8;

Scene* gScene = nullptr;
SceneOcclusionDataSource gOcclusionDataSource = nullptr;

void SceneCullingOutputReadyCallback(const CullingOutput& output, const RendererCullData* lists)
{
    if (gScene != nullptr)
        gScene->SceneAfterCullingOutputReady(output, lists);
}

Renderer& AsRenderer(BaseRenderer& renderer)
{
    // Only scene renderer components get nodes; one-frame renderers live in
    // their own lists.
    return static_cast<Renderer&>(renderer);
}
}  // namespace

Scene::Scene()
    : m_PendingRemoval(kMemRenderer), m_Nodes(kMemRenderer), m_Bounds(kMemRenderer), m_Visibility(kMemRenderer),
      m_DirtyAABBList(kMemRenderer), m_MoveLog(kMemRenderer), m_Keys(kMemRenderer)
{
    // A member array takes no label in the initializer list, so each column gets its label here,
    // before it first allocates.
    for (dynamic_array<float>& column : m_Columns)
        column.set_memory_label(kMemRenderer);
    m_IntermediateRenderers = new IntermediateRenderers();
}

Scene::~Scene()
{
    delete m_IntermediateRenderers;
    // Only the gate state is owned; renderers may be gone by now.
    if (m_GateState != nullptr)
        free_alloc_internal(m_GateState, kMemRenderer);
}

void Scene::ClearIntermediateRenderers()
{
    m_IntermediateRenderers->Clear(0);
}

// Takes effect at the next InitializeUmbra; occlusion data already set up is left as it is.
void SetSceneOcclusionDataSource(SceneOcclusionDataSource source)
{
    gOcclusionDataSource = source;
}

SceneHandle Scene::AddRenderer(Renderer& renderer)
{
    // Adding could reallocate m_Nodes under a walk that holds a node reference, so a locked scene
    // refuses. The caller has to check for the invalid handle.
    if (m_PreventAddRemoveRenderer > 0)
        return kInvalidSceneHandle;
    BaseRenderer& base = renderer;
    const AABB bounds = base.GetWorldAABB();
    return AddRendererInternal(&base, base.GetLayer(), bounds);
}

// The three arrays grow together, so the returned index is valid in each of them. New nodes land
// behind the static range. The renderer is null for the placeholders InitializeUmbra adds.
SceneHandle Scene::AddRendererInternal(BaseRenderer* renderer, uint32_t layer, const AABB& bounds)
{
    // The scene's membership and nodes are what cameras draw from.
    MarkRenderStateChanged();
    SceneNode& node = m_Nodes.push_back();
    node = SceneNode();
    node.renderer = renderer;
    node.layer = layer;
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return static_cast<SceneHandle>(m_Nodes.size() - 1);
}

// Returns the node's renderer even when the removal is only deferred; that is null for an already
// emptied static slot, as it is for a bad handle.
BaseRenderer* Scene::RemoveRenderer(SceneHandle handle)
{
    MarkRenderStateChanged();
    if (handle < 0 || handle >= GetNodeCount())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* removed = m_Nodes[handle].renderer;
    if (m_PreventAddRemoveRenderer > 0)
    {
        // The node keeps its slot until ApplyPendingRemovals. From here on its renderer pointer
        // may dangle, so the flag has to be tested before the pointer is used.
        m_PendingRemoval.push_back(handle);
        m_Nodes[handle].pendingRemoval = true;
        return removed;
    }
    RemoveNode(handle);
    return removed;
}

// With 4 static nodes out of 10, removing handle 2 only empties that slot, while removing 5 moves
// node 9 into slot 5 and shortens the arrays to 9. Handles held across a call may therefore name
// another node.
void Scene::RemoveNode(SceneHandle handle)
{
    MarkRenderStateChanged();
    if (handle < m_StaticObjectCount)
    {
        // The slot stays so the occlusion data's object indices still match.
        m_Visibility[handle] = 0;
        m_Nodes[handle].renderer = nullptr;
        m_Nodes[handle].dirtyBounds = false;
        m_Nodes[handle].pendingRemoval = false;
        return;
    }
    const SceneHandle last = GetNodeCount() - 1;
    if (handle != last)
    {
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Visibility[handle] = m_Visibility[last];
        // The dirty list names nodes by handle, so a moved dirty node needs a new entry. Its old
        // one now lies past the end, and RecalculateDirtyBounds passes over it.
        if (m_Nodes[handle].dirtyBounds)
            m_DirtyAABBList.push_back(handle);
        if (m_Nodes[handle].pendingRemoval)
        {
            // Its renderer has left the scene already (and may be destroyed):
            // only the deferred removal follows the node to its new slot.
            std::replace(m_PendingRemoval.begin(), m_PendingRemoval.end(), last, handle);
        }
        else if (m_Nodes[handle].renderer != nullptr)
            AsRenderer(*m_Nodes[handle].renderer).NotifySceneHandleChange(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
}

void Scene::SetDirtyAABB(SceneHandle handle)
{
    MarkRenderStateChanged();
    SceneNode& node = m_Nodes[handle];
    if (node.dirtyBounds)
        return;
    node.dirtyBounds = true;
    m_DirtyAABBList.push_back(handle);
}

// Unlike SetDirtyAABB this leaves the render state version alone: a move is found through the log,
// and packed columns stay usable because RecalculateDirtyBounds patches them.
void Scene::NoteMoved(SceneHandle handle)
{
    // Past half the nodes a camera builds its frame anew anyway.
    if (m_MoveLog.size() >= std::max<uint32_t>(64u, m_Nodes.size() / 2u))
    {
        // The base takes over the count of the dropped entries, so move numbers keep rising and a
        // reader holding an older number is refused by GetMovedSince. With 1000 nodes this happens
        // at 500 entries, with 100 nodes at 64.
        m_MoveLogBase += m_MoveLog.size();
        m_MoveLog.resize_uninitialized(0);
    }
    // Logged before the dirty test: a node can move again while still dirty, after a reader has
    // taken its number, and that move must show up as well.
    m_MoveLog.push_back(handle);
    SceneNode& node = m_Nodes[handle];
    if (node.dirtyBounds)
        return;
    node.dirtyBounds = true;
    m_DirtyAABBList.push_back(handle);
}

// False means the log no longer reaches back to since, or since lies ahead of it, and the caller
// can't work from moves alone. With a base of 100 and a move count of 105, since 103 gives the
// entries from offset 3, two of them. The pointer goes into the log itself, so it has to be used
// before the next NoteMoved.
bool Scene::GetMovedSince(uint64_t since, const int32_t*& first, size_t& count) const
{
    if (since < m_MoveLogBase || since > GetMoveCount())
        return false;
    first = m_MoveLog.data() + (since - m_MoveLogBase);
    count = size_t(GetMoveCount() - since);
    return true;
}

void Scene::WriteColumns(uint32_t index, const AABB& box)
{
    m_Columns[0][index] = box.m_Center.x;
    m_Columns[1][index] = box.m_Center.y;
    m_Columns[2][index] = box.m_Center.z;
    m_Columns[3][index] = box.m_Extent.x;
    m_Columns[4][index] = box.m_Extent.y;
    m_Columns[5][index] = box.m_Extent.z;
}

// Rebuilds the columns only when the version or the node count differs from the last build. The
// pointers are shifted by first, so index 0 is the first node of the list being culled, for
// instance the first dynamic one. They hold until the columns are next resized.
PackedCullColumns Scene::GetPackedColumns(int first)
{
    const uint64_t version = GetRenderStateVersion();
    const uint32_t count = m_Nodes.size();
    if (m_ColumnsVersion != version || m_Keys.size() != count)
    {
        for (dynamic_array<float>& column : m_Columns)
            column.resize_uninitialized(count);
        m_Keys.resize_uninitialized(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            WriteColumns(i, m_Bounds[i]);
            const SceneNode& node = m_Nodes[i];
            // The key condenses what the fast node test needs: the layer, whether there is a
            // renderer to draw, and whether the LOD masks must be consulted. CullRangeFast can
            // then compare eight nodes at once.
            uint8_t key = uint8_t(node.layer & kPackedNodeLayerMask);
            if (node.renderer != nullptr && !node.pendingRemoval)
                key |= kPackedNodePresent;
            if (node.lodMask != 0)
                key |= kPackedNodeInLODGroup;
            m_Keys[i] = key;
        }
        m_ColumnsVersion = version;
    }
    PackedCullColumns packed;
    for (int c = 0; c < 3; ++c)
    {
        packed.center[c] = m_Columns[c].data() + first;
        packed.extent[c] = m_Columns[3 + c].data() + first;
    }
    packed.keys = m_Keys.data() + first;
    return packed;
}

void Scene::RecalculateDirtyBounds()
{
    const int count = GetNodeCount();
    // Columns made at this version lack only the moves: those are written
    // into them here (a version that moved has them made anew anyway).
    const bool columnsCurrent = m_ColumnsVersion == GetRenderStateVersion() && m_Keys.size() == uint32_t(count);
    for (int32_t handle : m_DirtyAABBList)
    {
        // Entries go stale when nodes are removed or swapped. Those past the end are skipped here,
        // those whose node is already refreshed or was never dirty by the flag below, which also
        // makes duplicates harmless.
        if (handle >= count)
            continue;
        SceneNode& node = m_Nodes[handle];
        if (!node.dirtyBounds)
            continue;
        node.dirtyBounds = false;
        if (node.renderer == nullptr || node.pendingRemoval)
            continue;
        m_Bounds[handle] = node.renderer->GetWorldAABB();
        if (columnsCurrent)
            WriteColumns(uint32_t(handle), m_Bounds[handle]);
    }
    m_DirtyAABBList.clear();
}

// A counter, so locks nest; each call with true needs its matching call with false before adds and
// direct removals work again.
void Scene::SetPreventAddRemoveRenderer(bool prevent)
{
    m_PreventAddRemoveRenderer += prevent ? 1 : -1;
}

namespace
{
// Whether one of the eight bytes at bytes equals value.
bool AnyByteIs(const uint8_t* bytes, uint8_t value)
{
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    // Equal bytes become 0 in x. Subtracting 1 from a zero byte borrows into its top bit, which
    // the mask picks out: for value 1, a byte of 1 gives 0 and then 0xFF, while a byte of 3 gives
    // 2 and then 1. A borrow can only start at a zero byte, so the yes or no answer is exact.
    const uint64_t x = word ^ (0x0101010101010101ull * value);
    return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0;
}
}  // namespace

void Scene::SceneAfterCullingOutputReady(const CullingOutput& output, const RendererCullData* lists)
{
    // A culling pass over lists of its own (not the scene's nodes) says nothing about them.
    if (lists != nullptr && (lists[kStaticRenderers].nodes != GetStaticSceneNodes() ||
                             lists[kDynamicRenderers].nodes != GetDynamicSceneNodes()))
        return;
    // Byte stores may alias anything: the loops keep what they read in locals.
    uint8_t* const visibility = m_Visibility.data();
    auto mark = [visibility](const IndexList& list, int32_t offset) {
        const int32_t* indices = list.indices;
        const int32_t n = list.size;
        int32_t i = 0;
        // Indices only grow: eight that span eight are side by side.
        for (; i + 8 <= n; i += 8)
        {
            if (indices[i + 7] - indices[i] != 7)
            {
                for (int k = 0; k < 8; ++k)
                    visibility[indices[i + k] + offset] |= kSeenThisFrame;
                continue;
            }
            uint8_t* bytes = visibility + indices[i] + offset;
            uint64_t word = 0;
            std::memcpy(&word, bytes, sizeof word);
            word |= 0x0101010101010101ull * kSeenThisFrame;
            std::memcpy(bytes, &word, sizeof word);
        }
        for (; i < n; ++i)
            visibility[indices[i] + offset] |= kSeenThisFrame;
    };
    mark(output.visible[kStaticRenderers], 0);
    // Dynamic list indices count from the first dynamic node, hence the offset.
    mark(output.visible[kDynamicRenderers], m_StaticObjectCount);

    // A message may try to add or remove renderers. The lock refuses the adds and defers the
    // removals, so the count and the node reference below stay valid.
    SetPreventAddRemoveRenderer(true);
    const int count = GetNodeCount();
    for (int handle = 0; handle < count; ++handle)
    {
        // Mostly every byte of a run says seen before: eight at a time past those.
        if ((handle & 7) == 0 && handle + 8 <= count && !AnyByteIs(m_Visibility.data() + handle, kSeenThisFrame))
        {
            // The loop's own increment adds the eighth step, which keeps handle on a multiple of 8
            // for the next group test.
            handle += 7;
            continue;
        }
        const SceneNode& node = m_Nodes[handle];
        // A node pending removal may point at a renderer destroyed since.
        if (m_Visibility[handle] != kSeenThisFrame || node.renderer == nullptr || node.pendingRemoval)
            continue;
        // The byte is now 5, so a second camera that sees the node in the same frame doesn't send
        // the message again.
        m_Visibility[handle] |= kBecameVisibleSent;
        node.renderer->RendererBecameVisible();
    }
    SetPreventAddRemoveRenderer(false);
}

void Scene::NotifyInvisible()
{
    // The nodes to tell are marked first: a renderer's message may remove
    // nodes, and the last node then moves into the hole, perhaps one the walk
    // has passed. The mark moves with its node; the walk starts again until
    // no marked node is left.
    for (uint8_t& visibility : m_Visibility)
        if (visibility == kSeenLastFrame)
            visibility |= kBecameInvisiblePending;
    for (bool again = true; again;)
    {
        again = false;
        for (int handle = 0; handle < GetNodeCount(); ++handle)
        {
            if ((m_Visibility[handle] & kBecameInvisiblePending) == 0)
                continue;
            m_Visibility[handle] &= ~kBecameInvisiblePending;
            const SceneNode& node = m_Nodes[handle];
            if (node.renderer == nullptr || node.pendingRemoval)
                continue;
            // A changed count means the last node may have moved behind the walk. Emptying a
            // static slot leaves the count as it was, but it moves nothing either.
            const int count = GetNodeCount();
            node.renderer->RendererBecameInvisible();
            again = again || GetNodeCount() != count;
        }
    }
    // Ages the bytes only after the messages, which depend on the old values. The sent bit is
    // dropped here too.
    for (uint8_t& visibility : m_Visibility)
        visibility = (visibility & kSeenThisFrame) != 0 ? kSeenLastFrame : 0;
}

void Scene::BeginCameraRender()
{
    if (!m_RequestStaticPVSRebuild)
        return;
    m_RequestStaticPVSRebuild = false;
    InitializeUmbra();
}

void Scene::SwapNodes(SceneHandle a, SceneHandle b)
{
    MarkRenderStateChanged();
    // Pending handles must follow their nodes, and the flags are read at the old positions, so
    // this runs before the swap. The else keeps an entry just changed from a to b from being
    // turned back.
    for (int32_t& pending : m_PendingRemoval)
    {
        if (pending == a && m_Nodes[a].pendingRemoval)
            pending = b;
        else if (pending == b && m_Nodes[b].pendingRemoval)
            pending = a;
    }
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    for (SceneHandle h : {a, b})
    {
        if (m_Nodes[h].renderer != nullptr && !m_Nodes[h].pendingRemoval)
            AsRenderer(*m_Nodes[h].renderer).NotifySceneHandleChange(h);
        if (m_Nodes[h].dirtyBounds)
            m_DirtyAABBList.push_back(h);
    }
}

// Gives each occlusion object exactly one node and sorts those nodes to the front, so that an
// object's index is also its node's index. Without a tome the static range stays empty and every
// node counts as dynamic.
void Scene::InitializeUmbra()
{
    RecalculateDirtyBounds();
    CleanupUmbra();
    IUmbra* umbra = GetIUmbra();
    const SceneOcclusionData data = gOcclusionDataSource != nullptr ? gOcclusionDataSource() : SceneOcclusionData();
    if (umbra == nullptr || data.tome == nullptr)
        return;
    m_UmbraTome = data.tome;
    const int objects = umbra->GetUmbraObjectCount(data.tome);
    for (int i = 0; i < objects; ++i)
    {
        const int user = umbra->GetObjectUserID(data.tome, i);
        SceneHandle chosen = kInvalidSceneHandle;
        if (user >= 0 && user < data.staticRendererCount)
        {
            Object* object = Object::IDToPointer(data.staticRenderers[user].GetInstanceID());
            if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), ClassID_Renderer))
            {
                const SceneHandle handle = static_cast<Renderer*>(object)->GetSceneHandle();
                // A renderer two objects name keeps the first; the second gets a placeholder.
                if (handle >= 0 && handle < GetNodeCount() && m_Nodes[handle].occlusionIndex == -1)
                    chosen = handle;
            }
        }
        // An object without a usable renderer still needs a slot, or the indices after it would
        // shift. The null renderer makes the fast node test reject it.
        if (chosen == kInvalidSceneHandle)
            chosen = AddRendererInternal(nullptr, 0, AABB::zero);
        m_Nodes[chosen].occlusionIndex = i;
    }
    // Every node with an occlusion index moves to that index.
    for (SceneHandle p = 0; p < GetNodeCount(); ++p)
    {
        // Each swap puts one node into its final slot, and no two nodes share an index, so the
        // loop ends. With indices 2, -1, 0 in slots 0 to 2, one swap of 0 and 2 gives 0, -1, 2,
        // and slot 0 is settled.
        while (m_Nodes[p].occlusionIndex >= 0 && m_Nodes[p].occlusionIndex != p)
            SwapNodes(p, m_Nodes[p].occlusionIndex);
    }
    m_StaticObjectCount = objects;
    m_GateState = umbra->SetupPortals();
}

void Scene::CleanupUmbra()
{
    m_UmbraTome = nullptr;
    if (m_GateState != nullptr)
        free_alloc_internal(m_GateState, kMemRenderer);
    m_GateState = nullptr;
    for (SceneNode& node : m_Nodes)
        node.occlusionIndex = -1;
    // Must come before the loop: inside a static range RemoveNode would only empty the slot again,
    // and the loop would never get past it.
    m_StaticObjectCount = 0;
    // Placeholders and removed static nodes go; the last node moves into each hole.
    for (SceneHandle i = 0; i < GetNodeCount();)
    {
        if (m_Nodes[i].renderer == nullptr)
            RemoveNode(i);
        else
            ++i;
    }
}

// Until the next BeginCameraRender rebuilds the occlusion data, all nodes are treated as dynamic.
void Scene::CleanupPVSAndRequestRebuild()
{
    CleanupUmbra();
    m_RequestStaticPVSRebuild = true;
}

void Scene::SetOcclusionPortalEnabled(int portalIndex, bool open)
{
    if (IUmbra* umbra = GetIUmbra())
        umbra->SetOcclusionPortalEnabled(m_UmbraTome, m_GateState, portalIndex, open);
}

void Scene::EndCameraRender()
{
    ApplyPendingRemovals();
}

void Scene::ApplyPendingRemovals()
{
    if (m_PendingRemoval.empty())
        return;
    // Highest handle first, so the node moved into a hole is never one still waiting for removal.
    // With 3 and 9 pending among 10 nodes, 9 is popped, then node 8 moves into slot 3.
    std::sort(m_PendingRemoval.begin(), m_PendingRemoval.end());
    for (size_t i = m_PendingRemoval.size(); i-- > 0;)
    {
        const int32_t handle = m_PendingRemoval[i];
        // Removing the handle a second time would take out the node that has just moved into its
        // slot.
        if (i + 1 < m_PendingRemoval.size() && m_PendingRemoval[i + 1] == handle)
            continue;  // the same node asked twice
        if (handle < GetNodeCount())
            RemoveNode(handle);
    }
    m_PendingRemoval.clear();
}

// Needs CreateScene to have run; callers that may come before it or after DestroyScene use
// GetScenePtr and test for null.
Scene& GetScene()
{
    return *gScene;
}

Scene* GetScenePtr()
{
    return gScene;
}

void CreateScene()
{
    if (gScene != nullptr)
        return;
    gScene = NewWithLabel<Scene>(kMemRenderer);
    GlobalCallbacks::Get().cullingOutputReady.Register(&SceneCullingOutputReadyCallback);
}

void DestroyScene()
{
    if (gScene == nullptr)
        return;
    // Unregistered before the scene is deleted, so that no culling output is delivered to a scene
    // being torn down.
    GlobalCallbacks::Get().cullingOutputReady.Unregister(&SceneCullingOutputReadyCallback);
    DeleteWithLabel(gScene, kMemRenderer);
    gScene = nullptr;
}
}  // namespace Ludra
