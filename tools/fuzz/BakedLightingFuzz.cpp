// Feeds arbitrary bytes to the stored-form readers of the baked lighting
// classes, then asks of what was kept everything the render loops and the
// realtime GI runtime ask. The first byte chooses: bit 0 the byte-swapping
// streamed reader, bits 1 and 2 the class (0 the light probe asset, 1 the
// lightmap settings with their GI scene mapping, 2 the reflection probe). An
// object whose data fails a check holds nothing, so nothing may read past
// its arrays.
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
// Each input fills one freshly produced object through Read, puts the questions for its class to
// it and destroys it, so no object is carried over to the next input. AskProbes and AskSettings
// take their keys and hashes from the loaded data itself, while plain indices also run just
// outside the valid range. Fixed caps on the index loops keep a large count from making one input
// slow.
template <class T>
void Read(T& object, bool swap, const uint8_t* data, size_t size)
{
    if (swap)
        ReadStreamedFromMemory<true>(data, size, [&](auto& read) { object.VirtualRedirectTransfer(read); });
    else
        ReadStreamedFromMemory<false>(data, size, [&](auto& read) { object.VirtualRedirectTransfer(read); });
}

// The caller owns the object behind the reference and must pass its address to
// DestroySingleObject. The cast holds because the object is produced from T's own class ID.
template <class T>
T& Produce()
{
    return *static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

void AskProbes(LightProbes& probes)
{
    const LightProbeData& probeData = probes.GetData();
    const int32_t cells = int32_t(probeData.m_Tetrahedralization.m_Tetrahedra.size());
    const Vector3f points[] = {Vector3f(0.1f, 0.2f, 0.3f), Vector3f(-5.0f, 2.0f, 1.0f), Vector3f(40.0f, -3.0f, 9.0f)};
    // The hints include one value below the first cell and one past the last: three tetrahedra
    // give -1, 0, 1, 2 and 3. Without any tetrahedra, -1 and 0 are still tried.
    for (int32_t hint = -1; hint <= cells && hint < 64; ++hint)
    {
        for (const Vector3f& point : points)
        {
            // Each point starts from its own copy of the hint, so a cell changed by one lookup
            // affects neither the next point nor the loop.
            int32_t cell = hint;
            Vector4f weights;
            float t = 0.0f;
            SphericalHarmonicsL2 out;
            probes.GetInterpolatedLightProbe(point, 1.0f, cell, weights, t, out);
        }
    }
    for (const auto& entry : probeData.m_NonTetrahedralizedProbeSetIndexMap)
        probes.GetNonTetrahedralizedProbeSetIndexOffsetAndSize(entry.first);
    // The scene-load step runs before the pending data is searched, and the hashes searched for
    // are those of the loaded probe sets.
    probes.ApplyFromSceneLoad();
    for (const ProbeSetIndex& set : probeData.m_ProbeSets)
        LightProbes::GetPendingCoefficientsOffset(probes.GetPendingData(), set.m_Hash);
    SphericalHarmonicsL2 out;
    // Two indices past the last probe are asked as well: five probes give 0 to 6. The lookup
    // therefore has to handle an index with no probe behind it.
    for (unsigned i = 0; i < probeData.GetNumProbes() + 2 && i < 64; ++i)
        probes.GetCombinedProbe(i, 1.0f, out);
}

void AskSettings(LightmapSettings& settings)
{
    settings.Rebuild();
    // With no lightmaps at all, indices 0 and 1 are still asked, so the getters must handle an
    // index beyond the array.
    for (unsigned i = 0; i < settings.GetLightmapCount() + 2 && i < 300; ++i)
    {
        settings.GetLightmapTextures(i);
        settings.HasLightmapTexture(i);
        settings.GetRealtimeLightmapTextures(i);
    }
    settings.GetLightmapDecodeValues();
    settings.AreLightProbesBaked();
    const EnlightenSceneMapping& mapping = settings.GetEnlightenSceneMapping();
    for (const EnlightenRendererInformation& renderer : mapping.GetRenderers())
    {
        const int32_t id = renderer.renderer.GetInstanceID();
        mapping.GetRendererInformation(id);
        mapping.GetInputSystemHash(id);
        mapping.GetTerrainInstanceHash(id);
        int system = 0, x = 0, y = 0;
        mapping.GetTerrainMainChunkSystemId(system, id, &x, &y);
        // Every renderer is paired with every system, not just its own, so the chunk lookup also
        // meets pairs that do not belong together.
        for (const EnlightenSystemInformation& s : mapping.GetSystems())
        {
            Vector4f st;
            mapping.GetTerrainChunkUVST(st, id, s.inputSystemHash);
        }
    }
    const int systems = int(mapping.GetSystems().size());
    // Both ends lie outside the table: two systems give -1, 0, 1 and 2.
    for (int s = -1; s <= systems && s < 300; ++s)
    {
        mapping.GetRenderersBegin(s);
        mapping.GetRenderersSize(s);
    }
    for (const EnlightenSystemInformation& s : mapping.GetSystems())
    {
        int x = 0, y = 0;
        mapping.GetTerrainNumChunks(x, y, s.inputSystemHash);
        mapping.GetSystemAtlasForInputSystemHash(s.inputSystemHash);
        mapping.RadiositySystemExists(s.radiositySystemHash);
    }
    dynamic_array<Hash128> hashes;
    mapping.GetRadiositySystemHashes(hashes);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterClass_LightProbes();
    RegisterClass_LightmapSettings();
    RegisterClass_ReflectionProbe();
    // All registration calls come before InitializeAllClasses, and Produce relies on the classes
    // being set up by the time the first input arrives.
    RegisterAllClasses();
    Object::InitializeAllClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const bool swap = (data[0] & 1) != 0;
    // A first byte of 5 is binary 101, which selects the swapping reader and class 2. The value 3
    // names no class, so first bytes such as 6 and 7 produce no object.
    switch ((data[0] >> 1) & 3)
    {
        case 0:
        {
            LightProbes& probes = Produce<LightProbes>();
            Read(probes, swap, data + 1, size - 1);
            AskProbes(probes);
            DestroySingleObject(&probes);
            break;
        }
        case 1:
        {
            LightmapSettings& settings = Produce<LightmapSettings>();
            Read(settings, swap, data + 1, size - 1);
            AskSettings(settings);
            DestroySingleObject(&settings);
            break;
        }
        case 2:
        {
            // Outside a scene: no manager, no game object.
            ReflectionProbe& probe = Produce<ReflectionProbe>();
            Read(probe, swap, data + 1, size - 1);
            // The consistency check runs between the read and the getters, so the texture, center
            // and extents are asked of the values it leaves behind.
            probe.CheckConsistency();
            probe.GetTexture();
            probe.GetGlobalCenter();
            probe.GetGlobalExtents();
            DestroySingleObject(&probe);
            break;
        }
        default:
            break;
    }
    return 0;
}
