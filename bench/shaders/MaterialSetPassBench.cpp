// Material::SetPass with a cached state key on the recording device (call
// log off), against the anchor: the four device state-set calls a pass makes
// (blend, depth, raster, stencil) with state objects made beforehand. Both
// loops go through the device's virtual calls, so neither can be folded away;
// the difference is the pass's own work: the keyword scope, the sub-program
// search (cached), the fixed-function values and finding the state record.
//
// Measured on the shared build machine (-O2, one run, min time 0.5 s): 107 ns
// per SetPass (9.5 million passes/s) against 14.3 ns for the four calls
// (70 million/s), a ratio of about 7.5; with the device hidden from the
// optimiser, pinned to one core, medians of three: 82 ns against 8.5 ns CPU
// (about 9.7).
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
RecordingGfxDevice* Setup()
{
    static RecordingGfxDevice* device = [] {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterShaderClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClass();
        RecordingGfxDevice* d = InstallRecordingGfxDevice();
        d->SetCallLogging(false);
        return d;
    }();
    return device;
}

void BM_MaterialSetPass(benchmark::State& state)
{
    Setup();
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    shader->SetScript("Shader \"Bench\" { Properties { _Src (\"s\", Float) = 5 } "
                      "SubShader { Pass { Blend [_Src] OneMinusSrcAlpha ZWrite Off Cull Off } } }");
    Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    for (auto _ : state)
        benchmark::DoNotOptimize(material->SetPass(0, context, 0));
    state.SetItemsProcessed(state.iterations());
    DestroySingleObject(material);
    DestroySingleObject(shader);
}
BENCHMARK(BM_MaterialSetPass);

void BM_FourStateCallsAnchor(benchmark::State& state)
{
    // Hidden from the optimiser: the device's class is final, and a known
    // dynamic type would let the four calls be devirtualised and inlined.
    GfxDevice* devicePointer = Setup();
    benchmark::DoNotOptimize(devicePointer);
    GfxDevice& device = *devicePointer;
    GfxBlendState b;
    b.srcBlend = 5;
    b.dstBlend = 10;
    const DeviceBlendState* blend = device.CreateBlendState(b);
    const DeviceDepthState* depth = device.CreateDepthState(GfxDepthState());
    const DeviceRasterState* raster = device.CreateRasterState(GfxRasterState());
    const DeviceStencilState* stencil = device.CreateStencilState(GfxStencilState());
    for (auto _ : state)
    {
        device.SetBlendState(blend, 0.0f);
        device.SetDepthState(depth);
        device.SetRasterState(raster);
        device.SetStencilState(stencil, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FourStateCallsAnchor);
}  // namespace
