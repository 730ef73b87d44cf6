/*
 * Loads precomputed GI blocks from files named by hash and keeps them in maps keyed by that hash.
 * An Add method goes through ReadHashedData, which builds the path, opens the file and parses it
 * through LudraGeoStream; only a block that was read replaces the one in the entry. The manager
 * owns these blocks as raw pointers, and each kind has its own way of being freed: FreeBlock,
 * AlignedFree or Release. Lookups hand out pointers into the maps, which end with the entry.
 */
#include "Runtime/GI/Enlighten/RadiosityDataManager.h"

#include <cstring>
#include <new>

#include "Runtime/File/FileVFS.h"
#include "Runtime/GI/ChartMask.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

// --- Normal textures ---

RadiosityNormalTexture* ReadRadiosityNormalTexture(Geo::IGeoStream& stream)
{
    int32_t size[2] = {0, 0};
    // The size comes from the file, so it is bounded before it decides an allocation: no negative
    // side, at most 1 << 24 texels (4096 x 4096 just passes), and four bytes per texel must be
    // there in the stream. The product is taken in 64 bits, where two 32-bit sides cannot
    // overflow.
    if (stream.Read(size, 4, 2) != 2 || size[0] < 0 || size[1] < 0 || int64_t(size[0]) * size[1] > (1 << 24) ||
        !Geo::StreamHolds(stream, uint64_t(size[0]) * uint64_t(size[1]), 4))
        return nullptr;
    // Rounds the header up to a multiple of 16 so that the pixels behind it stay aligned. A header
    // of 24 bytes would give (24 + 15) & ~15 = 32.
    const size_t header = (sizeof(RadiosityNormalTexture) + 15) & ~size_t(15);
    const size_t bytes = size_t(size[0]) * size[1] * 4;
    // One allocation holds header and pixels. Freeing the texture frees both, and pixels must not
    // be freed on its own.
    void* memory = Geo::AlignedMalloc(header + bytes, 16, "RadiosityNormalTexture");
    if (memory == nullptr)
        return nullptr;
    auto* texture = new (memory) RadiosityNormalTexture();
    texture->width = size[0];
    texture->height = size[1];
    texture->pixels = static_cast<uint8_t*>(memory) + header;
    const size_t count = size_t(size[0]) * size[1];
    if (stream.Read(texture->pixels, 4, count) != count)
    {
        DeleteRadiosityNormalTexture(texture);
        return nullptr;
    }
    return texture;
}

void DeleteRadiosityNormalTexture(RadiosityNormalTexture* texture)
{
    Geo::AlignedFree(texture);
}

// --- The stream ---

LudraGeoStream::~LudraGeoStream()
{
    if (m_Writing)
        FlushWriteCache();
}

size_t LudraGeoStream::Read(void* buffer, size_t size, size_t count)
{
    const uint64_t n = uint64_t(size) * count;
    if (n == 0)
        return 0;
    // In write mode the cache holds bytes waiting for the file, so it does not count as a read
    // cache.
    const bool cached = !m_Writing && m_Position >= m_CacheStart && m_Position + n <= m_CacheStart + m_CacheLength;
    // Start of the cache-sized page around the position. Were kCacheSize 4096, position 5000 would
    // give page 4096. A request that fits in that page is served by loading the whole page; one
    // that crosses its end goes straight to the file.
    const uint64_t page = m_Position / kCacheSize * kCacheSize;
    if (!cached && m_Position + n <= page + kCacheSize)
    {
        if (m_Writing && !FlushWriteCache())
            return 0;
        UInt64 actual = 0;
        if (!m_File.Read(page, kCacheSize, m_Cache, &actual))
        {
            m_CacheLength = 0;
            m_Ok = false;
            return 0;
        }
        m_CacheStart = page;
        // Near the end of the file the page comes back short. A request beyond these bytes then
        // misses the test below and falls to the direct read, which reports how much there really
        // was.
        m_CacheLength = actual;
    }
    if (m_Position >= m_CacheStart && m_Position + n <= m_CacheStart + m_CacheLength)
    {
        std::memcpy(buffer, m_Cache + (m_Position - m_CacheStart), n);
    }
    else
    {
        UInt64 actual = 0;
        if (!m_File.Read(m_Position, n, buffer, &actual) || actual < n)
        {
            m_Ok = false;
            // Only whole elements count. With size 4 and 10 bytes read, the position moves by 8
            // and the result is 2.
            m_Position += actual / size * size;
            return static_cast<size_t>(actual / size);
        }
    }
    m_Position += n;
    return count;
}

int64_t LudraGeoStream::GetSize() const
{
    return static_cast<int64_t>(m_File.Size());
}

bool LudraGeoStream::FlushWriteCache()
{
    // Write mode ends and the cache is emptied whether or not the write succeeds, so a caller that
    // goes on caching must set the mode again. A failure stays recorded in m_Ok.
    m_Writing = false;
    if (m_CacheLength == 0)
        return true;
    UInt64 actual = 0;
    const bool ok = m_File.Write(m_CacheStart, m_CacheLength, m_Cache, &actual) && actual == m_CacheLength;
    m_CacheLength = 0;
    m_Ok = m_Ok && ok;
    return ok;
}

size_t LudraGeoStream::Write(const void* buffer, size_t size, size_t count)
{
    const uint64_t n = uint64_t(size) * count;
    // The write cache holds a single unbroken run of bytes. A write that does not continue it, or
    // the first one after reading, starts a new run at the current position, after any pending run
    // has been flushed.
    if (!m_Writing || m_Position != m_CacheStart + m_CacheLength)
    {
        if (m_Writing && !FlushWriteCache())
            return 0;
        m_Writing = true;
        m_CacheStart = m_Position;
        m_CacheLength = 0;
    }
    if (m_CacheLength + n > kCacheSize)
    {
        if (!FlushWriteCache())
            return 0;
        // A block larger than the whole cache is written directly. The flush above has already put
        // the earlier bytes in the file, so order is kept.
        if (n > kCacheSize)
        {
            UInt64 actual = 0;
            if (!m_File.Write(m_Position, n, buffer, &actual) || actual != n)
            {
                m_Ok = false;
                return 0;
            }
            m_Position += n;
            return count;
        }
        // The flush left write mode, so it is entered again with an empty run at the current
        // position.
        m_Writing = true;
        m_CacheStart = m_Position;
    }
    std::memcpy(m_Cache + m_CacheLength, buffer, n);
    m_CacheLength += n;
    m_Position += n;
    return count;
}

// --- Files ---

const char* GetCurrentPlatformExtension(int index)
{
    static const char* const kTags[] = {"ref", "sse", "nil", "ps3", "wiu", "neo"};
    // -1 asks for the default tag, which is what the manager's Add methods pass. Other values
    // outside 0 to 5 give "nil".
    if (index == -1)
        return "neo";
    return index >= 0 && index <= 5 ? kTags[index] : "nil";
}

LudraStr GetRelativeHashFilePath(const Hash128& hash, const char* extension)
{
    const LudraStr hex = Hash128ToString(hash);
    // The first two hex digits name the subfolder: a hash starting with "3f" is found at
    // "3f/3f....ext", with the full hash as the file name.
    LudraStr path(hex.c_str(), 2);
    path += "/";
    path += hex;
    path += ".";
    path += extension;
    return path;
}

LudraStr GetAbsoluteHashFilePath(const char* folder, const char* relativePath)
{
    const LudraStr joined = AppendPathName(folder, relativePath);
    return IsAbsoluteFilePath(folder) ? joined : PathToAbsolutePath(joined.c_str());
}

bool OpenFileForReading(FileAccessor& file, const char* folder, const char* relativePath)
{
    const auto open = [&](const char* from) {
        const LudraStr path = GetAbsoluteHashFilePath(from, relativePath);
        return file.Open(path.c_str(), kReadPermission, static_cast<FileAutoBehavior>(3));
    };
    if (open(folder))
        return true;
    // Second try for folders in the asset bundle file system: the last two path components are
    // dropped and "Lightmaps" is added, so "root/a/b" becomes "root/Lightmaps". The error is
    // logged only when this fails too.
    if (std::strncmp(folder, kAssetBundleFileSystemRoot, std::strlen(kAssetBundleFileSystemRoot)) == 0)
    {
        const LudraStr archive = DeleteLastPathNameComponent(DeleteLastPathNameComponent(folder));
        if (open(AppendPathName(archive, "Lightmaps").c_str()))
            return true;
    }
    ErrorString(Format("Failed opening GI file: '%s'.\n", relativePath).c_str());
    return false;
}

namespace
{
// The values index kNames in ExtensionOf, so both lists must keep the same order.
enum class Block
{
    kInputWorkspace,
    kVisibility,
    kAlbedoWorkspace,
    kRadiosityCore,
    kNormalTexture,
    kChartMask,
    kProbeSetCore
};

LudraStr ExtensionOf(Block block, int platform)
{
    static const char* const kNames[] = {"iws", "vis", "taw", "rsc", "rnt", "ecm", "rpc"};
    LudraStr extension = kNames[static_cast<int>(block)];
    // Only these three blocks have a file per platform. With platform -1 a radiosity core ends in
    // "rsc.neo", while a chart mask ends in plain "ecm".
    if (block == Block::kInputWorkspace || block == Block::kRadiosityCore || block == Block::kProbeSetCore)
    {
        extension += ".";
        extension += GetCurrentPlatformExtension(platform);
    }
    return extension;
}

Enlighten::PrecomputedVisibilityData* ReadVisibility(Geo::IGeoStream& stream)
{
    uint32_t length = 0;
    // The length is read from the file, so it is capped at 64 MiB and checked against the stream
    // before it is used to allocate.
    if (stream.Read(&length, 4, 1) != 1 || length > (64u << 20) || !Geo::StreamHolds(stream, length, 1))
        return nullptr;
    void* data = Geo::AlignedMalloc(length ? length : 1, 16, "PrecomputedVisibilityData");
    if (data == nullptr)
        return nullptr;
    auto* visibility = static_cast<Enlighten::PrecomputedVisibilityData*>(data);
    // A short read, a stream error or a failed endian conversion rejects the block. It has no
    // other owner yet, so it is freed here.
    if (stream.Read(data, 1, length) != length || !stream.IsOk() || !Enlighten::ConvertEndian(0, visibility))
    {
        Geo::AlignedFree(data);
        return nullptr;
    }
    return visibility;
}

void* LoadStream(Block block, Geo::IGeoStream& stream)
{
    switch (block)
    {
    case Block::kInputWorkspace: return Enlighten::ReadInputWorkspace(stream, 4);
    case Block::kVisibility: return ReadVisibility(stream);
    case Block::kAlbedoWorkspace: return Enlighten::ReadTextureAlbedoWorkspaceMaterialData(stream, 1);
    case Block::kRadiosityCore: return Enlighten::ReadRadSystemCore(stream, 0);
    case Block::kNormalTexture: return ReadRadiosityNormalTexture(stream);
    case Block::kProbeSetCore: return Enlighten::ReadRadProbeSetCore(stream, 0xFFFFFFFFu);
    case Block::kChartMask:
    {
        ChartMask* mask = ChartMask::Create(0, 0);
        // The mask is created empty and takes its content from Load. If that fails it is given
        // back through Release, as everywhere else in this code.
        if (mask != nullptr && !mask->Load(stream))
        {
            mask->Release();
            mask = nullptr;
        }
        return mask;
    }
    }
    return nullptr;
}

// Null when the file does not open or does not read.
void* ReadHashedData(Block block, const char* folder, const Hash128& hash, int platform)
{
    const LudraStr relative = GetRelativeHashFilePath(hash, ExtensionOf(block, platform).c_str());
    FileAccessor file;
    if (!OpenFileForReading(file, folder, relative.c_str()))
        return nullptr;
    void* result;
    {
        // The inner scope ends the stream, whose destructor may still flush, before the file is
        // closed.
        LudraGeoStream stream(file);
        result = LoadStream(block, stream);
    }
    file.Close();
    if (result == nullptr)
        ErrorString(Format("Failed reading from: '%s'.\n", relative.c_str()).c_str());
    return result;
}

}  // namespace

// --- Per-system data ---

void SystemCoreData::ReleaseData()
{
    Enlighten::FreeBlock(inputWorkspace);
    Geo::AlignedFree(visibilityData);
    Enlighten::FreeBlock(radiosityCore);
    Enlighten::FreeBlock(albedoWorkspace);
    DeleteRadiosityNormalTexture(normalTexture);
    if (chartMask != nullptr)
        chartMask->Release();
    // Cleared pointers let the entry be released again or refilled without freeing a block twice.
    inputWorkspace = nullptr;
    visibilityData = nullptr;
    radiosityCore = nullptr;
    albedoWorkspace = nullptr;
    normalTexture = nullptr;
    chartMask = nullptr;
    ReleaseTextureData();
}

void SystemCoreData::ReleaseTextureData()
{
    Geo::AlignedFree(albedo);
    Geo::AlignedFree(emission);
    albedo = emission = nullptr;
}

bool SystemCoreData::GetAlbedoSize(int32_t& width, int32_t& height) const
{
    return Enlighten::GetTextureAlbedoSize(radiosityCore, width, height);
}

namespace
{
// Makes whichever of the two texture buffers is missing, four bytes per texel and zeroed, so a 64
// x 32 albedo takes 8192 bytes each. A buffer that exists keeps its content. If the second
// allocation fails, the first stays in the entry and is freed by ReleaseTextureData.
bool AllocateBuffers(SystemCoreData& data)
{
    int32_t w = 0, h = 0;
    if (!data.GetAlbedoSize(w, h))
        return false;
    const size_t bytes = size_t(w) * h * 4;
    for (uint8_t** buffer : {&data.albedo, &data.emission})
    {
        if (*buffer != nullptr)
            continue;
        *buffer = static_cast<uint8_t*>(Geo::AlignedMalloc(bytes ? bytes : 1, 16, "GI albedo"));
        if (*buffer == nullptr)
            return false;
        std::memset(*buffer, 0, bytes);
    }
    return true;
}
}  // namespace

uint8_t* SystemCoreData::GetAlbedoTextureData()
{
    // Created on first use, since the size is only known from the radiosity core; without a core
    // the result is null. The pointer is valid until the texture data is released, and a later
    // call then starts over with a zeroed buffer.
    if (albedo == nullptr && radiosityCore != nullptr)
        AllocateBuffers(*this);
    return albedo;
}

uint8_t* SystemCoreData::GetEmissiveTextureData()
{
    if (emission == nullptr && radiosityCore != nullptr)
        AllocateBuffers(*this);
    return emission;
}

void ProbeSetCoreData::ReleaseData()
{
    Enlighten::FreeBlock(core);
    core = nullptr;
}

void CubeMapCoreData::ReleaseData()
{
    Enlighten::FreeBlock(core);
    core = nullptr;
}

// --- The manager ---

bool RadiosityDataManager::AddInputWorkspace(const char* folder, const Hash128& hash)
{
    void* data = ReadHashedData(Block::kInputWorkspace, folder, hash, -1);
    if (data == nullptr)
        return false;
    // Creates the entry if this is the first block for the hash, so the Add methods can fill it in
    // turn. As the read has already succeeded, a file that fails to load leaves an existing entry
    // as it was.
    SystemCoreData& entry = m_SystemData[hash];
    Enlighten::FreeBlock(entry.inputWorkspace);
    entry.inputWorkspace = static_cast<Enlighten::InputWorkspace*>(data);
    return true;
}

bool RadiosityDataManager::AddVisibilityData(const char* folder, const Hash128& hash)
{
    void* data = ReadHashedData(Block::kVisibility, folder, hash, -1);
    if (data == nullptr)
        return false;
    SystemCoreData& entry = m_SystemData[hash];
    Geo::AlignedFree(entry.visibilityData);
    entry.visibilityData = static_cast<Enlighten::PrecomputedVisibilityData*>(data);
    return true;
}

bool RadiosityDataManager::AddAlbedoData(const char* folder, const Hash128& hash)
{
    void* data = ReadHashedData(Block::kAlbedoWorkspace, folder, hash, -1);
    if (data == nullptr)
        return false;
    SystemCoreData& entry = m_SystemData[hash];
    Enlighten::FreeBlock(entry.albedoWorkspace);
    entry.albedoWorkspace = static_cast<Enlighten::TextureAlbedoWorkspaceMaterialData*>(data);
    return true;
}

bool RadiosityDataManager::AddRadiosityData(const char* folder, const Hash128& hash)
{
    void* core = ReadHashedData(Block::kRadiosityCore, folder, hash, -1);
    if (core == nullptr)
        return false;
    SystemCoreData& entry = m_SystemData[hash];
    Enlighten::FreeBlock(entry.radiosityCore);
    entry.radiosityCore = static_cast<Enlighten::RadSystemCore*>(core);
    void* normals = ReadHashedData(Block::kNormalTexture, folder, hash, -1);
    // Not attempted when the normals failed, as the system is dropped in that case anyway.
    void* mask = normals != nullptr ? ReadHashedData(Block::kChartMask, folder, hash, -1) : nullptr;
    // A system needs core, normals and mask together. If one of the last two is missing, the whole
    // entry goes, including an input workspace, visibility or albedo block added earlier under
    // this hash. The normals are freed separately because the entry does not own them yet.
    if (normals == nullptr || mask == nullptr)
    {
        DeleteRadiosityNormalTexture(static_cast<RadiosityNormalTexture*>(normals));
        RemoveSystemCoreData(hash);
        return false;
    }
    DeleteRadiosityNormalTexture(entry.normalTexture);
    if (entry.chartMask != nullptr)
        entry.chartMask->Release();
    entry.normalTexture = static_cast<RadiosityNormalTexture*>(normals);
    entry.chartMask = static_cast<ChartMask*>(mask);
    // Reached only with all three blocks in place, so a failed load does not list its hash.
    m_SystemHashes.push_back(hash);
    return true;
}

void RadiosityDataManager::RemoveSystemCoreData(const Hash128& hash)
{
    auto found = m_SystemData.find(hash);
    if (found == m_SystemData.end())
        return;
    // The blocks are released while the entry can still be reached; erasing it discards the
    // pointers to them.
    found->second.ReleaseData();
    m_SystemData.erase(found);
}

bool RadiosityDataManager::AddProbeSetData(const char* folder, const Hash128& hash)
{
    void* core = ReadHashedData(Block::kProbeSetCore, folder, hash, -1);
    if (core == nullptr)
        return false;
    ProbeSetCoreData& entry = m_ProbeSetData[hash];
    entry.ReleaseData();
    entry.core = static_cast<Enlighten::RadProbeSetCore*>(core);
    // The data can be looked up at once, but the hash waits in the pending list until
    // AppendPendingProbeSets moves it to the main one.
    m_PendingProbeSetHashes.push_back(hash);
    return true;
}

void RadiosityDataManager::AppendPendingProbeSets()
{
    for (const Hash128& hash : m_PendingProbeSetHashes)
        m_ProbeSetHashes.push_back(hash);
    // Emptied so that the next call does not append the same hashes again.
    m_PendingProbeSetHashes.clear();
}

void RadiosityDataManager::RemoveCubeMapData(const Hash128& hash)
{
    auto found = m_CubeMapData.find(hash);
    if (found == m_CubeMapData.end())
        return;
    found->second.ReleaseData();
    m_CubeMapData.erase(found);
}

SystemCoreData* RadiosityDataManager::GetSystemData(const Hash128& hash)
{
    auto found = m_SystemData.find(hash);
    // Null for an unknown hash. Otherwise the pointer leads into the map and must not be used
    // after the entry is removed or the map cleared.
    return found != m_SystemData.end() ? &found->second : nullptr;
}

ProbeSetCoreData* RadiosityDataManager::GetProbeSetData(const Hash128& hash)
{
    auto found = m_ProbeSetData.find(hash);
    return found != m_ProbeSetData.end() ? &found->second : nullptr;
}

CubeMapCoreData* RadiosityDataManager::GetCubeMapData(const Hash128& hash)
{
    auto found = m_CubeMapData.find(hash);
    return found != m_CubeMapData.end() ? &found->second : nullptr;
}

void RadiosityDataManager::ReleaseTextureData()
{
    // Frees only the albedo and emission buffers. The loaded blocks and the entries stay, so the
    // buffers can be made again on demand.
    for (auto& [hash, data] : m_SystemData)
        data.ReleaseTextureData();
}

void RadiosityDataManager::ClearSystemData()
{
    for (auto& [hash, data] : m_SystemData)
        data.ReleaseData();
    m_SystemData.clear();
    // Cleared along with the map, so that the list names no system whose data is gone.
    m_SystemHashes.clear();
}

void RadiosityDataManager::ClearProbeSetData()
{
    for (auto& [hash, data] : m_ProbeSetData)
        data.ReleaseData();
    m_ProbeSetData.clear();
    m_ProbeSetHashes.clear();
    // Pending hashes go too, or a later AppendPendingProbeSets would list probe sets that have
    // just been freed.
    m_PendingProbeSetHashes.clear();
}

void RadiosityDataManager::ClearCubeMapData()
{
    for (auto& [hash, data] : m_CubeMapData)
        data.ReleaseData();
    m_CubeMapData.clear();
    m_CubeMapHashes.clear();
}

void RadiosityDataManager::Clear()
{
    ClearSystemData();
    ClearProbeSetData();
    ClearCubeMapData();
}
