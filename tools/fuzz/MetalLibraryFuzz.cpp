// Feeds arbitrary bytes to the substitute's library "compiler" as a shader
// sub-program's text, the way the Metal device hands it over:
//   the whole text to CreateMetalShaderVendra (the stage tag, the separator,
//   then the source compiled with the entry point xlatMtlMain; a failure
//   prints the error and the source line by line), and the text again
//   straight to the substitute device, whose every entry point found is
//   asked for by name.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Native/Metal/Metal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        fuzz::SilenceLog();
        metal::g_Device = mtl::Device::Create("fuzz", mtl::Device::Completion::Manual);
        return metal::g_Device != nullptr;
    }();
    if (!ready)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<GpuProgramMetal> program(CreateMetalShaderVendra(text));
    mtl::Error error;
    if (mtl::Ref<mtl::Library> library = metal::g_Device->NewLibraryWithSource(text, &error))
        for (const std::string& name : library->FunctionNames())
            if (library->NewFunctionWithName(name) == nullptr)
                __builtin_trap();
    return 0;
}
