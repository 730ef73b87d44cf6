// The per-scene manager of baked and precomputed lighting (class 157, context
// slot 21): the baked lightmap pairs and the texture identifiers the render
// loops bind for them, the lightmaps mode, the scene's light probes, the GI
// settings, the renderers' GI scene mapping and the realtime GI's CPU share.
// The context's settings answer the render loops' questions through the
// installed lightmap settings interface; every change of what they answer
// counts as a change of the render state (RenderStateVersion.h).
//
// At most 254 baked lightmaps are in use; appending past that keeps the ones
// that fit and logs.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/LightmapSettingsInterface.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/BakedLighting/EnlightenSceneMapping.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class LightProbes;
class Texture2D;

struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lightmap, "m_Lightmap");
        transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
    }
};

struct GISettings
{
    float m_BounceScale = 1.0f;
    // The weight of realtime probe coefficients in every probe read.
    float m_IndirectOutputScale = 1.0f;
    float m_AlbedoBoost = 1.0f;
    float m_TemporalCoherenceThreshold = 1.0f;
    uint32_t m_EnvironmentLightingMode = 0;
    bool m_EnableBakedLightmaps = true;
    bool m_EnableRealtimeLightmaps = true;

    void Reset() { *this = GISettings(); }
    static const char* GetTypeString() { return "GISettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class LightmapSettings final : public LevelGameManager, public ILightmapSettings
{
public:
    static constexpr int32_t kClassID = ClassID_LightmapSettings;
    using Super = LevelGameManager;
    static void RegisterClass();
    static const ObjectTransferRedirects<LightmapSettings> kTransferRedirects;

    static constexpr int kMaxLightmaps = 254;

    LightmapSettings(MemLabelId label, ObjectCreationMode mode);
    // Uninstalls the interface when it is this object's.
    ~LightmapSettings() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Rebuilds the baked table and installs this object's answers unless
    // another settings object holds the context slot (an additively loaded
    // scene's settings, merged and then destroyed).
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}
    void Reset() override;

    // --- Baked lightmaps ---
    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    // For tools and tests; rebuilds the table.
    void SetLightmaps(const dynamic_array<LightmapData>& lightmaps);
    // Appends what fits under the limit (logging when some do not) and
    // rebuilds; appending nothing rebuilds nothing.
    void AppendLightmaps(const dynamic_array<LightmapData>& lightmaps);
    // Resolves every pair; a missing texture binds the built-in black one.
    void Rebuild();
    // The first lightmap decides for all.
    Vector4f GetLightmapDecodeValues() const override;
    Vector4f GetRealtimeLightmapDecodeValues() const override;

    // --- Realtime lightmaps, supplied by the realtime GI runtime ---
    // Copies count triples; 0 empties the table.
    void SetDynamicGILightmapTextures(const RealtimeLightmapTextures* entries, unsigned long count);
    static TextureID GetTextureIDOrBlackFallback(const Texture2D* texture);

    // --- Modes and settings ---
    int GetLightmapsMode() const override { return m_LightmapsMode; }
    void SetLightmapsMode(int mode);
    // 1, or 2 while realtime GI is off; not stored.
    int GetGIMode() const override { return m_GIMode; }
    void SetGIMode(int mode);
    const GISettings& GetGISettings() const { return m_GISettings; }
    GISettings& GetGISettingsMutable() { return m_GISettings; }
    int GetRuntimeCPUUsage() const { return m_RuntimeCPUUsage; }
    void SetRuntimeCPUUsage(int usage) { m_RuntimeCPUUsage = usage; }
    const EnlightenSceneMapping& GetEnlightenSceneMapping() const { return m_EnlightenSceneMapping; }
    EnlightenSceneMapping& GetEnlightenSceneMappingMutable() { return m_EnlightenSceneMapping; }

    // --- Light probes ---
    // Loads the asset on demand; null for an empty reference.
    LightProbes* GetLightProbes() const;
    void SetLightProbes(LightProbes* probes);
    // Both weight realtime coefficients by the GI settings' output scale.
    void GetInterpolatedLightProbeInActiveSpace(const Vector3f& position, int32_t& cell,
                                                SphericalHarmonicsL2& out) const;
    bool GetNonInterpolatedLightProbeInActiveSpace(int32_t probeIndex, SphericalHarmonicsL2& out) const;

    // --- What the render loops ask ---
    int GetLightmapsModeLegacy() const override { return 0; }
    bool GetUseDualLightmapsInForward() const override { return false; }
    bool HasLightProbeTetrahedra() const override;
    bool AreLightProbesBaked() const override;
    bool GetLightProbeCoefficients(BaseRenderer& renderer, const AABB& worldBounds,
                                   SphericalHarmonicsL2& out) override;
    size_t GetLightmapCount() const override { return m_Lightmaps.size(); }
    bool HasLightmapTexture(unsigned index) const override;
    const LightmapTexturePair& GetLightmapTextures(unsigned index) const override;
    const RealtimeLightmapTextures& GetRealtimeLightmapTextures(unsigned index) const override;

private:
    void ThreadedCleanup();
    // Realtime GI stays off: mode 1, baked lightmaps on, realtime off.
    void TurnRealtimeGIOff();

    dynamic_array<LightmapTexturePair> m_LightmapTextures;
    dynamic_array<RealtimeLightmapTextures> m_RealtimeLightmapTextures;
    PPtr<LightProbes> m_LightProbes;
    dynamic_array<LightmapData> m_Lightmaps;
    int32_t m_GIMode = 1;
    int32_t m_LightmapsMode = 1;
    GISettings m_GISettings;
    EnlightenSceneMapping m_EnlightenSceneMapping;
    int32_t m_RuntimeCPUUsage = 25;
};

LightmapSettings& GetLightmapSettings();
LightmapSettings* GetLightmapSettingsPtr();
const GISettings& GetGISettings();
// The scene's light probes: none without lightmap settings in the context.
LightProbes* GetLightProbes();

void RegisterClass_LightmapSettings();
