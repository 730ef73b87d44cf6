// The Metal texture behind every engine texture id: uploads (2D, cube, 3D,
// all levels, converting layouts Metal lacks), each texture's sampling
// settings and the shared sampler states made from them, binding to a
// stage, and the tables between engine formats and Metal pixel formats.
// Sampling settings stay with the texture (Metal has no per-texture
// sampler) and become a cached sampler state at bind time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "Platform/Native/Metal/Metal.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace metal
{
// The Metal pixel format of an engine texture format and the engine format
// its data must have on the way in (the same unless converted).
uint32_t PixelFormat(int textureFormat, bool sRGB, int& uploadFormat);
// Render-texture formats; 0 for none.
uint32_t RenderTexturePixelFormat(int renderTextureFormat, bool sRGB);
uint32_t DepthPixelFormat(int depthFormat);
uint32_t StencilPixelFormat(int depthFormat);
// The engine format pixels of the Metal format are read back as.
int LudraTextureFormat(uint32_t pixelFormat);
}  // namespace metal

class TexturesMetal
{
public:
    struct MetalSampler
    {
        uint8_t reserved[4] = {};
        uint8_t filter = 0;  // 0 point, 1 bilinear, 2 trilinear
        uint8_t wrap = 0;    // 0 repeat, 1 clamp
        uint8_t anisoLevel = 0;
        uint8_t flags = 0;  // bit 0 mip maps, bit 1 created elsewhere
    };
    static_assert(sizeof(MetalSampler) == 8);
    struct Record
    {
        mtl::Ref<mtl::Texture> texture;
        MetalSampler sampler;
    };

    ~TexturesMetal() { ClearTextureResources(); }

    void AddCreatedTexture(TextureID id, mtl::Ref<mtl::Texture> texture, bool createdElsewhere);
    void RemoveCreatedTexture(TextureID id) { DeleteTexture(id); }
    void DeleteTexture(TextureID id);
    mtl::Texture* GetNativeTexture(TextureID id) const;
    Record* GetRecord(TextureID id) const;
    void SetTextureParams(TextureID id, int filter, int wrap, int anisoLevel, bool hasMipMaps);
    mtl::SamplerState* GetSampler(const MetalSampler& settings);
    // False when the id has no record (nothing bound). Metal's samplers take
    // no bias: it is only kept, as the unit's BoundBias.
    bool SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID id, float bias);
    float BoundBias(ShaderType stage, int unit) const
    {
        return stage >= 0 && stage < kShaderTypeCount && unit >= 0 && unit < kUnits ? m_Bias[stage][unit] : 0.0f;
    }
    void ClearTextureResources();
    size_t SamplerCount() const { return m_Samplers.size(); }

    // The uploads refuse (with an error, nothing written) data shorter than
    // the levels need and regions outside the texture.
    void UploadTexture2D(TextureID id, const uint8_t* data, size_t dataSize, int width, int height, int format,
                         int mipCount, int colorSpace);
    void UploadTextureCube(TextureID id, const uint8_t* data, size_t dataSize, size_t faceDataSize, int size,
                           int format, int mipCount, int colorSpace);
    void UploadTexture3D(TextureID id, const uint8_t* data, size_t dataSize, int width, int height, int depth,
                         int format, int mipCount);
    void UploadTextureSubData2D(TextureID id, const uint8_t* data, size_t dataSize, int level, int x, int y,
                                int width, int height, int format, int colorSpace);

    // The levels a cube map of the format keeps (its smallest are dropped).
    static int CubeLevelCount(int format, int mipCount);

private:
    struct SamplerLess
    {
        bool operator()(const MetalSampler& a, const MetalSampler& b) const;
    };
    // The record's texture when it has the shape, else a new one in the
    // record (sampler settings kept); null when none can be made.
    mtl::Texture* TextureFor(TextureID id, uint32_t type, uint32_t pixelFormat, int width, int height, int depth,
                             int levels);

    static constexpr int kUnits = 32;
    std::map<MetalSampler, mtl::Ref<mtl::SamplerState>, SamplerLess> m_Samplers;
    float m_Bias[kShaderTypeCount][kUnits] = {};
};

// Records come from chunks of 255 blocks; the id map holds a record's
// handle (chunk and block), since the map's values are 32-bit.
namespace metal
{
size_t TextureRecordChunkCount();
size_t TextureRecordCount();
}  // namespace metal
