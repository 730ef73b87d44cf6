/*
 * Drives the engine's allocation entry points, including global new and delete, and then asks the
 * manager which allocator owns the result. The ManagerTest cases share one initialised manager
 * within the test process and read the messages that the fixture collects in gLogged. Replacement
 * system heap tables make huge requests fail or record a free, without changes to the allocators
 * themselves. The lifecycle test runs in a child process instead, because it needs a manager that
 * is not yet initialised and tears it down again.
 */
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/AllocatorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Yields "none" when no allocator claims p, so a test can also check that a freed block has lost
// its owner.
std::string OwnerName(const void* p)
{
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(p);
    return owner != nullptr ? owner->GetName() : "none";
}

// Messages in the order they were logged. SetUp empties the list, so index 0 is the current test's
// first message.
std::vector<std::string> gLogged;
bool Capture(LogType, const char* format, va_list args)
{
    // vsnprintf keeps at most 8191 characters and the terminator; a longer message is stored cut
    // off.
    char buffer[8192];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    gLogged.push_back(buffer);
    return false;
}

class ManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager starts before the list is cleared and the handler installed, so its start-up
        // messages are not counted by a test.
        InitManagerOnce();
        gLogged.clear();
        SetLogEntryHandler(Capture);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }
};
}

TEST_F(ManagerTest, LabelsReachTheirAllocators)
{
    struct Case
    {
        MemLabelId label;
        const char* allocator;
    };
    const Case cases[] = {
        {kMemDefault, "ALLOC_DEFAULT"},        {kMemFont, "ALLOC_DEFAULT"},
        {kMemTovnet, "ALLOC_DEFAULT"},         {kMemNewDelete, "IOS new_delete"},
        {kMemVertexData, "ALLOC_GFX"},         {kMemTexture, "ALLOC_GFX"},
        {kMemBaseObject, "ALLOC_GAMEOBJECT"},  {kMemMemoryProfilerString, "ALLOC_PROFILER"},
        {kMemTempAlloc, "ALLOC_TEMP_THREAD"},  {kMemTempJobAlloc, "ALLOC_TEMP_JOB"},
        {kMemTempOverflow, "ALLOC_DEFAULT"},
    };
    for (const Case& c : cases)
    {
        // Checks the route twice: which allocator the label resolves to, and which one owns a
        // block really made under it.
        EXPECT_STREQ(GetMemoryManager().GetAllocator(c.label)->GetName(), c.allocator) << MemLabelName(c.label);
        void* p = malloc_internal(64, 16, c.label, 0, "", __LINE__);
        ASSERT_NE(p, nullptr);
        // The temporary front is asked last; a stack block is still owned by it.
        EXPECT_EQ(OwnerName(p), c.allocator) << MemLabelName(c.label);
        free_alloc_internal(p, c.label);
    }
    EXPECT_STREQ(MemLabelName(kMemTovnet), "Orvane");
    // Being temporary belongs to the label, not to the allocator: both labels here map to
    // ALLOC_DEFAULT in the table above, yet they give different answers.
    EXPECT_TRUE(GetMemoryManager().IsTemporaryLabel(kMemTempOverflow));
    EXPECT_FALSE(GetMemoryManager().IsTemporaryLabel(kMemDefault));
}

TEST_F(ManagerTest, SizeZeroAndAlignmentRounding)
{
    // A request for 0 bytes still yields a real block. It reports a size of 1, and the alignment
    // of 1 is raised to 16.
    void* p = malloc_internal(0, 1, kMemDefault, 0, "", __LINE__);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    EXPECT_EQ(GetMemoryManager().GetAllocatorContainingPtr(p)->GetPtrSize(p), 1u);
    free_alloc_internal(p, kMemDefault);

    // Alignments round up to a power of two, with 16 as the floor: 1, 4 and 16 give 16; 17 and 32
    // give 32; 48 and 64 give 64.
    for (size_t align : {1, 4, 16, 17, 32, 64, 48})
    {
        void* q = malloc_internal(24, align, kMemDefault, 0, "", __LINE__);
        const size_t expected = MemoryManager::RoundAlignment(align);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % expected, 0u) << align;
        free_alloc_internal(q, kMemDefault);
    }
    EXPECT_EQ(MemoryManager::RoundAlignment(17), 32u);
    EXPECT_EQ(MemoryManager::RoundAlignment(4), 16u);
    EXPECT_EQ(MemoryManager::RoundAlignment(48), 64u);
}

TEST_F(ManagerTest, ReallocateNullZeroAndAcrossAllocators)
{
    // Reallocating null acts as a plain allocation under the given label.
    void* p = realloc_internal(nullptr, 40, 16, kMemBaseObject, 0, "", __LINE__);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(OwnerName(p), "ALLOC_GAMEOBJECT");
    std::memset(p, 0x5C, 40);
    BaseAllocator* gameObject = GetMemoryManager().GetAllocator(kMemBaseObject);
    // Counted while p is live, so before - 1 further down shows that the move released the old
    // block.
    const size_t before = gameObject->GetNumberOfAllocations();

    // The block moves to the label's allocator with its contents.
    void* q = realloc_internal(p, 100, 16, kMemDefault, 0, "", __LINE__);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(OwnerName(q), "ALLOC_DEFAULT");
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(static_cast<unsigned char*>(q)[i], 0x5C);
    EXPECT_EQ(gameObject->GetNumberOfAllocations(), before - 1);

    // Size 0 frees the block and returns null; the old address then has no owner.
    EXPECT_EQ(realloc_internal(q, 0, 16, kMemDefault, 0, "", __LINE__), nullptr);
    EXPECT_EQ(OwnerName(q), "none");

    // The last five values lie past the known labels. Freeing null has to be accepted under them
    // too.
    for (MemLabelId label = 0; label < kMemLabelCount + 5; ++label)
        free_alloc_internal(nullptr, label);
}

TEST_F(ManagerTest, TempAllocWithoutStackAllocatorComesFromDefault)
{
    // The worker is never given a StackAllocator, so the temporary label has no stack to draw on
    // in that thread. The free passes the same label although another allocator owns the block.
    std::string owner;
    std::thread worker([&] {
        void* p = malloc_internal(128, 16, kMemTempAlloc, 0, "", __LINE__);
        owner = OwnerName(p);
        free_alloc_internal(p, kMemTempAlloc);
    });
    // owner is written by the worker, so it may be read only after the join.
    worker.join();
    EXPECT_EQ(owner, "ALLOC_DEFAULT");
}

TEST_F(ManagerTest, GlobalNewGoesThroughTheManager)
{
    void* p = ::operator new(0);
    EXPECT_EQ(OwnerName(p), "IOS new_delete");
    EXPECT_GE(GetMemoryManager().GetAllocatorContainingPtr(p)->GetPtrSize(p), 4u);
    ::operator delete(p);
    // The vector's element storage comes from std::allocator, which calls global new, so this
    // covers library containers as well as direct calls.
    auto* values = new std::vector<int>(1000, 7);
    EXPECT_EQ(OwnerName(values->data()), "IOS new_delete");
    delete values;
}

TEST_F(ManagerTest, SecondTLSAllocatorLogsTheOneInstanceError)
{
    {
        // The instance count is already non-zero after the manager's start. The constructor logs
        // the message and carries on, and the end of the scope takes the count back down.
        TLSAllocator second("second");
    }
    ASSERT_EQ(gLogged.size(), 1u);
    EXPECT_NE(gLogged[0].find("Only one instance of the TLS allocator is allowed because of TLS implementation"),
              std::string::npos);
}

namespace
{
// 2^36 is 68,719,476,736 bytes. Ordinary requests stay far below it, so strings and the report
// itself still get memory while the huge requests fail.
constexpr size_t kFailAbove = size_t(1) << 36;
void* FailingMalloc(size_t size)
{
    return size >= kFailAbove ? nullptr : std::malloc(size);
}
void* FailingRealloc(void* p, size_t size)
{
    return size >= kFailAbove ? nullptr : std::realloc(p, size);
}
// Follows posix_memalign's convention: failure is a non-zero return value, and out is left
// untouched.
int FailingMemalign(void** out, size_t align, size_t size)
{
    return size >= kFailAbove ? 12 : posix_memalign(out, align, size);
}
// Smaller requests and all frees reach the usual C heap, so a block may be allocated under one
// table and freed under the other.
const SystemHeapFunctions kFailingHeap = {&FailingMalloc, &std::calloc, &FailingRealloc, &std::free,
                                          &FailingMemalign};
}

TEST_F(ManagerTest, FailingSystemHeapGivesTheOutOfMemoryReport)
{
    const SystemHeapFunctions* previous = SetSystemHeapFunctions(&kFailingHeap);
    const size_t huge = kFailAbove * 2;
    // Three failures: a huge request that reports, the same size with the option that keeps it
    // quiet, and 16 bytes the heap could supply but whose label lies past kMemLabelCount.
    void* p = malloc_internal(huge, 17, kMemFont, 0, "Loader.cpp", 77);
    void* quiet = malloc_internal(huge, 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory, "", 1);
    void* custom = malloc_internal(16, 16, kMemLabelCount + 3, 0, "Custom.cpp", 5);
    // Restored before the first ASSERT, because a failing ASSERT leaves the test body and would
    // keep the failing table installed.
    SetSystemHeapFunctions(previous);
    // The first and third requests log two messages each and the quiet one none: 2 + 0 + 2 = 4.
    // Indexes 0 and 1 are about Font, 2 and 3 about Custom.
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(quiet, nullptr);
    EXPECT_EQ(custom, nullptr);
    // Each report is printed to the console and logged.
    ASSERT_EQ(gLogged.size(), 4u);

    // The report shows the rounded alignment, 32 for the requested 17, and the file and line that
    // were passed to malloc_internal.
    const std::string expectedStart = "Could not allocate memory: System out of memory!\n"
                                      "Trying to allocate: " +
                                      std::to_string(huge) +
                                      "B with 32 alignment. MemoryLabel: Font\n"
                                      "Allocation happend at: Line:77 in Loader.cpp\n"
                                      "Memory overview\n\n"
                                      "[ ALLOC_DEFAULT ] used: ";
    EXPECT_EQ(gLogged[0].substr(0, expectedStart.size()), expectedStart);
    for (const char* name : {"ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX",
                             "ALLOC_PROFILER"})
        EXPECT_NE(gLogged[0].find(std::string("[ ") + name + " ] used: "), std::string::npos) << name;
    // The second message repeats the first in full and then adds the position, hence the
    // comparison over the first one's length.
    EXPECT_EQ(gLogged[1].substr(0, gLogged[0].size()), gLogged[0]);
    EXPECT_NE(gLogged[1].find("(Filename:  Line: 963)"), std::string::npos);
    EXPECT_NE(gLogged[3].find("MemoryLabel: Custom\n"), std::string::npos);
}

// The whole life of the manager, in a fresh process: before the main
// allocators exist, while they do, and after the main thread's clean-up.
namespace
{
// Keeps just the latest pointer, so the free being checked must be the last one before the table
// is restored.
void* gFreedBySystemHeap = nullptr;
void RecordingFree(void* p)
{
    gFreedBySystemHeap = p;
    std::free(p);
}
const SystemHeapFunctions kRecordingHeap = {&std::malloc, &std::calloc, &std::realloc, &RecordingFree,
                                            &posix_memalign};

// Takes one manager through its three phases and gathers the result in ok. After a failed check
// the later checks are short-circuited, but the phase changes still run.
bool RunLifecycle()
    {
        MemoryManager& manager = GetMemoryManager();
        bool ok = !manager.IsActive();
        void* early = malloc_internal(48, 16, kMemFont, 0, "", __LINE__);
        ok = ok && OwnerName(early) == "ALLOC_FALLBACK";
        void* earlyTemp = malloc_internal(48, 16, kMemTempAlloc, 0, "", __LINE__);
        ok = ok && OwnerName(earlyTemp) == "ALLOC_FALLBACK";

        // Taken while early and earlyTemp are both live; freeing them after initialisation must
        // lower it by exactly 2.
        const size_t fallbackCount = manager.GetFallbackAllocator()->GetNumberOfAllocations();
        MemoryManager::StaticInitialize();
        // The six are the names listed below. The per-thread temporary allocator and the fallback
        // are not among them.
        ok = ok && manager.IsActive() && manager.GetAllocatorCount() == 6;
        const char* order[] = {"ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "IOS new_delete",
                               "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
        for (int i = 0; i < 6 && ok; ++i)
            ok = std::strcmp(manager.GetAllocatorAt(i)->GetName(), order[i]) == 0;
        // True only if initialisation also gave the calling thread its StackAllocator.
        ok = ok && manager.GetAllocator(kMemTempAlloc)->IsAssigned();
        // Early blocks are still the fallback's and free under any plain label.
        free_alloc_internal(early, kMemBaseObject);
        free_alloc_internal(earlyTemp, kMemDefault);
        ok = ok && manager.GetFallbackAllocator()->GetNumberOfAllocations() == fallbackCount - 2;
        void* during = malloc_internal(48, 16, kMemGeometry, 0, "", __LINE__);
        ok = ok && OwnerName(during) == "ALLOC_GFX";
        free_alloc_internal(during, kMemGeometry);
        // Stays live across StaticDestroy, so that its delete runs when its allocator is no longer
        // registered.
        void* madeWithNew = ::operator new(48);

        MemoryManager::StaticDestroy();
        ok = ok && !manager.IsActive() && manager.GetAllocatorCount() == 0;
        // A static destroyed after the clean-up still frees what it made with new.
        const SystemHeapFunctions* previous = SetSystemHeapFunctions(&kRecordingHeap);
        ::operator delete(madeWithNew);
        SetSystemHeapFunctions(previous);
        // Equality also shows that the system heap got back the very address that new returned,
        // with no header in front of it.
        ok = ok && gFreedBySystemHeap == madeWithNew;
        for (MemLabelId label = 0; label < kMemLabelCount && ok; ++label)
            ok = manager.GetAllocator(label) == manager.GetFallbackAllocator();
        const size_t lateCount = manager.GetFallbackAllocator()->GetNumberOfAllocations();
        void* late = malloc_internal(48, 16, kMemTempAlloc, 0, "", __LINE__);
        ok = ok && OwnerName(late) == "ALLOC_FALLBACK";
        free_alloc_internal(late, kMemTempAlloc);
        ok = ok && manager.GetFallbackAllocator()->GetNumberOfAllocations() == lateCount;
        return ok;
    }

void ExitWithLifecycleResult()
{
    const bool ok = RunLifecycle();
    // _exit skips static destructors and exit handlers, so the exit code depends on the checks
    // alone. It need not flush stdio either, so that is done first.
    std::fflush(nullptr);
    _exit(ok ? 0 : 1);
}
}

TEST(ManagerLifecycleTest, RoutesBeforeDuringAndAfter)
{
    // The threadsafe style runs the test binary again for the child, so the manager is
    // uninitialised there even if ManagerTest cases ran earlier in this process. A plain fork
    // would inherit their manager.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithLifecycleResult(), ::testing::ExitedWithCode(0), "");
}
