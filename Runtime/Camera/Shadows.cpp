/*
 * Holds the decisions made around drawing a shadow map: whether shadows are possible, which shader
 * keywords go with a light, where cascades split, how large a map is and how casters are keyed for
 * sorting. Most of these read the global device capabilities and the current quality level on each
 * call, so a change there counts from the next call. A map's size comes from
 * CalculateShadowMapSize, and FitShadowMapToMemoryBudget can shrink such a size further. Finished
 * maps can be kept per light in a cache, together with the matrices and splits needed to sample
 * them again.
 */
#include "Runtime/Camera/Shadows.h"

#include <cmath>
#include <functional>
#include <map>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
float ShadowDistanceForRendering()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetShadowDistanceForRendering() : 0.0f;
}

// Without quality settings this gives 0, which turns shadows off in both checks below. A value of
// 1 allows hard shadows only; soft ones need at least 2.
int QualityShadows()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadows : 0;
}

// Unlike the two helpers above, the fallback here is 1, the value that selects split spheres in
// SetShadowsKeywords.
int QualityShadowProjection()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowProjection : 1;
}

// Rounds up, so 760 becomes 1024 while 1024 stays as it is; zero and negative values give 1. The
// cap at 2^30 stops the shift before it would overflow a signed int.
int ShadowMapPowerOfTwo(int value)
{
    int size = 1;
    while (size < value && size < (1 << 30))
        size <<= 1;
    return size;
}

int ClampShadowValue(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}
}  // namespace

// All the listed capabilities are required together, whatever the light type. Passing false skips
// only the distance test; the quality level must still allow shadows.
bool ShouldUseShadows(bool requireShadowDistance)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    if (caps.npotRT == 0 || !caps.hasRenderToTexture || !caps.hasRenderToCubemap || !caps.useShadowRenderingFlag)
        return false;
    if (QualityShadows() == 0)
        return false;
    return !requireShadowDistance || ShadowDistanceForRendering() > 0.0f;
}

bool GetSoftShadowsEnabled()
{
    return !gGraphicsCaps.disableSoftShadows && QualityShadows() >= 2 && ShadowDistanceForRendering() > 0.0f;
}

void SetNoShadowsKeywords(Vendra::ShaderPassContext& context)
{
    ShaderKeywordSet& keywords = context.keywords;
    keywords.Enable(kKeywordShadowsOff);
    // The loop relies on the shadow keyword ids being consecutive, with the "off" id outside the
    // range. A keyword placed elsewhere would stay on, and "off" moved inside would be cleared
    // again.
    for (int id = kKeywordShadowsDepth; id <= kKeywordShadowsSingleCascade; ++id)
        keywords.Disable(id);
}

void SetShadowsKeywords(Vendra::ShaderPassContext& context, int lightType, int shadowType, bool screenSpace,
                        bool allowSoft)
{
    ShaderKeywordSet& keywords = context.keywords;
    // The context keeps its keywords from one light to the next, so the old state is cleared
    // before anything is enabled. On return exactly one of the depth, screen and cube keywords is
    // on. The single-cascade keyword is not touched here.
    keywords.Disable(kKeywordShadowsOff);
    keywords.Disable(kKeywordShadowsSoft);
    keywords.Disable(kKeywordShadowsNative);
    if (shadowType == 2 && allowSoft)
        keywords.Enable(kKeywordShadowsSoft);
    if (lightType == Light::kDirectional && shadowType != 0 && QualityShadowProjection() == 1)
        keywords.Enable(kKeywordShadowsSplitSpheres);
    else
        keywords.Disable(kKeywordShadowsSplitSpheres);

    keywords.Disable(kKeywordShadowsDepth);
    keywords.Disable(kKeywordShadowsScreen);
    keywords.Disable(kKeywordShadowsCube);
    const GraphicsCaps& caps = gGraphicsCaps;
    // Screen space is tested before the light type and wins over it; only without it does a point
    // light get the cube keyword.
    if (screenSpace)
    {
        keywords.Enable(kKeywordShadowsScreen);
        if (caps.hasNativeShadowSamplers && !caps.hasScreenSpaceShadows)
            keywords.Enable(kKeywordShadowsNative);
    }
    else if (lightType == Light::kPoint)
        keywords.Enable(kKeywordShadowsCube);
    else
    {
        keywords.Enable(kKeywordShadowsDepth);
        if (caps.hasNativeShadowSamplers)
            keywords.Enable(kKeywordShadowsNative);
    }
}

// Both arrays need count + 1 entries, and count must be 1, 2 or 4, as GetUsableShadowCascadeCount
// returns. The splits are fractions of the range: from 0 to 40 with the four-cascade defaults, the
// borders are 0, 2.67, 8, 18.67 and 40. With one cascade only the two ends are written.
void CalculatePSSMDistances(float nearPlane, float farPlane, int count, float* distances, float* percentages)
{
    distances[0] = nearPlane;
    distances[count] = farPlane;
    percentages[0] = 0.0f;
    percentages[count] = 1.0f;
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (count == 4)
    {
        const Vector3f split = quality != nullptr ? quality->GetCurrent().shadowCascade4Split
                                                  : Vector3f(1.0f / 15.0f, 0.2f, 7.0f / 15.0f);
        percentages[1] = split.x;
        percentages[2] = split.y;
        percentages[3] = split.z;
    }
    else if (count == 2)
        percentages[1] = quality != nullptr ? quality->GetCurrent().shadowCascade2Split : 1.0f / 3.0f;
    for (int i = 1; i < count; ++i)
        distances[i] = nearPlane + (farPlane - nearPlane) * percentages[i];
}

int GetUsableShadowCascadeCount(int qualityCascades)
{
    if (qualityCascades >= 4)
        return 4;
    return qualityCascades >= 2 ? 2 : 1;
}

// The wanted size is rounded up to a power of two, halved sizeShift times and then held between a
// floor and a limit. For a 200 x 100 view a directional light wants 760 texels and gets 1024, or
// 128 with a shift of 3. A light covering half the view each way gets 256 as a spot and 128 as a
// point light.
int CalculateShadowMapSize(int lightType, float viewWidth, float viewHeight, const Rectf& lightScreenRect,
                           int sizeShift)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    const bool bigMemory = caps.videoMemoryMB >= 480.0f;
    sizeShift = ClampShadowValue(sizeShift, 0, 3);
    int value;
    int low;
    int limit;
    switch (lightType)
    {
        case Light::kDirectional:
        {
            const int viewSize = static_cast<int>(viewWidth > viewHeight ? viewWidth : viewHeight);
            value = static_cast<int>(static_cast<float>(viewSize) * 3.8f);
            low = 32;
            limit = bigMemory ? 4096 : 2048;
            // The memory-based limit can still be more than the device can create, so the smaller
            // of the two counts.
            if (limit > caps.maxRenderTextureSize)
                limit = caps.maxRenderTextureSize;
            break;
        }
        case Light::kSpot:
        case Light::kPoint:
        {
            const float width = lightScreenRect.width * viewWidth;
            const float height = lightScreenRect.height * viewHeight;
            const float extent = width > height ? width : height;
            const bool spot = lightType == Light::kSpot;
            value = static_cast<int>(spot ? 2.0f * extent : extent);
            low = 16;
            limit = spot ? (bigMemory ? 2048 : 1024) : (bigMemory ? 1024 : 512);
            const int deviceLimit = spot ? caps.maxRenderTextureSize : caps.maxCubeMapSize;
            if (limit > deviceLimit)
                limit = deviceLimit;
            break;
        }
        default:
            return 128;
    }
    const int size = ShadowMapPowerOfTwo(value < 1 ? 1 : value) >> sizeShift;
    // A device limit below the floor still wins: the map must be creatable.
    return size < low ? (low < limit ? low : limit) : (size > limit ? limit : size);
}

// The budget is 30 % of the video memory not yet taken by render textures: with 512 MB in total
// and 112 MB used, about 120 MB. Both sides are halved together until the estimate fits or the
// width drops below 10. If more memory is used than reported, the budget is negative and the map
// shrinks all the way.
void FitShadowMapToMemoryBudget(int& width, int& height, int colorFormat, bool cube)
{
    const double totalKB = static_cast<double>(gGraphicsCaps.videoMemoryMB) * 1024.0;
    const double usedKB = static_cast<double>(RenderTexture::GetTotalMemory()) / 1024.0;
    const int budget = static_cast<int>((totalKB - usedKB) * 0.3);
    while (width >= 10)
    {
        const uint64_t bytes =
            EstimateRenderTextureSize(width, height, 1, colorFormat, 1, cube ? kTexDimCUBE : kTexDim2D, false);
        if (static_cast<double>(bytes) / 1024.0 < budget)
            break;
        // Taken before the halving, so a low map is halved at most once more: 1024 x 8 over budget
        // ends as 512 x 4, and the height cannot reach zero.
        const bool last = height <= 9;
        width /= 2;
        height /= 2;
        if (last)
            break;
    }
}

uint32_t MakeCasterDepthKey(float clipDepth)
{
    if (clipDepth > 1.0f)
        return 0x3FFFu;
    // NaN (a centre on the camera plane) sorts first, as a depth of 0 does.
    if (!(clipDepth > 0.0f))
        return 0u;
    // Depth fills 14 bits: 1 gives 16383, the same as anything beyond it, and 0.5 gives 8191
    // because the fraction is cut off.
    return static_cast<uint32_t>(clipDepth * 16383.0f);
}

void MakeCasterSortKeys(float clipDepth, uint32_t meshIDSmall, uint32_t materialHash, bool twoSided,
                        CompactCasterSortData& out)
{
    // The mesh id sits above the depth, so comparing key0 as a number groups casters by mesh first
    // and orders by depth within a mesh. Only the low 16 bits of the id survive the shift.
    out.key0 = MakeCasterDepthKey(clipDepth) | (meshIDSmall << 16);
    // The hash gives up its top bit to the two-sided flag, so every one-sided caster has a smaller
    // key1 than any two-sided one.
    out.key1 = (materialHash & 0x7FFFFFFFu) | (twoSided ? 0x80000000u : 0u);
}

struct ShadowMapCache
{
    using Entries = std::map<int32_t, ShadowMapInfo, std::less<int32_t>,
                             stl_allocator<std::pair<const int32_t, ShadowMapInfo>, kMemShadow>>;
    Entries entries;
};

namespace
{
// A null light maps to key 0, so all lookups without a light share one entry.
int32_t CacheKey(const Light* light)
{
    return light != nullptr ? light->GetInstanceID() : 0;
}
}  // namespace

ShadowMapCache* CreateShadowMapCache()
{
    void* memory = malloc_internal(sizeof(ShadowMapCache), alignof(ShadowMapCache), kMemShadow, 0, "", __LINE__);
    return new (memory) ShadowMapCache();
}

// The object was built in raw memory with placement new, so its destructor is called by hand and
// the block freed under the same label. This does not hand textures back to the pool;
// ClearShadowMapCache has to run first for that.
void DestroyShadowMapCache(ShadowMapCache* cache)
{
    if (cache == nullptr)
        return;
    cache->~ShadowMapCache();
    free_alloc_internal(cache, kMemShadow);
}

void ClearShadowMapCache(ShadowMapCache* cache)
{
    if (cache == nullptr)
        return;
    for (auto& entry : cache->entries)
        if (entry.second.texture != nullptr)
            GetRenderBufferManager().ReleaseTempBuffer(entry.second.texture);
    cache->entries.clear();
}

// The pointer leads into the map's own node. It survives later stores, but not a clear or the end
// of the cache.
ShadowMapInfo* FindShadowMapInCache(ShadowMapCache* cache, const Light* light)
{
    if (cache == nullptr)
        return nullptr;
    const auto found = cache->entries.find(CacheKey(light));
    return found != cache->entries.end() ? &found->second : nullptr;
}

// Once stored, the texture is the cache's to release, so the caller must not release it as well.
// With no cache nothing is taken over. A light is to be stored once between clears, since emplace
// keeps the first entry under a key.
void StoreShadowMapInCache(ShadowMapCache* cache, const ShadowCameraData& cameraData, const Light* light,
                           RenderTexture* shadowMap, const Matrix4x4f shadowMatrices[4])
{
    if (cache == nullptr)
        return;
    ShadowMapInfo info;
    info.texture = shadowMap;
    for (int i = 0; i < 4; ++i)
        info.shadowMatrices[i] = shadowMatrices[i];
    // One more distance than cascades is copied, because the borders include both ends of the
    // range.
    for (int i = 0; i <= ShadowCameraData::kMaxCascades; ++i)
        info.splitDistances[i] = cameraData.splitDistances[i];
    for (int i = 0; i < ShadowCameraData::kMaxCascades; ++i)
        info.splitSpheres[i] = cameraData.splitSpheres[i];
    info.cascadeCount = cameraData.cascadeCount;
    cache->entries.emplace(CacheKey(light), info);
}
