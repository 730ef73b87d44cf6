// The OpenGL ES back end on Mesa (llvmpipe), wall time.
//
// Binds: one million buffer binds and attribute-pointer calls, nine in ten
// repeating the previous call, through the override layer of the function
// table against the anchor: the same calls straight into Mesa's entry points.
//
// Upload: a 1024 x 1024 ARGB32 texture with its whole mip chain (11 levels),
// converted to RGBA32 and uploaded by gles::UploadTexture, in MB of source
// per second, against the anchor: bare glTexSubImage2D of the same levels,
// already in RGBA order, into immutable storage of the same size.
//
// Measured on the shared build machine (cores 2-7, 3 repetitions, medians,
// other builds running): the override layer 80-115 million calls/s against
// 41-51 million straight into Mesa (about 2.2 times the anchor: a dropped
// call is a table look-up and a few compares, Mesa's is a dispatch and its
// own checks); the upload 2.5 GB/s against 7.6 GB/s for bare glTexSubImage2D
// (about a third: the chain is converted ARGB to RGBA into a scratch buffer
// first, a rotate per pixel, then copied by the driver as the anchor is).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

namespace
{
constexpr int kCalls = 1000000;

EAGLContext* Context()
{
    static std::unique_ptr<EAGLContext> context = [] {
        setenv("MESA_SHADER_CACHE_DISABLE", "1", 1);
        std::unique_ptr<EAGLContext> made = EAGLContext::Create(3);
        if (made != nullptr && made->MakeCurrent())
        {
            TextureIdMap::Initialize();
            // The release build's calls: no check for a GL error after each.
            gles::SetErrorChecks(false);
            gles::InitApi(kGfxRendererOpenGLES3x, gGraphicsCaps);
        }
        return made;
    }();
    return context.get();
}

struct Buffers
{
    GLuint names[2] = {};
    GLuint vao = 0;
    Buffers()
    {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(2, names);
        for (GLuint name : names)
        {
            glBindBuffer(GL_ARRAY_BUFFER, name);
            glBufferData(GL_ARRAY_BUFFER, 4096, nullptr, GL_STATIC_DRAW);
        }
    }
    ~Buffers()
    {
        glDeleteBuffers(2, names);
        glDeleteVertexArrays(1, &vao);
    }
};

// Pairs of calls; every tenth pair switches buffer and offset.
template <typename BindBuffer, typename AttribPointer>
void RunCalls(const Buffers& buffers, BindBuffer bind, AttribPointer pointer)
{
    for (int i = 0; i < kCalls / 2; ++i)
    {
        const int which = (i / 10) & 1;
        bind(GL_ARRAY_BUFFER, buffers.names[which]);
        pointer(0, 3, GL_FLOAT, GL_FALSE, 12, reinterpret_cast<const void*>(uintptr_t(which * 16)));
    }
}

void BM_BindsThroughOverride(benchmark::State& state)
{
    if (Context() == nullptr)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    Buffers buffers;
    GLES_InvalidateApiOverride();
    for (auto _ : state)
        RunCalls(buffers, gCoreFuncGLES.glBindBuffer, gCoreFuncGLES.glVertexAttribPointer);
    glFinish();
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_BindsStraightIntoMesa(benchmark::State& state)
{
    if (Context() == nullptr)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    Buffers buffers;
    // The linked entry points, read through a volatile so that the calls stay
    // indirect as the table's are.
    decltype(&::glBindBuffer) volatile bind = &::glBindBuffer;
    decltype(&::glVertexAttribPointer) volatile pointer = &::glVertexAttribPointer;
    for (auto _ : state)
        RunCalls(buffers, bind, pointer);
    glFinish();
    state.SetItemsProcessed(state.iterations() * kCalls);
}

constexpr int kSize = 1024;
constexpr int kLevels = 11;

std::vector<uint8_t> Chain()
{
    std::vector<uint8_t> bytes(size_t(CalculateImageMipMapSize(kSize, kSize, kTexFormatARGB32)));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 13 + 1);
    return bytes;
}

void BM_UploadARGB32Chain(benchmark::State& state)
{
    if (Context() == nullptr)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    const std::vector<uint8_t> chain = Chain();
    const TextureID texture = GfxDevice::CreateTextureID();
    for (auto _ : state)
    {
        if (!gles::UploadTexture(texture, kTexDim2D, kTexFormatARGB32, chain.data(), chain.size(), 0, kSize, kSize, 1,
                                 kLevels, 0, 0))
            state.SkipWithError("upload refused");
        glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(chain.size()));
}

void BM_BareTexSubImage(benchmark::State& state)
{
    if (Context() == nullptr)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    const std::vector<uint8_t> chain = Chain();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, kLevels, GL_RGBA8, kSize, kSize);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state)
    {
        const uint8_t* level = chain.data();
        for (int i = 0; i < kLevels; ++i)
        {
            const int side = kSize >> i;
            glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, level);
            level += size_t(side) * side * 4;
        }
        glFinish();
    }
    glDeleteTextures(1, &texture);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(chain.size()));
}
}  // namespace

BENCHMARK(BM_BindsThroughOverride)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BindsStraightIntoMesa)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadARGB32Chain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareTexSubImage)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
