// What the path loops share: the per-frame context, the draw record of one
// (visible renderer, material slot), the render loop object itself and the
// entry points of the loops the frame calls.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

struct ActiveLights;
struct CulledLight;
struct ForwardStageCache;
class RenderLoopFrameCache;
class Shader;
struct ShadowCullData;
struct VisibleNode;
namespace Ludra
{
class Material;
}
using Ludra::Material;

inline constexpr int kQueueOpaqueLast = 2500;
inline constexpr int kQueueTransparentFirst = 2501;
inline constexpr int kQueueTransparentEnd = 5000;
inline constexpr uint16_t kSubShaderNotChosen = 0x7FFF;

struct RenderLoopContext
{
    Camera* camera = nullptr;
    CullResults* cullResults = nullptr;
    ShadowCullData* shadowCullData = nullptr;
    ShadowMapCache* shadowMapCache = nullptr;
    Matrix4x4f worldToCamera = Matrix4x4f::identity;
    Rectf cameraRenderRect;
    Vector3f cameraPosition = Vector3f(0, 0, 0);
    bool sortByViewDepth = false;
    bool skipCameraRenderables = false;
    bool hasReplacementShader = false;
    int32_t firstQueue = 0;
    int32_t endQueue = 0;
    RenderLoop* renderLoop = nullptr;
    // The kept stage the forward loop being called collects into, or null.
    ForwardStageCache* forwardStage = nullptr;
};

struct RenderObjectData
{
    Material* material = nullptr;
    int16_t queue = 0;
    uint16_t subsetIndex = 0;
    uint16_t subShaderIndex : 15;
    uint16_t mirroredTransform : 1;
    int16_t materialIndex = 0;
    // Static lightmap index in the low half, realtime in the high half.
    uint32_t lightmapIndices = 0xFFFFFFFFu;
    int32_t staticBatchIndex = 0;
    // Larger is nearer.
    float sortDistance = 0.0f;
    float viewDepth = 0.0f;
    VisibleNode* visibleNode = nullptr;
    Shader* shader = nullptr;
    int16_t distanceSortPriority = 0;
    uint32_t sortingKey = 0;

    RenderObjectData() : subShaderIndex(kSubShaderNotChosen), mirroredTransform(0) {}
    uint16_t GetStaticLightmapIndex() const { return uint16_t(lightmapIndices & 0xFFFFu); }
    // -1 while the path loop has not chosen one.
    int GetSubShaderIndex() const { return subShaderIndex == kSubShaderNotChosen ? -1 : int(subShaderIndex); }
};

using RenderObjectDataContainer = dynamic_array<RenderObjectData>;

// What the sort keys of a stage's passes share, as their sort found it: the
// words outside differ (one bit per word) are the same in every pass.
struct LoopPassKeyCommon
{
    uint64_t words[6] = {};
    uint8_t differ = 0x3F;
};

// The sort words an object gives each of its passes, but for the pass's own
// bits (whether it is the object's first pass, and its index).
struct LoopPassObjectWords
{
    uint64_t words[6];
};

// The first two sort words compared of a pass.
struct LoopPassKey
{
    uint64_t first;
    uint64_t second;
};

// A pass that a merge of moved passes did not move: its key and what breaks
// its ties.
struct LoopPassStill
{
    LoopPassKey key;
    int32_t objectIndex;
    uint32_t passData;
};

// A stretch of passes of an order that a merge of moved passes keeps: count
// passes from position from of the old order, or, with count 0, the moved
// pass that was at from.
struct LoopPassPiece
{
    uint32_t from;
    uint32_t count;
};

// What merges of moved passes into a stage's order keep from one frame to
// the next (MergeMovedLoopPasses): each object's sort words, each pass's
// first two compared words in the pass order (keyWords says which, -1 none
// yet), the last merge's pieces, and room the merges reuse.
struct LoopPassMergeStore
{
    explicit LoopPassMergeStore(MemLabelId label)
        : words(label), keys(label), pieces(label), moverAt(label), moverOrder(label), moverKeys(label),
          spareKeys(label), placed(label), still(label)
    {
    }
    // Until the next merge makes all again: after the stage's passes are sorted anew.
    void Forget()
    {
        words.resize_uninitialized(0);
        keys.resize_uninitialized(0);
        keyWords = -1;
        placed.resize_uninitialized(0);
        placedOrder = nullptr;
        still.resize_uninitialized(0);
        stillWords = -1;
    }

    dynamic_array<LoopPassObjectWords> words;
    dynamic_array<LoopPassKey> keys;
    int keyWords = -1;
    dynamic_array<LoopPassPiece> pieces;
    dynamic_array<uint32_t> moverAt;
    dynamic_array<uint32_t> moverOrder;
    dynamic_array<LoopPassKey> moverKeys;
    dynamic_array<LoopPassKey> spareKeys;
    // Where the last merge put the moved passes in the order it made, which
    // the caller then keeps at placedOrder (placedCount passes), until sorted anew.
    dynamic_array<uint32_t> placed;
    const void* placedOrder = nullptr;
    size_t placedCount = 0;
    // The passes the last merge did not move, in their order, keyed by the
    // words stillWords says (as keyWords).
    dynamic_array<LoopPassStill> still;
    int stillWords = -1;
};

class RenderLoop
{
public:
    explicit RenderLoop(Camera& camera);
    ~RenderLoop();
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    // Copies the camera's view into the context, decides the transparency
    // sort and forgets the temporary textures. The lists are emptied when
    // the frame builds its records.
    void PrepareFrame(bool skipCameraRenderables, bool hasReplacementShader);

    RenderLoopContext context;
    RenderObjectDataContainer opaqueObjects;
    RenderObjectDataContainer transparentObjects;
    ImageFilters imageFilters;
    RenderTexture* tempBuffers[kRenderLoopTempBufferCount] = {};
    // What the last frame built, for a frame that would build the same.
    RenderLoopFrameCache* frameCache;
};

// Appends the draw records of one visible node to the loop's lists: one per
// material slot, split at queue 2500. Renderers that only cast shadows add
// nothing. replacementShader may be null.
// What the last material seen resolved to. Renderers mostly share a few
// materials, and each resolution is a lookup in the object table; a frame's
// cache lives only while its nodes are added, when no object can go away.
struct RenderObjectMaterialCache
{
    // The instance id of the reference that resolved to material (0 for an
    // empty slot, which gives the default material).
    int32_t referenceID = 0;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int queue = 0;
};
void AddRenderObjectsForNode(RenderLoop& loop, VisibleNode& node, Shader* replacementShader, int replacementTag);
// Where the records of node sort (sortDistance, larger is nearer) and their view depth.
void CalculateRenderObjectDistances(const RenderLoopContext& context, const VisibleNode& node, float& sortDistance,
                                    float& viewDepth);
void AddRenderObjectsForNode(RenderLoop& loop, VisibleNode& node, Shader* replacementShader, int replacementTag,
                             RenderObjectMaterialCache& cache);

// The effective queue of a material drawn with subShader of replacement (or
// with its own shader when replacement is null).
int CalculateRenderQueue(const Material& material, const Shader* replacement, int subShader);

// Whether a camera sorts transparent objects by view depth: sort mode 2
// always, 1 never, otherwise when it is orthographic.
bool CalculateSortByViewDepth(int sortMode, bool orthographic);

// Waits for the per-object light lists of results when their job runs;
// whether results have per-object lists at all.
bool WaitForPerObjectLights(CullResults& results);

// The culled lights of node's per-object list (none without per-object lists).
void PerObjectLightsOf(const CullResults& results, const VisibleNode& node, const CulledLight*& lights, int& count);

void DoForwardShaderRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, bool opaque,
                               bool disableDynamicBatching, const ActiveLights& lights, bool linearLighting,
                               bool clearFirst);
void DoForwardVertexRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, bool opaque,
                               const ActiveLights& lights, bool linearLighting, bool clearFirst);
