// 10,000 one-triangle draws with unchanged state through
// GfxDeviceMetal::DrawBuffers on the substitute (command log off), in draws
// per second, against the anchor: a bare loop that writes each draw's
// model-view-projection matrix into a constant block of a ring buffer and
// calls the substitute encoder's drawIndexedPrimitives, with the pipeline and
// buffers set once. The same draws again with 256 pipelines in the cache show
// what the cache's size costs, and the same draws of an object that moves
// every draw (its own world matrix, so the device writes a new
// model-view-projection product into a new constant block each time, as the
// anchor does) show the cost of a changing constant. Each iteration is one
// frame, whose command buffer is committed and completed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "Platform/Native/Metal/Metal.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// Both RunDevice and the anchor loop draw this many times per iteration and multiply by it for the
// item count, so their rates compare directly.
constexpr int kDraws = 10000;

// The shell callbacks capture nothing and read these two globals instead. Scene's constructor
// fills them and its destructor clears them, so only one Scene may exist at a time.
mtl::Ref<mtl::Device> gSubstitute;
mtl::Ref<mtl::CommandQueue> gQueue;

// The first line, "metal_vs" and its newline, goes to CreateMetalShaderVendra along with the
// source. The anchor cuts it off before compiling the rest, so a change to it must be matched
// there.
const char kVertex[] =
    "metal_vs\nstruct In { float4 pos [[attribute(0)]]; };\nstruct G { float4x4 mvp; };\n"
    "vertex float4 xlatMtlMain(In i [[stage_in]], constant G& g [[buffer(0)]]) { return g.mvp * i.pos; }\n";
const char kFragment[] =
    "metal_fs\nstruct G { float4 c; };\nfragment float4 xlatMtlMain(constant G& g [[buffer(0)]]) { return g.c; }\n";

// Holds what a device run needs, built once outside the timed loop. Draw calls belong between
// BeginFrame and EndFrame, and the surfaces must stay in place because StartFrame is given their
// addresses.
struct Scene
{
    std::unique_ptr<GfxDeviceMetal> device;
    RenderSurfaceMetal color;
    RenderSurfaceMetal depth;
    std::unique_ptr<GpuProgram> vertex;
    std::unique_ptr<GpuProgram> fragment;
    GpuProgramParameters vertexParams;
    GpuProgramParameters fragmentParams;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    ChannelAssigns channels;
    VertexStreamSource stream;
    DrawBuffersRange range;
    int frame = 0;

    Scene()
    {
        // With manual completion the benchmark itself decides when a command buffer finishes:
        // EndFrame calls CompleteThrough for it.
        gSubstitute = mtl::Device::Create("bench", mtl::Device::Completion::Manual);
        gSubstitute->SetLogging(false);
        gQueue = gSubstitute->NewCommandQueue();
        metal::ShellFunctions shell;
        // CreateMetalGfxDevice takes no arguments, so these functions have to be set before it is
        // called for the device to run on the substitute.
        shell.getBundle = [] { return mtl::Bundle::Shared(); };
        shell.getDevice = [] { return gSubstitute; };
        shell.getCommandQueue = [] { return gQueue; };
        shell.initMainScreen = [](int* w, int* h) { *w = 64, *h = 64; };
        metal::SetShellFunctions(shell);
        device.reset(static_cast<GfxDeviceMetal*>(CreateMetalGfxDevice()));
        mtl::TextureDescriptor d;
        d.width = d.height = 64;
        d.pixelFormat = mtl::kPixelFormatBGRA8Unorm;
        color.texture = gSubstitute->NewTextureWithDescriptor(d);
        // The descriptor is reused with only the format changed, so depth has the same 64 x 64
        // size as color and the main screen.
        d.pixelFormat = mtl::kPixelFormatDepth32Float;
        depth.texture = gSubstitute->NewTextureWithDescriptor(d);
        color.width = depth.width = color.height = depth.height = 64;
        color.backBuffer = depth.backBuffer = true;
        depth.colorSurface = false;
        vertex.reset(CreateMetalShaderVendra(kVertex));
        fragment.reset(CreateMetalShaderVendra(kFragment));
        // The block is 64 bytes because a 4 x 4 float matrix is 16 values of 4 bytes; the
        // fragment's single float4 needs 16.
        vertexParams.AddMatrixParam(0, kShaderParamFloat, "glstate_matrix_mvp", 4, 4,
                                    vertexParams.AddConstantBuffer("$Globals", 0, 64), nullptr);
        fragmentParams.AddVectorParam(0, kShaderParamFloat, 4, "_Color",
                                      fragmentParams.AddConstantBuffer("$Globals", 0, 16), nullptr);
        vertexParams.MakeReady();
        fragmentParams.MakeReady();
        const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const uint16_t triangle[3] = {0, 1, 2};
        vertices = device->CreateVertexBuffer();
        device->UpdateVertexBuffer(vertices, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(positions),
                                   positions, 0);
        indices = device->CreateIndexBuffer();
        device->UpdateIndexBuffer(indices, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(triangle), triangle,
                                  0);
        VertexChannelsInfo layout {};
        // Three floats per vertex make the 12-byte stride set below, and the nine positions
        // therefore hold exactly three vertices.
        layout.channels[kShaderChannelVertex].dimension = 3;
        declaration = device->GetVertexDeclaration(layout);
        channels.Bind(kShaderChannelVertex, kVertexCompAttrib0);
        stream.buffer = vertices;
        stream.stride = 12;
        range.indexCount = range.vertexCount = 3;
    }
    ~Scene()
    {
        // The buffers are deleted through the device, so this comes before its reset. The shell
        // functions are replaced next, while the globals their lambdas read still hold the
        // substitute and its queue.
        device->DeleteVertexBuffer(vertices);
        device->DeleteIndexBuffer(indices);
        device.reset();
        metal::SetShellFunctions(metal::ShellFunctions());
        gQueue.reset();
        gSubstitute.reset();
    }
    void BeginFrame()
    {
        // The counter is raised before use, so the first frame is number 1. EndFrame hands the
        // same number to FinishedFrame.
        metal::StartFrame(&color, &depth, ++frame);
        device->BeginFrame();
        // Programs and parameters are indexed by shader type and must stay in step: entry 0 is
        // empty, 1 is the vertex stage and 2 the fragment stage.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, vertex.get(), fragment.get()};
        const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, &vertexParams, &fragmentParams};
        device->SetShadersThreadable(programs, params, nullptr);
    }
    void EndFrame()
    {
        device->PresentFrame();
        mtl::Ref<mtl::CommandBuffer> buffer = metal::PrepareEndFrame();
        const int number = frame;
        // The handler is added before Commit, as Metal requires, and copies the number so that it
        // does not depend on the member the next BeginFrame raises.
        buffer->AddCompletedHandler([number](mtl::CommandBuffer&) { metal::FinishedFrame(number); });
        buffer->Commit();
        gSubstitute->CompleteThrough(buffer->CommitNumber());
    }
    void Draw() { device->DrawBuffers(indices, &stream, 1, &range, 1, declaration, channels); }
};

// One untimed frame prepares the cache and blend state, then each iteration times a whole frame,
// including its begin, commit and completion.
void RunDevice(benchmark::State& state, int pipelines, bool moving = false)
{
    Scene scene;
    scene.BeginFrame();
    // Fill the cache with other pipelines (one per blend state), then draw
    // with the one every draw of the loop uses.
    for (int i = 1; i < pipelines; ++i)
    {
        GfxBlendState blend;
        // The index is split into mixed-radix digits so that no two passes give the same blend
        // state. For i = 255 the source is 255 % 11 = 2, the destination 23 % 11 = 1 and the write
        // mask 15 - 2 = 13.
        blend.srcBlend = uint8_t(i % 11);
        blend.dstBlend = uint8_t(i / 11 % 11);
        blend.renderTargetWriteMask = uint32_t(15 - i / 121);
        scene.device->SetBlendState(scene.device->CreateBlendState(blend), 0.0f);
        scene.Draw();
    }
    // Set once here, since the timed loop sets no blend state of its own.
    scene.device->SetBlendState(scene.device->CreateBlendState(GfxBlendState()), 0.0f);
    scene.EndFrame();
    Matrix4x4f world = Matrix4x4f::identity;
    for (auto _ : state)
    {
        scene.BeginFrame();
        for (int i = 0; i < kDraws; ++i)
        {
            if (moving)
            {
                // The value runs from 0 to 9999 and starts again at 0 in the next frame, so
                // consecutive draws differ across the frame boundary too.
                world.Get(0, 3) = float(i);
                scene.device->SetWorldMatrix(world);
            }
            scene.Draw();
        }
        scene.EndFrame();
    }
    // Read after the loop, so the counter reports the size the cache really reached, not the
    // number asked for.
    state.counters["pipelines"] = double(scene.device->PipelineCacheSize());
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_DrawBuffersOnePipeline(benchmark::State& state)
{
    RunDevice(state, 1);
}
BENCHMARK(BM_DrawBuffersOnePipeline)->Unit(benchmark::kMillisecond);

void BM_DrawBuffers256Pipelines(benchmark::State& state)
{
    RunDevice(state, 256);
}
BENCHMARK(BM_DrawBuffers256Pipelines)->Unit(benchmark::kMillisecond);

void BM_DrawBuffersMovingObject(benchmark::State& state)
{
    RunDevice(state, 1, true);
}
BENCHMARK(BM_DrawBuffersMovingObject)->Unit(benchmark::kMillisecond);

// The anchor: the matrix into a ring block, then the draw, state set once.
void BM_AnchorBareEncoderLoop(benchmark::State& state)
{
    auto device = mtl::Device::Create("anchor", mtl::Device::Completion::Manual);
    device->SetLogging(false);
    auto queue = device->NewCommandQueue();
    mtl::TextureDescriptor d;
    d.width = d.height = 64;
    d.pixelFormat = mtl::kPixelFormatBGRA8Unorm;
    mtl::RenderPassDescriptor pass;
    pass.colorAttachments[0] = std::make_shared<mtl::RenderPassColorAttachmentDescriptor>();
    pass.colorAttachments[0]->texture = device->NewTextureWithDescriptor(d);
    mtl::Error error;
    // Nine characters are the eight of "metal_vs" and the newline, which leaves plain shader
    // source for the library.
    auto library = device->NewLibraryWithSource(std::string(kVertex).substr(9), &error);
    mtl::RenderPipelineDescriptor pd;
    pd.vertexFunction = library->NewFunctionWithName("xlatMtlMain");
    auto pipeline = device->NewRenderPipelineStateWithDescriptor(pd, &error);
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t triangle[3] = {0, 1, 2};
    auto vb = device->NewBufferWithBytes(positions, sizeof(positions), 0);
    auto ib = device->NewBufferWithBytes(triangle, sizeof(triangle), 0);
    // Each buffer holds 524288 / 128 = 4096 blocks, so the four hold 16384. A frame needs 10000,
    // hence it never overwrites a block it wrote itself, and earlier frames are completed before
    // the next begins.
    constexpr size_t kRing = 0x80000;
    mtl::Ref<mtl::Buffer> ring[4];
    for (auto& b : ring)
        b = device->NewBufferWithLength(kRing, 0);
    Matrix4x4f mvp = Matrix4x4f::identity;
    int slot = 0;
    size_t offset = 0;
    for (auto _ : state)
    {
        auto buffer = queue->NewCommandBuffer();
        auto encoder = buffer->RenderCommandEncoderWithDescriptor(pass);
        encoder->SetRenderPipelineState(pipeline.get());
        // Vertices go to index 1 because the shader reads its constant block from buffer 0, which
        // is rebound for each draw.
        encoder->SetVertexBuffer(vb.get(), 0, 1);
        for (int i = 0; i < kDraws; ++i)
        {
            // A block may end exactly at the buffer's end: offset 524160 still fits, and the next,
            // 524288, moves on to the following buffer. Slot and offset carry over between frames.
            if (offset + 128 > kRing)
                slot = (slot + 1) % 4, offset = 0;
            mvp.Get(0, 3) = float(i);
            // The matrix fills 64 bytes, while blocks are spaced 128 apart.
            std::memcpy(ring[slot]->Contents() + offset, mvp.GetPtr(), 64);
            encoder->SetVertexBuffer(ring[slot].get(), offset, 0);
            encoder->DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, 3, mtl::kIndexTypeUInt16, ib.get(), 0);
            offset += 128;
        }
        encoder->EndEncoding();
        buffer->Commit();
        device->CompleteThrough(buffer->CommitNumber());
        benchmark::DoNotOptimize(ring[slot]->Contents());
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_AnchorBareEncoderLoop)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
