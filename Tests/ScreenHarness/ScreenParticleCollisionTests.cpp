// Particles bouncing in the real player on Mesa: a particle system with
// world collision and a legacy emitter with its animator, world collider and
// renderer, both dropping their particles onto a box-collider floor whose
// behaviour logs each collision message; frame 90 against its golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace particlecollisionscreen
{
using Kelto::Game::kKeltoAssembly;

// Logs the game object each collision message names.
class Floor : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_METHOD_DECL(void, OnParticleCollision, (LudraEngine::GameObject * other))
    {
        Record("OnParticleCollision", other != nullptr ? other->get_name()->ToUTF8().c_str() : "none");
    }
};
}  // namespace particlecollisionscreen

KELTO_DEFINE_NAMED(particlecollisionscreen::Floor, "Tests", "ParticleFloor")

namespace
{
// A camera 10 units back and 2 up; a lit ground plane 12 units wide with a
// thin box collider under it; the system (white, 1.5 units left) lets its
// particles fall under gravity, the legacy emitter (orange, 1.5 units right)
// pushes them down with its animator's force.
const char* const kBounceScene =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 2 -10\n"
    "object 3 Camera\nset backgroundColor 0.05 0.05 0.2 1\n"
    "object 4 GameObject\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\nset rotation 0.3826834 0.3 0 0.8733\n"
    "object 6 Light\nset type 1\nset color 1 1 1 1\nset intensity 1\n"
    "object 10 GameObject\nset name Floor\nset active 1\nref component 11\nref component 12\nref component 13\n"
    "ref component 14\nref component 15\n"
    "object 11 Transform\n"
    "object 12 MeshFilter\nref mesh 16\n"
    "object 13 MeshRenderer\nref material 17\n"
    "object 14 BoxCollider\nset size 12 0.2 12\nset center 0 -0.1 0\n"
    "behaviour 15 Vask.dll Tests ParticleFloor\n"
    "object 16 Mesh\nset name Ground\nset vertices -6 0 -6 6 0 -6 -6 0 6 6 0 6\n"
    "set normals 0 1 0 0 1 0 0 1 0 0 1 0\nset triangles 0 2 1 1 2 3\n"
    "object 17 Material\nset name Ground Lit\nset color _Color 0.4 0.7 0.4 1\nref shader 18\n"
    "object 18 Shader\nset sample Lit\n"
    "object 20 GameObject\nset name Sparks\nset active 1\nref component 21\nref component 22\nref component 23\n"
    "object 21 Transform\nset position -1.5 3 0\n"
    "object 22 ParticleSystem\nset looping 1\nset playOnAwake 1\nset randomSeed 7\nset startLifetime 3\n"
    "set startSpeed 0\nset startSize 0.2\nset rate 20\nset gravityModifier 1\nset module ShapeModule 0\n"
    "set module CollisionModule 1\nset collisionType 1\nset quality 0\nset bounce 0.6\nset collisionMessages 1\n"
    "object 23 ParticleSystemRenderer\nref material 24\n"
    "object 24 Material\nset name Sparks\nset color _Color 1 1 1 1\nref shader 25\n"
    "object 25 Shader\nset sample Text\n"
    "object 30 GameObject\nset name Embers\nset active 1\nref component 31\nref component 32\nref component 33\n"
    "ref component 34\nref component 35\n"
    "object 31 Transform\nset position 1.5 3 0\n"
    "object 32 EllipsoidParticleEmitter\nset minEmission 20\nset maxEmission 20\nset minEnergy 3\nset maxEnergy 3\n"
    "set minSize 0.2\nset maxSize 0.2\nset ellipsoid 0.3 0.1 0.3\nset rndVelocity 1 0 1\n"
    "object 33 ParticleAnimator\nset force 0 -9.8 0\nset doesAnimateColor 0\n"
    "object 34 WorldParticleCollider\nset bounceFactor 0.6\nset sendCollisionMessage 1\n"
    "object 35 ParticleRenderer\nref material 36\n"
    "object 36 Material\nset name Embers\nset color _Color 1 0.5 0.1 1\nref shader 25\n";

int RunBounce()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.classes = [] { Kelto::ClassOf<particlecollisionscreen::Floor>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kBounceScene);
    harness.Launch();
    harness.RunUntil([&] { return harness.Frame() >= 90; }, "frame 90", 180);
    for (const char* system : {"Sparks", "Embers"})
    {
        const std::string heard = std::string("Floor OnParticleCollision ") + system;
        harness.Check(Events().Find(heard.c_str()) >= 0, ("the floor hears " + std::string(system)).c_str());
    }
    harness.MatchesGolden("particle-collision");
    return harness.Finish();
}

TEST(ScreenHarness, ParticlesBounceOffTheFloorMatchTheirGolden)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBounce()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
