// The stage's screens built in code in the screen harness: the harness
// launched with the game's context (its fibers run under a root object and
// the element manager skips its full collection), and objects with their
// parts made under a parent.
#pragma once

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/AssetTestSupport.h"
#include "Tests/GameObjectTree.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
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

using testtree::NewObject;
using testtree::NewPart;
}  // namespace stagescreen
