#include <gc/gc.h>
#include <gc/gc_mark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoAllocation.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Kelto/System/WeakReference.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class Cell : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int64_t, mark);
    KELTO_MEMBER(Cell*, next);
    KELTO_MEMBER(Kelto::Array<int64_t>*, copy);
};
}  // namespace

KELTO_DEFINE_NAMED(Cell, "Tests", "AllocationCell")

namespace
{
class Holder : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Kelto::Array<System::Object*>*, load);
};
}  // namespace

KELTO_DEFINE_NAMED(Holder, "Tests", "AllocationHolder")

namespace
{
int g_Finalized = 0;
class Finalized : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    void Finalize() override { ++g_Finalized; }
    KELTO_MEMBER(int64_t, mark);
};
}  // namespace

KELTO_DEFINE_NAMED(Finalized, "Tests", "AllocationFinalized")

namespace
{
// Values and objects that say they hold no references, and two that say so
// wrongly.
struct FlatValue
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(float, x);
    KELTO_MEMBER(int32_t, n);
};
struct PlainValue
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(float, x);
};
struct TextValue
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(System::String*, text);
};
class FlatObject : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int64_t, a);
    KELTO_MEMBER(FlatValue, v);
};
class ClaimsFlatHoldsText : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, n);
    KELTO_MEMBER(System::String*, text);
};
struct ClaimsFlatHoldsTextValue
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(TextValue, inner);
};
}  // namespace

KELTO_DEFINE_NAMED(FlatValue, "Tests", "AllocationFlatValue")
KELTO_DEFINE_NAMED(PlainValue, "Tests", "AllocationPlainValue")
KELTO_DEFINE_NAMED(TextValue, "Tests", "AllocationTextValue")
KELTO_DEFINE_NAMED(FlatObject, "Tests", "AllocationFlatObject")
KELTO_DEFINE_NAMED(ClaimsFlatHoldsText, "Tests", "AllocationClaimsFlatHoldsText")
KELTO_DEFINE_NAMED(ClaimsFlatHoldsTextValue, "Tests", "AllocationClaimsFlatHoldsTextValue")

namespace
{
class KeltoAllocationTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};

bool AllZero(const void* block, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Every size the cache serves, and the first ones past it: a block of the
// collector's own (its start, room for the size and the byte past it),
// cleared, and not handed out twice while it is held.
TEST_F(KeltoAllocationTest, EverySizeGivesAClearedBlockOfItsOwnWithRoomForIt)
{
    Kelto::Handle<Kelto::Array<System::Object*>> held(Kelto::Array<System::Object*>::New(3));
    for (size_t size = 0; size <= Kelto::kCachedBlockBytes + 64; ++size)
    {
        for (int32_t k = 0; k < 3; ++k)
        {
            void* block = Kelto::TakeScannedBlock(size);
            ASSERT_NE(block, nullptr) << size;
            ASSERT_EQ(GC_base(block), block) << size;
            ASSERT_GE(GC_size(block), size + 1) << size;
            ASSERT_TRUE(AllZero(block, GC_size(block) - 1)) << size;
            // Dirtied so that a block handed out again would show it.
            std::memset(block, 0xA5, size);
            (*held.Get())[k] = static_cast<System::Object*>(block);
        }
        EXPECT_NE((*held.Get())[0], (*held.Get())[1]);
        EXPECT_NE((*held.Get())[1], (*held.Get())[2]);
        void* atomic = Kelto::TakePointerFreeBlock(size);
        ASSERT_NE(atomic, nullptr);
        ASSERT_TRUE(AllZero(atomic, size)) << size;
    }
    // A size the heap cannot hold is refused, not served from a small class.
    EXPECT_EQ(Kelto::TakeScannedBlock(SIZE_MAX - 8), nullptr);
}

// Threads build chains of objects from their caches while another collects
// over and over, whole or in incremental slices (the chains then reachable
// only from graphs the marking is walking while they grow); a cached block
// swept, or one handed to two threads, shows as a chain whose marks, or
// whose cells' pointer-free copies of them, are wrong.
// With carving, the same objects come cut from the threads' open chunks.
// Each collection, and each slice, waits until the workers have taken some
// steps: the collector's lock is not handed over in turn, so a thread that
// collects back to back (on a core of its own, where its yield returns at
// once) takes it again before a worker woken for it runs, and on an idle
// machine the workers went on at seconds a round (the test hung).
class KeltoAllocationCollectorTest : public KeltoAllocationTest,
                                     public ::testing::WithParamInterface<std::tuple<bool, bool>>
{
};

TEST_P(KeltoAllocationCollectorTest, CachedBlocksSurviveCollectionsOnOtherThreadsAndGoToOneOwner)
{
    const bool slices = std::get<0>(GetParam());
    const bool carving = std::get<1>(GetParam());
    if (slices && Kelto::GetCollectionMode() != Kelto::CollectionMode::kIncremental)
        GTEST_SKIP() << "the collector is not incremental";
    constexpr int kThreads = 4;
    constexpr int kRounds = 40;
    constexpr int kLength = 2000;
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::atomic<int> collections{0};
    std::atomic<int64_t> steps{0};
    constexpr int64_t kStepsBetweenCollections = 100;
    auto letWorkersStep = [&] {
        const int64_t until = steps.load() + kStepsBetweenCollections;
        while (steps.load() < until && !done.load())
            std::this_thread::yield();
    };
    std::thread collector([&] {
        Kelto::ThreadScope scope;
        while (!done.load())
        {
            if (slices)
            {
                Kelto::StartIncrementalCollection();
                while (Kelto::CollectSlice(200) && !done.load())
                    letWorkersStep();
            }
            else
                Kelto::Collect();
            ++collections;
            letWorkersStep();
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            Kelto::ThreadScope scope;
            if (carving)
                Kelto::BeginCarving();
            for (int round = 0; round < kRounds; ++round)
            {
                Kelto::Handle<Cell> head(Kelto::New<Cell>());
                Cell* last = head.Get();
                const int64_t base = (int64_t{t} << 40) | (int64_t{round} << 20);
                for (int i = 0; i < kLength; ++i)
                {
                    // Garbage between the kept cells refills the caches often.
                    Kelto::New<Cell>()->mark = -1;
                    Kelto::Array<int64_t>::New(1 + i % 7)->Elements()[0] = -1;
                    Cell* cell = Kelto::New<Cell>();
                    cell->mark = base + i;
                    cell->copy = Kelto::Array<int64_t>::New(1 + i % 5);
                    cell->copy->Elements()[0] = base + i;
                    last->next = cell;
                    last = cell;
                    steps.fetch_add(1, std::memory_order_relaxed);
                }
                int i = 0;
                for (Cell* cell = head->next; cell != nullptr; cell = cell->next, ++i)
                    if (cell->mark != base + i || cell->copy->Elements()[0] != base + i)
                        ++wrong;
                if (i != kLength)
                    ++wrong;
            }
            if (carving)
                Kelto::EndCarving();
        });
    for (std::thread& w : workers)
        w.join();
    done = true;
    collector.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(collections.load(), 0);
}
INSTANTIATE_TEST_SUITE_P(WholeOrInSlicesCachedOrCarved, KeltoAllocationCollectorTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// While a thread carves, its small objects without a finaliser are cut from
// chunks the collector sees as one block each; every address inside one
// finds the object, none crosses one of the collector's heap blocks, and
// what is too large, has a finaliser, or is made outside carving is a block
// of the collector's own.
TEST_F(KeltoAllocationTest, ObjectsMadeWhileCarvingAreCutFromChunksAndFoundFromInside)
{
    struct Case
    {
        const char* name;
        System::Object* (*make)();
        size_t bytes;
        bool carved;
    };
    auto cell = []() -> System::Object* { return Kelto::New<Cell>(); };
    auto numbers = [](int32_t n) { return Kelto::kArrayDataOffset + size_t(n) * sizeof(int64_t); };
    const Case cases[] = {
        {"scanned object", cell, sizeof(Cell), true},
        {"pointer-free object", []() -> System::Object* { return Kelto::New<FlatObject>(); }, sizeof(FlatObject), true},
        {"array of references", []() -> System::Object* { return Kelto::Array<Cell*>::New(40); }, numbers(40), true},
        {"array of numbers", []() -> System::Object* { return Kelto::Array<int64_t>::New(3); }, numbers(3), true},
        {"text", []() -> System::Object* { return Kelto::Str("carved text"); }, Kelto::kObjectHeaderSize + 4, true},
        {"array past the largest carved", []() -> System::Object* { return Kelto::Array<int64_t>::New(200); },
         numbers(200), false},
        {"object with a finaliser", []() -> System::Object* { return Kelto::New<Finalized>(); }, sizeof(Finalized), false},
    };
    Kelto::Handle<Kelto::Array<System::Object*>> held(Kelto::Array<System::Object*>::New(4000));
    Kelto::BeginCarving();
    int32_t n = 0;
    // Enough of each that the open chunk's heap blocks and the chunk itself run out.
    for (int round = 0; round < 500; ++round)
        for (const Case& c : cases)
        {
            System::Object* o = c.make();
            held->Elements()[n++ % held->m_Length] = o;
            const auto at = reinterpret_cast<uintptr_t>(o);
            ASSERT_EQ(GC_base(o) != o, c.carved) << c.name;
            ASSERT_EQ(Kelto::ObjectStartOf(o), o) << c.name;
            ASSERT_EQ(Kelto::ObjectStartOf(reinterpret_cast<char*>(o) + c.bytes - 1), o) << c.name;
            ASSERT_EQ(Kelto::ObjectStartOf(reinterpret_cast<char*>(o) + c.bytes / 2), o) << c.name;
            ASSERT_GE(Kelto::ExtentOf(o).bytes, c.bytes) << c.name;
            if (c.carved)
            {
                ASSERT_EQ(at / 4096, (at + c.bytes - 1) / 4096) << c.name << " crosses a heap block";
                ASSERT_EQ(Kelto::ObjectStartOf(GC_base(o)), nullptr) << c.name << ": the chunk's header";
            }
        }
    Kelto::EndCarving();
    // A weak reference holds a carved object, and refuses an address inside one.
    Kelto::Handle<System::WeakReference> weak(Kelto::New<System::WeakReference>(held->Elements()[0].Get()));
    EXPECT_EQ(weak->get_Target(), held->Elements()[0]);
    EXPECT_THROW(weak->set_Target(reinterpret_cast<System::Object*>(reinterpret_cast<char*>(held->Elements()[0].Get()) + 16)),
                 Kelto::ScriptThrow);
    System::Object* outside = Kelto::New<Cell>();
    EXPECT_EQ(GC_base(outside), outside);
    int onStack = 0;
    EXPECT_EQ(Kelto::ObjectStartOf(&onStack), nullptr);
    EXPECT_EQ(Kelto::ObjectStartOf(nullptr), nullptr);
    // What the objects hold survives a collection; the objects with a
    // finaliser are still finalised.
    auto is = [&held](int32_t i, Kelto::ScriptClass* k) {
        return held->Elements()[i] != nullptr && held->Elements()[i]->GetKeltoClass() == k;
    };
    for (int32_t i = 0; i < held->m_Length; ++i)
        if (is(i, Kelto::ClassOf<Cell>()))
            static_cast<Cell*>(held->Elements()[i].Get())->mark = i;
    const int finalizedBefore = g_Finalized;
    for (int32_t i = 0; i < held->m_Length; ++i)
        if (is(i, Kelto::ClassOf<Finalized>()))
            held->Elements()[i] = nullptr;
    Kelto::Collect();
    Kelto::Collect();
    EXPECT_GT(g_Finalized, finalizedBefore);
    for (int32_t i = 0; i < held->m_Length; ++i)
    {
        if (is(i, Kelto::ClassOf<Cell>()))
        {
            EXPECT_EQ(static_cast<Cell*>(held->Elements()[i].Get())->mark, i);
        }
    }
}

// How much more of the heap is in use after `rounds` rounds than after the
// first `warm` ones, each round's garbage collected.
template <class Round>
size_t GrowthOverRounds(Round round, int warm = 1, int rounds = 40)
{
    for (int i = 0; i < warm; ++i)
        round();
    Kelto::Collect();
    const size_t before = GC_get_heap_size() - GC_get_free_bytes();
    for (int i = 0; i < rounds; ++i)
        round();
    Kelto::Collect();
    const size_t after = GC_get_heap_size() - GC_get_free_bytes();
    return after > before ? after - before : 0;
}

// Off the caller's stack, so that no copy of the cell's address keeps its chunk.
[[gnu::noinline]] void PointAtACarvedCell(System::WeakReference* weak)
{
    Kelto::BeginCarving();
    Cell* target = Kelto::New<Cell>();
    EXPECT_NE(GC_base(target), target);
    weak->set_Target(target);
    EXPECT_EQ(weak->get_Target(), target);
    Kelto::EndCarving();
}

// Overwrites the stack below the caller's frame, where the frames of calls
// it made may have left copies of addresses.
[[gnu::noinline]] void ScrubStack()
{
    volatile char scrap[64 << 10];
    for (size_t i = 0; i < sizeof(scrap); ++i)
        scrap[i] = 0;
}

// A chunk lives while anything points into it, and goes with its last
// object: rounds of carved garbage, one object of each kept for a round, do
// not grow the heap; a weak reference to a carved object is cleared once
// nothing points into its chunk.
TEST_F(KeltoAllocationTest, ChunksGoWithTheirLastObjectAndTakeTheirWeakReferencesAlong)
{
    Kelto::Handle<Kelto::Array<System::Object*>> kept(Kelto::Array<System::Object*>::New(1));
    auto round = [&kept] {
        Kelto::BeginCarving();
        for (int i = 0; i < 20000; ++i)
        {
            Cell* cell = Kelto::New<Cell>();
            cell->copy = Kelto::Array<int64_t>::New(8);
            if (i == 0)
                kept->Elements()[0] = cell;
        }
        Kelto::EndCarving();
    };
    EXPECT_LT(GrowthOverRounds(round), size_t(8) << 20);

    Kelto::Handle<System::WeakReference> weak(Kelto::New<System::WeakReference>(nullptr));
    // The test's own frame never holds the target's address (unoptimised, it
    // would keep a copy of every value it compares).
    PointAtACarvedCell(weak.Get());
    round();
    kept->Elements()[0] = nullptr;
    ScrubStack();
    Kelto::Collect();
    EXPECT_EQ(weak->get_Target(), nullptr);
}

// A block handed out is not kept alive by the cache once it is garbage:
// each round's holder, of a class made once a round, is its round's only
// road to 2 MB; kept, the rounds would pile up until the class refilled.
TEST_F(KeltoAllocationTest, ABlockTakenIsNotKeptAliveByTheCache)
{
    auto round = [] {
        Holder* holder = Kelto::New<Holder>();
        holder->load = Kelto::Array<System::Object*>::New(256 * 1024);
        (*holder->load)[7] = holder;
    };
    EXPECT_LT(GrowthOverRounds(round), size_t(16) << 20);
}

// A thread's cached blocks go back to the heap when it detaches: threads
// that come, fill their caches and leave do not grow the heap.
TEST_F(KeltoAllocationTest, ADetachedThreadsCachedBlocksAreReclaimed)
{
    auto visit = [] {
        std::thread([] {
            Kelto::ThreadScope scope;
            for (size_t size = 16; size <= Kelto::kCachedBlockBytes; size += 16)
            {
                Kelto::TakeScannedBlock(size);
                Kelto::TakePointerFreeBlock(size);
            }
            EXPECT_GT(Kelto::CachedBlockCount(), 200u);
        }).join();
    };
    // Each visit caches up to a heap block of each class, of both kinds; kept,
    // 200 of them would hold tens of megabytes.
    EXPECT_LT(GrowthOverRounds(visit, 20, 200), size_t(4) << 20);
    std::thread([] {
        Kelto::ThreadScope scope;
        EXPECT_EQ(Kelto::CachedBlockCount(), 0u);
    }).join();
}

// An array of references has room for a pointer an element, whatever the
// elements' class: a collection over an interface that had none wrote its
// elements over the objects after its arrays.
TEST_F(KeltoAllocationTest, AnArrayOfReferencesHasRoomForEveryElementWhateverTheirClass)
{
    struct Case
    {
        const char* name;
        System::Array* (*make)(int32_t length);
    };
    const Case cases[] = {
        {"object", [](int32_t n) -> System::Array* { return Kelto::Array<System::Object*>::New(n); }},
        {"class", [](int32_t n) -> System::Array* { return Kelto::Array<Cell*>::New(n); }},
        {"interface",
         [](int32_t n) -> System::Array* { return Kelto::Array<System::Collections::IEnumerator*>::New(n); }},
        {"another interface", [](int32_t n) -> System::Array* { return Kelto::Array<System::IDisposable*>::New(n); }},
    };
    for (const Case& c : cases)
        for (int32_t length : {1, 4, 9, 300})
        {
            System::Array* array = c.make(length);
            EXPECT_GT(GC_size(array), Kelto::kArrayDataOffset + size_t(length) * sizeof(void*)) << c.name << " " << length;
        }
}

// A thread that leaves while an incremental collection it drove is under way
// (its last slice did not finish it) gets to leave: the collection is
// finished for it, though allocations hold the collector off. It waited for
// ever.
TEST_F(KeltoAllocationTest, AThreadLeavesWhileAnIncrementalCollectionIsUnderWay)
{
    if (Kelto::GetCollectionMode() != Kelto::CollectionMode::kIncremental)
        GTEST_SKIP() << "the collector is not incremental";
    // Enough live objects that a slice of no budget does not mark them all.
    Kelto::Handle<Kelto::Array<System::Object*>> live(Kelto::Array<System::Object*>::New(100000));
    for (int32_t i = 0; i < live->m_Length; ++i)
        (*live.Get())[i] = Kelto::New<Cell>();
    // The collection the thread drives is one it starts, and a full one: a
    // start while one is under way starts none, and where allocations
    // collect (the heap check's busy mode) the one they started may be near
    // its end, which the thread's start and slice then reach; a partial one
    // finds the cells marked by the collection before and may end at its
    // first try at the final mark. The collector makes the next collection
    // full once it has made its full frequency's count of partial ones.
    Kelto::Collect();
    const int fullFrequency = GC_get_full_freq();
    GC_set_full_freq(0);
    bool underWay = false;
    size_t collectionsWhileUnderWay = 0;
    std::thread([&] {
        Kelto::ThreadScope scope;
        Kelto::StartIncrementalCollection();
        underWay = Kelto::CollectSlice(0);
        collectionsWhileUnderWay = Kelto::GetCollectionCount();
    }).join();
    GC_set_full_freq(fullFrequency);
    ASSERT_TRUE(underWay);
    EXPECT_GT(Kelto::GetCollectionCount(), collectionsWhileUnderWay) << "the collection was not finished";
}

// The collector's kind of the block an object lives in: 0 is not scanned, 1
// scanned; the kinds of the runtime's cached blocks are told as those.
int KindOf(const void* object)
{
    const int kind = GC_get_kind_and_size(GC_base(const_cast<void*>(object)), nullptr);
    if (kind == Kelto::CachedBlockKind(true))
        return 0;
    return kind == Kelto::CachedBlockKind() ? 1 : kind;
}

// What the runtime logged when it defined the two classes that claim
// wrongly to hold no references. A class is defined once a process, at its
// first use, and only then checked and warned about: the lines are kept
// for every later run of the test in the process (--gtest_repeat).
const std::vector<std::string>& WrongClaimWarnings()
{
    static const std::vector<std::string> lines = [] {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        Kelto::ClassOf<ClaimsFlatHoldsText>();
        Kelto::ClassOf<ClaimsFlatHoldsTextValue>();
        SetLogEntryHandler(nullptr);
        return testlog::Lines();
    }();
    return lines;
}

TEST_F(KeltoAllocationTest, PointerFreeClassesLiveInUnscannedBlocksAndAWrongClaimIsRefused)
{
    constexpr int kUnscanned = 0;
    constexpr int kScanned = 1;
    FlatValue value{};
    value.x = 1.5f;
    value.n = 7;
    struct Case
    {
        const char* name;
        System::Object* object;
        int kind;
    } cases[] = {
        {"array of pointer-free values", Kelto::Array<FlatValue>::New(100), kUnscanned},
        {"box of a pointer-free value", Kelto::Box(value), kUnscanned},
        {"pointer-free object", Kelto::New<FlatObject>(), kUnscanned},
        {"array of other values", Kelto::Array<PlainValue>::New(100), kScanned},
        {"box of another value", Kelto::Box(PlainValue{}), kScanned},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindOf(c.object), c.kind) << c.name;

    // What they hold is theirs as long as they are held.
    Kelto::Handle<FlatObject> flat(Kelto::New<FlatObject>());
    flat->a = 1234567890123;
    flat->v = value;
    Kelto::Handle<Kelto::Array<FlatValue>> values(Kelto::Array<FlatValue>::New(3));
    values->Elements()[2] = value;
    Kelto::Collect();
    EXPECT_EQ(flat->a, 1234567890123);
    EXPECT_EQ(flat->v.n, 7);
    EXPECT_EQ(values->Elements()[2].x, 1.5f);

    // A declared reference, direct or in a value, keeps the class scanned,
    // and what it holds survives a collection.
    const std::vector<std::string>& warnings = WrongClaimWarnings();
    Kelto::ScriptClass* holdsText = Kelto::ClassOf<ClaimsFlatHoldsText>();
    Kelto::ScriptClass* holdsTextValue = Kelto::ClassOf<ClaimsFlatHoldsTextValue>();
    EXPECT_FALSE(holdsText->pointerFree);
    EXPECT_FALSE(holdsTextValue->pointerFree);
    auto warned = [&warnings](const std::string& part) {
        return std::any_of(warnings.begin(), warnings.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(
        warned("Tests.AllocationClaimsFlatHoldsText says it holds no references, but its field "
               "'text' is a reference"));
    EXPECT_TRUE(warned("its field 'inner' is a value holding references"));
    Kelto::Handle<ClaimsFlatHoldsText> wrong(Kelto::New<ClaimsFlatHoldsText>());
    EXPECT_EQ(KindOf(wrong.Get()), kScanned);
    wrong->text = Kelto::Str("still here");
    Kelto::Collect();
    EXPECT_EQ(wrong->text->ToUTF8(), "still here");
}
}  // namespace
