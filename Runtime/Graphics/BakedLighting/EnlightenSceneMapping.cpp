/*
 * Loads, checks and answers queries on a scene's GI mapping. Data comes in through SetData or a
 * reading Transfer; both empty the lookup table, validate the four arrays together and only then
 * build the table from instance id to renderer index. The lookups rely on that check: they follow
 * stored indices from renderer to system and from terrain to first system to renderer without
 * testing them again. Instance ids are found by binary search in the table, while hashes and
 * terrains are found by linear scan with the first match winning. Pointers handed out point into
 * the member arrays, so they last only until the data is next replaced.
 */
#include "Runtime/Graphics/BakedLighting/EnlightenSceneMapping.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Serialize/SerializeHash128.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/LogAssert.h"

template <class TransferFunction>
void EnlightenRendererInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer");
    transfer.Transfer(dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem");
    transfer.Transfer(systemId, "systemId");
    transfer.Transfer(instanceHash, "instanceHash");
}

template <class TransferFunction>
void EnlightenSystemInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(rendererIndex, "rendererIndex");
    transfer.Transfer(rendererSize, "rendererSize");
    transfer.Transfer(atlasIndex, "atlasIndex");
    transfer.Transfer(atlasOffsetX, "atlasOffsetX");
    transfer.Transfer(atlasOffsetY, "atlasOffsetY");
    transfer.Transfer(inputSystemHash, "inputSystemHash");
    transfer.Transfer(radiositySystemHash, "radiositySystemHash");
}

template <class TransferFunction>
void EnlightenSystemAtlasInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(atlasSize, "atlasSize");
    transfer.Transfer(atlasHash, "atlasHash");
    transfer.Transfer(firstSystemId, "firstSystemId");
}

template <class TransferFunction>
void EnlightenTerrainChunksInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstSystemId, "firstSystemId");
    transfer.Transfer(numChunksInX, "numChunksInX");
    transfer.Transfer(numChunksInY, "numChunksInY");
}

template <class TransferFunction>
void EnlightenSceneMapping::Transfer(TransferFunction& transfer)
{
    // The renderers come first because they hold the object references, which lets the remapper
    // leave right after them. The return has no else branch, so the code below is still compiled
    // for the remapper and must stay valid for it.
    transfer.Transfer(m_Renderers, "m_Renderers");
    // The reference remapper visits the renderers only.
    if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>)
        return;
    transfer.Transfer(m_Systems, "m_Systems");
    transfer.Transfer(m_SystemAtlases, "m_SystemAtlases");
    transfer.Transfer(m_TerrainChunks, "m_TerrainChunks");
    if constexpr (TransferFunction::kIsReading)
    {
        // BuildRemapTables appends, so entries left from an earlier load must go first. The table
        // itself is not stored, which is why each read has to rebuild it.
        m_RendererIndexByInstanceID.clear();
        if (DropInconsistentData())
            BuildRemapTables();
    }
}

// The lightmap settings' transfer, in another file, embeds the mapping.
template void EnlightenSceneMapping::Transfer(StreamedBinaryWrite<false>&);
template void EnlightenSceneMapping::Transfer(StreamedBinaryRead<false>&);
template void EnlightenSceneMapping::Transfer(StreamedBinaryRead<true>&);
template void EnlightenSceneMapping::Transfer(RemapPPtrTransfer&);
template void EnlightenSceneMapping::Transfer(ProxyTransfer&);
template void EnlightenSceneMapping::Transfer(SafeBinaryRead&);

namespace
{
// The 64-bit parameter takes signed and unsigned 32-bit indices without changing their value, and
// negatives are turned down before the unsigned comparison. With 9 systems, 8 passes while -1 and
// 9 fail.
bool IsIndexBelow(int64_t index, size_t count)
{
    return index >= 0 && uint64_t(index) < count;
}

// The first broken invariant, or null.
const char* FindMappingFault(const dynamic_array<EnlightenRendererInformation>& renderers,
                             const dynamic_array<EnlightenSystemInformation>& systems,
                             const dynamic_array<EnlightenSystemAtlasInformation>& atlases,
                             const dynamic_array<EnlightenTerrainChunksInformation>& terrainChunks)
{
    for (const EnlightenRendererInformation& r : renderers)
    {
        if (!IsIndexBelow(r.systemId, systems.size()))
            return "a renderer names no system";
    }
    for (const EnlightenSystemInformation& s : systems)
    {
        // The sum is made in 64 bits because in 32 bits an index of 0xFFFFFFFF with size 1 would
        // wrap to 0 and pass. An empty run may start right at the end: with 8 renderers, 8 + 0 is
        // accepted.
        if (uint64_t(s.rendererIndex) + s.rendererSize > renderers.size())
            return "a system's renderers lie outside the renderers";
        if (!IsIndexBelow(s.atlasIndex, atlases.size()))
            return "a system names no atlas";
    }
    for (const EnlightenSystemAtlasInformation& a : atlases)
    {
        if (!IsIndexBelow(a.firstSystemId, systems.size()))
            return "an atlas names no system";
    }
    for (const EnlightenTerrainChunksInformation& t : terrainChunks)
    {
        // Negative counts are rejected here, under the same message, before they are multiplied:
        // two negative counts would otherwise give a plausible positive product.
        if (!IsIndexBelow(t.firstSystemId, systems.size()) || t.numChunksInX < 0 || t.numChunksInY < 0)
            return "a terrain names no system";
        // Two non-negative 32-bit counts cannot overflow a 64-bit product. From system 1, 4 × 3
        // chunks end at 13, which is too many for 9 systems. A count of zero passes, so a terrain
        // may have no chunks.
        const int64_t chunks = int64_t(t.numChunksInX) * t.numChunksInY;
        if (uint64_t(t.firstSystemId) + uint64_t(chunks) > systems.size())
            return "a terrain's chunks lie outside the systems";
        // The run check above lets an empty run start one past the last renderer, yet
        // TerrainInstanceID reads the renderer at that index, so it needs this stricter test.
        if (systems[size_t(t.firstSystemId)].rendererIndex >= renderers.size())
            return "a terrain's first system has no renderer";
    }
    return nullptr;
}
}  // namespace

// Works on the members already in place, so the callers store the new arrays first. One fault
// empties everything, because the arrays index each other and none is usable without the rest.
bool EnlightenSceneMapping::DropInconsistentData()
{
    const char* fault = FindMappingFault(m_Renderers, m_Systems, m_SystemAtlases, m_TerrainChunks);
    if (fault == nullptr)
        return true;
    ErrorString(std::string("The GI scene mapping holds nothing: ") + fault);
    m_Renderers.clear();
    m_Systems.clear();
    m_SystemAtlases.clear();
    m_TerrainChunks.clear();
    m_RendererIndexByInstanceID.clear();
    return false;
}

// The arrays are taken by value and moved in, so a caller that passes its own arrays keeps them.
// The previous mapping is gone even when the new data is refused.
bool EnlightenSceneMapping::SetData(dynamic_array<EnlightenRendererInformation> renderers,
                                    dynamic_array<EnlightenSystemInformation> systems,
                                    dynamic_array<EnlightenSystemAtlasInformation> atlases,
                                    dynamic_array<EnlightenTerrainChunksInformation> terrainChunks)
{
    m_Renderers = std::move(renderers);
    m_Systems = std::move(systems);
    m_SystemAtlases = std::move(atlases);
    m_TerrainChunks = std::move(terrainChunks);
    m_RendererIndexByInstanceID.clear();
    if (!DropInconsistentData())
        return false;
    BuildRemapTables();
    return true;
}

// Entries are appended in index order, so the stable sort leaves equal ids with their lowest index
// first, and that is the one kept. A renderer 30 listed at indices 3 and 7 ends up as the single
// entry (30, 3).
void EnlightenSceneMapping::BuildRemapTables()
{
    auto& table = m_RendererIndexByInstanceID;
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        table.push_back(RendererIndex{m_Renderers[i].renderer.GetInstanceID(), int32_t(i)});
    std::stable_sort(table.begin(), table.end(),
                     [](const RendererIndex& a, const RendererIndex& b) { return a.instanceID < b.instanceID; });
    auto last = std::unique(table.begin(), table.end(), [](const RendererIndex& a, const RendererIndex& b) {
        return a.instanceID == b.instanceID;
    });
    // std::unique only moves the kept entries to the front; the leftovers behind them are cut off
    // here.
    table.resize_uninitialized(size_t(last - table.begin()));
}

// For a system with an empty run the result is not null and may point one past the last renderer,
// so read it only together with GetRenderersSize.
const EnlightenRendererInformation* EnlightenSceneMapping::GetRenderersBegin(int systemIndex) const
{
    if (!IsIndexBelow(systemIndex, m_Systems.size()))
        return nullptr;
    return m_Renderers.begin() + m_Systems[size_t(systemIndex)].rendererIndex;
}

uint32_t EnlightenSceneMapping::GetRenderersSize(int systemIndex) const
{
    return IsIndexBelow(systemIndex, m_Systems.size()) ? m_Systems[size_t(systemIndex)].rendererSize : 0u;
}

const EnlightenRendererInformation* EnlightenSceneMapping::GetRendererInformation(int32_t instanceID) const
{
    const auto& table = m_RendererIndexByInstanceID;
    auto it = std::lower_bound(table.begin(), table.end(), instanceID,
                               [](const RendererIndex& entry, int32_t id) { return entry.instanceID < id; });
    // lower_bound stops at the first id that is not smaller, which may be a larger one or the end,
    // so equality still has to be tested.
    if (it == table.end() || it->instanceID != instanceID)
        return nullptr;
    return &m_Renderers[size_t(it->index)];
}

Hash128 EnlightenSceneMapping::GetInstanceHash(int32_t instanceID) const
{
    const EnlightenRendererInformation* info = GetRendererInformation(instanceID);
    return info != nullptr ? info->instanceHash : Hash128();
}

Hash128 EnlightenSceneMapping::GetInputSystemHash(int32_t instanceID) const
{
    const EnlightenRendererInformation* info = GetRendererInformation(instanceID);
    // systemId needs no range test, since validation made every renderer name an existing system.
    return info != nullptr ? m_Systems[size_t(info->systemId)].inputSystemHash : Hash128();
}

// Replaces the contents of out. Position i holds the hash of system i, and repeated hashes are
// kept.
void EnlightenSceneMapping::GetRadiositySystemHashes(dynamic_array<Hash128>& out) const
{
    out.resize_uninitialized(m_Systems.size());
    for (size_t i = 0; i < m_Systems.size(); ++i)
        out[i] = m_Systems[i].radiositySystemHash;
}

// Only for entries of m_TerrainChunks: both index steps are unchecked and rest on the validation
// in FindMappingFault.
int32_t EnlightenSceneMapping::TerrainInstanceID(const EnlightenTerrainChunksInformation& chunks) const
{
    return m_Renderers[m_Systems[size_t(chunks.firstSystemId)].rendererIndex].renderer.GetInstanceID();
}

// On failure the outputs keep their old values. A terrain with zero chunks is still found here,
// unlike in GetTerrainChunkUVST.
bool EnlightenSceneMapping::GetTerrainMainChunkSystemId(int& systemId, int32_t terrainInstanceID, int* chunksInX,
                                                        int* chunksInY) const
{
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
    {
        if (TerrainInstanceID(chunks) != terrainInstanceID)
            continue;
        systemId = chunks.firstSystemId;
        if (chunksInX != nullptr)
            *chunksInX = chunks.numChunksInX;
        if (chunksInY != nullptr)
            *chunksInY = chunks.numChunksInY;
        return true;
    }
    return false;
}

// A terrain's hash is read through its first system rather than the table, so it comes from that
// very entry even if the same renderer is also listed at a lower index.
Hash128 EnlightenSceneMapping::GetTerrainInstanceHash(int32_t terrainInstanceID) const
{
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
    {
        if (TerrainInstanceID(chunks) == terrainInstanceID)
            return m_Renderers[m_Systems[size_t(chunks.firstSystemId)].rendererIndex].instanceHash;
    }
    return GetInstanceHash(terrainInstanceID);
}

bool EnlightenSceneMapping::GetTerrainChunkUVST(Vector4f& st, int32_t terrainInstanceID,
                                                const Hash128& inputSystemHash) const
{
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
    {
        const int nx = chunks.numChunksInX, ny = chunks.numChunksInY;
        // Terrains without chunks are skipped. For the others validation has bounded the product
        // by the number of systems, which keeps the indices in the loop inside m_Systems.
        if (int64_t(nx) * ny < 1 || TerrainInstanceID(chunks) != terrainInstanceID)
            continue;
        for (int j = 0; j < nx * ny; ++j)
        {
            if (m_Systems[size_t(chunks.firstSystemId + j)].inputSystemHash != inputSystemHash)
                continue;
            const float sx = 1.0f / float(nx), sy = 1.0f / float(ny);
            // Chunks are numbered row by row. In a 4 × 2 terrain chunk 5 has scale (1/4, 1/2),
            // column 5 % 4 = 1 and row 5 / 4 = 1, giving (0.25, 0.5, 0.25, 0.5).
            st = Vector4f(sx, sy, sx * float(j % nx), sy * float(j / nx));
            return true;
        }
    }
    return false;
}

bool EnlightenSceneMapping::GetTerrainNumChunks(int& chunksInX, int& chunksInY, const Hash128& inputSystemHash) const
{
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
    {
        // Only the first chunk's hash identifies the terrain here; the hash of a later chunk finds
        // nothing.
        if (m_Systems[size_t(chunks.firstSystemId)].inputSystemHash != inputSystemHash)
            continue;
        chunksInX = chunks.numChunksInX;
        chunksInY = chunks.numChunksInY;
        return true;
    }
    return false;
}

// When several systems share the hash, the lowest index is returned.
int EnlightenSceneMapping::GetSystemIdFromInputSystemHash(const Hash128& hash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
    {
        if (m_Systems[i].inputSystemHash == hash)
            return int(i);
    }
    return -1;
}

bool EnlightenSceneMapping::RadiositySystemExists(const Hash128& hash) const
{
    return std::any_of(m_Systems.begin(), m_Systems.end(),
                       [&](const EnlightenSystemInformation& s) { return s.radiositySystemHash == hash; });
}

const EnlightenSystemInformation* EnlightenSceneMapping::GetEnlightenSystemForInputSystemHash(const Hash128& hash) const
{
    const int id = GetSystemIdFromInputSystemHash(hash);
    return id < 0 ? nullptr : &m_Systems[size_t(id)];
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlas(
    const EnlightenSystemInformation* system) const
{
    // The system is the caller's, so its atlas index is tested here. Letting null through allows a
    // failed system lookup to be passed straight in.
    if (system == nullptr || !IsIndexBelow(system->atlasIndex, m_SystemAtlases.size()))
        return nullptr;
    return &m_SystemAtlases[size_t(system->atlasIndex)];
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlasForInputSystemHash(
    const Hash128& hash) const
{
    return GetSystemAtlas(GetEnlightenSystemForInputSystemHash(hash));
}

// Batch index 0 means not batched, and the entry's transform is then returned as is.
Vector4f EnlightenSceneMapping::GetDynamicLightmapSTInSystem(const BaseRenderer* renderer,
                                                             const EnlightenRendererInformation& info)
{
    const Vector4f& st = info.dynamicLightmapSTInSystem;
    if (renderer == nullptr || renderer->GetStaticBatchIndex() == 0)
        return st;
    const Vector4f& baked = renderer->GetLightmapST(kStaticLightmap);
    // The mesh holds u' = u * baked.x + baked.z, so u = (u' - baked.z) / baked.x; putting that
    // into u * st.x + st.z gives the new scale and offset. With st (1, 1, 0, 0) and baked (0.5,
    // 0.5, 0.25, 0) the result is (2, 2, -0.5, 0).
    return Vector4f(st.x / baked.x, st.y / baked.y, st.z - st.x * baked.z / baked.x, st.w - st.y * baked.w / baked.y);
}
