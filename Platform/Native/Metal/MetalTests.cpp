/*
 * Exercises the mtl layer through its public calls, from descriptor lookup and texture storage to
 * render passes, library sources and command buffer completion. Apart from the first test, which
 * asks the shared bundle, each test creates its own device, so device state does not carry over
 * from one to the next. Refusals are expected as null or false results, and ASSERT guards most
 * pointers before they are used. With Manual completion the test itself decides when completed
 * handlers run, through CompleteThrough or WaitIdle; the last test leaves that to the device's own
 * thread.
 */
#include "Platform/Native/Metal/Metal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
// Sets only format, size and level count, so texture type and sample count keep the descriptor's
// defaults; the multisample test fills in its own descriptor for that reason. The device's answer
// is passed on unchecked.
mtl::Ref<mtl::Texture> MakeTexture(mtl::Device& device, uint32_t format, size_t w, size_t h, size_t levels = 1)
{
    mtl::TextureDescriptor d;
    d.pixelFormat = format;
    d.width = w;
    d.height = h;
    d.mipmapLevelCount = levels;
    return device.NewTextureWithDescriptor(d);
}
}  // namespace

TEST(MetalSubstitute, BundleAnswersTheDescriptorClasses)
{
    mtl::Bundle* bundle = mtl::Bundle::Shared();
    const mtl::Class* texture = bundle->ClassNamed("MTLTextureDescriptor");
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->New<mtl::TextureDescriptor>(), nullptr);
    // New is checked against the class it is called on: asking the texture class for a sampler
    // descriptor must give null, not an object of the wrong type.
    EXPECT_EQ(texture->New<mtl::SamplerDescriptor>(), nullptr);
    EXPECT_NE(bundle->ClassNamed("MTLRenderPassStencilAttachmentDescriptor"), nullptr);
    EXPECT_EQ(bundle->ClassNamed("MTLNoSuchDescriptor"), nullptr);
}

TEST(MetalSubstitute, BuffersRefuseZeroAndHugeLengths)
{
    auto device = mtl::Device::Create("test", mtl::Device::Completion::Manual);
    EXPECT_EQ(device->NewBufferWithLength(0, 0), nullptr);
    // One byte over 256 MiB must be refused. Whether exactly 256 MiB is accepted is not pinned
    // here.
    EXPECT_EQ(device->NewBufferWithLength((size_t(256) << 20) + 1, 0), nullptr);
    const uint32_t bytes[2] = {7, 9};
    auto buffer = device->NewBufferWithBytes(bytes, sizeof(bytes), 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::memcmp(buffer->Contents(), bytes, 8), 0);
}

TEST(MetalSubstitute, TexturesKeepBytesAndRefuseRegionsOutside)
{
    auto device = mtl::Device::Create("test", mtl::Device::Completion::Manual);
    // Three levels of a 4x4 texture measure 4x4, 2x2 and 1x1, which the refusals below depend on.
    auto texture = MakeTexture(*device, mtl::kPixelFormatRGBA8Unorm, 4, 4, 3);
    ASSERT_NE(texture, nullptr);
    const uint32_t pixels[4] = {1, 2, 3, 4};
    // The last argument is the row pitch: two pixels of 4 bytes make 8.
    EXPECT_TRUE(texture->ReplaceRegion(mtl::Region::Make2D(1, 1, 2, 2), 0, pixels, 8));
    uint32_t back[4] = {};
    ASSERT_TRUE(texture->GetBytes(back, 8, mtl::Region::Make2D(1, 1, 2, 2), 0));
    EXPECT_EQ(std::memcmp(back, pixels, 16), 0);
    // Starting at 3 with a size of 2 ends at 5, past the 4-pixel edge on both axes.
    EXPECT_FALSE(texture->ReplaceRegion(mtl::Region::Make2D(3, 3, 2, 2), 0, pixels, 8));
    EXPECT_FALSE(texture->ReplaceRegion(mtl::Region::Make2D(0, 0, 2, 2), 2, pixels, 8));  // level 2 is 1x1
    EXPECT_FALSE(texture->ReplaceRegion(mtl::Region::Make2D(0, 0, 1, 1), 3, pixels, 4));  // no level 3
}

TEST(MetalSubstitute, ATextureOverABufferSharesItsBytes)
{
    auto device = mtl::Device::Create("test", mtl::Device::Completion::Manual);
    // Two 3-pixel rows, 16 bytes apart, after an offset of 4.
    auto buffer = device->NewBufferWithLength(4 + 16 + 12, 0);
    ASSERT_NE(buffer, nullptr);
    mtl::TextureDescriptor d;
    d.pixelFormat = mtl::kPixelFormatBGRA8Unorm;
    d.width = 3;
    d.height = 2;
    auto texture = buffer->NewTextureWithDescriptor(d, 4, 16);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->StorageBuffer(), buffer.get());
    const uint32_t pixel = 0x11223344;
    EXPECT_TRUE(texture->ReplaceRegion(mtl::Region::Make2D(2, 1, 1, 1), 0, &pixel, 4));
    // Pixel (2, 1) lies at offset 4, plus one 16-byte row, plus two 4-byte pixels: byte 28, the
    // last four bytes of the 32.
    EXPECT_EQ(std::memcmp(buffer->Contents() + 4 + 16 + 8, &pixel, 4), 0);
    const uint32_t written = 0x55667788;
    // Now the other direction: bytes written through the buffer at pixel (1, 0) must show up in a
    // texture read.
    std::memcpy(buffer->Contents() + 4 + 4, &written, 4);
    uint32_t back = 0;
    ASSERT_TRUE(texture->GetBytes(&back, 4, mtl::Region::Make2D(1, 0, 1, 1), 0));
    EXPECT_EQ(back, written);
    texture->Fill(0, 0, &pixel, 4);
    EXPECT_EQ(std::memcmp(buffer->Contents() + 4, &pixel, 4), 0);
    // Row 0 covers bytes 4 to 15 and row 1 starts at 20, so byte 16 lies in the gap. The check
    // also counts on a new buffer starting out zeroed.
    EXPECT_EQ(buffer->Contents()[4 + 12], 0) << "the gap between rows is not the texture's";
    // Rows that do not fit, and descriptors a buffer cannot hold.
    EXPECT_EQ(buffer->NewTextureWithDescriptor(d, 8, 16), nullptr);
    // A pitch of 8 is shorter than the 12-byte row. The call before it fails on size instead: 8 +
    // 16 + 12 = 36 bytes against 32.
    EXPECT_EQ(buffer->NewTextureWithDescriptor(d, 4, 8), nullptr);
    mtl::TextureDescriptor levels = d;
    levels.mipmapLevelCount = 2;
    // Two tightly packed rows need only 24 of the 32 bytes, so lack of room cannot explain this
    // refusal or the multisample one below.
    EXPECT_EQ(buffer->NewTextureWithDescriptor(levels, 0, 12), nullptr);
    mtl::TextureDescriptor samples = d;
    samples.sampleCount = 4;
    EXPECT_EQ(buffer->NewTextureWithDescriptor(samples, 0, 12), nullptr);
}

TEST(MetalSubstitute, ClearLoadActionFillsAndResolveCopies)
{
    auto device = mtl::Device::Create("test", mtl::Device::Completion::Manual);
    auto queue = device->NewCommandQueue();
    mtl::TextureDescriptor msaa;
    msaa.pixelFormat = mtl::kPixelFormatRGBA8Unorm;
    msaa.width = msaa.height = 2;
    msaa.textureType = mtl::kTextureType2DMultisample;
    msaa.sampleCount = 4;
    auto color = device->NewTextureWithDescriptor(msaa);
    auto resolve = MakeTexture(*device, mtl::kPixelFormatRGBA8Unorm, 2, 2);
    mtl::RenderPassDescriptor pass;
    pass.colorAttachments[0] = std::make_shared<mtl::RenderPassColorAttachmentDescriptor>();
    pass.colorAttachments[0]->texture = color;
    pass.colorAttachments[0]->loadAction = mtl::kLoadActionClear;
    pass.colorAttachments[0]->clearColor = {1.0, 0.0, 0.0, 1.0};
    pass.colorAttachments[0]->storeAction = mtl::kStoreActionMultisampleResolve;
    pass.colorAttachments[0]->resolveTexture = resolve;
    auto buffer = queue->NewCommandBuffer();
    auto encoder = buffer->RenderCommandEncoderWithDescriptor(pass);
    encoder->DrawPrimitives(mtl::kPrimitiveTypeTriangle, 0, 3);
    encoder->EndEncoding();
    uint8_t pixel[4] = {};
    // Nothing has been committed, so the test relies on the clear and the resolve having taken
    // effect by the time EndEncoding returns. The draw must leave the clear colour in place: 1.0
    // reads back as 255 and 0.0 as 0.
    ASSERT_TRUE(resolve->GetBytes(pixel, 4, mtl::Region::Make2D(1, 1, 1, 1), 0));
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[3], 255);
    // The size is asserted first because the next line indexes the log. The draw is the middle one
    // of three entries.
    ASSERT_EQ(buffer->Log().size(), 3u);
    EXPECT_EQ(buffer->Log()[1], "drawPrimitives type 3 start 0 count 3");
}

TEST(MetalSubstitute, LibraryFindsEntryPointsAndRefusesBadTexts)
{
    auto device = mtl::Device::Create("test", mtl::Device::Completion::Manual);
    mtl::Error error;
    auto library = device->NewLibraryWithSource(
        "struct A { float4 p; };\nvertex A vmain(A a [[stage_in]]) { return a; }\n"
        "fragment float4 fmain() { return float4(1.0); }\n",
        &error);
    ASSERT_NE(library, nullptr);
    ASSERT_NE(library->NewFunctionWithName("vmain"), nullptr);
    EXPECT_EQ(library->NewFunctionWithName("vmain")->FunctionType(), uint32_t(mtl::kFunctionTypeVertex));
    EXPECT_EQ(library->NewFunctionWithName("fmain")->FunctionType(), uint32_t(mtl::kFunctionTypeFragment));
    EXPECT_EQ(library->NewFunctionWithName("missing"), nullptr);
    // The last text has as many closing as opening braces but in the wrong order, so comparing
    // totals alone would let it through.
    for (const char* bad : {"", "  \n", "vertex float4 f() { {", "}{"})
    {
        // A fresh error each round keeps a reason left by the previous text from satisfying the
        // check.
        error = mtl::Error();
        EXPECT_EQ(device->NewLibraryWithSource(bad, &error), nullptr) << bad;
        EXPECT_FALSE(error.localizedFailureReason.empty()) << bad;
    }
}

TEST(MetalSubstitute, ManualCompletionRunsHandlersInCommitOrder)
{
    auto device = mtl::Device::Create("test", mtl::Device::Completion::Manual);
    auto queue = device->NewCommandQueue();
    std::vector<int> done;
    for (int i = 1; i <= 3; ++i)
    {
        auto buffer = queue->NewCommandBuffer();
        // The local reference ends with each pass while the handler runs later, so commit has to
        // keep the handler alive. It captures i by value, but done by reference, so it must run
        // before the test returns.
        buffer->AddCompletedHandler([&done, i](mtl::CommandBuffer&) { done.push_back(i); });
        buffer->Commit();
    }
    EXPECT_TRUE(done.empty());
    // Completes the first two commits and leaves the third pending until WaitIdle.
    device->CompleteThrough(2);
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    device->WaitIdle();
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
}

TEST(MetalSubstitute, OwnThreadCompletesCommittedBuffers)
{
    auto device = mtl::Device::Create("test", mtl::Device::Completion::OwnThread);
    auto queue = device->NewCommandQueue();
    // Atomic because the handler stores it on the completing thread while this one loads it.
    std::atomic<std::thread::id> where{};
    auto buffer = queue->NewCommandBuffer();
    buffer->AddCompletedHandler([&where](mtl::CommandBuffer&) { where = std::this_thread::get_id(); });
    buffer->Commit();
    // After Commit the other thread may be at any stage, so IsCompleted is only certain once this
    // wait returns.
    buffer->WaitUntilCompleted();
    EXPECT_TRUE(buffer->IsCompleted());
    EXPECT_NE(where.load(), std::this_thread::get_id());
}
