/*
 * Turns visible nodes into draw records, one per usable material slot, and splits them by render
 * queue into the loop's opaque and transparent lists. The camera position, view matrix and sort
 * mode in the loop's context must be set before nodes are added, since each record stores
 * distances worked out from them. The loop also keeps the frame's temporary textures, which
 * CleanupAfterRenderLoop hands back to the pool. The last two functions wait for the per-object
 * light job and then look up one node's range of lights.
 */
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoopFrameCache.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"

RenderLoop::RenderLoop(Camera& camera)
    : opaqueObjects(kMemRenderer), transparentObjects(kMemRenderer),
      frameCache(NewWithLabel<RenderLoopFrameCache>(kMemRenderer))
{
    context.camera = &camera;
    context.renderLoop = this;
}

RenderLoop::~RenderLoop()
{
    DeleteWithLabel(frameCache, kMemRenderer);
}

// Mode 2 forces view depth and mode 1 forces distance to the camera; any other mode follows the
// projection, so mode 0 gives true for an orthographic camera.
bool CalculateSortByViewDepth(int sortMode, bool orthographic)
{
    if (sortMode == 2)
        return true;
    if (sortMode == 1)
        return false;
    return orthographic;
}

// The first source that has an answer wins: a custom queue of zero or more, then the replacement's
// queue for the chosen sub-shader, then the material's own. A custom queue of 2600 therefore holds
// even under a replacement whose sub-shader says 2000.
int CalculateRenderQueue(const Material& material, const Shader* replacement, int subShader)
{
    const int custom = material.GetCustomRenderQueue();
    if (custom >= 0)
        return custom;
    if (replacement != nullptr && replacement->GetIntShader() != nullptr)
        return replacement->GetIntShader()->GetRenderQueue(subShader);
    return material.GetActualRenderQueue();
}

void CalculateRenderObjectDistances(const RenderLoopContext& context, const VisibleNode& node, float& sortDistance,
                                    float& viewDepth)
{
    const Vector3f p = node.worldAABB.GetCenter();
    const Matrix4x4f& view = context.worldToCamera;
    const float z = view.Get(2, 0) * p.x + view.Get(2, 1) * p.y + view.Get(2, 2) * p.z + view.Get(2, 3);
    const Vector3f d = p - context.cameraPosition;
    // Both forms get more negative with distance, so one ordering serves either mode. An object 5
    // units away gives -25 by distance, and a fudge of 0.25 makes it -25.25; viewDepth leaves the
    // fudge out.
    const float base = context.sortByViewDepth ? z : -(d.x * d.x + d.y * d.y + d.z * d.z);
    sortDistance = base - node.renderer->GetSortingFudge();
    viewDepth = -z;
}

void AddRenderObjectsForNode(RenderLoop& loop, VisibleNode& node, Shader* replacementShader, int replacementTag)
{
    RenderObjectMaterialCache cache;
    AddRenderObjectsForNode(loop, node, replacementShader, replacementTag, cache);
}

// A cache may be passed from node to node, but only with the same replacementShader, as the cached
// queue is a real one only when there is no replacement. The records keep a pointer to the node,
// so the node must not move while they are in use.
void AddRenderObjectsForNode(RenderLoop& loop, VisibleNode& node, Shader* replacementShader, int replacementTag,
                             RenderObjectMaterialCache& cache)
{
    BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || renderer->GetShadowCastingMode() == 3)
        return;
    float sortDistance = 0.0f, viewDepth = 0.0f;
    CalculateRenderObjectDistances(loop.context, node, sortDistance, viewDepth);

    const int materialCount = renderer->GetMaterialCount();
    for (int i = 0; i < materialCount; ++i)
    {
        // The same reference as the last slot's resolves to the same
        // material: the table lookup is made once for the renderers sharing it.
        const PPtr<Material> reference = renderer->GetMaterial(i);
        Material* material = nullptr;
        if (cache.material != nullptr && reference.GetInstanceID() == cache.referenceID)
            material = cache.material;
        else
        {
            material = reference;
            if (material == nullptr)
                material = Material::GetDefault();
        }
        if (material == nullptr)
            continue;
        // The ID is stored after the fallback too, so a second empty slot in a row takes the
        // default material straight from the cache.
        cache.referenceID = reference.GetInstanceID();
        if (material != cache.material)
        {
            cache.material = material;
            cache.shader = material->GetShader();
            cache.queue = replacementShader == nullptr ? CalculateRenderQueue(*material, nullptr, -1) : 0;
        }
        Shader* shader = cache.shader;
        int subShader = -1;
        if (replacementShader != nullptr)
        {
            if (shader == nullptr)
                continue;
            subShader = CalculateSubShaderIndexToUse(*shader, replacementShader, replacementTag);
            if (subShader < 0)
                continue;
        }
        const int queue =
            replacementShader == nullptr ? cache.queue : CalculateRenderQueue(*material, replacementShader, subShader);
        RenderObjectDataContainer& list = queue > kQueueOpaqueLast ? loop.transparentObjects : loop.opaqueObjects;
        RenderObjectData& o = list.push_back_construct();
        o.material = material;
        o.queue = int16_t(queue);
        o.subsetIndex = uint16_t(renderer->GetSubsetIndex(i));
        o.subShaderIndex = subShader < 0 ? kSubShaderNotChosen : uint16_t(subShader);
        o.mirroredTransform = (node.transformType & kOddNegativeScaleTransform) != 0 ? 1 : 0;
        o.materialIndex = int16_t(i);
        // The static index takes the low half and the dynamic one the high half. Casting to 16
        // bits first keeps a negative index inside its half: static 3 with dynamic -1 packs to
        // 0xFFFF0003.
        o.lightmapIndices = uint32_t(uint16_t(renderer->GetLightmapIndexInt(kStaticLightmap))) |
                            (uint32_t(uint16_t(renderer->GetLightmapIndexInt(kDynamicLightmap))) << 16);
        o.staticBatchIndex = renderer->GetStaticBatchIndex();
        o.sortDistance = sortDistance;
        o.viewDepth = viewDepth;
        o.visibleNode = &node;
        o.shader = replacementShader != nullptr ? replacementShader : shader;
        o.distanceSortPriority = int16_t(renderer->GetDistanceSortPriority());
        o.sortingKey = renderer->GetSortingKey();
    }
}

RenderLoop* CreateRenderLoop(Camera& camera)
{
    return NewWithLabel<RenderLoop>(kMemRenderer, camera);
}

void DeleteRenderLoop(RenderLoop* loop)
{
    if (loop != nullptr)
        DeleteWithLabel(loop, kMemRenderer);
}

ImageFilters& GetRenderLoopImageFilters(RenderLoop& loop)
{
    return loop.imageFilters;
}

RenderLoopFrameCache* GetRenderLoopFrameCache(RenderLoop& loop)
{
    return loop.frameCache;
}

// May be called twice: the slots are emptied even when there is no pool, so a second call finds no
// texture in them to release.
void CleanupAfterRenderLoop(RenderLoop& loop)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    for (RenderTexture*& slot : loop.tempBuffers)
    {
        if (slot != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(slot);
        slot = nullptr;
    }
    // A frame whose final filter pass did not run still gives its targets back.
    if (pool != nullptr)
        loop.imageFilters.ReleasePreparedTargets();
    Vendra::Pass::ClearGrabPassFrameState();
}

void AddRenderLoopTempBuffer(RenderLoop* loop, int type, RenderTexture* texture)
{
    if (loop != nullptr && type >= 0 && type < kRenderLoopTempBufferCount && type != kBuiltinRTCurrentTarget)
        loop->tempBuffers[type] = texture;
}

RenderTexture* GetRenderLoopTempBuffer(RenderLoop* loop, int type)
{
    if (type == kBuiltinRTCurrentTarget)
        return RenderTexture::GetActive();
    if (loop == nullptr || type < 0 || type >= kRenderLoopTempBufferCount)
        return nullptr;
    return loop->tempBuffers[type];
}

bool WaitForPerObjectLights(CullResults& results)
{
    // Cull results made without per-object light culling have no job to wait for.
    if (results.perObjectLightsFence.group != nullptr)
        CompleteFenceInternal(results.perObjectLightsFence);
    // Node n uses offsets n and n + 1, so three nodes need four offsets. False means the nodes
    // have no complete set of light ranges.
    return results.perObjectLightOffsets.size() > results.nodes.size();
}

// The node must be an element of results.nodes, since its index comes from its address. With
// offsets 0, 2, 2, 5 node 1 gets no lights, and node 2 gets three, starting at light 2. Call
// WaitForPerObjectLights first, so that the job is done with these arrays.
void PerObjectLightsOf(const CullResults& results, const VisibleNode& node, const CulledLight*& lights, int& count)
{
    lights = nullptr;
    count = 0;
    const size_t index = size_t(&node - results.nodes.data());
    if (index >= results.nodes.size() || index + 1 >= results.perObjectLightOffsets.size())
        return;
    const uint32_t begin = results.perObjectLightOffsets[index];
    const uint32_t end = results.perObjectLightOffsets[index + 1];
    if (end <= begin || end > results.culledLights.size())
        return;
    lights = results.culledLights.data() + begin;
    count = int(end - begin);
}
