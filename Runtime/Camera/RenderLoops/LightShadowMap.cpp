/*
 * Gets one light's shadow map ready for sampling and gives it back afterwards. A loop grows the
 * receiver bounds object by object, then RenderLightShadowMap fills the LightShadowMap from the
 * camera's cache or by drawing, and SetLightShadowProps hands the result to the shaders. On the
 * way the texture may be replaced by one collected in screen space. The cached flag carries
 * ownership: ReleaseLightShadowMap returns just the textures the cache does not hold, so it must
 * run after the last draw that samples the map.
 */
#include "Runtime/Camera/RenderLoops/LightShadowMap.h"

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

// The light pointer is tested first because the shadow settings are read through it. A light
// without a shadowedLight record casts nothing, whatever its shadow type.
bool CastsShadows(const ActiveLight& light)
{
    return light.light != nullptr && light.light->GetShadows().m_Type != 0 && light.shadowedLight != nullptr;
}

void GrowReceivers(MinMaxAABB& receivers, const AABB& bounds)
{
    // The box's two opposite corners are enough to enclose it: centre (0, 5, 0) with extent (1, 2,
    // 3) adds (-1, 3, -3) and (1, 7, 3).
    receivers.Encapsulate(bounds.GetCenter() - bounds.GetExtent());
    receivers.Encapsulate(bounds.GetCenter() + bounds.GetExtent());
}

void SetLightShadowProps(Camera& camera, const LightShadowMap& map, const ShadowFadeRange& fadeRange, bool dual,
                         Vendra::ShaderPassContext& passContext)
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    constexpr int kWorldToShadow = 5;
    // Just the first matrix goes into the built-in slot; a directional light's whole array is
    // passed to SetCascadedShadowShaderParams instead.
    values.SetMatrixParam(kWorldToShadow, map.matrices[0]);
    static const Vendra::FastPropertyName shadowMapTexture("_ShadowMapTexture");
    if (passContext.properties != nullptr)
        passContext.properties->SetTexture(shadowMapTexture, map.texture);
    const Light& light = *map.light->light;
    static const int positionRange = FindBuiltinVectorParam("_LightPositionRange");
    // The w component is the inverse range, 0.1 for a range of 10, and 0 for a light without range
    // so that nothing divides by zero.
    if (light.GetType() == Light::kPoint && positionRange >= 0)
        values.SetVectorParam(positionRange, Vector4f(map.light->position,
                                                      light.GetRange() > 0.0f ? 1.0f / light.GetRange() : 0.0f));
    Vector4f fade;
    CalculateLightShadowFade(camera, light.GetShadows().m_Strength, fadeRange.distance, fadeRange.range, fade);
    static const int lightmapFade = FindBuiltinVectorParam("ludra_LightmapFade");
    static const int shadowData = FindBuiltinVectorParam("_LightShadowData");
    // The lightmap fade must be set before the dual case below clears z and w, because it needs
    // the full vector.
    if (lightmapFade >= 0)
        values.SetVectorParam(lightmapFade, fade);
    if (dual)
        fade.z = fade.w = 0.0f;
    if (shadowData >= 0)
        values.SetVectorParam(shadowData, fade);
    // Half a texel in texture coordinates: a map 1024 wide gives 0.5 / 1024, about 0.00049. The
    // four offsets below combine both signs of w and h, so they reach the corners of a texel
    // centred on the sample point.
    const float w = map.texture->GetDataWidth() > 0 ? 0.5f / float(map.texture->GetDataWidth()) : 0.0f;
    const float h = map.texture->GetDataHeight() > 0 ? 0.5f / float(map.texture->GetDataHeight()) : 0.0f;
    static const int offsets = FindBuiltinVectorParam("_ShadowOffsets0");
    if (offsets >= 0)
    {
        values.SetVectorParam(offsets + 0, Vector4f(-w, -h, 0.0f, 0.0f));
        values.SetVectorParam(offsets + 1, Vector4f(w, -h, 0.0f, 0.0f));
        values.SetVectorParam(offsets + 2, Vector4f(-w, h, 0.0f, 0.0f));
        values.SetVectorParam(offsets + 3, Vector4f(w, h, 0.0f, 0.0f));
    }
}

void RenderLightShadowMap(RenderLoopContext& context, LightShadowMap& map, ShadowCameraData& data, int shadowType,
                          bool soft, const ShadowFadeRange& fade, bool dual, bool store,
                          Vendra::ShaderPassContext& passContext)
{
    Camera& camera = *context.camera;
    const Light& light = *map.light->light;
    const bool directional = light.GetType() == Light::kDirectional;
    const bool collect = gGraphicsCaps.hasScreenSpaceShadows && directional;
    ShadowMapCache* cache = context.shadowMapCache;
    // A hit returns early with the four matrices copied beside the texture. No keyword or shader
    // value is set on this path, so the caller has to set up its own passes.
    if (const ShadowMapInfo* found = FindShadowMapInCache(cache, &light))
    {
        map.texture = found->texture;
        for (int i = 0; i < 4; ++i)
            map.matrices[i] = found->shadowMatrices[i];
        map.screenSpace = collect;
        map.cached = true;
        return;
    }
    // The margin gives flat receivers some thickness: a floor from y = 0 to y = 0 becomes -0.01 to
    // 0.01.
    const Vector3f margin(0.01f, 0.01f, 0.01f);
    map.receivers.m_Min = map.receivers.m_Min - margin;
    map.receivers.m_Max = map.receivers.m_Max + margin;
    SetShadowsKeywords(passContext, light.GetType(), shadowType, false, soft);
    GetGfxDevice().SetViewMatrix(camera.GetWorldToCameraMatrix());
    map.texture = RenderShadowMaps(data, *map.light, map.receivers, passContext, map.matrices);
    if (collect && map.texture != nullptr)
    {
        SetShadowsKeywords(passContext, Light::kDirectional, shadowType, false, soft);
        camera.SetupRender(passContext, 0);
        // The collecting pass samples the map just drawn, so these values must be set while
        // map.texture still points at it; the call below replaces the pointer with the
        // screen-space result.
        SetLightShadowProps(camera, map, fade, dual, passContext);
        SetCascadedShadowShaderParams(map.matrices, data, passContext);
        light.SetPropsToVendra(1.0f);
        map.texture = ComputeScreenSpaceShadowMap(camera, map.texture, shadowType, passContext);
        map.screenSpace = map.texture != nullptr;
    }
    else
        SetNoShadowsKeywords(passContext);
    if (map.texture == nullptr || !store)
        return;
    StoreShadowMapInCache(cache, data, &light, map.texture, map.matrices);
    const ShadowMapInfo* stored = FindShadowMapInCache(cache, &light);
    // The map counts as cached only when the cache hands back this very texture. Otherwise the
    // caller still owns it and ReleaseLightShadowMap returns it to the pool.
    map.cached = stored != nullptr && stored->texture == map.texture;
}

void ReleaseLightShadowMap(LightShadowMap& map)
{
    // Maps come from the pool: a loop drawn without one (tools, tests) made none.
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (map.texture != nullptr && !map.cached && pool != nullptr)
        pool->ReleaseTempBuffer(map.texture);
    // With the pointer cleared, a second call on the same map gives nothing back twice.
    map.texture = nullptr;
}
