/*
 * Runs the retargeting and solving functions on a small T-pose avatar and compares the skeleton
 * they write with values worked out by hand. A test builds its own TPoseHuman, wraps it in Poses,
 * calls one function and measures the result. The local pose is what gets edited, and the global
 * pose is derived from it, so a test that changes local, or that measures positions and
 * orientations after a twist fix, has to recompute global first. The retarget tests come first,
 * then the full body solve with look-at and goals, then the twist functions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/cobrel/human/HumanIK.h"
#include "Runtime/cobrel/human/HumanRetarget.h"
#include "Runtime/cobrel/skeleton/SkeletonDoF.h"
#include "Tests/Runtime/cobrel/CobrelMathTestSupport.h"
#include "Tests/Runtime/cobrel/HumanTestSupport.h"

using namespace cobrel;
using cobreltest::ExpectNear;
using namespace cobrel::human;
using humantest::TPoseHuman;

namespace
{
// The same rotation, either sign.
void ExpectSameRotation(const math::float4& a, const math::float4& b, float tolerance, const std::string& what)
{
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts. That value is the cosine of half the angle between the two, which makes the
    // tolerance quadratic: 1e-6 lets through about 0.16 degrees and 1e-4 about 1.6 degrees.
    EXPECT_NEAR(std::fabs(math::dot(a, b)), 1.0f, tolerance) << what;
}

// The working poses a solve needs, all taken from one fixture and of that fixture's skeleton. The
// pointers are not freed here, so a Poses must not be used after its fixture is gone.
struct Poses
{
    // NewPose hands out a pose that already stands in the T-pose; the mass centre test relies on
    // this and measures without any retarget.
    explicit Poses(TPoseHuman& fixture) : local(fixture.NewPose()), global(fixture.NewPose()), scratch(fixture.NewPose())
    {
        // Makes global agree with local once, at construction. Nothing keeps them in step
        // afterwards.
        skeleton::SkeletonPoseComputeGlobal(*fixture.skeleton, *local, *global);
    }
    skeleton::SkeletonPose* local;
    skeleton::SkeletonPose* global;
    skeleton::SkeletonPose* scratch;
};

// Uses the three-component dot product, so whatever sits in w has no effect on the length.
float Distance(const math::float4& a, const math::float4& b)
{
    const math::float4 d = a - b;
    return std::sqrt(math::dot3(d, d));
}
}  // namespace

TEST(HumanRetargetTest, RequiredBonesDecideWhetherAHumanIsValid)
{
    EXPECT_FALSE(HumanIsValid(Human()));
    // Each of these bones is optional, and the mask value is printed to tell which variant failed.
    for (uint32_t missing : {humantest::kNothingMissing, humantest::kNoNeck, humantest::kNoChest,
                             humantest::kNoLeftShoulder, humantest::kNoEyes})
        EXPECT_TRUE(HumanIsValid(*TPoseHuman(missing).human)) << missing;
    // The head is required. An index of -1 is how a human marks a bone as absent, so clearing this
    // one entry is enough to make the record invalid.
    TPoseHuman noHead;
    noHead.human->m_HumanBoneIndex[kHead] = -1;
    EXPECT_FALSE(HumanIsValid(*noHead.human));
}

TEST(HumanRetargetTest, ARestPoseRetargetsToTheReferencePose)
{
    TPoseHuman fixture;
    Poses poses(fixture);
    HumanPose source, output;
    // A root away from the origin, so that a root that was never written cannot pass for a correct
    // one.
    source.m_RootX.t = {0.5f, 0.9f, 0.25f, 0.0f};
    RetargetTo(*fixture.human, source, nullptr, math::xform(), output, *poses.local, *poses.global);
    const int32_t hips = fixture.Node(kHips);
    for (uint32_t n = 1; n < fixture.skeleton->m_Count; ++n)
    {
        // The hips are placed from the mass centre instead of being copied from the reference, so
        // they are checked separately below.
        if (int32_t(n) == hips)
            continue;
        ExpectNear(poses.local->m_X[n].t, fixture.reference->m_X[n].t, 1e-6f, "node " + std::to_string(n));
        ExpectSameRotation(poses.local->m_X[n].q, math::quatIdentity(), 1e-6f, "node " + std::to_string(n));
    }
    // Node 0 is the source root; the hips sit relative to the reference
    // body root, which is the reference hips' mass centre facing forward.
    EXPECT_EQ(poses.local->m_X[0].t, source.m_RootX.t);
    // The expected hips need the reference pose in global space, because the mass centre is
    // computed from global bone positions.
    skeleton::SkeletonPose* reference = fixture.NewPose();
    skeleton::SkeletonPoseComputeGlobal(*fixture.skeleton, *fixture.reference, *reference);
    const math::xform root = HumanComputeRootXform(*fixture.human, *reference);
    ExpectSameRotation(root.q, math::quatIdentity(), 1e-6f, "body orientation");
    // Plain subtraction is enough here only because the body orientation was just shown to be the
    // identity. With a turned root the offset would also have to be rotated into the root's frame.
    ExpectNear(poses.local->m_X[hips].t, reference->m_X[hips].t - root.t, 1e-6f, "hips");

    // Scaled and placed: the root by the human's scale, then by X.
    fixture.human->m_Scale = 2.0f;
    // The order shows in x: 0.5 scaled by 2 is 1.0, and moving by 1 gives 2.0. Moving before
    // scaling would give 3.0. The other axes are only scaled, 0.9 to 1.8 and 0.25 to 0.5.
    math::xform x;
    x.t = {1, 0, 0, 0};
    RetargetTo(*fixture.human, source, nullptr, x, output, *poses.local, *poses.global);
    ExpectNear(output.m_RootX.t, {2.0f, 1.8f, 0.5f, 0.0f}, 1e-6f, "scaled root");
}

TEST(HumanRetargetTest, FootGoalsMoveBackAlongTheFootAndHandGoalsStay)
{
    TPoseHuman fixture;
    Poses poses(fixture);
    HumanPose source, output;
    // The goal's rotation is left at identity, so moving back along the foot means moving along
    // negative x. The x scale of 2 doubles the distance from 0.1581139 to 0.3162278, which shows
    // that the offset passes through the goal's own scale.
    source.m_GoalArray[kLeftFootGoal].m_X.t = {0, 0, 1, 0};
    source.m_GoalArray[kLeftFootGoal].m_X.s = {2, 1, 1, 1};
    source.m_GoalArray[kLeftHandGoal].m_X.t = {0, 1, 0, 0};
    RetargetTo(*fixture.human, source, nullptr, math::xform(), output, *poses.local, *poses.global);
    ExpectNear(output.m_GoalArray[kLeftFootGoal].m_X.t, {-2.0f * 0.1581139f, 0, 1, 0}, 1e-6f, "foot goal");
    ExpectNear(output.m_GoalArray[kLeftHandGoal].m_X.t, {0, 1, 0, 0}, 1e-6f, "hand goal");
}

TEST(HumanRetargetTest, MusclesOfMissingBonesFoldIntoTheirNeighbours)
{
    // The values that move whole, 0.25, 0.5 and 0.125, are exact in binary, so their sums can be
    // compared with EXPECT_EQ. The shoulder's shares are not, hence EXPECT_FLOAT_EQ for those.
    HumanPose pose;
    pose.m_DoFArray[34] = 1.0f;  // "Left Shoulder Down-Up"
    pose.m_DoFArray[35] = 1.0f;  // "Left Shoulder Front-Back"
    pose.m_DoFArray[36] = 0.5f;
    pose.m_DoFArray[6] = 0.25f;  // neck nod
    pose.m_DoFArray[9] = 0.5f;   // head nod
    pose.m_DoFArray[4] = 0.125f; // chest left-right
    // The adjustment works in place, so each variant starts from a fresh copy of the same pose.
    HumanPose adjusted = pose;
    HumanPoseAdjustForMissingBones(*TPoseHuman(humantest::kNoLeftShoulder).human, adjusted);
    // The two shoulder muscles at 1 add 0.15 to the 0.5 already in muscle 36. Muscle 37 started at
    // zero, so its 0.28125 comes from the shoulder alone. The sources must end at zero or the
    // motion would be counted twice.
    EXPECT_FLOAT_EQ(adjusted.m_DoFArray[36], 0.65f);
    EXPECT_FLOAT_EQ(adjusted.m_DoFArray[37], 0.28125f);
    EXPECT_EQ(adjusted.m_DoFArray[34], 0.0f);
    EXPECT_EQ(adjusted.m_DoFArray[35], 0.0f);
    EXPECT_EQ(adjusted.m_DoFArray[6], 0.25f);  // the neck is there

    adjusted = pose;
    // Neck and chest pass their value on undiminished: 0.5 + 0.25 = 0.75 for the head, and 0 +
    // 0.125 for muscle 1. The left shoulder exists in this human, so muscle 34 keeps its value.
    HumanPoseAdjustForMissingBones(*TPoseHuman(humantest::kNoNeck | humantest::kNoChest).human, adjusted);
    EXPECT_EQ(adjusted.m_DoFArray[9], 0.75f);
    EXPECT_EQ(adjusted.m_DoFArray[6], 0.0f);
    EXPECT_EQ(adjusted.m_DoFArray[1], 0.125f);
    EXPECT_EQ(adjusted.m_DoFArray[4], 0.0f);
    EXPECT_EQ(adjusted.m_DoFArray[34], 1.0f);

    // Through a retarget: a missing neck's muscles turn the head.
    TPoseHuman noNeck(humantest::kNoNeck);
    Poses poses(noNeck);
    HumanPose output;
    RetargetTo(*noNeck.human, pose, nullptr, math::xform(), output, *poses.local, *poses.global);
    EXPECT_EQ(output.m_DoFArray[6], 0.0f);
    EXPECT_EQ(output.m_DoFArray[9], 0.75f);
    // Reads the angle back from the bone's rotation, which proves that the folded value reached
    // the skeleton and not just the output pose. The wider tolerance allows for the trip from
    // muscle to rotation and back.
    EXPECT_NEAR(skeleton::SkeletonGetDoF(*noNeck.skeleton, *poses.local, noNeck.Node(kHead)).z, 0.75f, 2e-3f);
}

TEST(HumanRetargetTest, MassCentresUseTheirBones)
{
    TPoseHuman fixture;
    Poses poses(fixture);
    const math::float4 left = HumanComputeBoneMassCenter(*fixture.human, *poses.global, kLeftLowerArm);
    const math::float4 right = HumanComputeBoneMassCenter(*fixture.human, *poses.global, kRightLowerArm);
    // The left forearm is measured from the upper arm: not the mirror image.
    EXPECT_NEAR(left.x, -(0.15f + 0.55f / 2.0f), 1e-6f);
    // The upper arm starts at 0.15 and is 0.3 long, and half of the 0.25 forearm is 0.125, so the
    // centre lies at 0.575.
    EXPECT_NEAR(right.x, 0.15f + 0.3f + 0.125f, 1e-6f);
    ExpectNear(HumanGetHintPosition(*fixture.human, *poses.global, kLeftFootGoal), {-0.1f, 0.5f, 0, 0}, 1e-6f,
               "knee");
}

TEST(HumanSolveTest, ZeroWeightsChangeNothing)
{
    TPoseHuman fixture;
    Poses poses(fixture);
    // A bent forearm makes the starting pose differ from the rest pose, so a solve that fell back
    // to the reference would be noticed.
    poses.local->m_X[fixture.Node(kLeftLowerArm)].q = math::normalize({0.1f, 0.2f, 0.0f, 1.0f});
    skeleton::SkeletonPoseComputeGlobal(*fixture.skeleton, *poses.local, *poses.global);
    // The solve writes into local, so the comparison needs its own copy, taken before the call.
    skeleton::SkeletonPose* before = fixture.NewPose();
    skeleton::SkeletonPoseCopy(*poses.local, *before);
    HumanPose pose;
    // The target and the goals are moved far from the body while their weights stay zero. If any
    // weight were ignored, the pose would visibly move.
    pose.m_LookAtPosition = {3, 2, 1, 0};
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X.t = {1, 1, 1, 0};
    FullBodySolve(*fixture.human, pose, *poses.local, *poses.global, *poses.scratch);
    // Exact equality, not nearness: a solve with nothing to do may not even convert rotations to
    // degrees of freedom and back, since that would let a pose drift frame after frame.
    for (uint32_t n = 0; n < fixture.skeleton->m_Count; ++n)
        EXPECT_EQ(poses.local->m_X[n], before->m_X[n]) << n;
}

TEST(HumanSolveTest, TheHeadWeightIsSharedByTheNeckAndThreeHeadPasses)
{
    TPoseHuman fixture;
    Poses poses(fixture);
    HumanPose pose;
    pose.m_LookAtPosition = {1.0f, 1.6f, 1.0f, 0.0f};
    // The z component is the head's weight. Half of its 0.5, that is 0.25, goes to the neck, and
    // each of the head's passes uses 0.25 as well.
    pose.m_LookAtWeight = {0.0f, 0.0f, 0.5f, 0.0f};
    const int32_t neck = fixture.Node(kNeck), head = fixture.Node(kHead);

    // What the neck gets at weight 0.25, from the pose before the solve.
    const math::xform& h = poses.global->m_X[head];
    const math::float4 frame = math::normalize(math::quatMul(h.q, fixture.skeleton->m_AxesArray[head].m_PostQ));
    // The point between the eyes in the head's own space. It is scaled and rotated by the head
    // before being added to the head's position.
    const math::float4 c = (fixture.reference->m_X[fixture.Node(kLeftEye)].t +
                            fixture.reference->m_X[fixture.Node(kRightEye)].t) * 0.5f;
    const math::float4 eyes = h.t + math::rotate(h.q, h.s * c);
    // The pivot is the neck, while the eye point and the frame belong to the head: the neck turns
    // so that the head looks towards the target. The delta is taken at full weight and reduced to
    // 0.25 afterwards.
    const math::float4 full = GetLookAtDeltaQ(poses.global->m_X[neck].t, eyes, frame, {0, 1, 0, 0},
                                              pose.m_LookAtPosition, math::float1(1.0f));
    const math::float4 neckBefore = poses.global->m_X[neck].q;

    FullBodySolve(*fixture.human, pose, *poses.local, *poses.global, *poses.scratch);
    // The delta multiplies from the left because it is a rotation in global space.
    ExpectSameRotation(poses.global->m_X[neck].q,
                       math::normalize(math::quatMul(math::weightedRotation(full, 0.25f), neckBefore)), 1e-6f, "neck");

    // Three passes of 0.25 each bring the head's look closer to the target
    // every time, without reaching it.
    skeleton::SkeletonPoseComputeGlobal(*fixture.skeleton, *poses.local, *poses.global);
    // If each pass removes a quarter of the remaining angle, about 0.75 * 0.75 * 0.75 = 0.42 of it
    // is left after three, which is why the look is tested against a range and not the target.
    const math::float4 look = math::rotate(
        math::normalize(math::quatMul(poses.global->m_X[head].q, fixture.skeleton->m_AxesArray[head].m_PostQ)),
        {0, -1, 0, 0});
    EXPECT_GT(look.z, 0.2f);
    EXPECT_LT(look.z, 0.7f);
}

TEST(HumanSolveTest, ALegStretchesByAtMostItsAllowance)
{
    TPoseHuman fixture;
    Poses poses(fixture);
    HumanPose pose;
    HumanGoal& goal = pose.m_GoalArray[kLeftFootGoal];
    goal.m_X.t = {-0.1f, -1.0f, 0.0f, 0.0f};  // far below the hip
    // Only the translation weight is set, so the foot's orientation places no demand on the leg.
    goal.m_WeightT = 1.0f;
    FullBodySolve(*fixture.human, pose, *poses.local, *poses.global, *poses.scratch);
    skeleton::SkeletonPoseComputeGlobal(*fixture.skeleton, *poses.local, *poses.global);
    // Adding up the two segments gives a length that bending the knee cannot change. Anything
    // above the rest length of 0.9 must therefore come from stretched bones.
    const float length = Distance(poses.global->m_X[fixture.Node(kLeftUpperLeg)].t,
                                  poses.global->m_X[fixture.Node(kLeftLowerLeg)].t) +
                         Distance(poses.global->m_X[fixture.Node(kLeftLowerLeg)].t,
                                  poses.global->m_X[fixture.Node(kLeftFoot)].t);
    // With the default allowance of 0.05 the longest leg is 0.945. The lower bound of 0.936
    // demands that an unreachable goal uses most of the allowance, and the small extra above
    // covers rounding.
    EXPECT_GT(length, 0.9f * 1.04f);
    EXPECT_LE(length, 0.9f * 1.05f + 1e-5f);
}

TEST(HumanSolveTest, AGoalRotationTurnsTheEndBonesFrame)
{
    TPoseHuman fixture;
    Poses poses(fixture);
    HumanPose pose;
    HumanGoal& goal = pose.m_GoalArray[kRightHandGoal];
    const int32_t hand = fixture.Node(kRightHand);
    // Goal rotations are stated in the bone's axes frame, global rotation times m_PostQ, so both
    // the goal and the check below include this factor.
    const math::float4 post = fixture.skeleton->m_AxesArray[hand].m_PostQ;
    // The hand's frame turned 30 degrees about the arm.
    goal.m_X.q = math::normalize(math::quatMul(math::float4(std::sin(0.2618f), 0, 0, std::cos(0.2618f)), post));
    goal.m_WeightR = 1.0f;
    FullBodySolve(*fixture.human, pose, *poses.local, *poses.global, *poses.scratch);
    skeleton::SkeletonPoseComputeGlobal(*fixture.skeleton, *poses.local, *poses.global);
    ExpectSameRotation(math::normalize(math::quatMul(poses.global->m_X[hand].q, post)), goal.m_X.q, 1e-4f,
                       "hand frame");
    // Its twist went up into the forearm.
    EXPECT_GT(std::fabs(poses.local->m_X[fixture.Node(kRightLowerArm)].q.x), 0.1f);
}

TEST(HumanTwistTest, FixTwistKeepsAShareOfTheTwistAndTheChildsOrientation)
{
    TPoseHuman fixture;
    Poses poses(fixture);
    const int32_t forearm = fixture.Node(kLeftLowerArm), hand = fixture.Node(kLeftHand);
    // Swing after twist: the twist turns about the bone alone.
    fixture.skeleton->m_AxesArray[forearm].m_Type = 1;
    skeleton::SkeletonSetDoF(*fixture.skeleton, *poses.local, {0.6f, 0.0f, 0.3f, 0.0f}, forearm);
    skeleton::SkeletonPoseComputeGlobal(*fixture.skeleton, *poses.local, *poses.global);
    const math::float4 handBefore = poses.global->m_X[hand].q;
    // The starting twist is read back instead of assuming 0.6, so that both sides of the
    // comparison went through the same conversion.
    const math::float4 before = skeleton::SkeletonGetDoF(*fixture.skeleton, *poses.local, forearm);
    // A factor of 0.5 keeps half the twist, about 0.3 of 0.6, and leaves the swing in z alone. The
    // hand's local rotation has to take up what the forearm gives away, or the hand would turn
    // with it.
    HumanFixTwist(*fixture.human, *poses.local, *poses.scratch, kLeftLowerArm, kLeftHand, math::float1(0.5f));
    const math::float4 after = skeleton::SkeletonGetDoF(*fixture.skeleton, *poses.local, forearm);
    EXPECT_NEAR(after.x, 0.5f * before.x, 2e-3f);
    EXPECT_NEAR(after.z, before.z, 2e-3f);
    // The call received only the local pose and the scratch one, so global is still the state from
    // before it.
    skeleton::SkeletonPoseComputeGlobal(*fixture.skeleton, *poses.local, *poses.global);
    ExpectSameRotation(poses.global->m_X[hand].q, handBefore, 1e-5f, "hand");

    // Factors of 1 everywhere change only by the approximations.
    TPoseHuman ones;
    Poses onesPoses(ones);
    // A factor of 1 means the bone keeps its whole twist, leaving nothing to hand on to the child.
    ones.human->m_ArmTwist = ones.human->m_ForeArmTwist = ones.human->m_LegTwist = ones.human->m_UpperLegTwist = 1.0f;
    // The thigh gets twist and swing together, so the check covers splitting the rotation and
    // putting it back.
    skeleton::SkeletonSetDoF(*ones.skeleton, *onesPoses.local, {0.4f, 0.2f, 0.1f, 0.0f}, ones.Node(kRightUpperLeg));
    skeleton::SkeletonPose* before2 = ones.NewPose();
    skeleton::SkeletonPoseCopy(*onesPoses.local, *before2);
    TwistSolve(*ones.human, *onesPoses.local, *onesPoses.scratch);
    for (uint32_t n = 0; n < ones.skeleton->m_Count; ++n)
        ExpectSameRotation(onesPoses.local->m_X[n].q, before2->m_X[n].q, 1e-4f, "node " + std::to_string(n));
}

TEST(HumanTwistTest, FixEndDoFMovesTheEndTwistIntoTheBoneAbove)
{
    // One case for each way out: a twist of 0.04 degrees is too small for the limit of 0.05 passed
    // below, 10 degrees is moved in a single iteration, and with zero iterations even 10 degrees
    // must stay where it is.
    const struct
    {
        float twist;
        int32_t iterations;
        bool changes;
    } cases[] = {{0.04f, 1, false}, {10.0f, 1, true}, {10.0f, 0, false}};
    for (const auto& c : cases)
    {
        TPoseHuman fixture;
        Poses poses(fixture);
        const int32_t forearm = fixture.Node(kLeftLowerArm), hand = fixture.Node(kLeftHand);
        // Degrees to a half angle in radians: 10 becomes about 0.0873.
        const float half = c.twist * 0.5f * 0.0174532924f;
        // Twist about the hand's own bone axis.
        const math::Axes& axes = fixture.skeleton->m_AxesArray[hand];
        // Pre-rotation, twist, inverse post-rotation is how a local rotation is built from the
        // axes frame. A twist about x placed between them therefore turns the hand about its own
        // bone axis.
        poses.local->m_X[hand].q = math::normalize(math::quatMul(
            math::quatMul(axes.m_PreQ, math::float4(std::sin(half), 0, 0, std::cos(half))), math::conj(axes.m_PostQ)));
        skeleton::SkeletonPoseComputeGlobal(*fixture.skeleton, *poses.local, *poses.global);
        const math::float4 handBefore = poses.global->m_X[hand].q;
        const math::float4 forearmBefore = poses.local->m_X[forearm].q;
        HumanFixEndDoF(*fixture.human, *poses.local, *poses.scratch, kLeftLowerArm, kLeftHand, 0.05f, c.iterations);
        skeleton::SkeletonPoseComputeGlobal(*fixture.skeleton, *poses.local, *poses.global);
        ExpectSameRotation(poses.global->m_X[hand].q, handBefore, 1e-5f, "hand stays");
        // The threshold corresponds to a turn of roughly half a degree, far above rounding. The
        // unchanged cases must match exactly, since the forearm should not be written with a
        // recomputed value.
        if (c.changes)
            EXPECT_LT(std::fabs(math::dot(poses.local->m_X[forearm].q, forearmBefore)), 1.0f - 1e-5f);
        else
            EXPECT_EQ(poses.local->m_X[forearm].q, forearmBefore) << c.twist;
    }
}
