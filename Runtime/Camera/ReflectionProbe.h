// A reflection probe (class 215): a cube map of its surroundings that nearby
// renderers sample for specular reflections, taken from a baked or a custom
// texture, or rendered at run time from the probe's position (realtime).
// While enabled and active it is in the probe manager's list (ReflectionProbes.h),
// which picks the probes of each renderer and runs the realtime renders.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/BitField.h"

class ProbeRenderer;
class RenderTexture;
class Texture;

class ReflectionProbe final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_ReflectionProbe;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<ReflectionProbe> kTransferRedirects;

    enum Type : int32_t
    {
        kCube = 0,
        kQuad = 1,
    };
    enum Mode : int32_t
    {
        kBaked = 0,
        kRealtime = 1,
        kCustom = 2,
    };
    enum RefreshMode : int32_t
    {
        kOnAwake = 0,
        kEveryFrame = 1,
        kViaScripting = 2,
    };
    // How a realtime render spreads over frames.
    enum TimeSlicingMode : int32_t
    {
        kAllFacesAtOnce = 0,
        kIndividualFaces = 1,
        kNoTimeSlicing = 2,
    };

    ReflectionProbe(MemLabelId label, ObjectCreationMode mode);
    ~ReflectionProbe() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void CheckConsistency() override;
    // Schedules a full render unless refreshed on request only; a realtime
    // HDR probe on a device without HDR render textures loses its HDR.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The baked or custom texture; a realtime probe's own texture once it
    // holds a result, else the built-in black cube map.
    PPtr<Texture> GetTexture() const;
    // A realtime registered probe: a full render at the next manager update.
    void SetProbeDirty();
    // Queues the render's steps by the slicing mode, unless one is pending.
    void ScheduleRender(TimeSlicingMode mode);
    // Drops the realtime texture and the borrowed renderer; the lookup entry
    // falls back to what GetTexture gives now.
    void ClearRenderTextures();
    // Copies the renderer's finished result into the probe's own texture.
    void UseRendererResult(ProbeRenderer* renderer);

    // The influence box: centred at the position plus the offset, neither
    // rotated nor scaled with the transform.
    Vector3f GetGlobalCenter() const;
    Vector3f GetGlobalExtents() const;

    // --- Settings ---
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetMode() const { return m_Mode; }
    void SetMode(int mode) { m_Mode = mode; }
    int GetRefreshMode() const { return m_RefreshMode; }
    void SetRefreshMode(int mode) { m_RefreshMode = mode; }
    int GetTimeSlicingMode() const { return m_TimeSlicingMode; }
    void SetTimeSlicingMode(int mode) { m_TimeSlicingMode = mode; }
    int GetResolution() const { return m_Resolution; }
    void SetResolution(int resolution) { m_Resolution = resolution; }
    int GetImportance() const { return m_Importance; }
    void SetImportance(int importance) { m_Importance = importance; }
    const Vector3f& GetBoxSize() const { return m_BoxSize; }
    void SetBoxSize(const Vector3f& size) { m_BoxSize = size; }
    const Vector3f& GetBoxOffset() const { return m_BoxOffset; }
    void SetBoxOffset(const Vector3f& offset) { m_BoxOffset = offset; }
    float GetNearClip() const { return m_NearClip; }
    void SetNearClip(float value) { m_NearClip = value; }
    float GetFarClip() const { return m_FarClip; }
    void SetFarClip(float value) { m_FarClip = value; }
    float GetShadowDistance() const { return m_ShadowDistance; }
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    float GetIntensityMultiplier() const { return m_IntensityMultiplier; }
    void SetIntensityMultiplier(float intensity) { m_IntensityMultiplier = intensity; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetBoxProjection() const { return m_BoxProjection; }
    void SetBoxProjection(bool on) { m_BoxProjection = on; }
    bool GetUseOcclusionCulling() const { return m_UseOcclusionCulling; }
    const PPtr<Texture>& GetBakedTexture() const { return m_BakedTexture; }
    void SetBakedTexture(const PPtr<Texture>& texture) { m_BakedTexture = texture; }
    const PPtr<Texture>& GetCustomBakedTexture() const { return m_CustomBakedTexture; }
    void SetCustomBakedTexture(const PPtr<Texture>& texture) { m_CustomBakedTexture = texture; }

    // --- Run-time state the manager keeps ---
    bool IsRenderPending() const { return m_RenderPending; }
    void SetRenderPending(bool pending) { m_RenderPending = pending; }
    // The entry in this frame's lookup data; −1 while outside it.
    int GetLookupIndex() const { return m_LookupIndex; }
    void SetLookupIndex(int index) { m_LookupIndex = index; }
    ProbeRenderer* GetRenderer() const { return m_Renderer; }
    void SetRenderer(ProbeRenderer* renderer) { m_Renderer = renderer; }
    RenderTexture* GetRealtimeTexture() const { return m_RealtimeTexture; }
    bool HasRealtimeResult() const { return m_HasRealtimeResult; }

private:
    int32_t m_Type = kCube;
    int32_t m_Mode = kBaked;
    int32_t m_RefreshMode = kOnAwake;
    int32_t m_TimeSlicingMode = kAllFacesAtOnce;
    int32_t m_Resolution = 128;
    int32_t m_UpdateFrequency = 0;
    int32_t m_Importance = 1;
    Vector3f m_BoxSize = Vector3f(10.0f, 10.0f, 10.0f);
    Vector3f m_BoxOffset = Vector3f(0.0f, 0.0f, 0.0f);
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_ShadowDistance = 100.0f;
    uint32_t m_ClearFlags = 1;
    ColorRGBAf m_BackGroundColor;
    BitField m_CullingMask;
    float m_IntensityMultiplier = 1.0f;
    bool m_HDR = true;
    bool m_BoxProjection = false;
    bool m_RenderDynamicObjects = false;
    bool m_UseOcclusionCulling = true;
    PPtr<Texture> m_CustomBakedTexture;
    PPtr<Texture> m_BakedTexture;

    bool m_RenderPending = false;
    int m_LookupIndex = -1;
    RenderTexture* m_RealtimeTexture = nullptr;
    ProbeRenderer* m_Renderer = nullptr;
    bool m_HasRealtimeResult = false;
};

void RegisterClass_ReflectionProbe();
