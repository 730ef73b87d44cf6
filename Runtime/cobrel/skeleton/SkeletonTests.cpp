/*
 * Exercises skeleton creation, lookup, validation, pose conversion, degrees of freedom, limb
 * solving and stored data on chains of a few nodes. The fixture's Make builds one skeleton with a
 * local and a global pose; a test then edits them in place and calls the functions directly. Tests
 * that change the local pose recompute the global one before reading positions from it. TearDown
 * frees the fixture's objects and checks that the counting allocator holds nothing, so each test
 * also checks for leaks.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/cobrel/skeleton/Skeleton.h"
#include "Runtime/cobrel/skeleton/SkeletonDoF.h"
#include "Runtime/cobrel/skeleton/SkeletonLimb.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

using math::float4;
using namespace cobrel::skeleton;

namespace
{
// Owns one skeleton and a local and a global pose of it.
class SkeletonFixture : public ::testing::Test
{
protected:
    // One call per test: a second would overwrite the pointers and leave the first objects
    // allocated. Nodes get identifiers 10, 11, 12 and so on, and no joint frame until GiveAxes
    // assigns one. The list must not be empty of a parent for any node, as its length is the node
    // count.
    void Make(std::initializer_list<int32_t> parents, uint32_t axesCount = 0)
    {
        skeleton = CreateSkeleton(uint32_t(parents.size()), axesCount, allocator);
        int32_t i = 0;
        for (int32_t parent : parents)
        {
            skeleton->m_Node[i].m_ParentId = parent;
            skeleton->m_ID[i] = uint32_t(10 + i);
            ++i;
        }
        // The poses take their size from the skeleton, so it must exist first. Tests rely on new
        // transforms having the identity rotation.
        local = CreateSkeletonPose(*skeleton, allocator);
        global = CreateSkeletonPose(*skeleton, allocator);
    }
    // A joint frame on node `node` with the given type and limits.
    math::Axes& GiveAxes(int32_t node, int32_t axesIndex, uint32_t type)
    {
        skeleton->m_Node[node].m_AxesId = axesIndex;
        math::Axes& axes = skeleton->m_AxesArray[axesIndex];
        axes.m_Type = type;
        return axes;
    }
    void TearDown() override
    {
        // Skeletons and poses a test makes for itself must be destroyed in the test, or the check
        // at the end fails.
        DestroySkeletonPose(local, allocator);
        DestroySkeletonPose(global, allocator);
        DestroySkeleton(skeleton, allocator);
        EXPECT_TRUE(allocator.live.empty());
    }

    CountingAllocator allocator;
    Skeleton* skeleton = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
};

float4 AboutX(float angle)
{
    // A unit quaternion holds the sine and cosine of half the angle.
    return {std::sin(angle * 0.5f), 0.0f, 0.0f, std::cos(angle * 0.5f)};
}

float4 AboutZ(float angle)
{
    return {0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)};
}
}  // namespace

using SkeletonTest = SkeletonFixture;

TEST_F(SkeletonTest, LookupsFindTheFirstNodeAndMapAcrossSkeletons)
{
    Make({-1, 0, 1, 1});
    // Nodes 1 and 3 now share identifier 11, so the lookup below shows that the lower index wins.
    skeleton->m_ID[3] = 11;
    EXPECT_EQ(SkeletonFindNode(*skeleton, 11), 1);
    EXPECT_EQ(SkeletonFindNode(*skeleton, 99), -1);

    Skeleton* other = CreateSkeleton(2, 0, allocator);
    other->m_ID[0] = 12;
    other->m_ID[1] = 10;
    int32_t index[4];
    SkeletonBuildIndexArray(index, *skeleton, *other);
    // Identifiers 10, 11, 12, 11 are looked up among 12, 10: 10 is at index 1, 12 at index 0, and
    // 11 is absent.
    EXPECT_EQ(std::vector<int32_t>(index, index + 4), (std::vector<int32_t>{1, -1, 0, -1}));
    int32_t reverse[2];
    SkeletonBuildReverseIndexArray(reverse, index, *skeleton, *other);
    // The inverse map: the other skeleton's node 0 comes from source node 2, and its node 1 from
    // source node 0.
    EXPECT_EQ(reverse[0], 2);
    EXPECT_EQ(reverse[1], 0);
    DestroySkeleton(other, allocator);
}

TEST_F(SkeletonTest, ValidationRefusesForwardParentsAndForeignAxes)
{
    Make({-1, 0, 1}, 1);
    EXPECT_TRUE(ValidateSkeleton(*skeleton));
    struct Case
    {
        int32_t parent, axes;
        bool valid;
    };
    // In turn, for node 2: its own parent, a negative parent other than -1, an axes index equal to
    // the axes count of 1, a valid pair, and a root with a negative axes index other than -1.
    for (const Case& c : {Case{2, -1, false}, Case{-2, -1, false}, Case{1, 1, false}, Case{1, 0, true},
                          Case{-1, -3, false}})
    {
        skeleton->m_Node[2].m_ParentId = c.parent;
        skeleton->m_Node[2].m_AxesId = c.axes;
        EXPECT_EQ(ValidateSkeleton(*skeleton), c.valid) << c.parent << " " << c.axes;
    }
}

TEST_F(SkeletonTest, ChainsRecomputeUpToTheirStop)
{
    Make({-1, 0, 1});
    for (uint32_t i = 0; i < 3; ++i)
    {
        // Each bone is 1 long and turns by 0.5 about z, so node 1 has a global turn of 1.0.
        local->m_X[i].t = {1.0f, 0.0f, 0.0f, 0.0f};
        local->m_X[i].q = math::normalize(AboutZ(0.5f));
    }
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    const math::xform whole = global->m_X[2];

    // Only the stop node is redone from its parent's current transform.
    global->m_X[1].t = {5.0f, 5.0f, 5.0f, 0.0f};
    // Node 1 keeps its global turn of 1.0 and only its position was moved, so node 2's offset of 1
    // along x lands cos(1.0) further on, at about 5.54.
    SkeletonPoseComputeGlobal(*skeleton, *local, *global, 2, 2);
    EXPECT_NEAR(global->m_X[2].t.x, 5.0f + std::cos(1.0f), 1e-5f);
    // A stop that is no ancestor runs up to the root.
    SkeletonPoseComputeGlobal(*skeleton, *local, *global, 2, -1);
    // Running from the root replaces the position planted in node 1, so node 2 is back where the
    // full pass put it.
    EXPECT_NEAR(global->m_X[2].t.x, whole.t.x, 1e-6f);
    EXPECT_NEAR(global->m_X[2].t.y, whole.t.y, 1e-6f);

    SkeletonPose* back = CreateSkeletonPose(*skeleton, allocator);
    // Back from global to local over the whole chain. A dot product of 1 between unit quaternions
    // means that they are equal, sign included.
    SkeletonPoseComputeLocal(*skeleton, *global, *back, 2, -1);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_NEAR(math::dot(back->m_X[i].q, local->m_X[i].q), 1.0f, 1e-6f) << i;
    DestroySkeletonPose(back, allocator);

    // Copies stop at the smaller pose.
    Skeleton* small = CreateSkeleton(2, 0, allocator);
    SkeletonPose* two = CreateSkeletonPose(*small, allocator);
    // Three nodes into a pose of two: the third has nowhere to go.
    SkeletonPoseCopy(*global, *two);
    EXPECT_EQ(two->m_X[1], global->m_X[1]);
    // A mapped copy skips bones without a node (-1) and nodes past the pose.
    const math::xform before = two->m_X[0];
    // Entry 0 is skipped as -1, entry 1 is written to node 1, and entry 2 names a node the
    // two-node pose lacks.
    const int32_t map[3] = {-1, 1, 2};
    SkeletonPoseCopy(*local, *two, 3, map);
    EXPECT_EQ(two->m_X[0], before);
    EXPECT_EQ(two->m_X[1], local->m_X[1]);
    DestroySkeletonPose(two, allocator);
    DestroySkeleton(small, allocator);
}

TEST_F(SkeletonTest, DegreesOfFreedomFollowTheJointTypeAndLimits)
{
    Make({-1, 0}, 1);
    math::Axes& axes = GiveAxes(1, 0, 1);
    struct Case
    {
        uint32_t type;
        float angle, lo, hi, expected;
    };
    // Limits -4 and 2 show the two sides scaled separately: 0.3 / 2 is 0.15 and -0.5 / 4 is
    // -0.125. Limits on the wrong side of 0 leave the angle in radians, and limits of 0 give 0.
    // Type 3 goes through the math::approx functions, hence 0.2946 for an angle of 0.3.
    for (const Case& c : {Case{1, 0.3f, -1, 1, 0.3f}, Case{2, 0.3f, -1, 1, 0.3f}, Case{0, 0.3f, -1, 1, 0.3f},
                          Case{3, 0.3f, -1, 1, 0.2946f}, Case{1, 0.3f, -4, 2, 0.15f}, Case{1, -0.5f, -4, 2, -0.125f},
                          Case{0, 0.3f, 1, -1, 0.3f}, Case{0, 0.3f, 0, 0, 0.0f}})
    {
        axes.m_Type = c.type;
        axes.m_Limit.m_Min = {c.lo, c.lo, c.lo, c.lo};
        axes.m_Limit.m_Max = {c.hi, c.hi, c.hi, c.hi};
        local->m_X[1].q = AboutX(c.angle);
        const float4 dof = SkeletonGetDoF(*skeleton, *local, 1);
        EXPECT_NEAR(dof.x, c.expected, 1e-4f) << c.type << " " << c.angle << " " << c.lo;
        EXPECT_EQ(dof.w, 0.0f);
    }
    // Only the sign bit of a lane of m_Sgn counts.
    axes.m_Type = 0;
    // The default limits leave this angle unscaled, so the result shows the sign alone.
    axes.m_Limit = math::Limit();
    // The x lane is -2: the angle changes sign but is not doubled.
    axes.m_Sgn = {-2.0f, 2.0f, 1.0f, 1.0f};
    local->m_X[1].q = AboutX(0.3f);
    EXPECT_NEAR(SkeletonGetDoF(*skeleton, *local, 1).x, -0.3f, 1e-5f);
}

TEST_F(SkeletonTest, SettingDegreesOfFreedomRoundTrips)
{
    Make({-1, 0, 0}, 1);
    math::Axes& axes = GiveAxes(1, 0, 0);
    for (uint32_t type : {0u, 1u, 2u})
    {
        axes.m_Type = type;
        SkeletonSetDoF(*skeleton, *local, float4(0.3f, 0.0f, 0.0f, 0.0f), 1);
        const float4 q = local->m_X[1].q;
        // The exact sine of 0.15 is 0.14944. The small difference comes from the approximated
        // half-angle tangent, and it also makes the value read back 0.3001. With y and z at 0 the
        // three types agree.
        EXPECT_NEAR(q.x, 0.14949f, 1e-4f) << type;
        EXPECT_NEAR(q.y, 0.0f, 1e-6f);
        EXPECT_NEAR(q.w, 0.98876f, 1e-4f) << type;
        EXPECT_NEAR(SkeletonGetDoF(*skeleton, *local, 1).x, 0.3001f, 1e-4f) << type;
    }
    // Euler angles go in as radians whatever the limits.
    axes.m_Type = 3;
    axes.m_Limit.m_Min = {-0.1f, -0.1f, -0.1f, -0.1f};
    SkeletonSetDoF(*skeleton, *local, float4(1.0f, 0.0f, 0.0f, 0.0f), 1);
    EXPECT_NEAR(math::dot(local->m_X[1].q, AboutX(1.0f)), 1.0f, 1e-4f);

    // A node without a joint frame gives its rotation back.
    local->m_X[2].q = math::normalize({0.1f, -0.2f, 0.3f, 0.9f});
    const float4 before = local->m_X[2].q;
    // Node 2 has no axes index, so the values are plain ratios to w. Since w is positive here, the
    // quaternion comes back with the same sign.
    SkeletonSetDoF(*skeleton, *local, SkeletonGetDoF(*skeleton, *local, 2), 2);
    EXPECT_NEAR(math::dot(local->m_X[2].q, before), 1.0f, 1e-6f);
}

TEST_F(SkeletonTest, AlignTurnsTheBoneAxisEvenWhenItIsOpposite)
{
    Make({-1}, 1);
    GiveAxes(0, 0, 3);
    const float4 xAxis(1, 0, 0, 0);
    // An angle of 1 takes the shortest arc. At pi the bone points along -x, so the cross product
    // with x vanishes too and the y axis has to supply the turn.
    for (float angle : {1.0f, 3.14159265f})
    {
        const float4 reference = math::quatIdentity();
        float4 rotation = AboutZ(angle);
        SkeletonAlign(*skeleton, reference, rotation, 0);
        // The default m_PostQ leaves the bone axis on the rotation's own x axis, so aligned means
        // pointing along x as the reference does.
        const float4 bone = math::rotate(rotation, xAxis);
        EXPECT_NEAR(bone.x, 1.0f, 1e-5f) << angle;
        EXPECT_FALSE(std::isnan(rotation.w));
    }
}

TEST_F(SkeletonTest, LimbStretchesTowardsFarGoals)
{
    Make({-1, 0, 1});
    local->m_X[1].t = {1, 0, 0, 0};
    local->m_X[2].t = {1, 0, 0, 0};
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    // The chain is 2 long and the ratio 0.1. A reach of 2.4 is 1.2 times the chain, past the end
    // of the range, and gives the full 1.1; 1.5 is 0.75 times, below the start at 0.9, and changes
    // nothing.
    for (const auto& [reach, factor] : {std::pair{1.9f, 1.00625f}, std::pair{2.4f, 1.1f}, std::pair{1.5f, 1.0f}})
    {
        // The offsets are scaled in place, so without a reset the factors would multiply from case
        // to case. The global pose is not written by the call and stays valid for each case.
        local->m_X[1].t = {1, 0, 0, 0};
        local->m_X[2].t = {1, 0, 0, 0};
        Skeleton2BoneAdjustLength(*skeleton, 0, 1, 2, float4(reach, 0, 0, 0), math::float1(0.1f), *local, *global);
        EXPECT_NEAR(local->m_X[1].t.x, factor, 1e-5f) << reach;
        EXPECT_NEAR(local->m_X[2].t.x, factor, 1e-5f) << reach;
    }
}

TEST_F(SkeletonTest, LimbReachesTheGoalAtFullWeightAndStaysAtNone)
{
    Make({-1, 0, 1}, 1);
    local->m_X[1].t = {1, 0, 0, 0};
    local->m_X[1].q = math::normalize(AboutZ(0.4f));
    local->m_X[2].t = {1, 0, 0, 0};
    GiveAxes(1, 0, 0).m_PreQ = math::quatIdentity();
    const math::xform a0 = local->m_X[0];
    const math::xform b0 = local->m_X[1];
    // About 1.53 from the root, within the chain's length of 2, so the goal can be reached
    // exactly.
    const float4 goal(1.2f, 0.9f, 0.3f, 0.0f);

    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    Skeleton2BoneIK(*skeleton, 0, 1, 2, goal, 0.0f, *local, *global);
    // Exact equality is meant: at weight 0 the call returns before it writes anything.
    EXPECT_EQ(local->m_X[0], a0);
    EXPECT_EQ(local->m_X[1], b0);

    Skeleton2BoneIK(*skeleton, 0, 1, 2, goal, 1.0f, *local, *global);
    // The solver puts its result in the local pose, so the end's position is known only after
    // this.
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    const float4 end = global->m_X[2].t;
    EXPECT_NEAR(math::length3(end - goal), 0.0f, 1e-3f);

    // A straight limb has no plane to bend in and keeps its rotations.
    local->m_X[1].q = math::quatIdentity();
    local->m_X[0].q = math::quatIdentity();
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    Skeleton2BoneIK(*skeleton, 0, 1, 2, goal, 1.0f, *local, *global);
    // Exact again: the bones are in line, their cross product is 0, and the saved rotations are
    // put back.
    EXPECT_EQ(local->m_X[0].q, math::quatIdentity());
    EXPECT_EQ(local->m_X[1].q, math::quatIdentity());
}

TEST_F(SkeletonTest, HintSwivelsOnlyBentLimbs)
{
    Make({-1, 0, 1});
    // a at the origin, b 0.4 off the a-c line, c at (1.83, 0, 0): chain length 2.
    const float half = std::sqrt(1.0f - 0.16f);
    local->m_X[1].t = {half, 0.4f, 0, 0};
    local->m_X[2].t = {half, -0.4f, 0, 0};
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    const float4 hint(1.0f, 0.0f, 1.0f, 0.0f);
    // The threshold is 0.3 * 2 = 0.6, above b's offset of 0.4, so the limb counts as straight.
    Skeleton2BoneAdjustHint(*skeleton, 0, 1, 2, hint, 1.0f, *local, *global, 0.3f);
    EXPECT_EQ(local->m_X[0].q, math::quatIdentity());

    // The threshold is now 0.1, and 0.4 is more than twice that, so the swivel applies in full.
    Skeleton2BoneAdjustHint(*skeleton, 0, 1, 2, hint, 1.0f, *local, *global, 0.05f);
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    const float4 elbow = global->m_X[1].t;
    // The hint lies towards z, so b moves from y to z and keeps its distance of 0.4 from the line
    // between a and c.
    EXPECT_NEAR(elbow.y, 0.0f, 1e-4f);
    EXPECT_NEAR(elbow.z, 0.4f, 1e-4f);
}

TEST_F(SkeletonTest, AnUnreachableGoalStraightensTheLimbTowardsItAndAZeroBoneChangesNothing)
{
    Make({-1, 0, 1}, 1);
    GiveAxes(1, 0, 0);
    local->m_X[1].t = {1, 0, 0, 0};
    local->m_X[1].q = math::normalize(AboutZ(0.8f));
    local->m_X[2].t = {1, 0, 0, 0};
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    // A goal 5 away from a chain of 2 makes the wanted hinge angle pi, a straight limb.
    const float4 far(0.0f, 5.0f, 0.0f, 0.0f);
    Skeleton2BoneIK(*skeleton, 0, 1, 2, far, 1.0f, *local, *global);
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    const float4 end = global->m_X[2].t;
    EXPECT_NEAR(math::length3(end), 2.0f, 2e-3f);  // straight: the whole chain's length
    EXPECT_NEAR(end.x, 0.0f, 2e-2f);               // and pointing at the goal
    EXPECT_GT(end.y, 1.99f);

    // With no length between b and c there is no hinge axis. The solver has already changed b's
    // rotation by the time it finds this out, so the equality below checks that it was restored.
    local->m_X[2].t = {0, 0, 0, 0};
    local->m_X[1].q = math::normalize(AboutZ(0.8f));
    const math::xform a0 = local->m_X[0];
    const math::xform b0 = local->m_X[1];
    // The limb was edited after the last pass, and the solver needs current positions on entry.
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    Skeleton2BoneIK(*skeleton, 0, 1, 2, far, 1.0f, *local, *global);
    EXPECT_EQ(local->m_X[0], a0);
    EXPECT_EQ(local->m_X[1], b0);
}

TEST_F(SkeletonTest, StoredSkeletonsAndPosesReadBackAndShortIdentifiersCutTheNodes)
{
    Make({-1, 0, 1}, 1);
    GiveAxes(2, 0, 1).m_Length = 0.5f;
    local->m_X[2].t = {1, 2, 3, 0};
    std::vector<uint8_t> bytes = transfertest::Write(*skeleton);
    cobrel::memory::ChainedAllocator blob;
    Skeleton back;
    transfertest::ReadWith(bytes, [&](auto& read) {
        // The reader gets its allocator as user data, set before the transfer that needs it.
        read.SetUserData(&blob);
        back.Transfer(read);
    });
    // An assertion rather than an expectation: the lines below index the arrays and must not run
    // if the count is wrong.
    ASSERT_EQ(back.m_Count, 3u);
    EXPECT_EQ(back.m_Node[2].m_ParentId, 1);
    EXPECT_EQ(back.m_Node[2].m_AxesId, 0);
    EXPECT_EQ(back.m_ID[2], 12u);
    ASSERT_EQ(back.m_AxesCount, 1u);
    EXPECT_EQ(back.m_AxesArray[0].m_Length, 0.5f);
    EXPECT_TRUE(ValidateSkeleton(back));

    // Nodes (4 + 3 x 8 bytes), then the identifiers' count: one stored identifier only.
    const uint32_t one = 1;
    // The identifiers' count sits at byte 28 and the identifiers at 32, 36 and 40. Writing 1 and
    // removing bytes 36 to 43 leaves identifier 10 alone, with the axes following directly.
    std::memcpy(&bytes[28], &one, 4);
    bytes.erase(bytes.begin() + 36, bytes.begin() + 44);
    cobrel::memory::ChainedAllocator shortBlob;
    Skeleton cut;
    // Clears cuts counted earlier, so that the 1 expected below belongs to this read.
    TakeSharedCountCuts();
    transfertest::ReadWith(bytes, [&](auto& read) {
        read.SetUserData(&shortBlob);
        cut.Transfer(read);
    });
    // Nothing reads past the shorter array; the owner hears of the cut.
    ASSERT_EQ(cut.m_Count, 1u);
    EXPECT_EQ(cut.m_ID[0], 10u);
    EXPECT_EQ(cut.m_Node[0].m_ParentId, -1);
    // The axes come after the shortened arrays, so a correct length shows that the reader still
    // passed over all three stored nodes.
    EXPECT_EQ(cut.m_AxesArray[0].m_Length, 0.5f);
    EXPECT_EQ(TakeSharedCountCuts(), 1u);

    SkeletonPose pose;
    transfertest::ReadWith(transfertest::Write(*local), [&](auto& read) {
        read.SetUserData(&blob);
        pose.Transfer(read);
    });
    ASSERT_EQ(pose.m_Count, 3u);
    EXPECT_EQ(pose.m_X[2].t, float4(1, 2, 3, 0));
    EXPECT_EQ(pose.m_X[1].q, math::quatIdentity());
}
