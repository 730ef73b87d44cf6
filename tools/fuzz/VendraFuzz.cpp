// Feeds arbitrary bytes to the Vendra scanner, grammar and conversion as a
// shader text.
//   byte 0: the renderer kind the sub-program filter uses; the conversion runs
//           on a recording device of the null, OpenGL ES 2 or OpenGL ES 3 kind
//   the rest: the text, run once through the scanner alone, then parsed and
//           converted, its sub-shaders checked and every pass applied
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/Parser/ShaderConversion.h"
#include "Runtime/Shaders/Parser/ShaderParser.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
// One device of each kind for the whole run.
GfxDevice* DeviceFor(int byte)
{
    static GfxDevice* devices[3] = {};
    static const GfxDeviceRenderer kinds[3] = {kGfxRendererNull, kGfxRendererOpenGLES20, kGfxRendererOpenGLES3x};
    const int i = byte % 3;
    if (devices[i] == nullptr)
    {
        auto* device = new RecordingGfxDevice(kinds[i]);
        // A million inputs: the call log would only grow.
        device->SetCallLogging(false);
        devices[i] = device;
    }
    return devices[i];
}

void Convert(const char* text, size_t length, int renderer)
{
    ShaderErrors errors;
    Vendra::ShaderDependencies deps;
    std::unique_ptr<Vendra::ParserShader> tree;
    std::unique_ptr<Vendra::IntShader> shader(
        Vendra::ParseShader(text, length, deps, false, tree, errors, renderer, nullptr));
    if (!shader)
        return;
    shader->PostLoad();
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    Vendra::PropertySheet* sheet = shader->MakeProperties();
    for (int s = 0; s < shader->GetSubShaderCount(); ++s)
        for (int p = 0; p < shader->GetSubShader(s).GetPassCount(); ++p)
            shader->GetSubShader(s).GetPass(p)->ApplyPass(0, *sheet, context, nullptr, p);
    sheet->Release();
    Vendra::Pass::ClearGrabPassFrameState();
    shader->RemoveUnsupportedSubShaders();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::SilenceLog();
    const int renderer = data[0] % 20;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    ShaderErrors scanErrors;
    Vendra::ScanVendraTokens(text, length, scanErrors, nullptr, nullptr);
    ShaderErrors errors;
    Vendra::PreParseResult result = Vendra::PreParseShader(text, length, renderer, errors);
    if (result.status == 0 && !result.shader)
        __builtin_trap();
    GfxDevice* device = DeviceFor(data[0] / 20);
    SetRealGfxDevice(device);
    SetGfxDevice(device);
    Convert(text, length, renderer);
    return 0;
}
