// The stage's screens built in code in the screen harness: the harness
// launched with the game's context (its fibers run under a root object and
// the element manager skips its full collection), and objects with their
// parts made under a parent.
#pragma once

#include <cmath>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/context/Zuv.h"

namespace stagescreen
{
// The game's context on a harness just launched.
inline void StartContext()
{
    vask::zuv::Zuv::Init();
    auto* root = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Root"));
    vask::zuv::Zuv::SetupLudraRoot(root->AddComponent<assettest::FiberRoot>());
    vask::zuv::battlestage::StageElementManager::fullCollect = [] {};
}

// A harness of the test's classes and no content, launched with the context.
inline ScreenHarness& Launch(void (*classes)())
{
    ScreenHarnessOptions options;
    options.classes = classes;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    StartContext();
    return harness;
}

// Runs frames until the unscaled clock stands where the difference of two
// single-precision readings a second of frames apart comes out above a
// second (the harness's clock reads whole frames from the launch): a count
// of seconds made of such differences ends there a frame early. False when
// the clock came to no such place within maxFrames.
inline bool RunToAnEarlySecond(ScreenHarness& harness, int maxFrames)
{
    harness.RunFrames(1);
    const double rate = std::round(1.0 / double(LudraEngine::Time::get_unscaledDeltaTime()));
    for (int i = 0; i < maxFrames; ++i)
    {
        const float now = LudraEngine::Time::get_unscaledTime();
        const double frames = std::round(double(now) * rate);
        if (static_cast<float>((frames + rate) / rate) - now > 1.0f)
            return true;
        harness.RunFrames(1);
    }
    return false;
}

using testtree::NewObject;
using testtree::NewPart;
}  // namespace stagescreen
