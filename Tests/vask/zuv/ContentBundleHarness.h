// A screen harness over one bundle of the content builder's descriptions
// (Tests/vask/zuv/ContentBuilderBundles.h), launched with the game's context: its
// fibers run under a root object and its asset storage has read its files.
// The including test target defines LUDRA_SOURCE_ROOT.
#pragma once

#include <string>

#include "LudraEngine/GameObject.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::testing
{
// The prepared harness built over the file's bundle (checked by `what`, the
// bundle's name where none is given) and launched; false where it did not
// launch or the storage did not read its files.
// The prepared harness built over the descriptions and launched, as LaunchOver.
inline bool LaunchWith(ScreenHarness& harness, const std::string& content)
{
    harness.Build(content.c_str());
    if (!harness.Launch())
        return false;
    Zuv::Init();
    Zuv::SetupLudraRoot(
        Kelto::New<LudraEngine::GameObject>(Kelto::Str("Fibers"))->AddComponent<assettest::FiberRoot>());
    basal::AssetStorage* storage = Zuv::get_AS();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(storage->Init()));
    return harness.RunUntil([storage] { return storage->get_Inited(); }, "the storage reads its files", 600);
}

inline bool LaunchOver(ScreenHarness& harness, const char* file, const char* bundle, const char* what = nullptr)
{
    const std::string content = ContentBuilderBundle(file, bundle);
    harness.Check(!content.empty(), what != nullptr ? what : bundle);
    return LaunchWith(harness, content);
}
}  // namespace vask::zuv::testing
