/*
 * Keeps a record for each engine texture id, fills Metal textures from engine image data and binds
 * them with a matching sampler. An id leads through TextureIdMap to a 32-bit handle, and the
 * handle to a record in a process-wide chunked allocator; the sampler cache and bias table belong
 * to the TexturesMetal object instead. Full uploads check sizes first, pick the pixel format, get
 * a texture of the right shape from TextureFor and then write it image by image, converting where
 * the upload format differs. Sampling parameters and sub-region uploads need an existing record,
 * so they have to follow the upload or registration that creates it.
 */
#include "Runtime/GfxDevice/metal/TexturesMetal.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

namespace metal
{
namespace
{
// Indexed by the engine's render-texture format, with 0 where there is no Metal format. The sRGB
// table below must keep the same order and length; it differs only at indices 0, 7 and 20, so the
// other formats ignore the sRGB request.
constexpr uint32_t kMetalRTFormats[22] = {80, 0, 115, 0, 40, 42, 41, 70, 90, 92, 0,
                                          125, 105, 65, 55, 25, 10, 123, 103, 53, 80, 0};
constexpr uint32_t kMetalRTFormatsSRGB[22] = {81, 0, 115, 0, 40, 42, 41, 71, 90, 92, 0,
                                              125, 105, 65, 55, 25, 10, 123, 103, 53, 81, 0};
// Indexed by MetalSampler::filter. Bilinear and trilinear share the same min and mag filter and
// differ only in the mip filter of the next table.
constexpr uint32_t kMetalFilters[3] = {0, 1, 1};
constexpr uint32_t kMetalFiltersMip[3] = {1, 1, 2};
constexpr uint32_t kMetalWrapModes[2] = {2, 0};

// The chunked record allocator: chunks of 255 blocks, each with its own
// free list; chunks stay until clean-up.
constexpr int kBlocksPerChunk = 255;
struct Chunk
{
    TexturesMetal::Record blocks[kBlocksPerChunk];
    // Index of the block that follows in the free list. The last block stores 255, the largest
    // value a byte holds, as the end mark; with 256 blocks that entry would wrap to 0 and close
    // the list into a loop.
    uint8_t nextFree[kBlocksPerChunk];
    // Becomes 255 when the chunk is full, which is no valid block, so freeCount has to be checked
    // before this is used.
    int firstFree = 0;
    int freeCount = kBlocksPerChunk;
    Chunk()
    {
        for (int i = 0; i < kBlocksPerChunk; ++i)
            nextFree[i] = uint8_t(i + 1);
    }
};
// Hands out records by handle. Freed blocks are reused before a new chunk is added.
struct RecordAllocator
{
    // Chunks are held by pointer so that a Record's address stays valid when this vector grows.
    std::vector<std::unique_ptr<Chunk>> chunks;
    size_t lastUsed = 0;
    size_t live = 0;

    // Tries the chunk used last, then the first one with room, and adds a chunk only when all are
    // full. The index starts at chunks.size(), which stands for "none found" and is also the index
    // the new chunk will get.
    uint32_t Allocate()
    {
        size_t chunk = chunks.size();
        if (lastUsed < chunks.size() && chunks[lastUsed]->freeCount > 0)
            chunk = lastUsed;
        else
            for (size_t i = 0; i < chunks.size(); ++i)
                if (chunks[i]->freeCount > 0)
                {
                    chunk = i;
                    break;
                }
        if (chunk == chunks.size())
            chunks.push_back(std::make_unique<Chunk>());
        Chunk& c = *chunks[chunk];
        const int block = c.firstFree;
        c.firstFree = c.nextFree[block];
        c.freeCount--;
        lastUsed = chunk;
        ++live;
        c.blocks[block] = TexturesMetal::Record();
        // Chunks are spaced 256 handles apart although they hold 255 blocks, and the added 1 keeps
        // 0 free to mean "no record". Chunk 1, block 3 gives 256 + 3 + 1 = 260, and Get turns 260
        // back into 259 / 256 = 1 and 259 % 256 = 3.
        return uint32_t(chunk * 256 + size_t(block) + 1);
    }
    TexturesMetal::Record* Get(uint32_t handle) const
    {
        if (handle == 0)
            return nullptr;
        const size_t chunk = (handle - 1) / 256;
        const size_t block = (handle - 1) % 256;
        // Handle 256 decodes to block 255, which no chunk has, so it yields null just as a chunk
        // index past the end does.
        return chunk < chunks.size() && block < size_t(kBlocksPerChunk) ? &chunks[chunk]->blocks[block] : nullptr;
    }
    // Resets the record, which drops its texture reference, and puts the block at the head of the
    // free list, so it is the next one this chunk hands out.
    void Free(uint32_t handle)
    {
        TexturesMetal::Record* record = Get(handle);
        if (record == nullptr)
            return;
        *record = TexturesMetal::Record();
        Chunk& c = *chunks[(handle - 1) / 256];
        const int block = int((handle - 1) % 256);
        c.nextFree[block] = uint8_t(c.firstFree);
        c.firstFree = block;
        c.freeCount++;
        --live;
    }
};
// One allocator serves every TexturesMetal object, so the record counts cover the whole process.
// It is never deleted, which keeps it usable while other static objects are being destroyed.
RecordAllocator& Records()
{
    static RecordAllocator* records = new RecordAllocator();
    return *records;
}

// Relies on the PVRTC formats having consecutive enum values between these two.
bool IsPVRTC(int format)
{
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}

int64_t LevelBytes(int width, int height, int format)
{
    return CalculateImageSize(std::max(width, 1), std::max(height, 1), format);
}

// Converts one image into the upload format; false when the blitter cannot.
bool Convert(const uint8_t* source, int width, int height, int format, int uploadFormat,
             dynamic_array<uint8_t>& out)
{
    // A row size of zero or less means the image cannot be addressed by rows, so there is nothing
    // to blit from or to.
    const int sourceRow = GetRowBytesFromWidthAndFormat(width, format);
    const int targetRow = GetRowBytesFromWidthAndFormat(width, uploadFormat);
    if (sourceRow <= 0 || targetRow <= 0)
        return false;
    out.resize_uninitialized(size_t(CalculateImageSize(width, height, uploadFormat)));
    // The const_cast is there because ImageReference takes a writable pointer; this image is only
    // the blit's source.
    ImageReference from(width, height, sourceRow, format, const_cast<uint8_t*>(source));
    ImageReference to(width, height, targetRow, uploadFormat, out.data());
    if (from.GetImageData() == nullptr || to.GetImageData() == nullptr)
        return false;
    to.BlitImage(from);
    return true;
}

// One image of a level: converted when the upload format differs.
bool Upload2DData(const uint8_t* data, int format, int width, int height, mtl::Texture& texture, int uploadFormat,
                  int level, int slice, int z)
{
    const uint8_t* bytes = data;
    // The row stride is taken as the size of an image one pixel high, since block-compressed
    // formats have no size per pixel to multiply by the width.
    int64_t row = CalculateImageSize(width, 1, format);
    int64_t image = CalculateImageSize(width, height, format);
    // Declared outside the branch because bytes may point into it until ReplaceRegion has run.
    dynamic_array<uint8_t> converted(kMemTempAlloc);
    if (uploadFormat != format)
    {
        if (!Convert(data, width, height, format, uploadFormat, converted))
            return false;
        bytes = converted.data();
        row = CalculateImageSize(width, 1, uploadFormat);
        image = CalculateImageSize(width, height, uploadFormat);
    }
    // Metal requires both strides to be 0 for PVRTC data.
    if (IsPVRTC(uploadFormat))
        row = image = 0;
    // z is the region's origin inside a volume, while slice picks the cube face. A 2D upload
    // passes 0 for both.
    return texture.ReplaceRegion(mtl::Region::Make3D(0, 0, size_t(z), size_t(width), size_t(height), 1),
                                 size_t(level), size_t(slice), bytes, size_t(row), size_t(image));
}
}  // namespace

// The upload format starts out equal to the input and changes only for layouts that need
// converting: sRGB RGB24 gives 71 with RGBA32 as its upload format. A format without a Metal match
// returns 0 and leaves the upload format as it was. Formats whose case does not look at sRGB give
// the same result either way.
uint32_t PixelFormat(int format, bool sRGB, int& uploadFormat)
{
    uploadFormat = format;
    switch (format)
    {
        case kTexFormatAlpha8: return 1;
        case kTexFormatARGB4444: uploadFormat = kTexFormatRGBA4444; return 42;
        case kTexFormatRGBA4444: return 42;
        case kTexFormatRGB24:
        case kTexFormatARGB32:
        case kTexFormatBGR24: uploadFormat = kTexFormatRGBA32; return sRGB ? 71 : 70;
        case kTexFormatRGBA32: return sRGB ? 71 : 70;
        case kTexFormatARGBFloat:
        case kTexFormatRGBAFloat: return 125;
        case kTexFormatRGB565: return 40;
        case kTexFormatR16: return 20;
        case kTexFormatBGRA32: return sRGB ? 81 : 80;
        case kTexFormatRHalf: return 25;
        case kTexFormatRGHalf: return 65;
        case kTexFormatRGBAHalf: return 115;
        case kTexFormatRFloat: return 55;
        case kTexFormatRGFloat: return 105;
        case kTexFormatPVRTC_RGB2: return sRGB ? 161 : 160;
        case kTexFormatPVRTC_RGBA2: return sRGB ? 165 : 164;
        case kTexFormatPVRTC_RGB4: return sRGB ? 163 : 162;
        case kTexFormatPVRTC_RGBA4: return sRGB ? 167 : 166;
        case kTexFormatEAC_R: return 170;
        case kTexFormatEAC_R_SIGNED: return 172;
        case kTexFormatEAC_RG: return 174;
        case kTexFormatEAC_RG_SIGNED: return 176;
        case kTexFormatETC2_RGB: return sRGB ? 181 : 180;
        case kTexFormatETC2_RGBA1: return sRGB ? 183 : 182;
        case kTexFormatETC2_RGBA8: return sRGB ? 179 : 178;
        default: return 0;
    }
}

uint32_t RenderTexturePixelFormat(int format, bool sRGB)
{
    // The bound must match the length of both tables.
    if (format < 0 || format >= 22)
        return 0;
    return sRGB ? kMetalRTFormatsSRGB[format] : kMetalRTFormats[format];
}

// Any depth format other than 0 gets the same 32-bit float depth. Stencil is not part of it and
// comes from StencilPixelFormat as a separate format.
uint32_t DepthPixelFormat(int depthFormat)
{
    return depthFormat != 0 ? uint32_t(mtl::kPixelFormatDepth32Float) : 0u;
}

uint32_t StencilPixelFormat(int depthFormat)
{
    return depthFormat == 2 ? uint32_t(mtl::kPixelFormatStencil8) : 0u;
}

// The linear and sRGB variants 70 and 71 give the same engine format, so the colour space is lost
// here. Values not listed, such as 80, are treated as BGRA32.
int LudraTextureFormat(uint32_t pixelFormat)
{
    switch (pixelFormat)
    {
        case 70:
        case 71: return kTexFormatRGBA32;
        case 115: return kTexFormatRGBAHalf;
        case 125: return kTexFormatRGBAFloat;
        default: return kTexFormatBGRA32;
    }
}

size_t TextureRecordChunkCount()
{
    return Records().chunks.size();
}

size_t TextureRecordCount()
{
    return Records().live;
}
}  // namespace metal

bool TexturesMetal::SamplerLess::operator()(const MetalSampler& a, const MetalSampler& b) const
{
    // Compares all eight bytes, which works because the struct consists of bytes and has no
    // padding. The reserved bytes must stay zero and flags counts as well: settings that differ in
    // any byte get separate cache entries.
    return std::memcmp(&a, &b, sizeof(MetalSampler)) < 0;
}

TexturesMetal::Record* TexturesMetal::GetRecord(TextureID id) const
{
    return metal::Records().Get(TextureIdMap::QueryNativeTexture(id));
}

// For an id that already has a record only the texture is replaced; the handle, sampler settings
// and flags stay. A new record may hold a null texture, so a record alone does not prove there is
// one.
void TexturesMetal::AddCreatedTexture(TextureID id, mtl::Ref<mtl::Texture> texture, bool createdElsewhere)
{
    if (Record* record = GetRecord(id))
    {
        record->texture = std::move(texture);
        return;
    }
    const uint32_t handle = metal::Records().Allocate();
    Record* record = metal::Records().Get(handle);
    record->texture = std::move(texture);
    // Bit 1 marks a texture created elsewhere; the mip-map bit stays clear until SetTextureParams
    // sets it.
    record->sampler.flags = createdElsewhere ? 2 : 0;
    TextureIdMap::UpdateTexture(id, handle);
}

void TexturesMetal::DeleteTexture(TextureID id)
{
    const uint32_t handle = TextureIdMap::QueryNativeTexture(id);
    if (metal::Records().Get(handle) == nullptr)
        return;
    // The id must be removed together with the record. The freed block is soon reused, and an id
    // left in the map would then reach another texture's record.
    metal::Records().Free(handle);
    TextureIdMap::RemoveTexture(id);
}

mtl::Texture* TexturesMetal::GetNativeTexture(TextureID id) const
{
    const Record* record = GetRecord(id);
    return record != nullptr ? record->texture.get() : nullptr;
}

// Only stores the settings; they reach Metal the next time SetTexture binds the id. Without a
// record the call does nothing, so the texture has to be uploaded or registered first.
void TexturesMetal::SetTextureParams(TextureID id, int filter, int wrap, int anisoLevel, bool hasMipMaps)
{
    Record* record = GetRecord(id);
    if (record == nullptr)
        return;
    record->sampler.filter = uint8_t(std::clamp(filter, 0, 2));
    record->sampler.wrap = uint8_t(std::clamp(wrap, 0, 1));
    record->sampler.anisoLevel = uint8_t(std::clamp(anisoLevel, 0, 255));
    // Replaces bit 0 and keeps the others: flags of 3 with hasMipMaps false become 2, so the
    // created-elsewhere mark survives.
    record->sampler.flags = uint8_t((record->sampler.flags & ~1u) | (hasMipMaps ? 1u : 0u));
}

// Equal settings share one sampler state. The cache owns it and the caller gets a borrowed
// pointer, which ClearTextureResources may leave dangling.
mtl::SamplerState* TexturesMetal::GetSampler(const MetalSampler& settings)
{
    auto found = m_Samplers.find(settings);
    if (found != m_Samplers.end())
        return found->second.get();
    mtl::Ref<mtl::SamplerDescriptor> d = metal::NewDescriptor<mtl::SamplerDescriptor>(metal::g_Classes.sampler);
    if (d == nullptr || metal::g_Device == nullptr)
        return nullptr;
    // Settings can also come straight from a caller, without the clamping in SetTextureParams, so
    // the table indices are limited here again.
    const int filter = std::min<int>(settings.filter, 2);
    const int wrap = std::min<int>(settings.wrap, 1);
    d->minFilter = d->magFilter = metal::kMetalFilters[filter];
    d->mipFilter = metal::kMetalFiltersMip[filter];
    // Level 0 leaves the descriptor's default alone, since Metal accepts 1 to 16 and not 0. A
    // setting of 32 is cut to 16.
    if (settings.anisoLevel != 0)
        d->maxAnisotropy = std::min<size_t>(settings.anisoLevel, 16);
    d->rAddressMode = d->tAddressMode = d->sAddressMode = metal::kMetalWrapModes[wrap];
    d->label = "Sampler_flt" + std::to_string(filter) + "_wrap" + std::to_string(wrap);
    mtl::Ref<mtl::SamplerState> state = metal::g_Device->NewSamplerStateWithDescriptor(*d);
    m_Samplers[settings] = state;
    return state.get();
}

// Returns false only when the id has no record. With no open encoder or a negative unit it still
// returns true, although only the bias and the sampler cache are updated.
bool TexturesMetal::SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID id, float bias)
{
    Record* record = GetRecord(id);
    if (record == nullptr)
        return false;
    if (stage >= 0 && stage < kShaderTypeCount && unit >= 0 && unit < kUnits)
        m_Bias[stage][unit] = bias;
    mtl::SamplerState* sampler = GetSampler(record->sampler);
    mtl::RenderCommandEncoder* encoder = metal::g_CurrentEncoder.get();
    if (encoder == nullptr || unit < 0 || samplerUnit < 0)
        return true;
    if (stage == kShaderFragment)
    {
        encoder->SetFragmentTexture(record->texture.get(), size_t(unit));
        encoder->SetFragmentSamplerState(sampler, size_t(samplerUnit));
    }
    else if (stage == kShaderVertex)
    {
        encoder->SetVertexTexture(record->texture.get(), size_t(unit));
        encoder->SetVertexSamplerState(sampler, size_t(samplerUnit));
    }
    return true;
}

void TexturesMetal::ClearTextureResources()
{
    // Only the samplers are dropped. Texture records live in the shared allocator and last until
    // DeleteTexture is called for their id.
    m_Samplers.clear();
}

mtl::Texture* TexturesMetal::TextureFor(TextureID id, uint32_t type, uint32_t pixelFormat, int width, int height,
                                        int depth, int levels)
{
    Record* record = GetRecord(id);
    if (record != nullptr && record->texture != nullptr)
    {
        const mtl::Texture& t = *record->texture;
        // Every property fixed at creation has to match, because a Metal texture cannot be resized
        // or change format. A match is overwritten in place, so pointers to it stay valid.
        if (t.TextureType() == type && t.PixelFormat() == pixelFormat && t.Width() == size_t(width) &&
            t.Height() == size_t(height) && t.Depth() == size_t(depth) && t.MipmapLevelCount() == size_t(levels))
            return record->texture.get();
    }
    mtl::Ref<mtl::TextureDescriptor> d = metal::NewDescriptor<mtl::TextureDescriptor>(metal::g_Classes.texture);
    if (d == nullptr || metal::g_Device == nullptr)
        return nullptr;
    d->textureType = type;
    d->width = size_t(width);
    d->height = size_t(height);
    d->depth = size_t(depth);
    d->pixelFormat = pixelFormat;
    d->arrayLength = 1;
    d->mipmapLevelCount = size_t(levels);
    mtl::Ref<mtl::Texture> texture = metal::g_Device->NewTextureWithDescriptor(*d);
    if (texture == nullptr)
    {
        // The record has not been touched at this point, so an id that had a texture keeps it when
        // creation fails.
        ErrorString("Metal: could not create a texture of " + std::to_string(width) + "x" + std::to_string(height) +
                    " in pixel format " + std::to_string(pixelFormat));
        return nullptr;
    }
    // Replacing the reference releases the record's hold on the old texture. The record then keeps
    // the new one alive for the raw pointer returned below.
    if (record != nullptr)
        record->texture = texture;
    else
        AddCreatedTexture(id, texture, false);
    return texture.get();
}

namespace
{
// Bytes the levels of one face or volume need, -1 when a size overflows.
int64_t ChainBytes(int width, int height, int depth, int format, int levels)
{
    int64_t total = 0;
    for (int level = 0; level < levels; ++level)
    {
        const int64_t bytes = metal::LevelBytes(width, height, format);
        if (bytes <= 0)
            return -1;
        // Slices are stored one after another, so a level costs its image size times its depth.
        // RGBA32 at 4x4x4 with three levels needs 64 * 4 + 16 * 2 + 4 * 1 = 292 bytes.
        total += bytes * depth;
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        depth = std::max(depth / 2, 1);
    }
    return total;
}

// Returns true when the upload must stop. A negative need is refused whatever the data size, and
// testing the sign first keeps it from turning into a huge unsigned number. Data longer than
// needed is accepted.
bool RefuseShortData(const char* what, int64_t needed, size_t given)
{
    if (needed >= 0 && uint64_t(needed) <= given)
        return false;
    ErrorString(std::string("Metal: ") + what + " upload refused: the data holds " + std::to_string(given) +
                " bytes, the levels need " + std::to_string(needed));
    return true;
}
}  // namespace

void TexturesMetal::UploadTexture2D(TextureID id, const uint8_t* data, size_t dataSize, int width, int height,
                                    int format, int mipCount, int colorSpace)
{
    if (width <= 0 || height <= 0 || mipCount <= 0 || data == nullptr)
        return;
    // Checked before TextureFor, so refused data neither replaces nor changes the existing
    // texture.
    if (RefuseShortData("texture", ChainBytes(width, height, 1, format, mipCount), dataSize))
        return;
    int uploadFormat = format;
    const uint32_t pixelFormat = metal::PixelFormat(format, colorSpace == 1, uploadFormat);
    mtl::Texture* texture = TextureFor(id, mtl::kTextureType2D, pixelFormat, width, height, 1, mipCount);
    if (texture == nullptr)
        return;
    for (int level = 0; level < mipCount; ++level)
    {
        metal::Upload2DData(data, format, width, height, *texture, uploadFormat, level, 0, 0);
        // Steps by the source format, not the upload format: a 1x1 RGB24 level takes 3 bytes here
        // although 4 are uploaded.
        data += CalculateImageSize(width, height, format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
}

int TexturesMetal::CubeLevelCount(int format, int mipCount)
{
    // The smallest edge a kept level may have. The 4-bit PVRTC formats use 16, others the format's
    // own minimum but at least 1.
    const int minimum = (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
                            ? 16
                            : std::max(GetMinimumTextureMipSizeForFormat(format), 1);
    // n counts the levels from the minimum size down to 1x1, and all of them but the first are
    // dropped. With a minimum of 16, n is 5, so a 256 cube with 9 levels keeps 9 - 5 + 1 = 5,
    // ending at 16. A chain shorter than n still keeps one level.
    const int n = CalculateMipMapCount3D(minimum, minimum, 1);
    return mipCount >= n ? mipCount - n + 1 : 1;
}

void TexturesMetal::UploadTextureCube(TextureID id, const uint8_t* data, size_t dataSize, size_t faceDataSize,
                                      int size, int format, int mipCount, int colorSpace)
{
    if (size <= 0 || mipCount <= 0 || data == nullptr)
        return;
    const int levels = CubeLevelCount(format, mipCount);
    const int64_t faceBytes = ChainBytes(size, size, 1, format, levels);
    // First the kept levels must fit in one face, then six faces must fit in the data. Dividing
    // dataSize by 6 avoids overflow in the product, and -1 forces the refusal: with 600 bytes a
    // face size of 100 passes and 101 does not.
    if (RefuseShortData("cube map", faceBytes < 0 || uint64_t(faceBytes) > faceDataSize ? -1 : faceBytes,
                        faceDataSize) ||
        RefuseShortData("cube map", faceDataSize > dataSize / 6 ? -1 : int64_t(faceDataSize * 6), dataSize))
        return;
    int uploadFormat = format;
    const uint32_t pixelFormat = metal::PixelFormat(format, colorSpace == 1, uploadFormat);
    mtl::Texture* texture = TextureFor(id, mtl::kTextureTypeCube, pixelFormat, size, size, 1, levels);
    if (texture == nullptr)
        return;
    for (int face = 0; face < 6; ++face)
    {
        // Each face starts at a multiple of faceDataSize, not where the previous face's reading
        // stopped, because the source still contains the levels that were dropped.
        const uint8_t* bytes = data + faceDataSize * size_t(face);
        int s = size;
        for (int level = 0; level < levels; ++level)
        {
            metal::Upload2DData(bytes, format, s, s, *texture, uploadFormat, level, face, 0);
            bytes += CalculateImageSize(s, s, format);
            s = std::max(s / 2, 1);
        }
    }
}

void TexturesMetal::UploadTexture3D(TextureID id, const uint8_t* data, size_t dataSize, int width, int height,
                                    int depth, int format, int mipCount)
{
    if (width <= 0 || height <= 0 || depth <= 0 || mipCount <= 0 || data == nullptr)
        return;
    if (RefuseShortData("3D texture", ChainBytes(width, height, depth, format, mipCount), dataSize))
        return;
    int uploadFormat = format;
    // Volumes are always given the linear pixel format, as this upload takes no colour space.
    const uint32_t pixelFormat = metal::PixelFormat(format, false, uploadFormat);
    mtl::Texture* texture = TextureFor(id, mtl::kTextureType3D, pixelFormat, width, height, depth, mipCount);
    if (texture == nullptr)
        return;
    for (int level = 0; level < mipCount; ++level)
    {
        // Each slice goes up as its own 2D image, since conversion works on one image at a time.
        // The depth is halved only after all slices of the level have been read.
        for (int z = 0; z < depth; ++z)
        {
            metal::Upload2DData(data, format, width, height, *texture, uploadFormat, level, 0, z);
            data += CalculateImageSize(width, height, format);
        }
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        depth = std::max(depth / 2, 1);
    }
}

// Writes into the texture the id already has and never creates one; without one the call returns
// silently.
void TexturesMetal::UploadTextureSubData2D(TextureID id, const uint8_t* data, size_t dataSize, int level, int x,
                                           int y, int width, int height, int format, int colorSpace)
{
    Record* record = GetRecord(id);
    if (record == nullptr || record->texture == nullptr || data == nullptr || width <= 0 || height <= 0)
        return;
    mtl::Texture& texture = *record->texture;
    // The signs are tested first because the casts to size_t would turn negatives into huge
    // values, and the level is tested before its width and height are asked for. Adding in size_t
    // also avoids int overflow: x = 60 with width 8 gives 68, which is refused in a 64-wide level.
    if (x < 0 || y < 0 || level < 0 || size_t(level) >= texture.MipmapLevelCount() ||
        size_t(x) + size_t(width) > texture.LevelWidth(size_t(level)) ||
        size_t(y) + size_t(height) > texture.LevelHeight(size_t(level)))
    {
        ErrorString("Metal: texture sub-data region (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                    std::to_string(width) + "x" + std::to_string(height) + ") lies outside level " +
                    std::to_string(level));
        return;
    }
    if (RefuseShortData("texture sub-data", CalculateImageSize(width, height, format), dataSize))
        return;
    int uploadFormat = format;
    // Called only for the upload format; the texture already has its pixel format, so the result
    // is not needed.
    metal::PixelFormat(format, colorSpace == 1, uploadFormat);
    const uint8_t* bytes = data;
    dynamic_array<uint8_t> converted(kMemTempAlloc);
    if (uploadFormat != format)
    {
        if (!metal::Convert(data, width, height, format, uploadFormat, converted))
            return;
        bytes = converted.data();
    }
    texture.ReplaceRegion(mtl::Region::Make2D(size_t(x), size_t(y), size_t(width), size_t(height)), size_t(level),
                          bytes, size_t(GetRowBytesFromWidthAndFormat(width, uploadFormat)));
}
