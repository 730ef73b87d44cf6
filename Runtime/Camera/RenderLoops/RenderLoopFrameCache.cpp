/*
 * Keeps what the last recorded frame built, so that a frame with the same inputs can draw from it
 * again. Culling output, visible nodes and per-object lights are each offered to a new frame by a
 * Take method, and BeginFrame then decides whether the draw records and forward stages hold too.
 * Renderers that moved are followed through the scene's move log and redone in place if they are
 * few. TakeVisibleNodes has to run for each culling, since it notes the moves seen. Results may
 * borrow the kept arrays, so Record fills a second store and repoints records and light blocks to
 * it.
 */
#include "Runtime/Camera/RenderLoops/RenderLoopFrameCache.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/PerObjectLightCulling.h"
#include "Runtime/Culling/RendererCulling.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Graphics/Renderer/Renderer.h"

namespace
{
// One switch for all loops. Switching it off stops reuse at once, and Record then marks the kept
// frame invalid, so switching it on again does not revive a frame from before a recorded one.
bool gFrameCacheEnabled = true;
// Counts each reused frame; a frame that also redid moves is counted both here and below.
uint64_t gFramesDrawnAgain = 0;
uint64_t gFramesRedoingMoves = 0;
// Past this share of the nodes moving, building anew is the cheaper way.
constexpr size_t kMostMovedNodesDivisor = 4;

// Both stages of these paths are forward loops, which keep what they collect.
bool KeepsStages(int renderingPath)
{
    return renderingPath >= 1 && renderingPath <= 3;
}

// Compares bits, not values: 0.0 and -0.0 differ, which costs a rebuild at worst, while a NaN with
// the same bits counts as equal.
bool SameBytes(const void* a, const void* b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

template <class T>
bool SameArray(const dynamic_array<T>& a, const dynamic_array<T>& b)
{
    // A borrowed array shares its data pointer with the kept one and passes without a compare.
    // Empty arrays pass before memcmp could be given a null pointer.
    return a.size() == b.size() &&
           (a.empty() || a.data() == b.data() || SameBytes(a.data(), b.data(), sizeof(T) * a.size()));
}

bool SameActiveLight(const ActiveLight& a, const ActiveLight& b)
{
    // The shadowed-light record belongs to its frame's results; whether there is one is what counts.
    return a.light == b.light && (a.shadowedLight == nullptr) == (b.shadowedLight == nullptr) &&
           a.insideShadowRange == b.insideShadowRange && a.isVisible == b.isVisible &&
           a.intersectsNear == b.intersectsNear && a.intersectsFar == b.intersectsFar && a.hasCookie == b.hasCookie &&
           a.isOffscreen == b.isOffscreen && a.bakedState == b.bakedState && a.cullingMask == b.cullingMask &&
           SameBytes(&a.bounds, &b.bounds, sizeof(AABB)) && SameBytes(&a.screenRect, &b.screenRect, sizeof(Rectf)) &&
           a.lightRenderMode == b.lightRenderMode && a.lightType == b.lightType && a.sourceIndex == b.sourceIndex &&
           SameBytes(&a.position, &b.position, sizeof(Vector3f)) && SameBytes(&a.range, &b.range, sizeof(float)) &&
           SameBytes(&a.luminance, &b.luminance, sizeof(float)) &&
           SameBytes(&a.intensityFade, &b.intensityFade, sizeof(float));
}

bool SameActiveLights(const ActiveLights& a, const ActiveLights& b)
{
    if (a.lights.size() != b.lights.size() || a.hasMainLight != b.hasMainLight ||
        a.hasDirShadowLights != b.hasDirShadowLights || a.numDirLights != b.numDirLights ||
        a.numOnscreenSpotLights != b.numOnscreenSpotLights || a.numOnscreenPointLights != b.numOnscreenPointLights ||
        a.numOffscreenSpotLights != b.numOffscreenSpotLights ||
        a.numOffscreenPointLights != b.numOffscreenPointLights)
        return false;
    for (size_t i = 0; i < a.lights.size(); ++i)
        if (!SameActiveLight(a.lights[i], b.lights[i]))
            return false;
    return true;
}

// What the renderer culling reads of the view, besides the LOD masks.
bool SameCulling(const CullingParameters& a, const CullingParameters& b)
{
    // The plane count is checked against the array's capacity before it sizes the memcmp further
    // down, so the order of these conditions matters. The LOD masks are compared by the caller.
    return a.cullingMask == b.cullingMask && a.layerCullMode == b.layerCullMode &&
           a.cullingPlaneCount == b.cullingPlaneCount && a.optimizedPlaneCount == b.optimizedPlaneCount &&
           a.optimizedPlaneCount <= CullingParameters::kMaxOptimizedPlanes &&
           SameBytes(a.cullingPlanes, b.cullingPlanes, sizeof a.cullingPlanes) &&
           SameBytes(a.optimizedCullingPlanes, b.optimizedCullingPlanes,
                     sizeof(Vector4f) * size_t(a.optimizedPlaneCount)) &&
           SameBytes(a.layerCullDistances, b.layerCullDistances, sizeof a.layerCullDistances) &&
           SameBytes(&a.position, &b.position, sizeof(Vector3f));
}

// A culling whose output depends on nothing but the view, the scene's nodes
// and their bounds.
bool PlainCulling(const SceneCullingParameters& parameters)
{
    // Each of these brings in something the kept frame cannot compare: a callback, occlusion data,
    // or a culling made for shadow casters.
    if (parameters.customCull != nullptr || parameters.umbraTome != nullptr || parameters.cullShadowCasters)
        return false;
    // The move log is only matched to the static and dynamic lists, so a renderer in a list from
    // kSceneIntermediate on rules the culling out.
    for (int l = kSceneIntermediate; l < kVisibleListCount; ++l)
        if (parameters.renderers[l].rendererCount > 0)
            return false;
    return true;
}

// The list ascending, each value once. Moves are mostly logged in handle
// order (the scene refreshes its dirty bounds in the order they were
// marked), so a list already strictly ascending is not sorted again.
void SortUnique(dynamic_array<int32_t>& list)
{
    // greater_equal also finds equal neighbours: {2, 5, 5} stops at the fives and becomes {2, 5},
    // while {2, 5, 9} returns here untouched.
    if (std::adjacent_find(list.begin(), list.end(), std::greater_equal<int32_t>()) == list.end())
        return;
    std::sort(list.begin(), list.end());
    list.resize_uninitialized(uint32_t(std::unique(list.begin(), list.end()) - list.begin()));
}

// Where index lies in the ascending list, or -1. An index at its own place
// has every smaller index before it, as when nothing before it was culled:
// that place is tried before a search.
int32_t PositionIn(const dynamic_array<int32_t>& list, int32_t index)
{
    // For {0, 1, 3}, index 1 is found here at once. Index 3 lies past the end as a place and is
    // searched, giving position 2; index 2 is not in the list and gives -1.
    if (index >= 0 && uint32_t(index) < list.size() && list[uint32_t(index)] == index)
        return index;
    const int32_t* at = std::lower_bound(list.begin(), list.end(), index);
    return at != list.end() && *at == index ? int32_t(at - list.begin()) : -1;
}

// The same element of an array that now starts at newBase (the old one may be gone).
template <class T>
T* Rebased(T* pointer, const void* oldBase, const void* newBase)
{
    // Works on addresses as plain unsigned numbers, since the old array may be freed and must not
    // be read. A new base below the old one wraps around and still adds up: from 0x2000 to 0x1000,
    // a pointer at 0x2040 becomes 0x1040.
    const uintptr_t delta = reinterpret_cast<uintptr_t>(newBase) - reinterpret_cast<uintptr_t>(oldBase);
    return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(pointer) + delta);
}

// Light blocks point into the active light array, so they have to follow it when it moves. The
// shift is added once for each entry of objectLights, so a block's offset may stand there only
// once.
void RebaseLightBlocks(ForwardStageCache& stage, const ActiveLight* oldBase, const ActiveLight* newBase)
{
    for (uint32_t offset : stage.objectLights)
    {
        if (offset == kNoForwardLightsBlock)
            continue;
        auto* block = reinterpret_cast<ForwardLightsBlock*>(stage.lightBlocks.begin() + offset);
        if (block->mainLight != nullptr)
            block->mainLight = Rebased(block->mainLight, oldBase, newBase);
        // The light pointers lie directly behind the block's header, the additional lights and the
        // vertex lights in one run, so the sum of both counts covers them.
        auto** lights = reinterpret_cast<const ActiveLight**>(block + 1);
        for (int i = 0; i < block->addLightCount + block->vertexLightCount; ++i)
            lights[i] = Rebased(lights[i], oldBase, newBase);
    }
}
}  // namespace

ForwardStageCache::ForwardStageCache(MemLabelId label)
    : objectLights(label), objectFlags(label), lightBlocks(label), passes(label), merge(label),
      joinFacts(label), blockClasses(label), joinClasses(label), redone(label), sparePasses(label), instances(label), passInstances(label),
      passChecked(label), objectChecked(label), runEnds(label)
{
}

RenderLoopFrameCache::RenderLoopFrameCache()
    : m_Opaque(kMemRenderer), m_Transparent(kMemRenderer), m_MovedCulled(kMemRenderer), m_MovedVisible(kMemRenderer),
      m_LodMasks(kMemRenderer), m_LodFades(kMemRenderer),
      m_MovedNodes(kMemRenderer), m_MovedObjects(kMemRenderer), m_MovedList(kMemRenderer), m_ActiveLights(kMemRenderer),
      m_LightStates(kMemRenderer)
{
    // The stores come in pairs because a frame's results may still borrow one while Record fills
    // the other.
    for (int s = 0; s < 2; ++s)
    {
        m_CulledLightStores[s].set_memory_label(kMemRenderer);
        m_LightOffsetStores[s].set_memory_label(kMemRenderer);
    }
    for (dynamic_array<int32_t>& list : m_Visible)
        list.set_memory_label(kMemRenderer);
    for (dynamic_array<VisibleNode>& store : m_NodeStores)
        store.set_memory_label(kMemRenderer);
}

void RenderLoopFrameCache::SetEnabled(bool enabled)
{
    gFrameCacheEnabled = enabled;
}

bool RenderLoopFrameCache::IsEnabled()
{
    return gFrameCacheEnabled;
}

uint64_t RenderLoopFrameCache::GetFramesDrawnAgain()
{
    return gFramesDrawnAgain;
}

uint64_t RenderLoopFrameCache::GetFramesRedoingMoves()
{
    return gFramesRedoingMoves;
}

// Turns the renderers moved since m_MoveMark into ascending, unique positions in the kept node
// array. False means the moves cannot be followed or are too many, and the frame has to be built
// anew.
bool RenderLoopFrameCache::GatherMoves()
{
    m_MovedNodes.resize_uninitialized(0);
    const Ludra::Scene* scene = Ludra::GetScenePtr();
    // Without a scene there is no log to ask. Only a mark of 0 fits that, as when the kept frame
    // was also culled without a scene.
    if (scene == nullptr)
        return m_MoveMark == 0;
    const int32_t* moved = nullptr;
    size_t count = 0;
    if (!scene->GetMovedSince(m_MoveMark, moved, count))
        return false;
    const size_t nodes = m_NodeStores[m_Store].size();
    // With 100 nodes up to 26 logged moves are followed and 27 are not. The added one still lets a
    // view of fewer than four nodes follow a single move.
    if (count > nodes / kMostMovedNodesDivisor + 1)
        return false;
    // The static list, then the dynamic one, lead the nodes.
    const int32_t staticCount = scene->GetStaticObjectCount();
    const dynamic_array<int32_t>& statics = m_Visible[kStaticRenderers];
    const dynamic_array<int32_t>& dynamics = m_Visible[kDynamicRenderers];
    for (size_t k = 0; k < count; ++k)
    {
        const int32_t handle = moved[k];
        // Handles number the static renderers first and the dynamic ones after them: with 10
        // static renderers, handle 12 is dynamic index 2.
        const bool isStatic = handle < staticCount;
        const dynamic_array<int32_t>& list = isStatic ? statics : dynamics;
        const int32_t index = isStatic ? handle : handle - staticCount;
        // Visible indices only grow.
        const int32_t position = PositionIn(list, index);
        // A renderer that was not visible has no node, so its move changes no record.
        if (position < 0)
            continue;
        // Dynamic nodes come after the visible static ones: dynamic index 2 in a visible list {0,
        // 2} is position 1, and with 6 visible statics its node is 7.
        m_MovedNodes.push_back(position + (isStatic ? 0 : int32_t(statics.size())));
    }
    SortUnique(m_MovedNodes);
    return m_MovedNodes.size() <= nodes / kMostMovedNodesDivisor + 1;
}

// Recomputes the distances of moved nodes' records and lets each forward stage redo them. It
// changes records as it goes, so after a false the lists are half updated and must be collected
// again.
bool RenderLoopFrameCache::RedoMoves(RenderLoop& loop, CullResults& results, const ForwardCollectSettings& settings)
{
    const VisibleNode* nodes = results.nodes.data();
    const RenderLoopContext& context = loop.context;
    bool opaque = true;
    for (RenderObjectDataContainer* list : {&loop.opaqueObjects, &loop.transparentObjects})
    {
        RenderObjectDataContainer& objects = *list;
        m_MovedObjects.resize_uninitialized(objects.size());
        if (!objects.empty())
            std::memset(m_MovedObjects.data(), 0, objects.size());
        m_MovedList.resize_uninitialized(0);
        // The records follow their nodes' order.
        RenderObjectData* at = objects.begin();
        // Moved positions ascend and the records follow node order, so the cursor only goes
        // forward through the list.
        for (int32_t position : m_MovedNodes)
        {
            const VisibleNode* node = nodes + position;
            // With one record per node before it, the node's first record
            // is at its own place: tried before a search.
            RenderObjectData* guess = objects.begin() + std::min<size_t>(size_t(position), objects.size());
            // The record in front has to belong to an earlier node; otherwise the guess sits in
            // the middle of a node with several records and the first ones would be missed. At or
            // past the end, or behind the cursor, the search takes over.
            if (guess >= at && guess != objects.end() && guess->visibleNode == node &&
                (guess == objects.begin() || guess[-1].visibleNode < node))
                at = guess;
            else
                at = std::lower_bound(at, objects.end(), node,
                                      [](const RenderObjectData& o, const VisibleNode* n) { return o.visibleNode < n; });
            // A node can have several records, one after another, or none in this list; the loop
            // then does nothing and the cursor stays for the next node.
            for (; at != objects.end() && at->visibleNode == node; ++at)
            {
                const uint16_t mirrored = (node->transformType & kOddNegativeScaleTransform) != 0 ? 1 : 0;
                // A move that flips the handedness, such as scale x going from 1 to -1, changes
                // more than distances, so the whole frame is collected again.
                if (at->mirroredTransform != mirrored)
                    return false;
                CalculateRenderObjectDistances(context, *node, at->sortDistance, at->viewDepth);
                // The same set is kept in two forms: a flag for each record, and a list of record
                // indices that comes out ascending.
                m_MovedObjects[size_t(at - objects.begin())] = 1;
                m_MovedList.push_back(int32_t(at - objects.begin()));
            }
        }
        if (!RedoForwardStageMoves(Stage(opaque), objects, m_MovedObjects.data(), m_MovedList.data(),
                                   m_MovedList.size(), opaque, results.activeLights, results, settings))
            return false;
        // The first turn pairs the opaque list with the opaque stage; from here on it is the
        // transparent pair.
        opaque = false;
    }
    return true;
}

bool RenderLoopFrameCache::Current() const
{
    return m_Valid && gFrameCacheEnabled && m_Version == GetRenderStateVersion();
}

// Transforms are left out on purpose, since moves are followed through the log. The light flag is
// compared only on request, because it is settled once the per-object light lists are done.
bool RenderLoopFrameCache::SameVisibleNodes(const CullResults& results, bool withLightFlags) const
{
    const dynamic_array<VisibleNode>& nodes = results.nodes;
    const dynamic_array<VisibleNode>& kept = m_NodeStores[m_Store];
    if (nodes.size() != kept.size())
        return false;
    // The frame borrowed the kept store, so both sides are the same memory.
    if (nodes.data() == kept.data())
        return true;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const VisibleNode& a = kept[i];
        const VisibleNode& b = nodes[i];
        if (a.renderer != b.renderer || !SameBytes(&a.lodFade, &b.lodFade, sizeof(float)) ||
            (withLightFlags && a.hasOffscreenLights != b.hasOffscreenLights))
            return false;
    }
    return true;
}

bool RenderLoopFrameCache::SameLights(const CullResults& results) const
{
    // The kept lights are dereferenced only once they are known to be this
    // frame's active lights, so alive.
    if (results.activeLights.lights.data() != m_ActiveLights.lights.data() &&
        !SameActiveLights(m_ActiveLights, results.activeLights))
        return false;
    // The kept copies are held against the live lights. This catches changes that ActiveLight does
    // not show, such as a new matrix or spot angle.
    for (const LightState& kept : m_LightStates)
    {
        const Light& light = *kept.light;
        if (!SameBytes(&kept.finalColor, &light.GetFinalColor(), sizeof(ColorRGBAf)) ||
            !SameBytes(&kept.worldToLocal, &light.GetWorldToLocalMatrix(), sizeof(Matrix4x4f)) ||
            !SameBytes(&kept.position, &light.GetWorldPosition(), sizeof(Vector3f)) || kept.range != light.GetRange() ||
            kept.type != light.GetType() || kept.cotanHalfSpotAngle != light.GetCotanHalfSpotAngle() ||
            kept.renderMode != light.GetRenderMode())
            return false;
    }
    return true;
}

// Answers a culling with the kept visible lists when the view, the LOD masks and the list sizes
// are the same and no moved renderer changed its visibility. The output is written only after the
// last check, so a false leaves it as it was.
bool RenderLoopFrameCache::TakeCullingOutput(CullResults& results)
{
    const SceneCullingParameters& parameters = results.sceneCullParameters;
    const Ludra::Scene* scene = Ludra::GetScenePtr();
    if (!Current() || !m_CullingTakeable || scene == nullptr || !PlainCulling(parameters) ||
        !SameCulling(m_CullParameters, parameters) || !SameArray(m_LodMasks, results.lodMasks))
        return false;
    CullingOutput& output = results.cullingOutput;
    size_t total = 0;
    for (int l = 0; l < kVisibleListCount; ++l)
    {
        const int32_t count = std::max(parameters.renderers[l].rendererCount, 0);
        // Visible entries are indices into these lists, so a different length could make them name
        // other renderers. The caller's index buffer also has to hold the kept list.
        if (count != m_ListCounts[l] || output.visible[l].reservedSize < int32_t(m_Visible[l].size()))
            return false;
        total += size_t(count);
    }
    // A renderer that moved is culled again where it now is: when it goes
    // in or out of view, the whole view is culled.
    const int32_t* moved = nullptr;
    size_t count = 0;
    // The limit here counts all listed renderers, not just visible ones: with 1000 of them, up to
    // 251 moves are tested one by one.
    if (!scene->GetMovedSince(m_MoveMark, moved, count) || count > total / kMostMovedNodesDivisor + 1)
        return false;
    const int32_t staticCount = scene->GetStaticObjectCount();
    for (int list : {kStaticRenderers, kDynamicRenderers})
    {
        dynamic_array<int32_t>& movers = m_MovedCulled;
        movers.resize_uninitialized(0);
        for (size_t k = 0; k < count; ++k)
        {
            const bool isStatic = moved[k] < staticCount;
            if (isStatic != (list == kStaticRenderers))
                continue;
            const int32_t index = isStatic ? moved[k] : moved[k] - staticCount;
            // An index outside the kept list is a renderer the kept frame did not know.
            if (index < 0 || index >= m_ListCounts[list])
                return false;
            movers.push_back(index);
        }
        if (movers.empty())
            continue;
        SortUnique(movers);
        // The same culling's answer now, against each mover's visibility before.
        dynamic_array<int32_t>& visible = m_MovedVisible;
        // CullRendererIndices compacts the array it is given, so it works on a copy and movers
        // stays whole for the comparison.
        visible.assign(movers.begin(), movers.end());
        const int visibleCount = CullRendererIndices(parameters, parameters.renderers[list], visible.data(),
                                                     int(visible.size()));
        // Those kept came to the front in order.
        int v = 0;
        // Walks both ascending lists together. For movers {2, 5, 9} with survivors {2, 9}, 2 and 9
        // count as visible and 5 does not; if 5 was visible in the kept frame, the whole view is
        // culled again.
        for (const int32_t index : movers)
        {
            const bool now = v < visibleCount && visible[size_t(v)] == index;
            v += now ? 1 : 0;
            if (now != (PositionIn(m_Visible[list], index) >= 0))
                return false;
        }
    }
    output.useOcclusionCulling = false;
    for (int l = 0; l < kVisibleListCount; ++l)
    {
        IndexList& visible = output.visible[l];
        visible.size = int32_t(m_Visible[l].size());
        if (visible.size > 0)
            std::memcpy(visible.indices, m_Visible[l].data(), sizeof(int32_t) * size_t(visible.size));
    }
    return true;
}

// Has to be called after the culling output is filled, whether or not anything can be taken: it
// notes the move count and gathers the moves that the later steps depend on.
bool RenderLoopFrameCache::TakeVisibleNodes(CullResults& results)
{
    const Ludra::Scene* scene = Ludra::GetScenePtr();
    // Becomes m_MoveMark once the frame is reused or recorded, so a move made after this point is
    // still found by the next frame.
    m_CulledAtMove = scene != nullptr ? scene->GetMoveCount() : 0;
    // Without this mark BeginFrame refuses to reuse and Record keeps nothing.
    m_CullNoted = true;
    m_MovedNodes.resize_uninitialized(0);
    // Gathered even when the nodes cannot be taken, because the per-object lights and the draw
    // records may still be reusable.
    m_MovesGathered = Current() && GatherMoves();
    if (!m_MovesGathered || !m_NodesTakeable)
        return false;
    const CullingOutput& output = results.cullingOutput;
    for (int l = 0; l < kVisibleListCount; ++l)
    {
        const IndexList& visible = output.visible[l];
        const dynamic_array<int32_t>& kept = m_Visible[l];
        // The order counts as well as the set, since a node's position follows from its place in
        // these lists.
        if (uint32_t(visible.size) != kept.size() ||
            (visible.size > 0 && !SameBytes(visible.indices, kept.data(), sizeof(int32_t) * kept.size())))
            return false;
    }
    // The fades of LOD groups come with the view.
    if (!SameArray(m_LodMasks, results.lodMasks) || !SameArray(m_LodFades, results.lodFades))
        return false;
    // The moved nodes take their renderers' new transforms (refreshed with
    // the scene's bounds before culling) where they lie: the records point
    // at them, and the frame that borrowed them last has been drawn.
    dynamic_array<VisibleNode>& kept = m_NodeStores[m_Store];
    for (int32_t position : m_MovedNodes)
    {
        VisibleNode& node = kept[size_t(position)];
        BaseRenderer& renderer = *node.renderer;
        renderer.GetWorldAABB();
        // Replaces only the TransformInfo part of the node; its renderer, LOD fade and light flag
        // stay.
        static_cast<TransformInfo&>(node) = renderer.GetTransformInfo();
    }
    // Borrowed, not copied: the results now point into the kept store, so it must not be resized
    // while they are in use.
    results.nodes.assign_external(kept.begin(), kept.end());
    return true;
}

// Hands the kept light lists to the results in place of a new per-object light culling. The nodes
// are compared without their light flags, which this frame does not have yet.
bool RenderLoopFrameCache::TakePerObjectLights(int renderingPath, CullResults& results)
{
    if (!Current() || !m_MovesGathered || m_RenderingPath != renderingPath)
        return false;
    // The lists read the lightmap settings' modes besides the nodes and lights.
    const ForwardCollectSettings settings = GetForwardCollectSettings();
    if (settings.dualLightmaps != m_Settings.dualLightmaps || settings.probesBaked != m_Settings.probesBaked ||
        settings.probeTetrahedra != m_Settings.probeTetrahedra ||
        settings.lightmapSettings != m_Settings.lightmapSettings || !SameVisibleNodes(results, false) ||
        !SameLights(results))
        return false;
    // Borrowed: nothing writes the lists of a frame that takes them. Those
    // of moved nodes are made again where they lie, on the kept nodes.
    dynamic_array<CulledLight>& lights = m_CulledLightStores[m_Store];
    dynamic_array<uint32_t>& offsets = m_LightOffsetStores[m_Store];
    // Only the kept nodes received the new transforms of the moved renderers, so the results have
    // to be using them before the lists can be redone.
    if (!m_MovedNodes.empty() &&
        (results.nodes.data() != KeptNodes() ||
         !CullPerObjectLightsOfNodes(renderingPath, results.nodes, m_MovedNodes.data(), m_MovedNodes.size(),
                                     results.activeLights, lights, offsets)))
        return false;
    results.culledLights.assign_external(lights.begin(), lights.end());
    results.perObjectLightOffsets.assign_external(offsets.begin(), offsets.end());
    const dynamic_array<VisibleNode>& kept = m_NodeStores[m_Store];
    // With the light culling skipped nobody else sets this flag, so nodes that are not the kept
    // ones get it copied by position.
    if (results.nodes.data() != kept.data())
        for (size_t i = 0; i < kept.size(); ++i)
            results.nodes[i].hasOffscreenLights = kept[i].hasOffscreenLights;
    // The kept light blocks point at the kept active lights: the frame uses
    // those, unless a shadowed light of this frame points at its own.
    bool shadowed = false;
    for (const ActiveLight& light : results.activeLights.lights)
        shadowed = shadowed || light.shadowedLight != nullptr;
    if (!shadowed && results.activeLights.lights.data() != m_ActiveLights.lights.data())
        results.activeLights.lights.assign_external(m_ActiveLights.lights.begin(), m_ActiveLights.lights.end());
    return true;
}

// True means the records, stages and light blocks now fit this frame, and the caller skips both
// collecting and Record. On false it has to do both.
bool RenderLoopFrameCache::BeginFrame(RenderLoop& loop, int renderingPath, CullResults& results,
                                      const ForwardCollectSettings& settings)
{
    // Cleared first, so that each false below leaves the forward loops collecting for themselves.
    m_Opaque.reuse = m_Transparent.reuse = false;
    if (!m_CullNoted || !Matches(loop, renderingPath, results, settings))
        return false;
    MoveOnto(loop, results);
    if (!m_MovedNodes.empty())
    {
        // RedoMoves may stop halfway, so the kept frame is given up. m_CullNoted stays set, which
        // lets Record keep the frame the caller now builds.
        if (!RedoMoves(loop, results, settings))
        {
            m_Opaque.reuse = m_Transparent.reuse = false;
            m_Valid = false;
            return false;
        }
        ++gFramesRedoingMoves;
    }
    // The kept data now includes the moves up to this frame's culling, so the next frame asks the
    // log from there.
    m_MoveMark = m_CulledAtMove;
    // Used up: drawing again without a new TakeVisibleNodes finds no match.
    m_CullNoted = m_MovesGathered = false;
    ++gFramesDrawnAgain;
    return true;
}

// Cheap comparisons come first and the wait for the light lists last, so a frame that differs
// early does not wait here.
bool RenderLoopFrameCache::Matches(const RenderLoop& loop, int renderingPath, CullResults& results,
                                   const ForwardCollectSettings& settings) const
{
    if (!Current() || !m_MovesGathered || m_RenderingPath != renderingPath)
        return false;
    // Shadow maps are drawn anew each frame, and the passes sample them.
    if (results.sceneCullParameters.cullShadowCasters && !results.shadowedLights.empty())
        return false;
    const RenderLoopContext& context = loop.context;
    // The records carry sort distances and depths worked out from the view, and their passes
    // depend on the replacement shader, so a camera that moved at all needs new ones.
    if (m_Replacement != results.shaderReplaceData.replacementShader ||
        m_ReplacementTag != results.shaderReplaceData.replacementTagID ||
        !SameBytes(&m_WorldToCamera, &context.worldToCamera, sizeof(Matrix4x4f)) ||
        !SameBytes(&m_CameraPosition, &context.cameraPosition, sizeof(Vector3f)) ||
        m_SortByViewDepth != context.sortByViewDepth || !(m_Settings == settings))
        return false;
    if (!SameVisibleNodes(results, false) || !SameLights(results))
        return false;
    // Moved nodes were refreshed in the kept store alone; an equal array elsewhere does not show
    // that its transforms are the same ones.
    if (!m_MovedNodes.empty() && results.nodes.data() != KeptNodes())
        return false;
    // Last, since it waits for the per-object light lists.
    WaitForPerObjectLights(results);
    return SameVisibleNodes(results, true) && SameArray(KeptCulledLights(), results.culledLights) &&
           SameArray(KeptLightOffsets(), results.perObjectLightOffsets);
}

// Equal content may still lie at another address. The records' node pointers and the light blocks'
// light pointers are shifted to this frame's arrays, after which both stages may be reused.
void RenderLoopFrameCache::MoveOnto(RenderLoop& loop, const CullResults& results)
{
    VisibleNode* nodes = const_cast<VisibleNode*>(results.nodes.data());
    if (nodes != m_RecordsBase)
    {
        for (RenderObjectDataContainer* list : {&loop.opaqueObjects, &loop.transparentObjects})
            for (RenderObjectData& o : *list)
                o.visibleNode = Rebased(o.visibleNode, m_RecordsBase, nodes);
        // Remembers where the records point now. A later shift is measured from this address, and
        // a stale one would send each record to a wrong node.
        m_RecordsBase = nodes;
    }
    const ActiveLight* lights = results.activeLights.lights.data();
    if (lights != m_BlocksBase)
    {
        RebaseLightBlocks(m_Opaque, m_BlocksBase, lights);
        RebaseLightBlocks(m_Transparent, m_BlocksBase, lights);
        m_BlocksBase = lights;
    }
    m_Opaque.reuse = m_Transparent.reuse = true;
}

// Keeps a freshly built and drawn frame for the next ones. It makes its own copies of the nodes
// and lights, then repoints the loop's records and light blocks to them, because the results may
// be gone by then.
void RenderLoopFrameCache::Record(RenderLoop& loop, int renderingPath, CullResults& results,
                                  const ForwardCollectSettings& settings, uint64_t version)
{
    // Stays false through each early return below, so a frame that cannot be kept also ends the
    // reuse of the one before it.
    m_Valid = false;
    // Only a frame culled with this cache knows which moves it has seen.
    const bool culled = m_CullNoted;
    m_CullNoted = m_MovesGathered = false;
    if (!gFrameCacheEnabled || !KeepsStages(renderingPath) || !culled)
        return;
    // The light lists and the nodes' light flags are copied further down, so they have to be
    // finished first.
    WaitForPerObjectLights(results);
    // One-frame requests are new objects every frame, and other kinds of
    // renderer may answer from state the version does not follow.
    for (const VisibleNode& node : results.nodes)
        if (node.renderer == nullptr || node.renderer->GetRendererType() != kRendererMesh)
            return;
    const ActiveLights& active = results.activeLights;
    // The light states below read through each light pointer, so one null light means the frame is
    // not kept.
    for (const ActiveLight& a : active.lights)
        if (a.light == nullptr)
            return;

    const RenderLoopContext& context = loop.context;
    // The version read before collecting, not the current one.
    m_Version = version;
    m_MoveMark = m_CulledAtMove;
    m_RenderingPath = renderingPath;
    m_Replacement = results.shaderReplaceData.replacementShader;
    m_ReplacementTag = results.shaderReplaceData.replacementTagID;
    m_WorldToCamera = context.worldToCamera;
    m_CameraPosition = context.cameraPosition;
    m_SortByViewDepth = context.sortByViewDepth;
    m_Settings = settings;

    const SceneCullingParameters& culling = results.sceneCullParameters;
    m_CullParameters = culling;
    m_CullingTakeable = PlainCulling(culling);
    for (int l = 0; l < kVisibleListCount; ++l)
    {
        m_ListCounts[l] = std::max(culling.renderers[l].rendererCount, 0);
        const IndexList& visible = results.cullingOutput.visible[l];
        // A size of zero or below is kept as an empty list.
        m_Visible[l].assign(visible.indices, visible.indices + (visible.size > 0 ? visible.size : 0));
    }
    m_LodMasks.assign(results.lodMasks.begin(), results.lodMasks.end());
    m_LodFades.assign(results.lodFades.begin(), results.lodFades.end());
    // Callbacks in the recorded frame bar later frames from taking its nodes, though its lights
    // and records may still be reused.
    m_NodesTakeable = results.rendererWillRenderCallbacks.empty();

    // The records and light blocks move onto the kept copies, which later
    // frames borrow. The other store: results may still borrow the current one.
    m_Store ^= 1;
    m_NodeStores[m_Store].assign(results.nodes.begin(), results.nodes.end());
    VisibleNode* nodes = m_NodeStores[m_Store].data();
    // The records were built on the results' nodes. The copy has the same order, so the same shift
    // brings each one to its twin.
    for (RenderObjectDataContainer* list : {&loop.opaqueObjects, &loop.transparentObjects})
        for (RenderObjectData& o : *list)
            o.visibleNode = Rebased(o.visibleNode, results.nodes.data(), nodes);
    m_RecordsBase = nodes;

    // When the frame borrowed the kept lights both are the same array, and assigning it to itself
    // is skipped.
    if (active.lights.data() != m_ActiveLights.lights.data())
        m_ActiveLights.lights.assign(active.lights.begin(), active.lights.end());
    m_ActiveLights.hasMainLight = active.hasMainLight;
    m_ActiveLights.hasDirShadowLights = active.hasDirShadowLights;
    m_ActiveLights.numDirLights = active.numDirLights;
    m_ActiveLights.numOnscreenSpotLights = active.numOnscreenSpotLights;
    m_ActiveLights.numOnscreenPointLights = active.numOnscreenPointLights;
    m_ActiveLights.numOffscreenSpotLights = active.numOffscreenSpotLights;
    m_ActiveLights.numOffscreenPointLights = active.numOffscreenPointLights;
    // Has to follow the assign above, which may move the kept array; only then is its address
    // final.
    RebaseLightBlocks(m_Opaque, active.lights.data(), m_ActiveLights.lights.data());
    RebaseLightBlocks(m_Transparent, active.lights.data(), m_ActiveLights.lights.data());
    m_BlocksBase = m_ActiveLights.lights.data();
    m_LightStates.resize_uninitialized(0);
    // Copies by value what SameLights later compares, since the light itself can change before the
    // next frame.
    for (const ActiveLight& a : m_ActiveLights.lights)
    {
        const Light& light = *a.light;
        m_LightStates.push_back(LightState{&light, light.GetFinalColor(), light.GetWorldToLocalMatrix(),
                                           light.GetWorldPosition(), light.GetRange(), light.GetType(),
                                           light.GetCotanHalfSpotAngle(), light.GetRenderMode()});
    }
    // Into the store flipped to above, never the one results may borrow.
    m_CulledLightStores[m_Store].assign(results.culledLights.begin(), results.culledLights.end());
    m_LightOffsetStores[m_Store].assign(results.perObjectLightOffsets.begin(), results.perObjectLightOffsets.end());
    // Set last, when the copies and both base addresses agree with each other.
    m_Valid = true;
}
