// What the forward and vertex-lit loops share while they draw their sorted
// passes: the device set up for them, the camera renderables walked between
// the queues, the batch renderer, and the choice between setting up a new
// state and adding to the batch.
#pragma once

#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/CameraRenderables.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderLoops/RenderLoopStats.h"

class GfxDevice;
namespace Vendra
{
struct ShaderPassContext;
}

// The camera's view on the device, sRGB writes with linear lighting into the
// screen or an sRGB target, the camera's target cleared without its skybox
// when clearFirst (else, with ignoreUnresolveWithoutClear, the device keeps
// the target's content), then the ambient light and the camera's command
// buffers of the event before the opaque or the transparent objects.
void BeginLoopPasses(const RenderLoopContext& context, bool opaque, bool linearLighting, bool clearFirst,
                     bool ignoreUnresolveWithoutClear);
// The camera's command buffers of the event after the opaque or the
// transparent objects.
void EndLoopPasses(const RenderLoopContext& context, bool opaque);

class LoopDrawing
{
public:
    explicit LoopDrawing(const RenderLoopContext& context);
    LoopDrawing(const LoopDrawing&) = delete;
    LoopDrawing& operator=(const LoopDrawing&) = delete;

    BatchRenderer& GetBatch() { return m_Batch; }
    // Before each pass: when queue rises above the last one, the collected
    // objects are drawn and the camera renderables up to queue follow. True
    // when it did so.
    bool EnterQueue(int queue);
    // changed: the pass sets up its state anew, so the batch is drawn and the
    // object's LOD fade set. Otherwise the batch is drawn only when the object
    // may not join it (noBatch, or its shader refuses batching at this fade).
    // True when the batch was drawn or the fade set.
    bool PrepareState(bool changed, bool noBatch, const RenderObjectData& o);
    // The closing sweep over the camera renderables this call has not drawn.
    void FinishRenderables();

private:
    const RenderLoopContext& m_Context;
    GfxDevice& m_Device;
    Vendra::ShaderPassContext& m_PassContext;
    CameraRenderablesWalk m_Renderables;
    RenderLoopStats m_Stats;
    BatchRenderer m_Batch;
    int m_LastQueue;
};
