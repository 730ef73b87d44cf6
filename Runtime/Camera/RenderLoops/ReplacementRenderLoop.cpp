/*
 * Draws visible objects with sub-shaders matched by a tag, using either all passes of a
 * replacement shader or just the shadow caster pass to lay down depth. The entry points take an
 * array of nodes or the records a render loop has already gathered, and both forms turn material
 * slots into entries of a temporary list. That list is then sorted and drawn in one go. Entries
 * point at the caller's nodes, which must stay in place until the call returns. The view matrix
 * comes from the current camera, or from the device when there is none, so one of them must be set
 * up beforehand.
 */
#include "Runtime/Camera/RenderLoops/ReplacementRenderLoop.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/BasicShaderRenderState.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoopStats.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"

namespace
{
struct RODataReplacement
{
    // Holds only some bits of the values it is made from, so it serves for ordering alone; drawing
    // reads the full fields below.
    uint32_t sortKey = 0;
    int32_t subShaderIndex = 0;
    Material* material = nullptr;
    VisibleNode* visibleNode = nullptr;
    Shader* shader = nullptr;
    int32_t materialIndex = 0;
    uint32_t sortingKey = kDefaultSortingKey;
    uint16_t distanceSortPriority = 0;
};
using ReplacementEntries = dynamic_array<RODataReplacement>;

float ViewDepthOf(const Matrix4x4f& view, const VisibleNode& node)
{
    const Vector3f p = node.worldAABB.GetCenter();
    return view.Get(2, 0) * p.x + view.Get(2, 1) * p.y + view.Get(2, 2) * p.z + view.Get(2, 3);
}

Matrix4x4f CurrentViewMatrix()
{
    Camera* camera = GetRenderManager().GetCurrentCameraPtr();
    return camera != nullptr ? camera->GetWorldToCameraMatrix() : GetGfxDevice().GetViewMatrix();
}

void AppendReplacementEntry(ReplacementEntries& entries, int subShader, int staticBatchIndex, float depth, Material* material,
                 VisibleNode& node, Shader* shader, int materialIndex, uint32_t sortingKey, int distanceSortPriority)
{
    RODataReplacement& e = entries.push_back_construct();
    e.sortKey = CalculateReplacementSortKey(subShader, staticBatchIndex, depth, material->GetInstanceID());
    e.subShaderIndex = subShader;
    e.material = material;
    e.visibleNode = &node;
    e.shader = shader;
    e.materialIndex = materialIndex;
    e.sortingKey = sortingKey;
    e.distanceSortPriority = uint16_t(distanceSortPriority);
}

// An empty slot falls back to the default material here, whereas AddDepthPassObject drops it. The
// sub-shader is matched from the material's own shader, so a material without one adds nothing.
void AddReplacementObject(ReplacementEntries& entries, Material* material, Shader* replacement, int tag,
                          VisibleNode& node, float depth, int materialIndex, int staticBatchIndex,
                          uint32_t sortingKey, int distanceSortPriority)
{
    if (material == nullptr)
        material = Material::GetDefault();
    if (material == nullptr || material->GetShader() == nullptr)
        return;
    const int subShader = CalculateSubShaderIndexToUse(*material->GetShader(), replacement, tag);
    if (subShader < 0)
        return;
    AppendReplacementEntry(entries, subShader, staticBatchIndex, depth, material, node, replacement, materialIndex, sortingKey,
                distanceSortPriority);
}

// Keeps a slot only if the material's queue is in the opaque range, a sub-shader matches and that
// sub-shader has a shadow caster pass to draw depth with. The queue test does not look at the
// replacement's queue. Without a replacement the material's own shader supplies the pass.
void AddDepthPassObject(ReplacementEntries& entries, Material* material, const ShaderReplaceData& data,
                        VisibleNode& node, float depth, int materialIndex, int staticBatchIndex, uint32_t sortingKey)
{
    if (material == nullptr || material->GetActualRenderQueue() > kQueueOpaqueLast)
        return;
    Shader* own = material->GetShader();
    if (own == nullptr)
        return;
    const int subShader = CalculateSubShaderIndexToUse(*own, data.replacementShader, data.replacementTagID);
    if (subShader < 0)
        return;
    Shader* shader = data.replacementShader != nullptr ? data.replacementShader : own;
    int casterPass = 0;
    if (shader->GetShadowCasterPassToUse(subShader, casterPass) == nullptr)
        return;
    AppendReplacementEntry(entries, subShader, staticBatchIndex, depth, material, node, shader, materialIndex, sortingKey, 0);
}

void PerformRenderingReplacement(ReplacementEntries& entries, Vendra::ShaderPassContext& context)
{
    // sortingKey comes first, so it overrides depth and batch order; the higher priority goes
    // first only when the whole sort key ties. std::sort is not stable, so entries equal in all
    // three may come out in either order.
    std::sort(entries.begin(), entries.end(), [](const RODataReplacement& a, const RODataReplacement& b) {
        if (a.sortingKey != b.sortingKey)
            return a.sortingKey < b.sortingKey;
        if (a.sortKey != b.sortKey)
            return a.sortKey < b.sortKey;
        return a.distanceSortPriority > b.distanceSortPriority;
    });
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(CurrentViewMatrix());
    for (const RODataReplacement& e : entries)
    {
        VisibleNode& node = *e.visibleNode;
        SetupLODFade(device, context, node.lodFade);
        const Vendra::IntShader* runtime = e.shader->GetIntShader();
        if (runtime == nullptr || e.subShaderIndex >= runtime->GetSubShaderCount())
            continue;
        const int passCount = runtime->GetSubShader(e.subShaderIndex).GetPassCount();
        for (int p = 0; p < passCount; ++p)
        {
            const ChannelAssigns* channels = e.material->SetPassWithShader(p, e.shader, context, e.subShaderIndex);
            if (channels == nullptr)
                continue;
            device.SetWorldMatrixAndType(node.worldMatrix, node.transformType);
            const int subset = node.renderer->GetSubsetIndex(e.materialIndex);
            NotifyRendererDraw(*node.renderer, subset);
            node.renderer->Render(subset, *channels);
        }
    }
}

// The state that decides whether a shadow caster pass must be set up again.
struct DepthPassRenderState
{
    float lodFade = -1.0f;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShaderIndex = -1;
    int passSlot = 0;
    // Zero also stands for a renderer without a property block, so such renderers can share one
    // pass setup.
    uint32_t propertyHash = 0;
};

bool DepthStatesEqual(const DepthPassRenderState& a, const DepthPassRenderState& b)
{
    if (&a == &b)
        return true;
    return a.material == b.material && a.shader == b.shader && a.subShaderIndex == b.subShaderIndex &&
           a.passSlot == b.passSlot && a.propertyHash == b.propertyHash && !LODFadesDiffer(a.lodFade, b.lodFade);
}

uint32_t PropertyHashOf(const BaseRenderer& renderer)
{
    const MaterialPropertyBlock* block = renderer.GetPropertyBlock();
    return block != nullptr ? block->GetHash() : 0u;
}

// Neighbouring entries with equal state reuse one pass setup and collect in the batch, so the
// order given by the sort key decides how often the pass is set. sortingKey is carried in the
// entries but not compared here.
void PerformRenderingDepthPass(ReplacementEntries& entries, bool noDynamicBatching,
                               Vendra::ShaderPassContext& context)
{
    std::sort(entries.begin(), entries.end(),
              [](const RODataReplacement& a, const RODataReplacement& b) { return a.sortKey < b.sortKey; });
    GfxDevice& device = GetGfxDevice();
    RenderLoopStats stats;
    BatchRenderer batch(stats);
    device.SetViewMatrix(CurrentViewMatrix());
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecLightShadowBias, Vector4f(0, 0, 0, 0));
    // The caster passes write plain depth, whatever shadow variant the last
    // light's shadow map left selected (a point light's writes distances).
    SetShadowsKeywords(context, Light::kDirectional, 1, false, true);

    DepthPassRenderState current;
    bool haveCurrent = false;
    const ChannelAssigns* channels = nullptr;
    for (const RODataReplacement& e : entries)
    {
        VisibleNode& node = *e.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        DepthPassRenderState state;
        state.lodFade = node.lodFade;
        state.material = e.material;
        state.shader = e.shader;
        state.subShaderIndex = e.subShaderIndex;
        state.propertyHash = PropertyHashOf(renderer);
        if (!haveCurrent || !DepthStatesEqual(state, current))
        {
            // What is queued belongs to the pass set up earlier, so it must be drawn before the
            // fade and pass change.
            batch.Flush();
            current = state;
            haveCurrent = true;
            SetupLODFade(device, context, node.lodFade);
            channels = e.material->SetShadowCasterPassWithShader(e.shader, context, e.subShaderIndex);
        }
        else if (noDynamicBatching && renderer.GetStaticBatchIndex() == 0)
        {
            // Draws what is pending before each renderer outside a static batch, so two such
            // renderers in a row never share a batch even with equal state; static batch members
            // still collect.
            batch.Flush();
        }
        // A null result from the pass setup lasts for the whole run of equal states, so none of
        // that run is queued.
        if (channels != nullptr)
            batch.Add(&renderer, node, renderer.GetSubsetIndex(e.materialIndex), channels);
    }
    // The last run has no state change after it that would draw it.
    batch.Flush();
}
}  // namespace

// Packs, from the top bit down, 5 bits of sub-shader, 8 of static batch, 10 of depth and 5 of
// material ID, leaving the low 4 bits zero. Sub-shader 1, batch 2, depth -8 and ID 10 give
// 0x08000000 + 0x00100000 + 0x60800 + 0x50 = 0x08160850. Larger values wrap, so batch 256 sorts
// like batch 0.
uint32_t CalculateReplacementSortKey(int subShader, int staticBatchIndex, float depth, int materialInstanceID)
{
    uint32_t depthBits = 0;
    // Copies the raw float bits. The sign, the exponent and one mantissa bit survive the mask, so
    // negative depths sort near to far: -4 gives 0x60400 and -8 gives 0x60800, while -8 and -11
    // tie.
    std::memcpy(&depthBits, &depth, sizeof depthBits);
    return ((uint32_t(subShader) & 0x1Fu) << 27) | ((uint32_t(staticBatchIndex) & 0xFFu) << 19) |
           ((depthBits >> 13) & 0x7FE00u) | (((uint32_t(materialInstanceID) >> 1) & 0x1Fu) << 4);
}

void RenderSceneShaderReplacement(VisibleNode* nodes, size_t count, Shader* shader, const std::string& tag,
                                  Vendra::ShaderPassContext& context)
{
    ShaderReplaceData data;
    data.replacementShader = shader;
    data.replacementTagID = tag.empty() ? -1 : Vendra::GetShaderTagID(tag);
    RenderSceneShaderReplacement(nodes, count, data, context);
}

void RenderSceneShaderReplacement(VisibleNode* nodes, size_t count, const ShaderReplaceData& data,
                                  Vendra::ShaderPassContext& context)
{
    if (data.replacementShader == nullptr)
        return;
    ReplacementEntries entries(kMemTempAlloc);
    // Only a starting capacity; a node with several materials can add several entries, and the
    // list grows as needed.
    entries.reserve(count / 4);
    const Matrix4x4f view = CurrentViewMatrix();
    for (size_t n = 0; n < count; ++n)
    {
        VisibleNode& node = nodes[n];
        BaseRenderer& renderer = *node.renderer;
        const float depth = ViewDepthOf(view, node);
        const int materialCount = renderer.GetMaterialCount();
        for (int i = 0; i < materialCount; ++i)
            AddReplacementObject(entries, renderer.GetMaterial(i), data.replacementShader, data.replacementTagID,
                                 node, depth, i, renderer.GetStaticBatchIndex(), renderer.GetSortingKey(),
                                 renderer.GetDistanceSortPriority());
    }
    PerformRenderingReplacement(entries, context);
}

// The stored sortDistance takes the place of view depth; it may be a negated squared distance with
// the fudge taken off, which also gets more negative further away. The material is read again from
// the renderer and its sub-shader matched again, so the record's own choices are not used.
void RenderSceneShaderReplacement(const RenderObjectDataContainer& objects, Shader* shader, const std::string& tag,
                                  Vendra::ShaderPassContext& context)
{
    if (shader == nullptr)
        return;
    const int tagID = tag.empty() ? -1 : Vendra::GetShaderTagID(tag);
    ReplacementEntries entries(kMemTempAlloc);
    // Each record adds at most one entry, so this is enough for all of them.
    entries.reserve(objects.size());
    for (const RenderObjectData& o : objects)
    {
        BaseRenderer& renderer = *o.visibleNode->renderer;
        AddReplacementObject(entries, renderer.GetMaterial(o.materialIndex), shader, tagID, *o.visibleNode,
                             o.sortDistance, o.materialIndex, o.staticBatchIndex, renderer.GetSortingKey(),
                             renderer.GetDistanceSortPriority());
    }
    PerformRenderingReplacement(entries, context);
}

// Unlike the replacement draw, this allows a null replacementShader: each material then uses its
// own shader's caster pass.
void RenderSceneDepthPass(VisibleNode* nodes, size_t count, const ShaderReplaceData& data, bool noDynamicBatching,
                          Vendra::ShaderPassContext& context)
{
    ReplacementEntries entries(kMemTempAlloc);
    entries.reserve(count / 2);
    const Matrix4x4f view = CurrentViewMatrix();
    for (size_t n = 0; n < count; ++n)
    {
        VisibleNode& node = nodes[n];
        BaseRenderer& renderer = *node.renderer;
        // Mode 3 renderers are there for shadows only, so they are kept out of this depth. The
        // overload for records makes no such test, as AddRenderObjectsForNode already leaves them
        // out.
        if (renderer.GetShadowCastingMode() == 3)
            continue;
        const float depth = ViewDepthOf(view, node);
        const int materialCount = renderer.GetMaterialCount();
        for (int i = 0; i < materialCount; ++i)
            AddDepthPassObject(entries, renderer.GetMaterial(i), data, node, depth, i, renderer.GetStaticBatchIndex(),
                               renderer.GetSortingKey());
    }
    PerformRenderingDepthPass(entries, noDynamicBatching, context);
}

void RenderSceneDepthPass(const RenderObjectDataContainer& objects, const ShaderReplaceData& data,
                          bool noDynamicBatching, Vendra::ShaderPassContext& context)
{
    ReplacementEntries entries(kMemTempAlloc);
    entries.reserve(objects.size());
    for (const RenderObjectData& o : objects)
    {
        BaseRenderer& renderer = *o.visibleNode->renderer;
        AddDepthPassObject(entries, renderer.GetMaterial(o.materialIndex), data, *o.visibleNode, o.sortDistance,
                           o.materialIndex, o.staticBatchIndex, renderer.GetSortingKey());
    }
    PerformRenderingDepthPass(entries, noDynamicBatching, context);
}
