// A SpeedTree wind description and its small simulation: given a target
// direction and strength, the current wind eases towards them, ten
// oscillation clocks run at speeds that follow the strength, and a table of
// fifteen vectors is filled for the tree shaders. The asset (class 228)
// carries only the settings; running copies are stepped by the SpeedTree
// wind manager. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class SpeedTreeWind
{
public:
    // Curves of ten points, sampled by the effective strength (0..1).
    static constexpr int kCurvePoints = 10;
    static constexpr int kOscillationComponents = 10;
    static constexpr int kShaderTableFloats = 60;
    static constexpr int kOptionCount = 28;
    static constexpr size_t kSettingsBytes = 1376;

    struct SBranchWindLevel
    {
        float m_afDistance[kCurvePoints] = {};
        float m_afDirectionAdherence[kCurvePoints] = {};
        float m_afWhip[kCurvePoints] = {};
        float m_fTurbulence = 0.3f;
        float m_fTwitch = 0.75f;
        float m_fTwitchFreqScale = 0.3f;

        static const char* GetTypeString() { return "SBranchWindLevel"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    struct SWindGroup
    {
        float m_afRippleDistance[kCurvePoints] = {};
        float m_afTumbleFlip[kCurvePoints] = {};
        float m_afTumbleTwist[kCurvePoints] = {};
        float m_afTumbleDirectionAdherence[kCurvePoints] = {};
        float m_afTwitchThrow[kCurvePoints] = {};
        float m_fTwitchSharpness = 20.0f;
        // The roll fields are carried, not used.
        float m_fRollMaxScale = 1.0f;
        float m_fRollMinScale = 1.0f;
        float m_fRollSpeed = 0.3f;
        float m_fRollSeparation = 0.005f;
        float m_fLeewardScalar = 1.0f;

        static const char* GetTypeString() { return "SWindGroup"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    // In the stored order; the rolling and gust fields are carried, not used.
    struct SParams
    {
        float m_fStrengthResponse = 5.0f;
        float m_fDirectionResponse = 2.5f;
        float m_fAnchorOffset = 0.0f;
        float m_fAnchorDistanceScale = 1.0f;
        float m_afOscillation[kOscillationComponents][kCurvePoints] = {};
        float m_fGlobalHeight = 50.0f;
        float m_fGlobalHeightExponent = 2.0f;
        float m_afGlobalDistance[kCurvePoints] = {};
        float m_afGlobalDirectionAdherence[kCurvePoints] = {};
        SBranchWindLevel m_sBranch[2];
        SWindGroup m_sLeaf[2];
        float m_afFrondRippleDistance[kCurvePoints] = {};
        float m_fFrondRippleTile = 10.0f;
        float m_fFrondRippleLightingScalar = 1.0f;
        float m_fRollingNoiseSize = 0.005f;
        float m_fRollingNoiseTwist = 9.0f;
        float m_fRollingNoiseTurbulence = 32.0f;
        float m_fRollingNoisePeriod = 0.4f;
        float m_fRollingNoiseSpeed = 0.05f;
        float m_fRollingBranchFieldMin = 0.5f;
        float m_fRollingBranchLightingAdjust = 0.5f;
        float m_fRollingBranchVerticalOffset = -0.5f;
        float m_fRollingLeafRippleMin = 0.5f;
        float m_fRollingLeafTumbleMin = 0.5f;
        float m_fGustFrequency = 0.0f;
        float m_fGustStrengthMin = 0.5f;
        float m_fGustStrengthMax = 1.0f;
        float m_fGustDurationMin = 1.0f;
        float m_fGustDurationMax = 4.0f;
        float m_fGustRiseScalar = 1.0f;
        float m_fGustFallScalar = 1.0f;

        static const char* GetTypeString() { return "SParams"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    enum Option
    {
        GLOBAL_WIND,
        GLOBAL_PRESERVE_SHAPE,
        BRANCH_SIMPLE_1,
        BRANCH_DIRECTIONAL_1,
        BRANCH_DIRECTIONAL_FROND_1,
        BRANCH_TURBULENCE_1,
        BRANCH_WHIP_1,
        BRANCH_OSC_COMPLEX_1,
        BRANCH_SIMPLE_2,
        BRANCH_DIRECTIONAL_2,
        BRANCH_DIRECTIONAL_FROND_2,
        BRANCH_TURBULENCE_2,
        BRANCH_WHIP_2,
        BRANCH_OSC_COMPLEX_2,
        LEAF_RIPPLE_VERTEX_NORMAL_1,
        LEAF_RIPPLE_COMPUTED_1,
        LEAF_TUMBLE_1,
        LEAF_TWITCH_1,
        LEAF_OCCLUSION_1,
        LEAF_RIPPLE_VERTEX_NORMAL_2,
        LEAF_RIPPLE_COMPUTED_2,
        LEAF_TUMBLE_2,
        LEAF_TWITCH_2,
        LEAF_OCCLUSION_2,
        FROND_RIPPLE_ONE_SIDED,
        FROND_RIPPLE_TWO_SIDED,
        FROND_RIPPLE_ADJUST_LIGHTING,
        ROLLING
    };

    static const char* GetTypeString() { return "SpeedTreeWind"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Sets new targets (x, y, z direction, w strength); a target that
    // changed starts its transition from where the wind is now.
    void SetDirectionAndStrength(const Vector4f& v);
    // One step to `time`; a disabled step writes the still values and leaves
    // the clocks and transitions alone.
    void Advance(bool enabled, double time);
    void ComputeWindAnchor(float out[3]) const;
    const float* GetShaderTable() const { return m_afShaderTable; }
    // The settings alone (the stored bytes); the simulation is untouched.
    void CopySettingsFrom(const SpeedTreeWind& other);
    // Adds the last step's clock increments to a renderer's own clocks.
    void ComputeOscillationTimes(float clocks[kOscillationComponents]) const;
    bool InTransition() const;
    uint32_t ComputeHash() const;
    uint32_t ComputeGlobalWindHash() const;

    float GetCurrentStrength() const { return m_fCurrentStrength; }
    const Vector3f& GetCurrentDirection() const { return m_vCurrentDirection; }
    const Vector3f& GetTargetDirection() const { return m_vTargetDirection; }
    float GetTargetStrength() const { return m_fTargetStrength; }
    const float* GetClocks() const { return m_afClocks; }

    // The settings, in the stored and hashed order.
    SParams m_sParams;
    float m_afBranchWindAnchor[3] = {0.0f, 0.0f, 0.0f};
    float m_fMaxBranchLevel1Length = 0.0f;
    bool m_abOptions[kOptionCount] = {};

private:
    float Curve(const float (&curve)[kCurvePoints]) const;
    float SharpnessTerm(int component, float sharpness) const;
    void FillShaderTable();
    void FillStillValues();

    float m_fCurrentStrength = 0.0f;
    Vector3f m_vCurrentDirection{1.0f, 0.0f, 0.0f};
    double m_dLastTime = -1.0;
    double m_dElapsed = 0.0;
    float m_fTargetStrength = 0.0f;
    double m_dStrengthStart = 0.0;
    double m_dStrengthEnd = 0.0;
    float m_fStrengthAtStart = 0.0f;
    Vector3f m_vTargetDirection{1.0f, 0.0f, 0.0f};
    Vector3f m_vMiddleDirection{1.0f, 0.0f, 0.0f};
    double m_dDirectionStart = 0.0;
    double m_dDirectionEnd = 0.0;
    Vector3f m_vDirectionAtStart{1.0f, 0.0f, 0.0f};
    float m_fEffectiveStrength = 0.0f;
    float m_afClockIncrements[kOscillationComponents] = {};
    float m_afClocks[kOscillationComponents] = {};
    float m_afShaderTable[kShaderTableFloats] = {};
};

class SpeedTreeWindAsset final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_SpeedTreeWindAsset;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<SpeedTreeWindAsset>("SpeedTreeWindAsset", false); }
    static const ObjectTransferRedirects<SpeedTreeWindAsset> kTransferRedirects;

    SpeedTreeWindAsset(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The settings hash, recomputed (with the global-wind hash) once after
    // each change of the data.
    uint32_t ComputeHash()
    {
        if (m_HashesOutOfDate)
            RecomputeHashes();
        return m_Hash;
    }
    uint32_t GetGlobalWindHash()
    {
        ComputeHash();
        return m_GlobalWindHash;
    }
    // Whoever edits m_Wind in place says so.
    void SetHashesOutOfDate() { m_HashesOutOfDate = true; }

    SpeedTreeWind m_Wind;

private:
    void RecomputeHashes();
    uint32_t m_Hash = 0;
    uint32_t m_GlobalWindHash = 0;
    bool m_HashesOutOfDate = true;
};

void RegisterClass_SpeedTreeWindAsset();
