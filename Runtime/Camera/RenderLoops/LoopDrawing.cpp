/*
 * Holds the steps that frame and pace a loop's sorted draws. BeginLoopPasses prepares the device,
 * a LoopDrawing then takes the loop through its objects, and EndLoopPasses runs the closing
 * command buffers. Between passes EnterQueue and PrepareState decide when the collected batch must
 * be drawn, because a batch has to go out before the state it was collected under changes.
 * FinishRenderables comes after the last pass.
 */
#include "Runtime/Camera/RenderLoops/LoopDrawing.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Culling/VisibleNode.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

void BeginLoopPasses(const RenderLoopContext& context, bool opaque, bool linearLighting, bool clearFirst,
                     bool ignoreUnresolveWithoutClear)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(context.worldToCamera);
    const RenderTexture* target = context.camera->GetCurrentTargetTexture();
    // An sRGB write needs linear lighting and a destination that stores sRGB; a null target is the
    // screen, which counts as one.
    device.SetSRGBWrite(linearLighting && (target == nullptr || target->GetSRGBReadWrite()));
    if (clearFirst)
        context.camera->ClearNoSkybox(false);
    else if (ignoreUnresolveWithoutClear)
        device.IgnoreNextUnresolveOnCurrentRenderTarget();
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetupAmbient();
    context.camera->GetRenderEventsContext().ExecuteCommandBuffers(
        opaque ? kRenderEventBeforeForwardOpaque : kRenderEventBeforeForwardAlpha, Vendra::GetSharedPassContext());
}

void EndLoopPasses(const RenderLoopContext& context, bool opaque)
{
    context.camera->GetRenderEventsContext().ExecuteCommandBuffers(
        opaque ? kRenderEventAfterForwardOpaque : kRenderEventAfterForwardAlpha, Vendra::GetSharedPassContext());
}

LoopDrawing::LoopDrawing(const RenderLoopContext& context)
    : m_Context(context), m_Device(GetGfxDevice()), m_PassContext(Vendra::GetSharedPassContext()),
      m_Renderables(GetRenderManager().GetRenderables(), context.firstQueue), m_Batch(m_Stats),
      m_LastQueue(context.firstQueue)
{
}

bool LoopDrawing::EnterQueue(int queue)
{
    // m_LastQueue starts at the context's first queue, so a pass in that queue does nothing here.
    // With 2000 as the last queue, 2000 returns false and 2450 goes on.
    if (queue <= m_LastQueue)
        return false;
    // Objects collected for lower queues must reach the target before the camera renderables that
    // follow them.
    m_Batch.Flush();
    if (!m_Context.skipCameraRenderables)
        m_Renderables.DrawUpTo(queue, *m_Context.cullResults, m_PassContext);
    m_LastQueue = queue;
    return true;
}

bool LoopDrawing::PrepareState(bool changed, bool noBatch, const RenderObjectData& o)
{
    const float lodFade = o.visibleNode->lodFade;
    if (changed)
    {
        m_Batch.Flush();
        SetupLODFade(m_Device, m_PassContext, lodFade);
        return true;
    }
    // The state itself is unchanged here, so the LOD fade set earlier still holds and drawing the
    // batch is enough to keep this object out of it.
    if (noBatch || Shader::ShaderDisablesBatching(o.shader, lodFade))
    {
        m_Batch.Flush();
        return true;
    }
    return false;
}

void LoopDrawing::FinishRenderables()
{
    if (!m_Context.skipCameraRenderables)
        m_Renderables.Finish(m_Context.firstQueue, m_Context.endQueue, *m_Context.cullResults, m_PassContext);
}
