// A camera's command buffers by render event, each event's in the order they
// were attached. The camera's frame and its render loops run them at fixed
// points (the event numbers below).
#pragma once

#include "Runtime/Containers/dynamic_array.h"

class RenderingCommandBuffer;
namespace Vendra
{
struct ShaderPassContext;
}

enum RenderEventType : int
{
    kRenderEventBeforeDepthTexture = 0,
    kRenderEventAfterDepthTexture = 1,
    kRenderEventBeforeDepthNormalsTexture = 2,
    kRenderEventAfterDepthNormalsTexture = 3,
    kRenderEventBeforeGBuffer = 4,
    kRenderEventAfterGBuffer = 5,
    kRenderEventBeforeLighting = 6,
    kRenderEventAfterLighting = 7,
    kRenderEventBeforeFinalPass = 8,
    kRenderEventAfterFinalPass = 9,
    kRenderEventBeforeForwardOpaque = 10,
    kRenderEventAfterForwardOpaque = 11,
    kRenderEventBeforeImageEffectsOpaque = 12,
    kRenderEventAfterImageEffectsOpaque = 13,
    kRenderEventBeforeSkybox = 14,
    kRenderEventAfterSkybox = 15,
    kRenderEventBeforeForwardAlpha = 16,
    kRenderEventAfterForwardAlpha = 17,
    kRenderEventBeforeImageEffects = 18,
    kRenderEventAfterImageEffects = 19,
    kRenderEventAfterEverything = 20,
    kRenderEventCount = 21
};

class RenderEventsContext
{
public:
    RenderEventsContext();
    ~RenderEventsContext();
    RenderEventsContext(const RenderEventsContext&) = delete;
    RenderEventsContext& operator=(const RenderEventsContext&) = delete;

    // Takes a reference to the buffer; false for an event outside 0 to 20.
    bool AddCommandBuffer(int event, RenderingCommandBuffer& buffer);
    void ExecuteCommandBuffers(int event, Vendra::ShaderPassContext& context);
    void RemoveCommandBuffers(int event);
    void RemoveAllCommandBuffers();
    void ReleaseTempRTs();
    size_t GetCommandBufferCount(int event) const;

private:
    dynamic_array<RenderingCommandBuffer*> m_Buffers[kRenderEventCount];
};
