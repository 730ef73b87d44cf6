/*
 * Keeps a list of command buffers for each render event, holding one reference for each
 * attachment. Adding takes the reference, and removing or destroying the context gives it back.
 * Event numbers out of range are refused or ignored.
 */
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"

#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"

RenderEventsContext::RenderEventsContext()
{
    for (dynamic_array<RenderingCommandBuffer*>& buffers : m_Buffers)
        buffers.set_memory_label(kMemRenderer);
}

RenderEventsContext::~RenderEventsContext()
{
    RemoveAllCommandBuffers();
}

bool RenderEventsContext::AddCommandBuffer(int event, RenderingCommandBuffer& buffer)
{
    if (event < 0 || event >= kRenderEventCount)
        return false;
    buffer.AddRef();
    // Duplicates are not filtered: a buffer attached twice runs twice and holds two references.
    m_Buffers[event].push_back(&buffer);
    return true;
}

void RenderEventsContext::ExecuteCommandBuffers(int event, Vendra::ShaderPassContext& context)
{
    if (event < 0 || event >= kRenderEventCount)
        return;
    for (RenderingCommandBuffer* buffer : m_Buffers[event])
        buffer->ExecuteCommandBuffer(context);
}

void RenderEventsContext::RemoveCommandBuffers(int event)
{
    if (event < 0 || event >= kRenderEventCount)
        return;
    // The list holds plain pointers, so references are released by hand before it is emptied; a
    // buffer may be deleted here.
    for (RenderingCommandBuffer* buffer : m_Buffers[event])
        buffer->Release();
    m_Buffers[event].resize_uninitialized(0);
}

void RenderEventsContext::RemoveAllCommandBuffers()
{
    for (int event = 0; event < kRenderEventCount; ++event)
        RemoveCommandBuffers(event);
}

void RenderEventsContext::ReleaseTempRTs()
{
    for (dynamic_array<RenderingCommandBuffer*>& buffers : m_Buffers)
        for (RenderingCommandBuffer* buffer : buffers)
            buffer->ReleaseTempRTs();
}

size_t RenderEventsContext::GetCommandBufferCount(int event) const
{
    return event >= 0 && event < kRenderEventCount ? m_Buffers[event].size() : 0;
}
