/*
 * Holds the constant tables of the humanoid body and the arithmetic on human poses: clearing,
 * copying, adding, blending, layering and mirroring. A pose is handled as two groups: plain floats
 * (body muscles and both hands) and transforms (the root, then the goals). Many pose functions
 * hand one small function per group to ForValues and ForTransforms, or to ForMasked where a mask
 * chooses. A new pose field therefore has to reach those walkers as well as the loops written out
 * in the masked copy, the blend and the mirror.
 */
#include "Runtime/cobrel/human/Human.h"

#include <cstring>

namespace cobrel
{
namespace human
{
namespace
{
// The names, kBoneMass and kBoneMuscles share one bone order: row 3 is the left lower leg in all
// three.
const char* const kBoneNames[kLastBone] = {
    "Hips",          "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
    "RightFoot",     "Spine",         "Chest",         "Neck",         "Head",          "LeftShoulder",
    "RightShoulder", "LeftUpperArm",  "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",
    "RightHand",     "LeftToes",      "RightToes",     "LeftEye",      "RightEye",      "Jaw",
};

// Relative weights that sum to 82.5, not fractions. The eyes and the jaw weigh nothing.
const float kBoneMass[kLastBone] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f, 24.0f, 1.0f, 4.0f, 0.5f,
                                    0.5f,  2.0f,  2.0f,  1.5f, 1.5f, 0.5f, 0.5f, 0.2f, 0.2f,  0.0f, 0.0f, 0.0f};

// Other code relies on these positions: 0 to 17 are trunk, head, eyes and jaw, 18 to 25 the left
// leg, 26 to 33 the right leg, 34 to 42 the left arm, 43 to 51 the right arm. Moving a name means
// changing kBoneMuscles and HumanPoseMirror too.
const char* const kMuscleNames[kMuscleCount] = {
    "Spine Front-Back",           "Spine Left-Right",           "Spine Twist Left-Right",
    "Chest Front-Back",           "Chest Left-Right",           "Chest Twist Left-Right",
    "Neck Nod Down-Up",           "Neck Tilt Left-Right",       "Neck Turn Left-Right",
    "Head Nod Down-Up",           "Head Tilt Left-Right",       "Head Turn Left-Right",
    "Left Eye Down-Up",           "Left Eye In-Out",            "Right Eye Down-Up",
    "Right Eye In-Out",           "Jaw Close",                  "Jaw Left-Right",
    "Left Upper Leg Front-Back",  "Left Upper Leg In-Out",      "Left Upper Leg Twist In-Out",
    "Left Lower Leg Stretch",     "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out",     "Left Toes Up-Down",          "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out",     "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out", "Right Foot Up-Down",        "Right Foot Twist In-Out",
    "Right Toes Up-Down",         "Left Shoulder Down-Up",      "Left Shoulder Front-Back",
    "Left Arm Down-Up",           "Left Arm Front-Back",        "Left Arm Twist In-Out",
    "Left Forearm Stretch",       "Left Forearm Twist In-Out",  "Left Hand Down-Up",
    "Left Hand In-Out",           "Right Shoulder Down-Up",     "Right Shoulder Front-Back",
    "Right Arm Down-Up",          "Right Arm Front-Back",       "Right Arm Twist In-Out",
    "Right Forearm Stretch",      "Right Forearm Twist In-Out", "Right Hand Down-Up",
    "Right Hand In-Out",
};

float MassSum()
{
    float sum = 0.0f;
    for (float mass : kBoneMass)
        sum += mass;
    return sum;
}
}  // namespace

// Starts with no bone or collider mapped, so HumanIsValid answers false until the required bones
// get an index.
Human::Human()
{
    const float sum = MassSum();
    for (uint32_t i = 0; i < kLastBone; ++i)
    {
        m_HumanBoneIndex[i] = -1;
        // Share of the whole body, so the shares sum to 1 up to rounding: the hips get 12 / 82.5,
        // about 0.145.
        m_HumanBoneMass[i] = kBoneMass[i] / sum;
        m_ColliderIndex[i] = -1;
    }
}

// The raw table value, not the share that the constructor stores.
float BoneDefaultMass(uint32_t bone)
{
    return kBoneMass[bone];
}

const char* BoneName(uint32_t bone)
{
    return kBoneNames[bone];
}

const char* MuscleName(uint32_t muscle)
{
    return kMuscleNames[muscle];
}
}  // namespace human
}  // namespace cobrel

namespace cobrel
{
namespace human
{
namespace
{
using math::float4;
using math::xform;

// Up to three muscles per bone, -1 where it has none in that place: {22, -1, 21} gives the left
// lower leg its twist and its stretch. Each muscle belongs to exactly one bone.
const BoneMuscles kBoneMuscles[kLastBone] = {
    {-1, -1, -1}, {20, 19, 18}, {28, 27, 26}, {22, -1, 21}, {30, -1, 29}, {-1, 24, 23}, {-1, 32, 31}, {2, 1, 0},
    {5, 4, 3},    {8, 7, 6},    {11, 10, 9},  {-1, 35, 34}, {-1, 44, 43}, {38, 37, 36}, {47, 46, 45}, {40, -1, 39},
    {49, -1, 48}, {-1, 42, 41}, {-1, 51, 50}, {-1, -1, 25}, {-1, -1, 33}, {-1, 13, 12}, {-1, 15, 14}, {-1, 17, 16},
};

// Chest, neck, shoulders, toes, eyes and jaw are absent, so a skeleton without them is still
// valid.
const uint32_t kRequiredBones[] = {kHips,         kLeftUpperLeg,  kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg,
                                   kLeftFoot,     kRightFoot,     kSpine,         kHead,         kLeftUpperArm,
                                   kRightUpperArm, kLeftLowerArm, kRightLowerArm, kLeftHand,     kRightHand};

// For muscles 0 to 17, which mirroring leaves in place: front-back, up-down and jaw close keep
// their sign, left-right, twist and eye in-out change it.
const float kMirrorSign[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};

// The root, then the goals.
template <class P>
auto* TransformOf(P& pose, uint32_t i)
{
    // P deduces to a const or a plain pose, so one function serves reading and writing. Index 1 is
    // goal 0.
    return i == 0 ? &pose.m_RootX : &pose.m_GoalArray[i - 1].m_X;
}
constexpr uint32_t kTransformCount = 1 + kGoalCount;

// Each result is computed from a and b before it is stored in the same place of out, so out may be
// either of them. ForTransforms works the same way.
template <class F>
void ForValues(HumanPose& out, const HumanPose& a, const HumanPose& b, F f)
{
    for (uint32_t i = 0; i < kMuscleCount; ++i)
        out.m_DoFArray[i] = f(a.m_DoFArray[i], b.m_DoFArray[i]);
    for (uint32_t i = 0; i < hand::kHandDoFCount; ++i)
    {
        out.m_LeftHandPose.m_DoFArray[i] = f(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i]);
        out.m_RightHandPose.m_DoFArray[i] = f(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i]);
    }
}

template <class F>
void ForTransforms(HumanPose& out, const HumanPose& a, const HumanPose& b, F f)
{
    for (uint32_t i = 0; i < kTransformCount; ++i)
        *TransformOf(out, i) = f(*TransformOf(a, i), *TransformOf(b, i));
}

// Mask bit of transform i (root, goals).
int TransformBit(uint32_t i)
{
    return i == 0 ? kMaskRootIndex : kMaskGoalStartIndex + int(i - 1);
}

// Visits the masked values and transforms of pose and layer.
template <class V, class T>
void ForMasked(HumanPose& pose, const HumanPose& layer, const HumanPoseMask& mask, V value, T transform)
{
    // Changes pose in place and leaves unmasked parts alone. Muscles, root and goals have a bit
    // each, but one bit covers a whole hand.
    for (uint32_t i = 0; i < kMuscleCount; ++i)
        if (mask.test(kMaskDoFStartIndex + int(i)))
            value(pose.m_DoFArray[i], layer.m_DoFArray[i]);
    if (mask.test(kMaskLeftHand))
        for (uint32_t i = 0; i < hand::kHandDoFCount; ++i)
            value(pose.m_LeftHandPose.m_DoFArray[i], layer.m_LeftHandPose.m_DoFArray[i]);
    if (mask.test(kMaskRightHand))
        for (uint32_t i = 0; i < hand::kHandDoFCount; ++i)
            value(pose.m_RightHandPose.m_DoFArray[i], layer.m_RightHandPose.m_DoFArray[i]);
    for (uint32_t i = 0; i < kTransformCount; ++i)
        if (mask.test(TransformBit(i)))
            transform(*TransformOf(pose, i), *TransformOf(layer, i));
}

// Reflected across the x = 0 plane.
void Reflect(xform& x)
{
    x.t.x = -x.t.x;
    // Mirroring a turn mirrors its axis and reverses its direction, which together leave x and w
    // and negate y and z.
    x.q = {x.q.x, -x.q.y, -x.q.z, x.q.w};
}

// The two ranges must not overlap, or values already swapped would be moved again.
template <class T, size_t N>
void SwapRange(T (&values)[N], uint32_t a, uint32_t b, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const T v = values[a + i];
        values[a + i] = values[b + i];
        values[b + i] = v;
    }
}
}  // namespace

bool HumanIsValid(const Human& human)
{
    // Index 0 is a usable node; only a negative index counts as missing.
    for (uint32_t bone : kRequiredBones)
        if (human.m_HumanBoneIndex[bone] < 0)
            return false;
    return true;
}

BoneMuscles BoneMuscleIndices(uint32_t bone)
{
    return kBoneMuscles[bone];
}

HumanPoseMask FullBodyMask()
{
    HumanPoseMask mask;
    // The low 59 bits, 32 here and 27 in the second word. The masked copy compares both words with
    // these exactly, so a mask with a further bit set takes its slower path.
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = 0x07FFFFFFu;
    return mask;
}

float4 HumanGetGoalOrientationOffset(uint32_t goal)
{
    float half;
    const uint32_t bits = 0x3F3504F7u;
    // Moves the exact bits into the float; a pointer cast would break the aliasing rules.
    std::memcpy(&half, &bits, 4);
    switch (goal)
    {
        case kLeftFootGoal:
        case kRightFootGoal:
            return {0.5f, -0.5f, 0.5f, 0.5f};
        case kLeftHandGoal:
            return {half, 0.0f, half, 0.0f};
        default:
            return {0.0f, half, 0.0f, half};
    }
}

void HandPoseCopy(const hand::HandPose& source, hand::HandPose& destination)
{
    std::memcpy(destination.m_DoFArray, source.m_DoFArray, sizeof(source.m_DoFArray));
}

void HumanPoseClear(HumanPose& pose)
{
    ForTransforms(pose, pose, pose, [](const xform&, const xform&) { return xform(); });
    ForValues(pose, pose, pose, [](float, float) { return 0.0f; });
}

// musclesOnly leaves out the root and the goals, but the hand values are still copied.
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    if (!musclesOnly)
        ForTransforms(destination, source, source, [](const xform& s, const xform&) { return s; });
    ForValues(destination, source, source, [](float s, float) { return s; });
}

// Unselected parts are reset to 0 or a default transform, not kept: the destination ends up fully
// written. The layer functions below, by contrast, leave them as they were.
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    const HumanPoseMask full = FullBodyMask();
    if (mask.word0 == full.word0 && mask.word1 == full.word1)
    {
        HumanPoseCopy(destination, source, false);
        return;
    }
    for (uint32_t i = 0; i < kMuscleCount; ++i)
        destination.m_DoFArray[i] = mask.test(kMaskDoFStartIndex + int(i)) ? source.m_DoFArray[i] : 0.0f;
    const bool left = mask.test(kMaskLeftHand), right = mask.test(kMaskRightHand);
    for (uint32_t i = 0; i < hand::kHandDoFCount; ++i)
    {
        destination.m_LeftHandPose.m_DoFArray[i] = left ? source.m_LeftHandPose.m_DoFArray[i] : 0.0f;
        destination.m_RightHandPose.m_DoFArray[i] = right ? source.m_RightHandPose.m_DoFArray[i] : 0.0f;
    }
    for (uint32_t i = 0; i < kTransformCount; ++i)
        *TransformOf(destination, i) = mask.test(TransformBit(i)) ? *TransformOf(source, i) : xform();
}

void HumanPoseAdd(HumanPose& output, const HumanPose& a, const HumanPose& b)
{
    ForTransforms(output, a, b, [](const xform& x, const xform& y) { return math::xformCompose(x, y); });
    ForValues(output, a, b, [](float x, float y) { return x + y; });
}

// Expresses a relative to b: the offset is turned into b's frame, and the rotation is conj(b) x a.
// An additive layer of this result at weight 1 over b, with b's scale at one, leads back to a's
// translation. The result's scale is the default one.
void HumanPoseSub(HumanPose& output, const HumanPose& a, const HumanPose& b)
{
    ForTransforms(output, a, b, [](const xform& x, const xform& y) {
        xform r;
        const float4 inverse = math::conj(y.q);
        r.t = math::rotate(inverse, x.t - y.t);
        r.q = math::normalize(math::quatMul(inverse, x.q));
        return r;
    });
    ForValues(output, a, b, [](float x, float y) { return x - y; });
}

void HumanPoseWeight(HumanPose& output, const HumanPose& a, float weight)
{
    ForTransforms(output, a, a, [weight](const xform& x, const xform&) {
        xform r;
        r.t = x.t * weight;
        r.q = math::weightedRotation(x.q, weight);
        return r;
    });
    ForValues(output, a, a, [weight](float x, float) { return weight * x; });
}

// Output is zeroed before any source is read, so it must not be one of the poses. Muscles and
// translations are plain weighted sums, so weights summing to 0.5 halve them; only rotations are
// normalized. With count 0 the result is all zeros with identity rotations.
void HumanPoseBlend(HumanPose& output, const HumanPose* const* poses, const float* weights, uint32_t count)
{
    ForValues(output, output, output, [](float, float) { return 0.0f; });
    for (uint32_t t = 0; t < kTransformCount; ++t)
    {
        xform& x = *TransformOf(output, t);
        x.t = float4();
        x.q = float4();
        x.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    }
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        const HumanPose& pose = *poses[i];
        ForValues(output, output, pose, [w](float acc, float v) { return acc + w * v; });
        for (uint32_t t = 0; t < kTransformCount; ++t)
        {
            xform& acc = *TransformOf(output, t);
            const xform& x = *TransformOf(pose, t);
            acc.t += x.t * w;
            // q and -q are the same rotation, so a source on the far side of the running sum is
            // subtracted. Otherwise q and -q at 0.5 each would cancel instead of giving q.
            acc.q = math::signbit(math::dot(x.q, acc.q)) ? acc.q - x.q * w : acc.q + x.q * w;
        }
        sum += w;
    }
    // Missing weight goes to the identity rotation through w: one pose at 0.25 leaves 0.75 to add.
    // Weights above 1 in total add nothing.
    float rest = 1.0f - sum;
    rest = rest < 0.0f ? 0.0f : (rest > 1.0f ? 1.0f : rest);
    for (uint32_t t = 0; t < kTransformCount; ++t)
    {
        float4& q = TransformOf(output, t)->q;
        q.w += rest;
        // Weights that cancel leave no rotation to normalize: the identity.
        q = math::dot(q, q) > 0.0f ? math::normalize(q) : math::quatIdentity();
    }
}

void HumanPoseAddOverrideLayer(HumanPose& pose, const HumanPose& layer, float weight, const HumanPoseMask& mask)
{
    // Written this way round so that a NaN weight is turned away too.
    if (!(weight > 0.0f))
        return;
    // Full weight is a plain copy, and larger weights act as 1, so the mix below never overshoots
    // the layer.
    if (weight >= 1.0f)
    {
        ForMasked(
            pose, layer, mask, [](float& p, float l) { p = l; }, [](xform& p, const xform& l) { p = l; });
        return;
    }
    // At weight 0.25 a value of 1 under a layer of 5 becomes 0.75 x 1 + 0.25 x 5 = 2.
    ForMasked(
        pose, layer, mask, [weight](float& p, float l) { p = (1.0f - weight) * p + weight * l; },
        [weight](xform& p, const xform& l) {
            p.t = p.t + (l.t - p.t) * weight;
            p.q = math::nlerp(p.q, l.q, weight);
            p.s = p.s + (l.s - p.s) * weight;
        });
}

// Weights above 1 are not cut off here: a weight of 2 adds a muscle value twice.
void HumanPoseAddAdditiveLayer(HumanPose& pose, const HumanPose& layer, float weight, const HumanPoseMask& mask)
{
    if (!(weight > 0.0f))
        return;
    ForMasked(
        pose, layer, mask, [weight](float& p, float l) { p += weight * l; },
        [weight](xform& p, const xform& l) {
            // The offset is turned by the rotation the pose had before the layer, so this line
            // must stay ahead of the next. The pose's scale stretches the offset but is not
            // changed itself.
            p.t = p.t + math::rotate(p.q, p.s * (l.t * weight));
            p.q = math::normalize(math::quatMul(p.q, math::weightedRotation(l.q, weight)));
        });
}

// Mirrors left and right in place, on what output already holds. Done twice, it gives the pose
// back up to rounding.
void HumanPoseMirror(HumanPose& output, const HumanPose&)
{
    for (uint32_t i = 0; i < 18; ++i)
        output.m_DoFArray[i] *= kMirrorSign[i];
    // Swaps the left leg's muscles 18 to 25 with the right leg's 26 to 33; the next line does the
    // same for the arms, 34 to 42 with 43 to 51. Limb values keep their signs.
    SwapRange(output.m_DoFArray, 18, 26, 8);
    SwapRange(output.m_DoFArray, 34, 43, 9);
    // Goals lie in left-right pairs, so steps of two swap each pair once; steps of one would shift
    // the goals along.
    for (uint32_t g = 0; g < kGoalCount; g += 2)
    {
        const xform x = output.m_GoalArray[g].m_X;
        output.m_GoalArray[g].m_X = output.m_GoalArray[g + 1].m_X;
        output.m_GoalArray[g + 1].m_X = x;
    }
    for (uint32_t g = 0; g < kGoalCount; ++g)
    {
        xform& x = output.m_GoalArray[g].m_X;
        Reflect(x);
        // A half turn about y for the feet and about z for the hands, applied in the goal's own
        // frame after the reflection.
        const float4 turn = g < kLeftHandGoal ? float4(0.0f, 1.0f, 0.0f, 0.0f) : float4(0.0f, 0.0f, 1.0f, 0.0f);
        x.q = math::normalize(math::quatMul(x.q, turn));
    }
    Reflect(output.m_RootX);
    for (uint32_t i = 0; i < hand::kHandDoFCount; ++i)
    {
        // Finger values change hands with their signs kept.
        const float v = output.m_LeftHandPose.m_DoFArray[i];
        output.m_LeftHandPose.m_DoFArray[i] = output.m_RightHandPose.m_DoFArray[i];
        output.m_RightHandPose.m_DoFArray[i] = v;
    }
}
}  // namespace human
}  // namespace cobrel
