/*
 * Draws a heightmap as a quadtree of patches whose detail falls with distance from the camera.
 * RenderStep1 walks down from the root and marks nodes drawn, split or hidden; RenderStep2 splits
 * further where adjoining patches differ by too many levels, also across the borders set by
 * SetNeighbors; RenderStep3 creates one-frame QuadTreeNodeRenderers for the drawn nodes. The steps
 * only set states and flags on the nodes: vertex and index buffers are filled later, when a node
 * renderer's Render finds them missing or marked as outdated. The steps must run in this order,
 * and linked terrains must all finish one before any starts the next.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRequests.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Mesh/Stripify.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainIndexGenerator.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace
{
// The channels the patch vertices supply themselves. Render passes this mask along with the
// shader's wishes so that other channels can come from default streams.
constexpr int kChannelMask = (1 << kShaderChannelVertex) | (1 << kShaderChannelNormal) |
                             (1 << kShaderChannelTexCoord0) | (1 << kShaderChannelTexCoord1);

// The one-frame renderers' blocks, made at start-up and freed at shut-down.
MemoryPool* gNodeRenderers = nullptr;

void StaticInitialize()
{
    // Called at start-up and again by every allocation, so a renderer made before start-up has run
    // still finds a pool.
    if (gNodeRenderers == nullptr)
        gNodeRenderers =
            new MemoryPool(true, "QuadTreeNodeRenderer", int(sizeof(QuadTreeNodeRenderer)), 64 * 1024, kMemTerrain);
}

void StaticDestroy()
{
    delete gNodeRenderers;
    // The null tells operator delete that the blocks are gone, and lets StaticInitialize make a
    // new pool.
    gNodeRenderers = nullptr;
}

RegisterRuntimeInitializeAndCleanup gNodeRendererPool(&StaticInitialize, &StaticDestroy, 0);

// The squared distance from a point to a box, 0 inside: per axis the part
// outside the box, squared, summed x, y, z in that order.
float SqrDistance(const Vector3f& p, const AABB& box)
{
#if defined(__SSE2__)
    // The fourth lanes are ignored: the sum takes the first three in order.
    static_assert(sizeof(AABB) == 6 * sizeof(float), "centre and extent lie side by side");
    const __m128 point = _mm_setr_ps(p.x, p.y, p.z, 0.0f);
    const __m128 centre = _mm_loadu_ps(&box.GetCenter().x);
    // Starting at the centre's z, the four floats end exactly at the end of the box; a load
    // starting at the extent would read one float past it.
    const __m128 tail = _mm_loadu_ps(&box.GetCenter().z);  // centre z, extent x, y, z
    // Rotates the lanes to extent x, y, z, with the centre's z moved to the ignored fourth lane.
    const __m128 extent = _mm_shuffle_ps(tail, tail, _MM_SHUFFLE(0, 3, 2, 1));
    // Clearing the sign bit gives the absolute value. With p.x = 5, centre 0 and extent 3, the
    // lane holds 5, then 2 outside the box, then 4 when squared.
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(point, centre));
    // max(x, 0) answers 0 for NaN, as std::max(0, x) does.
    const __m128 outside = _mm_max_ps(_mm_sub_ps(magnitude, extent), _mm_setzero_ps());
    const __m128 squares = _mm_mul_ps(outside, outside);
    // Adds x and y and then z, as the plain loop does; float addition rounds differently in
    // another order, and the two branches would drift apart.
    const __m128 xy = _mm_add_ss(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(squares, squares)));
#else
    float sum = 0;
    for (int i = 0; i < 3; ++i)
    {
        const float outside = std::max(0.0f, std::fabs(p[i] - box.GetCenter()[i]) - box.GetExtent()[i]);
        sum += outside * outside;
    }
    return sum;
#endif
}

// Resolved at each use and not stored, so callers must be ready for null when the terrain data is
// absent.
Heightmap* HeightmapOf(const PPtr<TerrainData>& data)
{
    TerrainData* terrain = data;
    return terrain != nullptr ? &terrain->GetHeightmap() : nullptr;
}
}  // namespace

void* QuadTreeNodeRenderer::operator new(size_t size)
{
    StaticInitialize();
    void* block = gNodeRenderers->Allocate(size);
    // A plain operator new must not return null: the constructor would run on it. Failure is
    // therefore reported by the exception.
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void QuadTreeNodeRenderer::operator delete(void* block)
{
    // After StaticDestroy there is no pool to return the block to, so a late delete leaves it
    // alone.
    if (block != nullptr && gNodeRenderers != nullptr)
        gNodeRenderers->Deallocate(block);
}

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position)
    : m_Position(position), m_TerrainData(terrainData)
{
    // The vertex layout in bytes: position at 0, normal at 12, texture coordinate at 24.
    // GetPatchVertexStream writes to the same places, at floats 0, 3 and 6, so the two must change
    // together.
    m_Channels.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    m_Channels.channels[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
    m_Channels.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 24, kChannelFormatFloat, 2};
    // The second texture coordinate shares the first's bytes.
    m_Channels.channels[kShaderChannelTexCoord1] = ChannelInfo{0, 24, kChannelFormatFloat, 2};
    // Must come before RebuildNodes, which lays out the tree by m_Levels.
    if (Heightmap* heightmap = HeightmapOf(m_TerrainData))
    {
        m_Scale = heightmap->GetScale();
        m_Levels = heightmap->GetLevels();
    }
    RebuildNodes();
}

TerrainRenderer::~TerrainRenderer()
{
    UnloadFromGfxDevice();
}

void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                                   TerrainRenderer* bottom)
{
    m_Neighbors[kLeft] = left;
    m_Neighbors[kTop] = top;
    m_Neighbors[kRight] = right;
    m_Neighbors[kBottom] = bottom;
    // Uses the same bit for a direction as a node's borderEdges, so NeedsTransition can find a
    // border with a linked terrain by a single bitwise and.
    m_NeighborEdges = 0;
    for (int direction = 0; direction < 4; ++direction)
        m_NeighborEdges |= uint8_t(m_Neighbors[direction] != nullptr ? 1 << direction : 0);
}

// Lays out all levels in one array. Level 0 is the finest, with 2^m_Levels patches a side, and
// level m_Levels is the root alone: for m_Levels = 2 the levels hold 16, 4 and 1 patches. Links
// are stored as indices into the array, with -1 where there is no parent or child.
void TerrainRenderer::RebuildNodes()
{
    Heightmap* heightmap = HeightmapOf(m_TerrainData);
    // Drops the nodes with whatever buffer pointers they hold, so CleanupMeshes has to run first
    // on a tree that has been drawn. While the array is empty the three render steps do nothing.
    m_Nodes.clear();
    m_LevelOffsets.clear();
    // An empty heightmap has no patch to draw.
    if (heightmap == nullptr || heightmap->IsEmpty())
        return;
    for (int level = 0; level <= m_Levels; ++level)
        m_LevelOffsets.push_back(heightmap->GetPatchIndex(0, 0, level));
    m_Nodes.resize(size_t(heightmap->GetPatchIndex(0, 0, m_Levels) + 1));
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int count = 1 << (m_Levels - level);
        for (int y = 0; y < count; ++y)
        {
            for (int x = 0; x < count; ++x)
            {
                QuadTreeNode& node = m_Nodes[size_t(heightmap->GetPatchIndex(x, y, level))];
                node.x = x;
                node.y = y;
                node.level = level;
                node.maxHeightError = heightmap->GetMaximumHeightError(x, y, level);
                node.localBounds = heightmap->GetBounds(x, y, level);
                // The bounds are only moved, since a terrain is neither rotated nor scaled here.
                // They are fixed until the next rebuild, and DistanceSquared measures against
                // them.
                node.worldBounds = AABB(node.localBounds.GetCenter() + m_Position, node.localBounds.GetExtent());
                const int last = count - 1;
                // Index of a patch, row by row within its level. GetNodeAndRenderer and FindChild
                // compute the same sum and rely on the same layout.
                const auto at = [&](int px, int py, int pl) {
                    return m_LevelOffsets[size_t(pl)] + px + py * (1 << (m_Levels - pl));
                };
                // Node (5, 2) on level 0 has parent (2, 1) on level 1, whose children are (4, 2),
                // (5, 2), (4, 3) and (5, 3).
                node.parent = level < m_Levels ? at(x / 2, y / 2, level + 1) : -1;
                node.firstChild = level > 0 ? at(2 * x, 2 * y, level - 1) : -1;
                // The length of a row one level down. The four children sit at firstChild plus 0,
                // 1, childRow and childRow + 1.
                node.childRow = 2 * count;
                // Finds the neighbour on each axis that has a different parent: to the lower side
                // for an even coordinate, to the upper side for an odd one. x = 2 shares its
                // parent with 3, so the node across is 1; for x = 3 it is 4. At the terrain's edge
                // the clamp gives the node itself.
                const int acrossX = (x & 1) == 0 ? std::max(x - 1, 0) : std::min(x + 1, last);
                const int acrossY = (y & 1) == 0 ? std::max(y - 1, 0) : std::min(y + 1, last);
                node.across[0] = at(acrossX, y, level);
                node.across[1] = at(x, acrossY, level);
                // At the root both stand for the root itself.
                node.acrossParent[0] = level < m_Levels ? at(acrossX / 2, y / 2, level + 1) : node.across[0];
                node.acrossParent[1] = level < m_Levels ? at(x / 2, acrossY / 2, level + 1) : node.across[1];
                node.borderEdges = uint8_t((x == 0 ? 1 << kLeft : 0) | (x == last ? 1 << kRight : 0) |
                                           (y == last ? 1 << kTop : 0) | (y == 0 ? 1 << kBottom : 0));
            }
        }
    }
}

// Finds a patch that may lie one step outside this terrain, together with the renderer that owns
// it. With four patches a side, (-1, 2) becomes (3, 2) in the left neighbour. A missing neighbour,
// a level the other terrain lacks or a coordinate further out gives two nulls.
std::pair<QuadTreeNode*, TerrainRenderer*> TerrainRenderer::GetNodeAndRenderer(int x, int y, int level)
{
    TerrainRenderer* renderer = this;
    // Each step crosses one border: at most one per axis.
    for (int steps = 0; steps < 3 && level >= 0 && renderer != nullptr && renderer->m_Levels >= level &&
                        !renderer->m_Nodes.empty();
         ++steps)
    {
        const int n = 1 << (renderer->m_Levels - level);
        if (x >= 0 && x < n && y >= 0 && y < n)
            return {&renderer->m_Nodes[size_t(renderer->m_LevelOffsets[size_t(level)] + x + y * n)], renderer};
        if (x == -1)
            renderer = renderer->m_Neighbors[kLeft], x = n - 1;
        else if (x == n)
            renderer = renderer->m_Neighbors[kRight], x = 0;
        else if (y == n)
            renderer = renderer->m_Neighbors[kTop], y = 0;
        else if (y == -1)
            renderer = renderer->m_Neighbors[kBottom], y = n - 1;
        else
            break;
    }
    return {nullptr, nullptr};
}

std::pair<QuadTreeNode*, TerrainRenderer*> TerrainRenderer::FindNeighborAndRenderer(const QuadTreeNode& node,
                                                                                    int direction)
{
    // The order left, right, up, down, with y growing towards the top; edge mask bits and the
    // tables in EnforceNeighborTransitions use the same order.
    static constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, 1, -1};
    return GetNodeAndRenderer(node.x + kDx[direction], node.y + kDy[direction], node.level);
}

// Bit 0 of `i` picks the column and bit 1 the row, so i = 2 is the child at (2x, 2y + 1). Nodes of
// level 0 have no children and give null.
QuadTreeNode* TerrainRenderer::FindChild(const QuadTreeNode& node, int i)
{
    if (node.level == 0 || node.level > m_Levels)
        return nullptr;
    const int n = 1 << (m_Levels - node.level + 1);
    const int index = m_LevelOffsets[size_t(node.level - 1)] + 2 * node.x + (i & 1) + (2 * node.y + (i >> 1)) * n;
    return &m_Nodes[size_t(index)];
}

void TerrainRenderer::RenderStep1(Camera& camera, int maximumLOD, float pixelError, float basemapDistance)
{
    RenderStep1(camera.GetPosition(), camera.GetFov(), camera.GetCameraRect(true).height, camera.GetNear(),
                maximumLOD, pixelError, basemapDistance);
}

void TerrainRenderer::RenderStep1(const Vector3f& cameraPosition, float fieldOfView, float pixelHeight,
                                  float nearClip, int maximumLOD, float pixelError, float basemapDistance)
{
    // A request coarser than the root is held to the root's level, so at least one patch is drawn.
    m_MinimumLevel = std::clamp(maximumLOD, 0, m_Levels);
    // The field of view seldom changes between frames: its tangent is kept.
    if (!(fieldOfView == m_TangentFieldOfView))
    {
        m_TangentFieldOfView = fieldOfView;
        // Half the angle, from degrees to radians: 60 degrees gives 0.5236 and a tangent of about
        // 0.577.
        m_HalfFieldOfViewTangent = std::tan(fieldOfView * 0.5f / 360.0f * 2.0f * float(M_PI));
    }
    // The factor below turns a patch's height error into the distance at which it covers the
    // allowed pixels. With a tangent of 0.577, a positive near plane, 1080 pixels of height and a
    // pixel error of 5, it is 1.732 / (10 / 1080), or about 187: a patch with an error of 1 unit
    // is refined when nearer than 187 units.
    const float t = m_HalfFieldOfViewTangent;
    // A pixel error of 0 makes the factor infinite: everything at the minimum level.
    m_ErrorFactor = (nearClip / std::fabs(nearClip * t)) / (2.0f * pixelError / pixelHeight);
    // Squared once here so that it can be compared with squared distances, with no root for each
    // node.
    m_BasemapDistanceSquared = basemapDistance * basemapDistance;
    m_CameraPosition = cameraPosition;
    if (!m_Nodes.empty())
        RecursiveCalculateLod(GetRoot());
}

float TerrainRenderer::DistanceSquared(const QuadTreeNode& node) const
{
    return SqrDistance(m_CameraPosition, node.worldBounds);
}

void TerrainRenderer::MarkDrawn(QuadTreeNode& node, float distanceSquared)
{
    // The old state decides below whether there are descendants to hide, so it is read before
    // being overwritten.
    const uint8_t before = node.state;
    node.state = QuadTreeNode::kDrawn;
    const uint8_t near = distanceSquared < m_BasemapDistanceSquared ? QuadTreeNode::kNearBasemap : 0;
    node.flags = uint8_t((node.flags & ~QuadTreeNode::kNearBasemap) | near);
    // Below a drawn or a hidden node every node is hidden already: only a
    // node that was split has descendants to hide.
    if (before == QuadTreeNode::kSplit)
        MarkChildVisibilityRecurse(node, QuadTreeNode::kHidden);
}

void TerrainRenderer::RecursiveCalculateLod(QuadTreeNode& node)
{
    const float d2 = DistanceSquared(node);
    const float reach = node.maxHeightError * m_ErrorFactor;
    // With an error of 2 and a factor of 187 the reach is 374: at a distance of 400 the node is
    // drawn, at 300 it splits. If the factor is infinite and the error 0, their product is NaN,
    // the comparison fails and the node splits down to the minimum level as well.
    if (d2 > reach * reach || node.level <= m_MinimumLevel)
    {
        MarkDrawn(node, d2);
        return;
    }
    node.state = QuadTreeNode::kSplit;
    // Above the minimum level, so above level 0: the children exist.
    QuadTreeNode* child = &m_Nodes[size_t(node.firstChild)];
    const int row = node.childRow;
    RecursiveCalculateLod(child[0]);
    RecursiveCalculateLod(child[1]);
    RecursiveCalculateLod(child[row]);
    RecursiveCalculateLod(child[row + 1]);
}

// Sets the state of the nodes below `node` but not of `node` itself. Branches already in the
// wanted state are passed over, which saves walking hidden subtrees for each camera.
void TerrainRenderer::MarkChildVisibilityRecurse(QuadTreeNode& node, uint8_t state)
{
    if (node.firstChild < 0)
        return;
    QuadTreeNode* first = &m_Nodes[size_t(node.firstChild)];
    QuadTreeNode* children[4] = {first, first + 1, first + node.childRow, first + node.childRow + 1};
    for (QuadTreeNode* child : children)
    {
        const uint8_t before = child->state;
        if (before == state)
            continue;
        child->state = state;
        // Below a drawn or a hidden node every node is hidden already.
        if (state != QuadTreeNode::kHidden || before == QuadTreeNode::kSplit)
            MarkChildVisibilityRecurse(*child, state);
    }
}

void TerrainRenderer::RenderStep2()
{
    if (!m_Nodes.empty())
        EnforceLodTransitions(GetRoot());
}

// Whether the four-direction check of a drawn node may split anything. A
// neighbour that shares the node's parent has that parent, split while the
// node is drawn under it: it never counts. What is left is the neighbour
// across the parent's edge on each axis inside this terrain (hidden, with a
// hidden parent) and edges on a border with a neighbouring terrain.
// Splitting never hides a node: a direction that splits nothing when the
// node is reached splits nothing after an earlier direction's split either.
inline bool TerrainRenderer::NeedsTransition(const QuadTreeNode& node) const
{
    // The tests below combine two states with a bitwise or and compare the result with kHidden.
    // That means "both are hidden" only while kHidden is 0, so its value must not change.
    const QuadTreeNode* nodes = m_Nodes.data();
    if (node.parent < 0 || nodes[node.parent].state == QuadTreeNode::kHidden)
        return true;
    // Where the edge is the terrain's, the node itself (drawn) stands in.
    return (nodes[node.across[0]].state | nodes[node.acrossParent[0]].state) == QuadTreeNode::kHidden ||
           (nodes[node.across[1]].state | nodes[node.acrossParent[1]].state) == QuadTreeNode::kHidden ||
           (node.borderEdges & m_NeighborEdges) != 0;
}

// Visits the drawn nodes below this one. The tree can change during the walk, but a forced split
// runs this check on the children it creates, so patches already passed need no second walk.
void TerrainRenderer::EnforceLodTransitions(QuadTreeNode& node)
{
    if (node.state == QuadTreeNode::kHidden)
        return;
    if (node.state == QuadTreeNode::kSplit)
    {
        if (node.firstChild < 0)
            return;
        QuadTreeNode* child = &m_Nodes[size_t(node.firstChild)];
        const int row = node.childRow;
        EnforceLodTransitions(child[0]);
        EnforceLodTransitions(child[1]);
        EnforceLodTransitions(child[row]);
        EnforceLodTransitions(child[row + 1]);
        return;
    }
    if (NeedsTransition(node))
        EnforceNeighborTransitions(node);
}

void TerrainRenderer::EnforceNeighborTransitions(QuadTreeNode& node)
{
    // Inside this terrain a same-level neighbour is a step along the level's
    // rows away; only edges on the border take the general lookup.
    const int n = 1 << (m_Levels - node.level), last = n - 1;
    // Being inside on any side means the level has more than one patch a side, so the node isn't
    // the root and its neighbour has a valid parent index.
    const bool inside[4] = {node.x > 0, node.x < last, node.y < last, node.y > 0};
    const int step[4] = {-1, 1, n, -n};
    for (int direction = 0; direction < 4; ++direction)
    {
        if (inside[direction])
        {
            // Plain pointer steps work because a level's rows lie one after the other in m_Nodes.
            QuadTreeNode& neighbor = (&node)[step[direction]];
            const bool hidden = neighbor.state == QuadTreeNode::kHidden;
            // A hidden neighbour under a drawn parent is one level coarser, which is allowed. If
            // the parent is hidden too, the gap is at least two: a level 0 patch beside an area
            // drawn at level 2, for instance. A neighbour that is drawn or split is no coarser
            // than this node.
            if (hidden && m_Nodes[size_t(neighbor.parent)].state == QuadTreeNode::kHidden)
                ForceSplitParent(neighbor);
            continue;
        }
        auto [neighbor, renderer] = FindNeighborAndRenderer(node, direction);
        // The root has no parent to split, so a hidden root in the other terrain is left alone.
        if (neighbor == nullptr || neighbor->state != QuadTreeNode::kHidden || renderer->IsRoot(*neighbor))
            continue;
        // The parent index belongs to the other terrain's array, so both the test and the split go
        // through the renderer that owns the neighbour.
        if (renderer->m_Nodes[size_t(neighbor->parent)].state == QuadTreeNode::kHidden)
            renderer->ForceSplitParent(*neighbor);
    }
}

// The area around `node` is drawn at least two levels coarser than a drawn
// neighbour: its drawn ancestor is split until the step is one level.
void TerrainRenderer::ForceSplitParent(QuadTreeNode& node)
{
    if (node.parent < 0)
        return;
    QuadTreeNode& parent = m_Nodes[size_t(node.parent)];
    // Works from the coarse end down: a hidden parent first becomes drawn through the split of its
    // own ancestor and can then be split itself. With level 2 drawn and `node` on level 0, level 2
    // splits into level 1, then the level 1 parent splits into level 0.
    if (parent.state == QuadTreeNode::kHidden)
        ForceSplitParent(parent);
    // The checks run by the inner split may already have split this parent, and then nothing is
    // left to do.
    if (parent.state != QuadTreeNode::kDrawn)
        return;
    QuadTreeNode* first = &m_Nodes[size_t(parent.firstChild)];
    QuadTreeNode* children[4] = {first, first + 1, first + parent.childRow, first + parent.childRow + 1};
    // All four children are drawn and the parent is split before any child is checked, because the
    // checks read the states of siblings and parent.
    for (QuadTreeNode* child : children)
        MarkDrawn(*child, DistanceSquared(*child));
    parent.state = QuadTreeNode::kSplit;
    for (QuadTreeNode* child : children)
        EnforceLodTransitions(*child);
}

// A bit is set where the edge keeps full detail: the neighbour is drawn at this level, is finer or
// doesn't exist. It is clear where the neighbour is hidden, because after RenderStep2 a coarser
// patch covers that place. If only the right side, direction 1, is coarser, the mask is 15 - 2 =
// 13.
int TerrainRenderer::CalculateEdgeMask(const QuadTreeNode& node)
{
    int mask = 0;
    for (int direction = 0; direction < 4; ++direction)
    {
        const QuadTreeNode* neighbor = FindNeighborAndRenderer(node, direction).first;
        if (neighbor == nullptr || neighbor->state != QuadTreeNode::kHidden)
            mask |= 1 << direction;
    }
    return mask;
}

void TerrainRenderer::RenderStep3(Camera* camera, int layer, bool castShadows, int reflectionProbeUsage,
                                  Transform* probeAnchor, Ludra::Material* const* materials, int materialCount,
                                  Ludra::Material* basemapMaterial)
{
    m_Camera = camera;
    m_Layer = layer;
    m_CastShadows = castShadows;
    m_ReflectionProbeUsage = reflectionProbeUsage;
    // Kept as an instance ID and not as a pointer; 0 stands for no anchor.
    m_ProbeAnchor = probeAnchor != nullptr ? probeAnchor->GetInstanceID() : 0;
    // Copies the list, because the caller refills its own for the next terrain. A negative count
    // is taken as empty.
    m_Materials.assign(materials, materials + std::max(0, materialCount));
    m_BasemapMaterial = basemapMaterial;
    if (!m_Nodes.empty())
        RecursiveRenderMeshes(GetRoot());
}

// Compares what this camera needs, `state`, with what the last pass left behind, `builtState`, and
// changes only the difference. A node that stays drawn keeps its buffers, so an unmoved camera
// refills no vertices.
void TerrainRenderer::RecursiveRenderMeshes(QuadTreeNode& node)
{
    const uint8_t built = node.builtState;
    if (node.state == QuadTreeNode::kDrawn)
    {
        // A patch whose height error is infinite is refilled on every pass even if it was drawn
        // before.
        const bool rebuild = built != QuadTreeNode::kDrawn || node.maxHeightError == std::numeric_limits<float>::infinity();
        BuildRenderer(node, rebuild, CalculateEdgeMask(node));
        RenderNode(node);
        if (built == QuadTreeNode::kSplit)
        {
            for (int i = 0; i < 4; ++i)
            {
                if (QuadTreeNode* child = FindChild(node, i))
                    RecursiveRemoveMeshes(*child);
            }
        }
    }
    else if (node.state == QuadTreeNode::kSplit)
    {
        // A drawn node that has been split gives up its vertex buffer before its children come to
        // need theirs.
        if (built == QuadTreeNode::kDrawn)
            RemoveMesh(node);
        for (int i = 0; i < 4; ++i)
        {
            if (QuadTreeNode* child = FindChild(node, i))
                RecursiveRenderMeshes(*child);
        }
    }
    else
    {
        if (built == QuadTreeNode::kDrawn)
            RemoveMesh(node);
        else if (built == QuadTreeNode::kSplit)
        {
            for (int i = 0; i < 4; ++i)
            {
                if (QuadTreeNode* child = FindChild(node, i))
                    RecursiveRemoveMeshes(*child);
            }
        }
    }
    // The next pass, which may be for another camera, measures its changes against this value.
    node.builtState = node.state;
}

// Follows builtState and not `state`: the new states already describe the current camera, while
// the buffers to give back belong to the earlier tree.
void TerrainRenderer::RecursiveRemoveMeshes(QuadTreeNode& node)
{
    if (node.builtState == QuadTreeNode::kSplit)
    {
        for (int i = 0; i < 4; ++i)
        {
            if (QuadTreeNode* child = FindChild(node, i))
                RecursiveRemoveMeshes(*child);
        }
    }
    else if (node.builtState == QuadTreeNode::kDrawn)
        RemoveMesh(node);
    node.builtState = QuadTreeNode::kHidden;
}

void TerrainRenderer::RemoveMesh(QuadTreeNode& node)
{
    if (node.vertexBuffer != nullptr)
        ReclaimPatchVertexBuffer(node.vertexBuffer);
    node.vertexBuffer = nullptr;
    // Only forgotten, not deleted, since m_IndexBuffers owns it and other patches with the same
    // edge mask use it.
    node.indexBuffer = nullptr;
    node.stride = 0;
    // The flags can go because null buffers alone make Render fetch new ones.
    node.flags &= uint8_t(~(QuadTreeNode::kRefillVertices | QuadTreeNode::kChooseIndices));
}

// Touches no buffer and only records what is out of date; Render does the work if the patch really
// gets drawn. The index buffer is chosen anew only when the edge mask has changed, so a
// neighbour's change of level does not refill vertices.
void TerrainRenderer::BuildRenderer(QuadTreeNode& node, bool rebuild, int mask)
{
    if (rebuild)
    {
        if (Heightmap* heightmap = HeightmapOf(m_TerrainData))
            node.localBounds = heightmap->GetBounds(node.x, node.y, node.level);
        node.flags |= QuadTreeNode::kRefillVertices;
    }
    if (mask != node.edgeMask)
    {
        node.edgeMask = mask;
        node.flags |= QuadTreeNode::kChooseIndices;
    }
}

void TerrainRenderer::RenderNode(QuadTreeNode& node)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    if ((node.flags & QuadTreeNode::kNearBasemap) != 0)
    {
        // Near patches get one renderer for each splat material, so two materials mean two
        // renderers sharing the node's buffers. Far patches get a single one with the basemap.
        for (Ludra::Material* material : m_Materials)
            CreateQuadTreeNodeRenderer(node, matrix, material);
    }
    else
        CreateQuadTreeNodeRenderer(node, matrix, m_BasemapMaterial);
}

void TerrainRenderer::CreateQuadTreeNodeRenderer(QuadTreeNode& node, const Matrix4x4f& matrix,
                                                 Ludra::Material* material)
{
    // The renderer holds on to this object and to the node, so m_Nodes must not be rebuilt before
    // the queued renderers have been drawn.
    auto* renderer = new QuadTreeNodeRenderer(*this, node);
    renderer->Initialize(matrix, node.localBounds, material, m_Layer, m_CastShadows ? 2 : 0, true);
    renderer->SetReflectionProbeUsage(m_ReflectionProbeUsage);
    renderer->SetProbeAnchor(PPtr<Transform>::FromInstanceID(m_ProbeAnchor));
    for (int type = 0; type < 2; ++type)
    {
        // A stored index of 65535 is passed on as -1, the value for no lightmap.
        renderer->SetLightmapIndexIntNoDirty(m_LightmapIndex[type] == 65535 ? -1 : m_LightmapIndex[type],
                                             LightmapType(type));
        renderer->SetLightmapSTNoDirty(m_LightmapST[type], LightmapType(type));
    }
    // The renderer passes to the camera's queue here and is not deleted by this class.
    AddIntermediateRenderer(renderer, m_Camera);
}

VertexBuffer* TerrainRenderer::GetPatchVertexStream(int x, int y, int level)
{
    GfxDevice& device = GetGfxDevice();
    VertexBuffer* buffer = nullptr;
    // Patches all have the same vertex count and stride, so any freed buffer fits any patch.
    if (!m_FreeVertexBuffers.empty())
    {
        buffer = m_FreeVertexBuffers.front();
        m_FreeVertexBuffers.erase(m_FreeVertexBuffers.begin());
    }
    else
        buffer = device.CreateVertexBuffer();
    if (buffer == nullptr)
        return nullptr;
    float vertices[kPatchVertexCount * kVertexStride / sizeof(float)];
    if (Heightmap* heightmap = HeightmapOf(m_TerrainData))
    {
        // The three iterators step a whole vertex at a time through one interleaved array,
        // starting at the position, the normal and the texture coordinate.
        heightmap->FillPatchVertices(StrideIterator<Vector3f>(vertices, kVertexStride),
                                     StrideIterator<Vector3f>(vertices + 3, kVertexStride),
                                     StrideIterator<Vector2f>(vertices + 6, kVertexStride), x, y, level, this);
    }
    device.UpdateVertexBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
    return buffer;
}

// Keeps one index buffer for each of the 16 edge masks, made at first use and shared by this
// terrain's patches. If creation fails the slot stays empty, so a later call tries again, and
// `count` is not written.
IndexBuffer* TerrainRenderer::GetPatchIndexBuffer(int mask, uint32_t& count)
{
    std::pair<uint32_t, IndexBuffer*>& slot = m_IndexBuffers[mask & 15];
    if (slot.second == nullptr)
    {
        const std::vector<uint16_t>& strip = TerrainIndexGenerator::GetOptimizedIndexStrip(mask);
        std::vector<uint16_t> triangles;
        // The generator supplies a strip, while Render draws a triangle list, so the strip is
        // unrolled once here.
        Destripify(strip.data(), int32_t(strip.size()), triangles);
        GfxDevice& device = GetGfxDevice();
        slot.second = device.CreateIndexBuffer();
        if (slot.second == nullptr)
            return nullptr;
        device.UpdateIndexBuffer(slot.second, kGfxBufferModeImmutable, kGfxBufferLabelDefault, triangles.size() * 2,
                                 triangles.data(), 0);
        slot.first = uint32_t(triangles.size());
    }
    count = slot.first;
    return slot.second;
}

MeshVertexFormat* TerrainRenderer::GetPatchMeshVertexFormat()
{
    // The format manager owns the format; here it is only remembered, and UnloadFromGfxDevice
    // simply forgets it.
    if (m_VertexFormat == nullptr)
        m_VertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(m_Channels);
    return m_VertexFormat;
}

void TerrainRenderer::ReloadPrecomputedError()
{
    Heightmap* heightmap = HeightmapOf(m_TerrainData);
    if (heightmap == nullptr)
        return;
    // The nodes keep their layout, so this suits changed heights only; when the number of levels
    // changes, ReloadAll is needed. The new errors take effect at the next RenderStep1.
    for (QuadTreeNode& node : m_Nodes)
    {
        node.maxHeightError = heightmap->GetMaximumHeightError(node.x, node.y, node.level);
        node.flags |= QuadTreeNode::kRefillVertices;
    }
}

void TerrainRenderer::CleanupMeshes()
{
    for (QuadTreeNode& node : m_Nodes)
    {
        if (node.builtState == QuadTreeNode::kDrawn)
            RemoveMesh(node);
        // Both states are reset, so the next RenderStep3 finds nothing built and rebuilds whatever
        // is drawn.
        node.state = node.builtState = QuadTreeNode::kHidden;
    }
}

void TerrainRenderer::ReloadAll()
{
    // Must come first: RebuildNodes discards the nodes, and vertex buffers still attached to them
    // would be lost.
    CleanupMeshes();
    if (Heightmap* heightmap = HeightmapOf(m_TerrainData))
    {
        m_Scale = heightmap->GetScale();
        m_Levels = heightmap->GetLevels();
    }
    RebuildNodes();
}

void TerrainRenderer::UnloadFromGfxDevice()
{
    const bool device = IsGfxDevice();
    for (QuadTreeNode& node : m_Nodes)
    {
        RemoveMesh(node);
        // Set after RemoveMesh, which clears both flags. The states stay as they are, so a patch
        // counted as drawn gets its buffers back at its next Render.
        node.flags |= QuadTreeNode::kRefillVertices | QuadTreeNode::kChooseIndices;
    }
    // Runs after the nodes have given back their buffers, so those are deleted along with the ones
    // already free. Without a device the pointers are only dropped.
    for (VertexBuffer* buffer : m_FreeVertexBuffers)
    {
        if (device)
            GetGfxDevice().DeleteVertexBuffer(buffer);
    }
    m_FreeVertexBuffers.clear();
    for (auto& slot : m_IndexBuffers)
    {
        if (slot.second != nullptr && device)
            GetGfxDevice().DeleteIndexBuffer(slot.second);
        slot = {0, nullptr};
    }
    m_VertexFormat = nullptr;
}

void QuadTreeNodeRenderer::Render(int, const ChannelAssigns& channels)
{
    if (m_Terrain == nullptr || m_Node == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    if (GetPropertyBlock() != nullptr)
        device.SetMaterialProperties(*GetPropertyBlock());
    QuadTreeNode& node = *m_Node;
    // Several renderers can share a node, one for each splat material. The first to run fills the
    // buffer and clears the flag, and the others find it ready.
    if ((node.flags & QuadTreeNode::kRefillVertices) != 0 || node.vertexBuffer == nullptr)
    {
        // Given back before a new one is requested, so that the same buffer can be filled again.
        if (node.vertexBuffer != nullptr)
            m_Terrain->ReclaimPatchVertexBuffer(node.vertexBuffer);
        node.vertexBuffer = m_Terrain->GetPatchVertexStream(node.x, node.y, node.level);
        node.stride = TerrainRenderer::kVertexStride;
        node.flags &= uint8_t(~QuadTreeNode::kRefillVertices);
    }
    if ((node.flags & QuadTreeNode::kChooseIndices) != 0 || node.indexBuffer == nullptr)
    {
        node.indexBuffer = m_Terrain->GetPatchIndexBuffer(node.edgeMask, node.indexCount);
        node.flags &= uint8_t(~QuadTreeNode::kChooseIndices);
    }
    // The flags are already cleared, but a missing buffer is also tested for above, so a failed
    // creation is tried again at the next Render and only this draw is skipped.
    if (node.vertexBuffer == nullptr || node.indexBuffer == nullptr)
        return;
    MeshBuffers buffers;
    buffers.indexBuffer = node.indexBuffer;
    buffers.vertexStreams[0].buffer = node.vertexBuffer;
    buffers.vertexStreams[0].stride = node.stride;
    buffers.vertexStreamCount = 1;
    const ShaderChannelMask wanted = channels.GetSourceMap();
    // A shader may want channels the patches lack, such as colour. Default streams stand in for
    // them, and if that fails the patch is not drawn.
    if (!AddDefaultStreamsToMeshBuffers(buffers, TerrainRenderer::kPatchVertexCount, wanted, kChannelMask))
        return;
    MeshVertexFormat* format = m_Terrain->GetPatchMeshVertexFormat();
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.indexCount = node.indexCount;
    range.vertexCount = TerrainRenderer::kPatchVertexCount;
    device.DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1,
                       format->GetVertexDeclaration(wanted, nullptr), channels);
}
