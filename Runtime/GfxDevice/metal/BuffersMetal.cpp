/*
 * Creates and updates Metal buffers and sub-allocates per-draw shader constants from a ring of
 * them. For constants the order is NewFrame, then BeginAllocConstants, AllocConstantSpace per
 * stage and EndAllocConstants, then StageBlockForWrite and BindBuffer around the draws. m_Offset
 * is the start of the current block and the stage offsets are relative to it, so a block can move
 * without a new layout. A block that a draw has used is copied before it is written again, because
 * the GPU may read it later.
 */
#include "Runtime/GfxDevice/metal/BuffersMetal.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/Utilities/LogAssert.h"

namespace metal
{
namespace
{
int gLogFrame = 0;
// Starts at -1 so that a failure in frame 0 is still logged.
int gBufferFailureFrame = -1;
}  // namespace

void SetLogFrame(int frame)
{
    gLogFrame = frame;
}

// Has a side effect: a true result marks the frame as logged. Callers therefore test for the
// failure first and call this last.
bool FirstTimeThisFrame(int& lastLoggedFrame)
{
    if (lastLoggedFrame == gLogFrame)
        return false;
    lastLoggedFrame = gLogFrame;
    return true;
}

mtl::Ref<mtl::Buffer> CreateBuffer(const void* data, size_t size)
{
    // No device or a zero size gives null without logging.
    if (g_Device == nullptr || size == 0)
        return nullptr;
    mtl::Ref<mtl::Buffer> buffer =
        data != nullptr ? g_Device->NewBufferWithBytes(data, size, 0) : g_Device->NewBufferWithLength(size, 0);
    if (buffer == nullptr && FirstTimeThisFrame(gBufferFailureFrame))
        ErrorString("Metal: could not create a buffer of " + std::to_string(size) + " bytes");
    return buffer;
}

uint8_t* BeginWriteBuffer(mtl::Buffer* buffer, size_t offset, size_t size)
{
    // Subtracting after the offset test avoids overflow in offset + size. With a length of 256 and
    // offset 200, a size up to 56 is accepted.
    if (buffer == nullptr || offset > buffer->Length() || size > buffer->Length() - offset)
        return nullptr;
    return buffer->Contents() + offset;
}

void EndWriteBuffer(mtl::Buffer*)
{
    // Shared storage: nothing to flush.
}

mtl::Ref<mtl::Buffer> UpdateBuffer(mtl::Ref<mtl::Buffer> buffer, bool forceNew, const void* data, size_t size,
                                   uint32_t& outSize)
{
    // Storage is reused only at exactly the same length. On reuse, null data leaves the old bytes
    // in place.
    if (buffer == nullptr || forceNew || buffer->Length() != size)
        buffer = CreateBuffer(data, size);
    else if (data != nullptr)
        std::memcpy(buffer->Contents(), data, size);
    // A failed creation reports size 0.
    outSize = buffer != nullptr ? uint32_t(buffer->Length()) : 0;
    return buffer;
}
}  // namespace metal

template <class Base>
void BufferMetalImpl<Base>::NotifyCircularBufferWrap()
{
    // Same size, fresh storage: the GPU may still read the old bytes.
    if (m_Buffer != nullptr)
        m_Buffer = metal::CreateBuffer(nullptr, m_Buffer->Length());
}

template <class Base>
void BufferMetalImpl<Base>::Update(GfxBufferMode mode, GfxBufferLabel label, const void* data, size_t size)
{
    // Only a repeated dynamic or circular mode may overwrite in place; other updates get fresh
    // storage. The comparison must come before m_Mode is replaced.
    const bool forceNew = !m_HasMode || mode != this->m_Mode ||
                          (mode != kGfxBufferModeDynamic && mode != kGfxBufferModeCircular);
    m_Buffer = metal::UpdateBuffer(m_Buffer, forceNew, data, size, this->m_Size);
    this->m_Mode = mode;
    m_HasMode = true;
    m_Label = label;
}

// The template bodies live in this source file, so the base types in use are instantiated here.
template class BufferMetalImpl<IndexBuffer>;
template class BufferMetalImpl<VertexBuffer>;

void ConstantBuffersMetal::Clear()
{
    ++m_Version;
    for (int i = 0; i < kRingSize; ++i)
    {
        m_Buffers[i].reset();
        m_BufferFrames[i] = 0;
    }
    m_Contents = nullptr;
    m_Current = 0;
    m_Offset = 0;
    m_BlockDrawn = false;
    ForgetBindings();
    std::fill(std::begin(m_StageOffsets), std::end(m_StageOffsets), 0);
    std::fill(std::begin(m_StageSizes), std::end(m_StageSizes), 0);
    m_BlockSize = 0;
}

// The frame number is set first because PrepareNewBuffer stamps the slot with it. The layout is
// cleared here since PrepareNewBuffer leaves it alone.
void ConstantBuffersMetal::NewFrame(int frame)
{
    m_Frame = frame;
    PrepareNewBuffer();
    std::fill(std::begin(m_StageOffsets), std::end(m_StageOffsets), 0);
    std::fill(std::begin(m_StageSizes), std::end(m_StageSizes), 0);
    m_BlockSize = 0;
}

void ConstantBuffersMetal::PrepareNewBuffer()
{
    ++m_Version;
    m_Current = (m_Current + 1) % kRingSize;
    // A slot is reused only once its stamp is no later than the safe frame: stamp 7 with safe
    // frame 5 forces a new buffer, stamp 5 does not.
    if (m_Buffers[m_Current] == nullptr || m_BufferFrames[m_Current] - GetSafeFrame() > 0)
    {
        // The GPU may still read the slot's buffer: a new one takes its
        // place; command buffers that used the old one keep it alive.
        m_Buffers[m_Current] = metal::g_Device != nullptr ? metal::g_Device->NewBufferWithLength(kBufferSize, 0)
                                                          : nullptr;
        if (m_Buffers[m_Current] != nullptr)
            m_Buffers[m_Current]->label = "ConstBuffer_" + std::to_string(m_Frame);
        else if (metal::FirstTimeThisFrame(m_LoggedFrame))
            ErrorString("Metal: could not create the constant buffer; draws are dropped");
    }
    m_BufferFrames[m_Current] = m_Frame;
    m_Contents = m_Buffers[m_Current] != nullptr ? m_Buffers[m_Current]->Contents() : nullptr;
    m_Offset = 0;
    m_BlockDrawn = false;
    // A slot's buffer may be new at an old one's address.
    ForgetBindings();
}

// Serial 0 stands for nothing bound, so encoders must be passed with nonzero serials.
void ConstantBuffersMetal::ForgetBindings()
{
    std::fill(std::begin(m_BoundSerial), std::end(m_BoundSerial), 0);
}

void ConstantBuffersMetal::BeginAllocConstants()
{
    ++m_Version;
    // Steps past the previous block, so it must run before m_BlockSize is cleared.
    m_Offset += m_BlockSize;
    m_BlockDrawn = false;
    std::fill(std::begin(m_StageOffsets), std::end(m_StageOffsets), 0);
    std::fill(std::begin(m_StageSizes), std::end(m_StageSizes), 0);
    m_BlockSize = 0;
}

void ConstantBuffersMetal::AllocConstantSpace(ShaderType stage, int size)
{
    ++m_Version;
    // A refused request leaves the stage with the zero offset and size set by BeginAllocConstants.
    if (stage < 0 || stage >= kShaderTypeCount || size < 0 || size > kBufferSize - m_BlockSize)
        return;
    m_StageOffsets[stage] = m_BlockSize;
    m_StageSizes[stage] = size;
    m_BlockSize += size;
}

void ConstantBuffersMetal::EndAllocConstants()
{
    ++m_Version;
    // Rounds up to whole alignment units; with an alignment of 256, 1000 would become 1024.
    m_BlockSize = (m_BlockSize + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
    // Moving to a new buffer resets m_Offset but keeps the stage offsets, and nothing is copied.
    if (m_Offset + m_BlockSize > kBufferSize)
        PrepareNewBuffer();
}

void ConstantBuffersMetal::BindBuffer(ShaderType stage, mtl::RenderCommandEncoder* encoder, uint64_t serial)
{
    mtl::Buffer* buffer = m_Buffers[m_Current].get();
    if (encoder == nullptr || buffer == nullptr || stage < 0 || stage >= kShaderTypeCount)
        return;
    const int offset = m_Offset + m_StageOffsets[stage];
    // Skips the call when this encoder already has the same buffer and offset for the stage.
    if (m_BoundSerial[stage] == serial && m_BoundBuffer[stage] == buffer && m_BoundOffset[stage] == offset)
        return;
    m_BoundSerial[stage] = serial;
    m_BoundBuffer[stage] = buffer;
    m_BoundOffset[stage] = offset;
    if (stage == kShaderVertex)
        encoder->SetVertexBuffer(buffer, size_t(offset), 0);
    else
        encoder->SetFragmentBuffer(buffer, size_t(offset), 0);
}

// May move the block, so BindBuffer has to come after the write and before the draw.
uint8_t* ConstantBuffersMetal::StageBlockForWrite(ShaderType stage)
{
    ++m_Version;
    if (m_BlockDrawn)
    {
        // Cleared here because the copy resets the flag itself only when it changes buffers.
        m_BlockDrawn = false;
        CopyPreviousBlockForNewDrawCall();
    }
    return StageBlock(stage);
}

// Copies the block of all stages, so a stage that is not rewritten keeps its constants for the
// next draw.
void ConstantBuffersMetal::CopyPreviousBlockForNewDrawCall()
{
    ++m_Version;
    if (m_BlockSize <= 0)
        return;
    const int old = m_Offset;
    m_Offset = old + m_BlockSize;
    if (m_Offset + m_BlockSize > kBufferSize)
    {
        // Holds a reference, since PrepareNewBuffer changes m_Current and may replace a slot's
        // buffer before the copy.
        const mtl::Ref<mtl::Buffer> previous = m_Buffers[m_Current];
        PrepareNewBuffer();
        if (previous != nullptr && m_Contents != nullptr)
            std::memcpy(m_Contents, previous->Contents() + old, size_t(m_BlockSize));
        return;
    }
    if (m_Contents != nullptr)
        std::memmove(m_Contents + m_Offset, m_Contents + old, size_t(m_BlockSize));
}


