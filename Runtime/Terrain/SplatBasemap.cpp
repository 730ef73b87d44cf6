/*
 * Blends a terrain's layer textures by their alpha map weights into a base map and a smaller
 * specular-metallic map, and keeps the alpha maps whole. RecalculateBasemap does the main work: it
 * prepares the two textures, picks a mip level and stepping for each layer, gathers the weights
 * with GetAlphamaps, blends and rebuilds the mip maps. It can run on the loading thread, where it
 * loads nothing and leaves new maps with instance identifier 0. AwakeFromLoad then finishes on the
 * main thread, either registering those maps through UploadBasemap or computing them there. Alpha
 * maps hold four layers each, one to a channel.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Terrain/SplatBlend.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

// The base map and the specular-metallic map from the layers and their
// weights, in integer and 16.16 fixed-point arithmetic.

namespace
{
constexpr int kHideAndDontSave = 61;

// One layer's texels at the mip level the base map samples, and its
// stepping through them (16.16 fixed point, power-of-two masks).
struct LayerSampler
{
    // The defaults suit a layer without a texture: with masks of 0 every position is 0, so its
    // single texel is read throughout.
    std::vector<ColorRGBA32> texels;
    std::vector<float> linear;  // four floats a texel, for the linear blend
    int width = 1;
    // The mask is size * 65536 - 1, so an AND wraps a position round the tile; this holds for
    // power-of-two sizes alone. Width 16 gives 0xFFFFF.
    uint32_t maskX = 0, maskY = 0, stepX = 0, stepY = 0, offX = 0, offY = 0;
    uint32_t positionX = 0, positionY = 0, rowStart = 0;
};

int32_t Trunc(float value)
{
    // The fraction is dropped toward zero: 6.68 gives 6 and -0.5 gives 0.
    return int32_t(value);
}

// On the loading thread only what is at hand counts: nothing is loaded.
Texture2D* ResolveTexture(const PPtr<Texture2D>& texture, bool threaded = false)
{
    if (!threaded)
        return texture;
    Object* object = InstanceIDToObjectPartiallyLoadedThreadSafe(texture.GetInstanceID(), true);
    // The identifier may belong to an object of another class, so the type is checked before the
    // cast.
    return object != nullptr && object->IsDerivedFrom(ClassID_Texture2D) ? static_cast<Texture2D*>(object) : nullptr;
}

bool IsRegistered(const Texture2D* texture)
{
    // Identifier 0 marks a map the loading thread made and UploadBasemap has not registered yet.
    return texture != nullptr && texture->GetInstanceID() != 0;
}

// The linear blend, texel by texel: each channel the square root of the
// weighted squares, as floats.
void BlendLinear(std::vector<LayerSampler>& samplers, const std::vector<uint8_t>& weights, int a,
                 uint32_t alphaStep, int B, ImageReference& base)
{
    // The bytes become 0 to 1 floats once, up front, since tiling reads the same texels many
    // times.
    for (LayerSampler& s : samplers)
    {
        s.linear.resize(s.texels.size() * 4);
        for (size_t i = 0; i < s.texels.size(); ++i)
        {
            const uint8_t c[4] = {s.texels[i].r, s.texels[i].g, s.texels[i].b, s.texels[i].a};
            for (int j = 0; j < 4; ++j)
                s.linear[4 * i + j] = float(c[j]) / 255.0f;
        }
    }
    const size_t layers = samplers.size();
    for (int y = 0; y < B; ++y)
    {
        for (LayerSampler& s : samplers)
        {
            // Each row starts again at the layer's offset plus half a step, the middle of the
            // first pixel. The vertical position comes in already set by RecalculateBasemap and
            // moves on after the row.
            s.positionX = (s.offX + s.stepX / 2) & s.maskX;
            s.rowStart = (s.positionY >> 16) * uint32_t(s.width);
        }
        // The weight is the nearest one, not interpolated: with 512 weights across 1024 pixels the
        // step is 32768, and row 5 reads weight row 2.
        const size_t weightRow = size_t((uint64_t(y) * alphaStep) >> 16) * size_t(a);
        uint8_t* out = base.GetImageData() + size_t(y) * size_t(base.GetRowBytes());
        for (int x = 0; x < B; ++x, out += 4)
        {
            const size_t t = weightRow + size_t((uint64_t(x) * alphaStep) >> 16);
            float sum[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < layers; ++k)
            {
                LayerSampler& s = samplers[k];
                const size_t texel = size_t(s.rowStart + (s.positionX >> 16));
                const float w = float(weights.empty() ? 0 : weights[t * layers + k]) / 255.0f;
                // An index past the texels falls back to the first one instead of reading beyond
                // the array.
                const float* c = &s.linear[4 * (texel < s.texels.size() ? texel : 0)];
                for (int j = 0; j < 4; ++j)
                    sum[j] += w * c[j] * c[j];
                s.positionX = (s.positionX + s.stepX) & s.maskX;
            }
            for (int j = 0; j < 4; ++j)
            {
                // Squaring and the root stand for a gamma of 2: white and black at half weight
                // each give 255 * sqrt(0.5) = 180, where a plain average gives 127. Without layers
                // the map is white.
                const uint32_t value = layers == 0 ? 255u : uint32_t(Trunc(255.0f * std::sqrt(sum[j])));
                // Weights may add up to more than 1, so the value is capped before it is cut to a
                // byte.
                out[j] = uint8_t(std::min<uint32_t>(value, 255));
            }
        }
        for (LayerSampler& s : samplers)
            s.positionY = (s.positionY + s.stepY) & s.maskY;
    }
}
}  // namespace

SplatDatabase::~SplatDatabase() = default;

int32_t SplatDatabase::OwnerID() const
{
    // 0 stands for no owner; the identifier serves as the context object of the log messages.
    return m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
}

Texture2D* SplatDatabase::GetAlphaTexture(int index) const
{
    return index >= 0 && size_t(index) < m_AlphaTextures.size() ? ResolveTexture(m_AlphaTextures[size_t(index)])
                                                                 : nullptr;
}

Texture2D* SplatDatabase::AllocateAlphamap(const ColorRGBAf& fill)
{
    auto* map = static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
    // Callers get null when the texture can't be made or set up; one whose pixels can't be written
    // is still returned, after an error.
    if (map == nullptr)
        return nullptr;
    map->Reset();
    if (!map->InitTexture(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, Texture2D::kMipmapMask, 1))
    {
        DestroySingleObject(map);
        return nullptr;
    }
    map->SetWrapMode(1);
    const ColorRGBA32 colour = ToColorRGBA32(fill);
    ImageReference image;
    if (map->GetWriteImageReference(image, 0, 0))
    {
        for (int y = 0; y < image.GetHeight(); ++y)
        {
            uint8_t* row = image.GetImageData() + size_t(y) * size_t(image.GetRowBytes());
            for (int x = 0; x < image.GetWidth(); ++x)
            {
                // The texture is ARGB32, so alpha comes first in memory, unlike the R, G, B, A
                // order of ColorRGBA32.
                row[4 * x] = colour.a;
                row[4 * x + 1] = colour.r;
                row[4 * x + 2] = colour.g;
                row[4 * x + 3] = colour.b;
            }
        }
        map->UpdateImageData();
    }
    else
        ErrorStringObject("Unable to retrieve image reference", OwnerID());
    // The number is the length of the list, which CheckConsistency has already grown when it adds
    // an entry, so the first map of an empty list is "SplatAlpha 1".
    map->SetName(("SplatAlpha " + std::to_string(m_AlphaTextures.size())).c_str());
    return map;
}

// Ruling: a list shorter than the layers need grows with new maps, as a
// lost entry is replaced; nothing past the list is ever read.
void SplatDatabase::CheckConsistency()
{
    const size_t needed = GetNeededAlphaTextureCount();
    for (size_t i = 0; i < needed; ++i)
    {
        if (i >= m_AlphaTextures.size())
            m_AlphaTextures.push_back(PPtr<Texture2D>());
        if (ResolveTexture(m_AlphaTextures[i]) != nullptr)
            continue;
        // Red is the first layer's weight. The first map starts with that layer at full weight and
        // the others start at 0, so a fresh set adds up to 1 everywhere.
        Texture2D* map = AllocateAlphamap(i == 0 ? ColorRGBAf(1, 0, 0, 0) : ColorRGBAf(0, 0, 0, 0));
        // If the allocation failed this stores null, and the next check tries again.
        m_AlphaTextures[i] = map;
        m_BasemapDirty = true;
    }
}

bool SplatDatabase::CheckAlphamaps(bool loadOnDemand) const
{
    for (const PPtr<Texture2D>& map : m_AlphaTextures)
    {
        // The flag is turned round: without loading on demand the maps are looked up as on the
        // loading thread. An empty list passes.
        if (ResolveTexture(map, !loadOnDemand) == nullptr)
            return false;
    }
    return true;
}

bool SplatDatabase::CheckResourcesAvailable() const
{
    for (const SplatPrototype& layer : m_Splats)
    {
        // Layer textures are looked up without loading, even if this is called on the main thread.
        if (ResolveTexture(layer.texture, true) == nullptr)
            return false;
    }
    return CheckAlphamaps(false);
}

void SplatDatabase::GetAlphamaps(std::vector<uint8_t>& out, bool mainThread)
{
    const bool threaded = !mainThread;
    // This pass settles the resolution before any memory is sized by it. The first map's width
    // wins over the stored setting, and later maps that differ are reported here and left out
    // below.
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* map = ResolveTexture(m_AlphaTextures[i], threaded);
        if (map == nullptr)
            ErrorStringObject("splatdatabase alphamap " + std::to_string(i) + " is null", OwnerID());
        else if (map->GetDataWidth() != m_AlphamapResolution)
        {
            if (i == 0)
            {
                WarningStringObject("splatdatabase alphamap 0 texture size doesn't match alphamap resolution "
                                    "setting: please resave the terrain asset.",
                                    OwnerID());
                // Within the clamp every loaded resolution meets.
                m_AlphamapResolution =
                    std::clamp(map->GetDataWidth(), kSmallestResolution, kLargestResolution);
            }
            else
                ErrorStringObject("splatdatabase alphamap " + std::to_string(i) +
                                      " texture size doesn't match to other alphamap textures.",
                                  OwnerID());
        }
    }
    const size_t a = size_t(m_AlphamapResolution), layers = m_Splats.size();
    // The weights of one texel lie together: layer k of texel p is at p * layers + k. Starting
    // from 0 means that a layer whose map is missing or unreadable has no weight.
    out.assign(a * a * layers, 0);
    static_assert(sizeof(ColorRGBA32) == 4, "a colour is its four bytes");
    // A colour's bytes lie R, G, B, A, so a single map of four layers is the
    // whole array as it stands: its texels are read straight into it, which
    // spares a second array of the same size (fresh pages each computation)
    // and the copy between them.
    const bool whole = layers == 4;
    std::vector<ColorRGBA32> texels(whole ? 0 : a * a);
    // Maps beyond what the layers need are ignored. With four layers the loop ends after the first
    // map, which is why it may fill or clear the whole output.
    for (size_t i = 0; i < m_AlphaTextures.size() && 4 * i < layers; ++i)
    {
        // The last map may be used in part: with six layers the second map supplies two channels.
        const size_t channels = std::min<size_t>(4, layers - 4 * i);
        Texture2D* map = ResolveTexture(m_AlphaTextures[i], threaded);
        ColorRGBA32* into = whole ? reinterpret_cast<ColorRGBA32*>(out.data()) : texels.data();
        if (map == nullptr || size_t(map->GetDataWidth()) != a || size_t(map->GetDataHeight()) != a ||
            !map->GetPixels32(0, into, int(a * a)))
        {
            // A failed read may have written part of the map: its layers stay 0.
            if (whole)
                std::fill(out.begin(), out.end(), uint8_t(0));
            ErrorStringObject("splatdatabase alphamap " + std::to_string(i) + " is invalid", OwnerID());
            continue;
        }
        // Four channels copy as they are.
        if (whole)
            continue;
        if (channels == 4)
        {
            // With eight layers, the second map's texel 10 goes to bytes 84 to 87.
            for (size_t p = 0; p < a * a; ++p)
                std::memcpy(&out[p * layers + 4 * i], &texels[p], 4);
        }
        else
        {
            for (size_t p = 0; p < a * a; ++p)
            {
                const uint8_t bytes[4] = {texels[p].r, texels[p].g, texels[p].b, texels[p].a};
                for (size_t j = 0; j < channels; ++j)
                    out[p * layers + 4 * i + j] = bytes[j];
            }
        }
    }
}

// An existing texture of the size, RGBA32 with mip maps, is reused.
// A map made on the loading thread gets no instance identifier: nothing
// else may see it before the main thread registers it (UploadBasemap).
bool SplatDatabase::PrepareDerived(Texture2D*& texture, int size, bool loadingThread)
{
    // The texture is passed as a reference to the member pointer, so one made below is stored
    // there directly. Resizing keeps the same object, and pointers to it stay valid.
    if (texture != nullptr && texture->GetDataWidth() == size && texture->GetDataHeight() == size &&
        texture->CheckHasPixelData() && texture->GetDataFormat() == kTexFormatRGBA32 && texture->HasMipMap())
        return true;
    if (texture != nullptr)
        return texture->ResizeWithFormat(size, size, kTexFormatRGBA32, Texture2D::kMipmapMask);
    texture = loadingThread ? ProduceUnregisteredTexture2D()
                            : static_cast<Texture2D*>(
                                  Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
    if (texture == nullptr)
        return false;
    texture->Reset();
    return texture->InitTexture(size, size, kTexFormatRGBA32, Texture2D::kMipmapMask, 1);
}

void SplatDatabase::RecalculateBasemap(bool loadingThread)
{
    // Giving up here leaves both maps as they were; AwakeFromLoad then does the work on the main
    // thread, where textures may be loaded.
    if (loadingThread && !CheckResourcesAvailable())
        return;
    const int B = m_BaseMapResolution;
    // The second map is at most a quarter of the base map's side and no finer than the weights:
    // 512 weights and a base map of 1024 give 256.
    if (!PrepareDerived(m_BaseMap, B, loadingThread) ||
        !PrepareDerived(m_SpecularMetallicMap, std::min(m_AlphamapResolution, B / 4), loadingThread))
    {
        ErrorStringObject("Unable to create base map", OwnerID());
        return;
    }
    const Vector3f size = m_Owner != nullptr ? m_Owner->GetHeightmap().GetSize() : Vector3f(1, 1, 1);
    const size_t layers = m_Splats.size();
    std::vector<LayerSampler> samplers(layers);
    bool anySRGB = false;
    for (size_t k = 0; k < layers; ++k)
    {
        LayerSampler& s = samplers[k];
        const SplatPrototype& layer = m_Splats[k];
        Texture2D* texture = ResolveTexture(layer.texture, loadingThread);
        if (texture == nullptr)
        {
            ErrorStringObject("TerrainData is missing splat texture " + std::to_string(k) + ".", OwnerID());
            // A missing texture becomes one white texel and the sampler keeps its defaults, so the
            // other layers are still blended.
            s.texels.assign(1, ColorRGBA32(255, 255, 255, 255));
            continue;
        }
        const int W = texture->GetDataWidth(), H = texture->GetDataHeight();
        // How often the layer repeats across the terrain: a side of 1000 with tiles of 10 gives
        // 100 tiles, each Trunc(1024 / 100) = 10 pixels wide in a base map of 1024.
        const float tilesX = size.x / layer.tileSize.x, tilesZ = size.z / layer.tileSize.y;
        const int pX = std::max(1, Trunc(float(B) / tilesX)), pZ = std::max(1, Trunc(float(B) / tilesZ));
        const int ratio = (W * H) / (pX * pZ);
        // Half the log2 of the area ratio is the mip level at which a texel is about a pixel. A
        // texture 1024 a side on 10 pixels gives 1048576 / 100 = 10485, then 6.68, so mip 6 of 16
        // texels. A ratio of 0 means the texture is smaller than its tile and mip 0 is used.
        int mip = ratio > 0 ? Trunc(std::log2(float(ratio)) * 0.5f) : 0;
        mip = mip < 0 ? 0 : std::min(mip, std::max(0, texture->CountDataMipmaps() - 1));
        const int format = texture->CheckHasPixelData() ? texture->GetDataFormat() : kTexFormatARGB32;
        const int minimum = GetMinimumTextureMipSizeForFormat(format);
        // Block-compressed formats can't store a mip smaller than a block, so the buffer is not
        // allowed to go below the format's minimum.
        const int w = std::max(W >> mip, minimum), h = std::max(H >> mip, minimum);
        s.texels.assign(size_t(w) * size_t(h), ColorRGBA32(0, 0, 0, 0));
        if (!texture->GetPixels32(mip, s.texels.data(), int(s.texels.size())))
        {
            // A failed read may have left some texels behind; the layer turns transparent black as
            // a whole.
            std::fill(s.texels.begin(), s.texels.end(), ColorRGBA32(0, 0, 0, 0));
            ErrorStringObject("Failed to get pixels of splat texture", OwnerID());
        }
        // Alpha carries smoothness for such materials. A texture with its own alpha keeps it;
        // otherwise the layer's value fills it, 0.5 becoming 127.
        if (m_MaterialRequiresSmoothness && !HasAlphaTextureFormat(format))
        {
            const uint8_t alpha = uint8_t(std::clamp(Trunc(layer.smoothness * 255.0f), 0, 255));
            for (ColorRGBA32& texel : s.texels)
                texel.a = alpha;
        }
        s.width = w;
        s.maskX = uint32_t(Trunc(float(w) * 65536.0f) - 1);
        s.maskY = uint32_t(Trunc(float(h) * 65536.0f) - 1);
        // Texels per base map pixel: 100 tiles of 16 texels over 1024 pixels is 1.5625, or 102400
        // in fixed point.
        s.stepX = uint32_t(Trunc(tilesX * float(w) / float(B) * 65536.0f));
        s.stepY = uint32_t(Trunc(tilesZ * float(h) / float(B) * 65536.0f));
        // The terrain size cancels out, leaving offset / tile size * width: 2.5 on tiles of 10
        // with 16 texels is 4 texels. A negative offset wraps in the unsigned conversion and the
        // mask brings it back into the tile.
        s.offX = uint32_t(Trunc((layer.tileOffset.x / size.x) * tilesX * float(w) * 65536.0f));
        s.offY = uint32_t(Trunc((layer.tileOffset.y / size.z) * tilesZ * float(h) * 65536.0f));
        s.positionY = (s.offY + s.stepY / 2) & s.maskY;
        // A single sRGB layer is enough to mark the whole base map as sRGB.
        anySRGB = anySRGB || texture->GetStoredColorSpace() != 0;
    }
    m_BaseMap->SetStoredColorSpaceNoDirtyNoApply(anySRGB ? 1 : 0);
    const bool linear = anySRGB && Texture::GetActiveColorSpace() == 1;

    std::vector<uint8_t> weights;
    GetAlphamaps(weights, !loadingThread);
    // Read after GetAlphamaps, which may have changed the resolution; the weights are laid out by
    // the new value.
    const int a = m_AlphamapResolution;
    const uint32_t alphaStep = uint32_t((int64_t(a) * 65536) / B);
    m_BaseMap->UnshareTextureData();
    ImageReference base;
    if (m_BaseMap->GetWriteImageReference(base, 0, 0))
    {
        // The texture may come out smaller than asked for, so writing stops at its real size while
        // the steps still follow the full resolution.
        const int size = std::min({B, base.GetWidth(), base.GetHeight()});
        if (linear)
            BlendLinear(samplers, weights, a, alphaStep, size, base);
        else
        {
            std::vector<SplatBlendLayer> blendLayers(layers);
            for (size_t k = 0; k < layers; ++k)
            {
                const LayerSampler& s = samplers[k];
                SplatBlendLayer& layer = blendLayers[k];
                // These are plain pointers into the samplers and the weights, so both vectors must
                // stay alive and unchanged until the blend returns.
                layer.texels = s.texels.data();
                layer.texelCount = uint32_t(s.texels.size());
                layer.width = uint32_t(s.width);
                layer.maskX = s.maskX;
                layer.maskY = s.maskY;
                layer.stepX = s.stepX;
                layer.stepY = s.stepY;
                layer.startX = (s.offX + s.stepX / 2) & s.maskX;
                layer.startY = s.positionY;
            }
            SplatBlend blend;
            blend.layers = blendLayers.data();
            blend.layerCount = int(layers);
            blend.weights = weights.data();
            blend.weightCount = weights.size();
            blend.weightResolution = a;
            blend.weightStep = alphaStep;
            blend.pixels = base.GetImageData();
            blend.rowBytes = size_t(base.GetRowBytes());
            blend.size = size;
            BlendBaseMapGamma(blend);
        }
    }
    WriteSpecularMetallic(weights);
    // The smaller mips derive from the top level and must wait until both maps are written.
    m_BaseMap->RebuildMipMap();
    m_SpecularMetallicMap->RebuildMipMap();
    if (!loadingThread)
        UploadBasemap();
    // GetBasemap compares this with the active colour space and computes the maps anew after a
    // switch.
    m_ColorSpace = Texture::GetActiveColorSpace();
    m_BasemapDirty = false;
}

void SplatDatabase::WriteSpecularMetallic(const std::vector<uint8_t>& weights)
{
    const size_t layers = m_Splats.size();
    std::vector<ColorRGBA32> colours(layers);
    for (size_t k = 0; k < layers; ++k)
    {
        const Vector4f& v = m_Splats[k].specularMetallic;
        // When the material needs metallic, the fourth component is spread as grey; otherwise the
        // first three give a specular colour.
        colours[k] = ToColorRGBA32(m_MaterialRequiresMetallic ? ColorRGBAf(v.w, v.w, v.w, 1) : ColorRGBAf(v.x, v.y, v.z, v.w));
        // Full alpha makes the blended alpha follow the sum of the weights.
        colours[k].a = 255;
    }
    const int R = m_SpecularMetallicMap->GetDataWidth(), a = m_AlphamapResolution;
    // The divisor is kept at 1 or more, so a map of width 0 doesn't divide by zero; the loops
    // below then do nothing.
    const uint32_t step = uint32_t((int64_t(a) * 65536) / std::max(1, R));
    m_SpecularMetallicMap->UnshareTextureData();
    ImageReference map;
    if (!m_SpecularMetallicMap->GetWriteImageReference(map, 0, 0))
        return;
    for (int y = 0; y < R; ++y)
    {
        uint8_t* out = map.GetImageData() + size_t(y) * size_t(map.GetRowBytes());
        const size_t row = size_t((uint64_t(y) * step) >> 16) * size_t(a);
        for (int x = 0; x < R; ++x, out += 4)
        {
            const size_t t = row + size_t((uint64_t(x) * step) >> 16);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < layers; ++k)
            {
                const uint32_t weight = weights[t * layers + k];
                // The shift divides by 256 and drops the remainder for each layer by itself, so
                // full colour at full weight gives 255 * 255 >> 8 = 254.
                sum[0] += (colours[k].r * weight) >> 8;
                sum[1] += (colours[k].g * weight) >> 8;
                sum[2] += (colours[k].b * weight) >> 8;
                sum[3] += (colours[k].a * weight) >> 8;
            }
            for (int j = 0; j < 4; ++j)
                out[j] = uint8_t(std::min<uint32_t>(sum[j], 255));
        }
    }
}

void SplatDatabase::UploadBasemap()
{
    // Runs on the main thread. A base map without an identifier came from the loading thread, and
    // the second map made along with it is registered in the same go.
    if (m_BaseMap != nullptr && m_BaseMap->GetInstanceID() == 0)
    {
        Object::AllocateAndAssignInstanceID(m_BaseMap);
        if (m_SpecularMetallicMap != nullptr && m_SpecularMetallicMap->GetInstanceID() == 0)
            Object::AllocateAndAssignInstanceID(m_SpecularMetallicMap);
    }
    for (Texture2D* texture : {m_BaseMap, m_SpecularMetallicMap})
    {
        if (texture == nullptr)
            continue;
        texture->SetHideFlags(kHideAndDontSave);
        texture->SetWrapMode(1);
        // Last, so that the identifier, the hide flags and the wrap mode are in place when the
        // texture wakes.
        texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
}

void SplatDatabase::RecalculateBasemapIfDirty()
{
    if (m_BasemapDirty)
        RecalculateBasemap();
}

Texture2D* SplatDatabase::GetBasemap()
{
    // This getter can trigger a full computation on the calling thread when the colour space has
    // changed. GetSpecularMetallicMap just returns what is there.
    if (m_ColorSpace != Texture::GetActiveColorSpace())
        RecalculateBasemap();
    return IsRegistered(m_BaseMap) ? m_BaseMap : nullptr;
}

Texture2D* SplatDatabase::GetSpecularMetallicMap() const
{
    return IsRegistered(m_SpecularMetallicMap) ? m_SpecularMetallicMap : nullptr;
}

// A loaded database whose alpha maps are lost has them made anew, blank, at
// the stored resolution, which a few damaged bytes can set to the largest
// for 32 layers: eight maps of 4096 texels a side (most of a gigabyte, and
// half as much again for the weights) from a file of some hundred bytes.
// What is made follows what is stored instead: the size of a map that is
// still there, else the default when no map is left to say otherwise.
void SplatDatabase::SizeLostAlphamaps()
{
    const size_t needed = GetNeededAlphaTextureCount();
    int32_t stored = 0;
    bool lost = false;
    for (size_t i = 0; i < needed; ++i)
    {
        Texture2D* map = i < m_AlphaTextures.size() ? ResolveTexture(m_AlphaTextures[i]) : nullptr;
        if (map == nullptr)
            lost = true;
        else if (stored == 0)
            stored = std::clamp(map->GetDataWidth(), kSmallestResolution, kLargestResolution);
    }
    if (!lost)
        return;
    // With no map left, a stored resolution below the default is kept, and a larger one comes down
    // to it.
    const int32_t size = stored != 0 ? stored : std::min(m_AlphamapResolution, kDefaultResolution);
    if (size == m_AlphamapResolution)
        return;
    m_AlphamapResolution = size;
    const std::string name = m_Owner != nullptr ? m_Owner->GetName() : "";
    ErrorStringObject("Terrain data '" + name + "' has lost alpha maps; they are made anew at " +
                          std::to_string(size) + " texels a side",
                      OwnerID());
}

void SplatDatabase::AwakeFromLoadThreaded()
{
    RecalculateBasemap(true);
}

void SplatDatabase::AwakeFromLoad(int mode)
{
    // Must come before CheckConsistency, which allocates the replacements at the resolution
    // settled here. Other kinds of awakening skip it and keep the resolution as set.
    if ((mode & kDidLoadFromDisk) != 0)
        SizeLostAlphamaps();
    CheckConsistency();
    // Maps the loading thread computed only need registering and uploading.
    if (m_BaseMap != nullptr && m_BaseMap->GetInstanceID() == 0)
        UploadBasemap();
    else
        RecalculateBasemap(false);
}

void SplatDatabase::MainThreadCleanup()
{
    DestroySingleObject(m_BaseMap);
    DestroySingleObject(m_SpecularMetallicMap);
    // With the pointers cleared, the getters return null and the next PrepareDerived makes new
    // textures instead of touching destroyed ones.
    m_BaseMap = m_SpecularMetallicMap = nullptr;
}
