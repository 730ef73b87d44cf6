/*
 * Checks how an event behaves when its handlers change it, trigger it again or raise while it
 * runs, and what its reused info and lists hold across garbage collections. Handlers append a
 * letter to one shared string, so a test reads the order of calls from a text such as "aabb". The
 * fixture clears that string before each test, and tests clear it again between triggers when they
 * want the next one alone. Typed events use lambdas that write to locals of the test instead. The
 * sliced collection check runs in a child process and reports through its exit code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/core/Event.h"

using vask::core::EventArgs;
using vask::core::EventKeeper;

namespace
{
using PlainEvent = vask::core::Event<>;
using Info = PlainEvent::Info;
using Handler = PlainEvent::Handler;

// Shared by the handlers and read by TriggerAgainOnce as its stop condition, so a stale text would
// change what a handler does, not just what a test compares.
std::string g_Calls;

// Handlers bound to a target, so that two bindings of one function compare equal.
class Listener : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The event that the handlers below change or trigger; Record does not use it.
    KELTO_MEMBER(PlainEvent*, event);
    // The offset of this listener's letter from 'a': 0 writes "a" and 3 writes "d".
    KELTO_MEMBER(int32_t, mark);
    KELTO_METHOD_DECL(void, Record, (Info*)) { g_Calls += static_cast<char>('a' + mark); }
    void RemoveSelf(Info* info)
    {
        Record(info);
        // Binds anew instead of keeping the first handler: removal compares target and function,
        // so the new binding matches the subscribed one.
        event->Remove(Handler::Bind<&Listener::RemoveSelf>(this));
    }
    void AddOther(Info* info)
    {
        Record(info);
        Listener* other = Kelto::New<Listener>();
        // The new listener writes the next letter, which tells it apart from its maker: mark 2
        // adds one that writes "d". Its own event stays unset, which Record does not need.
        other->mark = mark + 1;
        event->Add(Handler::Bind<&Listener::Record>(other));
    }
    // Recurses one level when the string starts empty: the outer call sees a size of 1 and
    // triggers, the nested one sees 2 and stops. With a text left from before, it would not nest
    // at all.
    void TriggerAgainOnce(Info* info)
    {
        Record(info);
        if (g_Calls.size() < 2)
            event->Trigger(nullptr, nullptr);
    }
};

class EventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        g_Calls.clear();
    }
    // The listener is not subscribed here; the test picks which of its methods to bind.
    Listener* Make(PlainEvent* e, int32_t mark)
    {
        Listener* l = Kelto::New<Listener>();
        l->event = e;
        l->mark = mark;
        return l;
    }
};
}  // namespace

KELTO_DEFINE_IN(Listener, "EventTests.dll", "Tests", "Listener")

TEST_F(EventTest, SubscriptionsCountAndCompareByTargetAndFunction)
{
    PlainEvent* e = Kelto::New<PlainEvent>(System::String::FromUTF8("e"));
    EXPECT_EQ(e->get_Count(), 0);
    EXPECT_TRUE(e->get_IsEmpty());
    Listener* a = Make(e, 0);
    // Removing from an event without handlers answers false instead of failing.
    EXPECT_FALSE(e->Remove(Handler::Bind<&Listener::Record>(a)));
    e->Add(Handler::Bind<&Listener::Record>(a));
    // The same binding twice is two subscriptions: the trigger calls both, and one Remove takes
    // one away. The second Add also moves the event from its lone handler to a list.
    e->Add(Handler::Bind<&Listener::Record>(a));
    e->Trigger(nullptr, nullptr);
    EXPECT_EQ(g_Calls, "aa");
    EXPECT_TRUE(e->Remove(Handler::Bind<&Listener::Record>(a)));
    EXPECT_TRUE(e->Contains(Handler::Bind<&Listener::Record>(a)));
    // Same function and same mark, but another target, so it does not count as subscribed.
    EXPECT_FALSE(e->Contains(Handler::Bind<&Listener::Record>(Make(e, 0))));
    EXPECT_EQ(e->get_Count(), 1);
    EXPECT_EQ(e->get_Type()->ToUTF8(), "e");
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(EventTest, ChangesDuringATriggerShowInTheNext)
{
    PlainEvent* e = Kelto::New<PlainEvent>(System::String::FromUTF8("e"));
    e->Add(Handler::Bind<&Listener::RemoveSelf>(Make(e, 0)));
    // By the time this handler adds, the self-remover ahead of it has already replaced the walked
    // list, so the addition goes straight into that copy. The running walk stays on the old list
    // and ends at "ac".
    e->Add(Handler::Bind<&Listener::AddOther>(Make(e, 2)));
    e->Trigger(nullptr, nullptr);
    EXPECT_EQ(g_Calls, "ac");  // the added handler waits for the next trigger
    g_Calls.clear();
    e->Trigger(nullptr, nullptr);
    EXPECT_EQ(g_Calls, "cd");  // the self-remover is gone; the added one runs
}

TEST_F(EventTest, NestedTriggersWalkTheCurrentList)
{
    PlainEvent* e = Kelto::New<PlainEvent>(System::String::FromUTF8("e"));
    e->Add(Handler::Bind<&Listener::TriggerAgainOnce>(Make(e, 0)));
    e->Add(Handler::Bind<&Listener::RemoveSelf>(Make(e, 1)));
    // The nested trigger must leave the walked list alone when it ends. Were it emptied there, the
    // outer walk would stop after the nested calls and the text would be "aab". The outer b finds
    // itself already removed, and its Remove answers false.
    e->Trigger(nullptr, nullptr);
    // Outer: a, nested: a b (b removes itself); the outer walk still reaches b.
    EXPECT_EQ(g_Calls, "aabb");
    g_Calls.clear();
    e->Trigger(nullptr, nullptr);
    // One handler is left and nests once more, as the string was cleared.
    EXPECT_EQ(g_Calls, "aa");
    EXPECT_EQ(e->get_Count(), 1);
}

TEST_F(EventTest, ALoneHandlerChangingTheEventDuringItsTriggerShowsInTheNext)
{
    PlainEvent* e = Kelto::New<PlainEvent>(System::String::FromUTF8("e"));
    e->Add(Handler::Bind<&Listener::AddOther>(Make(e, 0)));
    // The handler is the lone one here, so its Add makes the list while the trigger goes on with
    // the handler it took at its start.
    e->Trigger(nullptr, nullptr);
    EXPECT_EQ(g_Calls, "a");  // the second handler, added by the first alone, waits
    g_Calls.clear();
    e->Trigger(nullptr, nullptr);
    EXPECT_EQ(g_Calls, "ab");  // and a third, added by the first again, waits
    // The first handler added one listener in each of the two triggers: 1 + 2 = 3. Both write "b",
    // since the mark is always one above that of the first.
    EXPECT_EQ(e->get_Count(), 3);

    PlainEvent* alone = Kelto::New<PlainEvent>(System::String::FromUTF8("alone"));
    Listener* remover = Make(alone, 2);
    alone->Add(Handler::Bind<&Listener::RemoveSelf>(remover));
    EXPECT_TRUE(alone->Contains(Handler::Bind<&Listener::RemoveSelf>(remover)));
    g_Calls.clear();
    alone->Trigger(nullptr, nullptr);
    // The first trigger removed the lone handler, so this one returns before it makes an info.
    alone->Trigger(nullptr, nullptr);
    EXPECT_EQ(g_Calls, "c");
    EXPECT_TRUE(alone->get_IsEmpty());
    alone->Add(Handler::Bind<&Listener::TriggerAgainOnce>(Make(alone, 0)));
    g_Calls.clear();
    alone->Trigger(nullptr, nullptr);
    EXPECT_EQ(g_Calls, "aa");  // a nested trigger of a lone handler reaches it too
    alone->RemoveAll();
    EXPECT_EQ(alone->get_Count(), 0);
    alone->Trigger(nullptr, nullptr);
    EXPECT_EQ(g_Calls, "aa");
}

TEST_F(EventTest, InfoCarriesSenderEventAndArgs)
{
    auto* e = Kelto::New<vask::core::Event<System::Object*>>(System::String::FromUTF8("typed"));
    Kelto::Ref<System::Object> seenArgs;
    Kelto::Ref<System::Object> seenEvent;
    bool wrongTypeIsNone = false;
    using TypedHandler = vask::core::Event<System::Object*>::Handler;
    // The handler copies what it checks into locals, because it also disposes the info, which sets
    // the sender, event and arguments to null before Trigger returns.
    e->Add(TypedHandler::FromLambda([&](vask::core::EventInfo<System::Object*>* info) {
        seenArgs = info->Args;
        seenEvent = info->Event;
        // The argument is a string, so asking for it as EventArgs gives null.
        wrongTypeIsNone = info->GetArgs<EventArgs>() == nullptr;
        info->Dispose();
    }));
    System::Object* args = System::String::FromUTF8("x");
    e->Trigger(nullptr, args);
    EXPECT_EQ(seenArgs.Get(), args);
    EXPECT_EQ(seenEvent.Get(), e);
    EXPECT_TRUE(wrongTypeIsNone);
}

TEST_F(EventTest, AnOwnedEventWorksAsAnyButIsNotKeptForDisposeAll)
{
    // The list does not exist until a first event registers, which counts as zero. The test
    // compares counts before and after, as the list is static and may already hold events.
    const auto keptCount = [] { return EventKeeper::eventList != nullptr ? EventKeeper::eventList->get_Count() : 0; };
    const int32_t before = keptCount();
    PlainEvent* e = PlainEvent::NewOwned(System::String::FromUTF8("owned"));
    EXPECT_EQ(keptCount(), before);
    EXPECT_EQ(e->get_Type()->ToUTF8(), "owned");
    e->Add(Handler::Bind<&Listener::Record>(Make(e, 0)));
    // The event is not registered, so its handler survives this and the next trigger still writes
    // "a". Its own Dispose below is what empties it.
    EventKeeper::DisposeAll();
    e->Trigger(nullptr, nullptr);
    EXPECT_EQ(g_Calls, "a");
    e->Dispose();
    e->Trigger(nullptr, nullptr);
    EXPECT_EQ(g_Calls, "a");
}

TEST_F(EventTest, AnOwnedEventRefillsOneInfoAndReusesReplacedListsWithoutLosingAChange)
{
    auto* e = vask::core::Event<System::Object*>::NewOwned(System::String::FromUTF8("owned"));
    using TypedHandler = vask::core::Event<System::Object*>::Handler;
    using TypedInfo = vask::core::EventInfo<System::Object*>;
    // Holds the info seen by the first outer trigger, so that later rounds can be compared with it
    // by address.
    Kelto::Ref<TypedInfo> outer;
    std::string seen;
    int32_t acted = 0;
    TypedHandler* record = TypedHandler::FromLambda([&](TypedInfo* info) {
        const std::string text = Kelto::Cast<System::String>(static_cast<System::Object*>(info->Args))->ToUTF8();
        // "-" marks the nested trigger, which gets an info of its own because the kept one is
        // taken; it is therefore left out of the comparison.
        if (text != "-")
        {
            if (outer == nullptr)
                outer = info;
            EXPECT_EQ(info, outer.Get()) << text;  // every outer trigger fills the one info
        }
        seen += text;
    });
    e->Add(record);
    // Triggers once more from inside; the nested trigger moves the recorder
    // to the end, so each round replaces the list a trigger walks and the
    // next round's copy goes into the list the last round emptied.
    e->Add(TypedHandler::FromLambda([&](TypedInfo*) {
        // Calls alternate: an even count is the outer trigger and nests, an odd one is the nested
        // trigger and moves the recorder. Each round takes two counts, so the next starts even
        // again.
        if (acted++ % 2 == 0)
            e->Trigger(nullptr, System::String::FromUTF8("-"));
        else
        {
            EXPECT_TRUE(e->Remove(record));
            e->Add(record);
        }
    }));
    for (const char* round : {"a", "b", "c"})
        e->Trigger(nullptr, System::String::FromUTF8(round));
    // In round a the recorder runs first in both walks and gives "a-". The move puts it behind the
    // other handler, so rounds b and c hear the nested text first: "-b" and "-c".
    EXPECT_EQ(seen, "a--b-c");
    EXPECT_EQ(e->get_Count(), 2);
    // The kept info drops its arguments when the outer trigger ends, though the info itself lives
    // on.
    EXPECT_EQ(outer->Args, nullptr);

    // A handler that raises ends its trigger, and the next trigger still
    // fills the one info, its arguments gone in between.
    auto* raising = vask::core::Event<System::Object*>::NewOwned(System::String::FromUTF8("raising"));
    Kelto::Ref<TypedInfo> first;
    Kelto::Ref<TypedInfo> after;
    raising->Add(TypedHandler::FromLambda([&](TypedInfo* info) {
        if (first == nullptr)
        {
            // Stored before the raise, which leaves the handler at once; the second call finds it
            // set and fills `after` instead.
            first = info;
            Kelto::Raise<System::InvalidOperationException>("stop");
        }
        after = info;
    }));
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { raising->Trigger(nullptr, System::String::FromUTF8("x")); }),
              "InvalidOperationException");
    EXPECT_EQ(first->Args, nullptr);
    raising->Trigger(nullptr, System::String::FromUTF8("y"));
    EXPECT_EQ(after.Get(), first.Get());
}

TEST_F(EventTest, DisposeAllEmptiesEveryEventAndAddStillWorks)
{
    PlainEvent* e = Kelto::New<PlainEvent>(System::String::FromUTF8("e"));
    PlainEvent* f = Kelto::New<PlainEvent>(System::String::FromUTF8("f"));
    e->Add(Handler::Bind<&Listener::Record>(Make(e, 0)));
    f->Add(Handler::Bind<&Listener::Record>(Make(f, 1)));
    EventKeeper::DisposeAll();
    e->Trigger(nullptr, nullptr);
    f->Trigger(nullptr, nullptr);
    // Neither handler runs, since disposing dropped both; the event itself still takes a new
    // handler, whose mark of 2 gives the "c" below.
    EXPECT_EQ(g_Calls, "");
    e->Add(Handler::Bind<&Listener::Record>(Make(e, 2)));
    e->Trigger(nullptr, nullptr);
    EXPECT_EQ(g_Calls, "c");
}

TEST_F(EventTest, ALoneHandlerKeepsWhatItHoldsThroughACollection)
{
    using Names = System::Collections::Generic::List<System::String*>;
    // The handle keeps the event alive through the collections, so the test is about what the
    // event's handler holds.
    Kelto::Handle<PlainEvent> e(PlainEvent::NewOwned(System::String::FromUTF8("e")));
    int32_t heard = 0;
    // Made inside a function called at once, so that the list is held by the handler's closure and
    // not by a variable of the test's own frame.
    [&] {
        Names* names = Kelto::New<Names>();
        e->Add(Handler::FromLambda([names, &heard](Info*) {
            names->Add(System::String::FromUTF8("heard"));
            heard = names->get_Count();
        }));
    }();
    for (int32_t round = 1; round <= 3; ++round)
    {
        Kelto::Collect();
        // Fills the memory a collection freed with other lists. Were the captured list among the
        // freed, its place could be taken and the count would no longer equal the round.
        for (int32_t i = 0; i < 1000; ++i)
        {
            Names* other = Kelto::New<Names>();
            other->Add(nullptr);
        }
        e->Trigger(nullptr, nullptr);
        EXPECT_EQ(heard, round);  // a list collected and made again would start at one
    }
    EXPECT_EQ(e->get_Count(), 1);
}

TEST_F(EventTest, AHandlerThatRaisesLeavesTheEventFreeAloneOrInAList)
{
    struct Case
    {
        const char* name;
        int32_t before;  // handlers added ahead of the raising one, or -1 for one after it
    };
    // Covers both ways a trigger calls handlers: the lone one, and a list with the raising handler
    // at its end or at its start. A `before` of -1 makes the first loop run zero times.
    for (const Case& c : {Case{"alone", 0}, Case{"last of a list", 1}, Case{"first of a list", -1}})
    {
        PlainEvent* e = PlainEvent::NewOwned(System::String::FromUTF8("e"));
        for (int32_t i = 0; i < c.before; ++i)
            e->Add(Handler::Bind<&Listener::Record>(Make(e, 0)));
        int32_t raises = 1;
        e->Add(Handler::FromLambda([&raises](Info*) {
            // Raises on the first call and not again, so the second trigger below gets as far as
            // the handler that empties the event.
            if (raises-- > 0)
                Kelto::Raise<System::InvalidOperationException>("stop");
        }));
        if (c.before < 0)
            e->Add(Handler::Bind<&Listener::Record>(Make(e, 1)));
        EXPECT_EQ(Kelto::testing::RaisedClass([&] { e->Trigger(nullptr, nullptr); }), "InvalidOperationException")
            << c.name;
        // Both marks must be cleared although the trigger was left by a raise. With handlersLocked
        // left set, the next trigger would count as nested; with infoTaken left set, it would make
        // a new info instead of filling the kept one.
        EXPECT_FALSE(e->handlersLocked) << c.name;
        EXPECT_FALSE(e->infoTaken) << c.name;
        // The next trigger is the outermost again: emptying the event from
        // inside it replaces the list it walks, which it keeps for the next
        // copy once it ends.
        e->Add(Handler::FromLambda([e](Info*) { e->RemoveAll(); }));
        e->Trigger(nullptr, nullptr);
        EXPECT_TRUE(e->get_IsEmpty()) << c.name;
        EXPECT_NE(static_cast<PlainEvent::HandlerList*>(e->spareHandlers), nullptr) << c.name;
    }
}

namespace
{
// A trigger of an owned event whose kept info the collector may already
// have scanned, while a collection runs in slices from inside its handler:
// the arguments the info names must outlive every slice of the trigger.
int RunKeptArgumentsThroughSlicedCollections()
{
    // Has stores that bypass the collector's barrier counted, for the comparison at the end.
    Kelto::SetHeapCheck(Kelto::HeapCheck::kCount);
    using TypedEvent = vask::core::Event<System::Object*>;
    using TypedInfo = vask::core::EventInfo<System::Object*>;
    Kelto::Handle<TypedEvent> e(TypedEvent::NewOwned(System::String::FromUTF8("owned")));
    bool more = true;
    int32_t wrong = 0;
    std::string expected;
    e->Add(TypedEvent::Handler::FromLambda([&](TypedInfo* info) {
        // Advances the collection from inside the trigger, while the info names its arguments. The
        // result ends the loop of the current round once no work is left.
        more = Kelto::CollectSlice(1);
        // Freed blocks are taken again at once: a lost argument shows as
        // another text.
        for (int32_t i = 0; i < 200; ++i)
            System::String::FromUTF8("garbage-garbage-garbage");
        auto* args = Kelto::Cast<System::String>(static_cast<System::Object*>(info->Args));
        if (args == nullptr || args->ToUTF8() != expected)
            ++wrong;
    }));
    expected = "warm";
    // Makes the kept info before the rounds start, so that their triggers refill an existing
    // object, the case under test. The count of missed stores is taken after it.
    e->Trigger(nullptr, System::String::FromUTF8("warm"));
    const uint64_t missed = Kelto::MissedBarrierCount();
    int32_t triggers = 0;
    for (int32_t round = 0; round < 3; ++round)
    {
        // Starts each round from a finished collection; the incremental one begun next is then
        // driven by the handler, one slice per trigger.
        Kelto::Collect();
        Kelto::StartIncrementalCollection();
        more = true;
        // The bound ends the round even if the collection never reports that it is done.
        for (int32_t i = 0; more && i < 100000; ++i, ++triggers)
        {
            // A different text for each trigger, such as "round 0 trigger 1", so that arguments
            // left from an earlier one also count as wrong.
            expected = "round " + std::to_string(round) + " trigger " + std::to_string(i);
            e->Trigger(nullptr, System::String::FromUTF8(expected.c_str()));
        }
    }
    if (Kelto::MissedBarrierCount() != missed)
    {
        std::fprintf(stderr, "the heap check found a store past the barrier\n");
        return 1;
    }
    // Three rounds of at least one trigger each give 3 or more; fewer would mean that the check
    // hardly ran.
    if (wrong != 0 || triggers < 3)
    {
        std::fprintf(stderr, "%d of %d triggers read other arguments\n", wrong, triggers);
        return 1;
    }
    return 0;
}
}  // namespace

TEST_F(EventTest, AnOwnedEventsArgumentsOutliveCollectionSlicesDuringItsTrigger)
{
    if (Kelto::GetCollectionMode() != Kelto::CollectionMode::kIncremental)
        GTEST_SKIP() << "the collector is not incremental";
    // In this style the child process starts the test program anew and runs this test from its
    // beginning, instead of going on from a fork of the running process with its threads gone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The function's result becomes the exit code of the child, so its heap check setting and its
    // collections stay out of the process that runs the other tests.
    EXPECT_EXIT(std::exit(RunKeptArgumentsThroughSlicedCollections()), ::testing::ExitedWithCode(0), "");
}
