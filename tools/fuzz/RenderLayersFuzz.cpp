// Feeds arbitrary bytes to the stored forms of the camera's screen layers,
// then writes each back.
//   byte 0: bits 0-2 the class (GUITexture, GUILayer, Halo, HaloLayer, Flare,
//           LensFlare, FlareLayer, Projector), bit 3 the byte-swapping reader,
//           bit 4 an occlusion box instead (bit 0: OcclusionArea or OcclusionPortal)
//   the rest: the stored form
// The flare's element count is bounded by the bytes left, so nothing
// allocates much beyond the input.
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderLayers/Flare.h"
#include "Runtime/Camera/RenderLayers/HaloManager.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool Quiet(LogType, const char*, va_list)
{
    return true;
}

// As the other stored-form targets do: read, write back, destroy.
template <class T, bool kSwap>
void ReadAndWrite(const uint8_t* data, size_t size)
{
    T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    object->Reset();
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { object->VirtualRedirectTransfer(read); });
    {
        dynamic_array<uint8_t> out;
        MemoryCacheWriter cacher(out);
        StreamedBinaryWrite<false> write;
        CachedWriter& writer = write.Init(0);
        writer.InitWrite(cacher);
        object->VirtualRedirectTransfer(write);
        writer.CompleteWriting();
    }
    DestroySingleObject(object);
}

template <bool kSwap>
void Dispatch(int kind, const uint8_t* data, size_t size)
{
    if (kind >= 16)
    {
        if ((kind & 1) != 0)
            ReadAndWrite<OcclusionPortal, kSwap>(data, size);
        else
            ReadAndWrite<OcclusionArea, kSwap>(data, size);
        return;
    }
    switch (kind & 7)
    {
        case 0: ReadAndWrite<GUITexture, kSwap>(data, size); break;
        case 1: ReadAndWrite<GUILayer, kSwap>(data, size); break;
        case 2: ReadAndWrite<Halo, kSwap>(data, size); break;
        case 3: ReadAndWrite<HaloLayer, kSwap>(data, size); break;
        case 4: ReadAndWrite<Flare, kSwap>(data, size); break;
        case 5: ReadAndWrite<LensFlare, kSwap>(data, size); break;
        case 6: ReadAndWrite<FlareLayer, kSwap>(data, size); break;
        default: ReadAndWrite<Projector, kSwap>(data, size); break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEntryHandler(&Quiet);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterShaderClasses();
    RegisterClass_GUILayer();
    RegisterClass_GUITexture();
    RegisterClass_Halos();
    RegisterClass_Flares();
    RegisterClass_Projector();
    RegisterClass_OcclusionArea();
    RegisterClass_OcclusionPortal();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] & 0x17;
    if ((data[0] & 8) != 0)
        Dispatch<true>(kind, data + 1, size - 1);
    else
        Dispatch<false>(kind, data + 1, size - 1);
    return 0;
}
