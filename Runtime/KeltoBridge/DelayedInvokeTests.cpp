/*
 * Checks calls queued by name, the limit on attached threads and the enabled-state curve binding
 * against the real delayed-call queue, thread table and animation cache. The script class logs
 * each call it receives, so the invoke tests queue a name, run frames and count the ":Ping"
 * entries. The thread test holds every slot with spinning threads while a further one tries to
 * attach. The curve test sets up whatever animation services are missing and puts back the state
 * it found.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Animation/CobrelAnimation.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/KeltoBridge/DelayedInvoke.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
class DelayedInvokeTest : public BridgeTest
{
protected:
    // The log is cleared after the component is added, so that only calls made by the test remain.
    KeltoBehaviour* Invoker()
    {
        GameObject* go = NewGameObject(true);
        KeltoBehaviour* b = AddBehaviour(*go, Script("Invoker"));
        Calls().clear();
        return b;
    }
    int Pings() const
    {
        int n = 0;
        for (const std::string& call : Calls())
            n += call.find(":Ping") != std::string::npos;
        return n;
    }
};

TEST_F(DelayedInvokeTest, RepeatRates)
{
    KeltoBehaviour* b = Invoker();
    try
    {
        // Below the limit and not 0, so it must throw; the failure line after it is reached only
        // when it does not.
        InvokeDelayed(*b, "Ping", 0, 0.000001f);
        ADD_FAILURE() << "no exception";
    }
    catch (const Kelto::ScriptThrow& e)
    {
        EXPECT_STREQ(e.Get()->GetKeltoClass()->name.c_str(), "LudraException");
        EXPECT_EQ(e.Get()->get_Message()->ToUTF8(), "Invoke repeat rate has to be larger than 0.00001F)");
    }
    // A rate of 0 means no repeat: three frames still give one call.
    InvokeDelayed(*b, "Ping", 0, 0);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(Pings(), 1);
    Calls().clear();
    InvokeDelayed(*b, "Ping", 0, 0.0001f);
    for (int i = 0; i < 3; ++i)
        Frame();
    // Only a lower bound, one call per frame: the interval of 0.0001 s is so short that the exact
    // number is not fixed here.
    EXPECT_GE(Pings(), 3);
}

TEST_F(DelayedInvokeTest, RunsWhileDisabledButNotAfterDestruction)
{
    KeltoBehaviour* b = Invoker();
    InvokeDelayed(*b, "Ping", 0.01f, 0);
    // Being disabled does not hold the call back; it runs in the next frame.
    b->SetEnabled(false);
    Frame();
    EXPECT_EQ(Pings(), 1);
    InvokeDelayed(*b, "Ping", 0.01f, 0);
    // Taken while the second call is queued. The smaller count at the end shows that the entry
    // left the queue and was not merely skipped.
    const size_t queued = delayed->GetQueuedCount();
    DestroyObjectHighLevel(b);
    Frame();
    EXPECT_EQ(Pings(), 1);
    EXPECT_LT(delayed->GetQueuedCount(), queued);
}

TEST_F(DelayedInvokeTest, UnknownNamesAndMethodsWithParametersAreNotCalled)
{
    KeltoBehaviour* b = Invoker();
    // None of the three names leads to a call. Each is queued without complaint and comes to
    // nothing when due, with no log entry either.
    InvokeDelayed(*b, "Pong", 0, 0);
    InvokeDelayed(*b, "Nothing", 0, 0);
    InvokeDelayed(*b, nullptr, 0, 0);
    Frame();
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Entries().empty());
}

TEST_F(DelayedInvokeTest, CancelledInvokesDoNotRun)
{
    KeltoBehaviour* b = Invoker();
    InvokeDelayed(*b, "Ping", 0, 0.0001f);
    // Passes a different pointer from the queued copy, so this works only because names are
    // compared by content.
    CancelInvoke(*b, "Ping");
    Frame();
    EXPECT_EQ(Pings(), 0);
}

TEST(ScriptingThreadAttachTest, AFifthThreadIsRefusedAndCountsNest)
{
    std::atomic<int> attached{0};
    std::atomic<bool> release{false};
    std::vector<std::thread> holders;
    for (int i = 0; i < kMaxAttachedScriptingThreads; ++i)
        holders.emplace_back([&] {
            if (AttachScriptingThread(nullptr) != ThreadId())
                ++attached;
            // Each holder keeps its slot until told to let go; a thread that ended early would
            // free one for the fifth.
            while (!release)
                std::this_thread::yield();
            DetachScriptingThread();
        });
    // The fifth thread may start only when all four slots are taken, or it could get one itself.
    while (attached < kMaxAttachedScriptingThreads)
        std::this_thread::yield();
    bool refused = false;
    bool scopeAttached = true;
    std::thread fifth([&] {
        refused = AttachScriptingThread(nullptr) == ThreadId();
        // Two scopes are refused on purpose, so that the single log entry expected below proves
        // the second one stayed silent.
        ScopedThreadAttach scope(nullptr);
        ScopedThreadAttach again(nullptr);
        scopeAttached = scope.Attached() || again.Attached();
    });
    // Joined before the holders are released, so no slot can come free while it tries. The join
    // also makes its writes to `refused` and `scopeAttached` visible here.
    fifth.join();
    release = true;
    for (std::thread& t : holders)
        t.join();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(scopeAttached);
    EXPECT_EQ(CountEntries("could not attach to the script runtime"), 1);  // once per process

    // The count goes 1, 2, 1, 0. The third detach finds no entry for this thread and returns
    // false.
    std::thread nested([] {
        EXPECT_NE(AttachScriptingThread(nullptr), ThreadId());
        EXPECT_NE(AttachScriptingThread(nullptr), ThreadId());
        EXPECT_TRUE(DetachScriptingThread());
        EXPECT_TRUE(DetachScriptingThread());
        EXPECT_FALSE(DetachScriptingThread());
    });
    nested.join();
}

// A curve on "m_Enabled" of a script behaviour binds through the bridge's
// own binding, registered with the animation module as the class is set up.
TEST_F(DelayedInvokeTest, CurveValuesOnTheEnabledProperty)
{
    using namespace LudraEngine::Animation;
    // The cache and the module may exist already. The test creates only what is missing and later
    // removes only what it created.
    const bool ownCache = GetGenericAnimationBindingCache() == nullptr;
    if (ownCache)
        InitializeGenericAnimationBindingCache();
    const bool ownModule = GetIAnimation() == nullptr;
    if (ownModule)
        InstallCobrelAnimation();
    GenericAnimationBindingCache& cache = *GetGenericAnimationBindingCache();
    // Remembered because the test uninstalls the binding; when it was there before, it is
    // installed again at the end.
    const bool wasRegistered = cache.GetCustomBinding(KeltoBehaviourPropertyBinding::kBindingType) != nullptr;
    InstallKeltoBehaviourPropertyBinding();
    IAnimationBinding* binding = cache.GetCustomBinding(KeltoBehaviourPropertyBinding::kBindingType);
    ASSERT_NE(binding, nullptr);
    GenericBinding generated;
    EXPECT_TRUE(binding->GenerateBinding("m_Enabled", false, generated));
    // The same attribute is refused when the curve holds object references.
    EXPECT_FALSE(binding->GenerateBinding("m_Enabled", true, generated));
    EXPECT_FALSE(binding->GenerateBinding("m_Name", false, generated));

    KeltoBehaviour* b = Invoker();
    ::Transform& transform = *b->GetGameObject().QueryComponentTransform();
    const GenericBinding enabled{0, 0, Script("Invoker")->GetInstanceID(), ClassID_KeltoBehaviour,
                                 uint8_t(KeltoBehaviourPropertyBinding::kBindingType), 0};
    BoundCurve bound;
    // 100001 is kBooleanValueType: BindValue recognised the component as a script behaviour.
    ASSERT_EQ(cache.BindGeneric(enabled, transform, bound), 100001);
    EXPECT_EQ(bound.targetObject, static_cast<::Object*>(b));
    struct Case
    {
        float value;
        bool enabled;
    };
    // Values on both sides of the threshold: -0.5 lies below -0.001 and 0.002 above 0.001, so both
    // enable; 0.0005 and 0 fall between and disable.
    const Case cases[] = {{-0.5f, true}, {0.0005f, false}, {0.002f, true}, {0.0f, false}};
    for (const Case& c : cases)
    {
        SetBoundCurveFloatValue(bound, c.value);
        EXPECT_EQ(b->GetEnabled(), c.enabled) << c.value;
        // The value read back is 1 or 0, not the number written: after -0.5 it is 1.
        EXPECT_EQ(GetBoundCurveFloatValue(bound), c.enabled ? 1.0f : 0.0f);
    }

    // Once the class is cleaned up the route is gone.
    UninstallKeltoBehaviourPropertyBinding();
    EXPECT_EQ(cache.GetCustomBinding(KeltoBehaviourPropertyBinding::kBindingType), nullptr);
    BoundCurve none;
    // The same description that bound before now gives -1, as no binding is left for its type.
    EXPECT_EQ(cache.BindGeneric(enabled, transform, none), -1);
    // Goes before the module is removed, since installing needs one. Module and cache then go in
    // the reverse of the order they were set up.
    if (wasRegistered)
        InstallKeltoBehaviourPropertyBinding();
    if (ownModule)
        RemoveCobrelAnimation();
    if (ownCache)
        CleanupGenericAnimationBindingCache();
}
}  // namespace
