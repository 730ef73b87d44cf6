#include <gc/gc.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Kelto/System/WeakReference.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class Marked : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int64_t, mark);
    KELTO_MEMBER(Marked*, next, .Flags(Kelto::kFieldPublic | Kelto::kFieldNotSerialized));
};
}  // namespace

KELTO_DEFINE_NAMED(Marked, "Tests", "Marked")

namespace
{
// `hidden` is a reference field its declaration leaves out.
class HalfDeclared : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Kelto::Ref<Marked>, shown);
    Kelto::Ref<Marked> hidden;
};
}  // namespace

KELTO_DEFINE_NAMED(HalfDeclared, "Tests", "HalfDeclared")

namespace
{
// Another user of __COUNTER__ between declared members leaves their numbers
// alone; every member is entered, in order.
class Gapped : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, first);
    static constexpr int kOther = __COUNTER__ + __COUNTER__ + __COUNTER__;
    KELTO_MEMBER(Gapped*, second);
    KELTO_STATIC_MEMBER(int32_t, third);
    KELTO_LITERAL(int32_t, fourth, 4);
};
}  // namespace

KELTO_DEFINE_NAMED(Gapped, "Tests", "Gapped")

namespace
{
class KeltoRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};

TEST_F(KeltoRuntimeTest, CoreClassesAreFoundByName)
{
    Kelto::ScriptImage* corlib = Kelto::GetCorlib();
    ASSERT_NE(corlib, nullptr);
    EXPECT_EQ(Kelto::FindClass(corlib, "System", "Object"), System::Object::KeltoStaticClass());
    EXPECT_EQ(Kelto::FindClass(corlib, "System", "Int32"), Kelto::ClassOf<int32_t>());
    EXPECT_EQ(Kelto::FindClass(corlib, "System", "Nope"), nullptr);
    EXPECT_EQ(Kelto::ClassOf<System::NullReferenceException>()->parent, Kelto::ClassOf<System::SystemException>());
}

TEST_F(KeltoRuntimeTest, StringsRoundTripUTF8)
{
    const char* text = "h\xC3\xA9llo \xF0\x9F\x98\x80";
    System::String* s = Kelto::Str(text);
    EXPECT_EQ(s->get_Length(), 8);  // the emoji is a surrogate pair
    EXPECT_EQ(s->ToUTF8(), text);
    EXPECT_EQ(Kelto::Str("\xFF")->ToUTF8(), "\xEF\xBF\xBD");
}

// ASCII is widened eight bytes at a time: runs of every length around that
// step, with one two-byte character at each place or none.
TEST_F(KeltoRuntimeTest, ASCIIRunsOfAnyLengthWidenAroundOtherCharacters)
{
    for (int length = 0; length < 20; ++length)
        for (int at = -1; at < length; ++at)
        {
            std::string text;
            std::u16string expected;
            for (int i = 0; i < length; ++i)
            {
                if (i == at)
                    text += "\xC3\xA9", expected += u'\u00E9';
                else
                    text += static_cast<char>('a' + i), expected += static_cast<char16_t>('a' + i);
            }
            System::String* s = Kelto::Str(text);
            SCOPED_TRACE(text);
            ASSERT_EQ(s->get_Length(), length);
            EXPECT_EQ(std::u16string(s->Chars(), static_cast<size_t>(length)), expected);
        }
}
TEST_F(KeltoRuntimeTest, NullReferencesRaiseAtTheAccess)
{
    Kelto::Ref<Marked> m = Kelto::New<Marked>();
    m->mark = 7;
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { m->next->mark = 1; }), "NullReferenceException");
    EXPECT_EQ(m->mark, 7);
    static_assert(sizeof(Kelto::Ref<Marked>) == sizeof(Marked*));
    static_assert(std::is_same_v<decltype(Marked::next), Kelto::Ref<Marked>>);
    EXPECT_EQ(Kelto::ClassOf<Kelto::Ref<Marked>>(), Marked::KeltoStaticClass());
    // Members declared in the class body are in the record, in order, with their flags.
    Kelto::ScriptClass* k = Marked::KeltoStaticClass();
    ASSERT_EQ(k->fields.size(), 2u);
    EXPECT_EQ(k->fields[0]->name, "mark");
    EXPECT_EQ(k->fields[0]->type->klass, Kelto::ClassOf<int64_t>());
    EXPECT_EQ(k->fields[1]->name, "next");
    EXPECT_EQ(k->fields[1]->type->klass, k);
    EXPECT_EQ(k->fields[1]->flags, Kelto::kFieldPublic | Kelto::kFieldNotSerialized);
    EXPECT_EQ(k->fields[1]->offset, static_cast<int32_t>(Kelto::kObjectHeaderSize + sizeof(int64_t)));
}

TEST_F(KeltoRuntimeTest, MembersAreEnteredPastOtherUsesOfTheCounter)
{
    Kelto::ScriptClass* k = Gapped::KeltoStaticClass();
    ASSERT_EQ(k->fields.size(), 4u);
    const char* names[] = {"first", "second", "third", "fourth"};
    const uint32_t flags[] = {Kelto::kFieldPublic, Kelto::kFieldPublic, Kelto::kFieldPublic | Kelto::kFieldStatic,
                              Kelto::kFieldPrivate | Kelto::kFieldStatic | Kelto::kFieldLiteral};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(k->fields[i]->name, names[i]);
        EXPECT_EQ(k->fields[i]->flags, flags[i]) << names[i];
    }
    EXPECT_EQ(k->fields[1]->type->klass, k);
    EXPECT_EQ(k->fields[2]->staticAddress, &Gapped::third);
    static_assert(Gapped::fourth == 4 && Gapped::kOther > 0);
}

TEST_F(KeltoRuntimeTest, AFreedHandleNeverNamesTheObjectThatTakesItsSlot)
{
    Marked* first = Kelto::New<Marked>();
    uint32_t stale = Kelto::NewHandle(first);
    Kelto::FreeHandle(stale);
    EXPECT_EQ(Kelto::GetHandleTarget(stale), nullptr);
    // Freed slots are reused oldest first: fill until this one is taken again.
    std::vector<uint32_t> later;
    Marked* second = Kelto::New<Marked>();
    bool reused = false;
    for (int i = 0; i < (1 << 16) && !reused; ++i)
    {
        later.push_back(Kelto::NewHandle(second));
        reused = (later.back() & 0x3FFFFF) == (stale & 0x3FFFFF);
    }
    EXPECT_TRUE(reused);
    EXPECT_EQ(Kelto::GetHandleTarget(stale), nullptr);
    EXPECT_EQ(Kelto::GetHandleTarget(later.back()), second);
    for (uint32_t h : later)
        Kelto::FreeHandle(h);

    Kelto::Handle<Marked> empty;
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { empty->mark = 1; }), "NullReferenceException");
}

// Eight threads create, read and free handles while another collects; every
// read gives the object the handle was made for (its mark), and a freed
// handle gives null.
Marked* g_KeptByTheProgram = nullptr;

// The program's static data is a root; another library's is not (the C
// library's strtok keeps its place in the text it was given in a static of
// its own). The objects are made on a thread that then ends, so that no stack
// still points at them.
TEST_F(KeltoRuntimeTest, OnlyTheProgramsStaticDataKeepsScriptObjects)
{
    Kelto::Handle<System::WeakReference> keptByTheProgram(Kelto::New<System::WeakReference>(nullptr));
    Kelto::Handle<System::WeakReference> keptByTheLibrary(Kelto::New<System::WeakReference>(nullptr));
    std::thread([&] {
        Kelto::ThreadScope scope;
        g_KeptByTheProgram = Kelto::New<Marked>();
        g_KeptByTheProgram->mark = 7;
        keptByTheProgram->set_Target(g_KeptByTheProgram);
        auto* text = Kelto::Array<uint8_t>::New(8);
        std::memcpy(text->Elements(), "one two", 8);
        keptByTheLibrary->set_Target(text);
        EXPECT_NE(std::strtok(reinterpret_cast<char*>(text->Elements()), " "), nullptr);
    }).join();
    Kelto::Collect();
    Kelto::Collect();
    EXPECT_EQ(keptByTheProgram->get_Target(), g_KeptByTheProgram);
    EXPECT_EQ(g_KeptByTheProgram->mark, 7);
    EXPECT_EQ(keptByTheLibrary->get_Target(), nullptr);
    g_KeptByTheProgram = nullptr;
    // The C library's place, left in freed memory, moves to text of ours.
    static char done[] = "done";
    std::strtok(done, " ");
}

TEST_F(KeltoRuntimeTest, HandlesUnderThreadsAndCollectionsNeverGiveAnotherObject)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 4000;
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::atomic<int> reads{0};
    std::thread collector([&] {
        Kelto::ThreadScope scope;
        while (!done.load())
        {
            Kelto::Collect();
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            Kelto::ThreadScope scope;
            std::mt19937 random(static_cast<uint32_t>(t));
            struct Held
            {
                uint32_t handle;
                int64_t mark;
            };
            std::vector<Held> live;
            std::vector<uint32_t> freed;
            for (int i = 0; i < kRounds; ++i)
            {
                Marked* m = Kelto::New<Marked>();
                m->mark = (int64_t(t) << 32) | i;
                live.push_back({Kelto::NewHandle(m), m->mark});
                m = nullptr;
                for (int k = 0; k < 4; ++k)
                {
                    const Held& h = live[random() % live.size()];
                    auto* target = static_cast<Marked*>(Kelto::GetHandleTarget(h.handle));
                    if (target == nullptr || target->mark != h.mark)
                        ++wrong;
                    ++reads;
                }
                for (uint32_t f : freed)
                    if (Kelto::GetHandleTarget(f) != nullptr)
                        ++wrong;
                if (live.size() > 64)
                {
                    size_t victim = random() % live.size();
                    Kelto::FreeHandle(live[victim].handle);
                    if (freed.size() < 64)
                        freed.push_back(live[victim].handle);
                    else
                        freed[random() % freed.size()] = live[victim].handle;
                    live[victim] = live.back();
                    live.pop_back();
                }
            }
            for (const Held& h : live)
                Kelto::FreeHandle(h.handle);
        });
    for (std::thread& w : workers)
        w.join();
    done = true;
    collector.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(reads.load(), kThreads * kRounds * 4);
}
// A thread that leaves lifts the collector's hold while it unregisters, so
// what another thread allocates meanwhile does the collector's work, up to
// stopping the world while the leaving thread waits for the collector's lock.
// Every such stop goes through (under the thread sanitizer too, which held
// the signal back for good from a thread waiting inside a lock) and the
// collections end.
TEST_F(KeltoRuntimeTest, CollectionsThatThreadsLeavingLetAllocationsDoStopTheWorldAndEnd)
{
    std::atomic<bool> done{false};
    std::thread leaving([&] {
        while (!done.load())
            std::thread([] {
                Kelto::ThreadScope scope;
                Kelto::New<Marked>();
            }).join();
    });
    const size_t before = Kelto::GetCollectionCount();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Kelto::GetCollectionCount() < before + 4 && std::chrono::steady_clock::now() < end)
    {
        Kelto::Ref<Marked> chain;
        for (int i = 0; i < 1024; ++i)
        {
            Marked* m = Kelto::New<Marked>();
            m->next = chain;
            chain = m;
        }
    }
    done = true;
    leaving.join();
    EXPECT_GE(Kelto::GetCollectionCount(), before + 4);
}

// A thread busy in script code, neither allocating nor blocked, is stopped
// by each collection in turn and comes out of each stop able to take the
// next (under the thread sanitizer its stop signal waits for a call the
// sanitizer intercepts, here the counter's atomic add).
TEST_F(KeltoRuntimeTest, AThreadBusyInScriptCodeIsStoppedByCollectionAfterCollection)
{
    std::atomic<bool> done{false};
    std::atomic<int64_t> reads{0};
    Kelto::Ref<Marked> shared = Kelto::New<Marked>();
    shared->mark = 7;
    std::thread busy([&] {
        Kelto::ThreadScope scope;
        while (!done.load())
            reads.fetch_add(shared->mark);
    });
    while (reads.load() == 0)
        std::this_thread::yield();
    const size_t before = Kelto::GetCollectionCount();
    for (int i = 0; i < 8; ++i)
        Kelto::Collect();
    done = true;
    busy.join();
    EXPECT_GE(Kelto::GetCollectionCount(), before + 8);
    EXPECT_EQ(reads.load() % 7, 0);
}

// A thread waiting for a lock that another holds all along answers every
// collection's stop while it waits (the thread sanitizer holds the stop
// signal back from a thread inside its lock call, which never answered).
TEST_F(KeltoRuntimeTest, AThreadWaitingForAHeldLockIsStoppedByCollectionAfterCollection)
{
    std::mutex lock;
    std::atomic<int> stage{0};
    std::thread holder([&] {
        Kelto::ThreadScope scope;
        std::lock_guard<std::mutex> held(lock);
        stage = 1;
        while (stage.load() < 3)
            std::this_thread::yield();
    });
    while (stage.load() < 1)
        std::this_thread::yield();
    std::thread waiter([&] {
        Kelto::ThreadScope scope;
        stage = 2;
        std::lock_guard<std::mutex> waited(lock);
        Kelto::New<Marked>()->mark = 1;
    });
    while (stage.load() < 2)
        std::this_thread::yield();
    const size_t before = Kelto::GetCollectionCount();
    for (int i = 0; i < 8; ++i)
        Kelto::Collect();
    stage = 3;
    holder.join();
    waiter.join();
    EXPECT_GE(Kelto::GetCollectionCount(), before + 8);
}

// A thread waiting outside the collector's stops runs on while the world is
// stopped, yet what only its stack holds lives through the collections; once
// its wait has ended it is stopped again.
std::atomic<int64_t> g_Spins{0};
std::atomic<bool> g_RanWhileStopped{false};
GC_on_collection_event_proc g_RuntimeEvents = nullptr;

void WatchSpinsWhileStopped(GC_EventType event)
{
    if (event == GC_EVENT_POST_STOP_WORLD)
    {
        const int64_t before = g_Spins.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        g_RanWhileStopped = g_RanWhileStopped.load() || g_Spins.load() != before;
    }
    g_RuntimeEvents(event);
}

TEST_F(KeltoRuntimeTest, AThreadWaitingOutsideStopsRunsThroughThemAndItsStackStillKeeps)
{
    Kelto::Handle<System::WeakReference> held(Kelto::New<System::WeakReference>(nullptr));
    std::atomic<int> stage{0};
    std::atomic<int64_t> markAfterWait{0};
    std::thread waiter([&] {
        Kelto::ThreadScope scope;
        Marked* onTheStack = Kelto::New<Marked>();
        onTheStack->mark = 7;
        held->set_Target(onTheStack);
        Kelto::WaitOutsideStops(
            [](void* at) {
                auto& stage = *static_cast<std::atomic<int>*>(at);
                stage = 1;
                while (stage.load() < 2)
                    g_Spins.fetch_add(1);
            },
            &stage);
        markAfterWait = onTheStack->mark;
        stage = 3;
        while (stage.load() < 4)
            g_Spins.fetch_add(1);
    });
    while (stage.load() < 1)
        std::this_thread::yield();
    g_RuntimeEvents = GC_get_on_collection_event();
    GC_set_on_collection_event(&WatchSpinsWhileStopped);
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 1000; ++j)
            Kelto::New<Marked>()->mark = j;
        Kelto::Collect();
    }
    const bool ranWhileWaiting = g_RanWhileStopped.exchange(false);
    ASSERT_NE(held->get_Target(), nullptr);
    EXPECT_EQ(static_cast<Marked*>(held->get_Target())->mark, 7);
    stage = 2;
    while (stage.load() < 3)
        std::this_thread::yield();
    Kelto::Collect();
    const bool ranAfterWaiting = g_RanWhileStopped.load();
    GC_set_on_collection_event(g_RuntimeEvents);
    stage = 4;
    waiter.join();
    EXPECT_TRUE(ranWhileWaiting);
    EXPECT_FALSE(ranAfterWaiting);
    EXPECT_EQ(markAfterWait.load(), 7);
}

// A function's static made on first use, one per index (each turn of the
// test below needs one of its own). The thread that makes it allocates and
// collects inside its initialiser once the other thread waits for the
// static's guard.
template <int N>
int FirstUseStatic(std::atomic<int>& stage)
{
    static const int made = [&stage] {
        stage = 1;
        while (stage.load() < 2)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int i = 0; i < 4; ++i)
        {
            Kelto::New<Marked>()->mark = i;
            Kelto::Collect();
        }
        return N + 1;
    }();
    return made;
}

template <int... N>
std::vector<int (*)(std::atomic<int>&)> FirstUseStatics(std::integer_sequence<int, N...>)
{
    return {&FirstUseStatic<N>...};
}

// Two threads the collector knows reach a function's static at once: the
// one making it stops every thread (its initialiser collects) while the
// other waits for the guard, and the waiter answers each stop (in the thread
// sanitizer's guard wait it answered none, and the collection gave up).
TEST_F(KeltoRuntimeTest, AThreadWaitingForAFirstUseStaticAnswersTheStopsOfTheThreadMakingIt)
{
    for (const auto turn : FirstUseStatics(std::make_integer_sequence<int, 8>()))
    {
        std::atomic<int> stage{0};
        std::atomic<int> made[2] = {};
        std::thread maker([&] {
            Kelto::ThreadScope scope;
            made[0] = turn(stage);
        });
        // Made before (a repeated run) the static answers at once.
        while (stage.load() < 1 && made[0].load() == 0)
            std::this_thread::yield();
        std::thread waiter([&] {
            Kelto::ThreadScope scope;
            stage = 2;
            made[1] = turn(stage);
        });
        maker.join();
        waiter.join();
        EXPECT_NE(made[0].load(), 0);
        EXPECT_EQ(made[0].load(), made[1].load());
    }
}

TEST_F(KeltoRuntimeTest, TheLayoutAuditNamesTheClassAndOffsetOfAnUndeclaredReferenceField)
{
    Kelto::Ref<HalfDeclared> half = Kelto::New<HalfDeclared>();
    half->shown = Kelto::New<Marked>();
    half->hidden = Kelto::New<Marked>();
    Kelto::Ref<Marked> chain = Kelto::New<Marked>();
    chain->next = Kelto::New<Marked>();
    // A declared number that spells an object's address is no reference.
    chain->mark = static_cast<int64_t>(reinterpret_cast<intptr_t>(half.Get()));
    Kelto::MetaVector<Kelto::MetaString> problems = Kelto::AuditReferenceLayouts();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Tests.HalfDeclared: a reference at offset 24 is not a declared field");

    half->hidden = nullptr;
    EXPECT_TRUE(Kelto::AuditReferenceLayouts().empty());
    EXPECT_NE(chain->next.Get(), nullptr);
}
}  // namespace
