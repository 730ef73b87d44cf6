/*
 * Checks what an agent component hands to the crowd and what it takes back from it. The first two
 * cases call FillAgentParams directly and need no navmesh; the others load data so that a crowd
 * agent can exist, then compare the component, its crowd agent and the object's transform. Step
 * stands between a change and its check where the crowd's result has to be written back to the
 * transform.
 */
#include "Runtime/AI/Internal/Components/NavMeshAgent.h"

#include <cmath>

#include "Runtime/Math/Quaternion.h"
#include "Tests/Runtime/AI/NavigationSceneTestSupport.h"

using namespace navtest;

namespace
{
using NavMeshAgentTest = NavigationTest;
const float kTestPi = 3.14159265f;

} // namespace

TEST_F(NavMeshAgentTest, SettingsAreClampedBeforeTheCrowdSeesThem)
{
    NavMeshAgent& agent = Add<NavMeshAgent>(Object());
    struct Case
    {
        int priority;
        float radius, speed;
        int storedPriority;
        float storedRadius, storedSpeed;
    };
    // Each row holds three inputs, then the three values that must be stored. A NaN radius ends at
    // the lower bound 1e-5 just as a negative one does, and a speed of 1e20 is capped at 1e15.
    const Case cases[] = {{150, -1.0f, -2.0f, 99, 1e-5f, 0.0f},
                          {-3, std::nanf(""), 1e20f, 0, 1e-5f, 1e15f},
                          {50, 0.5f, 3.5f, 50, 0.5f, 3.5f}};
    for (const Case& c : cases)
    {
        agent.SetAvoidancePriority(c.priority);
        agent.SetRadius(c.radius);
        agent.SetSpeed(c.speed);
        EXPECT_EQ(agent.GetAvoidancePriority(), c.storedPriority);
        EXPECT_EQ(agent.GetRadius(), c.storedRadius);
        EXPECT_EQ(agent.GetSpeed(), c.storedSpeed);
        dtCrowdAgentParams params;
        agent.FillAgentParams(params);
        // The crowd's priority runs the other way: 150 is stored as 99 and passed on as 0, while
        // -3 is stored as 0 and passed on as 99.
        EXPECT_EQ(params.avoidancePriority, 99 - c.storedPriority);
    }
}

TEST_F(NavMeshAgentTest, ParametersFollowScaleAndSwitches)
{
    NavMeshAgent& agent = Add<NavMeshAgent>(Object());
    // The negative z shows that the sign of the scale is dropped: the radius becomes 0.5 * max(2,
    // 3) = 1.5, while the height follows y alone, 2 * 1 = 2.
    TransformOf(agent).SetLocalScale(Vector3f(2, 1, -3));
    agent.SetRadius(0.5f);
    agent.SetHeight(2.0f);
    dtCrowdAgentParams params;
    agent.FillAgentParams(params);
    EXPECT_FLOAT_EQ(params.radius, 1.5f);
    EXPECT_FLOAT_EQ(params.height, 2.0f);
    EXPECT_EQ(params.updateFlags, 1 | 2 | 4 | 8);
    // Avoidance type 0 must clear bit 1 only, leaving the other three switches as they were.
    agent.SetObstacleAvoidanceType(0);
    agent.FillAgentParams(params);
    EXPECT_EQ(params.updateFlags, 2 | 4 | 8);
}

TEST_F(NavMeshAgentTest, WithoutDataTheAgentWaitsAndJoinsWhenDataLoads)
{
    NavMeshAgent& agent = Add<NavMeshAgent>(Object(Vector3f(1, 0, 1)));
    EXPECT_TRUE(testlog::Contains("Failed to create agent because there is no valid NavMesh"));
    EXPECT_FALSE(agent.HasAgent());
    ASSERT_EQ(Load(Data()), 1);
    EXPECT_TRUE(agent.HasAgent());

    // This point is far off the loaded mesh, so the failure must be reported as distance and not
    // as missing data.
    Add<NavMeshAgent>(Object(Vector3f(40, 0, 40)));
    EXPECT_TRUE(testlog::Contains("Failed to create agent because it is not close enough to the NavMesh"));
}

TEST_F(NavMeshAgentTest, TheBaseOffsetSeparatesTheOriginFromTheAgentsPoint)
{
    ASSERT_EQ(Load(Data(1, 4, 0, 3.0f)), 1);
    NavMeshAgent& agent = Add<NavMeshAgent>(Object(Vector3f(1, 5, 1)));
    // With position updates off and the agent out of the crowd, the origin can be put back at y =
    // 5 whatever joining did to it.
    agent.SetUpdatePosition(false);
    agent.RemoveFromCrowdSystem();
    TransformOf(agent).SetPosition(Vector3f(1, 5, 1));
    agent.SetBaseOffset(1.0f);
    // The agent's point is the origin less the offset, 5 - 1 = 4. Joining then snaps it to the
    // surface at 3, and the step writes the origin back as 3 + 1 = 4.
    EXPECT_FLOAT_EQ(agent.GetAgentPoint().y, 4.0f);
    agent.SetUpdatePosition(true);
    agent.AddToCrowdSystem();
    ASSERT_TRUE(agent.HasAgent());
    EXPECT_FLOAT_EQ(CrowdAgent(agent).npos[1], 3.0f);
    Step();
    EXPECT_FLOAT_EQ(TransformOf(agent).GetPosition().y, 4.0f);
}

TEST_F(NavMeshAgentTest, TheYawTurnsTheShortWayAndDropsPitchAndRoll)
{
    ASSERT_EQ(Load(Data()), 1);
    NavMeshAgent& agent = Add<NavMeshAgent>(Object(Vector3f(2, 0, 2)));
    ASSERT_TRUE(agent.HasAgent());
    Transform& t = TransformOf(agent);
    dtCrowdAgent& crowdAgent = *Manager().GetCrowdSystem()->getEditableAgent(agent.GetCrowdHandle());

    // Too slow to turn: the yaw stays, pitch and roll go.
    t.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.3f));
    // The update must replace the infinite yaw with a finite one; a rotation of pure pitch gives
    // 0.
    agent.SetCachedYaw(std::numeric_limits<float>::infinity());
    crowdAgent.vel[0] = 0.02f;
    crowdAgent.vel[2] = 0.02f;
    agent.UpdateRotation(t, 0.02f);
    const Quaternionf q = t.GetRotation();
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    EXPECT_NEAR(agent.GetCachedYaw(), 0.0f, 1e-5f);

    // From 170 degrees towards -170 the turn passes 180, and the yaw grows past pi.
    agent.SetCachedYaw(170.0f * kTestPi / 180.0f);
    const float target = -170.0f * kTestPi / 180.0f;
    // Yaw is measured from +z towards +x, so x takes the sine and z the cosine.
    crowdAgent.vel[0] = 3.0f * std::sin(target);
    crowdAgent.vel[2] = 3.0f * std::cos(target);
    for (int i = 0; i < 100; ++i)
        agent.UpdateRotation(t, 0.02f);
    // The short way from 170 to -170 is +20 degrees, so the unwrapped yaw settles at 190 degrees
    // and not at -170.
    EXPECT_NEAR(agent.GetCachedYaw(), 190.0f * kTestPi / 180.0f, 1e-3f);
    EXPECT_GT(agent.GetCachedYaw(), kTestPi);
}

TEST_F(NavMeshAgentTest, OutsideMovesTeleportOnlyWithThePositionFlag)
{
    ASSERT_EQ(Load(Data()), 1);
    NavMeshAgent& agent = Add<NavMeshAgent>(Object(Vector3f(1, 0, 1)));
    ASSERT_TRUE(agent.HasAgent());
    TransformOf(agent).SetPosition(Vector3f(3, 0, 3));
    EXPECT_FLOAT_EQ(CrowdAgent(agent).npos[0], 3.0f);

    // Without the flag neither side may write to the other: the crowd agent stays at x = 3, and
    // the step leaves the transform at x = 2.
    agent.SetUpdatePosition(false);
    TransformOf(agent).SetPosition(Vector3f(2, 0, 1));
    EXPECT_FLOAT_EQ(CrowdAgent(agent).npos[0], 3.0f);
    Step();
    EXPECT_FLOAT_EQ(TransformOf(agent).GetPosition().x, 2.0f);

    // A scale change reaches the crowd's radius.
    TransformOf(agent).SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_FLOAT_EQ(CrowdAgent(agent).params.radius, 1.0f);
}
