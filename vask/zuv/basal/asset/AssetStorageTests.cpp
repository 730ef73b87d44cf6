// The bundle cache and the asset storage on the player's own frames, over
// bundles, a manifest and information files the asset writer puts in the
// streaming assets; each scenario in a player of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/Time.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "vask/zuv/util/JsonUtil.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FiberRoot")

namespace
{
using namespace vask::zuv::basal;
using assettest::Fibers;

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<PrefabToken>();
}

// Bundles a, b and c with one prefab each (a's is Assets/UI/Panel.prefab),
// and bundles "bad" and "worse" that the test damages after the launch.
std::string Bundles()
{
    std::string text;
    int id = 2;
    for (const char* name : {"a", "b", "c", "bad", "worse"})
    {
        const std::string go = std::to_string(id), tr = std::to_string(id + 1);
        text += std::string("bundle ") + name + "\nobject " + go + " GameObject\nset name Panel\nset active 1\n" +
                "ref component " + tr + "\nobject " + tr + " Transform\nasset Assets/UI/Panel.prefab " + go + "\n";
        id += 10;
    }
    return text;
}

ScreenHarness& Launch()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(Bundles().c_str());
    harness.Launch();
    return harness;
}

// Reads run on the loader thread in real time while frames run as fast as
// they can: a frame that finds the read still under way gives the thread a
// little time, so a loaded machine does not run out of frames first.
template <class Done>
std::function<bool()> Reading(Done done)
{
    return [done] {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
    };
}

float Now()
{
    return LudraEngine::Time::get_realtimeSinceStartup();
}

bool Cached(ABManager* m, const char* name)
{
    return m->abWrapCache_map->ContainsKey(Kelto::Str(name));
}

ABWrap* Wrap(ABManager* m, const char* name)
{
    return m->abWrapCache_map->get_Item(Kelto::Str(name));
}

// Loads the bundles one after another, each waited for; false on a failure.
bool LoadAll(ScreenHarness& harness, ABManager* m, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        Kelto::Handle<ABResult> r(m->LoadAB(Kelto::Str(name)));
        if (!harness.RunUntil(Reading([&r] { return r->get_IsFinished(); }), name, 600) || !r->get_IsSucceed())
            return false;
    }
    return true;
}

void Damage(const std::string& file, bool grow)
{
    std::fstream f(assettest::StreamingFile(file), std::ios::in | std::ios::out | std::ios::binary);
    if (grow)
    {
        f.seekp(0, std::ios::end);
        f.put('x');
        return;
    }
    f.seekg(40);
    const char c = static_cast<char>(f.get());
    f.seekp(40);
    f.put(static_cast<char>(c ^ 0x5a));
}

int RunReadsAndSharing()
{
    ScreenHarness& harness = Launch();
    AssetStorage* storage = assettest::InstallAssetHost();
    harness.Check(assettest::InitStorage(harness, storage), "Init reads the manifest and the information");
    ABManager* m = storage->abManager;

    // Two requests before the read ends share it and finish together.
    Kelto::Handle<ABResult> first(m->LoadAB(Kelto::Str("a")));
    Kelto::Handle<ABResult> second(m->LoadAB(Kelto::Str("a")));
    harness.Check(m->loadingMap->get_Count() == 1 && !first->get_IsFinished(), "one read under way");
    harness.RunUntil(Reading([&] { return first->get_IsFinished() || second->get_IsFinished(); }), "a loads", 600);
    harness.Check(first->get_IsSucceed() && second->get_IsSucceed(), "both finish in the frame the read ends");
    harness.Check(first->get_Result() != nullptr && first->get_Result() == second->get_Result(), "one bundle for both");
    harness.Check(m->abWrapCache_list->get_Count() == 1 && m->loadingMap->get_Count() == 0, "cached once");

    // A cached name: finished at once, its idle time renewed.
    Wrap(m, "a")->lastActiveTime = Now() - 2.0f;
    Kelto::Handle<ABResult> hit(m->LoadAB(Kelto::Str("a")));
    harness.Check(hit->get_IsSucceed() && hit->get_Result() == first->get_Result(), "a cache hit is finished");
    harness.Check(Wrap(m, "a")->get_IdleTime() < 0.5f, "a hit renews the idle time");

    // Refused: a name with "..", a grown file, a changed byte, an unknown name.
    Damage("bad.assetbundle", true);
    Damage("worse.assetbundle", false);
    for (const char* name : {"../a", "bad", "worse", "nothing"})
    {
        Kelto::Handle<ABResult> r(m->LoadAB(Kelto::Str(name)));
        harness.RunUntil(Reading([&r] { return r->get_IsFinished(); }), name, 600);
        harness.Check(r->get_IsError() && !r->get_IsSucceed() && r->get_Result() == nullptr, name);
        harness.Check(!Cached(m, name) && m->loadingMap->get_Count() == 0, name);
    }
    harness.Check(m->abWrapCache_list->get_Count() == 1, "nothing else was cached");
    return harness.Finish();
}

int RunCleaner()
{
    ScreenHarness& harness = Launch();
    AssetStorage* storage = assettest::InstallAssetHost();
    assettest::InitStorage(harness, storage);
    ABManager* m = storage->abManager;
    harness.Check(LoadAll(harness, m, {"a", "b", "c"}), "three bundles load");
    // Real time runs on (a loaded machine is slow): bundles stay until asked.
    for (const char* name : {"a", "b", "c"})
        Wrap(m, name)->lastActiveTime = Now() + 1000.0f;

    // Idle 3.0 s or less stays; more goes.
    Wrap(m, "a")->lastActiveTime = Now() - 3.0f;
    harness.Check(!m->CleanOnce(), "idle for 3.0 s stays");
    Wrap(m, "a")->lastActiveTime = Now() + 1000.0f;
    Wrap(m, "b")->lastActiveTime = Now() - 3.05f;
    harness.Check(m->CleanOnce() && !Cached(m, "b") && Cached(m, "a"), "idle past 3.0 s goes");
    harness.Check(LoadAll(harness, m, {"b"}), "b reads again");
    Wrap(m, "b")->lastActiveTime = Now() + 1000.0f;

    // Three idle at once leave in three passes a second apart, oldest load first.
    for (const char* name : {"a", "b", "c"})
        Wrap(m, name)->lastActiveTime = Now() - 10.0f;
    std::vector<std::string> order;
    std::vector<float> when;
    harness.RunUntil(
        [&] {
            for (const char* name : {"a", "c", "b"})
                if (std::find(order.begin(), order.end(), name) == order.end() && !Cached(m, name))
                {
                    order.push_back(name);
                    when.push_back(Now());
                }
            return order.size() == 3;
        },
        "every idle bundle leaves", 600);
    harness.Check(order == std::vector<std::string>({"a", "c", "b"}), "oldest completed load first");
    for (size_t i = 1; i < when.size(); ++i)
        harness.Check(when[i] - when[i - 1] > 0.9f && when[i] - when[i - 1] < 1.1f, "one bundle a second");

    // An empty cache: the cleaner wakes every 2.0 s.
    const int32_t wakes = m->cleanerWakes;
    const float start = Now();
    harness.RunUntil([&] { return Now() - start > 4.1f; }, "4.1 s pass", 600);
    harness.Check(m->cleanerWakes - wakes == 2, std::to_string(m->cleanerWakes - wakes).c_str());

    // An asset loading out of a bundle holds it, however long idle, until
    // the cleaner has seen the load end and AB_LIFETIME more have passed.
    Kelto::Handle<SimpleCResultOf<LudraEngine::GameObject*>> panel(
        storage->Load<LudraEngine::GameObject>(Kelto::Str("a"), Kelto::Str("Assets/UI/Panel.prefab")));
    harness.RunUntil(Reading([&] { return Cached(m, "a") && Wrap(m, "a")->loads != nullptr; }), "a load starts", 600);
    Wrap(m, "a")->lastActiveTime = Now() - 10.0f;
    harness.Check(!m->CleanOnce() && Cached(m, "a"), "a load holds its bundle");
    if (!Cached(m, "a"))
        return harness.Finish();
    harness.RunUntil(Reading([&] { return panel->get_IsFinished(); }), "the prefab loads", 600);
    harness.Check(panel->get_IsSucceed() && panel->get_Result() != nullptr, "the held bundle gives its asset");
    // (The cleaner's own pass may have seen the end first.)
    harness.Check(!m->CleanOnce() && Cached(m, "a") && Wrap(m, "a")->get_IdleTime() < 0.5f,
                  "the load's end restarts the idle time");
    Wrap(m, "a")->lastActiveTime = Now() - 10.0f;
    harness.Check(m->CleanOnce() && !Cached(m, "a"), "then the bundle goes");

    // Dispose empties the cache; a read under way still lands in it.
    harness.Check(LoadAll(harness, m, {"a"}), "a loads");
    Kelto::Handle<ABResult> late(m->LoadAB(Kelto::Str("b")));
    m->Dispose();
    harness.Check(m->abWrapCache_list->get_Count() == 0, "disposed");
    harness.RunUntil(Reading([&late] { return late->get_IsFinished(); }), "b loads", 600);
    harness.Check(Cached(m, "b") && !Cached(m, "a"), "the read under way lands in the emptied cache");
    return harness.Finish();
}

int RunStorage()
{
    ScreenHarness& harness = Launch();
    AssetStorage* storage = assettest::InstallAssetHost();
    Fibers()->RunFiber(static_cast<System::Collections::IEnumerator*>(storage->Init()));
    // A second Init while the first reads ends at once.
    Kelto::Handle<System::Collections::IEnumerator> again(static_cast<System::Collections::IEnumerator*>(storage->Init()));
    harness.Check(!again->MoveNext(), "a second Init ends at once");
    harness.RunUntil(Reading([storage] { return storage->get_Inited(); }), "Init ends", 600);
    ABManifest* manifest = storage->get_AbManifest();
    harness.Check(manifest->get_ABInfoCount() == 5 && manifest->HasABInfo(Kelto::Str("c")), "five bundles known");
    harness.Check(manifest->GetABInfo(Kelto::Str("a"))->HasAssetInfo(Kelto::Str("Panel")),
                  "the information lists the prefab");

    // Entries named alike form one chain in file order.
    auto* info = vask::zuv::util::JsonUtil::ToObject<ABInfoImpl>(
        Kelto::Str(R"({"ABN":"x","FS":3,"MD5":"m","AssetInfoList":[{"IID":1,"N":"p"},{"IID":2,"N":"q"},)"
                   R"({"IID":3,"N":"p"},{"IID":4,"N":"p"}]})"));
    harness.Check(info->GetAssetInfo(Kelto::Str("p"))->get_InstanceID() == 1, "the first of the name");
    Kelto::Array<AssetInfo*>* all = info->GetAssetInfos(Kelto::Str("p"));
    harness.Check(all->m_Length == 3 && (*all)[0]->get_InstanceID() == 1 && (*all)[1]->get_InstanceID() == 3 &&
                      (*all)[2]->get_InstanceID() == 4,
                  "all of the name in file order");
    harness.Check(info->GetAssetInfos(Kelto::Str("r")) == nullptr && info->get_AssetInfoCount() == 4, "others");

    // Prefabs: two clones share a prototype, which goes with the last.
    Kelto::Handle<System::String> bundle(Kelto::Str("a")), prefab(Kelto::Str("Assets/UI/Panel.prefab"));
    Kelto::Handle<SimpleCResultOf<LudraEngine::GameObject*>> one(storage->Load<LudraEngine::GameObject>(bundle.Get(), prefab.Get()));
    Kelto::Handle<SimpleCResultOf<LudraEngine::GameObject*>> two(storage->Load<LudraEngine::GameObject>(bundle.Get(), prefab.Get()));
    harness.RunUntil(Reading([&] { return one->get_IsFinished() && two->get_IsFinished(); }), "two clones", 600);
    harness.Check(one->get_IsSucceed() && two->get_IsSucceed() && one->get_Result() != two->get_Result(), "two clones");
    harness.Check(storage->prefabPrototypeMap->get_Count() == 1, "overlapping loads share one prototype");
    System::String* key = AssetStorage::GetPrefabKey(bundle.Get(), prefab.Get());
    PrefabPrototype* proto = storage->prefabPrototypeMap->get_Item(key);
    storage->Back(one->get_Result());
    harness.RunFrames(1);
    harness.Check(storage->prefabPrototypeMap->ContainsKey(key) && !proto->disposed, "one clone keeps the prototype");
    storage->Back(two->get_Result());
    harness.RunFrames(1);
    harness.Check(!storage->prefabPrototypeMap->ContainsKey(key) && proto->disposed, "the last clone drops it");
    Kelto::Handle<SimpleCResultOf<LudraEngine::GameObject*>> three(storage->Load<LudraEngine::GameObject>(bundle.Get(), prefab.Get()));
    harness.RunUntil(Reading([&] { return three->get_IsFinished(); }), "a third clone", 600);
    harness.Check(three->get_IsSucceed() && storage->prefabPrototypeMap->ContainsKey(key) &&
                      storage->prefabPrototypeMap->get_Item(key) != proto,
                  "the next load reads the bundle again");

    // A missing prefab and a bundle that does not load finish with the error flag.
    for (const char* where : {"a", "nothing"})
    {
        Kelto::Handle<SimpleCResultOf<LudraEngine::GameObject*>> missing(
            storage->Load<LudraEngine::GameObject>(Kelto::Str(where), Kelto::Str("Assets/UI/None.prefab")));
        harness.RunUntil(Reading([&] { return missing->get_IsFinished(); }), where, 600);
        harness.Check(missing->get_IsError() && missing->get_Result() == nullptr, where);
    }
    return harness.Finish();
}
}  // namespace

TEST(ABInfoImpl, AnEntryListedTwiceIsChainedOnce)
{
    auto* info = Kelto::New<ABInfoImpl>();
    auto* list = Kelto::New<ABInfoImpl::InfoList>();
    auto* p = Kelto::New<AssetInfoImpl>();
    p->N = Kelto::Str("p");
    auto* q = Kelto::New<AssetInfoImpl>();
    q->N = Kelto::Str("p");
    for (AssetInfoImpl* entry : {p, q, p, q, static_cast<AssetInfoImpl*>(nullptr)})
        list->Add(entry);
    info->set_AssetInfoList(list);
    Kelto::Array<AssetInfo*>* all = info->GetAssetInfos(Kelto::Str("p"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->m_Length, 2);
    EXPECT_EQ(info->get_AssetInfoCount(), 5);
}

TEST(ABManager, RequestsShareOneReadAndRefusedFilesLoadNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunReadsAndSharing()), ::testing::ExitedWithCode(0), "");
}

TEST(ABManager, IdleBundlesLeaveOneASecondOldestFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunCleaner()), ::testing::ExitedWithCode(0), "");
}

TEST(AssetStorage, ReadsItsFilesOnceAndKeepsAPrototypeWhileClonesLive)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunStorage()), ::testing::ExitedWithCode(0), "");
}
