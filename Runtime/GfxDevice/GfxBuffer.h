// Device buffers: the base records every back end's index and vertex
// buffers derive from, linked into the device's lists while they live.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxBuffer
{
public:
    virtual ~GfxBuffer() = default;
    uint32_t GetBufferSize() const { return m_Size; }
    GfxBufferMode GetBufferMode() const { return m_Mode; }
    // A circular writer starts over at the beginning; back ends whose GPU may
    // still read the old contents replace the storage.
    virtual void NotifyCircularBufferWrap() {}

protected:
    uint32_t m_Size = 0;
    GfxBufferMode m_Mode = kGfxBufferModeImmutable;
};

class IndexBuffer : public GfxBuffer
{
public:
    IndexBuffer() : m_ListNode(this) {}
    ListNode<IndexBuffer>& GetListNode() { return m_ListNode; }

private:
    ListNode<IndexBuffer> m_ListNode;
};

class VertexBuffer : public GfxBuffer
{
public:
    VertexBuffer() : m_ListNode(this) {}
    ListNode<VertexBuffer>& GetListNode() { return m_ListNode; }

private:
    ListNode<VertexBuffer> m_ListNode;
};
