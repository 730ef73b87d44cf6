/*
 * Draws a terrain's detail patches around a camera from a cache that holds one mesh per patch and
 * render mode. Each Render refreshes the prototypes, marks which patches lie within distance and
 * view, building those not yet cached, and then submits the visible meshes with one material and
 * property block per mode. Patches are built and measured in terrain space, and the terrain's
 * position is added only for the frustum test and the draw matrix. The cache owns its meshes, and
 * a pass counter tells which records a gathering pass left unused. Edited patches are dropped
 * through ReloadDirtyDetails, and the next pass that visits them builds them again.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRequests.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Indexed by DetailRenderMode, so the order must follow that enum.
const char* const kDetailShaders[kDetailRenderModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
    "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass",
};

Shader* FindShader(const char* name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

// Gives the zero vector for a length near zero instead of dividing by it.
Vector3f NormalizeSafe(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f::zero;
}
}  // namespace

// Makes one material a mode. A missing detail shader is replaced by Diffuse; when that is missing
// too, the mode gets no material and Render skips it. However many modes are affected, one error
// is reported.
DetailRenderer::DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position)
    : m_TerrainData(terrainData), m_Position(position)
{
    bool replaced = false;
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        Shader* shader = FindShader(kDetailShaders[mode]);
        if (shader == nullptr)
        {
            replaced = true;
            shader = FindShader("Diffuse");
        }
        if (shader == nullptr)
            continue;
        m_Materials[mode] = Ludra::Material::CreateMaterial(*shader, Object::kHideFlagsHideAndDontSave);
        m_Materials[mode]->SetFloat(Vendra::FastPropertyName("_Cutoff"), 0.375f);
    }
    if (replaced)
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                    "shader in Graphics settings.");
}

DetailRenderer::~DetailRenderer()
{
    Cleanup();
}

// The record owns its mesh. Clearing the pointer and the flag lets the record be dropped twice
// without harm and makes GrabCachedPatch build it anew.
void DetailRenderer::DropRecord(DetailPatchRender& record)
{
    if (record.mesh != nullptr)
        DestroySingleObject(record.mesh);
    record.mesh = nullptr;
    record.initialised = false;
}

void DetailRenderer::Cleanup()
{
    for (Ludra::Material*& material : m_Materials)
    {
        if (material != nullptr)
            DestroySingleObject(material);
        material = nullptr;
    }
    ReloadAllDetails();
}

void DetailRenderer::ReloadAllDetails()
{
    for (PatchCache& cache : m_Patches)
    {
        for (auto& entry : cache)
            DropRecord(entry.second);
        cache.clear();
    }
}

// Only reads the dirty flags, so it has to run before they are reset.
void DetailRenderer::ReloadDirtyDetails()
{
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return;
    DetailDatabase& details = data->GetDetailDatabase();
    const int p = details.GetPatchCount();
    for (PatchCache& cache : m_Patches)
    {
        for (auto it = cache.begin(); it != cache.end();)
        {
            DetailPatchRender& record = it->second;
            // IsPatchDirty does no range check, and the patch count may have shrunk since the
            // record was made.
            if (record.x < p && record.z < p && details.IsPatchDirty(record.x, record.z))
            {
                DropRecord(record);
                it = cache.erase(it);
            }
            else
                ++it;
        }
    }
}

// Finds or builds the mesh of one patch and mode. Density and terrain size count only at the
// moment of building, so a change to either shows in cached patches only after ReloadAllDetails.
// So does a change of patch count, which the key depends on.
DetailPatchRender& DetailRenderer::GrabCachedPatch(int x, int z, int mode, float density)
{
    TerrainData* data = m_TerrainData;
    const int p = data != nullptr ? data->GetDetailDatabase().GetPatchCount() : 0;
    DetailPatchRender& record = m_Patches[mode][uint32_t(x + z * p)];
    if (!record.initialised)
    {
        record.mesh = data != nullptr ? data->GetDetailDatabase().BuildMesh(x, z, m_TerrainSize, mode, density) : nullptr;
        // An empty result is remembered as well, so that BuildMesh isn't run again on every pass
        // for a patch with nothing of this mode.
        record.empty = record.mesh == nullptr;
        record.x = x;
        record.z = z;
        record.initialised = true;
    }
    record.lastUsed = m_PassCounter;
    return record;
}

void DetailRenderer::Render(Camera* camera, float distance, int layer, float density, bool gatherPatches)
{
    density = std::clamp(density, 0.0f, 1.0f);
    // Catches NaN, which passes through the clamp and fails every comparison.
    if (!(density >= 0.0f))
        density = 0.0f;
    TerrainData* data = m_TerrainData;
    DetailDatabase* details = data != nullptr ? &data->GetDetailDatabase() : nullptr;
    if (IsWorldPlaying())
    {
        const TimeManager* time = GetTimeManagerPtr();
        const float strength = details != nullptr ? details->m_WavingGrassStrength : 0.0f;
        if (time != nullptr)
            m_WaveTime += time->GetDeltaTime() * strength * 0.05f;
    }
    // Advanced before any patch is grabbed, so records used in this pass carry a higher number
    // than all others.
    ++m_PassCounter;
    if (data == nullptr || camera == nullptr)
        return;
    // Must precede the visits below, since GrabCachedPatch passes this size on to BuildMesh.
    m_TerrainSize = data->GetHeightmap().GetSize();
    const int p = details->GetPatchCount();
    if (p == 0)
        return;
    // Templates and atlas must be current before a mesh is built from them. The atlas may be a new
    // object afterwards, so the materials are given it on each pass.
    details->UpdateDetailPrototypesIfDirty();
    const Vendra::FastPropertyName mainTex("_MainTex");
    for (Ludra::Material* material : m_Materials)
        if (material != nullptr && material->HasProperty(mainTex))
            material->SetTexture(mainTex, details->GetAtlas());

    const Vector3f q = camera->GetPosition() - m_Position;
    // The patch border nearest to the camera. With 16 patches over 1000 units, a camera at 500
    // gives 8; a distance of 80 gives a reach of 2 + 1, so patches 5 to 11 are considered.
    const int cx = int(std::floor(float(p) * q.x / m_TerrainSize.x + 0.5f));
    const int cz = int(std::floor(float(p) * q.z / m_TerrainSize.z + 0.5f));
    const int rx = int(std::ceil(float(p) * distance / m_TerrainSize.x)) + 1;
    const int rz = int(std::ceil(float(p) * distance / m_TerrainSize.z)) + 1;
    // A camera beside the terrain still yields the patches at the edge; the distance test on their
    // bounds decides whether they are drawn.
    const int x0 = std::clamp(cx - rx, 0, p - 1), x1 = std::clamp(cx + rx, 0, p - 1);
    const int z0 = std::clamp(cz - rz, 0, p - 1), z1 = std::clamp(cz + rz, 0, p - 1);
    m_LastRange[0] = x0;
    m_LastRange[1] = x1;
    m_LastRange[2] = z0;
    m_LastRange[3] = z1;

    Plane planes[6];
    ExtractProjectionPlanes(camera->GetWorldToClipMatrix(), planes);
    const Shader* billboardShader = m_Materials[kDetailBillboard] != nullptr ? m_Materials[kDetailBillboard]->GetShader() : nullptr;
    const bool billboards = billboardShader != nullptr && billboardShader->IsSupported();
    const float distanceSqr = distance * distance;

    auto visit = [&](int x, int z, bool inRange) {
        if (details->IsPatchEmpty(x, z))
            return;
        // Without a supported billboard shader, mode 0 is skipped and no meshes are built for it.
        for (int mode = billboards ? 0 : 1; mode < kDetailRenderModeCount; ++mode)
        {
            DetailPatchRender& record = GrabCachedPatch(x, z, mode, density);
            if (record.empty || !inRange)
            {
                record.visible = false;
                continue;
            }
            const AABB bounds = record.mesh->GetLocalAABB();
            // Distance is measured in terrain space, where q and the bounds both lie. The frustum
            // planes are in world space, so the bounds are moved there first.
            record.visible = !(CalculateSqrDistance(q, bounds) > distanceSqr) &&
                             IntersectAABBFrustumFull(AABB(bounds.GetCenter() + m_Position, bounds.GetExtent()), planes);
        }
    };
    if (gatherPatches)
    {
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                visit(x, z, true);
    }
    else
    {
        // Every non-empty patch is built once and stays cached.
        for (int z = 0; z < p; ++z)
            for (int x = 0; x < p; ++x)
                visit(x, z, z <= z1 && x <= x1);
    }

    // Billboards face the camera, upright.
    Vector3f up(0, 1, 0), back(0, 0, -1);
    if (const Transform* transform = camera->QueryComponent<Transform>())
    {
        // World up with its depth part removed in camera space: the upright direction as it
        // appears on the screen.
        Vector3f local = transform->InverseTransformDirection(Vector3f(0, 1, 0));
        local.z = 0.0f;
        up = NormalizeSafe(transform->TransformDirection(local));
        back = transform->TransformDirection(Vector3f(0, 0, -1));
    }
    // For an unrotated camera, back (0, 0, -1) and up (0, 1, 0) give right (1, 0, 0).
    const Vector3f right = NormalizeSafe(Cross(back, up));

    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix.SetTranslate(m_Position);
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        if (m_Materials[mode] == nullptr)
            continue;
        MaterialPropertyBlock block;
        block.AddPropertyFloat(Vendra::FastPropertyName("_maxDistanceSqr"), distanceSqr);
        block.AddPropertyVector(Vendra::FastPropertyName("_CameraPosition"), Vector4f(q, 1.0f / distanceSqr));
        // Lit meshes get a wave amount of 0, the other two modes the database's setting.
        block.AddPropertyVector(Vendra::FastPropertyName("_WaveAndDistance"),
                                Vector4f(m_WaveTime, details->m_WavingGrassSpeed * 0.4f,
                                         mode == kDetailMeshLit ? 0.0f : details->m_WavingGrassAmount * 6.0f,
                                         distanceSqr));
        const ColorRGBAf& tint = details->GetWavingGrassTint();
        block.AddPropertyVector(Vendra::FastPropertyName("_WavingTint"), Vector4f(tint.r, tint.g, tint.b, tint.a));
        block.AddPropertyVector(Vendra::FastPropertyName("_CameraRight"), Vector4f(right, 0.0f));
        block.AddPropertyVector(Vendra::FastPropertyName("_CameraUp"), Vector4f(up, 0.0f));
        for (auto& entry : m_Patches[mode])
        {
            DetailPatchRender& record = entry.second;
            if (!record.visible || record.mesh == nullptr)
                continue;
            MeshIntermediateRenderer* renderer = AddMeshIntermediateRenderer(
                matrix, record.mesh, PPtr<Ludra::Material>(m_Materials[mode]), layer, 0, true, 0, camera);
            if (renderer == nullptr)
                continue;
            // Each renderer gets its own copy, and the custom properties point to that copy,
            // because the local block ends with this turn of the loop. The hash is computed once
            // the contents are in place.
            renderer->GetProperties() = block;
            renderer->GetProperties().ComputeHash();
            renderer->SetCustomProperties(&renderer->GetProperties());
            for (int type = 0; type < 2; ++type)
            {
                // The stored index is unsigned, so 0xFFFF is turned into -1 here.
                renderer->SetLightmapIndexIntNoDirty(m_LightmapIndex[type] == 0xFFFF ? -1 : int(m_LightmapIndex[type]),
                                                     LightmapType(type));
                renderer->SetLightmapSTNoDirty(m_LightmapST[type], LightmapType(type));
            }
        }
    }

    if (gatherPatches)
    {
        for (PatchCache& cache : m_Patches)
        {
            for (auto it = cache.begin(); it != cache.end();)
            {
                // Not grabbed in this pass, so out of range: its mesh is freed and built again on
                // return. Without gathering, records stay whatever their age.
                if (it->second.lastUsed < m_PassCounter)
                {
                    DropRecord(it->second);
                    it = cache.erase(it);
                }
                else
                    ++it;
            }
        }
    }
}
