// Feeds arbitrary bytes to the asset-bundle manifest's stored form through
// the plain or the byte-swapping streamed reader (bit 0 of the first byte),
// then writes the manifest back: every count was bounded by the bytes it
// came in.
#include <cstdint>
#include <cstdlib>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Player/AssetBundleManifest.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
template <bool kSwap>
void Read(AssetBundleManifest& manifest, const uint8_t* data, size_t size)
{
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { manifest.Transfer(read); });
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterClass_AssetBundleManifest();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    auto* manifest = static_cast<AssetBundleManifest*>(
        Object::Produce(AssetBundleManifest::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    if ((data[0] & 1) != 0)
        Read<true>(*manifest, data + 1, size - 1);
    else
        Read<false>(*manifest, data + 1, size - 1);
    // Each stored element takes at least four bytes.
    if (manifest->m_AssetBundleNames.size() + manifest->m_AssetBundleInfos.size() > size)
        std::abort();
    dynamic_array<uint8_t> out(kMemTempAlloc);
    MemoryCacheWriter cacher(out);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    manifest->Transfer(write);
    writer.CompleteWriting();
    DestroySingleObject(manifest);
    return 0;
}
