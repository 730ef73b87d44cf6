#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettingsInterface.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/PerObjectLightCulling.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Camera/RenderLoops/BasicShaderRenderState.h"
#include "Runtime/Camera/RenderLoops/LightShadowMap.h"
#include "Runtime/Camera/RenderLoops/LoopDrawing.h"
#include "Runtime/Camera/RenderLoops/ObjectLightmaps.h"
#include "Runtime/Camera/RenderLoops/RenderLoopFrameCache.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSorting.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

void BasicShaderRenderState::Init(const RenderObjectData& o)
{
    material = o.material;
    shader = o.shader;
    const MaterialPropertyBlock* block = o.visibleNode->renderer->GetPropertyBlock();
    propertyHash = block != nullptr ? block->GetHash() : 0u;
    // Sign-extended from the 15-bit field.
    subShaderIndex = o.subShaderIndex == kSubShaderNotChosen ? -1 : int(o.subShaderIndex);
    mirrored = o.mirroredTransform;
    lodFade = o.visibleNode->lodFade;
    lightmapIndices = o.lightmapIndices;
}

namespace
{
struct ForwardShaderRenderState
{
    BasicShaderRenderState basic;
    int passType = 12;
    int passIndex = -1;
    const ForwardLightsBlock* lights = nullptr;
    int receiveShadows = -1;
};

bool SameLights(const ForwardLightsBlock& a, const ForwardLightsBlock& b)
{
    if (a.mainLight != b.mainLight || a.addLightCount != b.addLightCount ||
        a.vertexLightCount != b.vertexLightCount)
        return false;
    if (std::fabs(a.lastAddLightFade - b.lastAddLightFade) > 0.000001f ||
        std::fabs(a.lastVertexLightFade - b.lastVertexLightFade) > 0.000001f)
        return false;
    const int count = a.addLightCount + a.vertexLightCount;
    return std::memcmp(a.GetLights(), b.GetLights(), sizeof(const ActiveLight*) * size_t(count)) == 0;
}

bool StatesEqual(const ForwardShaderRenderState& a, const ForwardShaderRenderState& b)
{
    if (&a == &b)
        return true;
    if (IsDifferent(a.basic, b.basic) || a.lights == nullptr || b.lights == nullptr)
        return false;
    return SameLights(*a.lights, *b.lights) && a.passType == b.passType && a.passIndex == b.passIndex &&
           a.receiveShadows == b.receiveShadows;
}

// Field by field: the block has padding.
bool SameBlockContent(const ForwardLightsBlock& u, const ForwardLightsBlock& v)
{
    const int lightCount = u.addLightCount + u.vertexLightCount;
    return u.mainLight == v.mainLight && u.addLightCount == v.addLightCount &&
           u.vertexLightCount == v.vertexLightCount &&
           std::memcmp(&u.lastAddLightFade, &v.lastAddLightFade, sizeof(float)) == 0 &&
           std::memcmp(&u.lastVertexLightFade, &v.lastVertexLightFade, sizeof(float)) == 0 &&
           std::memcmp(u.sh.sh, v.sh.sh, sizeof(u.sh.sh)) == 0 &&
           std::memcmp(u.GetLights(), v.GetLights(), sizeof(const ActiveLight*) * size_t(lightCount)) == 0;
}

// What JoinsAfter reads of an object's node and renderer, which stays while
// a stage is kept: the LOD fade's bits, the renderer's type, whether it
// allows batching, has a property block of its own, samples reflection
// probes and has a probe anchor.
constexpr uint64_t kBatchingFact = 1ull << 40;
constexpr uint64_t kOwnBlockFact = 1ull << 41;
constexpr uint64_t kReflectionFact = 1ull << 42;
constexpr uint64_t kAnchorFact = 1ull << 43;

uint64_t JoinFactsOf(const RenderObjectData& o)
{
    const VisibleNode& node = *o.visibleNode;
    const BaseRenderer& renderer = *node.renderer;
    uint32_t fade = 0;
    std::memcpy(&fade, &node.lodFade, sizeof fade);
    uint64_t facts = uint64_t(fade) | uint64_t(renderer.GetRendererType()) << 32;
    if (renderer.AllowsBatching())
        facts |= kBatchingFact;
    if (renderer.GetPropertyBlock() != nullptr)
        facts |= kOwnBlockFact;
    if (renderer.GetReflectionProbeUsage() > kReflectionProbesOff)
        facts |= kReflectionFact;
    if (!renderer.GetProbeAnchor().IsNull())
        facts |= kAnchorFact;
    return facts;
}

// Each object's block class: objects of one class hold blocks alike. An
// object whose block is alike none of the first few classes found gets one
// of its own (kOwnBlockClass and its index), as does an object whose block
// is made again.
constexpr uint32_t kOwnBlockClass = 0x80000000u;
constexpr size_t kSharedBlockClasses = 8;
constexpr uint32_t kOwnJoinClass = 0x80000000u;
constexpr size_t kSharedJoinClasses = 8;

// Whether a pass of object j joins the batch after a pass of object i, as
// far as the two objects go: the same state, lights, built-in values and
// batch. With byContent, blocks of two classes may still be found alike by
// what they hold; without, only a shared class counts.
bool ObjectsJoin(const ForwardStageCache& stage, const RenderObjectDataContainer& objects, size_t i, size_t j,
                 bool byContent)
{
    const RenderObjectData& x = objects[i];
    const RenderObjectData& y = objects[j];
    if (x.material != y.material || x.shader != y.shader || x.queue != y.queue ||
        x.subShaderIndex != y.subShaderIndex || x.mirroredTransform != y.mirroredTransform ||
        x.lightmapIndices != y.lightmapIndices || x.staticBatchIndex != y.staticBatchIndex)
        return false;
    const uint64_t facts = stage.joinFacts[i];
    if (facts != stage.joinFacts[j] || (facts & kOwnBlockFact) != 0)
        return false;
    const uint32_t first = stage.objectLights[i];
    const uint32_t second = stage.objectLights[j];
    if (first == kNoForwardLightsBlock || second == kNoForwardLightsBlock)
        return false;
    if (stage.blockClasses[i] == stage.blockClasses[j])
        return byContent || (stage.blockClasses[i] & kOwnBlockClass) == 0;
    return byContent && SameBlockContent(GetForwardLightsBlock(stage.lightBlocks, first),
                                         GetForwardLightsBlock(stage.lightBlocks, second));
}

// Whether pass b, drawn right after pass a, joins the batch a leaves with
// nothing set up or drawn first, whatever a's own drawing does: b joined
// after its predecessor when it was drawn, a collects its object, and the
// two objects join (read as one word each when they share a join class).
bool JoinsAfter(const ForwardStageCache& stage, const RenderObjectDataContainer& objects, const RenderPassData& a,
                const RenderPassData& b)
{
    constexpr uint32_t kAppends = kPassJoinsBit | kPassAppendsBit;
    // The pass index, light mode and whether the object has several passes.
    constexpr uint32_t kPassKey = 0xFFFFu | kPassMultiBit;
    if ((b.passData & kAppends) != kAppends ||
        ((a.passData & kAppends) != kAppends && (a.passData & kPassCollectsBit) == 0) ||
        (a.passData & kPassKey) != (b.passData & kPassKey) || PassTypeOf(a.passData) == Vendra::kLightModeForwardAdd)
        return false;
    const uint32_t joins = stage.joinClasses[size_t(a.objectIndex)];
    if (joins == stage.joinClasses[size_t(b.objectIndex)] && (joins & kOwnJoinClass) == 0)
        return true;
    return ObjectsJoin(stage, objects, size_t(a.objectIndex), size_t(b.objectIndex), true);
}

void FindBlockClasses(ForwardStageCache& stage, size_t count)
{
    stage.blockClasses.resize_uninitialized(uint32_t(count));
    uint32_t shared[kSharedBlockClasses];
    size_t sharedCount = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t offset = stage.objectLights[i];
        uint32_t found = kOwnBlockClass | uint32_t(i);
        if (offset != kNoForwardLightsBlock)
        {
            const ForwardLightsBlock& block = GetForwardLightsBlock(stage.lightBlocks, offset);
            for (size_t c = 0; c < sharedCount && (found & kOwnBlockClass) != 0; ++c)
                if (SameBlockContent(block, GetForwardLightsBlock(stage.lightBlocks, stage.objectLights[shared[c]])))
                    found = shared[c];
            if ((found & kOwnBlockClass) != 0 && sharedCount < kSharedBlockClasses)
                found = shared[sharedCount++] = uint32_t(i);
        }
        stage.blockClasses[i] = found;
    }
}

// Each object's join class: objects of one class join after one another
// (ObjectsJoin without reading block contents). An object alike none of the
// first few classes found gets one of its own (kOwnJoinClass and its index),
// as does an object whose block is made again; JoinsAfter reads those in full.
void FindJoinClasses(ForwardStageCache& stage, const RenderObjectDataContainer& objects, size_t count)
{
    stage.joinClasses.resize_uninitialized(uint32_t(count));
    uint32_t shared[kSharedJoinClasses];
    size_t sharedCount = 0;
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t found = kOwnJoinClass | uint32_t(i);
        for (size_t c = 0; c < sharedCount && (found & kOwnJoinClass) != 0; ++c)
            if (ObjectsJoin(stage, objects, shared[c], i, false))
                found = uint32_t(c);
        if ((found & kOwnJoinClass) != 0 && sharedCount < kSharedJoinClasses &&
            ObjectsJoin(stage, objects, i, i, false))
        {
            shared[sharedCount] = uint32_t(i);
            found = uint32_t(sharedCount++);
        }
        stage.joinClasses[i] = found;
    }
}

// The light block of the object of node, appended to blocks; its offset.
uint32_t FindObjectLights(const CullResults& results, bool hasPerObjectLists, const VisibleNode& node,
                          const ActiveLights& lights, const FindForwardLightsParams& params, ForwardLightsBuffer& blocks)
{
    const CulledLight* culled = nullptr;
    int culledCount = 0;
    if (hasPerObjectLists)
        PerObjectLightsOf(results, node, culled, culledCount);
    return uint32_t(LightManager::FindForwardLightsForObject(blocks, culled, culledCount, lights, node, params));
}

FindForwardLightsParams CollectParams(const ForwardCollectSettings& settings)
{
    FindForwardLightsParams params;
    params.pixelLightCount = settings.pixelLightCount;
    params.ambientSH = settings.ambientSH;
    return params;
}

class ForwardShaderRenderLoop
{
public:
    // With a stage of the camera's frame cache, the loop collects into it (or
    // draws what it holds, when marked for reuse); without, into its own.
    ForwardShaderRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, ForwardStageCache* stage)
        : m_Context(context), m_Objects(objects), m_Stage(stage != nullptr ? *stage : m_Own.emplace(kMemTempAlloc)),
          m_ObjectLights(m_Stage.objectLights), m_LightBlocks(m_Stage.lightBlocks), m_Passes(m_Stage.passes)
    {
    }

    bool HasCollected() const { return m_Stage.reuse; }
    void Collect(bool opaque, const ActiveLights& lights);
    void PerformRendering(bool opaque, bool disableDynamicBatching, bool linearLighting, bool clearFirst);

private:
    const ForwardLightsBlock& BlockOf(int objectIndex) const
    {
        return GetForwardLightsBlock(m_LightBlocks, m_ObjectLights[objectIndex]);
    }
    void NoteShadowReceiver(const ForwardLightsBlock& block, const AABB& bounds, bool allLights);
    void PutAdditionalShadowLight(const AABB& bounds, const ActiveLight& light);
    bool RenderShadows(Vendra::ShaderPassContext& passContext);
    const LightShadowMap* FindShadowMap(const ActiveLight* light) const;
    // Sets up the light's shadow for a pass; false when it has none.
    bool ApplyShadow(const ActiveLight* light, bool soft, Vendra::ShaderPassContext& passContext) const;
    void ReleaseShadowMaps();

    RenderLoopContext& m_Context;
    RenderObjectDataContainer& m_Objects;
    // Made only without a camera's stage: a frame drawn again from its stage
    // makes and frees none of its arrays.
    std::optional<ForwardStageCache> m_Own;
    ForwardStageCache& m_Stage;
    dynamic_array<uint32_t>& m_ObjectLights;
    ForwardLightsBuffer& m_LightBlocks;
    dynamic_array<RenderPassData>& m_Passes;
    bool m_ShadowsAllowed = false;
    float m_ShadowDistance = 0.0f;
    LightShadowMap m_MainShadow;
    dynamic_array<LightShadowMap> m_AdditionalShadows{kMemTempAlloc};
    ShadowFadeRange m_Fade;
};

void ForwardShaderRenderLoop::NoteShadowReceiver(const ForwardLightsBlock& block, const AABB& bounds, bool allLights)
{
    const ActiveLight* main = block.mainLight;
    if (main != nullptr && CastsShadows(*main))
    {
        // The first shadowed main light met is the main shadow light.
        if (m_MainShadow.light == nullptr)
            m_MainShadow.light = main;
        if (main == m_MainShadow.light)
            GrowReceivers(m_MainShadow.receivers, bounds);
        else
            PutAdditionalShadowLight(bounds, *main);
    }
    if (!allLights)
        return;
    const ActiveLight* const* add = block.GetLights();
    for (int j = 0; j < block.addLightCount; ++j)
        if (CastsShadows(*add[j]) && add[j]->insideShadowRange && add[j] != m_MainShadow.light)
            PutAdditionalShadowLight(bounds, *add[j]);
}

void ForwardShaderRenderLoop::PutAdditionalShadowLight(const AABB& bounds, const ActiveLight& light)
{
    for (LightShadowMap& map : m_AdditionalShadows)
        if (map.light == &light)
        {
            GrowReceivers(map.receivers, bounds);
            return;
        }
    if (light.lightType != Light::kDirectional)
    {
        // A light whose whole range lies beyond the shadow distance throws no shadow into it.
        const Matrix4x4f& view = m_Context.worldToCamera;
        const Vector3f& p = light.position;
        const float depth =
            -(view.Get(2, 0) * p.x + view.Get(2, 1) * p.y + view.Get(2, 2) * p.z + view.Get(2, 3)) - light.range;
        if (depth > m_ShadowDistance)
            return;
    }
    LightShadowMap& map = m_AdditionalShadows.push_back_construct();
    map.light = &light;
    GrowReceivers(map.receivers, bounds);
}

const LightShadowMap* ForwardShaderRenderLoop::FindShadowMap(const ActiveLight* light) const
{
    if (light == nullptr)
        return nullptr;
    if (light == m_MainShadow.light)
        return m_MainShadow.texture != nullptr ? &m_MainShadow : nullptr;
    for (const LightShadowMap& map : m_AdditionalShadows)
        if (map.light == light && map.texture != nullptr)
            return &map;
    return nullptr;
}

bool ForwardShaderRenderLoop::ApplyShadow(const ActiveLight* light, bool soft,
                                          Vendra::ShaderPassContext& passContext) const
{
    if (light == nullptr || !CastsShadows(*light))
        return false;
    const LightShadowMap* map = FindShadowMap(light);
    if (map == nullptr)
        return false;
    SetLightShadowProps(*m_Context.camera, *map, m_Fade, false, passContext);
    SetShadowsKeywords(passContext, light->lightType, light->light->GetShadows().m_Type, map->screenSpace, soft);
    return true;
}

bool ForwardShaderRenderLoop::RenderShadows(Vendra::ShaderPassContext& passContext)
{
    if (!m_ShadowsAllowed)
        return false;
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *m_Context.camera;
    Vector4f centerAndType;
    CalculateLightShadowCenterAndType(camera, centerAndType, m_Fade.distance, m_Fade.range);
    static const int fadeCenter = FindBuiltinVectorParam("ludra_ShadowFadeCenterAndType");
    if (fadeCenter >= 0)
        device.GetBuiltinParamValues().SetVectorParam(fadeCenter, centerAndType);
    if (m_MainShadow.light == nullptr && m_AdditionalShadows.empty())
        return false;
    ShadowCameraData data;
    static_cast<ShadowCullData&>(data) = *m_Context.shadowCullData;
    const bool soft = GetSoftShadowsEnabled();
    const ILightmapSettings* lightmaps = GetILightmapSettings();
    const bool dual = lightmaps != nullptr && lightmaps->GetUseDualLightmapsInForward();
    if (m_MainShadow.light != nullptr)
    {
        RenderLightShadowMap(m_Context, m_MainShadow, data, m_MainShadow.light->light->GetShadows().m_Type, soft,
                             m_Fade, dual, true, passContext);
        // No map: as if there were no main shadow light.
        if (m_MainShadow.texture == nullptr)
            m_MainShadow.light = nullptr;
    }
    for (LightShadowMap& map : m_AdditionalShadows)
        RenderLightShadowMap(m_Context, map, data, map.light->light->GetShadows().m_Type, soft, m_Fade, dual, true,
                             passContext);
    // The maps were drawn into their own targets.
    camera.SetupRender(passContext, Camera::kRenderSetTarget);
    SetNoShadowsKeywords(passContext);
    return true;
}

void ForwardShaderRenderLoop::ReleaseShadowMaps()
{
    ReleaseLightShadowMap(m_MainShadow);
    for (LightShadowMap& map : m_AdditionalShadows)
        ReleaseLightShadowMap(map);
}

void ForwardShaderRenderLoop::Collect(bool opaque, const ActiveLights& lights)
{
    const ForwardCollectSettings settings = GetForwardCollectSettings();
    const bool rgbm = settings.rgbm;
    const size_t count = m_Objects.size();
    m_ObjectLights.resize_uninitialized(0);
    m_ObjectLights.resize_initialized(count, kNoForwardLightsBlock);
    m_Stage.objectFlags.resize_uninitialized(uint32_t(count));
    m_LightBlocks.resize_uninitialized(0);
    m_LightBlocks.reserve(count * 140);
    m_Passes.resize_uninitialized(0);
    m_Passes.reserve(count);
    m_Stage.merge.Forget();
    m_Stage.joinFacts.resize_uninitialized(0);
    m_Stage.blockClasses.resize_uninitialized(0);
    const uint32_t options = settings.renderOptions;

    FindForwardLightsParams params = CollectParams(settings);
    const uint8_t dual = settings.dualLightmaps ? kForwardLightsDualLightmaps : 0;

    CullResults& results = *m_Context.cullResults;
    const bool hasPerObjectLists = WaitForPerObjectLights(results);
    m_ShadowsAllowed = opaque && m_Context.camera != nullptr && m_Context.shadowCullData != nullptr &&
                       m_Context.camera->CalculateCanDoShadows();
    const QualitySettings* quality = GetQualitySettingsPtr();
    m_ShadowDistance = quality != nullptr ? quality->GetShadowDistanceForRendering() : 0.0f;

    for (size_t i = 0; i < count; ++i)
    {
        RenderObjectData& o = m_Objects[i];
        const Vendra::IntShader* runtime = o.shader != nullptr ? o.shader->GetIntShader() : nullptr;
        if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
            continue;
        const bool lightmapped = o.GetStaticLightmapIndex() < 0xFFFE;
        bool vertexLit = false;
        int sub = o.GetSubShaderIndex();
        if (sub < 0)
        {
            sub = runtime->GetPathSubShader(2);
            if (sub < 0)
            {
                sub = runtime->GetPathSubShader(lightmapped ? 1 : 0);
                vertexLit = true;
            }
            if (sub < 0)
                continue;
            o.subShaderIndex = uint16_t(sub);
        }
        const Vendra::SubShader& subShader = runtime->GetSubShader(sub);

        params.flags = dual;
        if (lightmapped)
            params.flags |= kForwardLightsLightmapped;
        if (vertexLit)
            params.flags |= kForwardLightsVertexLitOnly;
        else if (!subShader.HasForwardAddPass())
            params.flags |= kForwardLightsNoAddPass;
        m_Stage.objectFlags[i] = params.flags;
        m_ObjectLights[i] = FindObjectLights(results, hasPerObjectLists, *o.visibleNode, lights, params, m_LightBlocks);
        const VisibleNode& receiver = *o.visibleNode;
        if (m_ShadowsAllowed && receiver.renderer->GetReceiveShadows() &&
            IsObjectWithinShadowRange(*m_Context.shadowCullData, receiver.worldAABB))
            NoteShadowReceiver(BlockOf(int(i)), receiver.worldAABB, subShader.SupportsFullForwardShadows());
        const bool hasAdditional = BlockOf(int(i)).addLightCount > 0;
        AppendForwardPasses(int(i), subShader, options, lightmapped, rgbm, vertexLit, hasAdditional, m_Passes);
    }
    SortForwardPassesNotingKeys(m_Objects, m_Passes, opaque, m_Stage.keyCommon);
}

void ForwardShaderRenderLoop::PerformRendering(bool opaque, bool disableDynamicBatching, bool linearLighting,
                                               bool clearFirst)
{
    GfxDevice& device = GetGfxDevice();
    Vendra::ShaderPassContext& passContext = Vendra::GetSharedPassContext();
    SetNoShadowsKeywords(passContext);
    const bool scissorWasOn = device.IsScissorEnabled();
    const RectT<int> scissor = device.GetScissorRect();
    const bool soft = GetSoftShadowsEnabled();
    const bool hasShadows = RenderShadows(passContext);

    const ILightmapSettings* lightmaps = GetILightmapSettings();
    SetupLightmaps(lightmaps, device);
    BeginLoopPasses(m_Context, opaque, linearLighting, clearFirst, true);
    LoopDrawing drawing(m_Context);
    BatchRenderer& batch = drawing.GetBatch();
    // Drawn again, the batch mostly reads the kept instances where they lie.
    if (!m_Stage.reuse)
        batch.ReserveInstances(m_Passes.size());
    SHConstantCache shCache(batch);
    ReflectionProbeCache reflections(batch);
    LightmapSTCache lightmapST(batch);
    const ReflectionProbes* probes = GetReflectionProbesPtr();
    const ReflectionSample defaultSample = probes != nullptr ? probes->GetDefaultSample() : ReflectionSample();
    ReflectionSample sample;
    ForwardShaderRenderState current;
    const ChannelAssigns* channels = nullptr;

    // Drawing passes collected in an earlier frame, a pass that then only
    // joined the batch joins it again: every other step would do nothing. A
    // run of passes that appended their object goes in as the instances kept:
    // in pass order while no pass moved since they were laid out so, else
    // those kept per object, read through the passes' object indices.
    const bool replay = m_Stage.reuse;
    dynamic_array<BatchInstanceData>& byObject = m_Stage.instances;
    dynamic_array<BatchInstanceData>& byPass = m_Stage.passInstances;
    static_assert(sizeof(RenderPassData) == 2 * sizeof(int32_t) && offsetof(RenderPassData, objectIndex) == 0);
    constexpr size_t kPassStride = sizeof(RenderPassData) / sizeof(int32_t);
    dynamic_array<uint64_t>& checkedByPass = m_Stage.passChecked;
    const uint64_t version = GetRenderStateVersion();
    // Laid out anew, no pass instance is known to continue a run.
    auto forgetChecks = [&](size_t passes) {
        checkedByPass.resize_uninitialized(uint32_t(passes + 1));
        std::fill(checkedByPass.begin(), checkedByPass.end(), uint64_t(0));
        m_Stage.passCheckedAt = version;
    };
    if (!replay)
    {
        byObject.resize_uninitialized(m_Objects.size());
        byPass.resize_uninitialized(m_Passes.size());
        forgetChecks(m_Passes.size());
        m_Stage.passInstancesInOrder = true;
    }
    const bool inPassOrder = m_Stage.passInstancesInOrder;
    const bool passesMoved = m_Stage.passesMoved;
    m_Stage.passesMoved = false;
    BatchInstanceData* const kept = inPassOrder ? byPass.data() : byObject.data();
    const int32_t* const order = inPassOrder || m_Passes.empty() ? nullptr : &m_Passes[0].objectIndex;
    uint64_t* const checked =
        inPassOrder ? (checkedByPass.size() == byPass.size() + 1 && m_Stage.passCheckedAt == version
                           ? checkedByPass.data()
                           : nullptr)
                    : (m_Stage.objectChecksUsable && m_Stage.objectChecked.size() == m_Objects.size() &&
                               m_Stage.objectCheckedAt == version
                           ? m_Stage.objectChecked.data()
                           : nullptr);
    if (replay && m_Stage.runsStale)
        FindAppendingRuns(m_Passes, m_Stage.runEnds);
    m_Stage.runsStale = false;
    constexpr uint32_t kAppends = kPassJoinsBit | kPassAppendsBit;
    const size_t passCount = m_Passes.size();
    bool redone = false;
    for (size_t p = 0; p < passCount; ++p)
    {
        RenderPassData& pass = m_Passes[p];
        if (replay && (pass.passData & (kAppends | kPassRedoBit)) == kAppends)
        {
            // The run's objects and nodes are not even read: the kept
            // instances are theirs, and follow the one the pass before
            // collected when it did.
            const size_t end = m_Stage.runEnds[p];
            const size_t before = p > 0 && (m_Passes[p - 1].passData & kPassCollectsBit) != 0 ? 1 : 0;
            batch.AppendKeptInstances(kept, order, kPassStride, p, end - p, before, checked);
            p = end - 1;
            continue;
        }
        const RenderObjectData& o = m_Objects[pass.objectIndex];
        VisibleNode& node = *o.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        if (replay)
            batch.SetKeptSlot(kept, order, kPassStride, p, checked);
        // A pass to redo is drawn, and kept, as in a frame built anew.
        const bool record = !replay || (pass.passData & kPassRedoBit) != 0;
        pass.passData &= ~kPassRedoBit;
        redone = redone || record;
        if (!record && (pass.passData & kPassJoinsBit) != 0)
        {
            batch.Add(&renderer, node, o.subsetIndex, channels);
            continue;
        }
        bool acted = drawing.EnterQueue(o.queue);
        const ForwardLightsBlock& lights = BlockOf(pass.objectIndex);
        ForwardShaderRenderState state;
        state.basic.Init(o);
        state.passType = PassTypeOf(pass.passData);
        state.passIndex = PassIndexOf(pass.passData);
        state.lights = &lights;
        const bool receive = hasShadows && renderer.GetReceiveShadows() &&
                             IsObjectWithinShadowRange(*m_Context.shadowCullData, node.worldAABB);
        state.receiveShadows = receive ? 1 : 0;
        const bool noBatch = o.staticBatchIndex == 0 && (disableDynamicBatching || (pass.passData & kPassMultiBit) != 0);

        const bool stateChanged = state.passType == Vendra::kLightModeForwardAdd || !StatesEqual(state, current);
        acted = drawing.PrepareState(stateChanged, noBatch, o) || acted;
        if (stateChanged)
            current = state;

        acted = lightmapST.Apply(renderer, o.staticBatchIndex) || acted;
        if (state.passType == Vendra::kLightModeForwardBase)
            acted = shCache.Apply(lights.sh) || acted;
        else
            acted = shCache.ApplyZero() || acted;
        GetReflectionSample(renderer, node.worldAABB, defaultSample, &sample);
        acted = reflections.Apply(sample) || acted;
        pass.passData = acted ? pass.passData & ~(kPassJoinsBit | kPassAppendsBit)
                              : (pass.passData | kPassJoinsBit) & ~kPassAppendsBit;

        const int sub = o.GetSubShaderIndex();
        if (state.passType == Vendra::kLightModeForwardAdd)
        {
            const ActiveLight* const* add = lights.GetLights();
            for (int j = 0; j < lights.addLightCount; ++j)
            {
                const float fade = j == lights.addLightCount - 1 ? lights.lastAddLightFade : 1.0f;
                LightManager::SetupForwardAddLight(*add[j]->light, fade);
                // A local light only reaches its part of the screen.
                const bool local = add[j]->lightType != Light::kDirectional;
                if (local)
                    SetLightScissorRect(add[j]->screenRect, m_Context.cameraRenderRect, false, device);
                const bool shadowed = receive && ApplyShadow(add[j], soft, passContext);
                if (const ChannelAssigns* addChannels =
                        o.material->SetPassWithShader(state.passIndex, o.shader, passContext, sub))
                    batch.RenderSingle(&renderer, node, o.subsetIndex, addChannels);
                if (shadowed)
                    SetNoShadowsKeywords(passContext);
                if (local)
                    ClearScissorRect(scissorWasOn, scissor, device);
            }
            channels = nullptr;
            continue;
        }
        if (stateChanged)
        {
            switch (state.passType)
            {
                case Vendra::kLightModeVertex:
                case Vendra::kLightModeVertexLM:
                case Vendra::kLightModeVertexLMRGBM:
                    device.SetWorldMatrix(Matrix4x4f::identity);
                    SetupObjectLightmaps(lightmaps, o.lightmapIndices, passContext.keywords);
                    LightManager::SetupVertexLights(lights.vertexLightCount, lights.GetVertexLights());
                    break;
                case Vendra::kLightModeForwardBase:
                    device.SetWorldMatrix(Matrix4x4f::identity);
                    LightManager::SetupForwardBaseLights(lights);
                    SetupObjectLightmaps(lightmaps, o.lightmapIndices, passContext.keywords);
                    if (receive)
                        ApplyShadow(lights.mainLight, soft, passContext);
                    break;
                case Vendra::kLightModeAlways:
                    device.DisableLights(0);
                    SetupObjectLightmaps(lightmaps, o.lightmapIndices, passContext.keywords);
                    break;
                default:
                    device.DisableLights(0);
                    break;
            }
            channels = o.material->SetPassWithShader(state.passIndex, o.shader, passContext, sub);
        }
        bool joined = false, collected = false;
        if (channels != nullptr)
        {
            joined = batch.Add(&renderer, node, o.subsetIndex, channels);
            collected = batch.LastAddCollected();
        }
        if (record)
        {
            if (!acted && joined)
                pass.passData |= kPassAppendsBit;
            // A pass that starts a batch (the batch holds its object alone)
            // keeps its instance too, so a run after it can be read in place.
            const bool starts = collected && batch.GetInstanceCount() == 1;
            pass.passData = starts ? pass.passData | kPassCollectsBit : pass.passData & ~kPassCollectsBit;
            if (collected)
            {
                const BatchInstanceData& last = batch.GetLastInstance();
                byObject[size_t(pass.objectIndex)] = last;
                if (inPassOrder)
                {
                    byPass[p] = last;
                    if (checked != nullptr)
                        checked[p] = checked[p + 1] = 0;
                }
                else if (checked != nullptr)
                {
                    checked[pass.objectIndex] = 0;
                    if (p + 1 < passCount)
                        checked[m_Passes[p + 1].objectIndex] = 0;
                }
            }
        }
        if (state.passType == Vendra::kLightModeForwardBase)
            SetNoShadowsKeywords(passContext);
    }
    m_Stage.runsStale = redone;
    batch.Flush();
    // A frame drawn again with no pass moved lays the instances out in pass
    // order again, for the frames after it to read as they lie.
    if (replay && !passesMoved && !inPassOrder)
    {
        byPass.resize_uninitialized(uint32_t(passCount));
        for (size_t p = 0; p < passCount; ++p)
            byPass[p] = byObject[size_t(m_Passes[p].objectIndex)];
        forgetChecks(passCount);
        m_Stage.passInstancesInOrder = true;
    }
    SetNoShadowsKeywords(passContext);
    ClearScissorRect(scissorWasOn, scissor, device);
    ReleaseShadowMaps();

    drawing.FinishRenderables();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(m_Context.worldToCamera);
    EndLoopPasses(m_Context, opaque);
}
}  // namespace

namespace
{
constexpr uint32_t kRunMask = kPassJoinsBit | kPassAppendsBit | kPassRedoBit;
constexpr uint32_t kRunAppends = kPassJoinsBit | kPassAppendsBit;

// Bit i: pass base + i appends, for the (at most 64) passes from base; the
// bits past the last pass are clear.
uint64_t AppendingBits(const RenderPassData* passes, uint32_t base, uint32_t count)
{
    const uint32_t end = std::min(count, base + 64);
    uint64_t bits = 0;
    uint32_t q = base;
#if defined(__SSE2__)
    static_assert(sizeof(RenderPassData) == 8 && offsetof(RenderPassData, passData) == 4,
                  "four passes are read as two 16-byte loads, their pass words in the odd lanes");
    const __m128i mask = _mm_set1_epi32(int32_t(kRunMask));
    const __m128i appends = _mm_set1_epi32(int32_t(kRunAppends));
    for (; q + 4 <= end; q += 4)
    {
        const __m128 a = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(passes + q)));
        const __m128 b = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(passes + q + 2)));
        const __m128i words = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128i hit = _mm_cmpeq_epi32(_mm_and_si128(words, mask), appends);
        bits |= uint64_t(uint32_t(_mm_movemask_ps(_mm_castsi128_ps(hit)))) << (q - base);
    }
#endif
    for (; q < end; ++q)
        bits |= uint64_t((passes[q].passData & kRunMask) == kRunAppends) << (q - base);
    return bits;
}
}  // namespace

void FindAppendingRuns(const dynamic_array<RenderPassData>& passes, dynamic_array<uint32_t>& runEnds)
{
    const uint32_t count = passes.size();
    runEnds.resize_uninitialized(count);
    // Sixty-four passes a word, a bit each; a run is a stretch of set bits,
    // told by its first and the clear bit after it. A run still open at a
    // word's end goes on into the next.
    bool open = false;
    uint32_t openedAt = 0;
    for (uint32_t base = 0; base < count; base += 64)
    {
        uint64_t bits = AppendingBits(passes.data(), base, count);
        if (open)
        {
            if (bits == ~uint64_t(0))
                continue;
            const uint32_t clear = uint32_t(std::countr_zero(~bits));
            runEnds[openedAt] = base + clear;
            open = false;
            bits &= ~uint64_t(0) << clear;
        }
        while (bits != 0)
        {
            const uint32_t first = uint32_t(std::countr_zero(bits));
            const uint64_t after = ~bits & (~uint64_t(0) << first);
            if (after == 0)
            {
                open = true;
                openedAt = base + first;
                break;
            }
            const uint32_t clear = uint32_t(std::countr_zero(after));
            runEnds[base + first] = base + clear;
            bits &= ~uint64_t(0) << clear;
        }
    }
    if (open)
        runEnds[openedAt] = count;
}

void DoForwardShaderRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, bool opaque,
                               bool disableDynamicBatching, const ActiveLights& lights, bool linearLighting,
                               bool clearFirst)
{
    ForwardShaderRenderLoop loop(context, objects, context.forwardStage);
    if (!loop.HasCollected())
        loop.Collect(opaque, lights);
    loop.PerformRendering(opaque, disableDynamicBatching, linearLighting, clearFirst);
}

bool RedoForwardStageMoves(ForwardStageCache& stage, RenderObjectDataContainer& objects, const uint8_t* moved,
                           const int32_t* movedObjects, size_t movedCount, bool opaque, const ActiveLights& lights,
                           CullResults& results, const ForwardCollectSettings& settings)
{
    const size_t count = objects.size();
    if (stage.objectLights.size() != count || stage.objectFlags.size() != count || stage.instances.size() != count)
        return false;
    const bool hasPerObjectLists = WaitForPerObjectLights(results);
    FindForwardLightsParams params = CollectParams(settings);
    ForwardLightsBuffer scratch(kMemTempAlloc);
    bool any = false;
    // Only objects with a light block have passes.
    size_t withPasses = 0;
    for (size_t m = 0; m < movedCount; ++m)
    {
        const size_t i = size_t(movedObjects[m]);
        const uint32_t offset = stage.objectLights[i];
        if (offset == kNoForwardLightsBlock)
            continue;
        any = true;
        ++withPasses;
        const VisibleNode& node = *objects[i].visibleNode;
        if (LightManager::ForwardLightsIgnorePosition(lights, *node.renderer))
            continue;
        // The passes follow from the additional lights: the block may change
        // what it holds, never its size or that count.
        params.flags = stage.objectFlags[i];
        scratch.resize_uninitialized(0);
        FindObjectLights(results, hasPerObjectLists, node, lights, params, scratch);
        const ForwardLightsBlock& made = GetForwardLightsBlock(scratch, 0);
        ForwardLightsBlock& kept =
            const_cast<ForwardLightsBlock&>(GetForwardLightsBlock(stage.lightBlocks, offset));
        const size_t size = sizeof(ForwardLightsBlock) +
                            sizeof(const ActiveLight*) * size_t(kept.addLightCount + kept.vertexLightCount);
        if (made.addLightCount != kept.addLightCount || made.vertexLightCount != kept.vertexLightCount ||
            scratch.size() < size || offset + size > stage.lightBlocks.size())
            return false;
        std::memcpy(&kept, &made, size);
        if (stage.blockClasses.size() == count)
            stage.blockClasses[i] = kOwnBlockClass | uint32_t(i);
        if (stage.joinClasses.size() == count)
            stage.joinClasses[i] = kOwnJoinClass | uint32_t(i);
    }
    if (!any)
        return true;
    if (stage.joinFacts.size() != count)
    {
        stage.joinFacts.resize_uninitialized(uint32_t(count));
        for (size_t i = 0; i < count; ++i)
            stage.joinFacts[i] = JoinFactsOf(objects[i]);
        FindBlockClasses(stage, count);
        FindJoinClasses(stage, objects, count);
        stage.objectChecksUsable = true;
        for (const RenderPassData& pass : stage.passes)
            stage.objectChecksUsable = stage.objectChecksUsable && (pass.passData & kPassMultiBit) == 0;
    }
    if (const uint64_t version = GetRenderStateVersion();
        stage.objectChecked.size() != count || stage.objectCheckedAt != version)
    {
        stage.objectChecked.resize_uninitialized(uint32_t(count));
        std::fill(stage.objectChecked.begin(), stage.objectChecked.end(), uint64_t(0));
        stage.objectCheckedAt = version;
    }

    // The moved passes go where a sort would put them; every pass whose
    // object moved, or that now follows another pass than the one it was
    // drawn after, is drawn in full.
    // With one pass at most per object, the moved objects have at most one each.
    MergeMovedForwardPasses(objects, stage.passes, moved, opaque, stage.keyCommon, stage.merge,
                            stage.objectChecksUsable ? withPasses : SIZE_MAX);
    stage.passInstancesInOrder = false;
    stage.passesMoved = true;
    const size_t passCount = stage.passes.size();
    dynamic_array<RenderPassData>& passes = stage.sparePasses;
    passes.resize_uninitialized(uint32_t(passCount));
    dynamic_array<uint32_t>& redone = stage.redone;
    redone.resize_uninitialized(0);
    // Stretches that keep their order move in one copy (the objects' kept
    // instances stay where they are); the pass heading each follows another
    // pass than before, unless the stretch before ends where it started.
    size_t out = 0;
    size_t lastEnd = 0;
    for (const LoopPassPiece& piece : stage.merge.pieces)
    {
        if (piece.count == 0)
        {
            passes[out] = stage.passes[piece.from];
            // A mover that joins where it now is goes in with its new transform.
            const RenderObjectData& o = objects[size_t(passes[out].objectIndex)];
            const VisibleNode& node = *o.visibleNode;
            BatchInstanceData& instance = stage.instances[size_t(passes[out].objectIndex)];
            instance.xform = node.worldMatrix;
            instance.renderer = node.renderer;
            instance.subMeshIndex = o.subsetIndex;
            instance.xformType = node.transformType;
            passes[out].passData |= kPassRedoBit;
            redone.push_back(uint32_t(out));
            ++out;
            lastEnd = ~size_t(0);
            continue;
        }
        std::memcpy(passes.data() + out, stage.passes.data() + piece.from, piece.count * sizeof(RenderPassData));
        if (piece.from != lastEnd)
        {
            passes[out].passData |= kPassRedoBit;
            redone.push_back(uint32_t(out));
        }
        out += piece.count;
        lastEnd = piece.from + piece.count;
    }
    // A pass that joined the batch after the pass before it joins after its
    // new predecessor too when the two draw alike: it need not be drawn in full.
    const ReflectionProbes* probes = GetReflectionProbesPtr();
    const ReflectionSample defaultSample = probes != nullptr ? probes->GetDefaultSample() : ReflectionSample();
    const bool samplesIgnoreBounds = ReflectionSamplesIgnoreBounds();
    ReflectionSample samples[2];
    size_t sampled[2] = {~size_t(0), ~size_t(0)};
    auto sampleOf = [&](size_t p) -> const ReflectionSample& {
        const int slot = int(p & 1);
        if (sampled[slot] != p)
        {
            const RenderObjectData& o = objects[size_t(passes[p].objectIndex)];
            GetReflectionSample(*o.visibleNode->renderer, o.visibleNode->worldAABB, defaultSample, &samples[slot]);
            sampled[slot] = p;
        }
        return samples[slot];
    };
    for (uint32_t p : redone)
    {
        if (p == 0 || !JoinsAfter(stage, objects, passes[p - 1], passes[p]))
            continue;
        // Joining, the two have the same reflection usage and anchor bits.
        const bool alike = (samplesIgnoreBounds &&
                            (stage.joinFacts[size_t(passes[p].objectIndex)] & kAnchorFact) == 0) ||
                           std::memcmp(&sampleOf(p - 1), &sampleOf(p), sizeof(ReflectionSample)) == 0;
        if (alike)
            passes[p].passData &= ~kPassRedoBit;
    }
    stage.passes.swap(passes);
    stage.merge.placedOrder = stage.passes.data();
    FindAppendingRuns(stage.passes, stage.runEnds);
    stage.runsStale = false;
    return true;
}
