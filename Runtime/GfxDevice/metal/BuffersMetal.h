// The Metal device's memory for geometry and shader constants: index and
// vertex buffers on shared-storage Metal buffers the CPU writes directly,
// and the constant ring, four 512 KiB buffers that every draw's constants
// are written into and bound from at buffer index 0 of each stage. A ring
// buffer is reused only once the GPU has finished the frame that last took
// it; otherwise a fresh buffer takes its slot, so nothing the GPU may still
// read is ever overwritten.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Platform/Native/Metal/Metal.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace metal
{
// The frame failures are logged for: each kind of failure is logged once per frame.
void SetLogFrame(int frame);
// True the first time this frame for the counter's owner.
bool FirstTimeThisFrame(int& lastLoggedFrame);

mtl::Ref<mtl::Buffer> CreateBuffer(const void* data, size_t size);
// The contents at the offset, or null when the range passes the buffer.
uint8_t* BeginWriteBuffer(mtl::Buffer* buffer, size_t offset, size_t size);
void EndWriteBuffer(mtl::Buffer* buffer);
// A new buffer when there is none, forceNew is set or the size differs;
// else the data (if any) is copied into the existing one. outSize gets the
// resulting length (0 when no buffer could be made).
mtl::Ref<mtl::Buffer> UpdateBuffer(mtl::Ref<mtl::Buffer> buffer, bool forceNew, const void* data, size_t size,
                                   uint32_t& outSize);
}  // namespace metal

template <class Base>
class BufferMetalImpl final : public Base
{
public:
    ~BufferMetalImpl() override = default;
    void NotifyCircularBufferWrap() override;
    void Update(GfxBufferMode mode, GfxBufferLabel label, const void* data, size_t size);
    mtl::Buffer* GetBuffer() const { return m_Buffer.get(); }
    GfxBufferLabel GetLabel() const { return m_Label; }

private:
    mtl::Ref<mtl::Buffer> m_Buffer;
    GfxBufferLabel m_Label = kGfxBufferLabelDefault;
    bool m_HasMode = false;
};
using IndexBufferMetal = BufferMetalImpl<IndexBuffer>;
using VertexBufferMetal = BufferMetalImpl<VertexBuffer>;

using VertexDeclarationMetal = VertexDeclarationWithLayout;
using VertexDeclarationCacheMetal = VertexDeclarationWithLayoutCache;

class ConstantBuffersMetal
{
public:
    static constexpr int kRingSize = 4;
    static constexpr int kBufferSize = 0x80000;
    static constexpr int kBlockAlignment = 64;

    void Clear();
    void NewFrame(int frame);
    // From the command buffer's completion, on any thread.
    void SetSafeFrame(int frame) { m_SafeFrame.store(frame, std::memory_order_release); }
    int GetSafeFrame() const { return m_SafeFrame.load(std::memory_order_acquire); }

    void BeginAllocConstants();
    void AllocConstantSpace(ShaderType stage, int size);
    void EndAllocConstants();
    // Binds the stage's part of the current block on the encoder (serial:
    // the encoder's number, RenderSurfaceMetal's g_EncoderSerial), unless
    // that very binding is in place on it already.
    void BindBuffer(ShaderType stage, mtl::RenderCommandEncoder* encoder, uint64_t serial);
    void CopyPreviousBlockForNewDrawCall();
    // A draw reads the current block: the next write into it first copies
    // it into a block of its own (CopyPreviousBlockForNewDrawCall), so draws
    // that change no constant share one block and its bindings.
    void MarkBlockDrawn() { m_BlockDrawn = true; }
    uint8_t* StageBlockForWrite(ShaderType stage);

    // The stage's constants in the current block, or null when the ring has
    // no buffer or the stage has no space; writes stay within StageSize and
    // go through StageBlockForWrite.
    uint8_t* StageBlock(ShaderType stage) const
    {
        if (m_Contents == nullptr || stage < 0 || stage >= kShaderTypeCount)
            return nullptr;
        return m_Contents + m_Offset + m_StageOffsets[stage];
    }
    int StageSize(ShaderType stage) const { return stage >= 0 && stage < kShaderTypeCount ? m_StageSizes[stage] : 0; }
    bool HasBuffer() const { return m_Contents != nullptr; }
    // Changes whenever the current block may hold other bytes or lie
    // elsewhere: a new frame, buffer, block or layout, or a write into it.
    uint32_t Version() const { return m_Version; }

    mtl::Buffer* CurrentBuffer() const { return m_Buffers[m_Current].get(); }
    mtl::Buffer* BufferAt(int slot) const { return m_Buffers[slot].get(); }
    int CurrentSlot() const { return m_Current; }
    int Offset() const { return m_Offset; }
    int BlockSize() const { return m_BlockSize; }
    int StageOffset(ShaderType stage) const { return m_StageOffsets[stage]; }

private:
    void PrepareNewBuffer();
    void ForgetBindings();

    int m_Offset = 0;
    int m_StageOffsets[kShaderTypeCount] = {};
    int m_StageSizes[kShaderTypeCount] = {};
    int m_BlockSize = 0;
    mtl::Ref<mtl::Buffer> m_Buffers[kRingSize];
    uint8_t* m_Contents = nullptr;
    int m_Current = 0;
    int m_Frame = 0;
    std::atomic<int> m_SafeFrame {0};
    int m_BufferFrames[kRingSize] = {};
    int m_LoggedFrame = -1;
    bool m_BlockDrawn = false;
    uint32_t m_Version = 0;
    // What each stage has bound: the encoder's serial, buffer and offset.
    uint64_t m_BoundSerial[kShaderTypeCount] = {};
    const mtl::Buffer* m_BoundBuffer[kShaderTypeCount] = {};
    int m_BoundOffset[kShaderTypeCount] = {};
};
