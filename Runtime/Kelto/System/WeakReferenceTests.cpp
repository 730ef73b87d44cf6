/*
 * Tests weak references against real collections, and asynchronous delegate calls from start to
 * result. Fresh targets are made in a separate frame so that a collection can clear them, while a
 * held string shows that a reachable target survives. The asynchronous test polls for completion,
 * then checks the result, a second end call, the callback and a raised exception.
 */
#include <gtest/gtest.h>

#include "Runtime/Kelto/System/AsyncResult.h"
#include "Runtime/Kelto/System/WeakReference.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

using namespace System;

namespace
{
class WeakAndAsyncTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};

// Weak references to fresh objects, made in a frame of their own so that no
// register or stack slot of the test keeps a target.
[[gnu::noinline]] Kelto::Array<WeakReference*>* WeakToGarbage(int32_t count)
{
    auto* refs = Kelto::Array<WeakReference*>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*refs)[i] = Kelto::New<WeakReference>(Kelto::Str("garbage " + std::to_string(i)));
    return refs;
}

void WaitUntilCompleted(IAsyncResult* call)
{
    while (!call->get_IsCompleted())
        std::this_thread::yield();
}
}  // namespace

TEST_F(WeakAndAsyncTest, WeakReferenceReadsItsTargetWhileHeldAndNullOnceCollected)
{
    String* held = Kelto::Str("held");
    auto* strong = Kelto::New<WeakReference>(held);
    EXPECT_EQ(strong->get_Target(), held);
    auto* refs = WeakToGarbage(64);
    Kelto::Collect();
    Kelto::Collect();
    // The collector scans stacks conservatively: a stray word may keep one or
    // two targets, never most of them.
    int32_t cleared = 0;
    for (WeakReference* r : *refs)
        cleared += r->get_IsAlive() ? 0 : 1;
    // At least 57 of the 64 must be cleared, so up to seven may survive through stray words.
    EXPECT_GT(cleared, 56);
    EXPECT_EQ(strong->get_Target(), held);

    strong->set_Target(nullptr);
    EXPECT_FALSE(strong->get_IsAlive());
    // A reference that was emptied must accept a new target.
    strong->set_Target(Kelto::Str("again"));
    EXPECT_EQ(static_cast<String*>(strong->get_Target())->ToUTF8(), "again");
    EXPECT_FALSE(Kelto::New<WeakReference>(nullptr)->get_IsAlive());
}

TEST_F(WeakAndAsyncTest, BeginInvokeCompletesOnThePoolAndEndInvokeGivesTheResultOrTheRaise)
{
    auto* add = Kelto::Delegate<int32_t(int32_t, int32_t)>::FromLambda([](int32_t a, int32_t b) { return a + b; });
    Object* state = Kelto::Str("state");
    std::atomic<int> callbacks{0};
    // The lambda captures locals of this test by reference, so the test must not return before it
    // has run.
    auto* done = AsyncCallback::FromLambda([&](IAsyncResult* r) {
        if (r->get_IsCompleted() && r->get_AsyncState() == state)
            ++callbacks;
    });
    AsyncResult* call = Kelto::BeginInvoke(add, done, state, 40, 2);
    WaitUntilCompleted(call);
    EXPECT_EQ(Kelto::EndInvoke(add, call), 42);
    // A call can be ended only once; the second attempt must raise.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { Kelto::EndInvoke(add, call); }), "InvalidOperationException");
    // Completion may be visible before the callback has run, so it needs its own wait. The count
    // rises only if the callback saw a completed call carrying the same state object.
    while (callbacks.load() == 0)
        std::this_thread::yield();

    // An exception raised on the pool must not stop the call from completing; it surfaces in
    // EndInvoke.
    auto* fail = Kelto::Delegate<String*()>::FromLambda([]() -> String* {
        Kelto::Raise<ArgumentException>("bad");
    });
    AsyncResult* failed = Kelto::BeginInvoke(fail, nullptr, nullptr);
    WaitUntilCompleted(failed);
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { Kelto::EndInvoke(fail, failed); }), "ArgumentException");

    auto* name = Kelto::Delegate<String*(int32_t)>::FromLambda([](int32_t n) { return Kelto::Str(std::to_string(n)); });
    AsyncResult* named = Kelto::BeginInvoke(name, nullptr, nullptr, 7);
    EXPECT_EQ(Kelto::EndInvoke(name, named)->ToUTF8(), "7");  // waits for the pool
}
