// Camera shakes on the player's own frames: a camera swings about where it
// stood, weaker each swing, for as long as its swings take in game time, and
// is put back; every shake reaches the event log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/CameraShake/CameraShake.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
using CameraShakeKit::CameraShake;
using LudraEngine::Vector3;

void DeclareClasses()
{
    Kelto::ClassOf<CameraShake>();
}

// Frames until the shake ends, and the farthest the camera went along x.
int FramesOfShake(ScreenHarness& harness, CameraShake* shake, float& farthest)
{
    int frames = 0;
    farthest = 0;
    while (shake->get_IsShaking() && frames < 600)
    {
        harness.RunFrames(1);
        ++frames;
        const float x = shake->get_transform()->get_localPosition().x - 1.0f;
        farthest = std::fabs(x) > farthest ? std::fabs(x) : farthest;
    }
    return frames;
}

int RunShakes()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    auto* eye = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Eye"));
    auto* camera = eye->AddComponent<LudraEngine::Camera>();
    eye->get_transform()->set_localPosition(Vector3(1, 2, -10));

    // Three swings a second of half a unit, each half the last.
    Kelto::Handle<CameraShake> shake(
        CameraShake::ShakeCamera(camera, 3, Vector3(1, 0, 0), Vector3(0, 0, 0), 0.5f, 3.0f, 0.5f, 1.0f, true));
    harness.Check(::Events().Find("shake Eye shakes=3 amount=1 0 0 rotation=0 0 0 distance=0.5 speed=3 decay=0.5 "
                                  "time=scaled") >= 0,
                  "the shake is in the event log");
    float farthest = 0;
    const int atOne = FramesOfShake(harness, shake.Get(), farthest);
    // Three swings at three a second: one second of the player's frames.
    const int second = static_cast<int>(std::lround(1.0f / LudraEngine::Time::get_unscaledDeltaTime()));
    harness.Check(std::abs(atOne - second) <= 1, ("a second of swings: " + std::to_string(atOne)).c_str());
    harness.Check(farthest > 0.4f && farthest <= 0.5f, ("the first swing reaches the distance: " +
                                                        std::to_string(farthest)).c_str());
    const Vector3 rest = eye->get_transform()->get_localPosition();
    harness.Check(rest.x == 1 && rest.y == 2 && rest.z == -10, "the camera is back where it stood");

    // At twice the game's speed the same shake takes half the frames; in
    // real time it does not.
    LudraEngine::Time::set_timeScale(2);
    CameraShake::ShakeCamera(camera, 3, Vector3(1, 0, 0), Vector3(0, 0, 0), 0.5f, 3.0f, 0.5f, 1.0f, true);
    const int atTwo = FramesOfShake(harness, shake.Get(), farthest);
    harness.Check(std::abs(2 * atTwo - second) <= 2, ("half a second at 2x: " + std::to_string(atTwo)).c_str());
    CameraShake::ShakeCamera(camera, 3, Vector3(1, 0, 0), Vector3(0, 0, 0), 0.5f, 3.0f, 0.5f, 1.0f, false);
    const int unscaled = FramesOfShake(harness, shake.Get(), farthest);
    harness.Check(std::abs(unscaled - second) <= 1,
                  ("real time ignores the scale: " + std::to_string(unscaled)).c_str());
    LudraEngine::Time::set_timeScale(1);

    // A new shake while one runs starts over from the same resting place.
    CameraShake::ShakeCamera(camera, 4, Vector3(0, 1, 0), Vector3(0, 0, 0), 1.0f, 2.0f, 0.0f, 1.0f, true);
    harness.RunFrames(5);
    CameraShake::ShakeCamera(camera, 1, Vector3(0, 1, 0), Vector3(0, 0, 0), 1.0f, 2.0f, 0.0f, 1.0f, true);
    FramesOfShake(harness, shake.Get(), farthest);
    const Vector3 back = eye->get_transform()->get_localPosition();
    harness.Check(back.x == 1 && back.y == 2 && back.z == -10, "an interrupted shake rests where the first began");
    return harness.Finish();
}
}  // namespace

TEST(CameraShake, ACameraSwingsWeakerEachTimeForItsSwingsInGameTimeAndComesBack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunShakes()), ::testing::ExitedWithCode(0), "");
}
