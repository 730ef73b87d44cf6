#include "Runtime/GfxDevice/metal/BuffersMetal.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Tests/Runtime/GfxDevice/metal/MetalTestSupport.h"

namespace
{
struct RingMetal : ::testing::Test
{
    metaltest::MetalDevice device;
    ConstantBuffersMetal& ring() { return device->GetConstantBuffers(); }
    void Alloc(int vertex, int fragment)
    {
        ring().BeginAllocConstants();
        ring().AllocConstantSpace(kShaderVertex, vertex);
        ring().AllocConstantSpace(kShaderFragment, fragment);
        ring().EndAllocConstants();
    }
};
}  // namespace

TEST_F(RingMetal, ABlockPastTheBufferEndMovesWholeToTheNextSlot)
{
    device.BeginFrame();
    const int slot = ring().CurrentSlot();
    // Fill up to 512 bytes short of the end, then ask for 1024.
    Alloc(ConstantBuffersMetal::kBufferSize - 512, 0);
    EXPECT_EQ(ring().CurrentSlot(), slot);
    Alloc(1000, 24);
    EXPECT_EQ(ring().CurrentSlot(), (slot + 1) % 4);
    EXPECT_EQ(ring().Offset(), 0);
    EXPECT_EQ(ring().BlockSize(), 1024);
    EXPECT_EQ(ring().StageOffset(kShaderFragment), 1000);
}

TEST_F(RingMetal, ACopiedBlockThatWouldPassTheEndStartsTheNextSlot)
{
    device.BeginFrame();
    Alloc(64, 0);
    std::memset(ring().StageBlock(kShaderVertex), 0x5A, 64);
    // Walk the copies up to the end of the buffer.
    const int slot = ring().CurrentSlot();
    while (ring().CurrentSlot() == slot)
        ring().CopyPreviousBlockForNewDrawCall();
    EXPECT_EQ(ring().Offset(), 0);
    EXPECT_EQ(ring().StageBlock(kShaderVertex)[63], 0x5A);
}

TEST_F(RingMetal, BusySlotsGetNewBuffersAndFinishedOnesAreReused)
{
    // Four frames take the four slots; none has completed yet.
    mtl::Buffer* first[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        device.BeginFrame();
        first[ring().CurrentSlot()] = ring().CurrentBuffer();
        device.EndFrame();
    }
    device.BeginFrame();  // frame 5 wraps onto frame 1's slot, still in flight
    EXPECT_NE(ring().CurrentBuffer(), first[ring().CurrentSlot()]);
    EXPECT_EQ(ring().CurrentBuffer()->label, "ConstBuffer_5");
    device.EndFrame();
    // Once the GPU has finished frame 5, frame 9 takes its slot's buffer as it is.
    mtl::Buffer* fifth = ring().BufferAt(ring().CurrentSlot());
    metaltest::Substitute()->CompleteThrough(5);
    EXPECT_EQ(ring().GetSafeFrame(), 5);
    for (int i = 0; i < 4; ++i)
    {
        device.BeginFrame();
        if (i < 3)
            device.EndFrame();
    }
    EXPECT_EQ(ring().CurrentBuffer(), fifth);
}

// A pass binds more constants than the ring holds: the fragment stage's
// block stays bound while the vertex stage's go round all four slots, and
// the first slot, still in use, gets a new buffer. The encoder keeps the one
// it names (the old buffer was freed under it: the address sanitizer's
// build stopped at the read below).
TEST_F(RingMetal, APassOverTheRingsSizeKeepsWhatItsEncoderBound)
{
    device.BeginFrame();
    ASSERT_TRUE(metal::PrepareRenderTargetIfNeeded());
    mtl::RenderCommandEncoder* encoder = metal::g_CurrentEncoder.get();
    Alloc(64, 64);
    const int slot = ring().CurrentSlot();
    const mtl::Buffer* first = ring().CurrentBuffer();
    std::memset(ring().StageBlock(kShaderFragment), 0x5A, 64);
    ring().BindBuffer(kShaderFragment, encoder, metal::g_EncoderSerial);
    for (int i = 0; i < ConstantBuffersMetal::kRingSize; ++i)
    {
        Alloc(ConstantBuffersMetal::kBufferSize, 0);
        ring().BindBuffer(kShaderVertex, encoder, metal::g_EncoderSerial);
    }
    ASSERT_EQ(ring().CurrentSlot(), slot);
    EXPECT_NE(ring().CurrentBuffer(), first) << "the slot in use got a new buffer";
    mtl::Buffer* bound = encoder->FragmentBufferAt(0);
    ASSERT_EQ(bound, first);
    ASSERT_EQ(bound->Length(), size_t(ConstantBuffersMetal::kBufferSize));
    EXPECT_EQ(bound->Contents()[encoder->FragmentOffsetAt(0) + 63], 0x5A);
    device.EndFrame();
}

TEST(RingMetalThreads, CompletionOnTheSubstitutesThreadSetsTheSafeFrame)
{
    metaltest::MetalDevice device(mtl::Device::Completion::OwnThread);
    for (int i = 0; i < 3; ++i)
    {
        device.BeginFrame();
        mtl::Ref<mtl::CommandBuffer> buffer = device.EndFrame();
        buffer->WaitUntilCompleted();
        EXPECT_EQ(device->GetConstantBuffers().GetSafeFrame(), device.frame);
    }
}

TEST_F(RingMetal, UpdateModesAndCircularWrap)
{
    VertexBuffer* vb = device->CreateVertexBuffer();
    auto& buffer = *static_cast<VertexBufferMetal*>(vb);
    const uint8_t bytes[16] = {1, 2, 3, 4};
    device->UpdateVertexBuffer(vb, kGfxBufferModeImmutable, kGfxBufferLabelDefault, 16, bytes, 0);
    mtl::Buffer* made = buffer.GetBuffer();
    device->UpdateVertexBuffer(vb, kGfxBufferModeImmutable, kGfxBufferLabelDefault, 16, bytes, 0);
    EXPECT_NE(buffer.GetBuffer(), made) << "mode 0 always makes a new buffer";
    device->UpdateVertexBuffer(vb, kGfxBufferModeDynamic, kGfxBufferLabelDefault, 16, bytes, 0);
    made = buffer.GetBuffer();
    const uint8_t other[16] = {9};
    device->UpdateVertexBuffer(vb, kGfxBufferModeDynamic, kGfxBufferLabelDefault, 16, other, 0);
    EXPECT_EQ(buffer.GetBuffer(), made) << "mode 1 at the same size copies in place";
    EXPECT_EQ(made->Contents()[0], 9);
    buffer.NotifyCircularBufferWrap();
    EXPECT_NE(buffer.GetBuffer(), made);
    EXPECT_EQ(buffer.GetBuffer()->Length(), 16u);
    EXPECT_EQ(buffer.GetBuffer()->Contents()[0], 0) << "the bytes are not kept";
    EXPECT_EQ(device->BeginWriteVertices(vb, 8, 16), nullptr) << "a write past the end";
    device->DeleteVertexBuffer(vb);
}
