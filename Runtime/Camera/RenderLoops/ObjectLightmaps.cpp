/*
 * Turns an object's pair of lightmap indices into shader keywords and bound textures.
 * SetupObjectLightmaps splits the indices, switches one keyword on in each of three groups and
 * binds the textures through built-in slots that are looked up once. SetupLightmaps puts the
 * shared decode values on the device, and the vertex-lit test asks the settings whether an index
 * has a texture. Keywords and slots outlast one object, so each call overwrites what the previous
 * object chose.
 */
#include "Runtime/Camera/RenderLoops/ObjectLightmaps.h"

#include "Runtime/Camera/LightmapSettingsInterface.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// A static index has two values for none, 65534 and 65535, while a realtime index has just 65535.
// The static test is therefore a less-than and the realtime one an inequality.
constexpr uint16_t kFirstNoLightmap = 65534;
constexpr uint16_t kNoRealtimeLightmap = 65535;

struct LightmapBuiltins
{
    int lightmap, lightmapInd, dynamicLightmap, dynamicDirectionality, dynamicNormal;
    int lightmapHDR, dynamicLightmapHDR;
};

const LightmapBuiltins& LightmapBuiltinIndices()
{
    // The name lookups run on the first call only; later calls read the stored indices.
    static const LightmapBuiltins builtins = [] {
        LightmapBuiltins b{};
        IsTexEnvBuiltinParam("ludra_Lightmap", &b.lightmap);
        IsTexEnvBuiltinParam("ludra_LightmapInd", &b.lightmapInd);
        IsTexEnvBuiltinParam("ludra_DynamicLightmap", &b.dynamicLightmap);
        IsTexEnvBuiltinParam("ludra_DynamicDirectionality", &b.dynamicDirectionality);
        IsTexEnvBuiltinParam("ludra_DynamicNormal", &b.dynamicNormal);
        IsVectorBuiltinParam("ludra_Lightmap_HDR", &b.lightmapHDR);
        IsVectorBuiltinParam("ludra_DynamicLightmap_HDR", &b.dynamicLightmapHDR);
        return b;
    }();
    return builtins;
}

void BindTexture(int texEnvIndex, TextureID texture)
{
    // A name the device does not know leaves a negative index or a null slot, and the texture is
    // then skipped.
    if (Vendra::TexEnv* slot = texEnvIndex >= 0 ? Vendra::GetBuiltinTexEnv(texEnvIndex) : nullptr)
        slot->SetTextureInfo(texture, kTexDim2D, nullptr, nullptr);
}

// Exactly one keyword of the group on.
void Choose(ShaderKeywordSet& keywords, std::initializer_list<int> group, int chosen)
{
    // The whole group goes off first because the set may still hold the previous object's choice.
    // The chosen keyword has to belong to the group, or it would escape this reset next time.
    for (int keyword : group)
        keywords.Disable(keyword);
    keywords.Enable(chosen);
}

int DirectionalKeyword(const ILightmapSettings* settings, bool anyLightmap)
{
    if (!anyLightmap)
        return kKeywordDirLightmapOff;
    // With realtime GI off for the frame the keyword of mode 0 is used (the
    // legacy mode is never 2).
    if (settings != nullptr && settings->GetGIMode() == 2)
        return settings->GetLightmapsModeLegacy() == 2 ? kKeywordDirLightmapCombined : kKeywordDirLightmapOff;
    // Without settings the mode counts as 1, so an object that names a lightmap gets the combined
    // keyword.
    const int mode = settings != nullptr ? settings->GetLightmapsMode() : 1;
    return mode == 2 ? kKeywordDirLightmapSeparate : mode == 1 ? kKeywordDirLightmapCombined : kKeywordDirLightmapOff;
}
}  // namespace

void SetupObjectLightmaps(const ILightmapSettings* settings, uint32_t lightmapIndices, ShaderKeywordSet& keywords)
{
    // An index pair of 0xFFFF0002 splits into static lightmap 2 and realtime 65535, which means no
    // realtime lightmap.
    const uint16_t staticIndex = uint16_t(lightmapIndices & 0xFFFFu);
    const uint16_t realtimeIndex = uint16_t(lightmapIndices >> 16);
    const bool hasStatic = staticIndex < kFirstNoLightmap;
    const bool hasRealtime = realtimeIndex != kNoRealtimeLightmap;
    Choose(keywords, {kKeywordDirLightmapOff, kKeywordDirLightmapCombined, kKeywordDirLightmapSeparate},
           DirectionalKeyword(settings, hasStatic || hasRealtime));

    const LightmapBuiltins& b = LightmapBuiltinIndices();
    Choose(keywords, {kKeywordLightmapOff, kKeywordLightmapOn}, hasStatic ? kKeywordLightmapOn : kKeywordLightmapOff);
    if (hasStatic)
    {
        // Without settings the empty pair is bound rather than nothing, so the slots do not keep
        // the last object's lightmap. It is static because pair is a reference.
        static const LightmapTexturePair kNone;
        const LightmapTexturePair& pair = settings != nullptr ? settings->GetLightmapTextures(staticIndex) : kNone;
        BindTexture(b.lightmap, pair.lightmap);
        BindTexture(b.lightmapInd, pair.indirect);
    }

    Choose(keywords, {kKeywordDynamicLightmapOff, kKeywordDynamicLightmapOn},
           hasRealtime ? kKeywordDynamicLightmapOn : kKeywordDynamicLightmapOff);
    if (hasRealtime)
    {
        static const RealtimeLightmapTextures kNone;
        const RealtimeLightmapTextures& triple =
            settings != nullptr ? settings->GetRealtimeLightmapTextures(realtimeIndex) : kNone;
        const int mode = settings != nullptr ? settings->GetLightmapsMode() : 1;
        BindTexture(b.dynamicLightmap, triple.lightmap);
        // Mode 0 binds the lightmap alone, mode 1 adds the directionality and mode 2 the normals
        // as well. A slot the mode does not use keeps its texture.
        if (mode != 0)
            BindTexture(b.dynamicDirectionality, triple.directionality);
        if (mode == 2)
            BindTexture(b.dynamicNormal, triple.normal);
    }
}

void SetupLightmaps(const ILightmapSettings* settings, GfxDevice& device)
{
    const LightmapBuiltins& b = LightmapBuiltinIndices();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const Vector4f decode = settings != nullptr ? settings->GetLightmapDecodeValues() : Vector4f(1.0f, 0.01f, 0.0f, 0.0f);
    const Vector4f realtime =
        settings != nullptr ? settings->GetRealtimeLightmapDecodeValues() : Vector4f(5.0f, 1.0f, 0.0f, 0.0f);
    if (b.lightmapHDR >= 0)
        values.SetVectorParam(b.lightmapHDR, decode);
    if (b.dynamicLightmapHDR >= 0)
        values.SetVectorParam(b.dynamicLightmapHDR, realtime);
}

bool IsLightmappedForVertexLit(const ILightmapSettings* settings, uint16_t staticLightmapIndex)
{
    // The count is checked before the table is asked about the entry. It also turns away 65534 and
    // 65535 as long as the table is shorter than that.
    return settings != nullptr && staticLightmapIndex < settings->GetLightmapCount() &&
           settings->HasLightmapTexture(staticLightmapIndex);
}
