// Rigid bodies in the real player: three boxes dropped onto a non-convex
// mesh floor under a camera, stepped on the harness's clock, each telling
// which collider it hit; the resting frame against its golden. Then joints,
// wheels and cloth: a door on a sprung hinge, a box on a spring joint, a
// fixed joint that a falling box breaks, a car rolling down a ramp and a
// banner draped over a sphere, their frame at 2 s against its golden.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace physicsscreen
{
using Kelto::Game::kKeltoAssembly;

// Logs the game object of the collider each collision message names.
class Dropped : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_METHOD_DECL(void, OnCollisionEnter, (LudraEngine::Collision * collision))
    {
        LudraEngine::Collider* collider = collision->get_collider();
        // The line recorded is what RunDrop searches for, such as "Plain OnCollisionEnter Floor";
        // a message without a collider is logged as "none" instead of being dereferenced.
        Record("OnCollisionEnter", collider != nullptr ? collider->get_gameObject()->get_name()->ToUTF8().c_str() : "none");
    }
    KELTO_METHOD_DECL(void, OnJointBreak, (float force))
    {
        // The bound of 50 matches the breakForce of the shelf's fixed joint in JointsScene. The
        // log keeps only the side of that bound, so RunJoints can look for fixed text whatever the
        // exact force was; change both numbers together.
        Record("OnJointBreak", force > 50 ? "past 50" : "below 50");
    }
};
}  // namespace physicsscreen

// The scenes name this script in text, as "behaviour ... Vask.dll Tests Dropped", so these two
// strings and the scene lines have to agree.
KELTO_DEFINE_NAMED(physicsscreen::Dropped, "Tests", "Dropped")

namespace
{
// Writes a cube of side 1 centred on the origin as mesh object id. Each face is built from its
// normal alone: the normal's axis gives the face's plane, and the other two axes span its square.
std::string Cube(int id)
{
    // 24 corners, four a face, each with the face's normal.
    std::string vertices, normals, triangles;
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
    {
        const int axis = n[f][0] != 0 ? 0 : n[f][1] != 0 ? 1 : 2;
        // The two axes after the normal's, in cyclic order: a normal along y (axis 1) gives u = 2
        // and v = 0.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        // One component of the normal is nonzero, so the sum is its sign, 1 or -1.
        const float s = n[f][0] + n[f][1] + n[f][2];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
        {
            float p[3];
            p[axis] = 0.5f * s;
            // Multiplying by s mirrors u on the negative faces. Without it the fixed index order
            // below would wind opposite faces in opposite ways about their normals.
            p[u] = 0.5f * c[0] * s;
            p[v] = 0.5f * c[1];
            for (float x : p)
                vertices += " " + std::to_string(x);
            for (float x : n[f])
                normals += " " + std::to_string(x);
        }
        // Each face has added four vertices, so face 2 owns 8 to 11 and its two triangles read 8
        // 10 9 and 8 11 10, sharing the diagonal from 8 to 10.
        const int b = f * 4;
        for (int i : {b, b + 2, b + 1, b, b + 3, b + 2})
            triangles += " " + std::to_string(i);
    }
    return "object " + std::to_string(id) + " Mesh\nset name Box\nset vertices" + vertices + "\nset normals" + normals +
           "\nset triangles" + triangles + "\n";
}

// A falling box that takes the seven ids from id to id + 6, which the caller must leave free. It
// draws with mesh 40 and material 41, so the scene has to define both. The extra lines land
// straight after the Rigidbody and set that body; they must end in a newline, or the behaviour
// line would run on from them.
std::string Box(int id, float x, const char* name, const char* extra)
{
    const std::string i = std::to_string(id);
    auto at = [&](int k) { return std::to_string(id + k); };
    return "object " + i + " GameObject\nset name " + name + "\nset active 1\nref component " + at(1) +
           "\nref component " + at(2) + "\nref component " + at(3) + "\nref component " + at(4) +
           "\nref component " + at(5) + "\nref component " + at(6) + "\n" +
           "object " + at(1) + " Transform\nset position " + std::to_string(x) + " 5 0\n" +
           "object " + at(2) + " MeshFilter\nref mesh 40\n" +
           "object " + at(3) + " MeshRenderer\nref material 41\n" +
           "object " + at(4) + " BoxCollider\n" +
           "object " + at(5) + " Rigidbody\n" + extra +
           "behaviour " + at(6) + " Vask.dll Tests Dropped\n";
}

// Objects 2 to 7: the camera at the place and turn, and a white directional light.
std::string EyeAndLight(const char* position, const char* rotation)
{
    // Position and rotation come without a newline, as the text after each supplies it. The
    // rotation is a quaternion in x y z w order: 0.1305262 0 0 0.9914449 is the sine and cosine of
    // 7.5°, a pitch of 15°.
    return std::string("object 2 GameObject\nset name Eye\nset active 1\nref component 3\nref component 4\n"
                       "object 3 Transform\nset position ") +
           position + "\nset rotation " + rotation +
           "\nobject 4 Camera\n"
           "object 5 GameObject\nset active 1\nref component 6\nref component 7\n"
           "object 6 Transform\nset rotation 0.3826834 0.3 0 0.8733\n"
           "object 7 Light\nset type 1\nset color 1 1 1 1\nset intensity 1\n";
}

// The floor lies at y 0 and the three boxes start with their centres at y 5, three units apart, so
// they fall 4.5 units without touching each other.
std::string DropScene()
{
    std::string scene = EyeAndLight("0 4 -12", "0.1305262 0 0 0.9914449") +
        "object 8 GameObject\nset name Floor\nset active 1\nref component 9\nref component 10\nref component 11\n"
        "ref component 12\n"
        "object 9 Transform\n"
        "object 10 MeshFilter\nref mesh 13\n"
        "object 11 MeshRenderer\nref material 14\n"
        "object 12 MeshCollider\nref mesh 13\nset convex 0\n"
        "object 13 Mesh\nset name Ground\nset vertices -6 0 -6 6 0 -6 -6 0 6 6 0 6\n"
        "set normals 0 1 0 0 1 0 0 1 0 0 1 0\nset triangles 0 2 1 1 2 3\nset usageFlags 4\n"
        "set bakeCollision triangles\n"
        "object 14 Material\nset name Ground Lit\nset color _Color 0.4 0.7 0.4 1\nref shader 42\n";
    // This box uses ids 20 to 26 and the next one 27 to 33, which is why the pushed box starts at
    // 34. It is written out in full because its constant force is a seventh component, one more
    // than Box lists.
    scene += Box(20, -3, "Plain", "");
    scene += Box(27, 0, "Smooth", "set interpolation 1\n");
    // Object 34 is the pushed box's constant force, after its behaviour.
    scene += "object 34 GameObject\nset name Pushed\nset active 1\nref component 35\nref component 36\n"
             "ref component 37\nref component 38\nref component 39\nref component 43\nref component 44\n"
             "object 35 Transform\nset position 3 5 0\n"
             "object 36 MeshFilter\nref mesh 40\n"
             "object 37 MeshRenderer\nref material 41\n"
             "object 38 BoxCollider\n"
             "object 39 Rigidbody\nset mass 2\n"
             "behaviour 43 Vask.dll Tests Dropped\n"
             "object 44 ConstantForce\nset force 0 6 0\n";
    // The boxes above already refer to mesh 40, as references in the scene text may point forward;
    // the id must stay 40 because Box has it fixed.
    scene += Cube(40);
    scene += "object 41 Material\nset name Box Lit\nset color _Color 0.9 0.6 0.3 1\nref shader 42\n"
             "object 42 Shader\nset sample Lit\n";
    return scene;
}

// Looks through the live bodies and returns the first whose game object has the name, or null when
// there is none. Names of bodies therefore need to be unique within a scene.
Rigidbody* BodyOf(const char* name)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(ClassID_Rigidbody, &objects);
    for (Object* object : objects)
    {
        auto* body = static_cast<Rigidbody*>(object);
        if (std::string(body->GetGameObject().GetName()) == name)
            return body;
    }
    return nullptr;
}

// The scene launched and run for the seconds of fixed steps on the
// harness's clock, in frames of its display.
ScreenHarness& RunScene(const std::string& scene, int seconds)
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.classes = [] { Kelto::ClassOf<physicsscreen::Dropped>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(scene.c_str());
    harness.Launch();
    // Static, so that the lambda below can read it without a capture. The value is assigned
    // separately because a static's initialiser runs only once, and a later call in the same
    // process would keep the first call's limit.
    static double until;
    until = double(seconds);
    harness.RunUntil(
        [] {
            // The time manager comes with the player's first frame.
            const TimeManager* time = GetTimeManagerPtr();
            // Fixed time grows by whole steps and may pass the target without equalling it, hence
            // the comparison with >=.
            return time != nullptr && time->GetFixedTime() >= until;
        },
        (std::to_string(seconds) + " s of fixed steps").c_str(), 600);
    // The player is still up at this point: the caller inspects its live objects and must end with
    // Finish, whose result becomes the exit code.
    return harness;
}

int RunDrop()
{
    // Three seconds leave time to settle. Under a gravity of 9.81 the plain boxes land after about
    // 1 s; the pushed one, mass 2 with 6 upward, accelerates at about 6.8 and lands after about
    // 1.15 s.
    ScreenHarness& harness = RunScene(DropScene(), 3);
    for (const char* name : {"Plain", "Smooth", "Pushed"})
    {
        const std::string heard = std::string(name) + " OnCollisionEnter Floor";
        const int first = Events().Find(heard.c_str());
        harness.Check(first >= 0, (std::string(name) + " hears the floor").c_str());
        // A second line would mean the box left the floor and struck it again. If the first search
        // failed with -1, this one starts from 0, finds nothing either and passes, so the failure
        // is reported once.
        harness.Check(Events().Find(heard.c_str(), first + 1) < 0, (std::string(name) + " hears it once").c_str());
        Rigidbody* body = BodyOf(name);
        // Half the cube's side above the floor at y 0 puts a resting centre at 0.5. The speed is
        // checked too, since a box still moving could be at that height for a moment.
        harness.Check(body != nullptr && std::fabs(body->GetPosition().y - 0.5f) < 0.05f &&
                          Magnitude(body->GetVelocity()) < 0.05f,
                      (std::string(name) + " rests on the floor").c_str());
    }
    // A constant force wakes its body at every push; the others sleep.
    harness.Check(BodyOf("Plain")->IsSleeping() && BodyOf("Smooth")->IsSleeping(), "the unpushed boxes sleep");
    harness.RunFrames(1);
    harness.MatchesGolden("physics-drop");
    return harness.Finish();
}

TEST(ScreenHarness, RigidBodiesFallOntoAMeshFloorAndMatchTheirGolden)
{
    // In this style the child process runs the test binary afresh up to the death test instead of
    // carrying on from a bare fork, which matters once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The whole scene runs in the child, and the value from Finish is its exit code, so failed
    // checks in there show up here as a code other than 0.
    EXPECT_EXIT(std::exit(RunDrop()), ::testing::ExitedWithCode(0), "");
}
}  // namespace

namespace
{
// A visible box: transform, mesh filter, renderer, box collider, and what follows.
std::string Boxed(int id, const char* name, const char* transform, const std::string& more, int moreCount)
{
    // The components are id + 1 to id + 4 + moreCount, so moreCount must equal the number of
    // component objects in more, numbered from id + 5. The door, with id 50 and moreCount 2,
    // refers to 51 to 56, and its own text defines 55 and 56.
    auto at = [&](int k) { return std::to_string(id + k); };
    std::string refs;
    for (int k = 1; k <= 4 + moreCount; ++k)
        refs += "ref component " + at(k) + "\n";
    return "object " + at(0) + " GameObject\nset name " + name + "\nset active 1\n" + refs + "object " + at(1) +
           " Transform\n" + transform + "object " + at(2) + " MeshFilter\nref mesh 40\nobject " + at(3) +
           " MeshRenderer\nref material 41\nobject " + at(4) + " BoxCollider\n" + more;
}

// A cloth mesh of 81 vertices and 128 triangles, written row by row from the top; the cloth's
// pinned coefficients in JointsScene depend on that order.
std::string Banner(int id)
{
    // 9 x 9 vertices 0.2 apart hanging down from y = 0, facing the camera (-z).
    std::string vertices, normals, triangles, weights;
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column)
        {
            vertices += " " + std::to_string(0.2f * float(column)) + " " + std::to_string(-0.2f * float(row)) + " 0";
            normals += " 0 0 -1";
            // Every vertex gives its full weight to the first bone. With the single identity bind
            // pose below, the unsimulated banner simply follows the one bone its renderer names.
            weights += " 1 0 0 0 0 0 0 0";
        }
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            // The corners of one cell: a and b on its upper edge, c and d below them. The first
            // cell has 0, 1, 9 and 10, giving triangles 0 1 9 and 1 10 9; the last has 70, 71, 79
            // and 80, so no index passes the final vertex.
            const int a = row * 9 + column, b = a + 1, c = a + 9, d = c + 1;
            for (int i : {a, b, c, b, d, c})
                triangles += " " + std::to_string(i);
        }
    return "object " + std::to_string(id) + " Mesh\nset name Banner\nset vertices" + vertices + "\nset normals" +
           normals + "\nset triangles" + triangles + "\nset boneWeights" + weights +
           "\nset bindposes 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n";
}

std::string JointsScene()
{
    // The floor is the shared cube, one unit thick and centred at y -0.5, so its top is at y 0.
    std::string scene = EyeAndLight("0 3.5 -14", "0.0871557 0 0 0.9961947") +
        "object 8 GameObject\nset name Floor\nset active 1\nref component 9\nref component 10\nref component 11\n"
        "ref component 12\n"
        "object 9 Transform\nset position 0 -0.5 0\nset scale 30 1 10\n"
        "object 10 MeshFilter\nref mesh 40\n"
        "object 11 MeshRenderer\nref material 14\n"
        "object 12 BoxCollider\n"
        "object 14 Material\nset name Ground Lit\nset color _Color 0.4 0.7 0.4 1\nref shader 42\n";
    scene += Cube(40);
    scene += "object 41 Material\nset name Box Lit\nset color _Color 0.9 0.6 0.3 1\nref shader 42\n"
             "object 42 Shader\nset sample Lit\n"
             "object 43 Material\nset name Banner Lit\nset color _Color 0.3 0.4 0.9 1\nref shader 42\n";
    // A door on a limited hinge at its edge, its spring turning it to 45°.
    scene += Boxed(50, "Door", "set position -6 1.2 0\nset scale 0.1 2 1\n",
                   "object 55 Rigidbody\nobject 56 HingeJoint\nset axis 0 1 0\nset anchor 0 0 0.5\nset useLimits 1\n"
                   "set limits -30 60 0 0 0\nset useSpring 1\nset spring 20 2 45\n",
                   2);
    // A box hanging from a spring joint 2 units above it.
    scene += Boxed(60, "Hanging", "set position -3 2.5 0\n",
                   "object 65 Rigidbody\nobject 66 SpringJoint\nset autoConfigureConnectedAnchor 0\n"
                   "set anchor 0 0.5 0\nset connectedAnchor -3 5 0\nset spring 60\nset damper 1\n",
                   2);
    // A shelf fixed to the world until the falling hammer breaks it loose.
    scene += Boxed(70, "Shelf", "set position 0 2 0\n",
                   "object 75 Rigidbody\nobject 76 FixedJoint\nset breakForce 50\n"
                   "behaviour 77 Vask.dll Tests Dropped\n",
                   3);
    // The hammer's underside starts at 4.5 and the shelf's top is at 2.5, so it drops two units
    // before it strikes.
    scene += Boxed(80, "Hammer", "set position 0 5 0\n", "object 85 Rigidbody\nset mass 5\n", 1);
    // A ramp falling 10° along +x, and a four-wheel car at rest height on its upper end.
    scene += Boxed(90, "Ramp", "set position 5 1.2 0\nset rotation 0 0 -0.0871557 0.9961947\nset scale 8 0.5 3\n", "",
                   0);
    // The rotation is the ramp's 10° tilt applied to a quarter turn about y, which points the
    // car's long z axis down the slope. Scale sits on the child Body alone: on the car's own
    // transform it would also stretch the wheel positions parented to it.
    scene += "object 100 GameObject\nset name Car\nset active 1\nref component 101\nref component 102\n"
             "ref component 103\n"
             "object 101 Transform\nset position 2.746 2.816 0\n"
             "set rotation 0.0616284 0.7044195 -0.0616284 0.7044195\n"
             "object 102 BoxCollider\nset size 1 0.5 2\n"
             "object 103 Rigidbody\nset mass 100\n"
             "object 104 GameObject\nset name Body\nset active 1\nref component 105\nref component 106\n"
             "ref component 107\n"
             "object 105 Transform\nref parent 101\nset scale 1 0.5 2\n"
             "object 106 MeshFilter\nref mesh 40\n"
             "object 107 MeshRenderer\nref material 41\n";
    // Wheel positions in the car's space, the pair at +z first. At y -0.3 they sit just under the
    // body, whose underside is at -0.25.
    const char* corners[4] = {"-0.5 -0.3 0.75", "0.5 -0.3 0.75", "-0.5 -0.3 -0.75", "0.5 -0.3 -0.75"};
    for (int w = 0; w < 4; ++w)
    {
        // Three ids a wheel, so the four take 110 to 121; a fifth would still end short of the
        // flag at 130.
        const std::string go = std::to_string(110 + 3 * w), t = std::to_string(111 + 3 * w),
                          c = std::to_string(112 + 3 * w);
        scene += "object " + go + " GameObject\nset name Wheel\nset active 1\nref component " + t +
                 "\nref component " + c + "\nobject " + t + " Transform\nref parent 101\nset position " + corners[w] +
                 "\nobject " + c + " WheelCollider\n";
    }
    // A banner pinned along its top edge, draped over a sphere just behind it.
    scene += "object 130 GameObject\nset name Flag\nset active 1\nref component 131\nref component 132\n"
             "ref component 133\n"
             "object 131 Transform\nset position 2.4 5 -3\n"
             "object 132 SkinnedMeshRenderer\nref mesh 134\nref bone 131\nref material 43\n"
             "object 133 Cloth\nref sphereCollider 138\n";
    // Banner writes its top row first, so vertices 0 to 8 are the top edge. These lines must
    // follow the Cloth object directly, before the mesh begins, and their count must match the
    // banner's width.
    for (int i = 0; i < 9; ++i)
        scene += "set coefficient " + std::to_string(i) + " 0 0\n";
    scene += Banner(134);
    // The banner spans x 2.4 to 4 and y 3.4 to 5 at z -3. The sphere is centred across it and
    // reaches forward to z -3.2, so it pushes the cloth 0.2 towards the camera.
    scene += "object 136 GameObject\nset name Ball\nset active 1\nref component 137\nref component 138\n"
             "object 137 Transform\nset position 3.2 4.0 -2.85\n"
             "object 138 SphereCollider\nset radius 0.35\n";
    return scene;
}

int RunJoints()
{
    ScreenHarness& harness = RunScene(JointsScene(), 2);
    harness.Check(Events().Find("Shelf OnJointBreak past 50") >= 0, "the shelf hears its joint break");
    std::vector<Object*> fixed;
    // The shelf's joint is the only fixed joint in the scene, so an empty list shows that breaking
    // removed it.
    Object::FindObjectsOfType(ClassID_FixedJoint, &fixed);
    harness.Check(fixed.empty(), "the broken joint is gone");
    Rigidbody* door = BodyOf("Door");
    // The y of a quaternion turned about y is the sine of half the angle: 0.15 is about 17°, while
    // the spring's target of 45° would give 0.38.
    harness.Check(door != nullptr && std::fabs(door->GetRotation().y) > 0.15f, "the door turned on its hinge");
    Rigidbody* car = BodyOf("Car");
    // The car starts at x 2.746, so it must have moved at least 0.75 units along x in the two
    // seconds.
    harness.Check(car != nullptr && car->GetPosition().x > 3.5f, "the car rolled down the ramp");
    harness.RunFrames(1);
    harness.MatchesGolden("physics-joints-cloth");
    return harness.Finish();
}

TEST(ScreenHarness, JointsWheelsAndClothMatchTheirGolden)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own keeps this scene's event log and objects apart from those of the drop
    // test.
    EXPECT_EXIT(std::exit(RunJoints()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
