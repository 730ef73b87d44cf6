// A Metal device over the substitute for tests: the substitute's device in
// manual completion (or on its own thread), the shell's services installed,
// a 4x4 back buffer with depth and stencil, and frames started and ended as
// the shell does. Also the smallest programs and mesh a draw needs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/Metal/Metal.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace metaltest
{
// The handle lives in a function-local static so that every file including this header shares it,
// and so that the shell functions, which capture nothing, can reach it. MetalDevice fills it and
// empties it again, so only one MetalDevice may exist at a time.
inline mtl::Ref<mtl::Device>& Substitute()
{
    static mtl::Ref<mtl::Device> device;
    return device;
}
inline mtl::Ref<mtl::CommandQueue>& Queue()
{
    static mtl::Ref<mtl::CommandQueue> queue;
    return queue;
}
// Read anew each time the device asks the shell, so a test may change it after the device is made.
// The MetalDevice constructor sets it back to true, so one case's value does not reach the next.
inline bool& Ios81()
{
    static bool value = true;
    return value;
}

// The names and layout here must agree with ProgramPair and Triangle: glstate_matrix_mvp fills a
// 64-byte constant buffer, and attribute(0) is the slot Triangle binds its positions to.
inline const char* const kVertexText =
    "metal_vs\nstruct In { float4 pos [[attribute(0)]]; };\nstruct Globals { float4x4 glstate_matrix_mvp; };\n"
    "vertex float4 xlatMtlMain(In i [[stage_in]], constant Globals& g [[buffer(0)]])\n"
    "{\n    return g.glstate_matrix_mvp * i.pos;\n}\n";
inline const char* const kFragmentText =
    "metal_fs\nstruct Globals { float4 _Color; };\n"
    "fragment float4 xlatMtlMain(constant Globals& g [[buffer(0)]])\n{\n    return g._Color;\n}\n";

struct MetalDevice
{
    std::unique_ptr<GfxDeviceMetal> device;
    RenderSurfaceMetal backColor;
    RenderSurfaceMetal backDepth;
    int frame = 0;

    explicit MetalDevice(mtl::Device::Completion completion = mtl::Device::Completion::Manual, int size = 4)
    {
        // The device and queue must exist before CreateMetalGfxDevice is called below, because the
        // shell functions hand out whatever these handles hold at the time.
        Substitute() = mtl::Device::Create("Substitute GPU", completion);
        Queue() = Substitute()->NewCommandQueue();
        Ios81() = true;
        SetLogEntryHandler(&testlog::Record<false>);
        metal::ShellFunctions shell;
        shell.getBundle = [] { return mtl::Bundle::Shared(); };
        shell.getDevice = [] { return Substitute(); };
        shell.getCommandQueue = [] { return Queue(); };
        shell.initMainScreen = [](int* w, int* h) { *w = 4, *h = 4; };
        shell.ios81orNewer = [] { return Ios81(); };
        metal::SetShellFunctions(shell);
        device.reset(static_cast<GfxDeviceMetal*>(CreateMetalGfxDevice()));
        // One descriptor serves all three textures, with only the pixel format changed in between,
        // so colour, depth and stencil keep the same size. Stencil is a texture of its own, held
        // as the depth surface's extraTexture.
        mtl::TextureDescriptor d;
        d.width = d.height = size_t(size);
        d.pixelFormat = mtl::kPixelFormatBGRA8Unorm;
        backColor.texture = Substitute()->NewTextureWithDescriptor(d);
        backColor.texture->label = "backbuffer";
        d.pixelFormat = mtl::kPixelFormatDepth32Float;
        backDepth.texture = Substitute()->NewTextureWithDescriptor(d);
        d.pixelFormat = mtl::kPixelFormatStencil8;
        backDepth.extraTexture = Substitute()->NewTextureWithDescriptor(d);
        backColor.width = backDepth.width = size;
        backColor.height = backDepth.height = size;
        backColor.backBuffer = backDepth.backBuffer = true;
        backDepth.colorSurface = false;
    }
    ~MetalDevice()
    {
        // The device goes first, while the shell functions, queue and substitute it was made with
        // are still in place. The log handler goes last, so messages logged during the teardown
        // are still recorded.
        device.reset();
        metal::SetShellFunctions(metal::ShellFunctions());
        Queue().reset();
        Substitute().reset();
        SetLogEntryHandler(nullptr);
    }
    GfxDeviceMetal& operator*() { return *device; }
    GfxDeviceMetal* operator->() { return device.get(); }

    void BeginFrame()
    {
        // Frames count from 1. The surfaces are passed by address, so this object must stay in
        // place while a frame uses them.
        ++frame;
        metal::StartFrame(&backColor, &backDepth, frame);
        device->BeginFrame();
    }
    // Presents and commits as the shell does; the completion reports the frame.
    mtl::Ref<mtl::CommandBuffer> EndFrame()
    {
        device->EndFrame();
        device->PresentFrame();
        mtl::Ref<mtl::CommandBuffer> buffer = metal::PrepareEndFrame();
        if (buffer != nullptr)
        {
            // The number is copied because the completion can arrive after later frames have
            // begun: if frame 1 completes once the counter stands at 2, it must still report 1.
            const int number = frame;
            // Metal takes completion handlers only before the commit, and with completion on
            // another thread the buffer could be finished by the time Commit returns.
            buffer->AddCompletedHandler([number](mtl::CommandBuffer&) { metal::FinishedFrame(number); });
            buffer->Commit();
        }
        // Null when there was nothing to commit.
        return buffer;
    }
    // Needs a current command buffer. For a frame already ended, read the log of the buffer
    // EndFrame returned.
    const std::vector<std::string>& Log() const { return metal::g_CurrentCommandBuffer->Log(); }
};

// A program pair of the sample shape: the vertex stage reads the position
// and the model-view-projection matrix, the fragment stage one colour.
struct ProgramPair
{
    std::unique_ptr<GpuProgram> vertex;
    std::unique_ptr<GpuProgram> fragment;
    GpuProgramParameters vertexParams;
    GpuProgramParameters fragmentParams;

    ProgramPair()
    {
        vertex.reset(CreateMetalShaderVendra(kVertexText));
        fragment.reset(CreateMetalShaderVendra(kFragmentText));
        // The sizes follow the shader structs: a 4x4 float matrix is 16 * 4 = 64 bytes, and the
        // fragment stage's float4 is 4 * 4 = 16. The returned index ties each parameter to its
        // buffer.
        const int vcb = vertexParams.AddConstantBuffer("$Globals", 0, 64);
        vertexParams.AddMatrixParam(0, kShaderParamFloat, "glstate_matrix_mvp", 4, 4, vcb, nullptr);
        vertexParams.MakeReady();
        const int fcb = fragmentParams.AddConstantBuffer("$Globals", 0, 16);
        fragmentParams.AddVectorParam(0, kShaderParamFloat, 4, "_Color", fcb, nullptr);
        fragmentParams.MakeReady();
    }
    // The arrays are indexed by shader type, so their order must match the enum. A given colour
    // must point to four floats, which stand for the whole 16-byte fragment buffer; with null,
    // neither stage is given values.
    void Bind(GfxDeviceMetal& device, const float color[4] = nullptr)
    {
        GpuProgram* programs[kShaderTypeCount] = {nullptr, vertex.get(), fragment.get()};
        const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, &vertexParams, &fragmentParams};
        const uint8_t* values[kShaderTypeCount] = {};
        values[kShaderFragment] = reinterpret_cast<const uint8_t*>(color);
        device.SetShadersThreadable(programs, params, values);
    }
};

// One triangle: positions in stream 0, 16-bit indices.
struct Triangle
{
    GfxDeviceMetal& device;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    ChannelAssigns channels;
    VertexStreamSource stream;
    DrawBuffersRange range;

    explicit Triangle(GfxDeviceMetal& d) : device(d)
    {
        const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const uint16_t triangle[3] = {0, 1, 2};
        vertices = device.CreateVertexBuffer();
        device.UpdateVertexBuffer(vertices, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(positions),
                                  positions, 0);
        indices = device.CreateIndexBuffer();
        device.UpdateIndexBuffer(indices, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(triangle), triangle,
                                 0);
        VertexChannelsInfo layout{};
        layout.channels[kShaderChannelVertex].dimension = 3;
        declaration = device.GetVertexDeclaration(layout);
        channels.Bind(kShaderChannelVertex, kVertexCompAttrib0);
        stream.buffer = vertices;
        // Three floats of 4 bytes each, matching the dimension of 3 in the layout; the 36 bytes of
        // positions thus make three vertices.
        stream.stride = 12;
        range.indexCount = 3;
        range.vertexCount = 3;
    }
    ~Triangle()
    {
        device.DeleteVertexBuffer(vertices);
        device.DeleteIndexBuffer(indices);
    }
    // Null arguments fall back to the triangle's own channels and range, so a test can vary one
    // and keep the other.
    void Draw(const ChannelAssigns* other = nullptr, const DrawBuffersRange* r = nullptr)
    {
        device.DrawBuffers(indices, &stream, 1, r != nullptr ? r : &range, 1, declaration,
                           other != nullptr ? *other : channels);
    }
};

// Counts lines that begin with the prefix, not those that merely contain it: "draw" also counts
// "drawIndexed", a line shorter than the prefix does not match, and an empty prefix counts every
// line.
inline int CountLines(const std::vector<std::string>& log, const std::string& prefix)
{
    int n = 0;
    for (const std::string& line : log)
        n += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}
}  // namespace metaltest
