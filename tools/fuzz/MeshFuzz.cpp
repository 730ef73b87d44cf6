// Feeds arbitrary bytes to the mesh's stored-form readers (the plain and the
// byte-swapping streamed reader, chosen by the first byte), then walks what a
// loaded mesh offers: triangles, bounds, skin influences and bone bounds, and
// deforms it as a skinned renderer would (blend shapes, then one, two or four
// bones per vertex, chosen by the first byte). A mesh that fails a check has
// no geometry left, so nothing may read past it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/Mesh/Asset/BlendShapes.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
template <bool kSwap>
void Read(Mesh& mesh, const uint8_t* data, size_t size)
{
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { mesh.Transfer(read); });
}
// Checked as a renderer checks before it skins: the influences against the
// bind poses; every channel at full weight, identity bones.
void Deform(Mesh& mesh, uint8_t selector)
{
    const int32_t bones = int32_t(mesh.GetBindPoses().size());
    if (bones > 0 && !mesh.VerifyBoneIndices(bones))
        return;
    const int choice = (selector >> 1) % 3;
    const int bonesPerVertex = choice == 0 ? 1 : choice == 1 ? 2 : 4;
    const void* influences = bones > 0 ? mesh.GetSkinInfluence(bonesPerVertex) : nullptr;
    const int32_t skinned = influences != nullptr ? bones : 0;
    const int32_t shapes = int32_t(std::min<size_t>(mesh.GetBlendShapeData().channels.size(), 64));
    if (skinned == 0 && shapes == 0)
        return;
    SkinMeshInfo* info = SkinMeshInfo::Allocate(skinned, shapes);
    if (info == nullptr)
        return;
    if (!SetSkinSourceLayout(*info, mesh.GetVertexData()))
    {
        SkinMeshInfo::Deallocate(info);
        return;
    }
    for (int32_t b = 0; b < skinned; ++b)
        info->cachedPose[b] = Matrix4x4f::identity;
    for (int32_t c = 0; c < shapes; ++c)
        info->blendshapeWeights[c] = 100.0f;
    info->boneCount = skinned;
    info->bonesPerVertex = bonesPerVertex;
    info->influences = influences;
    info->blendshapeCount = shapes;
    info->blendshapes = &mesh.GetBlendShapeData();
    info->vertexCount = int32_t(mesh.GetVertexCount());
    std::vector<uint8_t> out(size_t(info->inStride) * size_t(mesh.GetVertexCount()));
    info->outVertices = out.data();
    DeformSkinnedMesh(*info);
    SkinMeshInfo::Deallocate(info);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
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
    Deform(*mesh, data[0]);
    DestroySingleObject(mesh);
    return 0;
}
