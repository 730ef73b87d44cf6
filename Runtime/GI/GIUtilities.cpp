/*
 * Turns instance IDs into typed objects, picks the lights that take part in GI, and reduces
 * lights, materials, matrices and vectors to hashes for change detection. Light and material
 * hashes are chained: each append uses the hash so far as its seed, so the order of the appends is
 * part of the result. Light transforms go through the quantised matrix hash, which lets tiny float
 * noise pass without a change.
 */
#include "Runtime/GI/GIUtilities.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GI/SortedHashArray.h"
#include "Runtime/GI/SpookyHash.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The class must match exactly; an object of a derived class gives null.
Object* OfClass(int32_t id, int32_t classID)
{
    Object* object = GetObjectFromInstanceId(id);
    return object != nullptr && object->GetClassID() == classID ? object : nullptr;
}
}  // namespace

Object* GetObjectFromInstanceId(int32_t id)
{
    return id != 0 ? Object::IDToPointer(id) : nullptr;
}

MeshRenderer* GetRendererFromInstanceId(int32_t id)
{
    return reinterpret_cast<MeshRenderer*>(OfClass(id, ClassID_MeshRenderer));
}

Terrain* GetTerrainFromInstanceId(int32_t id)
{
    Object* object = GetObjectFromInstanceId(id);
    const ITerrainManager* terrains = GetITerrainManager();
    return object != nullptr && terrains != nullptr ? terrains->AsTerrain(*object) : nullptr;
}

Light* GetLightFromInstanceId(int32_t id)
{
    return static_cast<Light*>(OfClass(id, ClassID_Light));
}

// Adds to whatever out already holds and returns only the number added by this call.
int ExtractLights(dynamic_array<Light*>& out, int32_t mask)
{
    int count = 0;
    for (ListNode<Light>& node : GetLightManager().GetLights())
    {
        Light* light = node.GetData();
        if (light->IsPersistent() || !light->GetEnabled() || !light->IsActive())
            continue;
        // Every bit of the bake mode has to lie in the mask. With a mask of 3, mode 2 leaves 0 and
        // passes, while mode 4 leaves 4 and is skipped.
        if ((light->GetLightmappingForBake() & ~mask) != 0)
            continue;
        out.push_back(light);
        ++count;
    }
    return count;
}

Hash128 ComputeHashForLight(const Light& light)
{
    Hash128 hash;
    SpookyHashAppendValue(light.GetType(), hash);
    Matrix4x4f matrix = light.GetWorldToLocalMatrix();
    if (light.GetType() == Light::kDirectional)
    {
        // These elements are the translation, so moving a directional light without turning it
        // keeps its hash.
        matrix.m_Data[12] = matrix.m_Data[13] = matrix.m_Data[14] = 0.0f;
        matrix.m_Data[15] = 1.0f;
    }
    SpookyHashAppendValue(QuantisedMatrixHash(matrix), hash);
    SpookyHashAppendValue(light.GetRange(), hash);
    SpookyHashAppendValue(light.GetSpotAngle(), hash);
    SpookyHashAppendValue(light.GetColor(), hash);
    SpookyHashAppendValue(light.GetIntensity(), hash);
    SpookyHashAppendValue(light.GetBounceIntensity(), hash);
    SpookyHashAppendValue(light.GetShadows().m_Type, hash);
    // These bytes and the tag are the same for every light and tell no two apart, yet both feed
    // the result, so dropping either would change every light's hash.
    const uint8_t zeros[16] = {};
    SpookyHashAppend(zeros, sizeof(zeros), hash);
    const uint32_t tag = 0x0C02AE35u;
    SpookyHashAppendValue(tag, hash);
    return hash;
}

namespace gi
{
// Flags 2 and 3 count as baked, but 6 does not, since bit 4 wins.
bool HasBakedEmissive(const Ludra::Material& material)
{
    const uint32_t flags = material.GetLightmapFlags();
    return (flags & 4u) == 0 && (flags & 2u) != 0;
}

bool HasRealtimeEmissive(const Ludra::Material& material)
{
    const uint32_t flags = material.GetLightmapFlags();
    return (flags & 4u) == 0 && (flags & 1u) != 0;
}

Hash128 ComputeAllPropsHash(const Ludra::Material* material)
{
    if (material == nullptr)
        return Hash128();
    auto& sheet = const_cast<Ludra::Material*>(material)->GetSavedProperties();
    dynamic_array<Hash128> hashes(kMemTempAlloc);
    // The name is hashed first and seeds the value's hash, so equal values under different names
    // give different records.
    auto named = [](const char* name) {
        Hash128 h;
        SpookyHashAppend(name, std::char_traits<char>::length(name), h);
        return h;
    };
    for (const auto& [name, texture] : sheet.m_TexEnvs)
    {
        // Only scale and offset are hashed with the name, not which texture is assigned.
        Hash128 h = named(name.GetName());
        SpookyHashAppendValue(texture.m_Scale, h);
        SpookyHashAppendValue(texture.m_Offset, h);
        hashes.push_back(h);
    }
    for (const auto& [name, value] : sheet.m_Floats)
    {
        Hash128 h = named(name.GetName());
        SpookyHashAppendValue(value, h);
        hashes.push_back(h);
    }
    for (const auto& [name, colour] : sheet.m_Colors)
    {
        Hash128 h = named(name.GetName());
        SpookyHashAppendValue(colour, h);
        hashes.push_back(h);
    }
    // Sorting makes the result independent of the order in which the property containers are
    // walked.
    std::sort(hashes.data(), hashes.data() + hashes.size(), HashLess);
    Hash128 result;
    // Even an append of length 0 would alter the running hash, so an empty sheet skips it.
    if (!hashes.empty())
        SpookyHashAppend(hashes.data(), hashes.size() * sizeof(Hash128), result);
    SpookyHashAppendValue(material->GetLightmapFlags(), result);
    const std::string& keywords = material->GetShaderKeywordsText();
    SpookyHashAppend(keywords.data(), keywords.size(), result);
    return result;
}
}  // namespace gi

Hash128 QuantisedMatrixHash(const Matrix4x4f& matrix)
{
    int32_t values[16];
    // The cast cuts towards zero, so 0.0016 gives 2.1 and becomes 2, while -0.0016 gives -1.1 and
    // becomes -1.
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<int32_t>(matrix.m_Data[i] * 1000.0f + 0.5f);
    uint64_t a = 0, b = 0;
    SpookyHash128(values, sizeof(values), &a, &b);
    return HashFromSeeds(a, b);
}

Hash128 QuantisedVectorHash(const Vector3f& vector)
{
    const int32_t values[3] = {static_cast<int32_t>(vector.x * 1000.0f + 0.5f),
                               static_cast<int32_t>(vector.y * 1000.0f + 0.5f),
                               static_cast<int32_t>(vector.z * 1000.0f + 0.5f)};
    uint64_t a = 0, b = 0;
    SpookyHash128(values, sizeof(values), &a, &b);
    return HashFromSeeds(a, b);
}
