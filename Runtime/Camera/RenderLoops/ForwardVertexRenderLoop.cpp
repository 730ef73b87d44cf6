/*
 * Draws objects with per-vertex lights in two phases. The first goes through the objects, settles
 * each one's sub-shader, stores its lights in a shared buffer and appends its suitable passes. The
 * second sorts those passes and draws them, setting device state only when it differs from the
 * pass before and leaving the rest to the batch. Passes, light offsets and objects are tied
 * together by object index, so the objects must keep their order throughout.
 */
#include "Runtime/Camera/RenderLoops/ForwardVertexRenderLoop.h"

#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettingsInterface.h"
#include "Runtime/Camera/RenderLoops/BasicShaderRenderState.h"
#include "Runtime/Camera/RenderLoops/LoopDrawing.h"
#include "Runtime/Camera/RenderLoops/ObjectLightmaps.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSorting.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

namespace
{
// The defaults mean that nothing has been set yet.
struct ForwardVertexRenderState
{
    BasicShaderRenderState basic;
    int passIndex = -1;
    const VertexLightsBlock* lights = nullptr;
};

bool VertexStatesEqual(const ForwardVertexRenderState& a, const ForwardVertexRenderState& b)
{
    if (&a == &b)
        return true;
    // Null lights make the states unequal, so the first pass drawn always sets its state.
    if (IsDifferent(a.basic, b.basic) || a.passIndex != b.passIndex || a.lights == nullptr || b.lights == nullptr)
        return false;
    // Compares the lights and not the block's address, so two objects with the same lights in the
    // same order can share a state. The same lights in another order count as different.
    return a.lights->lightCount == b.lights->lightCount &&
           std::memcmp(a.lights->GetLights(), b.lights->GetLights(),
                       sizeof(const ActiveLight*) * size_t(a.lights->lightCount)) == 0;
}
}  // namespace

void DoForwardVertexRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, bool opaque,
                               const ActiveLights& activeLights, bool linearLighting, bool clearFirst)
{
    const size_t count = objects.size();
    dynamic_array<uint32_t> objectLights(kMemTempAlloc);
    ForwardLightsBuffer lightBuffer(kMemTempAlloc);
    dynamic_array<RPDataVLit> passes(kMemTempAlloc);
    // Objects skipped below keep 0, which is not read because they have no passes.
    objectLights.resize_initialized(count, 0u);
    lightBuffer.reserve(count * 16);
    passes.reserve(count);
    const uint32_t options = GetCurrentRenderOptionsForLoops();
    const bool rgbm = UseRGBMLightmapPasses();

    CullResults& results = *context.cullResults;
    // Has to come before the loop, which reads the lists.
    const bool hasPerObjectLists = WaitForPerObjectLights(results);
    const ILightmapSettings* lightmaps = GetILightmapSettings();

    for (size_t i = 0; i < count; ++i)
    {
        RenderObjectData& o = objects[i];
        const Vendra::IntShader* runtime = o.shader != nullptr ? o.shader->GetIntShader() : nullptr;
        if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
            continue;
        const bool lightmapped = IsLightmappedForVertexLit(lightmaps, o.GetStaticLightmapIndex());
        int sub = o.GetSubShaderIndex();
        // Negative means no sub-shader was chosen yet. The choice is stored in the record because
        // the drawing phase reads it from there.
        if (sub < 0)
        {
            sub = runtime->GetPathSubShader(lightmapped ? 1 : 0);
            if (sub < 0)
                continue;
            o.subShaderIndex = uint16_t(sub);
        }
        const CulledLight* culled = nullptr;
        int culledCount = 0;
        if (hasPerObjectLists)
            PerObjectLightsOf(results, *o.visibleNode, culled, culledCount);
        // An offset is kept, not a pointer, since the buffer may grow and move while later objects
        // add their blocks.
        objectLights[i] = uint32_t(LightManager::FindVertexLightsForObject(lightBuffer, culled, culledCount, activeLights));
        AppendVertexLitPasses(int(i), runtime->GetSubShader(sub), options, lightmapped, rgbm, passes);
    }
    SortVertexLitPasses(objects, passes, opaque);

    GfxDevice& device = GetGfxDevice();
    Vendra::ShaderPassContext& passContext = Vendra::GetSharedPassContext();
    BeginLoopPasses(context, opaque, linearLighting, clearFirst, false);
    LoopDrawing drawing(context);
    BatchRenderer& batch = drawing.GetBatch();
    LightmapSTCache lightmapST(batch);
    ForwardVertexRenderState current;
    const ChannelAssigns* channels = nullptr;
    for (const RPDataVLit& pass : passes)
    {
        const RenderObjectData& o = objects[pass.objectIndex];
        VisibleNode& node = *o.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        drawing.EnterQueue(o.queue);
        ForwardVertexRenderState state;
        state.basic.Init(o);
        state.passIndex = int(pass.passData & 0xFFu);
        // Pointers into the buffer are fine from here on, as no more blocks are added.
        state.lights = &GetVertexLightsBlock(lightBuffer, objectLights[pass.objectIndex]);
        const bool noBatch = o.staticBatchIndex == 0 && (pass.passData & kVLitPassMultiBit) != 0;
        const bool stateChanged = !VertexStatesEqual(state, current);
        // Told of the change before any new state is set, since the batch may still hold objects
        // collected under the old one.
        drawing.PrepareState(stateChanged, noBatch, o);
        if (stateChanged)
            current = state;
        device.SetWorldMatrix(Matrix4x4f::identity);
        lightmapST.Apply(renderer, o.staticBatchIndex);
        LightmapSTCache::ApplyFixedFunction(renderer, device, o.staticBatchIndex);
        if (stateChanged)
        {
            // Lightmap keywords and lights go first, because SetPassWithShader is given the same
            // pass context.
            SetupObjectLightmaps(lightmaps, o.lightmapIndices, passContext.keywords);
            LightManager::SetupVertexLights(state.lights->lightCount, state.lights->GetLights());
            channels = o.material->SetPassWithShader(state.passIndex, o.shader, passContext, o.GetSubShaderIndex());
        }
        // channels lasts until the next state change, so when a pass could not be set, the passes
        // sharing its state are left out too.
        if (channels != nullptr)
            batch.Add(&renderer, node, o.subsetIndex, channels);
    }
    // Draws what the batch still holds before the sRGB and view settings below change.
    batch.Flush();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(context.worldToCamera);
    drawing.FinishRenderables();
    EndLoopPasses(context, opaque);
}
