/*
 * Eases a wind direction and strength towards their targets and turns the result into a table of
 * shader constants. SetDirectionAndStrength stamps a transition with the time of the last step;
 * Advance then moves along it, derives the clamped effective strength, runs the clocks and fills
 * the table, in that order, since the later stages read what the earlier ones produced. Curve is
 * the shared link, sampling the ten-point settings at the effective strength. The Transfer
 * templates stream the settings alone, and the hashes cover those settings or a subset of them, so
 * running state enters neither.
 */
#include "Runtime/Terrain/SpeedTreeWind.h"

#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Utilities/CRC.h"

namespace
{
// Every element of a curve is a field of its own, named by its index.
#define LUDRA_TEN_NAMES(prefix)                                                                                     \
    {                                                                                                              \
        prefix "_0", prefix "_1", prefix "_2", prefix "_3", prefix "_4", prefix "_5", prefix "_6", prefix "_7", \
            prefix "_8", prefix "_9"                                                                               \
    }
using CurveNames = const char* const[SpeedTreeWind::kCurvePoints];

// Row k names the curve m_afOscillation[k], so element [3][7] is streamed as Oscillation3_7.
CurveNames kOscillationNames[SpeedTreeWind::kOscillationComponents] = {
    LUDRA_TEN_NAMES("Oscillation0"), LUDRA_TEN_NAMES("Oscillation1"), LUDRA_TEN_NAMES("Oscillation2"),
    LUDRA_TEN_NAMES("Oscillation3"), LUDRA_TEN_NAMES("Oscillation4"), LUDRA_TEN_NAMES("Oscillation5"),
    LUDRA_TEN_NAMES("Oscillation6"), LUDRA_TEN_NAMES("Oscillation7"), LUDRA_TEN_NAMES("Oscillation8"),
    LUDRA_TEN_NAMES("Oscillation9")};
CurveNames kGlobalDistanceNames = LUDRA_TEN_NAMES("m_afGlobalDistance");
CurveNames kGlobalAdherenceNames = LUDRA_TEN_NAMES("m_afGlobalDirectionAdherence");
CurveNames kDistanceNames = LUDRA_TEN_NAMES("m_afDistance");
CurveNames kDirectionAdherenceNames = LUDRA_TEN_NAMES("m_afDirectionAdherence");
CurveNames kWhipNames = LUDRA_TEN_NAMES("m_afWhip");
CurveNames kRippleDistanceNames = LUDRA_TEN_NAMES("m_afRippleDistance");
CurveNames kTumbleFlipNames = LUDRA_TEN_NAMES("m_afTumbleFlip");
CurveNames kTumbleTwistNames = LUDRA_TEN_NAMES("m_afTumbleTwist");
CurveNames kTumbleAdherenceNames = LUDRA_TEN_NAMES("m_afTumbleDirectionAdherence");
CurveNames kTwitchThrowNames = LUDRA_TEN_NAMES("m_afTwitchThrow");
CurveNames kFrondRippleNames = LUDRA_TEN_NAMES("m_afFrondRippleDistance");
#undef LUDRA_TEN_NAMES

// Indexed by the Option enum: Transfer pairs m_abOptions[i] with entry i, so an option added or
// moved in the enum must be added or moved here too, or flags would be streamed under each other's
// names.
const char* const kOptionNames[SpeedTreeWind::kOptionCount] = {
    "GLOBAL_WIND",
    "GLOBAL_PRESERVE_SHAPE",
    "BRANCH_SIMPLE_1",
    "BRANCH_DIRECTIONAL_1",
    "BRANCH_DIRECTIONAL_FROND_1",
    "BRANCH_TURBULENCE_1",
    "BRANCH_WHIP_1",
    "BRANCH_OSC_COMPLEX_1",
    "BRANCH_SIMPLE_2",
    "BRANCH_DIRECTIONAL_2",
    "BRANCH_DIRECTIONAL_FROND_2",
    "BRANCH_TURBULENCE_2",
    "BRANCH_WHIP_2",
    "BRANCH_OSC_COMPLEX_2",
    "LEAF_RIPPLE_VERTEX_NORMAL_1",
    "LEAF_RIPPLE_COMPUTED_1",
    "LEAF_TUMBLE_1",
    "LEAF_TWITCH_1",
    "LEAF_OCCLUSION_1",
    "LEAF_RIPPLE_VERTEX_NORMAL_2",
    "LEAF_RIPPLE_COMPUTED_2",
    "LEAF_TUMBLE_2",
    "LEAF_TWITCH_2",
    "LEAF_OCCLUSION_2",
    "FROND_RIPPLE_ONE_SIDED",
    "FROND_RIPPLE_TWO_SIDED",
    "FROND_RIPPLE_ADJUST_LIGHTING",
    "ROLLING",
};

// Both arrays are references with the length in their type, so a curve or name table of another
// size does not compile.
template <class TransferFunction>
void TransferCurve(TransferFunction& transfer, float (&curve)[SpeedTreeWind::kCurvePoints], CurveNames& names)
{
    for (int i = 0; i < SpeedTreeWind::kCurvePoints; ++i)
        transfer.Transfer(curve[i], names[i]);
}

// Transition progress in 0..1; an empty interval is complete.
float Progress(double time, double start, double end)
{
    // Both ends start out as 0, so a wind that never had a new target counts as settled; the test
    // also keeps the division below from dividing by zero.
    if (end == start)
        return 1.0f;
    const float p = float((time - start) / (end - start));
    // The negated comparison sends NaN to 0 along with every time at or before the start.
    if (!(p > 0.0f))
        return 0.0f;
    return p < 1.0f ? p : 1.0f;
}

// The zero case does occur: the midpoint of two exactly opposite directions has no length, and
// dividing by it would spread NaN into the table.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f::zero;
}

// The components of each table vector that a step writes (bit i = component i).
constexpr uint8_t kWrittenComponents[15] = {0xF, 0xF, 0xF, 0xF, 0x3, 0xF, 0x7, 0x3,
                                            0x7, 0xF, 0x7, 0x7, 0xF, 0x7, 0xF};
}  // namespace

template <class TransferFunction>
void SpeedTreeWind::SBranchWindLevel::Transfer(TransferFunction& transfer)
{
    TransferCurve(transfer, m_afDistance, kDistanceNames);
    TransferCurve(transfer, m_afDirectionAdherence, kDirectionAdherenceNames);
    TransferCurve(transfer, m_afWhip, kWhipNames);
    transfer.Transfer(m_fTurbulence, "m_fTurbulence");
    transfer.Transfer(m_fTwitch, "m_fTwitch");
    transfer.Transfer(m_fTwitchFreqScale, "m_fTwitchFreqScale");
}

template <class TransferFunction>
void SpeedTreeWind::SWindGroup::Transfer(TransferFunction& transfer)
{
    TransferCurve(transfer, m_afRippleDistance, kRippleDistanceNames);
    TransferCurve(transfer, m_afTumbleFlip, kTumbleFlipNames);
    TransferCurve(transfer, m_afTumbleTwist, kTumbleTwistNames);
    TransferCurve(transfer, m_afTumbleDirectionAdherence, kTumbleAdherenceNames);
    TransferCurve(transfer, m_afTwitchThrow, kTwitchThrowNames);
    transfer.Transfer(m_fTwitchSharpness, "m_fTwitchSharpness");
    transfer.Transfer(m_fRollMaxScale, "m_fRollMaxScale");
    transfer.Transfer(m_fRollMinScale, "m_fRollMinScale");
    transfer.Transfer(m_fRollSpeed, "m_fRollSpeed");
    transfer.Transfer(m_fRollSeparation, "m_fRollSeparation");
    transfer.Transfer(m_fLeewardScalar, "m_fLeewardScalar");
}

template <class TransferFunction>
void SpeedTreeWind::SParams::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_fStrengthResponse, "m_fStrengthResponse");
    transfer.Transfer(m_fDirectionResponse, "m_fDirectionResponse");
    transfer.Transfer(m_fAnchorOffset, "m_fAnchorOffset");
    transfer.Transfer(m_fAnchorDistanceScale, "m_fAnchorDistanceScale");
    for (int k = 0; k < kOscillationComponents; ++k)
        TransferCurve(transfer, m_afOscillation[k], kOscillationNames[k]);
    transfer.Transfer(m_fGlobalHeight, "m_fGlobalHeight");
    transfer.Transfer(m_fGlobalHeightExponent, "m_fGlobalHeightExponent");
    TransferCurve(transfer, m_afGlobalDistance, kGlobalDistanceNames);
    TransferCurve(transfer, m_afGlobalDirectionAdherence, kGlobalAdherenceNames);
    // Both branch levels, like both leaf groups, stream the same field names; the parent name
    // given here is what tells them apart.
    transfer.Transfer(m_sBranch[0], "BranchLevel1");
    transfer.Transfer(m_sBranch[1], "BranchLevel2");
    transfer.Transfer(m_sLeaf[0], "LeafGroup1");
    transfer.Transfer(m_sLeaf[1], "LeafGroup2");
    TransferCurve(transfer, m_afFrondRippleDistance, kFrondRippleNames);
    transfer.Transfer(m_fFrondRippleTile, "m_fFrondRippleTile");
    transfer.Transfer(m_fFrondRippleLightingScalar, "m_fFrondRippleLightingScalar");
    transfer.Transfer(m_fRollingNoiseSize, "m_fRollingNoiseSize");
    transfer.Transfer(m_fRollingNoiseTwist, "m_fRollingNoiseTwist");
    transfer.Transfer(m_fRollingNoiseTurbulence, "m_fRollingNoiseTurbulence");
    transfer.Transfer(m_fRollingNoisePeriod, "m_fRollingNoisePeriod");
    transfer.Transfer(m_fRollingNoiseSpeed, "m_fRollingNoiseSpeed");
    transfer.Transfer(m_fRollingBranchFieldMin, "m_fRollingBranchFieldMin");
    transfer.Transfer(m_fRollingBranchLightingAdjust, "m_fRollingBranchLightingAdjust");
    transfer.Transfer(m_fRollingBranchVerticalOffset, "m_fRollingBranchVerticalOffset");
    transfer.Transfer(m_fRollingLeafRippleMin, "m_fRollingLeafRippleMin");
    transfer.Transfer(m_fRollingLeafTumbleMin, "m_fRollingLeafTumbleMin");
    transfer.Transfer(m_fGustFrequency, "m_fGustFrequency");
    transfer.Transfer(m_fGustStrengthMin, "m_fGustStrengthMin");
    transfer.Transfer(m_fGustStrengthMax, "m_fGustStrengthMax");
    transfer.Transfer(m_fGustDurationMin, "m_fGustDurationMin");
    transfer.Transfer(m_fGustDurationMax, "m_fGustDurationMax");
    transfer.Transfer(m_fGustRiseScalar, "m_fGustRiseScalar");
    transfer.Transfer(m_fGustFallScalar, "m_fGustFallScalar");
}

template <class TransferFunction>
void SpeedTreeWind::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_sParams, "m_sParams");
    transfer.Transfer(m_afBranchWindAnchor[0], "BranchWindAnchor0");
    transfer.Transfer(m_afBranchWindAnchor[1], "BranchWindAnchor1");
    transfer.Transfer(m_afBranchWindAnchor[2], "BranchWindAnchor2");
    transfer.Transfer(m_fMaxBranchLevel1Length, "m_fMaxBranchLevel1Length");
    for (int i = 0; i < kOptionCount; ++i)
        transfer.Transfer(m_abOptions[i], kOptionNames[i]);
}

// The settings record also streams on its own (the tests check its size):
// an optimised build inlines the asset's use and emits no copy to link to.
template void SpeedTreeWind::Transfer(StreamedBinaryWrite<false>&);

// The count is 4 response and anchor values, 100 oscillation points, 2 + 20 global values, 2 x 33
// for the branch levels, 2 x 56 for the leaf groups, 10 frond points and 19 trailing scalars.
// ComputeHash reads the struct as raw bytes, so padding or a new field has to be noticed here.
static_assert(sizeof(SpeedTreeWind::SParams) == 333 * sizeof(float), "the parameters hash as 333 packed floats");

// Samples a curve linearly at the effective strength, with the ten points spread evenly over 0 to
// 1. Strength 0.5 gives f = 4.5, so the result is the mean of points 4 and 5. Strength 1 gives f =
// 9 and takes the first branch, which returns the last point without reading curve[10].
float SpeedTreeWind::Curve(const float (&curve)[kCurvePoints]) const
{
    const float f = m_fEffectiveStrength * 9.0f;
    int lo = int(f);
    int hi;
    float fraction;
    if (lo > 8)
    {
        lo = hi = 9;
        fraction = 0.0f;
    }
    else if (lo < 0)
    {
        lo = hi = 0;
        fraction = 0.0f;
    }
    else
    {
        hi = lo + 1;
        fraction = f - float(lo);
    }
    return curve[lo] * (1.0f - fraction) + curve[hi] * fraction;
}

// Scales the sharpness by the inverse of the oscillation's current speed: a speed of 2 and a
// sharpness of 20 give 0.5 * 20 * 10 = 100. A speed of practically zero yields 0 instead of a huge
// or infinite value.
float SpeedTreeWind::SharpnessTerm(int component, float sharpness) const
{
    const float v = Curve(m_sParams.m_afOscillation[component]);
    if (v < 1.1920929e-7f)
        return 0.0f;
    return (1.0f / v) * sharpness * 10.0f;
}

// Transitions start at the time of the last Advance, not at a time passed in; until the first step
// that is -1. A repeated target changes nothing, so calling this every frame does not restart a
// running transition. Direction and strength are timed independently.
void SpeedTreeWind::SetDirectionAndStrength(const Vector4f& v)
{
    const double now = m_dLastTime;
    const Vector3f direction = v.xyz();
    if (direction != m_vTargetDirection)
    {
        m_vTargetDirection = direction;
        // For unit vectors t is 0 when the directions agree, 0.5 at a right angle and 1 when they
        // are opposite.
        const float t = 1.0f - (Dot(m_vCurrentDirection, direction) + 1.0f) * 0.5f;
        // Blending by way of this midpoint turns the wind through the angle between both
        // directions. For exact opposites it is zero, and the normalising in Advance then holds
        // the old direction through the first half and shows the new one in the second.
        m_vMiddleDirection = NormalizedOrZero((m_vCurrentDirection + direction) * 0.5f);
        const float response = m_sParams.m_fDirectionResponse;
        m_dDirectionStart = now;
        // The duration is response * (1 + t) / 2, so even a tiny turn takes half the response
        // time. With a response of 2.5, a right angle takes 1.25 + 0.625 = 1.875.
        m_dDirectionEnd = now + double(response * t + response * 0.5f * (1.0f - t));
        m_vDirectionAtStart = m_vCurrentDirection;
    }
    if (v.w != m_fTargetStrength)
    {
        // Same timing rule as for the direction, with the size of the change in place of the
        // angle: a response of 5 and a change from 0 to 0.4 take 2 + 1.5 = 3.5.
        const float d = std::fabs(v.w - m_fCurrentStrength);
        const float response = m_sParams.m_fStrengthResponse;
        m_dStrengthStart = now;
        m_dStrengthEnd = now + double(response * d + response * 0.5f * (1.0f - d));
        m_fStrengthAtStart = m_fCurrentStrength;
        m_fTargetStrength = v.w;
    }
}

void SpeedTreeWind::Advance(bool enabled, double time)
{
    // The value -1 marks a wind that was never stepped, whose first step must not count all the
    // time up to now. The last time is updated in disabled steps too, so the clocks do not leap
    // when the wind is enabled again. Transitions compare absolute times, so time spent disabled
    // still counts towards them.
    m_dElapsed = m_dLastTime == -1.0 ? 0.0 : time - m_dLastTime;
    m_dLastTime = time;
    if (!enabled)
    {
        FillStillValues();
        return;
    }

    // Half linear, half smoothstep, through the middle direction.
    float p = Progress(time, m_dDirectionStart, m_dDirectionEnd);
    // At p = 0.25 the smoothstep is 0.15625 and q is 0.203125, which weights the start direction
    // by 0.59375 and the middle one by 0.40625.
    float q = 0.5f * p + 0.5f * p * p * (3.0f - 2.0f * p);
    if (q < 0.5f)
        m_vCurrentDirection = m_vDirectionAtStart * (1.0f - 2.0f * q) + m_vMiddleDirection * (2.0f * q);
    else
    {
        // Stretches the second half of q to 0..1; both branches meet at the middle direction when
        // q is 0.5.
        const float u = 2.0f * q - 1.0f;
        m_vCurrentDirection = m_vMiddleDirection * (1.0f - u) + m_vTargetDirection * u;
    }
    // A straight blend between two unit vectors is shorter than 1, so its length is restored after
    // each step.
    m_vCurrentDirection = NormalizedOrZero(m_vCurrentDirection);

    // An empty strength interval (a response of 0) completes at once, as the
    // direction's does, instead of holding the strength where it was.
    p = Progress(time, m_dStrengthStart, m_dStrengthEnd);
    q = p * p * (3.0f - 2.0f * p);
    m_fCurrentStrength = m_fStrengthAtStart * (1.0f - q) + m_fTargetStrength * q;

    // Only the effective strength is clamped; the current strength keeps the target's scale, so
    // InTransition can still see it arrive at a target above 1. NaN fails the test and counts as
    // no wind.
    if (!(m_fCurrentStrength > 0.0f))
        m_fEffectiveStrength = 0.0f;
    else
        m_fEffectiveStrength = m_fCurrentStrength > 1.0f ? 1.0f : m_fCurrentStrength;

    // Each curve gives a speed, and the clocks add up speed times elapsed time: 0.02 at speed 5
    // adds 0.1. Multiplying the total time by the speed instead would make the phase jump whenever
    // the strength changes. The increments are kept for ComputeOscillationTimes.
    for (int k = 0; k < kOscillationComponents; ++k)
    {
        m_afClockIncrements[k] = float(m_dElapsed * double(Curve(m_sParams.m_afOscillation[k])));
        m_afClocks[k] += m_afClockIncrements[k];
    }
    FillShaderTable();
}

void SpeedTreeWind::ComputeWindAnchor(float out[3]) const
{
    // The offset is added before normalising, so it tilts the direction up or down without
    // changing how far the anchor is moved.
    const Vector3f v(m_vCurrentDirection.x, m_vCurrentDirection.y + m_sParams.m_fAnchorOffset,
                     m_vCurrentDirection.z);
    const Vector3f n = NormalizedOrZero(v);
    const float scale = m_fMaxBranchLevel1Length * m_sParams.m_fAnchorDistanceScale;
    for (int i = 0; i < 3; ++i)
        out[i] = m_afBranchWindAnchor[i] + n[i] * scale;
}

// Writes the table from the current direction, effective strength and clocks, so those must
// already belong to this step. A global height of 0 is stored as an inverse of 1 to avoid the
// division; 50 is stored as 0.02. Branch adherence is multiplied by the maximum branch length only
// when that level's directional option is on. The components written here must agree with
// kWrittenComponents, which FillStillValues relies on.
void SpeedTreeWind::FillShaderTable()
{
    const SParams& s = m_sParams;
    const SBranchWindLevel& b1 = s.m_sBranch[0];
    const SBranchWindLevel& b2 = s.m_sBranch[1];
    const SWindGroup& l1 = s.m_sLeaf[0];
    const SWindGroup& l2 = s.m_sLeaf[1];
    float* t = m_afShaderTable;
    // Vector 14, component 3 lands in element 59, the last of the 60 floats.
    auto set = [t](int vector, int component, float value) { t[vector * 4 + component] = value; };

    set(0, 0, m_vCurrentDirection.x);
    set(0, 1, m_vCurrentDirection.y);
    set(0, 2, m_vCurrentDirection.z);
    set(0, 3, m_fEffectiveStrength);

    set(1, 0, m_afClocks[0]);
    set(1, 1, Curve(s.m_afGlobalDistance));
    set(1, 2, s.m_fGlobalHeight == 0.0f ? 1.0f : 1.0f / s.m_fGlobalHeight);
    set(1, 3, s.m_fGlobalHeightExponent);

    set(2, 0, m_afClocks[1]);
    set(2, 1, Curve(b1.m_afDistance));
    set(2, 2, m_afClocks[2]);
    set(2, 3, Curve(b2.m_afDistance));

    set(3, 0, b1.m_fTwitch);
    set(3, 1, b1.m_fTwitchFreqScale);
    set(3, 2, b2.m_fTwitch);
    set(3, 3, b2.m_fTwitchFreqScale);

    set(4, 0, Curve(b1.m_afWhip));
    set(4, 1, Curve(b2.m_afWhip));

    float anchor[3];
    ComputeWindAnchor(anchor);
    const Vector3f a(anchor[0], anchor[1], anchor[2]);
    const float length = Magnitude(a);
    // The anchor is stored as a unit direction in xyz with its length in w, and a zero anchor is
    // kept out of the division.
    const Vector4f anchorVector = length != 0.0f ? Vector4f(a / length, length) : Vector4f();
    for (int i = 0; i < 4; ++i)
        set(5, i, anchorVector[i]);

    set(6, 0, Curve(s.m_afGlobalDirectionAdherence));
    set(6, 1, Curve(b1.m_afDirectionAdherence) * (m_abOptions[BRANCH_DIRECTIONAL_1] ? m_fMaxBranchLevel1Length : 1.0f));
    set(6, 2, Curve(b2.m_afDirectionAdherence) * (m_abOptions[BRANCH_DIRECTIONAL_2] ? m_fMaxBranchLevel1Length : 1.0f));

    set(7, 0, b1.m_fTurbulence);
    set(7, 1, b2.m_fTurbulence);

    // Both leaf groups: ripple, tumble and twitch vectors with clocks of their own.
    auto leafGroup = [&](int first, const SWindGroup& group, int firstClock) {
        set(first, 0, m_afClocks[firstClock]);
        set(first, 1, Curve(group.m_afRippleDistance));
        set(first, 2, group.m_fLeewardScalar);
        set(first + 1, 0, m_afClocks[firstClock + 1]);
        set(first + 1, 1, Curve(group.m_afTumbleFlip));
        set(first + 1, 2, Curve(group.m_afTumbleTwist));
        set(first + 1, 3, Curve(group.m_afTumbleDirectionAdherence));
        set(first + 2, 0, Curve(group.m_afTwitchThrow));
        set(first + 2, 1, SharpnessTerm(firstClock + 2, group.m_fTwitchSharpness));
        set(first + 2, 2, m_afClocks[firstClock + 2]);
    };
    // The first group fills vectors 8 to 10 from clocks 3 to 5, the second vectors 11 to 13 from
    // clocks 6 to 8. Clock 0 belongs to the global motion, 1 and 2 to the branch levels and 9 to
    // the fronds. The sharpness term uses the same oscillation as the clock stored beside it.
    leafGroup(8, l1, 3);
    leafGroup(11, l2, 6);

    set(14, 0, m_afClocks[9]);
    set(14, 1, Curve(s.m_afFrondRippleDistance));
    set(14, 2, s.m_fFrondRippleTile);
    set(14, 3, s.m_fFrondRippleLightingScalar);
}

// A calm, upright tree: every component a step writes is 0 but for the
// wind along x, the global height terms and the ripple and frond defaults;
// the anchor's length keeps its last value.
void SpeedTreeWind::FillStillValues()
{
    // Clears by mask: vector 8 has mask 0x7, so its components 0 to 2 are zeroed and component 3
    // is left alone.
    for (int vector = 0; vector < 15; ++vector)
        for (int component = 0; component < 4; ++component)
            if ((kWrittenComponents[vector] >> component & 1) != 0 && !(vector == 5 && component == 3))
                m_afShaderTable[vector * 4 + component] = 0.0f;
    // The ones have to follow the clearing loop, which also covers these elements.
    m_afShaderTable[0] = 1.0f;
    m_afShaderTable[1 * 4 + 2] = 1.0f;
    m_afShaderTable[1 * 4 + 3] = 1.0f;
    m_afShaderTable[8 * 4 + 2] = 1.0f;
    m_afShaderTable[11 * 4 + 2] = 1.0f;
    m_afShaderTable[14 * 4 + 3] = 1.0f;
}

// Copies field by field because assigning the whole object would also overwrite the targets,
// transitions and clocks of a running copy. A new setting has to be added here as well as to
// Transfer and ComputeHash.
void SpeedTreeWind::CopySettingsFrom(const SpeedTreeWind& other)
{
    m_sParams = other.m_sParams;
    for (int i = 0; i < 3; ++i)
        m_afBranchWindAnchor[i] = other.m_afBranchWindAnchor[i];
    m_fMaxBranchLevel1Length = other.m_fMaxBranchLevel1Length;
    for (int i = 0; i < kOptionCount; ++i)
        m_abOptions[i] = other.m_abOptions[i];
}

void SpeedTreeWind::ComputeOscillationTimes(float clocks[kOscillationComponents]) const
{
    // Four lanes at a time, every increment and clock read before the first
    // store. Element by element, each store could (to the compiler) change
    // the next increment, and the processor stalls a load behind a store
    // when the two arrays happen to share their low address bits: a thousand
    // trees a frame took 4.5 or 7.6 ns each depending on where the build
    // placed them.
    using Lanes = float __attribute__((vector_size(16)));
    static_assert(kOscillationComponents == 10, "two sets of four lanes and two");
    // The two sets of lanes hold elements 0 to 7, 32 bytes in each array; elements 8 and 9 are
    // added as scalars. Copying with memcpy asks no particular alignment of the caller's array.
    Lanes increments[2], times[2];
    std::memcpy(increments, m_afClockIncrements, sizeof(increments));
    std::memcpy(times, clocks, sizeof(times));
    // Each call adds the increments again, so a renderer's clocks should be advanced once per
    // step. A disabled Advance leaves the increments as they were, and a call after one adds the
    // earlier step's values a second time.
    const float tail0 = clocks[8] + m_afClockIncrements[8];
    const float tail1 = clocks[9] + m_afClockIncrements[9];
    times[0] += increments[0];
    times[1] += increments[1];
    std::memcpy(clocks, times, sizeof(times));
    clocks[8] = tail0;
    clocks[9] = tail1;
}

// Compares the normalised current direction with the target as it was given, so a target needs
// unit length, or zero, to count as reached. The strength lands exactly on its target once the
// progress is 1.
bool SpeedTreeWind::InTransition() const
{
    return m_vCurrentDirection != m_vTargetDirection || m_fCurrentStrength != m_fTargetStrength;
}

// Hashes 1332 bytes of parameters, 12 of anchor, 4 of branch length and 28 of options: 1376, the
// value of kSettingsBytes. It works on raw bytes, so 0.0 and -0.0 give different hashes although
// they compare equal.
uint32_t SpeedTreeWind::ComputeHash() const
{
    uint32_t crc = CRCBegin();
    crc = CRCFeed(crc, &m_sParams, sizeof(m_sParams));
    crc = CRCFeed(crc, m_afBranchWindAnchor, sizeof(m_afBranchWindAnchor));
    crc = CRCFeed(crc, &m_fMaxBranchLevel1Length, sizeof(m_fMaxBranchLevel1Length));
    crc = CRCFeed(crc, m_abOptions, sizeof(m_abOptions));
    return CRCDone(crc);
}

// Covers just the global wind's own inputs, including oscillation 0, whose clock drives it.
// Settings that differ only in branches, leaves or fronds therefore share this value.
uint32_t SpeedTreeWind::ComputeGlobalWindHash() const
{
    uint32_t crc = CRCBegin();
    crc = CRCFeed(crc, &m_sParams.m_fGlobalHeight, sizeof(float));
    crc = CRCFeed(crc, &m_sParams.m_fGlobalHeightExponent, sizeof(float));
    crc = CRCFeed(crc, m_sParams.m_afGlobalDistance, sizeof(m_sParams.m_afGlobalDistance));
    crc = CRCFeed(crc, m_sParams.m_afGlobalDirectionAdherence, sizeof(m_sParams.m_afGlobalDirectionAdherence));
    crc = CRCFeed(crc, m_sParams.m_afOscillation[0], sizeof(m_sParams.m_afOscillation[0]));
    crc = CRCFeed(crc, &m_abOptions[GLOBAL_WIND], 1);
    crc = CRCFeed(crc, &m_abOptions[GLOBAL_PRESERVE_SHAPE], 1);
    return CRCDone(crc);
}

template <class TransferFunction>
void SpeedTreeWindAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Wind, "m_Wind");
    // Reading replaces the settings and makes the cached hashes stale; writing leaves them valid.
    if (transfer.IsReading())
        m_HashesOutOfDate = true;
}
const ObjectTransferRedirects<SpeedTreeWindAsset> SpeedTreeWindAsset::kTransferRedirects;

// One flag stands for both hashes, so they have to be refreshed together: GetGlobalWindHash relies
// on ComputeHash having updated its value too.
void SpeedTreeWindAsset::RecomputeHashes()
{
    m_Hash = m_Wind.ComputeHash();
    m_GlobalWindHash = m_Wind.ComputeGlobalWindHash();
    m_HashesOutOfDate = false;
}

void RegisterClass_SpeedTreeWindAsset()
{
    RegisterInitializeClassCallback(ClassID_SpeedTreeWindAsset, &SpeedTreeWindAsset::RegisterClass, nullptr, nullptr,
                                    nullptr);
}
