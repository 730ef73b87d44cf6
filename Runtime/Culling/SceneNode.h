// The flat records culling reads: one node per renderer in the scene, the
// visible-index lists one camera's culling writes, and the view of one
// renderer list that culling takes.
#pragma once

#include <cstdint>

class AABB;
class BaseRenderer;

struct SceneNode
{
    BaseRenderer* renderer = nullptr;  // null for a placeholder or a removed static node
    uint32_t layer = 0;
    int32_t occlusionIndex = -1;  // the node's object in the occlusion data; -1 = none
    uint16_t lodDataSet = 0;      // which LOD group manager's data applies (0 = the main one)
    uint16_t lodGroupIndex = 0;
    uint32_t lodMask = 0;  // 0 = not in a LOD group
    bool needsWillRenderCallback = false;
    bool dirtyBounds = false;     // the handle is queued for a bounds refresh
    bool pendingRemoval = false;  // culling treats the node as absent
};

// Indices into one renderer list; the buffer comes from the temporary allocator.
struct IndexList
{
    int32_t* indices = nullptr;
    int32_t size = 0;
    int32_t reservedSize = 0;
};

void InitIndexList(IndexList& list, int capacity);
void DestroyIndexList(IndexList& list);

// Keeps, in place and in order, the indices keep(index) accepts, and sets the new size.
template <class Keep>
void CompactIndexList(IndexList& list, Keep keep)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < list.size; ++i)
    {
        const int32_t index = list.indices[i];
        if (keep(index))
            list.indices[kept++] = index;
    }
    list.size = kept;
}

// The renderer lists culling always handles, in this order.
enum CullingListIndex : int32_t
{
    kStaticRenderers = 0,
    kDynamicRenderers = 1,
    kSceneIntermediate = 2,
    kCameraIntermediate = 3,
    kTreeRenderers = 4,
    kVisibleListCount = 5,
};

// A list's nodes laid out for culling many at a time: each bounds value in
// a column of its own, and per node a key with its layer (bits 0-4), whether
// it can be seen at all (a renderer and no pending removal) and whether it
// is in a LOD group, which then takes the node's full test.
struct PackedCullColumns
{
    const float* center[3] = {};
    const float* extent[3] = {};
    const uint8_t* keys = nullptr;  // null: the list has no columns
};
inline constexpr uint8_t kPackedNodeLayerMask = 31;
inline constexpr uint8_t kPackedNodePresent = 1 << 5;
inline constexpr uint8_t kPackedNodeInLODGroup = 1 << 6;

struct RendererCullData
{
    RendererCullData() = default;
    RendererCullData(const AABB* listBounds, const SceneNode* listNodes, int32_t count,
                     const PackedCullColumns& columns = PackedCullColumns())
        : bounds(listBounds), nodes(listNodes), rendererCount(count), packed(columns)
    {
    }

    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    int32_t rendererCount = 0;
    // The same nodes' columns, where the list's owner keeps them.
    PackedCullColumns packed;
};

struct CullingOutput
{
    IndexList visible[kVisibleListCount];
    bool useOcclusionCulling = false;
    void* occlusionVisibility = nullptr;  // the occlusion module's visibility object, null without data
};

// Each index list gets room for its list's renderer count.
void CreateCullingOutput(const RendererCullData* lists, CullingOutput& output);
void DestroyCullingOutput(CullingOutput& output);
