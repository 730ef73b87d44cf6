/*
 * Checks asynchronous calls, asset callbacks, value bundles and the collection and time helpers by
 * comparing their results with fixed values. The asynchronous tests hand a delegate to
 * InvokeAsync, wait in WaitFinished until the result reports that it is finished, and only then
 * read its flags and value. g_Gate is shared with the started work and must be closed before that
 * work begins. The later tests run several helpers in turn on the same small collections, so many
 * expectations depend on what the lines before them added or removed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <algorithm>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/ED.h"
#include "vask/zuv/basal/SimpleEnumreable.h"
#include "vask/zuv/ZuvClock.h"

using vask::zuv::basal::CommonUtil;
using vask::zuv::basal::CResult;
using vask::zuv::basal::SimpleCResult;
using namespace vask::zuv::basal;

namespace
{
class InvokeAsyncTest : public ::testing::Test
{
protected:
    // Runs before each test body, so the runtime is up before a test creates strings, arrays or
    // delegates. It is called again for each further test in the same process.
    void SetUp() override { Kelto::Initialize(); }
};

// The work waits at the gate so that the test sees the result unfinished.
std::atomic<bool> g_Gate{false};

// Spins without a time limit, so work that never finishes hangs the test. A failed call ends the
// wait as well, because an error also counts as finished.
void WaitFinished(CResult* result)
{
    while (!result->get_IsFinished())
        std::this_thread::yield();
}
}  // namespace

TEST_F(InvokeAsyncTest, AFunctionsValueArrivesWithSucceed)
{
    // The gate is closed before the call; if it were still open, the work could finish before the
    // check for an unfinished result.
    g_Gate = false;
    auto* d = Kelto::Delegate<int32_t()>::FromLambda([] {
        while (!g_Gate)
            std::this_thread::yield();
        return int32_t{42};
    });
    auto* result = CommonUtil::InvokeAsync(d);
    // Not a race: the work cannot return until the next line opens the gate.
    EXPECT_FALSE(result->get_IsFinished());
    g_Gate = true;
    WaitFinished(result);
    EXPECT_TRUE(result->get_IsSucceed());
    EXPECT_FALSE(result->get_IsError());
    EXPECT_EQ(result->get_Result(), 42);
    // The same value must also come out boxed, for callers that know only the untyped result.
    EXPECT_EQ(*Kelto::Unbox<int32_t>(result->get_ResultObject()), 42);
}

TEST_F(InvokeAsyncTest, ActionsFinishEmptyAndRaisesFinishAsErrors)
{
    // Atomic because the action may write it on another thread while this one reads it.
    std::atomic<int32_t> seen{0};
    auto* action = Kelto::Delegate<void(int32_t)>::FromLambda([&seen](int32_t v) { seen = v; });
    SimpleCResult* done = CommonUtil::InvokeAsync(action, int32_t{5});
    // The wait must come before the reads below, and it also keeps the captured local alive until
    // the action has used it.
    WaitFinished(done);
    EXPECT_TRUE(done->get_IsSucceed());
    EXPECT_EQ(seen, 5);
    // An action returns nothing, so success comes with a null result; the flags alone tell that it
    // ran.
    EXPECT_EQ(done->get_Result(), nullptr);

    // The return type is spelled out because the body never returns a value, and the lambda would
    // otherwise be deduced as void.
    auto* raising = Kelto::Delegate<int32_t()>::FromLambda([]() -> int32_t {
        Kelto::Raise<System::InvalidOperationException>("table damaged");
    });
    auto* failed = CommonUtil::InvokeAsync(raising);
    WaitFinished(failed);
    // The exception does not reach the waiting caller; it shows up only as the error flag on a
    // finished result.
    EXPECT_TRUE(failed->get_IsError());
    EXPECT_FALSE(failed->get_IsSucceed());
}

TEST_F(InvokeAsyncTest, SettableResultFlags)
{
    // Giving the result a value at construction does not finish it; a flag has to be set for that.
    SimpleCResult* r = Kelto::New<SimpleCResult>(System::String::FromUTF8("v"));
    EXPECT_FALSE(r->get_IsFinished());
    r->SetError();
    EXPECT_TRUE(r->get_IsFinished());
    EXPECT_FALSE(r->get_IsSucceed());
    // Dispose drops the value but leaves the finished state, so code that polls a disposed result
    // does not wait forever.
    r->Dispose();
    EXPECT_EQ(r->get_Result(), nullptr);
    EXPECT_TRUE(r->get_IsFinished());
}

TEST_F(InvokeAsyncTest, AssetCallbacksCallTheirFunctionOrFillTheirResultAndRefuseTheOtherForm)
{
    using Text = System::String*;
    Text asset = System::String::FromUTF8("asset");
    auto* many = Kelto::Array<Text>::New(2);

    auto* one = Kelto::New<SimpleCResultOf<Text>>();
    // This callback has no function of its own: invoking it stores the asset in the linked result
    // and marks that result as succeeded.
    auto* filling = Kelto::New<CallbackWithCResult<Text>>(one);
    filling->Invoke(asset);
    EXPECT_TRUE(one->get_IsSucceed());
    EXPECT_EQ(one->get_Result(), asset);
    // The callback was built for a single asset, so the array form has nothing to fill and raises.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { filling->Invoke(many); }), "NullReferenceException");

    std::string seen;
    // The function takes the whole array plus the state 9, which is stored with the callback and
    // passed back on the call.
    auto* withState = Kelto::New<CallbackWithState<Text, int32_t>>(
        Kelto::Delegate<void(Kelto::Array<Text>*, int32_t)>::FromLambda([&seen](Kelto::Array<Text>* all, int32_t s) {
            seen = std::to_string(all->m_Length) + " with " + std::to_string(s);
        }),
        int32_t{9});
    // Called through the base type, as a loader that knows only the asset type would do; the
    // derived callback must still supply its state.
    static_cast<Callback<Text>*>(withState)->Invoke(many);
    EXPECT_EQ(seen, "2 with 9");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { withState->Invoke(asset); }), "NullReferenceException");

    auto* plain = Kelto::New<CallbackNoState<Text>>(
        Kelto::Delegate<void(Text)>::FromLambda([&seen](Text a) { seen = a->ToUTF8(); }));
    plain->Invoke(asset);
    EXPECT_EQ(seen, "asset");
}

TEST_F(InvokeAsyncTest, BundlesOfValuesAndTheOneShotEnumerable)
{
    auto* pair = ED2<int32_t, System::String*>::N(3, System::String::FromUTF8("three"));
    EXPECT_EQ(pair->V1, 3);
    EXPECT_EQ(pair->V2->ToUTF8(), "three");
    auto* five = ED5<int32_t, int32_t, int32_t, int32_t, bool>::N(1, 2, 3, 4, true);
    EXPECT_EQ(five->V4, 4);
    EXPECT_TRUE(five->V5);

    // A coroutine that yields a single null; only the identity of its enumerator matters here.
    auto steps = []() -> Kelto::Enumerator { co_yield nullptr; };
    System::Collections::IEnumerator* e = steps();
    auto* once = Kelto::New<SimpleEnumreable<System::Object*>>(e);
    // Both routes, typed and through the interface, return e itself and not a fresh enumerator, so
    // a second loop would go on from where the first one stopped.
    EXPECT_EQ(once->GetEnumerator(), e);
    EXPECT_EQ(static_cast<System::Collections::IEnumerable*>(once)->GetEnumerator(), e);
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(InvokeAsyncTest, SlicesPagesRandomPicksAndTimeTexts)
{
    using IntList = System::Collections::Generic::List<int32_t>;
    // Holds the 25 values 0 to 24, so that the last page of ten is a short one.
    auto* ten = Kelto::New<IntList>();
    for (int32_t i = 0; i < 25; ++i)
        ten->Add(i);
    auto values = [](IntList* l) {
        std::vector<int32_t> v;
        for (int32_t x : *l)
            v.push_back(x);
        return v;
    };
    const struct
    {
        // end is exclusive: 2 to 5 gives 2, 3, 4. An end past the list is cut to its length, so 23
        // to 40 gives 23, 24, and an end before the start gives an empty list.
        int32_t from, end;
        std::vector<int32_t> expected;
    } slices[] = {{2, 5, {2, 3, 4}}, {23, 40, {23, 24}}, {5, 3, {}}};
    for (const auto& c : slices)
        EXPECT_EQ(values(CommonUtil::Slice(ten, c.from, c.end)), c.expected) << c.from;
    // Pages count from 1: page 3 of size 10 starts at index 20 and has only five values left. Page
    // 4 would start at 30, past the end, and is empty without raising.
    EXPECT_EQ(values(CommonUtil::GetPageItem(ten, 3, 10)), (std::vector<int32_t>{20, 21, 22, 23, 24}));
    EXPECT_TRUE(values(CommonUtil::GetPageItem(ten, 4, 10)).empty());

    std::vector<int32_t> drawn;
    for (int32_t v : *CommonUtil::RandomIntArray(0, 5, 5))
        drawn.push_back(v);
    // The order is random, so the draws are sorted first. Five draws from 0 to 4 must give each
    // value once, which shows that they are distinct.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // Six distinct values cannot come from a range of five, and a count of zero is refused in the
    // same way.
    EXPECT_EQ(Kelto::testing::RaisedClass([] { CommonUtil::RandomIntArray(0, 5, 6); }), "ArgumentException");
    EXPECT_EQ(Kelto::testing::RaisedClass([] { CommonUtil::RandomIntArray(0, 5, 0); }), "ArgumentException");
    // Asking for more elements than the list has gives them all, 25 here, instead of raising.
    EXPECT_EQ(CommonUtil::RandomExtract(ten, 30)->get_Count(), 25);

    auto* map = Kelto::New<System::Collections::Generic::Dictionary<int32_t, int32_t>>();
    map->set_Item(1, 10);
    EXPECT_EQ(CommonUtil::RemoveEx(map, 1), 10);
    EXPECT_FALSE(map->ContainsKey(1));  // the entry leaves
    // A missing key gives the default 0, which looks the same as a stored 0.
    EXPECT_EQ(CommonUtil::RemoveEx(map, 2), 0);

    // 90000000 ms are 25 hours; the hours run on past 24 and do not turn into a day.
    EXPECT_EQ(CommonUtil::GetTimeTextByFormat_1(90000000, System::String::FromUTF8("{0} {1} {2}"))->ToUTF8(), "25 0 0");
    // 3723000 ms are 3600 + 120 + 3 seconds, so 1 hour, 2 minutes and 3 seconds.
    EXPECT_EQ(CommonUtil::GetTimeTextByFormat_1(3723000, System::String::FromUTF8("{0} {1} {2}"))->ToUTF8(), "1 2 3");
    // This form has no hours: the minutes stay 2 and do not become 62.
    EXPECT_EQ(CommonUtil::GetTimeTextByFormat_2(3723000, System::String::FromUTF8("{0} {1}"))->ToUTF8(), "2 3");
    EXPECT_EQ(CommonUtil::GetTimeTextByFormat_1(3723000)->ToUTF8(), "01:02:03");
}

TEST_F(InvokeAsyncTest, IntervalSecondsCountTheLastSecondAsOne)
{
    float now = 100.0f;
    // The clock is frozen at 100 seconds, and the server start time set next is then the current
    // server time, so each case is an exact distance from now.
    vask::zuv::ZuvClock::SetRealTimeSource(vask::zuv::ZuvClock::RealTimeSource::FromLambda([&now] { return now; }));
    vask::zuv::ZuvClock::set_ServerStartTime(1000000);
    const struct
    {
        // Milliseconds from now to the target. A time still ahead gives its whole seconds plus
        // one: 999 gives 0 + 1 and 1000 gives 1 + 1. Now or the past gives 0.
        int64_t ahead;
        int64_t seconds;
    } cases[] = {{1500, 2}, {1000, 2}, {999, 1}, {1, 1}, {0, 0}, {-20, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CommonUtil::GetIntervalSeconds(1000000 + c.ahead), c.seconds) << c.ahead;
    // The source refers to the local variable now, so it must be taken out before the test
    // returns.
    vask::zuv::ZuvClock::SetRealTimeSource(nullptr);
}

// The collection helpers: sorted-list ends, lists made on demand, copies,
// arrays, joined texts, shuffles; and the time texts with their formats.
TEST_F(InvokeAsyncTest, CollectionHelpersAndFormattedDates)
{
    using System::Collections::Generic::List;
    using System::Collections::Generic::SortedList;
    auto* sorted = Kelto::New<SortedList<int32_t, System::String*>>();
    // The keys go in out of order, so first and last below must follow key order and not insertion
    // order.
    for (int32_t key : {5, 1, 9})
        sorted->Add(key, Kelto::Str(std::to_string(key)));
    EXPECT_EQ(CommonUtil::PeekFirst(sorted)->ToUTF8(), "1");
    EXPECT_EQ(CommonUtil::PopLast(sorted)->ToUTF8(), "9");
    EXPECT_EQ(sorted->get_Count(), 2);
    EXPECT_EQ(CommonUtil::PopFirst(sorted)->ToUTF8(), "1");
    EXPECT_EQ(CommonUtil::PeekLast(sorted)->ToUTF8(), "5");
    // A typed null, because the helpers take their key and value types from the argument.
    SortedList<int32_t, System::String*>* none = nullptr;
    EXPECT_EQ(CommonUtil::PopFirst(none), nullptr);
    EXPECT_TRUE(CommonUtil::IsNullOrEmpty(none));
    EXPECT_FALSE(CommonUtil::IsNullOrEmpty(sorted));

    // A linked list of three: Pop takes the first and leaves two; none or an
    // empty list gives the default and changes nothing.
    using System::Collections::Generic::LinkedList;
    auto* linked = Kelto::New<LinkedList<int32_t>>();
    for (int32_t v : {4, 7, 9})
        linked->AddLast(v);
    EXPECT_EQ(CommonUtil::PopFirst(linked), 4);
    EXPECT_EQ(linked->get_Count(), 2);
    EXPECT_EQ(CommonUtil::PeekFirst(linked), 7);
    EXPECT_EQ(CommonUtil::PeekLast(linked), 9);
    int32_t found = -1;
    auto* odd = Kelto::Delegate<bool(int32_t)>::FromLambda([](int32_t v) { return v % 2 == 1; });
    auto* big = Kelto::Delegate<bool(int32_t)>::FromLambda([](int32_t v) { return v > 100; });
    EXPECT_TRUE(CommonUtil::SearchFirst(linked, odd, found));
    EXPECT_EQ(found, 7);  // the first from the front
    // A failed search overwrites the 7 found before with the default, so a caller must look at the
    // returned flag and not at the value.
    EXPECT_FALSE(CommonUtil::SearchFirst(linked, big, found));
    EXPECT_EQ(found, 0);
    EXPECT_EQ(CommonUtil::PopLast(linked), 9);
    EXPECT_EQ(CommonUtil::PopLast(linked), 7);
    // The list is empty by now, and the default 0 comes back without an exception.
    EXPECT_EQ(CommonUtil::PopLast(linked), 0);
    EXPECT_EQ(CommonUtil::PeekFirst(linked), 0);
    LinkedList<System::String*>* noLinked = nullptr;
    EXPECT_EQ(CommonUtil::PopFirst(noLinked), nullptr);
    System::String* text = Kelto::Str("kept");
    // The predicate is null as well, so a missing list must be handled before the predicate is
    // called. The preset text shows that the output is still cleared.
    EXPECT_FALSE(CommonUtil::SearchFirst(noLinked, static_cast<Kelto::Delegate<bool(System::String*)>*>(nullptr), text));
    EXPECT_EQ(text, nullptr);
    EXPECT_TRUE(CommonUtil::StartWatch()->get_IsRunning());

    List<int32_t>* made = nullptr;
    // The pointer is passed by reference: the first call creates the list and stores it in made,
    // and the next two append to that list.
    CommonUtil::AddToList(made, int32_t{1});
    CommonUtil::AddToList(made, int32_t{2});
    CommonUtil::AddToList(made, int32_t{3});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CommonUtil::Join(made, Kelto::Str(","))->ToUTF8(), "1,2,3");
    auto* copy = Kelto::New<List<int32_t>>();
    // The element already there shows that CopyList appends and does not clear its target first.
    copy->Add(0);
    CommonUtil::CopyList(made, copy);
    EXPECT_EQ(CommonUtil::Join(copy, Kelto::Str("-"))->ToUTF8(), "0-1-2-3");
    Kelto::Array<int32_t>* array = CommonUtil::ToArray(made);
    EXPECT_EQ(array->get_Length(), 3);
    EXPECT_EQ((*array)[2], 3);
    auto* doubled = CommonUtil::ToArray(made, Kelto::Delegate<int32_t(int32_t)>::FromLambda([](int32_t v) { return v * 2; }));
    EXPECT_EQ((*doubled)[1], 4);
    List<int32_t>* absent = nullptr;
    // Unlike the pop and peek helpers, ToArray does not accept a missing list.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { CommonUtil::ToArray(absent); }), "ArgumentNullException");
    auto* objects = Kelto::New<List<System::Object*>>();
    objects->Add(Kelto::Str("a"));
    EXPECT_EQ(CommonUtil::ToArray<System::String>(objects)->get_Length(), 1);
    // One element of another type is enough to make the whole conversion raise.
    objects->Add(Kelto::Box(int32_t{7}));
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { CommonUtil::ToArray<System::String>(objects); }), "InvalidCastException");

    auto* shuffled = Kelto::New<List<int32_t>>();
    for (int32_t i = 0; i < 20; ++i)
        shuffled->Add(i);
    CommonUtil::ShuffleList(shuffled);
    int32_t sum = 0;
    for (int32_t i = 0; i < 20; ++i)
        sum += shuffled->get_Item(i);
    EXPECT_EQ(shuffled->get_Count(), 20);
    EXPECT_EQ(sum, 190);  // the same elements, in some order

    // 2001-09-09 01:46:40 UTC; the texts follow the device's zone.
    const int64_t at = 1000000000000;
    // The expected texts are built from the local time, so the test holds in any zone; in UTC they
    // would be 1h46 and 9/9/2001.
    const System::DateTime local = System::DateTime::FromUnixTimeMilliseconds(at, System::DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(CommonUtil::GetTimeTextByFormat_3(at, Kelto::Str("{0}h{1}"))->ToUTF8(),
              std::to_string(local.get_Hour()) + "h" + std::to_string(local.get_Minute()));
    EXPECT_EQ(CommonUtil::GetTimeTextByFormat_4(at, Kelto::Str("{0}/{1}/{2}"))->ToUTF8(),
              std::to_string(local.get_Month()) + "/" + std::to_string(local.get_Day()) + "/" +
                  std::to_string(local.get_Year()));
    EXPECT_EQ(CommonUtil::GetDateTimeFromServer(at).get_Ticks(), local.get_Ticks());
}
