// Feeds arbitrary bytes to the stored forms of compute shaders and shader
// variant collections.
//   byte 0: bit 0 the class (ComputeShader, ShaderVariantCollection), bit 1
//           the byte-swapping reader
//   the rest: the stored form
// A compute shader then awakes on the recording device (its variant picked,
// kernels made, the constant buffers laid out: tables past their limits are
// refused); a collection's keyword texts become keyword sets. Each is written
// back.
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/GpuPrograms/ShaderVariantCollection.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "tools/fuzz/Support/FuzzObjects.h"

namespace
{
template <class T, bool kSwap>
void ReadAndWrite(const uint8_t* data, size_t size)
{
    fuzz::ReadAndWrite<T, kSwap>(data, size, [](T& object) { object.AwakeFromLoad(kDidLoadFromDisk); });
}

template <bool kSwap>
void Dispatch(int kind, const uint8_t* data, size_t size)
{
    if (kind == 0)
        ReadAndWrite<ComputeShader, kSwap>(data, size);
    else
        ReadAndWrite<ShaderVariantCollection, kSwap>(data, size);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterShaderClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    InstallRecordingGfxDevice(kGfxRendererOpenGLES20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The keyword registry only grows in a run: each input starts from the
    // keywords the process starts with, not from those earlier inputs named
    // (which decide whether a name is new and when the registry is full).
    keywords::Cleanup();
    keywords::Initialize();
    keywords::Create("LOD_FADE_PERCENTAGE");
    keywords::Create("LOD_FADE_CROSSFADE");
    const int kind = data[0] & 1;
    if ((data[0] & 2) != 0)
        Dispatch<true>(kind, data + 1, size - 1);
    else
        Dispatch<false>(kind, data + 1, size - 1);
    return 0;
}
