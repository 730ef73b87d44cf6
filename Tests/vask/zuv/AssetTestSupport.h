// Game code on the screen harness's player: the fibers rooted on a host
// behaviour of a new game object, and the asset host installed over the
// player's streaming-assets folder, as the context installs it.
#pragma once

#include <initializer_list>
#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/fiber/FiberManager.h"

namespace assettest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A behaviour with nothing of its own, to host the fibers' coroutines.
class FiberRoot : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};

inline vask::zuv::basal::FiberManager*& Fibers()
{
    static vask::zuv::basal::FiberManager* fibers = nullptr;
    return fibers;
}

// After Launch: a fiber root, the asset host and a new storage in it.
inline vask::zuv::basal::AssetStorage* InstallAssetHost()
{
    using vask::zuv::basal::AssetHost;
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("FiberRoot"));
    static Kelto::Handle<vask::zuv::basal::FiberManager> kept;
    kept = Kelto::Handle<vask::zuv::basal::FiberManager>(
        vask::zuv::basal::FiberManager::Create(go->AddComponent<FiberRoot>()));
    Fibers() = kept.Get();
    AssetHost::runFiber = AssetHost::RunFiber::FromLambda(
        [](System::Collections::IEnumerator* steps) { return Fibers()->RunFiber(steps); });
    AssetHost::assetRoot = Kelto::Str("file://" + LudraEngine::Application::get_streamingAssetsPath()->ToUTF8() + "/");
    AssetHost::storage = Kelto::New<vask::zuv::basal::AssetStorage>();
    return AssetHost::storage;
}

// Runs the storage's Init as a fiber until it has read every file.
inline bool InitStorage(ScreenHarness& harness, vask::zuv::basal::AssetStorage* storage)
{
    Fibers()->RunFiber(static_cast<System::Collections::IEnumerator*>(storage->Init()));
    return harness.RunUntil([storage] { return storage->get_Inited(); }, "the storage has read its files", 600);
}

// The bundle's prefab through the storage, the harness running until it has
// come (checked under its name); null where it failed.
inline LudraEngine::GameObject* LoadPrefab(ScreenHarness& harness, vask::zuv::basal::AssetStorage* storage,
                                           System::String* bundle, const char* name)
{
    Kelto::Handle<vask::zuv::basal::SimpleCResultOf<LudraEngine::GameObject*>> loaded(
        storage->Load<LudraEngine::GameObject>(bundle, Kelto::Str(name)));
    harness.RunUntil([&] { return loaded->get_IsFinished(); }, name, 600);
    harness.Check(loaded->get_IsSucceed(), name);
    return loaded->get_IsSucceed() ? loaded->get_Result() : nullptr;
}

// Whether every part a controller names is there.
inline bool AllSet(std::initializer_list<LudraEngine::GameObject*> parts)
{
    for (LudraEngine::GameObject* part : parts)
        if (part == nullptr)
            return false;
    return true;
}

// The streaming-assets file's path, for tests that change it.
inline std::string StreamingFile(const std::string& name)
{
    return LudraEngine::Application::get_streamingAssetsPath()->ToUTF8() + "/" + name;
}
}  // namespace assettest
