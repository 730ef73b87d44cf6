#include "tools/assetwriter/AssetWriter/MeshDescription.h"

#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/CRC.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace meshdescription
{
template <class T>
bool ReadAll(const std::string& value, std::vector<T>& out)
{
    std::istringstream in(value);
    T v;
    while (in >> v)
        out.push_back(v);
    return in.eof() && !out.empty();
}

Mesh& AsMesh(Object& object)
{
    return static_cast<Mesh&>(object);
}

bool SetName(Object& object, const std::string& value)
{
    if (value.empty())
        return false;
    object.SetName(value.c_str());
    return true;
}

bool SetVertices(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadAll(value, f) || f.size() % 3 != 0 || f.size() / 3 > Mesh::kMaxVertexCount)
        return false;
    std::vector<Vector3f> p;
    for (size_t i = 0; i < f.size(); i += 3)
        p.emplace_back(f[i], f[i + 1], f[i + 2]);
    AsMesh(object).SetVertices(p.data(), uint32_t(p.size()));
    return AsMesh(object).GetVertexCount() == p.size();
}

bool SetNormals(Object& object, const std::string& value)
{
    std::vector<float> f;
    Mesh& mesh = AsMesh(object);
    if (!ReadAll(value, f) || f.size() != size_t(mesh.GetVertexCount()) * 3)
        return false;
    std::vector<Vector3f> n;
    for (size_t i = 0; i < f.size(); i += 3)
        n.emplace_back(f[i], f[i + 1], f[i + 2]);
    mesh.SetNormals(n.data(), uint32_t(n.size()));
    return true;
}

bool SetUv(Object& object, const std::string& value)
{
    std::vector<float> f;
    Mesh& mesh = AsMesh(object);
    if (!ReadAll(value, f) || f.size() != size_t(mesh.GetVertexCount()) * 2)
        return false;
    mesh.SetUv(0, f.data(), 2, mesh.GetVertexCount());
    return true;
}

bool SetColors(Object& object, const std::string& value)
{
    std::vector<unsigned> b;
    Mesh& mesh = AsMesh(object);
    if (!ReadAll(value, b) || b.size() != size_t(mesh.GetVertexCount()) * 4)
        return false;
    std::vector<ColorRGBA32> c;
    for (size_t i = 0; i < b.size(); i += 4)
    {
        if (b[i] > 255 || b[i + 1] > 255 || b[i + 2] > 255 || b[i + 3] > 255)
            return false;
        c.emplace_back(uint8_t(b[i]), uint8_t(b[i + 1]), uint8_t(b[i + 2]), uint8_t(b[i + 3]));
    }
    mesh.SetColors(c.data(), uint32_t(c.size()));
    return true;
}

bool SetTriangles(Object& object, const std::string& value)
{
    std::vector<uint32_t> indices;
    if (!ReadAll(value, indices))
        return false;
    Mesh& mesh = AsMesh(object);
    mesh.SetSubMeshCount(1, true);
    return mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
}

bool SetCompression(Object& object, const std::string& value)
{
    if (value.size() != 1 || value[0] < '0' || value[0] > '3')
        return false;
    AsMesh(object).SetMeshCompression(uint8_t(value[0] - '0'));
    return true;
}

bool SetReadable(Object& object, const std::string& value)
{
    if (value != "0" && value != "1")
        return false;
    AsMesh(object).SetIsReadable(value == "1");
    return true;
}

// Per vertex four weights, then four bone indices.
bool SetBoneWeights(Object& object, const std::string& value)
{
    std::vector<float> f;
    Mesh& mesh = AsMesh(object);
    if (!ReadAll(value, f) || f.size() != size_t(mesh.GetVertexCount()) * 8)
        return false;
    std::vector<BoneInfluence> weights(mesh.GetVertexCount());
    for (size_t v = 0; v < weights.size(); ++v)
        for (int k = 0; k < 4; ++k)
        {
            const float index = f[v * 8 + 4 + size_t(k)];
            if (!(index >= 0.0f && index < 65536.0f) || index != float(int32_t(index)))
                return false;
            weights[v].weight[k] = f[v * 8 + size_t(k)];
            weights[v].boneIndex[k] = int32_t(index);
        }
    return mesh.SetBoneWeights(weights.data(), uint32_t(weights.size()));
}

// Sixteen numbers a pose, column by column.
bool SetBindPoses(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadAll(value, f) || f.size() % 16 != 0)
        return false;
    std::vector<Matrix4x4f> poses(f.size() / 16);
    for (size_t p = 0; p < poses.size(); ++p)
        for (int e = 0; e < 16; ++e)
            poses[p].m_Data[e] = f[p * 16 + size_t(e)];
    AsMesh(object).SetBindPoses(poses.data(), uint32_t(poses.size()));
    return true;
}

uint32_t PathHash(const std::string& path)
{
    return CRCDone(CRCFeed(CRCBegin(), path.data(), path.size()));
}

// The bones' transform paths below the animator whose skeleton drives the
// mesh, one a word, kept as their hashes.
bool SetBoneNames(Object& object, const std::string& value)
{
    std::istringstream words(value);
    std::vector<uint32_t> hashes;
    for (std::string path; words >> path;)
        hashes.push_back(PathHash(path));
    AsMesh(object).SetBoneNameHashes(hashes.data(), uint32_t(hashes.size()));
    return true;
}

bool SetRootBoneName(Object& object, const std::string& value)
{
    std::istringstream words(value);
    std::string path, extra;
    if (!(words >> path) || words >> extra)
        return false;
    AsMesh(object).SetRootBoneNameHash(PathHash(path));
    return true;
}

SkinnedMeshRenderer& AsSkinned(Object& object)
{
    return static_cast<SkinnedMeshRenderer&>(object);
}

bool SetSkinnedMesh(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Mesh))
        return false;
    AsSkinned(object).SetMesh(PPtr<Mesh>(&static_cast<Mesh&>(target)));
    return true;
}

// Each "bone" line adds the next bone.
bool AddSkinnedBone(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Transform))
        return false;
    dynamic_array<PPtr<Transform>> bones = AsSkinned(object).GetBones();
    bones.push_back(PPtr<Transform>(&static_cast<Transform&>(target)));
    AsSkinned(object).SetBones(bones);
    return true;
}

bool SetSkinnedRootBone(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Transform))
        return false;
    AsSkinned(object).SetRootBone(PPtr<Transform>(&static_cast<Transform&>(target)));
    return true;
}

bool SetSkinnedQuality(Object& object, const std::string& value)
{
    if (value != "0" && value != "1" && value != "2" && value != "4")
        return false;
    AsSkinned(object).SetQuality(value[0] - '0');
    return true;
}

bool SetUpdateWhenOffscreen(Object& object, const std::string& value)
{
    if (value != "0" && value != "1")
        return false;
    AsSkinned(object).SetUpdateWhenOffscreen(value == "1");
    return true;
}

bool SetFilterMesh(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Mesh))
        return false;
    static_cast<MeshFilter&>(object).SetSharedMesh(PPtr<Mesh>(&static_cast<Mesh&>(target)));
    return true;
}

}  // namespace meshdescription

// Each "material" line fills the next slot.
bool AddDescribedRendererMaterial(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Material))
        return false;
    Renderer& renderer = static_cast<Renderer&>(object);
    const int slot = renderer.GetMaterialCount();
    renderer.SetMaterialCount(slot + 1);
    renderer.SetMaterial(PPtr<Material>(&static_cast<Material&>(target)), slot);
    return true;
}

// "set emptyMaterials <n>": n slots more without a material, which a text
// mesh on the game object fills with its font's.
bool AddEmptyRendererMaterials(Object& object, const std::string& value)
{
    long long count = 0;
    if (!ParseDescriptionIntIn(value, 1, 32, count))
        return false;
    Renderer& renderer = static_cast<Renderer&>(object);
    renderer.SetMaterialCount(renderer.GetMaterialCount() + int(count));
    return true;
}

void RegisterMeshDescriptionSetters()
{
    using namespace meshdescription;
    SetDescriptionFieldSetter("Mesh", "name", &SetName);
    SetDescriptionFieldSetter("Mesh", "vertices", &SetVertices);
    SetDescriptionFieldSetter("Mesh", "normals", &SetNormals);
    SetDescriptionFieldSetter("Mesh", "uv", &SetUv);
    SetDescriptionFieldSetter("Mesh", "colors", &SetColors);
    SetDescriptionFieldSetter("Mesh", "triangles", &SetTriangles);
    SetDescriptionFieldSetter("Mesh", "compression", &SetCompression);
    SetDescriptionFieldSetter("Mesh", "readable", &SetReadable);
    SetDescriptionReferenceSetter("MeshFilter", "mesh", &SetFilterMesh);
    SetDescriptionReferenceSetter("MeshRenderer", "material", &AddDescribedRendererMaterial);
    SetDescriptionFieldSetter("MeshRenderer", "emptyMaterials", &AddEmptyRendererMaterials);
    SetDescriptionFieldSetter("Mesh", "boneWeights", &SetBoneWeights);
    SetDescriptionFieldSetter("Mesh", "bindposes", &SetBindPoses);
    SetDescriptionFieldSetter("Mesh", "boneNames", &SetBoneNames);
    SetDescriptionFieldSetter("Mesh", "rootBoneName", &SetRootBoneName);
    SetDescriptionReferenceSetter("SkinnedMeshRenderer", "mesh", &SetSkinnedMesh);
    SetDescriptionReferenceSetter("SkinnedMeshRenderer", "bone", &AddSkinnedBone);
    SetDescriptionReferenceSetter("SkinnedMeshRenderer", "rootBone", &SetSkinnedRootBone);
    SetDescriptionReferenceSetter("SkinnedMeshRenderer", "material", &AddDescribedRendererMaterial);
    SetDescriptionFieldSetter("SkinnedMeshRenderer", "quality", &SetSkinnedQuality);
    SetDescriptionFieldSetter("SkinnedMeshRenderer", "updateWhenOffscreen", &SetUpdateWhenOffscreen);
}
