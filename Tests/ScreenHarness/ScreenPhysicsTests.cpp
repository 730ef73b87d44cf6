// Rigid bodies in the real player: three boxes dropped onto a non-convex
// mesh floor under a camera, stepped on the harness's clock, each telling
// which collider it hit; the resting frame against its golden.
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
        Record("OnCollisionEnter", collider != nullptr ? collider->get_gameObject()->get_name()->ToUTF8().c_str() : "none");
    }
};
}  // namespace physicsscreen

KELTO_DEFINE_NAMED(physicsscreen::Dropped, "Tests", "Dropped")

namespace
{
std::string Cube(int id)
{
    // 24 corners, four a face, each with the face's normal.
    std::string vertices, normals, triangles;
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
    {
        const int axis = n[f][0] != 0 ? 0 : n[f][1] != 0 ? 1 : 2;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float s = n[f][0] + n[f][1] + n[f][2];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
        {
            float p[3];
            p[axis] = 0.5f * s;
            p[u] = 0.5f * c[0] * s;
            p[v] = 0.5f * c[1];
            for (float x : p)
                vertices += " " + std::to_string(x);
            for (float x : n[f])
                normals += " " + std::to_string(x);
        }
        const int b = f * 4;
        for (int i : {b, b + 2, b + 1, b, b + 3, b + 2})
            triangles += " " + std::to_string(i);
    }
    return "object " + std::to_string(id) + " Mesh\nset name Box\nset vertices" + vertices + "\nset normals" + normals +
           "\nset triangles" + triangles + "\n";
}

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

std::string DropScene()
{
    std::string scene =
        "object 2 GameObject\nset name Eye\nset active 1\nref component 3\nref component 4\n"
        "object 3 Transform\nset position 0 4 -12\nset rotation 0.1305262 0 0 0.9914449\n"
        "object 4 Camera\n"
        "object 5 GameObject\nset active 1\nref component 6\nref component 7\n"
        "object 6 Transform\nset rotation 0.3826834 0.3 0 0.8733\n"
        "object 7 Light\nset type 1\nset color 1 1 1 1\nset intensity 1\n"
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
    scene += Cube(40);
    scene += "object 41 Material\nset name Box Lit\nset color _Color 0.9 0.6 0.3 1\nref shader 42\n"
             "object 42 Shader\nset sample Lit\n";
    return scene;
}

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

int RunDrop()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.classes = [] { Kelto::ClassOf<physicsscreen::Dropped>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(DropScene().c_str());
    harness.Launch();
    // Three seconds of the harness's clock, in frames of its display.
    harness.RunUntil([] { return GetTimeManager().GetFixedTime() >= 3.0; }, "3 s of fixed steps", 600);
    for (const char* name : {"Plain", "Smooth", "Pushed"})
    {
        const std::string heard = std::string(name) + " OnCollisionEnter Floor";
        const int first = Events().Find(heard.c_str());
        harness.Check(first >= 0, (std::string(name) + " hears the floor").c_str());
        harness.Check(Events().Find(heard.c_str(), first + 1) < 0, (std::string(name) + " hears it once").c_str());
        Rigidbody* body = BodyOf(name);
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
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunDrop()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
