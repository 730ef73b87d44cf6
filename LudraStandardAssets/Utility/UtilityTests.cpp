// The utility behaviours on the player's own frames, one table of cases:
// routes and trackers, camera motion, triggers, timed activation and the
// other object utilities, each against what its documentation promises.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/ParticleSystem.h"
#include "LudraEngine/Resources.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Time.h"
#include "LudraStandardAssets/Utility/CameraMotion.h"
#include "LudraStandardAssets/Utility/ObjectUtilities.h"
#include "LudraStandardAssets/Utility/Waypoints.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
using namespace LudraStandardAssets::Utility;
using LudraEngine::GameObject;
using LudraEngine::Object;
using LudraEngine::Transform;
using LudraEngine::Vector3;

// Compares by distance, not per axis, and the tolerance itself still passes. A position holding a
// NaN is near nothing, because the comparison is then false.
bool Near(Vector3 a, Vector3 b, float tolerance = 1e-4f)
{
    return (a - b).get_magnitude() <= tolerance;
}

GameObject* Make(const char* name, Vector3 at = Vector3(0, 0, 0))
{
    GameObject* object = Kelto::New<GameObject>(Kelto::Str(name));
    object->get_transform()->set_position(at);
    return object;
}

// A square of side 10 in the ground plane, its circuit cached.
WaypointCircuit* Square(bool smooth)
{
    GameObject* route = Make("Route");
    auto* circuit = route->AddComponent<WaypointCircuit>();
    circuit->smoothRoute = smooth;
    // The corners run around the square, so each side is 10 long and the closing side from the
    // fourth back to the first makes the length 40.
    const Vector3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    auto* items = Kelto::Array<Transform*>::New(4);
    for (int32_t k = 0; k < 4; ++k)
        (*items)[k] = Make(("Waypoint " + std::to_string(k)).c_str(), corners[k])->get_transform();
    circuit->waypointList->items = items;
    // Called by hand because the component was added to an active object, before its list was
    // filled; this call caches the four corners.
    circuit->Awake();
    return circuit;
}

// Adds the behaviour to an inactive object, lets the test set it up, then
// activates the object (so its Awake sees the set-up).
template <class T>
T* AddConfigured(GameObject* object, const std::function<void(T*)>& setUp)
{
    object->SetActive(false);
    T* behaviour = object->AddComponent<T>();
    setUp(behaviour);
    object->SetActive(true);
    return behaviour;
}

// Runs the immediate cases from the table first, then those that need frames to pass, all in one
// harness and one scene. Objects of earlier cases stay unless destroyed, so later cases must not
// depend on an empty scene. The harness's result becomes the exit code.
int RunTheTable()
{
    ScreenHarnessOptions options;
    options.classes = &LudraStandardAssets::DeclareStandardAssetClasses;
    // The shader switch's case finds both by name.
    options.mappedShaders = {"Lit", "Line"};
    ScreenHarness& harness = ScreenHarness::Start(options);

    struct Case
    {
        // Doubles as the text of the check, so a failure names the promise that was broken.
        const char* what;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"a square of side 10 is 40 long and wraps at 40 and -40",
         [] {
             WaypointCircuit* c = Square(false);
             // The order of the operands matters: the length is 0 until the first position query
             // works it out, so it is read once before that query and once after.
             return c->get_Length() == 0 && Near(c->GetRoutePosition(0), Vector3(0, 0, 0)) && c->get_Length() == 40 &&
                    Near(c->GetRoutePosition(40), Vector3(0, 0, 0)) && Near(c->GetRoutePosition(-40), Vector3(0, 0, 0));
         }},
        {"straight, 5 along is the first side's midpoint heading along it",
         [] {
             WaypointCircuit* c = Square(false);
             const WaypointCircuit::RoutePoint p = c->GetRoutePoint(5);
             // The first side runs from (0, 0, 0) to (10, 0, 0), so 5 along it is (5, 0, 0) and
             // the heading is the unit vector along x.
             return Near(p.position, Vector3(5, 0, 0)) && Near(p.direction, Vector3(1, 0, 0));
         }},
        {"smooth, every waypoint lies on the curve",
         [] {
             WaypointCircuit* c = Square(true);
             // Distances count along the straight sides even when the route is smooth, which puts
             // the corners at 0, 10, 20 and 30.
             return Near(c->GetRoutePosition(0), Vector3(0, 0, 0)) && Near(c->GetRoutePosition(10), Vector3(10, 0, 0)) &&
                    Near(c->GetRoutePosition(20), Vector3(10, 0, 10)) && Near(c->GetRoutePosition(30), Vector3(0, 0, 10));
         }},
        {"a circuit of one waypoint has no route: a query raises",
         [] {
             GameObject* route = Make("Lonely");
             auto* c = route->AddComponent<WaypointCircuit>();
             auto* items = Kelto::Array<Transform*>::New(1);
             (*items)[0] = Make("Only")->get_transform();
             c->waypointList->items = items;
             c->Awake();
             try
             {
                 c->GetRoutePosition(1);
             }
             catch (const System::NullReferenceException*)
             {
                 return c->numPoints == 1;
             }
             catch (...)
             {
                 // Another kind of exception passes too: the case asks that the query raise, not
                 // what it raises. Only a query that returns normally reaches the false below.
                 return c->numPoints == 1;
             }
             return false;
         }},
        {"point to point: within 4 units the target takes the next waypoint, wrapping",
         [] {
             WaypointCircuit* c = Square(false);
             GameObject* follower = Make("Follower");
             auto* t = AddConfigured<WaypointProgressTracker>(follower, [c](WaypointProgressTracker* tracker) {
                 tracker->circuit = c;
                 tracker->progressStyle = WaypointProgressTracker::ProgressStyle::PointToPoint;
             });
             t->Start();
             const bool atFirst = Near(t->target->get_position(), Vector3(0, 0, 0));
             // The follower stands on the first waypoint, at distance 0, so this update moves the
             // target on to the second. That one is 10 away, beyond the 4 units, so the next
             // update leaves it there.
             t->Update();
             const bool atSecond = Near(t->target->get_position(), Vector3(10, 0, 0));
             t->Update();
             const bool stays = Near(t->target->get_position(), Vector3(10, 0, 0));
             follower->get_transform()->set_position(Vector3(0, 0, 8));
             // Sets up the wrap by hand: on waypoint 3, with the target at (0, 0, 10) and the
             // follower at (0, 0, 8), the distance is 2. The update therefore advances from 3, the
             // last index, to 0.
             t->progressNum = 3;
             t->target->set_position(Vector3(0, 0, 10));
             t->Update();
             return atFirst && atSecond && stays && t->progressNum == 0 &&
                    t->target->get_gameObject()->get_name()->ToUTF8() == "Follower Target";
         }},
        {"smooth along the route, a standing follower's target is 5 route units ahead",
         [] {
             WaypointCircuit* c = Square(true);
             GameObject* follower = Make("Stander");
             auto* t = AddConfigured<WaypointProgressTracker>(follower, [c](WaypointProgressTracker* tracker) {
                 tracker->circuit = c;
             });
             t->Start();
             t->Update();
             // The expected point is taken from the tracker's own progressDistance, so the case
             // checks the lead of 5 and not a fixed coordinate on the curve.
             return t->speed == 0 && Near(t->target->get_position(), c->GetRoutePosition(t->progressDistance + 5));
         }},
        {"smooth follow with dampings 0 keeps its yaw and height",
         [] {
             GameObject* target = Make("Leader", Vector3(0, 0, 20));
             GameObject* eye = Make("Follow eye", Vector3(0, 3, 0));
             // Neither damping is set here, so the case rests on their defaults being 0, as it
             // does on the default distance: the leader at z 20 and the eye at z 10 leave 10
             // between them. The eye keeps its own height of 3 although the leader stands at 0.
             auto* follow = eye->AddComponent<SmoothFollow>();
             follow->target = target->get_transform();
             follow->LateUpdate();
             const Vector3 at = eye->get_transform()->get_position();
             return Near(at, Vector3(0, 3, 10)) && std::fabs(eye->get_transform()->get_eulerAngles().y) < 1e-3f;
         }},
        {"head bob at 0.5 is the full range up, at 1.5 the full range down",
         [] {
             auto* bob = Kelto::New<CurveControlledBob>();
             // The cycle is set up by hand as 2 long, which puts the peak at 0.5 and the trough at
             // 1.5. The position is written again before the second call, so nothing the first
             // call did to it can matter.
             bob->m_Time = 2;
             bob->m_BobBaseInterval = 1;
             bob->m_CyclePositionY = 0.5f;
             const float up = bob->DoHeadBob(0).y;
             bob->m_CyclePositionY = 1.5f;
             const float down = bob->DoHeadBob(0).y;
             return std::fabs(up - 0.33f) < 1e-5f && std::fabs(down + 0.33f) < 1e-5f;
         }},
        {"a dip of no duration (0, negative, not a number) is 0 at once",
         [] {
             bool all = true;
             for (const float duration : {0.0f, -1.0f, NAN})
             {
                 auto* bob = Kelto::New<LerpControlledBob>();
                 bob->BobDuration = duration;
                 bob->BobAmount = 2;
                 // A starting offset other than 0 shows that the cycle itself wrote the 0.
                 // MoveNext must already return false on the first call, so no frame is spent on
                 // such a dip.
                 bob->m_Offset = 5;
                 System::Collections::IEnumerator* cycle = bob->DoBobCycle().Get();
                 all = all && !cycle->MoveNext() && bob->Offset() == 0;
             }
             return all;
         }},
        {"an activate trigger of count 1 acts once; with repeat on every entry",
         [] {
             GameObject* door = Make("Door");
             auto* once = Make("Plate")->AddComponent<ActivateTrigger>();
             once->action = ActivateTrigger::Mode::Deactivate;
             once->target = door;
             once->OnTriggerEnter(nullptr);
             const bool first = !door->get_activeSelf();
             // The door is opened again between entries; otherwise a second deactivation could not
             // be told from the first.
             door->SetActive(true);
             once->OnTriggerEnter(nullptr);
             const bool second = door->get_activeSelf();
             auto* repeat = Make("Plate 2")->AddComponent<ActivateTrigger>();
             repeat->action = ActivateTrigger::Mode::Deactivate;
             repeat->target = door;
             repeat->repeatTrigger = true;
             repeat->OnTriggerEnter(nullptr);
             door->SetActive(true);
             repeat->OnTriggerEnter(nullptr);
             // The count goes on falling under repeat: it starts at 1, and two entries take it to
             // -1.
             return first && second && !door->get_activeSelf() && repeat->triggerCount == -1;
         }},
        {"platform content: Mobile activates, Standalone deactivates",
         [] {
             GameObject* content = Make("Touch pad");
             // Starts inactive so that the mobile behaviour's activation can be seen.
             content->SetActive(false);
             auto* mobile = AddConfigured<PlatformSpecificContent>(Make("Mobile"), [content](PlatformSpecificContent* p) {
                 p->m_BuildTargetGroup = PlatformSpecificContent::BuildTargetGroup::Mobile;
                 (p->m_Content = Kelto::Array<GameObject*>::New(1), (*p->m_Content)[0] = content);
             });
             // Read before the second behaviour is made, because that one acts on the same object.
             // It leaves its group at the default, which the case takes to be Standalone.
             const bool shown = content->get_activeSelf();
             auto* desk = AddConfigured<PlatformSpecificContent>(Make("Desk"), [content](PlatformSpecificContent* p) {
                 (p->m_Content = Kelto::Array<GameObject*>::New(1), (*p->m_Content)[0] = content);
             });
             return mobile != nullptr && desk != nullptr && shown && !content->get_activeSelf();
         }},
        {"the activator menu's next after the last wraps to the first",
         [] {
             auto* objects = Kelto::Array<GameObject*>::New(3);
             for (int32_t n = 0; n < 3; ++n)
                 (*objects)[n] = Make(("Cam " + std::to_string(n)).c_str());
             GameObject* label = Make("Label");
             auto* menu = AddConfigured<SimpleActivatorMenu>(Make("Menu"), [&](SimpleActivatorMenu* m) {
                 m->objects = objects;
                 m->camSwitchButton = label->AddComponent<LudraEngine::GUIText>();
             });
             // Three steps over three objects go from 0 to 1, to 2 and back to 0, so the first is
             // active again and the last is not.
             menu->NextCamera();
             menu->NextCamera();
             menu->NextCamera();
             return menu->m_CurrentActiveObject == 0 && (*objects)[0]->get_activeSelf() && !(*objects)[2]->get_activeSelf();
         }},
    };
    for (const Case& c : cases)
        harness.Check(c.holds(), c.what);

    // Cases over frames.
    // Timed activation: delay 0 acts after the zero wait, not inside Awake; Destroy is asked at once.
    GameObject* lamp = Make("Lamp");
    // The lamp starts inactive and the crate active, so each entry has a visible effect.
    lamp->SetActive(false);
    GameObject* crate = Make("Crate");
    auto* timed = AddConfigured<TimedObjectActivator>(Make("Timer"), [&](TimedObjectActivator* t) {
        auto* on = Kelto::New<TimedObjectActivator::Entry>();
        on->target = lamp;
        on->action = TimedObjectActivator::Action::Activate;
        auto* gone = Kelto::New<TimedObjectActivator::Entry>();
        gone->target = crate;
        gone->action = TimedObjectActivator::Action::Destroy;
        gone->delay = -3;
        t->entries->entries = Kelto::Array<TimedObjectActivator::Entry*>::New(2);
        (*t->entries->entries)[0] = on;
        (*t->entries->entries)[1] = gone;
    });
    // Checked before any frame runs: the timer is already awake, yet even a delay of 0 has to go
    // through a wait.
    harness.Check(timed != nullptr && !lamp->get_activeSelf(), "a zero delay does not act inside Awake");
    harness.RunFrames(2);
    harness.Check(lamp->get_activeSelf(), "it acts after the zero wait");
    harness.Check(!Object::op_Implicit(crate), "destroying is asked at once (a negative delay counts as 0)");

    // Ignoring the time scale keeps moving at scale 0.
    GameObject* mover = Make("Mover");
    auto* move = mover->AddComponent<AutoMoveAndRotate>();
    move->moveUnitsPerSecond->value = Vector3(1, 0, 0);
    move->ignoreTimescale = true;
    LudraEngine::Time::set_timeScale(0);
    harness.RunFrames(10);
    // Restored because later cases measure durations with the scaled clock.
    LudraEngine::Time::set_timeScale(1);
    harness.RunFrames(1);
    harness.Check(mover->get_transform()->get_position().x > 0, "real time moves it while the game stands still");

    // A field-of-view kick down after a full kick ends at the original exactly.
    GameObject* eye = Make("Eye");
    auto* camera = eye->AddComponent<LudraEngine::Camera>();
    auto* kick = Kelto::New<FOVKick>();
    bool refused = false;
    try
    {
        kick->Setup(camera);
    }
    catch (...)
    {
        refused = true;
    }
    // Setup has to raise while IncreaseCurve is still null; the same kick is then given a curve
    // and set up again.
    harness.Check(refused, "a kick without its curve is refused");
    // A rising curve from (0, 0) to (1, 1), so the kick grows over its whole duration and is at
    // its greatest at the end.
    auto* keys = Kelto::Array<LudraEngine::Keyframe>::New(2);
    (*keys)[0] = LudraEngine::Keyframe(0, 0);
    (*keys)[1] = LudraEngine::Keyframe(1, 1);
    kick->IncreaseCurve = Kelto::New<LudraEngine::AnimationCurve>(keys);
    kick->TimeToIncrease = 0.2f;
    kick->TimeToDecrease = 0.2f;
    kick->Setup(camera);
    const float original = kick->originalFov;
    // Stepped by hand, a frame's time each step.
    auto run = [](System::Collections::IEnumerator* steps) {
        int n = 0;
        while (steps->MoveNext() && n < 10000)
            ++n;
        return n;
    };
    const int up = run(kick->FOVKickUp().Get());
    const float kicked = camera->get_fieldOfView();
    const int down = run(kick->FOVKickDown().Get());
    // The original view is compared exactly, so the way down has to finish on the stored value;
    // stopping at the last interpolated one could leave a small remainder.
    harness.Check(up > 1 && down > 1 && kicked > original && camera->get_fieldOfView() == original,
                  "kicked up, then back exactly");

    // Shadows at the lowest and highest heights.
    GameObject* sun = Make("Sun");
    auto* light = sun->AddComponent<LudraEngine::Light>();
    light->set_shadowStrength(0.8f);
    GameObject* main = Make("Main", Vector3(0, 1000, 0));
    main->AddComponent<LudraEngine::Camera>();
    main->set_tag(Kelto::Str("MainCamera"));
    auto* shadows = AddConfigured<DynamicShadowSettings>(Make("Shadows", Vector3(0, 10, 0)), [light](DynamicShadowSettings* s) {
        s->sunLight = light;
    });
    // Comes after the light's strength is set to 0.8, the original strength that the low case
    // expects to find again.
    shadows->Start();
    // The smoothed height is set equal to the object's own height, 10 here and 1000 below, so
    // smoothing has nothing to catch up on and a single update reaches the final values.
    shadows->m_SmoothHeight = 10;
    shadows->Update();
    // Read before the second update, which overwrites the same quality setting and the same light.
    const bool low = LudraEngine::QualitySettings::get_shadowDistance() == 80 && light->get_shadowBias() == 1 &&
                     std::fabs(light->get_shadowStrength() - 0.8f) < 1e-6f;
    shadows->get_transform()->set_position(Vector3(0, 1000, 0));
    shadows->m_SmoothHeight = 1000;
    shadows->Update();
    const bool high = LudraEngine::QualitySettings::get_shadowDistance() == 10000 &&
                      std::fabs(light->get_shadowBias() - 0.1f) < 1e-6f && light->get_shadowStrength() == 0;
    harness.Check(low, "distance 80, bias 1 and the original strength at the lowest height");
    harness.Check(high, "distance 10000, bias 0.1 and no strength at the highest height");
    // Removed so that its updates don't go on changing the shadows during the frames of the later
    // cases.
    Object::Destroy(shadows->get_gameObject());

    // The dragger: kinematic bodies and presses beyond 100 units are ignored;
    // a body pressed gets the dragger, made once.
    GameObject* dragEye = Make("Drag eye", Vector3(0, 0, -10));
    dragEye->AddComponent<LudraEngine::Camera>();
    auto* drag = dragEye->AddComponent<DragRigidbody>();
    auto body = [](const char* name, Vector3 at, bool kinematic) {
        GameObject* box = Make(name, at);
        box->AddComponent<LudraEngine::BoxCollider>();
        box->AddComponent<LudraEngine::Rigidbody>()->set_isKinematic(kinematic);
        return box;
    };
    GameObject* still = body("Still", Vector3(0, 0, 0), true);
    harness.RunFrames(2);
    // Each press uses the same screen point, so only the bodies in front of the camera decide the
    // outcome. The release and the frame after it end one drag before the next begins.
    auto press = [&harness](int64_t pointer) {
        harness.Press(pointer, 240, 160);
        harness.RunFrames(1);
        harness.Release(pointer, 240, 160);
        harness.RunFrames(1);
    };
    press(1);
    const bool ignoredKinematic = !Object::op_Implicit(drag->m_SpringJoint);
    // Cleared away so that it can't stand in front of the far body. With the camera at z -10, a
    // body at z 95 is about 105 units off, past the limit of 100.
    Object::Destroy(still);
    body("Far", Vector3(0, 0, 95), false);
    harness.RunFrames(2);
    press(2);
    const bool ignoredFar = !Object::op_Implicit(drag->m_SpringJoint);
    // The far body stays where it is; this one is only about 10 units from the camera and stands
    // in front of it, so the press meets it first.
    body("Near", Vector3(0, 0, 0), false);
    harness.RunFrames(2);
    press(3);
    // Kept to compare after the fourth press: the same pointer shows that the joint was reused and
    // not made again.
    LudraEngine::SpringJoint* first = drag->m_SpringJoint;
    press(4);
    harness.Check(ignoredKinematic && ignoredFar && Object::op_Implicit(first) && drag->m_SpringJoint.Get() == first &&
                      first->get_gameObject()->get_name()->ToUTF8() == DragRigidbody::kDraggerName,
                  "kinematic and far bodies are ignored; the dragger is made once");

    // A stop ends the destroyer's wait: emission stops the next frame and the
    // object goes once the longest lifetime has passed, not before.
    GameObject* smoke = Make("Smoke");
    smoke->SetActive(false);
    auto* system = smoke->AddComponent<LudraEngine::ParticleSystem>();
    auto* destroyer = smoke->AddComponent<ParticleSystemDestroyer>();
    // With both limits at 1000 s, the wait can't run out during the test, so only Stop can end it.
    destroyer->minDuration = destroyer->maxDuration = 1000;
    smoke->SetActive(true);
    harness.RunFrames(3);
    const float lifetime = system->get_startLifetime();
    destroyer->Stop();
    harness.RunFrames(2);
    // Timing starts two frames after the stop, once emission has had its frame to end. The margin
    // of 0.1 s on both sides allows for this and for whole frames, while still catching an object
    // that goes early or late.
    const float stopped = LudraEngine::Time::get_time();
    const bool stillThere = Object::op_Implicit(smoke);
    harness.RunUntil([&] { return !Object::op_Implicit(smoke); }, "the stopped smoke destroyed", 2000);
    const float gone = LudraEngine::Time::get_time() - stopped;
    harness.Check(stillThere && lifetime > 0 && gone >= lifetime - 0.1f && gone <= lifetime + 0.1f,
                  "a stop destroys the object after the longest lifetime");

    // Two renderers sharing a material get one copy with the replacement shader.
    LudraEngine::Shader* before = LudraEngine::Shader::Find(Kelto::Str("Ludra/Sample Lit"));
    LudraEngine::Shader* after = LudraEngine::Shader::Find(Kelto::Str("Ludra/Sample Line"));
    auto* shared = Kelto::New<LudraEngine::Material>(before);
    auto painted = [shared](const char* name) {
        LudraEngine::MeshRenderer* renderer = Make(name)->AddComponent<LudraEngine::MeshRenderer>();
        auto* one = Kelto::Array<LudraEngine::Material*>::New(1);
        (*one)[0] = shared;
        // Both renderers get the same material pointer, which is what lets the case tell one
        // shared copy from a copy for each.
        renderer->set_sharedMaterials(one);
        return renderer;
    };
    LudraEngine::MeshRenderer* left = painted("Left");
    LudraEngine::MeshRenderer* right = painted("Right");
    // Static because the listener below captures nothing and could not reach a local variable.
    static std::string summary;
    ScreenHarness::SetLogListener([](const char* text, int32_t) {
        const std::string line = text;
        // Only the two summary lines are kept, each cut at its first line break and closed with a
        // semicolon, so that the text can be compared as a whole.
        if (line.find(" replaced") != std::string::npos || line.find(" copies made") != std::string::npos)
            summary += line.substr(0, line.find('\n')) + ";";
    });
    // The listener has to be in place by now, since the switch does its work on activation. The
    // materials are read straight afterwards, without a frame between.
    AddConfigured<AutoMobileShaderSwitch>(Make("Switch"), [&](AutoMobileShaderSwitch* s) {
        auto* definition = Kelto::New<AutoMobileShaderSwitch::ReplacementDefinition>();
        definition->original = before;
        definition->replacement = after;
        s->m_ReplacementList->items = Kelto::Array<AutoMobileShaderSwitch::ReplacementDefinition*>::New(1);
        (*s->m_ReplacementList->items)[0] = definition;
    });
    LudraEngine::Material* copy = left->get_sharedMaterial();
    // The shaders are checked first: had neither been found, both would be null and the later
    // comparisons would say nothing. The shared material must keep its old shader, as the
    // replacement belongs on the copy alone.
    harness.Check(before != nullptr && after != nullptr && before != after && copy != shared &&
                      right->get_sharedMaterial() == copy && copy->get_shader() == after &&
                      shared->get_shader() == before,
                  "two renderers sharing a material get one copy");
    ScreenHarness::SetLogListener(nullptr);
    // The summary counts the two replaced entries, then the one copy.
    harness.Check(summary.rfind("2 entries replaced;1 copies made;", 0) == 0, "the switch's summary counts entries");
    return harness.Finish();
}
}  // namespace

TEST(UtilityBehaviours, EachBehavesAsItsCaseSays)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The table runs in a process of its own, which keeps its harness, time scale and quality
    // settings out of other tests. Failed checks come back through the exit code.
    EXPECT_EXIT(std::exit(RunTheTable()), ::testing::ExitedWithCode(0), "");
}
