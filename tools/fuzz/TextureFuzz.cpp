// Feeds arbitrary bytes to the texture classes' stored forms.
//   byte 0: bits 0-1 the class (Texture2D, Cubemap, Texture3D, SparseTexture),
//           bit 2 the byte-swapping reader
//   the rest: the stored form
// After a read the texture is written back, so every accepted size is used.
// The readers allocate what the fields declare up to their 2 GB limit (a
// short block is read as far as it goes), so longer runs want
// -rss_limit_mb=4096 -malloc_limit_mb=4096; the committed corpus keeps to
// inputs that allocate little.
#include <cstdint>
#include <cstring>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/SparseTexture.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool Quiet(LogType, const char*, va_list)
{
    return true;
}

template <class T, bool kSwap>
void ReadAndWrite(const uint8_t* data, size_t size)
{
    T* texture = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    texture->Reset();
    {
        dynamic_array<uint8_t> bytes;
        bytes.assign(data, data + size);
        MemoryCacheReader cacher(bytes);
        StreamedBinaryRead<kSwap> read;
        CachedReader& reader = read.Init(0);
        reader.InitRead(cacher, 0, bytes.size());
        texture->Transfer(read);
        reader.End();
    }
    {
        dynamic_array<uint8_t> out;
        MemoryCacheWriter cacher(out);
        StreamedBinaryWrite<false> write;
        CachedWriter& writer = write.Init(0);
        writer.InitWrite(cacher);
        texture->Transfer(write);
        writer.CompleteWriting();
    }
    DestroySingleObject(texture);
}

template <bool kSwap>
void Dispatch(int kind, const uint8_t* data, size_t size)
{
    switch (kind)
    {
        case 0: ReadAndWrite<Texture2D, kSwap>(data, size); break;
        case 1: ReadAndWrite<Cubemap, kSwap>(data, size); break;
        case 2: ReadAndWrite<Texture3D, kSwap>(data, size); break;
        default: ReadAndWrite<SparseTexture, kSwap>(data, size); break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEntryHandler(&Quiet);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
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
    if (data[0] & 4)
        Dispatch<true>(kind, data + 1, size - 1);
    else
        Dispatch<false>(kind, data + 1, size - 1);
    return 0;
}
