// The quality levels (class 47): named sets of rendering limits, the current
// one chosen by the project or the player's preference, pushed into textures
// and the level-of-detail settings when applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Vector3.h"

struct QualitySetting
{
    std::string name;
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    float shadowCascade2Split = 1.0f / 3.0f;
    Vector3f shadowCascade4Split = Vector3f(1.0f / 15.0f, 0.2f, 7.0f / 15.0f);
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    int32_t vSyncCount = 0;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class QualitySettings final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_QualitySettings;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<QualitySettings> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<QualitySettings>("QualitySettings", false); }

    enum ShadowQuality : int32_t
    {
        kShadowsDisable = 0,
        kShadowsHardOnly = 1,
        kShadowsAll = 2
    };
    // The render option a pass may require: soft vegetation.
    static constexpr uint32_t kRenderOptionSoftVegetation = 1;

    QualitySettings(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // Pushes the current level into textures and the level-of-detail settings;
    // with applyExpensive, previous names an existing level and a change of
    // anti-aliasing or vertical sync rebuilds the rendering surface.
    void ApplySettings(int previous, bool applyExpensive);
    void ApplyExpensiveSettings();

    const QualitySetting& GetCurrent() const { return m_QualitySettings[static_cast<size_t>(m_CurrentQuality)]; }
    int GetCurrentIndex() const { return m_CurrentQuality; }
    void SetCurrentIndex(int index, bool applyExpensive);
    const std::vector<QualitySetting>& GetQualitySettings() const { return m_QualitySettings; }
    std::vector<QualitySetting>& GetQualitySettingsForEditing() { return m_QualitySettings; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int level) { m_StrippedMaximumLODLevel = level; }

    float GetShadowDistanceForRendering() const { return GetCurrent().shadowDistance; }
    void SetShadowDistance(float distance);
    void SetShadowDistanceTemporarily(float distance) { SetShadowDistance(distance); }
    uint32_t GetCurrentRenderOptions() const { return GetCurrent().softVegetation ? kRenderOptionSoftVegetation : 0u; }

    // What the last ApplySettings pushed into the level-of-detail manager.
    float GetAppliedLODBias() const { return m_AppliedLODBias; }
    int GetAppliedMaximumLODLevel() const { return m_AppliedMaximumLODLevel; }

    static const char* const kPreferenceKey;

private:
    std::vector<QualitySetting> m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel = 0;
    int32_t m_CurrentQuality = 0;
    float m_AppliedLODBias = 1.0f;
    int32_t m_AppliedMaximumLODLevel = 0;
};

// The six default levels, "Fastest" to "Fantastic".
std::vector<QualitySetting> MakeDefaultQualityLevels();

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();

void RegisterClass_QualitySettings();
