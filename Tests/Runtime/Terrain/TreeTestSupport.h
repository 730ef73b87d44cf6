// Tree prefabs for the terrain's tree tests: mesh trees (a mesh, a renderer,
// materials on a tree shader that names a billboard shader or on one that
// names none) and LOD trees (mesh levels and a billboard level), with the
// shaders registered by name on the recording device.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/CameraFacing/BillboardAsset.h"
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/Tree.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Runtime/Terrain/TerrainTestSupport.h"

namespace terraintest
{
inline const bool gTreeClassesEnrolled =
    (RegisterClass_RenderTexture(), RegisterClass_Light(), RegisterClass_Tree(), true);

inline constexpr const char* kTreeBillboardShaderText =
    "Shader \"Hidden/Test/TreeImposter\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) "
    "_HalfOverCutoff (\"Half\", Float) = 1 } SubShader { Pass { } } }";
inline constexpr const char* kTreeShaderText =
    "Shader \"Test/Tree\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) _Cutoff (\"Cutoff\", Float) = 0.3 } "
    "SubShader { Pass { } } Dependency \"BillboardShader\" = \"Hidden/Test/TreeImposter\" }";
inline constexpr const char* kPlainTreeShaderText =
    "Shader \"Test/PlainTree\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) } SubShader { Pass { } } }";

class TreeFixture : public TerrainDataFixture<physicstest::PhysicsTest>
{
protected:
    void SetUp() override
    {
        TerrainDataFixture<physicstest::PhysicsTest>::SetUp();
        m_Device = InstallRecordingGfxDevice();
        // The imposter textures (32-bit colour) are made on the device.
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.supportsRenderTextureFormat[0] = true;
        RenderManager::InitializeClass();
        Shader::InitializeClass();
        Ludra::Material::InitializeClass();
        m_Shaders.emplace();
        m_BillboardShader = RegisterShader(kTreeBillboardShaderText);
        m_TreeShader = RegisterShader(kTreeShaderText);
        m_PlainShader = RegisterShader(kPlainTreeShaderText);
    }
    void TearDown() override
    {
        TerrainDataFixture<physicstest::PhysicsTest>::TearDown();
        for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
            DestroySingleObject(*it);
        m_Assets.clear();
        m_Shaders.reset();
        Shader::HandleShadersWithErrors();
        DestroyMeshVertexFormatManager();
        DestroyRealGfxDevice();
        gGraphicsCaps = m_SavedCaps;
    }
    Shader* RegisterShader(const char* text) { return m_Shaders->Register(text); }
    // A material on the tree shader (which names a billboard shader) or on
    // the plain one; a cutoff of 0 or more is set on it.
    Ludra::Material* TreeMaterial(bool billboard, float cutoff = -1.0f)
    {
        Ludra::Material* material = Ludra::Material::CreateMaterial(billboard ? *m_TreeShader : *m_PlainShader, 0);
        if (cutoff >= 0.0f)
            material->SetFloat(Vendra::FastPropertyName("_Cutoff"), cutoff);
        m_Assets.push_back(material);
        return material;
    }
    // A box mesh of the given bounds.
    Mesh* BoxMesh(const AABB& bounds)
    {
        auto* mesh = physicstest::MakeObject<Mesh>();
        const Vector3f lo = bounds.GetMin(), hi = bounds.GetMax();
        const Vector3f corners[4] = {lo, Vector3f(hi.x, lo.y, lo.z), Vector3f(lo.x, hi.y, hi.z), hi};
        const uint16_t triangles[6] = {0, 2, 1, 1, 2, 3};
        mesh->SetVertices(corners, 4);
        mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles);
        mesh->SetBounds(bounds);
        m_Assets.push_back(mesh);
        return mesh;
    }
    // A billboard asset of one 2 x 4 quad drawn with `material`.
    BillboardAsset* QuadBillboardAsset(Ludra::Material* material)
    {
        auto* asset = physicstest::MakeObject<BillboardAsset>();
        m_Assets.push_back(asset);
        Billboard& picture = asset->m_Billboard;
        picture.width = 2.0f;
        picture.height = 4.0f;
        picture.imageTexCoords.push_back(Vector4f(0, 0, 1, 1));
        for (const Vector2f& v : {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)})
            picture.vertices.push_back(v);
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            picture.indices.push_back(i);
        asset->m_Material = material;
        return asset;
    }
    // A prefab (a persistent game object) with a mesh filter and a mesh
    // renderer of the materials (null entries stay null).
    GameObject& MeshTree(const char* name, std::initializer_list<Ludra::Material*> materials,
                         const AABB& bounds = AABB(Vector3f(1, 2, 0), Vector3f(1, 2, 3)))
    {
        GameObject& go = Object();
        go.SetName(name);
        go.SetIsPersistent(true);
        Add<MeshFilter>(go).SetSharedMesh(BoxMesh(bounds));
        auto& renderer = Add<MeshRenderer>(go);
        renderer.SetMaterialCount(int(materials.size()));
        int i = 0;
        for (Ludra::Material* material : materials)
            renderer.SetMaterial(material, i++);
        return go;
    }
    // A prefab with an LOD group of `levels` levels of one mesh renderer each
    // (on game objects of their own); level `billboardLevel` holds a
    // billboard renderer instead (none when out of range).
    GameObject& LODTree(const char* name, int levels, int billboardLevel)
    {
        GameObject& go = Object();
        go.SetName(name);
        go.SetIsPersistent(true);
        std::vector<LODGroup::LOD> lods(static_cast<size_t>(levels));
        for (int l = 0; l < levels; ++l)
        {
            GameObject& part = Object();
            Renderer* renderer = nullptr;
            if (l == billboardLevel)
                renderer = &Add<BillboardRenderer>(part);
            else
            {
                Add<MeshFilter>(part).SetSharedMesh(BoxMesh(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1))));
                auto& meshRenderer = Add<MeshRenderer>(part);
                meshRenderer.SetSharedMesh(part.QueryComponent<MeshFilter>()->GetSharedMesh());
                meshRenderer.SetMaterialCount(1);
                meshRenderer.SetMaterial(TreeMaterial(true), 0);
                renderer = &meshRenderer;
            }
            lods[size_t(l)].screenRelativeHeight = 0.5f / float(l + 1);
            lods[size_t(l)].renderers.push_back(LODGroup::LODRenderer{PPtr<Renderer>(renderer)});
        }
        Add<LODGroup>(go).SetLODs(lods.data(), levels);
        return go;
    }

    RecordingGfxDevice* m_Device = nullptr;
    GraphicsCaps m_SavedCaps;
    std::optional<ScriptMapperScope> m_Shaders;
    Shader* m_BillboardShader = nullptr;
    Shader* m_TreeShader = nullptr;
    Shader* m_PlainShader = nullptr;
    std::vector<::Object*> m_Assets;
};
}  // namespace terraintest
