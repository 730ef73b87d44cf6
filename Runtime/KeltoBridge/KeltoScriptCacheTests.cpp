/*
 * Checks the cache through its public calls: which slots a class fills, which errors it logs and
 * with what context, how the reference count moves, and that keys stay stable. Most tests retain a
 * cache, look at it and release it again, because a cache left behind would change the counts in
 * the manager's map. The last test does the same from two threads at once.
 */
#include <atomic>
#include <thread>

#include "Runtime/KeltoBridge/DelayedInvoke.h"
#include "Runtime/KeltoBridge/KeltoScriptCache.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
class KeltoScriptCacheTest : public BridgeTest
{
};

// The two classes show both sides of the rule in JudgeBuiltin: an enumerator Start is kept out of
// the normal slot, while a plain one appears in both, so a filled coroutine slot alone doesn't
// mean a coroutine.
TEST_F(KeltoScriptCacheTest, AnEnumeratorStartFillsOnlyTheCoroutineSlot)
{
    KeltoScriptCache* coroutineStart = RetainKeltoScriptCache(TestClass("EnumeratorStart"), 0, 0);
    EXPECT_TRUE(coroutineStart->GetMethod(kSlotStart).IsNull());
    EXPECT_FALSE(coroutineStart->GetMethod(kSlotCoroutineStart).IsNull());
    KeltoScriptCache* plainStart = RetainKeltoScriptCache(TestClass("Recorder"), 0, 0);
    EXPECT_FALSE(plainStart->GetMethod(kSlotStart).IsNull());
    EXPECT_FALSE(plainStart->GetMethod(kSlotCoroutineStart).IsNull());
    EXPECT_EQ(coroutineStart->scriptType, kScriptTypeBehaviour);
    coroutineStart->Release();
    plainStart->Release();
}

// Both caches are held at the same time on purpose. If the first were released before the second
// call, the class would be judged again and the error would be logged twice.
TEST_F(KeltoScriptCacheTest, WrongUpdateSignaturesAreReportedOnceAndLeftOut)
{
    struct Case
    {
        const char* className;
        const char* text;
    };
    const Case cases[] = {
        {"BadUpdate", "Script error (BadUpdate): Update() can not take parameters."},
        {"CoroutineUpdate", "Script error (CoroutineUpdate): Update() can not be a coroutine."},
    };
    for (const Case& c : cases)
    {
        // Emptied for each case, so that entry 0 below belongs to this class.
        Entries().clear();
        KeltoScriptCache* first = RetainKeltoScriptCache(TestClass(c.className), 0, 77);
        KeltoScriptCache* second = RetainKeltoScriptCache(TestClass(c.className), 0, 78);
        EXPECT_EQ(first, second);
        EXPECT_TRUE(first->GetMethod(kSlotUpdate).IsNull());
        ASSERT_EQ(CountEntries("Script error"), 1) << c.className;
        EXPECT_EQ(Entries()[0].text, c.text);
        EXPECT_EQ(Entries()[0].mode, 2052);
        // 77 is the context of the call that built the cache; 78 came with a call that only found
        // it.
        EXPECT_EQ(Entries()[0].context, 77);
        first->Release();
        second->Release();
    }
}

// Behaviours that get their class directly, without a script record, still meet in one cache. The
// entry leaves the map once both are destroyed, as only the map's reference is left then.
TEST_F(KeltoScriptCacheTest, TwoBehavioursShareOneCacheFreedWhenBothGo)
{
    ScriptingManager& manager = GetScriptingManager();
    const size_t before = manager.GetScriptCacheCount();
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* a = AddBehaviour(*go, nullptr);
    KeltoBehaviour* b = AddBehaviour(*go, nullptr);
    a->SetClass(TestClass("Recorder"));
    b->SetClass(TestClass("Recorder"));
    ASSERT_EQ(a->GetScriptCache(), b->GetScriptCache());
    EXPECT_EQ(a->GetScriptCache()->RefCount(), 3);  // the map and two behaviours
    EXPECT_EQ(manager.GetScriptCacheCount(), before + 1);
    DestroyObjectHighLevel(a);
    DestroyObjectHighLevel(b);
    EXPECT_EQ(manager.GetScriptCacheCount(), before);

    // A record is one more user of its class's cache.
    KeltoScript* script = Script("Recorder");
    KeltoBehaviour* c = AddBehaviour(*go, script);
    EXPECT_EQ(c->GetScriptCache(), script->GetScriptCache());
    // Again three: the map, the record and the one behaviour.
    EXPECT_EQ(script->GetScriptCache()->RefCount(), 3);
}

TEST_F(KeltoScriptCacheTest, CacheCountIsTheMapAndItsUsers)
{
    ScriptingClass* klass = TestClass("Invoker");
    KeltoScriptCache* a = RetainKeltoScriptCache(klass, 0, 0);
    KeltoScriptCache* b = RetainKeltoScriptCache(klass, 0, 0);
    EXPECT_EQ(a, b);
    // Building gives 1 for the map, and the two calls add one each.
    EXPECT_EQ(a->RefCount(), 3);
    // Taken while the cache is in the map, so the last release must bring it to one less. After
    // that, neither pointer may be used.
    const size_t count = GetScriptingManager().GetScriptCacheCount();
    a->Release();
    EXPECT_EQ(GetScriptingManager().GetScriptCacheCount(), count);
    b->Release();  // the map's own reference goes with the last user
    EXPECT_EQ(GetScriptingManager().GetScriptCacheCount(), count - 1);
}

// Unusable classes, and even no class at all, still get a real cache that must be released; only
// its kind tells them apart. The valid kind gives an empty error text.
TEST_F(KeltoScriptCacheTest, KindsOfUnusableClasses)
{
    struct Case
    {
        ScriptingClass* klass;
        int32_t kind;
        const char* text;
    };
    const Case cases[] = {
        {nullptr, kScriptTypeClassIsNull, "The referenced script on this Behaviour is missing!"},
        {TestClass("Plain"), kScriptTypeClassNotDerived,
         "The class named 'Plain' is not derived from KeltoBehaviour or ScriptableObject!"},
        {TestClass("Asset"), kScriptTypeScriptableObject, ""},
    };
    for (const Case& c : cases)
    {
        KeltoScriptCache* cache = RetainKeltoScriptCache(c.klass, 0, 0);
        EXPECT_EQ(cache->scriptType, c.kind);
        EXPECT_EQ(FormatScriptTypeError(cache->scriptType, c.klass ? scripting_class_get_name(c.klass) : ""), c.text);
        cache->Release();
    }
    const std::string key = "ClassNotFound";
    EXPECT_EQ(KeltoScriptCacheKey(nullptr), MurmurHash2A(key.data(), key.size(), 0xd00dd00d));
    // A class's key is kept once asked: asked again, alternating with other
    // classes, it is still the hash of that class's id.
    ScriptingClass* classes[] = {TestClass("Plain"), TestClass("Asset"), TestClass("Recorder"), nullptr};
    // The first round fills the per-thread table and the later ones read it back. Should two of
    // the classes share a slot, they replace each other and the key must still come out right. The
    // null entry takes the path that skips the table.
    for (int round = 0; round < 3; ++round)
        for (ScriptingClass* klass : classes)
        {
            const std::string id = klass != nullptr ? BuildScriptClassId(klass) : key;
            EXPECT_EQ(KeltoScriptCacheKey(klass), MurmurHash2A(id.data(), id.size(), 0xd00dd00d)) << id;
        }
    EXPECT_EQ(FormatScriptTypeError(kScriptTypeClassIsAbstract, ""),
              "The class named 'Unknown' is abstract. The script class can't be abstract!");
}

// A message's slot is the built-in count plus its index in the message table. The empty slot comes
// without a logged error, which shows that no method was refused for its signature there.
TEST_F(KeltoScriptCacheTest, MessageSlotsFollowTheMessageTable)
{
    KeltoScriptCache* cache = RetainKeltoScriptCache(TestClass("OneArg"), 0, 0);
    MessageHandler& handler = GameObject::GetMessageHandler();
    EXPECT_FALSE(cache->GetMethod(kSlotBuiltinCount + handler.MessageNameToIndex("OnAnimatorIK")).IsNull());
    EXPECT_FALSE(cache->GetMethod(kSlotBuiltinCount + handler.MessageNameToIndex("OnLevelWasLoaded")).IsNull());
    EXPECT_TRUE(cache->GetMethod(kSlotBuiltinCount + handler.MessageNameToIndex("OnBecameInvisible")).IsNull());
    EXPECT_EQ(CountEntries("Script error"), 0);
    cache->Release();
}

}  // namespace

namespace
{
// Records loaded on the loading thread build their caches there while the
// main thread builds and drops caches of the same classes: the map stays
// whole and every cache is shared.
TEST_F(KeltoScriptCacheTest, TwoThreadsBuildAndReleaseCachesOfTheSameClasses)
{
    const char* names[] = {"Recorder", "Invoker", "OneArg", "Routines"};
    ScriptingClass* classes[4];
    // The classes are looked up before the second thread starts, so both threads only read this
    // array.
    for (int i = 0; i < 4; ++i)
        classes[i] = TestClass(names[i]);
    const size_t before = GetScriptingManager().GetScriptCacheCount();
    std::atomic<int> mismatches{0};
    // Each round holds two references and drops both, so a cache is often freed by one thread just
    // as the other asks for it. The seeds 0 and 1 start the threads one class apart, and from
    // there the timing mixes them freely.
    auto work = [&](int seed) {
        for (int round = 0; round < 2000; ++round)
        {
            ScriptingClass* klass = classes[(round + seed) % 4];
            KeltoScriptCache* a = RetainKeltoScriptCache(klass, 0, 0);
            KeltoScriptCache* b = RetainKeltoScriptCache(klass, 0, 0);
            // Reading the class here is allowed because both references are still held.
            if (a != b || a->klass != klass)
                ++mismatches;
            a->Release();
            b->Release();
        }
    };
    std::thread loading([&] {
        // The thread is attached to the scripting runtime before it touches a class, and detached
        // only after its last release.
        AttachScriptingThread(nullptr);
        work(1);
        DetachScriptingThread();
    });
    work(0);
    // Both results below are final only once the second thread has ended.
    loading.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(GetScriptingManager().GetScriptCacheCount(), before);
}
}  // namespace
