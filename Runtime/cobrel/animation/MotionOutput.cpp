/*
 * Clears, copies, blends and layers the motion a clip evaluation yields, and converts its
 * velocities to and from the movement of one frame. Select turns the flags and the humanoid mask
 * into groups, and ForTransforms applies one operation to the transforms of those groups, so
 * copying, blending and layering agree on what they touch. The delta functions all work through
 * m_DeltaTime, which has to be set before a delta is stored or read. GetDeltaX stands apart: it
 * composes the motion between two samples of a clip, with xformPow supplying the whole cycles
 * between them.
 */
#include "Runtime/cobrel/animation/MotionOutput.h"

#include <initializer_list>

#include "Runtime/cobrel/generic/Trigonometry.h"

namespace cobrel
{
namespace animation
{
namespace
{
using math::float4;
using math::xform;

constexpr int kRootBit = 0;
constexpr int kLeftFootGoalBit = 53;
constexpr int kRightFootGoalBit = 54;

struct Groups
{
    bool velocities;
    bool motion;
    bool root;
    bool leftFoot;
    bool rightFoot;
    bool human;
};

// The root bit alone is enough to select the velocities: with motion false, human true and bit 0
// set, velocities and root are true while motion stays false. Without human the mask has no
// effect.
Groups Select(bool motion, bool human, const bitset<59>& mask)
{
    const bool root = human && mask.test(kRootBit);
    return {motion || root, motion, root, human && mask.test(kLeftFootGoalBit),
            human && mask.test(kRightFootGoalBit), human};
}

// Visits each transform of the selected groups of a and b alike.
template <class F>
void ForTransforms(const Groups& g, MotionOutput& a, const MotionOutput& b, F f)
{
    if (g.motion)
    {
        f(a.m_MotionX, b.m_MotionX);
        f(a.m_MotionStartX, b.m_MotionStartX);
        f(a.m_MotionStopX, b.m_MotionStopX);
    }
    if (g.root)
    {
        f(a.m_PrevRootX, b.m_PrevRootX);
        f(a.m_TargetX, b.m_TargetX);
    }
    if (g.leftFoot)
        f(a.m_PrevLeftFootX, b.m_PrevLeftFootX);
    if (g.rightFoot)
        f(a.m_PrevRightFootX, b.m_PrevRightFootX);
}

// Visits the transforms whatever the groups are. m_PrevMotionX is not in the list, so it survives
// both a clear and a blend.
template <class F>
void ForAllTransforms(MotionOutput& a, F f)
{
    for (xform* x : {&a.m_MotionX, &a.m_MotionStartX, &a.m_MotionStopX, &a.m_PrevRootX, &a.m_PrevLeftFootX,
                     &a.m_PrevRightFootX, &a.m_TargetX})
        f(*x);
}

float Lerp(float a, float b, float w)
{
    return a + w * (b - a);
}

float4 Lerp(const float4& a, const float4& b, float w)
{
    return a + (b - a) * w;
}
}  // namespace

void MotionOutputClear(MotionOutput* output)
{
    output->m_DeltaTime = 0.0f;
    output->m_Velocity = float4();
    output->m_AngularVelocity = float4();
    ForAllTransforms(*output, [](xform& x) { x = xform(); });
    output->m_GravityWeight = 0.0f;
    output->m_PivotXZWeight = 0.0f;
}

void MotionOutputCopy(MotionOutput* destination, const MotionOutput* source, bool motion, bool human,
                      const bitset<59>& mask)
{
    const Groups g = Select(motion, human, mask);
    if (g.velocities)
    {
        destination->m_Velocity = source->m_Velocity;
        destination->m_AngularVelocity = source->m_AngularVelocity;
        destination->m_GravityWeight = source->m_GravityWeight;
    }
    ForTransforms(g, *destination, *source, [](xform& d, const xform& s) { d = s; });
    if (g.human)
        destination->m_PivotXZWeight = source->m_PivotXZWeight;
}

void MotionOutputBlend(MotionOutput* output, MotionOutput* const* inputs, const float* weights, uint32_t count,
                       bool motion, bool human, const bitset<59>& mask)
{
    const Groups g = Select(motion, human, mask);
    output->m_Velocity = float4();
    output->m_AngularVelocity = float4();
    // The sums start from a zero rotation, not the identity, which would otherwise count as an
    // extra input. Scales are set to 1 here and not accumulated below. Because this reset comes
    // before the inputs are read, output must not be one of them.
    ForAllTransforms(*output, [](xform& x) {
        x.t = float4();
        x.q = float4();
        x.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    });
    output->m_GravityWeight = 0.0f;
    output->m_PivotXZWeight = 0.0f;
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        const MotionOutput& input = *inputs[i];
        sum += w;
        if (g.velocities)
        {
            output->m_Velocity += input.m_Velocity * w;
            output->m_AngularVelocity += input.m_AngularVelocity * w;
            output->m_GravityWeight += input.m_GravityWeight * w;
        }
        ForTransforms(g, *output, input, [w](xform& a, const xform& x) {
            a.t += x.t * w;
            const float4 p = x.q * w;
            // q and -q are the same rotation, so an input pointing away from the running sum is
            // subtracted; added as it is, it would cancel the others.
            a.q = math::signbit(math::dot(a.q, x.q)) ? a.q - p : a.q + p;
        });
        if (g.human)
            output->m_PivotXZWeight += input.m_PivotXZWeight * w;
    }
    // Only these two weights become averages; velocities and translations stay plain weighted
    // sums. With weights 0.25 and 0.25, gravity weights 1 and 0 sum to 0.25 and end as 0.5. The
    // test keeps a zero sum from dividing.
    if (sum > 0.0f)
    {
        if (g.velocities)
            output->m_GravityWeight /= sum;
        if (g.human)
            output->m_PivotXZWeight /= sum;
    }
    // The share the weights leave open, 0.5 for a sum of 0.5; a sum above 1 leaves none.
    float rest = 1.0f - sum;
    rest = rest < 0.0f ? 0.0f : (rest > 1.0f ? 1.0f : rest);
    ForTransforms(g, *output, *output, [rest](xform& a, const xform&) {
        // The identity is (0, 0, 0, 1), so raising w adds it with the missing weight. When all
        // weights are 0 this makes the rotation (0, 0, 0, 1) and gives normalize a usable length.
        a.q.w += rest;
        a.q = math::normalize(a.q);
    });
}

void MotionAddOverrideLayer(MotionOutput* output, const MotionOutput* layer, float weight, bool motion, bool human,
                            const bitset<59>& mask)
{
    // Full weight takes the layer's values exactly, without rounding from the interpolation, and a
    // weight above 1 cannot extrapolate.
    if (weight >= 1.0f)
    {
        MotionOutputCopy(output, layer, motion, human, mask);
        return;
    }
    const Groups g = Select(motion, human, mask);
    if (g.velocities)
    {
        output->m_Velocity = Lerp(output->m_Velocity, layer->m_Velocity, weight);
        output->m_AngularVelocity = Lerp(output->m_AngularVelocity, layer->m_AngularVelocity, weight);
        output->m_GravityWeight = Lerp(output->m_GravityWeight, layer->m_GravityWeight, weight);
    }
    ForTransforms(g, *output, *layer, [weight](xform& a, const xform& b) {
        a.t = Lerp(a.t, b.t, weight);
        a.q = math::nlerp(a.q, b.q, weight);
        a.s = Lerp(a.s, b.s, weight);
    });
    if (g.human)
        output->m_PivotXZWeight = Lerp(output->m_PivotXZWeight, layer->m_PivotXZWeight, weight);
}

float4 MotionOutputGetDeltaPosition(const MotionOutput* output)
{
    return output->m_Velocity * output->m_DeltaTime;
}

float4 MotionOutputGetDeltaRotation(const MotionOutput* output)
{
    // A rotation vector: its direction is the axis, its length the angle covered in this frame.
    const float4 v = output->m_AngularVelocity * output->m_DeltaTime;
    const float squared = math::dot3(v, v);
    const float angle = squared != 0.0f ? math::sqrtFast(squared) : 0.0f;
    if (angle == 0.0f)
        return math::quatIdentity();
    float s, c;
    math::approx::SinCos(angle * 0.5f, s, c);
    // Scales v to the axis times the sine of the half angle. For 0.8 radians per second over 0.5
    // seconds the angle is 0.4, so the vector part has length sin(0.2), about 0.1987, and w is
    // about 0.9801.
    const float k = s / angle;
    return {v.x * k, v.y * k, v.z * k, c};
}

xform MotionOutputGetDeltaTransform(const MotionOutput* output)
{
    xform x;
    x.t = MotionOutputGetDeltaPosition(output);
    x.q = MotionOutputGetDeltaRotation(output);
    return x;
}

void MotionOutputSetDeltaPosition(MotionOutput* output, const float4& delta)
{
    // A zero delta time stores a zero velocity, so the delta is not recoverable afterwards.
    const float dt = output->m_DeltaTime;
    output->m_Velocity = dt != 0.0f ? delta / math::float1(dt) : float4();
}

void MotionOutputSetDeltaRotation(MotionOutput* output, const float4& rotation)
{
    const float4 q = math::normalize(rotation);
    // On a unit quaternion the vector part's length is the sine of the half angle, which is why
    // the input is normalized first.
    const float s = math::length3(q);
    float4 r;
    if (s != 0.0f)
    {
        const float k = 2.0f * math::approx::Asin(s) / s;
        r = {q.x * k, q.y * k, q.z * k, 0.0f};
    }
    const float dt = output->m_DeltaTime;
    output->m_AngularVelocity = dt != 0.0f ? float4(r.x / dt, r.y / dt, r.z / dt, 0.0f) : float4();
}

void MotionOutputSetDeltaTransform(MotionOutput* output, const xform& delta)
{
    MotionOutputSetDeltaPosition(output, delta.t);
    MotionOutputSetDeltaRotation(output, delta.q);
}

xform xformPow(const xform& x, int32_t n)
{
    if (n < 1)
        return xform();
    if (n == 1)
        return x;
    // Factor by factor while that stays cheap; beyond, by squaring, so that a
    // huge count from a huge time cannot stall a frame.
    xform result = x;
    // Scale is dropped from the starting factor; xformMul gives its results scale 1.
    result.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    if (n <= 64)
    {
        // Starts at 1 because result already holds one factor: n = 3 multiplies twice.
        for (int32_t i = 1; i < n; ++i)
            result = xformMul(result, x);
        return result;
    }
    xform base = result;
    result = xform();
    // base runs through x, x^2, x^4 and so on, and the set bits of n pick the factors. For n =
    // 1000 that is ten rounds, of which six multiply into result. Powers of one transform commute,
    // so the picking order does not matter.
    for (uint32_t k = uint32_t(n); k != 0; k >>= 1)
    {
        if ((k & 1u) != 0)
            result = xformMul(result, base);
        base = xformMul(base, base);
    }
    return result;
}

xform GetDeltaX(const xform& x, const xform& prevX, const xform& startX, const xform& stopX, int32_t cycles)
{
    if (cycles <= 0)
        return xformInvMul(prevX, x);
    const xform toStop = xformInvMul(prevX, stopX);
    const xform fromStart = xformInvMul(startX, x);
    if (cycles == 1)
        return xformMul(toStop, fromStart);
    // The order follows the path: from prevX to the clip's end, the full cycles between, then from
    // the clip's start to x. Each factor is relative to where the one before it ends. With a clip
    // 2 units long, going from 0.9 to 3.1 clip lengths gives 0.2 + 2 * 2 + 0.2 = 4.4.
    return xformMul(xformMul(toStop, xformPow(xformInvMul(startX, stopX), cycles - 1)), fromStart);
}
}  // namespace animation
}  // namespace cobrel
