// The atlas records the kit's systems write into, their upload and
// retirement each frame, and the debug views of a system.
#include <cmath>
#include <cstring>

#include "Runtime/GI/AlbedoRendering.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/GI/Enlighten/RuntimeContext.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Word.h"

using namespace giruntime;

namespace
{
// Output types 0 and 1 have a slot of their own and anything from 2 up falls back to slot 0, so
// slot 2 is never the answer. That slot holds the normals, which GetSystemTexturePointer fills
// itself. The result indexes arrays unchecked, so outputType must not be negative.
int SlotOf(int outputType)
{
    return outputType < 2 ? outputType : 0;
}

// Used for slots 0 and 1 alike; the normals in slot 2 are built with usage 0.
constexpr int kUsageRGBM = 2;
}  // namespace

// Gives the address of the system's first texel inside its shared atlas and takes one reference on
// the atlas record for it. Record and textures are made on first request. Judge success by the
// returned pointer and not by record: the later failures return null with record already set.
uint8_t* EnlightenRuntimeManager::GetSystemTexturePointer(const Geo::GeoGuid& system, DynamicOutputTextures*& record,
                                                          int outputType)
{
    record = nullptr;
    const EnlightenSceneMapping* mapping = Mapping();
    const Hash128 hash = GuidToHash128(system);
    const EnlightenSystemInformation* info =
        mapping != nullptr ? mapping->GetEnlightenSystemForInputSystemHash(hash) : nullptr;
    const EnlightenSystemAtlasInformation* atlas = info != nullptr ? mapping->GetSystemAtlas(info) : nullptr;
    if (atlas == nullptr || atlas->atlasSize <= 0)
        return nullptr;
    // Records are keyed by the atlas hash, so all systems packed into one atlas share a record and
    // its textures.
    auto found = m_AtlasMap.find(atlas->atlasHash);
    DynamicOutputTextures* textures;
    if (found == m_AtlasMap.end())
    {
        // No reference is added on this path, yet the failure exits below subtract one on both
        // paths, so a new record has to start out counting its first holder.
        textures = new DynamicOutputTextures();
        m_AtlasList.push_back(textures);
        m_AtlasMap.emplace(atlas->atlasHash, textures);
    }
    else
    {
        textures = found->second;
        textures->referenceCount.fetch_add(1);
    }
    const int slot = SlotOf(outputType);
    // Textures are made per slot and only when asked for, so a record can hold an irradiance
    // texture and still have null in the other slots.
    if (textures->textures[slot].IsNull())
    {
        textures->textures[slot] = BuildSystemTexture(atlas->atlasSize, atlas->atlasSize, kTexFormatRGBA32, kUsageRGBM,
                                                      "Ludra GI SystemTex RGBM");
        textures->updated[slot] = 1;
    }
    // Output type 1 also needs the system's precomputed normals in slot 2. They are copied on each
    // such request, because every system of the atlas has its own rectangle to fill and the
    // texture may already exist from a neighbour.
    if (outputType == 1)
    {
        if (textures->textures[2].IsNull())
            textures->textures[2] = BuildSystemTexture(atlas->atlasSize, atlas->atlasSize, kTexFormatRGBA32, 0,
                                                       "Ludra GI SystemTex Directionality");
        const SystemCoreData* data = m_Data.GetSystemData(info->radiositySystemHash);
        Texture2D* directionality = textures->textures[2];
        if (data != nullptr && data->normalTexture != nullptr && directionality != nullptr)
        {
            directionality->UnshareTextureData();
            uint8_t* pixels = directionality->GetWritableImageData(0);
            const int row = GetRowBytesFromWidthAndFormat(atlas->atlasSize, kTexFormatRGBA32);
            const RadiosityNormalTexture& normals = *data->normalTexture;
            for (int y = 0; pixels != nullptr && y < normals.height; ++y)
            {
                // The rectangle is clipped to the atlas: rows outside are skipped and the width is
                // cut at the right edge. With an atlas of 256, an offset of 240 and normals 32
                // wide, 16 texels of each row are copied.
                const int ty = info->atlasOffsetY + y;
                const int width = std::min(normals.width, atlas->atlasSize - info->atlasOffsetX);
                if (ty < 0 || ty >= atlas->atlasSize || width <= 0 || info->atlasOffsetX < 0)
                    continue;
                // Target and source step differently: the target by a full atlas row, the source
                // by the width of the normals, even where the copied width was clipped. Both have
                // four bytes a texel.
                std::memcpy(pixels + size_t(row) * ty + size_t(info->atlasOffsetX) * 4,
                            normals.pixels + size_t(normals.width) * 4 * y, size_t(width) * 4);
            }
        }
        textures->updated[2] = 1;
    }
    Texture2D* texture = textures->textures[slot];
    record = textures;
    // No pointer given, no reference kept: a system gives one back only for
    // a pointer it holds, so one taken here would pin the atlas for good.
    if (texture == nullptr || info->atlasOffsetX < 0 || info->atlasOffsetY < 0 ||
        info->atlasOffsetX >= atlas->atlasSize || info->atlasOffsetY >= atlas->atlasSize)
    {
        textures->referenceCount.fetch_sub(1);
        return nullptr;
    }
    texture->UnshareTextureData();
    uint8_t* pixels = texture->GetWritableImageData(0);
    if (pixels == nullptr)
    {
        textures->referenceCount.fetch_sub(1);
        return nullptr;
    }
    // The system's rows are not contiguous in memory, so a writer must step by
    // GetSystemTexturePitch. With 512-byte rows, an offset of (16, 8) starts at byte 8 * 512 + 16
    // * 4 = 4160.
    const int row = GetRowBytesFromWidthAndFormat(atlas->atlasSize, kTexFormatRGBA32);
    return pixels + size_t(row) * info->atlasOffsetY + size_t(info->atlasOffsetX) * 4;
}

// The pitch is that of a whole atlas row, not of the system's own rectangle. The output type does
// not matter, since the textures of a record share one size and format. Zero means the system has
// no atlas.
int32_t EnlightenRuntimeManager::GetSystemTexturePitch(const Geo::GeoGuid& system, int) const
{
    const EnlightenSceneMapping* mapping = Mapping();
    const EnlightenSystemAtlasInformation* atlas =
        mapping != nullptr ? mapping->GetSystemAtlasForInputSystemHash(GuidToHash128(system)) : nullptr;
    return atlas != nullptr ? GetRowBytesFromWidthAndFormat(atlas->atlasSize, kTexFormatRGBA32) : 0;
}

// Only raises a flag; the upload waits for RefreshOutputTextures, so several systems writing into
// one atlas cost a single upload per slot. The normals in slot 2 are flagged by
// GetSystemTexturePointer, as SlotOf never yields that slot.
void EnlightenRuntimeManager::MarkSystemTextureUpdate(const Geo::GeoGuid& system, int outputType)
{
    const EnlightenSceneMapping* mapping = Mapping();
    const EnlightenSystemAtlasInformation* atlas =
        mapping != nullptr ? mapping->GetSystemAtlasForInputSystemHash(GuidToHash128(system)) : nullptr;
    if (atlas == nullptr)
        return;
    auto found = m_AtlasMap.find(atlas->atlasHash);
    if (found != m_AtlasMap.end())
        found->second->updated[SlotOf(outputType)] = 1;
}

// Takes a raw slot from 0 to 2, not an output type. It neither creates a texture nor adds a
// reference, so the result may be null and is not kept alive by the caller holding it.
Texture2D* EnlightenRuntimeManager::GetSystemTexture(const Hash128& inputSystemHash, int slot) const
{
    const EnlightenSceneMapping* mapping = Mapping();
    const EnlightenSystemAtlasInformation* atlas =
        mapping != nullptr ? mapping->GetSystemAtlasForInputSystemHash(inputSystemHash) : nullptr;
    if (atlas == nullptr || slot < 0 || slot > 2)
        return nullptr;
    auto found = m_AtlasMap.find(atlas->atlasHash);
    return found != m_AtlasMap.end() ? static_cast<Texture2D*>(found->second->textures[slot]) : nullptr;
}

void EnlightenRuntimeManager::PatchLightmapsOnLightmapSettings()
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    if (settings == nullptr)
        return;
    const EnlightenSceneMapping& mapping = settings->GetEnlightenSceneMapping();
    dynamic_array<RealtimeLightmapTextures> entries(kMemTempAlloc);
    // One entry is pushed per atlas, in atlas order and even where no texture exists yet, so the
    // index of an entry equals the index of its atlas.
    for (const EnlightenSystemAtlasInformation& atlas : mapping.GetSystemAtlases())
    {
        // Any system of the atlas would lead to the same record, so the first one stands for all.
        // firstSystemId must be a valid index into the systems.
        const Hash128 first = mapping.GetSystems()[size_t(atlas.firstSystemId)].inputSystemHash;
        RealtimeLightmapTextures entry;
        entry.lightmap = LightmapSettings::GetTextureIDOrBlackFallback(GetSystemTexture(first, 0));
        entry.directionality = LightmapSettings::GetTextureIDOrBlackFallback(GetSystemTexture(first, 1));
        entry.normal = LightmapSettings::GetTextureIDOrBlackFallback(GetSystemTexture(first, 2));
        entries.push_back(entry);
    }
    settings->SetDynamicGILightmapTextures(entries.data(), entries.size());
}

// The list owns the records and the map only points at them, so records are deleted through the
// list alone and both containers are then emptied together.
void EnlightenRuntimeManager::FreeAllocatedAtlases()
{
    for (DynamicOutputTextures* record : m_AtlasList)
    {
        // Every system is gone with the kit's data: the textures go too.
        record->referenceCount.store(0);
        delete record;
    }
    m_AtlasList.clear();
    m_AtlasMap.clear();
}

// Uploads what was marked since the last call and then retires the atlases nobody holds.
// Unreferenced records leave the map first: the test reads the count through the record, which
// must still exist, and a record that is going away needs no upload.
void EnlightenRuntimeManager::RefreshOutputTextures()
{
    for (auto it = m_AtlasMap.begin(); it != m_AtlasMap.end();)
        it = it->second->referenceCount.load() == 0 ? m_AtlasMap.erase(it) : std::next(it);
    bool any = false;
    for (auto& [hash, record] : m_AtlasMap)
    {
        for (int slot = 0; slot < 3; ++slot)
        {
            if (record->updated[slot] == 0)
                continue;
            record->updated[slot] = 0;
            any = true;
            if (Texture2D* texture = record->textures[slot])
                texture->Apply(false, false);
        }
    }
    for (auto& [guid, probeSet] : m_ProbeSets)
        probeSet->GetAndClearUpdated();
    // The version rises once per call however many slots were uploaded. GetRuntimeTextureHash
    // mixes it in, so hashes of output views change exactly when some output did.
    if (any)
        ++m_OutputVersion;
    for (size_t i = 0; i < m_AtlasList.size();)
    {
        if (m_AtlasList[i]->referenceCount.load() != 0)
        {
            ++i;
            continue;
        }
        delete m_AtlasList[i];
        // The last record fills the gap and i stays where it is, so the record moved in is tested
        // next. If the gap was the last place, the pop removes it.
        m_AtlasList[i] = m_AtlasList.back();
        m_AtlasList.pop_back();
    }
}

// --- Debug views ---

namespace
{
struct ColorBytes
{
    static ColorRGBA32 FromFloats(const float c[3])
    {
        // Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.7 is
        // cut to 1 and gives 255.
        auto b = [](float v) { return static_cast<uint8_t>((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f + 0.5f); };
        return ColorRGBA32(b(c[0]), b(c[1]), b(c[2]), 255);
    }
};
}  // namespace

// The given hash names the input system, while the precomputed data is filed under the radiosity
// hash, so m_GuidToHash translates first. A system never added to the kit has no entry there and
// yields false. On false, width and height are left untouched.
bool EnlightenRuntimeManager::GetRuntimeTextureSize(const Hash128& hash, int type, int& width, int& height) const
{
    auto known = m_GuidToHash.find(hash);
    if (known == m_GuidToHash.end())
        return false;
    const SystemCoreData* data = const_cast<RadiosityDataManager&>(m_Data).GetSystemData(known->second);
    if (data == nullptr)
        return false;
    switch (type)
    {
    case kGITextureTypeAlbedo:
    case kGITextureTypeEmissive:
    {
        const uint8_t* buffer = type == kGITextureTypeAlbedo ? data->albedo : data->emission;
        int32_t w = 0, h = 0;
        if (buffer == nullptr || !data->GetAlbedoSize(w, h))
            return false;
        width = w, height = h;
        return true;
    }
    case kGITextureTypeNone:
    case kGITextureTypeIrradiance:
    case kGITextureTypeDirectionality:
        if (data->radiosityCore == nullptr)
            return false;
        width = data->radiosityCore->m_OutputWidth;
        height = data->radiosityCore->m_OutputHeight;
        return true;
    case kGITextureTypeLitDusterPoints:
    {
        const int n = GetNumLitDusterPoints(hash);
        if (n <= 0)
            return false;
        // The points are laid out in a nearly square grid with room for all of them. For 10 points
        // the width is 3 and the height 10 / 3 + 1 = 4, which makes 12 texels; 9 points also get 3
        // x 4, leaving a spare row.
        width = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
        height = n / width + 1;
        return true;
    }
    default: return false;
    }
}

// count is in pixels. A buffer too small for albedo or emission is refused before anything is
// written, while lit points beyond count are simply dropped.
bool EnlightenRuntimeManager::GetRuntimeTextureData(const Hash128& hash, int type, ColorRGBA32* pixels, int count)
{
    auto known = m_GuidToHash.find(hash);
    SystemCoreData* data = known != m_GuidToHash.end() ? m_Data.GetSystemData(known->second) : nullptr;
    if (data == nullptr)
        return false;
    if (type == kGITextureTypeAlbedo || type == kGITextureTypeEmissive)
    {
        const uint8_t* buffer = type == kGITextureTypeAlbedo ? data->albedo : data->emission;
        int32_t w = 0, h = 0;
        if (buffer == nullptr || !data->GetAlbedoSize(w, h) || count < w * h)
            return false;
        std::memcpy(pixels, buffer, size_t(w) * h * 4);
        return true;
    }
    if (type == kGITextureTypeLitDusterPoints)
    {
        dynamic_array<EnlightenDebugPoint> points(kMemTempAlloc);
        if (!GetLitDusterPoints(hash, points))
            return false;
        // The grid usually has more texels than points, so everything is cleared first: 10 points
        // in a 3 x 4 grid leave the last 2 texels transparent black.
        for (int i = 0; i < count; ++i)
            pixels[i] = ColorRGBA32(0, 0, 0, 0);
        for (size_t i = 0; i < points.size() && i < size_t(count); ++i)
            pixels[i] = ColorBytes::FromFloats(points[i].litColor);
        return true;
    }
    // Irradiance and directionality live in the atlas and are read there by CreateRuntimeTexture.
    // kGITextureTypeNone has a size but no pixels, so creating a texture of it ends in null.
    return false;
}

// The hash covers the system, the type and the version counter that belongs to the type, so a
// view's hash changes when its content may have. For kGITextureTypeNone no version goes in and the
// hash stays constant.
Hash128 EnlightenRuntimeManager::GetRuntimeTextureHash(const Hash128& hash, int type) const
{
    uint64_t a, b;
    SpookyHashSeeds(hash, a, b);
    const int32_t type32 = type;
    SpookyHash128(&type32, 4, &a, &b);
    if (type == kGITextureTypeAlbedo || type == kGITextureTypeEmissive)
        SpookyHash128(&m_AlbedoVersion, 4, &a, &b);
    else if (type == kGITextureTypeIrradiance || type == kGITextureTypeDirectionality ||
             type == kGITextureTypeLitDusterPoints)
        SpookyHash128(&m_OutputVersion, 4, &a, &b);
    return HashFromSeeds(a, b);
}

// Returns -1 for an unknown system or one without a workspace, as distinct from 0 for an empty
// workspace. GetRuntimeTextureSize turns down both.
int EnlightenRuntimeManager::GetNumLitDusterPoints(const Hash128& hash) const
{
    auto known = m_GuidToHash.find(hash);
    const SystemCoreData* data =
        known != m_GuidToHash.end() ? const_cast<RadiosityDataManager&>(m_Data).GetSystemData(known->second) : nullptr;
    if (data == nullptr || data->inputWorkspace == nullptr)
        return -1;
    return static_cast<int>(Enlighten::GetNumberOfPointsInInputWorkspace(data->inputWorkspace));
}

bool EnlightenRuntimeManager::GetLitDusterPoints(const Hash128& hash, dynamic_array<EnlightenDebugPoint>& points)
{
    auto known = m_GuidToHash.find(hash);
    SystemCoreData* data = known != m_GuidToHash.end() ? m_Data.GetSystemData(known->second) : nullptr;
    HLRTManager* manager = GetUpdateManager();
    if (data == nullptr || data->inputWorkspace == nullptr || manager == nullptr)
        return false;
    const uint32_t count = Enlighten::GetNumberOfPointsInInputWorkspace(data->inputWorkspace);
    // Four floats per point; the extra one keeps the array from being empty when there are no
    // points.
    dynamic_array<float> values(size_t(count) * 4 + 1, 0.0f, kMemTempAlloc);
    Enlighten::InputLightingBuffer lighting;
    lighting.m_Values = values.data();
    manager->EnqueueCopyInputLightingBuffer(Hash128ToGuid(hash), &lighting);
    // The queued copy holds the address of a local struct that points into a temporary array. The
    // flush must therefore come before the values are read and before this method returns.
    manager->FlushCommands();
    lighting.m_NumPoints = count;  // a system not yet solved reads as unlit
    for (uint32_t i = 0; i < count; ++i)
    {
        Enlighten::DebugPoint point;
        Enlighten::LitDebugPoint lit;
        if (!Enlighten::GetInputWorkspaceDebugPoint(data->inputWorkspace, i, point) ||
            !Enlighten::GetInputWorkspaceLitDebugPoint(data->inputWorkspace, i, lit, lighting))
            return false;
        EnlightenDebugPoint out;
        // Keeps the low 24 bits of the index and puts 1 in the top byte: both 0x00000005 and
        // 0x02000005 become 0x01000005.
        out.index = (point.m_Index & 0x00FFFFFFu) | 0x01000000u;
        out.litColor[0] = lit.m_Colour[0], out.litColor[1] = lit.m_Colour[1], out.litColor[2] = lit.m_Colour[2];
        out.litColor[3] = 1.0f;
        std::memcpy(out.values, point.m_Position, sizeof(point.m_Position));
        out.values[3] = point.m_Normal;
        out.words[0] = point.m_Flags, out.words[1] = point.m_Reserved;
        points.push_back(out);
    }
    return true;
}

// Builds a standalone texture of one view. Irradiance and directionality are cut out of the atlas,
// terrain made of chunks is put together chunk by chunk, and other systems are read directly. Any
// part that fails gives null, never a partly filled texture.
Texture2D* EnlightenRuntimeManager::CreateRuntimeTexture(const Hash128& hash, int type)
{
    int width = 0, height = 0;
    if (!GetRuntimeTextureSize(hash, type, width, height))
        return nullptr;
    const EnlightenSceneMapping* mapping = Mapping();
    const EnlightenSystemInformation* info =
        mapping != nullptr ? mapping->GetEnlightenSystemForInputSystemHash(hash) : nullptr;
    if (info == nullptr)
        return nullptr;
    int cx = 0, cy = 0;
    const bool chunked = mapping->GetTerrainNumChunks(cx, cy, hash) && cx * cy > 0;
    dynamic_array<ColorRGBA32> pixels(kMemTempAlloc);
    if (type == kGITextureTypeIrradiance || type == kGITextureTypeDirectionality)
    {
        Texture2D* atlas = GetSystemTexture(hash, type == kGITextureTypeIrradiance ? 0 : 1);
        if (atlas == nullptr)
            return nullptr;
        // In the atlas, neighbouring chunks share one line of texels: 2 chunks of width 33 span 2
        // * 32 + 1 = 65, not 66. The chunk buffers copied further down share nothing and use the
        // full product.
        if (chunked)
            width = cx * (width - 1) + 1, height = cy * (height - 1) + 1;
        // May stay uninitialised, as the read below either fills the rectangle or ends the method.
        pixels.resize_uninitialized(size_t(width) * height);
        if (!atlas->GetPixels(info->atlasOffsetX, info->atlasOffsetY, width, height, 0, pixels.data(), 0))
            return nullptr;
    }
    else if (chunked)
    {
        // Chunks are addressed as first + k, so the hash must be that of the terrain's first chunk
        // and the others must follow it without gaps in the system list.
        const int first = mapping->GetSystemIdFromInputSystemHash(hash);
        const int total = cx * width;
        pixels.resize_initialized(size_t(total) * cy * height, ColorRGBA32(0, 0, 0, 0));
        dynamic_array<ColorRGBA32> chunk(size_t(width) * height, ColorRGBA32(0, 0, 0, 0), kMemTempAlloc);
        for (int k = 0; k < cx * cy; ++k)
        {
            const Hash128 chunkHash = mapping->GetSystems()[size_t(first + k)].inputSystemHash;
            Vector4f st;
            const int32_t terrain = mapping->GetRenderersBegin(first) != nullptr
                                        ? mapping->GetRenderersBegin(first)->renderer.GetInstanceID()
                                        : 0;
            if (!GetRuntimeTextureData(chunkHash, type, chunk.data(), width * height) ||
                !mapping->GetTerrainChunkUVST(st, terrain, chunkHash) || st.x == 0.0f || st.y == 0.0f)
                return nullptr;
            // Offset divided by scale is the chunk's column, and adding 0.5 before the floor
            // absorbs float error: 0.49 / 0.5 = 0.98 still gives column 1. The zero scales were
            // turned away above.
            const int x = static_cast<int>(std::floor(st.z / st.x + 0.5f));
            const int y = static_cast<int>(std::floor(st.w / st.y + 0.5f));
            if (x < 0 || y < 0 || x >= cx || y >= cy)
                return nullptr;
            // Each chunk row lands in a wider picture row. With 2 columns of 4 x 4 chunks, row 2
            // of chunk (1, 1) starts at (4 + 2) * 8 + 4 = 52. The range check above keeps this
            // write inside pixels.
            for (int row = 0; row < height; ++row)
                std::memcpy(&pixels[size_t(y * height + row) * total + size_t(x) * width], &chunk[size_t(row) * width],
                            size_t(width) * sizeof(ColorRGBA32));
        }
        // The size grows only now because the loop needs the size of a single chunk throughout.
        width = total;
        height = cy * height;
    }
    else
    {
        pixels.resize_initialized(size_t(width) * height, ColorRGBA32(0, 0, 0, 0));
        if (!GetRuntimeTextureData(hash, type, pixels.data(), width * height))
            return nullptr;
    }
    const int usage = type == kGITextureTypeEmissive || type == kGITextureTypeIrradiance ? 2 : 0;
    Texture2D* texture = BuildSystemTexture(width, height, kTexFormatRGBA32, usage,
                                            Format("Ludra GI textype:%d (%dx%d)", type, width, height).c_str());
    if (texture == nullptr)
        return nullptr;
    if (type != kGITextureTypeEmissive && type != kGITextureTypeIrradiance)
        texture->SetStoredColorSpace(1);
    texture->SetPixels32(0, pixels.data(), static_cast<int>(pixels.size()));
    texture->UpdateImageDataDontTouchMipmap();
    if (type == kGITextureTypeNone || type == kGITextureTypeAlbedo || type == kGITextureTypeEmissive ||
        type == kGITextureTypeLitDusterPoints)
        texture->SetFilterMode(0);
    return texture;
}
