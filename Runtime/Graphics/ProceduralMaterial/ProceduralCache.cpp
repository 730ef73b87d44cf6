// The procedural disk cache: materials with loading behaviour 4 or 5 keep
// their generated pixels in one folder of the download cache, named from the
// material's hash, one file per texture, listed by the folder's information
// file. A file is its 12-byte engine texture record (the pointer's four bytes
// meaningless), the pixel byte count N and the N bytes of every level; one
// whose length or record disagrees with N is deleted.
#include <cstdio>
#include <cstring>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Platform/Native/Substance/SubstanceKit.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralCacheFile.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/WebStream/CachingManager.h"

namespace
{
// Assembling the value from single bytes fixes the file order whatever the host's, and p needs no
// alignment. Each byte is widened before its shift, since a byte of 128 or more shifted by 24
// would not fit a signed int.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void WriteU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Gates both PreProcess and PostProcess: a material with changed inputs neither reads the cache
// nor writes to it.
bool CacheApplies(const ProceduralMaterial& material)
{
    const int behaviour = material.GetLoadingBehavior();
    return (behaviour == kGenerateAtLoadAndCache || behaviour == kGenerateOnDemandAndCache) &&
           !material.HasFlag(ProceduralMaterial::kInputsChanged);
}

// Removes the first match only. It returns straight after the erase, which has invalidated the
// iterator.
void RemoveName(std::vector<std::string>& names, const std::string& name)
{
    for (auto it = names.begin(); it != names.end(); ++it)
        if (*it == name)
        {
            names.erase(it);
            return;
        }
}

bool Listed(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (n == name)
            return true;
    return false;
}
}  // namespace

int64_t ProceduralCachePixelBytes(const ProceduralCacheHeader& header, int uploadFormat)
{
    // Rejects an empty picture, and a level count longer than the full chain; the count can come
    // from a file, where the byte may hold anything up to 255.
    if (header.width == 0 || header.height == 0 ||
        header.mipmapCount > CalculateMipMapCount3D(header.width, header.height, 1))
        return -1;
    const int mips = header.mipmapCount != 0 ? header.mipmapCount : CalculateMipMapCount3D(header.width, header.height, 1);
    // The offset of the level after the last is the size of all levels before it. A 4 x 4 picture
    // at 4 bytes a texel has three levels: (16 + 4 + 1) * 4 = 84 bytes.
    return CalculateMipMapOffset(header.width, header.height, uploadFormat, mips);
}

// Bytes 0 to 3 and byte 11 are skipped. Too short an input returns false and leaves the header as
// it was.
bool ParseProceduralCacheHeader(const uint8_t* bytes, size_t size, ProceduralCacheHeader& header)
{
    if (bytes == nullptr || size < kProceduralCacheHeaderBytes)
        return false;
    header.width = uint16_t(bytes[4] | (bytes[5] << 8));
    header.height = uint16_t(bytes[6] | (bytes[7] << 8));
    header.pixelFormat = bytes[8];
    header.channelsOrder = bytes[9];
    header.mipmapCount = bytes[10];
    header.pixelBytes = ReadU32(bytes + 12);
    return true;
}

bool CheckProceduralCacheFile(const ProceduralCacheHeader& header, int64_t fileLength, int uploadFormat)
{
    const int64_t expected = ProceduralCachePixelBytes(header, uploadFormat);
    // The positive test turns away the -1 of an impossible record. The upper limit bounds the
    // allocation in ReadCachedTexture and keeps the count within an int for its read. The sums are
    // 64-bit, so adding the header cannot wrap: 84 pixel bytes need a file of exactly 100.
    return expected > 0 && expected <= kProceduralCacheMaxPixelBytes && int64_t(header.pixelBytes) == expected &&
           fileLength == int64_t(header.pixelBytes) + int64_t(kProceduralCacheHeaderBytes);
}

std::string ProceduralMaterial::GetCacheFolder() const
{
    static const char kHex[] = "0123456789abcdef";
    std::string name;
    // Two digits a byte, high half first: 0xA3 becomes "a3". Both callers treat an empty folder
    // path as no cache.
    for (uint8_t b : m_Hash.bytes)
    {
        name += kHex[b >> 4];
        name += kHex[b & 15];
    }
    return GetCachingManager().GetCurrentCache().GetFolder(name, true);
}

std::string ProceduralMaterial::GetCacheFilename(const ProceduralTexture& texture)
{
    char name[32];
    // The longest name, ten digits and ".cache", takes 17 bytes with its terminator, well within
    // the buffer.
    std::snprintf(name, sizeof name, "%u.cache", texture.GetSubstanceBaseUID());
    return name;
}

// Sets path before anything can fail, because PreProcess deletes that file when this returns
// false. On success the record in results holds the pixel buffer taken from OnMalloc; on failure
// results gains no entry.
bool ProceduralMaterial::ReadCachedTexture(std::string& path, std::map<ProceduralTexture*, SubstanceTexture_>& results,
                                           const std::string& folder, ProceduralTexture& texture)
{
    path = folder + "/" + GetCacheFilename(texture);
    File file;
    if (!file.Open(path.c_str(), kReadPermission))
        return false;
    uint8_t head[kProceduralCacheHeaderBytes];
    ProceduralCacheHeader header;
    // The order matters: the header is parsed only after a full read and checked only once parsed,
    // so no unset byte is used.
    bool read = file.Read(head, int(sizeof head)) == int(sizeof head) && ParseProceduralCacheHeader(head, sizeof head, header) &&
                CheckProceduralCacheFile(header, GetFileLength(path.c_str()), texture.GetUploadFormat());
    if (read)
    {
        void* pixels = SubstanceSystem::OnMalloc(header.pixelBytes, 16);
        read = pixels != nullptr && file.Read(pixels, int(header.pixelBytes)) == int(header.pixelBytes);
        if (read)
        {
            // The map entry is made only after all pixels have arrived, so a truncated read leaves
            // no half-filled record behind.
            SubstanceTexture_& record = results[&texture];
            record.buffer = pixels;
            record.level0Width = header.width;
            record.level0Height = header.height;
            record.pixelFormat = header.pixelFormat;
            record.channelsOrder = header.channelsOrder;
            record.mipmapCount = header.mipmapCount;
            record.pad = 0;
        }
        else
            SubstanceSystem::OnFree(pixels);
    }
    file.Close();
    return read;
}

// Like ReadCachedTexture, sets path first so that the caller can delete a partly written file
// after a false result.
bool ProceduralMaterial::WriteCachedTexture(std::string& path, const std::string& folder, ProceduralTexture& texture,
                                            const SubstanceTexture_& result)
{
    path = folder + "/" + GetCacheFilename(texture);
    const int state = texture.GetUploadState();
    // An existing file is kept, and counts as written, when the texture has already been uploaded.
    if (IsFileCreated(path.c_str()) && (state == ProceduralTexture::kUploadedBaked || state == ProceduralTexture::kUploadedGenerated))
        return true;
    ProceduralCacheHeader header;
    header.width = result.level0Width;
    header.height = result.level0Height;
    header.pixelFormat = result.pixelFormat;
    header.channelsOrder = result.channelsOrder;
    header.mipmapCount = result.mipmapCount;
    // The byte count follows from the record and the upload format, so result.buffer must hold at
    // least that many bytes.
    const int64_t n = ProceduralCachePixelBytes(header, texture.GetUploadFormat());
    // Space is requested for header and pixels together, and before the file is opened.
    if (n <= 0 || n > kProceduralCacheMaxPixelBytes ||
        !GetCachingManager().GetCurrentCache().FreeSpace(uint64_t(n) + kProceduralCacheHeaderBytes))
        return false;
    File file;
    if (!file.Open(path.c_str(), kWritePermission))
        return false;
    // Starting from zeros keeps the pointer's place and byte 11 at 0 in the file.
    uint8_t head[kProceduralCacheHeaderBytes] = {};
    head[4] = uint8_t(header.width);
    head[5] = uint8_t(header.width >> 8);
    head[6] = uint8_t(header.height);
    head[7] = uint8_t(header.height >> 8);
    head[8] = header.pixelFormat;
    head[9] = header.channelsOrder;
    head[10] = header.mipmapCount;
    WriteU32(head + 12, uint32_t(n));
    const bool written = file.Write(head, int(sizeof head)) && file.Write(result.buffer, int(n));
    file.Close();
    LudraUpdateNoBackupFlag(path.c_str(), true);
    return written;
}

// Loads what it can from disk and returns true only if every resolved texture was found. The base
// UIDs of the loaded ones go into cached, which PostProcess uses to avoid writing them again.
bool ProceduralMaterial::PreProcess(std::set<uint32_t>& cached)
{
    if (!CacheApplies(*this))
        return false;
    const std::string folder = GetCacheFolder();
    std::vector<std::string> names;
    if (folder.empty() || !CachingManager::ReadInfoFile(folder, nullptr, &names) || names.empty())
        return false;
    bool all = true;
    std::map<ProceduralTexture*, SubstanceTexture_> results;
    for (ProceduralTexture* texture : m_ResolvedTextures)
    {
        std::string path;
        if (ReadCachedTexture(path, results, folder, *texture))
        {
            cached.insert(texture->GetSubstanceBaseUID());
            continue;
        }
        // Deleting the file and its name together keeps the information file from listing a
        // texture that is gone. The loop goes on, so one bad file does not cost the others.
        DeleteFileOrDirectory(path.c_str());
        RemoveName(names, GetCacheFilename(*texture));
        all = false;
    }
    // Passes on whatever was loaded, even when some textures are missing, and does so before the
    // early return below.
    GetSubstanceSystem()->ForceSubstanceResults(results);
    if (names.empty())
    {
        DeleteFileOrDirectory(folder.c_str());
        return false;
    }
    // One timestamp serves both the information file and the cache's own entry, so the two agree.
    const int32_t now = CachingManager::GenerateTimeStamp();
    CachingManager::WriteInfoFile(folder, names, now);
    GetCachingManager().GetCurrentCache().UpdateTimestamp(folder, now);
    return all;
}

// Writes the results that did not come from the cache. kCacheWritten stops later calls once one
// has succeeded.
void ProceduralMaterial::PostProcess(const std::map<ProceduralTexture*, SubstanceTexture_>& results,
                                     const std::set<uint32_t>& cached)
{
    if (!CacheApplies(*this) || HasFlag(kCacheWritten))
        return;
    const std::string folder = GetCacheFolder();
    if (folder.empty())
        return;
    std::vector<std::string> names;
    // Unlike in PreProcess, a failed read does not end the work: the names gathered below can
    // start a new list.
    CachingManager::ReadInfoFile(folder, nullptr, &names);
    for (const auto& [texture, result] : results)
    {
        if (texture == nullptr || cached.count(texture->GetSubstanceBaseUID()) != 0 || result.buffer == nullptr)
            continue;
        std::string path;
        const std::string name = GetCacheFilename(*texture);
        if (!WriteCachedTexture(path, folder, *texture, result))
        {
            // A failed write may replace a file that was listed before, so its name has to go too.
            DeleteFileOrDirectory(path.c_str());
            RemoveName(names, name);
        }
        else if (!Listed(names, name))
            names.push_back(name);
    }
    // Nothing was stored, so the folder goes and kCacheWritten stays unset, which lets a later
    // call try again.
    if (names.empty())
    {
        DeleteFileOrDirectory(folder.c_str());
        return;
    }
    // The list is written after the texture files, when it is known which writes succeeded.
    CachingManager::WriteInfoFile(folder, names, CachingManager::GenerateTimeStamp());
    SetFlag(kCacheWritten, true);
}
