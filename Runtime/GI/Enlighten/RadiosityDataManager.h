// The precomputed GI blocks of the loaded scenes, read from the scene's GI
// folder (one file per block, named by its content hash) through a stream
// the kit reads, and owned here, keyed by hash.
#pragma once

#include <cstdint>
#include <map>

#include "Platform/Native/Enlighten/Enlighten.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/GI/SortedHashArray.h"
#include "Runtime/Utilities/Hash128.h"

class FileAccessor;
struct ChartMask;

// Width × height RGBA32 texels after a header in one aligned allocation.
struct RadiosityNormalTexture
{
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
};
RadiosityNormalTexture* ReadRadiosityNormalTexture(Geo::IGeoStream& stream);
void DeleteRadiosityNormalTexture(RadiosityNormalTexture* texture);

// Reads a file through one 4096-byte page: the kit's many small reads come
// from the page, a read past it goes straight to the file.
class LudraGeoStream final : public Geo::IGeoStream
{
public:
    explicit LudraGeoStream(FileAccessor& file) : m_File(file) {}
    ~LudraGeoStream() override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    size_t Read(void* buffer, size_t size, size_t count) override;
    int64_t GetPosition() const override { return static_cast<int64_t>(m_Position); }
    bool SetPosition(int64_t position) override
    {
        m_Position = static_cast<uint64_t>(position);
        return true;
    }
    int64_t GetSize() const override;
    bool IsEof() const override { return m_Eof; }
    bool IsOk() const override { return m_Ok; }

    static constexpr size_t kCacheSize = 4096;

private:
    bool FlushWriteCache();
    FileAccessor& m_File;
    bool m_Ok = true;
    bool m_Eof = false;
    uint64_t m_Position = 0;
    uint64_t m_CacheStart = 0;
    uint64_t m_CacheLength = 0;
    bool m_Writing = false;
    uint8_t m_Cache[kCacheSize];
};

struct SystemCoreData
{
    Enlighten::InputWorkspace* inputWorkspace = nullptr;
    Enlighten::PrecomputedVisibilityData* visibilityData = nullptr;
    Enlighten::RadSystemCore* radiosityCore = nullptr;
    Enlighten::TextureAlbedoWorkspaceMaterialData* albedoWorkspace = nullptr;
    RadiosityNormalTexture* normalTexture = nullptr;
    ChartMask* chartMask = nullptr;
    uint8_t* albedo = nullptr;
    uint8_t* emission = nullptr;

    void ReleaseData();
    void ReleaseTextureData();
    bool GetAlbedoSize(int32_t& width, int32_t& height) const;
    // Both buffers are made (zeroed) on the first request with a core.
    uint8_t* GetAlbedoTextureData();
    uint8_t* GetEmissiveTextureData();
    const uint8_t* GetAlbedoTextureDataReadOnly() const { return albedo; }
    const uint8_t* GetEmissiveTextureDataReadOnly() const { return emission; }
};

struct ProbeSetCoreData
{
    Enlighten::RadProbeSetCore* core = nullptr;
    void ReleaseData();
};

struct CubeMapCoreData
{
    Enlighten::RadCubeMapCore* core = nullptr;
    void ReleaseData();
};

// "neo" for −1; "ref", "sse", "nil", "ps3", "wiu", "neo" for 0..5; "nil" else.
const char* GetCurrentPlatformExtension(int index);
LudraStr GetRelativeHashFilePath(const Hash128& hash, const char* extension);
LudraStr GetAbsoluteHashFilePath(const char* folder, const char* relativePath);
// Retries an "archive:/" folder's file in the archive's "Lightmaps"; logs
// "Failed opening GI file" when nothing opens.
bool OpenFileForReading(FileAccessor& file, const char* folder, const char* relativePath);

class RadiosityDataManager
{
public:
    ~RadiosityDataManager() { Clear(); }

    bool AddInputWorkspace(const char* folder, const Hash128& hash);
    bool AddVisibilityData(const char* folder, const Hash128& hash);
    bool AddAlbedoData(const char* folder, const Hash128& hash);
    // The core, then the normal texture and the chart mask; a system without
    // all three is removed whole.
    bool AddRadiosityData(const char* folder, const Hash128& hash);
    void RemoveSystemCoreData(const Hash128& hash);
    bool AddProbeSetData(const char* folder, const Hash128& hash);
    void AppendPendingProbeSets();
    void RemoveCubeMapData(const Hash128& hash);

    SystemCoreData* GetSystemData(const Hash128& hash);
    ProbeSetCoreData* GetProbeSetData(const Hash128& hash);
    CubeMapCoreData* GetCubeMapData(const Hash128& hash);

    const SortedHashArray<Hash128>& GetSystemHashes() const { return m_SystemHashes; }
    const SortedHashArray<Hash128>& GetProbeSetHashes() const { return m_ProbeSetHashes; }
    const SortedHashArray<CubeMapHash>& GetCubeMapHashes() const { return m_CubeMapHashes; }

    void ReleaseTextureData();
    void ClearSystemData();
    void ClearProbeSetData();
    void ClearCubeMapData();
    void Clear();

private:
    SortedHashArray<Hash128> m_SystemHashes;
    std::map<Hash128, SystemCoreData> m_SystemData;
    SortedHashArray<Hash128> m_ProbeSetHashes;
    SortedHashArray<Hash128> m_PendingProbeSetHashes;
    std::map<Hash128, ProbeSetCoreData> m_ProbeSetData;
    SortedHashArray<CubeMapHash> m_CubeMapHashes;
    std::map<Hash128, CubeMapCoreData> m_CubeMapData;
};
