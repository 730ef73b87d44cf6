// The scene's lighting environment (class 104): fog, ambient light (flat,
// gradient or probe), skybox, halo and flare strengths, the default spot
// cookie and reflection, and the sun; turned into the fog and ambient
// built-in values shaders read and the ambient probe forward lighting uses.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"

class Cubemap;
class Light;
class Texture2D;
namespace Ludra
{
class Material;
}

// The probe's stored form: 27 floats "sh[ 0]" to "sh[26]".
struct StoredSphericalHarmonics
{
    SphericalHarmonicsL2 value{};
    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class RenderSettings final : public LevelGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_RenderSettings;
    using Super = LevelGameManager;
    static void RegisterClass();
    static void InitializeClass();
    // Makes the built-in textures, with the lights' attenuation curve, when
    // there is a device to upload them to.
    static void PostInitializeClass();
    // Also destroys the built-in textures.
    static void CleanupClass();
    static const ObjectTransferRedirects<RenderSettings> kTransferRedirects;

    enum FogMode : int32_t
    {
        kFogOff = 0,
        kFogLinear = 1,
        kFogExp = 2,
        kFogExp2 = 3
    };
    enum AmbientMode : int32_t
    {
        kAmbientSkybox = 0,
        kAmbientTrilight = 1,
        kAmbientFlat = 3,
        kAmbientCustom = 4
    };

    RenderSettings(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    void UpdateFinalAmbientProbe();
    void SetupAmbient() const;
    void ApplyFogParams() const;
    void SetUseFogNoDirty(bool enabled);
    float CalcFogFactor(float distance) const;
    ColorRGBAf GetFlatAmbientColor() const;
    ColorRGBAf GetFFAmbientDeviceColor() const;
    Texture2D* GetDefaultSpotCookie() const;
    // The halo falloff texture shaders read: the scene's own or the built-in one.
    void ApplyHaloTexture() const;
    // Every light's attenuation, halo and flare (kLightChangesAll), or only
    // the halos or the flares.
    enum LightChanges : int
    {
        kLightChangesAll = 0,
        kLightChangesHalos = 1,
        kLightChangesFlares = 2,
    };
    void ApplyLightChanges(int kind) const;
    // The custom cube map (mode 1) or the one generated from the skybox
    // becomes the reflection probes' default, with the reflection intensity.
    void UpdateDefaultReflection() const;

    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog) { m_Fog = fog; }
    int32_t GetFogMode() const { return m_FogMode; }
    void SetFogMode(int32_t mode) { m_FogMode = mode; }
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFog(float start, float end)
    {
        m_LinearFogStart = start;
        m_LinearFogEnd = end;
    }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color) { m_FogColor = color; }
    const ColorRGBAf& GetAmbientSkyColor() const { return m_AmbientSkyColor; }
    const ColorRGBAf& GetAmbientEquatorColor() const { return m_AmbientEquatorColor; }
    const ColorRGBAf& GetAmbientGroundColor() const { return m_AmbientGroundColor; }
    void SetAmbientColors(const ColorRGBAf& sky, const ColorRGBAf& equator, const ColorRGBAf& ground)
    {
        m_AmbientSkyColor = sky;
        m_AmbientEquatorColor = equator;
        m_AmbientGroundColor = ground;
    }
    float GetAmbientIntensity() const { return m_AmbientIntensity; }
    void SetAmbientIntensity(float intensity) { m_AmbientIntensity = intensity; }
    int32_t GetAmbientMode() const { return m_AmbientMode; }
    void SetAmbientMode(int32_t mode) { m_AmbientMode = mode; }
    // The scene's skybox; null when none is set or it no longer exists.
    Ludra::Material* GetSkyboxMaterial() const;
    void SetSkyboxMaterial(Ludra::Material* material);
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    int32_t GetReflectionBounces() const { return m_ReflectionBounces; }
    void SetReflectionBounces(int32_t bounces) { m_ReflectionBounces = bounces; }
    float GetReflectionIntensity() const { return m_ReflectionIntensity; }
    void SetReflectionIntensity(float intensity) { m_ReflectionIntensity = intensity; }
    int32_t GetDefaultReflectionResolution() const { return m_DefaultReflectionResolution; }
    // 0 the cube map made from the skybox, 1 the custom one.
    int32_t GetDefaultReflectionMode() const { return m_DefaultReflectionMode; }
    void SetDefaultReflectionMode(int32_t mode) { m_DefaultReflectionMode = mode; }
    void SetCustomReflection(PPtr<Cubemap> cube) { m_CustomReflection = cube; }
    const SphericalHarmonicsL2& GetFinalAmbientProbe() const { return m_FinalAmbientProbe; }
    SphericalHarmonicsL2& GetAmbientProbeForEditing() { return m_AmbientProbe.value; }
    // The designated sun, else the brightest directional light.
    Light* GetSun() const;
    void SetSun(PPtr<Light> sun) { m_Sun = sun; }

private:
    bool m_Fog = false;
    ColorRGBAf m_FogColor;
    int32_t m_FogMode = kFogExp2;
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBAf m_AmbientSkyColor;
    ColorRGBAf m_AmbientEquatorColor;
    ColorRGBAf m_AmbientGroundColor;
    float m_AmbientIntensity = 1.0f;
    int32_t m_AmbientMode = kAmbientSkybox;
    PPtr<Ludra::Material> m_SkyboxMaterial;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
    int32_t m_DefaultReflectionMode = 0;
    int32_t m_DefaultReflectionResolution = 128;
    int32_t m_ReflectionBounces = 1;
    float m_ReflectionIntensity = 1.0f;
    PPtr<Cubemap> m_CustomReflection;
    StoredSphericalHarmonics m_AmbientProbe;
    StoredSphericalHarmonics m_AmbientProbeInGamma;
    PPtr<Cubemap> m_GeneratedSkyboxReflection;
    PPtr<Light> m_Sun;
    SphericalHarmonicsL2 m_FinalAmbientProbe{};
};

RenderSettings& GetRenderSettings();
RenderSettings* GetRenderSettingsPtr();

void RegisterClass_RenderSettings();
