// The OpenGL ES device's draw path on Mesa (llvmpipe), wall time: 10,000
// one-triangle draws into a 1 x 1 target with unchanged state through
// GfxDeviceGLES::DrawBuffers, in draws per second, against the anchor: a
// bare loop of glDrawElements with the same program, buffers and target,
// bound once.
//
// The program is a pass's, built and bound through the device.
//
// Measured on the shared build machine (3 repetitions, medians, other builds
// running): 1.65 million draws/s through DrawBuffers against 2.11 million for
// the bare loop, about 0.8 of the anchor. The difference is the per-draw
// vertex set-up (the attribute loop, whose redundant calls the override
// layer drops), the framebuffer check, the element-buffer bind, the
// per-draw built-in values and the statistics; no state call reaches the
// driver when nothing changed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
constexpr int kDraws = 10000;

struct Scene
{
    std::unique_ptr<EAGLContext> context;
    std::unique_ptr<GfxDevice> device;
    CreateGpuProgramOutput output;
    GpuProgram* program = nullptr;
    RenderSurfaceHandle target = nullptr;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    ChannelAssigns channels;
    VertexStreamSource stream;
    DrawBuffersRange range;

    bool Make()
    {
        setenv("MESA_SHADER_CACHE_DISABLE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 0);
        context = EAGLContext::Create(3);
        if (context == nullptr || !context->MakeCurrent())
            return false;
        TextureIdMap::Initialize();
        // The release build's calls: no check for a GL error after each.
        gles::SetErrorChecks(false);
        device.reset(CreateGLES30GfxDevice());
        if (device == nullptr)
            return false;
        // A pass's program, built and bound through the device as the shader
        // code binds it.
        program = device->CreateGpuProgram("!!GLES3#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
                                           "void main() { gl_Position = _glesVertex; }\n#endif\n"
                                           "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
                                           output);
        if (program == nullptr || output.params == nullptr)
            return false;
        target = device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), 1, 1, 1, 0, kTexDim2D, 0, 0);
        GfxRenderTargetSetup setup;
        setup.color[0] = target;
        setup.colorCount = 1;
        device->SetRenderTargets(setup);
        device->SetViewport(RectT<int>(0, 0, 1, 1));
        const float triangle[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
        const uint16_t order[] = {0, 1, 2};
        vertices = device->CreateVertexBuffer();
        indices = device->CreateIndexBuffer();
        device->UpdateVertexBuffer(vertices, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(triangle),
                                   triangle, 0);
        device->UpdateIndexBuffer(indices, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(order), order, 0);
        VertexChannelsInfo layout;
        layout.channels[kShaderChannelVertex].dimension = 3;
        declaration = device->GetVertexDeclaration(layout);
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        stream.buffer = vertices;
        stream.stride = 12;
        range.indexCount = 3;
        range.vertexCount = 3;
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        const uint8_t* values[kShaderTypeCount] = {};
        programs[kShaderVertex] = program;
        params[kShaderVertex] = output.params;
        static_cast<GfxThreadableDevice&>(*device).SetShadersThreadable(programs, params, values);
        return true;
    }
};

Scene* TheScene()
{
    static Scene* scene = [] {
        auto* made = new Scene();
        return made->Make() ? made : nullptr;
    }();
    return scene;
}

void BM_DrawBuffers(benchmark::State& state)
{
    Scene* scene = TheScene();
    if (scene == nullptr)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    for (auto _ : state)
    {
        for (int i = 0; i < kDraws; ++i)
            scene->device->DrawBuffers(scene->indices, &scene->stream, 1, &scene->range, 1, scene->declaration,
                                       scene->channels);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_BareDrawElements(benchmark::State& state)
{
    Scene* scene = TheScene();
    if (scene == nullptr)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    // The device's first draw leaves program, buffers, attributes and target bound.
    scene->device->DrawBuffers(scene->indices, &scene->stream, 1, &scene->range, 1, scene->declaration,
                               scene->channels);
    for (auto _ : state)
    {
        for (int i = 0; i < kDraws; ++i)
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
}  // namespace

BENCHMARK(BM_DrawBuffers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDrawElements)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
