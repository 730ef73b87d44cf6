// 2D contacts, effectors and joints in the real player: a ball an area
// effector lifts up through a one-way platform and that falls back onto it,
// a box falling through a trigger onto a floor, and a pendulum on a limited
// hinge; the scripts' messages logged, and two runs logging the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics2D.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace physics2dscreen
{
using Kelto::Game::kKeltoAssembly;

std::string NameOf(LudraEngine::Collider2D* collider)
{
    return collider != nullptr ? collider->get_gameObject()->get_name()->ToUTF8() : std::string("none");
}

// Logs each 2D contact message with the other side's game object (and, for
// collisions, whether the contact is solved); trigger stays are left out.
class Contacts : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_METHOD_DECL(void, OnCollisionEnter2D, (LudraEngine::Collision2D * collision)) { Log("OnCollisionEnter2D", collision); }
    KELTO_METHOD_DECL(void, OnCollisionStay2D, (LudraEngine::Collision2D * collision)) { Log("OnCollisionStay2D", collision); }
    KELTO_METHOD_DECL(void, OnCollisionExit2D, (LudraEngine::Collision2D * collision)) { Log("OnCollisionExit2D", collision); }
    KELTO_METHOD_DECL(void, OnTriggerEnter2D, (LudraEngine::Collider2D * other)) { Record("OnTriggerEnter2D", NameOf(other).c_str()); }
    KELTO_METHOD_DECL(void, OnTriggerExit2D, (LudraEngine::Collider2D * other)) { Record("OnTriggerExit2D", NameOf(other).c_str()); }

private:
    void Log(const char* message, LudraEngine::Collision2D* collision)
    {
        const std::string text = NameOf(collision->collider) + (collision->enabled ? " enabled" : " disabled");
        Record(message, text.c_str());
    }
};
}  // namespace physics2dscreen

KELTO_DEFINE_NAMED(physics2dscreen::Contacts, "Tests", "Contacts")

namespace physics2dscreen
{
// The lift's zone (y -1 to 2.5) pushes the ball up with 30 N against its
// weight; it leaves the zone at about 10 units a second, passes the one-way
// platform at y 3 and falls back onto it. The box at x 10 falls through the
// gate onto the floor; the pendulum at x 20, a rod of 2 hinged at its end,
// starts level and swings down against its ±45° limit. (Box2D solves a
// limit with the body's own inertia: a small bob far from its hinge would
// swing well past it; the rod's own inertia keeps within the 2° slop.)
constexpr const char* kScene =
    "object 2 GameObject\nset name Lift\nset active 1\nref component 3\nref component 4\nref component 5\n"
    "object 3 Transform\nset position 0 0.75 0\n"
    "object 4 AreaEffector2D\nset forceAngle 90\nset forceMagnitude 30\nset useGlobalAngle 1\n"
    "object 5 BoxCollider2D\nset size 2 3.5\nset isTrigger 1\nset usedByEffector 1\n"
    "object 6 GameObject\nset name Platform\nset active 1\nref component 7\nref component 8\nref component 9\n"
    "object 7 Transform\nset position 0 3 0\n"
    "object 8 PlatformEffector2D\n"
    "object 9 BoxCollider2D\nset size 3 0.2\nset usedByEffector 1\n"
    "object 10 GameObject\nset name Ball\nset active 1\nref component 11\nref component 12\nref component 13\n"
    "ref component 14\n"
    "object 11 Transform\nset position 0 0 0\n"
    "object 12 Rigidbody2D\nset fixedAngle 1\n"
    "object 13 CircleCollider2D\nset radius 0.25\n"
    "behaviour 14 Vask.dll Tests Contacts\n"
    "object 20 GameObject\nset name Gate\nset active 1\nref component 21\nref component 22\n"
    "object 21 Transform\nset position 10 2 0\n"
    "object 22 BoxCollider2D\nset size 2 0.5\nset isTrigger 1\n"
    "object 23 GameObject\nset name Floor\nset active 1\nref component 24\nref component 25\n"
    "object 24 Transform\nset position 10 0 0\n"
    "object 25 EdgeCollider2D\nset points -3 0 3 0\n"
    "object 26 GameObject\nset name Box\nset active 1\nref component 27\nref component 28\nref component 29\n"
    "ref component 30\n"
    "object 27 Transform\nset position 10 4 0\n"
    "object 28 Rigidbody2D\n"
    "object 29 BoxCollider2D\nset size 0.5 0.5\n"
    "behaviour 30 Vask.dll Tests Contacts\n"
    "object 40 GameObject\nset name Bob\nset active 1\nref component 41\nref component 42\nref component 43\n"
    "ref component 44\n"
    "object 41 Transform\nset position 21 3 0\n"
    "object 42 Rigidbody2D\n"
    "object 43 BoxCollider2D\nset size 2 0.1\n"
    "object 44 HingeJoint2D\nset anchor -1 0\nset connectedAnchor 20 3\nset useLimits 1\nset limits -45 45\n";

Rigidbody2D* BodyOf(const char* name)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(ClassID_Rigidbody2D, &objects);
    for (Object* object : objects)
    {
        auto* body = static_cast<Rigidbody2D*>(object);
        if (std::string(body->GetGameObject().GetName()) == name)
            return body;
    }
    return nullptr;
}

float TwistDegrees(const Rigidbody2D& body)
{
    return ZAngle(body.GetGameObject().QueryComponentTransform()->GetRotation()) * 57.29578f;
}

// The first line at or after from that starts with prefix and holds part.
int FindWith(const char* prefix, const char* part, int from = 0)
{
    for (int i = Events().FindStarting(prefix, from); i >= 0; i = Events().FindStarting(prefix, i + 1))
    {
        if (std::string(Events().Text(i)).find(part) != std::string::npos)
            return i;
    }
    return -1;
}

void CheckLog(ScreenHarness& harness)
{
    // Up through the platform: switched off, still reported.
    const int upEnter = Events().Find("Ball OnCollisionEnter2D Platform disabled");
    const int upStay = Events().Find("Ball OnCollisionStay2D Platform disabled", upEnter);
    const int upExit = Events().Find("Ball OnCollisionExit2D Platform disabled", upStay);
    harness.Check(Events().Find("Ball OnTriggerEnter2D Lift") >= 0, "the ball starts in the lift's zone");
    harness.Check(upEnter >= 0 && upStay > upEnter && upExit > upStay,
                  "rising through the platform the ball hears enter, stays and exit, switched off");
    // Down onto it: solved, and resting there.
    const int downEnter = Events().Find("Ball OnCollisionEnter2D Platform enabled", upExit);
    const int downStay = Events().Find("Ball OnCollisionStay2D Platform enabled", downEnter);
    harness.Check(upExit >= 0 && downEnter > upExit && downStay > downEnter,
                  "falling back the ball lands on the platform and stays");
    harness.Check(Events().Find("Ball OnCollisionExit2D Platform enabled") < 0, "the ball stays on the platform");

    const int gateIn = Events().Find("Box OnTriggerEnter2D Gate");
    const int gateOut = Events().Find("Box OnTriggerExit2D Gate", gateIn);
    const int floor = Events().Find("Box OnCollisionEnter2D Floor enabled", gateOut);
    harness.Check(gateIn >= 0 && gateOut > gateIn && floor > gateOut,
                  "the box falls through the gate, then onto the floor");
    harness.Check(FindWith("Box OnCollision", "Gate") < 0, "a trigger never sends collision messages");
}

int RunScene(bool bigEndian, const std::string& logPath)
{
    ScreenHarnessOptions options;
    options.player.bigEndian = bigEndian;
    options.classes = [] { Kelto::ClassOf<physics2dscreen::Contacts>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kScene);
    harness.Launch();
    float widest = 0;
    harness.RunUntil(
        [&widest] {
            if (const Rigidbody2D* bob = BodyOf("Bob"))
                widest = std::max(widest, std::fabs(TwistDegrees(*bob)));
            // The time manager comes with the player's first frame.
            const TimeManager* time = GetTimeManagerPtr();
            return time != nullptr && time->GetFixedTime() >= 3.0;
        },
        "3 s of fixed steps", 600);
    const Rigidbody2D* ball = BodyOf("Ball");
    harness.Check(ball != nullptr && std::fabs(ball->GetGameObject().QueryComponentTransform()->GetPosition().y - 3.35f) < 0.05f,
                  "the ball rests on the platform");
    harness.Check(widest > 40 && widest <= 47, ("the pendulum swings to its limit and no further (" +
                                                std::to_string(widest) + "°)").c_str());
    CheckLog(harness);
    const int result = harness.Finish();
    return Events().WriteTo(logPath) ? result : 1;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace physics2dscreen

TEST(Physics2DScene, HeadlessPlayerLogsContactsEffectorsAndJoints)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool bigEndian : {false, true})
    {
        std::string logs[2];
        for (int run = 0; run < 2; ++run)
        {
            logs[run] = ::testing::TempDir() + "physics2d-scene-" + std::to_string(bigEndian) + "-" +
                        std::to_string(run) + ".log";
            EXPECT_EXIT(std::exit(physics2dscreen::RunScene(bigEndian, logs[run])), ::testing::ExitedWithCode(0), "") << bigEndian;
        }
        const std::string first = physics2dscreen::Contents(logs[0]);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, physics2dscreen::Contents(logs[1])) << "two runs log the same, byte for byte";
    }
}
