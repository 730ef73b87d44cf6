#include "Runtime/Camera/RenderLoops/RenderLoopFrameCache.h"

#include <cstring>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Graphics/Renderer/Renderer.h"

namespace
{
bool gFrameCacheEnabled = true;
uint64_t gFramesDrawnAgain = 0;

// Both stages of these paths are forward loops, which keep what they collect.
bool KeepsStages(int renderingPath)
{
    return renderingPath >= 1 && renderingPath <= 3;
}

bool SameBytes(const void* a, const void* b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

template <class T>
bool SameArray(const dynamic_array<T>& a, const dynamic_array<T>& b)
{
    return a.size() == b.size() && (a.empty() || SameBytes(a.data(), b.data(), sizeof(T) * a.size()));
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

template <class T>
T* Rebased(T* pointer, const void* oldBase, T* newBase)
{
    const uintptr_t offset = reinterpret_cast<uintptr_t>(pointer) - reinterpret_cast<uintptr_t>(oldBase);
    return newBase + offset / sizeof(T);
}

void RebaseLightBlocks(ForwardStageCache& stage, const ActiveLight* oldBase, const ActiveLight* newBase)
{
    for (uint32_t offset : stage.objectLights)
    {
        if (offset == kNoForwardLightsBlock)
            continue;
        auto* block = reinterpret_cast<ForwardLightsBlock*>(stage.lightBlocks.begin() + offset);
        if (block->mainLight != nullptr)
            block->mainLight = Rebased(block->mainLight, oldBase, newBase);
        auto** lights = reinterpret_cast<const ActiveLight**>(block + 1);
        for (int i = 0; i < block->addLightCount + block->vertexLightCount; ++i)
            lights[i] = Rebased(lights[i], oldBase, newBase);
    }
}
}  // namespace

ForwardStageCache::ForwardStageCache(MemLabelId label) : objectLights(label), lightBlocks(label), passes(label) {}

RenderLoopFrameCache::RenderLoopFrameCache()
    : m_Opaque(kMemRenderer), m_Transparent(kMemRenderer), m_Nodes(kMemRenderer), m_ActiveLights(kMemRenderer),
      m_LightStates(kMemRenderer), m_CulledLights(kMemRenderer), m_LightOffsets(kMemRenderer)
{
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

bool RenderLoopFrameCache::BeginFrame(RenderLoop& loop, int renderingPath, CullResults& results,
                                      const ForwardCollectSettings& settings)
{
    m_Opaque.reuse = m_Transparent.reuse = false;
    if (!Matches(loop, renderingPath, results, settings))
        return false;
    MoveOnto(loop, results);
    ++gFramesDrawnAgain;
    return true;
}

bool RenderLoopFrameCache::Matches(const RenderLoop& loop, int renderingPath, CullResults& results,
                                   const ForwardCollectSettings& settings) const
{
    if (!m_Valid || !gFrameCacheEnabled || m_Version != GetRenderStateVersion() || m_RenderingPath != renderingPath)
        return false;
    const RenderLoopContext& context = loop.context;
    if (m_Replacement != results.shaderReplaceData.replacementShader ||
        m_ReplacementTag != results.shaderReplaceData.replacementTagID ||
        !SameBytes(&m_WorldToCamera, &context.worldToCamera, sizeof(Matrix4x4f)) ||
        !SameBytes(&m_CameraPosition, &context.cameraPosition, sizeof(Vector3f)) ||
        m_SortByViewDepth != context.sortByViewDepth || !(m_Settings == settings))
        return false;

    if (!SameVisibleNodes(results, false) || !SameLights(results))
        return false;
    // Last, since it waits for the per-object light lists.
    WaitForPerObjectLights(results);
    return SameVisibleNodes(results, true) && SameArray(m_CulledLights, results.culledLights) &&
           SameArray(m_LightOffsets, results.perObjectLightOffsets);
}

bool RenderLoopFrameCache::SameVisibleNodes(const CullResults& results, bool withLightFlags) const
{
    const dynamic_array<VisibleNode>& nodes = results.nodes;
    if (nodes.size() != m_Nodes.size())
        return false;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const NodeKey& key = m_Nodes[i];
        const VisibleNode& node = nodes[i];
        if (key.renderer != node.renderer || !SameBytes(&key.lodFade, &node.lodFade, sizeof(float)) ||
            (withLightFlags && key.hasOffscreenLights != node.hasOffscreenLights))
            return false;
    }
    return true;
}

bool RenderLoopFrameCache::SameLights(const CullResults& results) const
{
    // The kept lights are dereferenced only once they are known to be this
    // frame's active lights, so alive.
    if (!SameActiveLights(m_ActiveLights, results.activeLights))
        return false;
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

bool RenderLoopFrameCache::TakePerObjectLights(int renderingPath, CullResults& results) const
{
    if (!m_Valid || !gFrameCacheEnabled || m_Version != GetRenderStateVersion() || m_RenderingPath != renderingPath)
        return false;
    // The lists read the lightmap settings' modes besides the nodes and lights.
    const ForwardCollectSettings settings = GetForwardCollectSettings();
    if (settings.dualLightmaps != m_Settings.dualLightmaps || settings.probesBaked != m_Settings.probesBaked ||
        settings.probeTetrahedra != m_Settings.probeTetrahedra ||
        settings.lightmapSettings != m_Settings.lightmapSettings || !SameVisibleNodes(results, false) ||
        !SameLights(results))
        return false;
    results.culledLights.assign(m_CulledLights.begin(), m_CulledLights.end());
    results.perObjectLightOffsets.assign(m_LightOffsets.begin(), m_LightOffsets.end());
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        results.nodes[i].hasOffscreenLights = m_Nodes[i].hasOffscreenLights;
    return true;
}

void RenderLoopFrameCache::MoveOnto(RenderLoop& loop, const CullResults& results)
{
    VisibleNode* nodes = const_cast<VisibleNode*>(results.nodes.data());
    for (RenderObjectDataContainer* list : {&loop.opaqueObjects, &loop.transparentObjects})
        for (RenderObjectData& o : *list)
            o.visibleNode = Rebased(o.visibleNode, m_NodesBase, nodes);
    m_NodesBase = nodes;
    const ActiveLight* lights = results.activeLights.lights.data();
    RebaseLightBlocks(m_Opaque, m_LightsBase, lights);
    RebaseLightBlocks(m_Transparent, m_LightsBase, lights);
    m_LightsBase = lights;
    m_Opaque.reuse = m_Transparent.reuse = true;
}

void RenderLoopFrameCache::Record(const RenderLoop& loop, int renderingPath, CullResults& results,
                                  const ForwardCollectSettings& settings, uint64_t version)
{
    m_Valid = false;
    if (!gFrameCacheEnabled || !KeepsStages(renderingPath))
        return;
    WaitForPerObjectLights(results);
    // One-frame requests are new objects every frame, and other kinds of
    // renderer may answer from state the version does not follow.
    m_Nodes.resize_uninitialized(0);
    for (const VisibleNode& node : results.nodes)
    {
        if (node.renderer == nullptr || node.renderer->GetRendererType() != kRendererMesh)
            return;
        m_Nodes.push_back(NodeKey{node.renderer, node.lodFade, node.hasOffscreenLights});
    }
    const RenderLoopContext& context = loop.context;
    m_Version = version;
    m_RenderingPath = renderingPath;
    m_Replacement = results.shaderReplaceData.replacementShader;
    m_ReplacementTag = results.shaderReplaceData.replacementTagID;
    m_WorldToCamera = context.worldToCamera;
    m_CameraPosition = context.cameraPosition;
    m_SortByViewDepth = context.sortByViewDepth;
    m_Settings = settings;
    m_NodesBase = results.nodes.data();

    const ActiveLights& active = results.activeLights;
    m_ActiveLights.lights.assign(active.lights.begin(), active.lights.end());
    m_ActiveLights.hasMainLight = active.hasMainLight;
    m_ActiveLights.hasDirShadowLights = active.hasDirShadowLights;
    m_ActiveLights.numDirLights = active.numDirLights;
    m_ActiveLights.numOnscreenSpotLights = active.numOnscreenSpotLights;
    m_ActiveLights.numOnscreenPointLights = active.numOnscreenPointLights;
    m_ActiveLights.numOffscreenSpotLights = active.numOffscreenSpotLights;
    m_ActiveLights.numOffscreenPointLights = active.numOffscreenPointLights;
    m_LightsBase = active.lights.data();
    m_LightStates.resize_uninitialized(0);
    for (const ActiveLight& a : active.lights)
    {
        if (a.light == nullptr)
            return;
        const Light& light = *a.light;
        m_LightStates.push_back(LightState{&light, light.GetFinalColor(), light.GetWorldToLocalMatrix(),
                                           light.GetWorldPosition(), light.GetRange(), light.GetType(),
                                           light.GetCotanHalfSpotAngle(), light.GetRenderMode()});
    }
    m_CulledLights.assign(results.culledLights.begin(), results.culledLights.end());
    m_LightOffsets.assign(results.perObjectLightOffsets.begin(), results.perObjectLightOffsets.end());
    m_Valid = true;
}
