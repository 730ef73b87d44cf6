// Feeds arbitrary bytes to the Substance kit's package reader (and, for a
// package it takes, the whole road: linked outputs of every graph output,
// the link, a handle over the linked data and a computation) and to the
// procedural disk cache's file reader.
//   byte 0: bit 0 a cache file instead of a package; bits 1-2 its output
//           format (RGBA32, PVRTC_RGBA4, PVRTC_RGB4)
//   the rest: the package, or the cache file's bytes
// Outputs larger than 64 x 64 are not computed here (the reader's own bound
// is 2048), so no input takes long; a cache file's pixel bytes are bounded
// by the record and 64 MiB.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "Platform/Native/Substance/SubstanceKit.h"
#include "Platform/Native/Substance/SubstancePackage.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralModule.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
void* FuzzAllocate(size_t size, size_t)
{
    return std::malloc(size);
}

void FuzzFree(void* memory)
{
    std::free(memory);
}

void RunPackage(const uint8_t* data, size_t size)
{
    substancekit::Package package;
    if (!substancekit::ReadPackage(data, size, package))
        return;
    for (const substancekit::Graph& graph : package.graphs)
        for (const substancekit::Output& output : graph.outputs)
            if (output.widthLog2 > 6 || output.heightLog2 > 6)
                return;
    SubstanceLinkerContext_* linkerContext = nullptr;
    SubstanceLinkerHandle_* linker = nullptr;
    SubstanceContext_* context = nullptr;
    substanceLinkerContextInit(&linkerContext, 0x10001, 0x13);
    substanceLinkerHandleInit(&linker, linkerContext);
    substanceContextInitImpl(&context, nullptr, 0x10004, 0);
    substanceContextSetCallback(context, kSubstanceCallbackMalloc, reinterpret_cast<void (*)(void)>(&FuzzAllocate));
    substanceContextSetCallback(context, kSubstanceCallbackFree, reinterpret_cast<void (*)(void)>(&FuzzFree));
    substanceLinkerHandlePushAssemblyMemory(linker, data, size);
    std::vector<uint32_t> made;
    for (const substancekit::Graph& graph : package.graphs)
        for (const substancekit::Output& output : graph.outputs)
        {
            SubstanceLinkerChannel_ channels[4];
            for (int c = 0; c < 4; ++c)
                channels[c] = {output.id, c, 0.0f, 1.0f};
            uint32_t id = 0;
            if (substanceLinkerHandleCreateOutput(linker, &id, made.size() % 2 ? 7u : 0u, 0, 2, channels,
                                                  int(made.size() % 3 == 0)) == 0)
            {
                made.push_back(id);
                substanceLinkerHandleSelectOutputs(linker, 1, id);
            }
        }
    const void* linked = nullptr;
    size_t linkedSize = 0;
    SubstanceHandle_* handle = nullptr;
    if (substanceLinkerHandleLink(linker, &linked, &linkedSize) == 0 &&
        substanceHandleInit(&handle, context, linked, linkedSize) == 0)
    {
        substanceHandlePushOutputs(handle, 2, made.data(), unsigned(made.size()));
        substanceHandleStart(handle, 0);
        for (uint32_t id : made)
        {
            SubstanceTexture_ texture = {};
            if (substanceHandleGetOutputs(handle, 2, id, 1, &texture) == 0)
                std::free(texture.buffer);
        }
        substanceHandleRelease(handle);
    }
    // The linked data's own reader, over the package's bytes as well.
    if (substanceHandleInit(&handle, context, data, size) == 0)
        substanceHandleRelease(handle);
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(linkerContext);
    substanceContextRelease(context);
}

void RunCacheFile(int format, const uint8_t* data, size_t size)
{
    const char* path = "mem:/procedural/21.cache";
    if (!WriteBytesToFile(data, int(size), path))
        return;
    ProceduralMaterial* material = static_cast<ProceduralMaterial*>(
        Object::Produce(ClassID_ProceduralMaterial, 0, kMemBaseObject, kCreateAndRegister));
    ProceduralTexture* texture = static_cast<ProceduralTexture*>(
        Object::Produce(ClassID_ProceduralTexture, 0, kMemBaseObject, kCreateAndRegister));
    texture->SetSubstanceTextureUID(uint64_t(21) << 32 | 21);
    texture->SetSubstanceFormat(format == 0 ? 1 : format == 1 ? 0 : 2);
    std::map<ProceduralTexture*, SubstanceTexture_> results;
    std::string read;
    if (material->ReadCachedTexture(read, results, "mem:/procedural", *texture))
        for (auto& entry : results)
            SubstanceSystem::OnFree(entry.second.buffer);
    DestroySingleObject(texture);
    DestroySingleObject(material);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterShaderClasses();
    RegisterProceduralClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    FileSystem::Start();
    GetFileSystem().MountMemoryFileSystem();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 1)
        RunCacheFile((data[0] >> 1) & 3, data + 1, size - 1);
    else
        RunPackage(data + 1, size - 1);
    return 0;
}
