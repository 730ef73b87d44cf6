// Feeds arbitrary bytes to the stored forms of the camera's screen layers,
// then writes each back.
//   byte 0: bits 0-1 the class (GUITexture, GUILayer, Halo, HaloLayer), bit 2 the
//           byte-swapping reader
//   the rest: the stored form
// The forms hold no counts, so nothing allocates beyond the object.
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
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
    switch (kind)
    {
        case 0: ReadAndWrite<GUITexture, kSwap>(data, size); break;
        case 1: ReadAndWrite<GUILayer, kSwap>(data, size); break;
        case 2: ReadAndWrite<Halo, kSwap>(data, size); break;
        default: ReadAndWrite<HaloLayer, kSwap>(data, size); break;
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
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] & 3;
    if ((data[0] & 4) != 0)
        Dispatch<true>(kind, data + 1, size - 1);
    else
        Dispatch<false>(kind, data + 1, size - 1);
    return 0;
}
