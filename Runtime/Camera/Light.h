// The light component (class 108): kind, colour and intensity, range and
// spot cone, cookie, shadow settings, render and lightmapping modes, and the
// values derived from them that the per-frame lighting code reads.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/BitField.h"

class Flare;
class Texture;

struct ShadowSettings
{
    int32_t m_Type = 0;
    int32_t m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_NormalBias = 0.4f;

    void Reset() { *this = ShadowSettings(); }
    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class Light final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Light;
    using Super = Behaviour;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<Light> kTransferRedirects;

    enum Type : int32_t
    {
        kSpot = 0,
        kDirectional = 1,
        kPoint = 2,
        kArea = 3
    };
    enum Lightmapping : int32_t
    {
        kLightmappingMixed = 1,
        kLightmappingBaked = 2,
        kLightmappingRealtime = 4
    };
    // Which of the five light keywords a light selects.
    enum KeywordMode : int32_t
    {
        kKeywordSpot = 0,
        kKeywordDirectional = 1,
        kKeywordDirectionalCookie = 2,
        kKeywordPoint = 3,
        kKeywordPointCookie = 4
    };

    Light(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Recomputes the final colour, the spot cone terms and the attenuation.
    void Precalc();
    void SetupAttenuation();
    void SetColor(const ColorRGBAf& color);
    void GetMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;

    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type) { m_Type = type; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity) { m_Intensity = intensity; }
    float GetRange() const { return m_Range; }
    void SetRange(float range) { m_Range = range; }
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle) { m_SpotAngle = angle; }
    float GetCookieSize() const { return m_CookieSize; }
    Texture* GetCookie() const;
    void SetCookie(Texture* cookie);
    const ShadowSettings& GetShadows() const { return m_Shadows; }
    ShadowSettings& GetShadowsForEditing() { return m_Shadows; }
    int32_t GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int32_t mode) { m_RenderMode = mode; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    bool IsActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool lightmapped) { m_ActuallyLightmapped = lightmapped; }
    int32_t GetLightmapping() const { return m_Lightmapping; }
    void SetLightmapping(int32_t mode) { m_Lightmapping = mode; }
    float GetBounceIntensity() const { return m_BounceIntensity; }
    void SetBounceIntensity(float intensity) { m_BounceIntensity = intensity; }
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool draw);
    Flare* GetFlare() const;
    void SetFlare(Flare* flare);
    // The light's own halo and lens flare: slots held while the light is
    // enabled, active and has the halo flag or a flare, refreshed from its
    // colour, transform and the render settings' strengths.
    void SetupHalo();
    void SetupFlare();
    int32_t GetHaloHandle() const { return m_HaloHandle; }
    int32_t GetFlareHandle() const { return m_FlareHandle; }

    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    int32_t GetAttenuationTextureInstanceID() const { return m_AttenuationTexture; }
    int32_t GetProjectionMode() const { return m_ProjectionMode; }
    int32_t GetKeywordMode() const { return m_KeywordMode; }

    static float CalcQuadFac(float range) { return 25.0f / (range * range); }
    float AttenuateApprox(float distanceSquared) const
    {
        return 1.0f / (1.0f + CalcQuadFac(m_Range) * distanceSquared);
    }
    // x is the squared distance over the squared range; the last fifth fades to zero.
    static float AttenuateNormalized(float x);

    // Shader set-up for the light's passes: the light-type keyword in the
    // shared pass context, the colour (times multiplier) and light texture,
    // and the fixed-function light record at a device slot.
    void SetLightKeyword() const;
    void SetPropsToVendra(float multiplier) const;
    void ComputeGfxLight(GfxVertexLight& out) const;
    void SetupVertexLight(int index, float multiplier);

    int GetFinalShadowResolution() const;
    bool IsValidToRender() const;
    int32_t GetLightmappingForBake() const { return m_Type == kArea ? kLightmappingBaked : m_Lightmapping; }

    ListNode<Light>& GetListNode() { return m_ListNode; }

private:
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);
    static int FindLightColorParam();
    void RefreshWorldTransform();
    // Give the halo or flare slot back, if one is held.
    void ReleaseHalo();
    void ReleaseFlare();

    int32_t m_Type = kPoint;
    ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    ShadowSettings m_Shadows;
    PPtr<Texture> m_Cookie;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    PPtr<Flare> m_Flare;
    int32_t m_RenderMode = 0;
    BitField m_CullingMask = BitField(0xFFFFFFFFu);
    int32_t m_Lightmapping = kLightmappingRealtime;
    float m_BounceIntensity = 1.0f;

    ListNode<Light> m_ListNode;
    Matrix4x4f m_WorldToLocal = Matrix4x4f::identity;
    Vector3f m_WorldPosition;
    ColorRGBAf m_FinalColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    float m_CotanHalfSpotAngle = 3.7320507f;
    float m_InvCosHalfSpotAngle = 1.0352762f;
    int32_t m_AttenuationTexture = 0;
    int32_t m_ProjectionMode = 3;
    int32_t m_KeywordMode = kKeywordDirectional;
    bool m_GfxLightValid = false;
    GfxVertexLight m_CachedGfxLight;
    int32_t m_HaloHandle = 0;    // 0: no halo slot
    int32_t m_FlareHandle = -1;  // -1: no flare slot
};

// The render settings' default spot cookie, installed by them.
using DefaultSpotCookieSource = Texture* (*)();
void SetDefaultSpotCookieSource(DefaultSpotCookieSource source);

void RegisterClass_Light();
