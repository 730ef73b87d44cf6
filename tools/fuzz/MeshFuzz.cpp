// Feeds arbitrary bytes to the mesh's stored-form readers (the plain and the
// byte-swapping streamed reader, chosen by the first byte), then walks what a
// loaded mesh offers: triangles, bounds, skin influences and bone bounds. A
// mesh that fails a check has no geometry left, so nothing may read past it.
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool Quiet(LogType, const char*, va_list)
{
    return true;
}

template <bool kSwap>
void Read(Mesh& mesh, const uint8_t* data, size_t size)
{
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { mesh.Transfer(read); });
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEntryHandler(&Quiet);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterMeshClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    if ((data[0] & 1) != 0)
        Read<true>(*mesh, data + 1, size - 1);
    else
        Read<false>(*mesh, data + 1, size - 1);
    std::vector<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    mesh->RecalculateBounds();
    mesh->GetSkinInfluence(2);
    mesh->GetSkinInfluence(1);
    mesh->GetCachedBonesBounds();
    DestroySingleObject(mesh);
    return 0;
}
