/*
 * Runs the kit from end to end: a small package is built in memory, pushed into a linker, linked,
 * and the linked data is computed through a handle. The fixture owns both contexts, the linker and
 * the handle, and each test follows the same order of push, create output, select, link and start.
 * Callbacks are plain functions, so they record what they were told in globals that the tests
 * compare afterwards. Besides pixels, the tests cover refused packages, renamed identifiers,
 * inputs fixed at link time and a memory budget raised from inside a callback.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/Native/Substance/SubstanceKit.h"
#include "Platform/Native/Substance/SubstancePackage.h"

namespace
{
using namespace substancekit;

// One graph: colours 1 and 2, a tile count, a 16 x 8 checker and a solid.
Package CheckerPackage()
{
    // The identifiers 11 to 13 and 21 to 22 and the order of the lists matter: the tests look
    // inputs up by index and expect collisions in this order.
    Graph graph;
    graph.name = "tiles";
    Input a;
    a.id = 11;
    a.name = "color1";
    a.type = 3;
    // Opaque red: channels 0 and 3 are 1, the others stay 0. The second colour is opaque blue in
    // the same way.
    a.defaults[0] = 1;
    a.defaults[3] = 1;
    Input b;
    b.id = 12;
    b.name = "color2";
    b.type = 3;
    b.defaults[2] = 1;
    b.defaults[3] = 1;
    Input tiles;
    tiles.id = 13;
    tiles.name = "$tiles";
    tiles.type = 4;
    tiles.defaults[0] = 2;
    graph.inputs = {a, b, tiles};
    Output checker;
    checker.id = 21;
    checker.kind = kOutputChecker;
    checker.widthLog2 = 4;
    checker.heightLog2 = 3;
    // In KiB, so 300 MiB: more than the 256 MiB step of OnOutOfMemory, which makes the memory test
    // go through every step to no limit.
    checker.workingKiB = 300 * 1024;
    checker.inputA = 11;
    checker.inputB = 12;
    checker.inputTiles = 13;
    Output solid;
    solid.id = 22;
    solid.kind = kOutputSolid;
    solid.widthLog2 = 2;
    solid.heightLog2 = 2;
    solid.inputA = 12;
    graph.outputs = {checker, solid};
    Package package;
    package.graphs = {graph};
    return package;
}

struct Collision
{
    unsigned kind;
    uint32_t previous;
    uint32_t fresh;
};
std::vector<Collision> gCollisions;
void OnCollision(SubstanceLinkerHandle_*, unsigned kind, uint32_t previous, uint32_t fresh)
{
    gCollisions.push_back({kind, previous, fresh});
}

// Output indices in the order they were completed, not identifiers.
std::vector<unsigned> gCompleted;
void OnCompleted(SubstanceHandle_*, unsigned index, size_t)
{
    gCompleted.push_back(index);
}

std::vector<uint64_t> gBudgets;
// The engine's steps: 64 MiB, 128, 256, then no limit.
void OnOutOfMemory(SubstanceHandle_* handle, int)
{
    const uint64_t mib = uint64_t(1) << 20;
    // The last entry is the budget in force, so a test must put its starting budget into gBudgets
    // before computing; back() on an empty vector is undefined. From 64 MiB the calls append 128
    // MiB, 256 MiB and then 0.
    const uint64_t next = gBudgets.back() == 64 * mib ? 128 * mib : gBudgets.back() == 128 * mib ? 256 * mib : 0;
    gBudgets.push_back(next);
    SubstanceHardResources_ resources = {};
    resources.systemMemoryBudget = next;
    substanceHandleSwitchHard(handle, 0, &resources, nullptr, nullptr);
}

void* Allocate(size_t size, size_t)
{
    return std::malloc(size);
}

void Free(void* p)
{
    std::free(p);
}

class SubstanceKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The globals outlive a test, so records of the one before would show up in the
        // comparisons. The memory test assigns gBudgets as a whole instead.
        gCollisions.clear();
        gCompleted.clear();
        ASSERT_EQ(substanceContextInitImpl(&context, nullptr, 0x10004, 0), 0);
        // Callbacks of different signatures pass through one generic function pointer type, so
        // each function must have exactly the signature its kind is called with.
        substanceContextSetCallback(context, kSubstanceCallbackMalloc, reinterpret_cast<void (*)(void)>(&Allocate));
        substanceContextSetCallback(context, kSubstanceCallbackFree, reinterpret_cast<void (*)(void)>(&Free));
        substanceContextSetCallback(context, kSubstanceCallbackOutputCompleted,
                                    reinterpret_cast<void (*)(void)>(&OnCompleted));
        substanceContextSetCallback(context, kSubstanceCallbackOutOfMemory,
                                    reinterpret_cast<void (*)(void)>(&OnOutOfMemory));
        ASSERT_EQ(substanceLinkerContextInit(&linkerContext, 0x10001, 0x13), 0);
        substanceLinkerContextSetCallback(linkerContext, kSubstanceLinkerCallbackUIDCollision,
                                          reinterpret_cast<void (*)(void)>(&OnCollision));
        ASSERT_EQ(substanceLinkerHandleInit(&linker, linkerContext), 0);
        package = WritePackage(CheckerPackage());
    }
    void TearDown() override
    {
        // Stays null in tests that never link.
        if (handle != nullptr)
            substanceHandleRelease(handle);
        // The linker handle keeps a pointer to its context, so it goes first.
        substanceLinkerHandleRelease(linker);
        substanceLinkerContextRelease(linkerContext);
        substanceContextRelease(context);
    }
    // An RGBA output of the source's four channels.
    uint32_t MakeOutput(uint32_t source, unsigned format = kSubstanceFormatRGBA8, unsigned mipmaps = 1)
    {
        // Output channel c reads channel c of the source, with levels from 0 to 1, which would
        // change nothing even if they were applied.
        SubstanceLinkerChannel_ channels[4];
        for (int c = 0; c < 4; ++c)
            channels[c] = {source, c, 0, 1};
        uint32_t id = 0;
        EXPECT_EQ(substanceLinkerHandleCreateOutput(linker, &id, format, mipmaps, 2, channels, 0), 0);
        return id;
    }
    void Link()
    {
        // The linker handle owns these bytes, so the linker has to be alive while
        // substanceHandleInit reads them.
        const void* data = nullptr;
        size_t size = 0;
        ASSERT_EQ(substanceLinkerHandleLink(linker, &data, &size), 0);
        ASSERT_EQ(substanceHandleInit(&handle, context, data, size), 0);
    }
    SubstanceContext_* context = nullptr;
    SubstanceLinkerContext_* linkerContext = nullptr;
    SubstanceLinkerHandle_* linker = nullptr;
    SubstanceHandle_* handle = nullptr;
    std::vector<uint8_t> package;
};

TEST_F(SubstanceKitTest, APackageReadsBackAndDamageIsRefused)
{
    Package read;
    ASSERT_TRUE(ReadPackage(package.data(), package.size(), read));
    ASSERT_EQ(read.graphs.size(), 1u);
    EXPECT_EQ(read.graphs[0].inputs[2].name, "$tiles");
    EXPECT_EQ(read.graphs[0].outputs[0].inputTiles, 13u);
    // Every proper prefix has to fail, from no bytes at all to one byte short, so no field may be
    // read past the end or left out unnoticed.
    for (size_t cut = 0; cut < package.size(); ++cut)
        EXPECT_FALSE(ReadPackage(package.data(), cut, read)) << cut;
    Package duplicate = CheckerPackage();
    // 11 is already the input color1: inputs and outputs share one set of identifiers, so an
    // output may not reuse it.
    duplicate.graphs[0].outputs[1].id = 11;
    const std::vector<uint8_t> twice = WritePackage(duplicate);
    EXPECT_FALSE(ReadPackage(twice.data(), twice.size(), read));
    Package dangling = CheckerPackage();
    // No input of the graph has the identifier 99. The same bytes must also be refused by the
    // linker's push, which parses them with ReadPackage.
    dangling.graphs[0].outputs[0].inputB = 99;
    const std::vector<uint8_t> lost = WritePackage(dangling);
    EXPECT_FALSE(ReadPackage(lost.data(), lost.size(), read));
    EXPECT_NE(substanceLinkerHandlePushAssemblyMemory(linker, lost.data(), lost.size()), 0);
}

TEST_F(SubstanceKitTest, ALinkedCheckerComputesFromItsInputs)
{
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(linker, package.data(), package.size()), 0);
    const uint32_t checker = MakeOutput(21);
    // Mode 2 empties the selection and mode 1 adds to it, so the clearing has to come first.
    ASSERT_EQ(substanceLinkerHandleSelectOutputs(linker, 2, 0), 0);
    ASSERT_EQ(substanceLinkerHandleSelectOutputs(linker, 1, checker), 0);
    Link();
    SubstanceInputDesc_ input = {};
    // Inputs keep the package's order, so index 2 is $tiles and index 3 is past the end.
    ASSERT_EQ(substanceHandleGetInputDesc(handle, 2, &input), 0);
    EXPECT_EQ(input.identifier, 13u);
    EXPECT_NE(substanceHandleGetInputDesc(handle, 3, &input), 0);
    SubstanceOutputDesc_ output = {};
    ASSERT_EQ(substanceHandleGetOutputDesc(handle, 0, &output), 0);
    EXPECT_EQ(output.identifier, checker);

    // Replaces the default of 2 tiles at index 2. With the default, a tile would be 8 pixels wide
    // and pixel 4 still red, so the pixel checks below also prove that the pushed value was used.
    const int32_t four = 4;
    ASSERT_EQ(substanceHandlePushSetInput(handle, 0, 2, 4, &four, nullptr), 0);
    ASSERT_EQ(substanceHandlePushOutputs(handle, 2, &checker, 1), 0);
    ASSERT_EQ(substanceHandleStart(handle, 0), 0);
    // The one selected output has index 0 and is completed exactly once.
    EXPECT_EQ(gCompleted, std::vector<unsigned>{0});
    SubstanceTexture_ texture = {};
    ASSERT_EQ(substanceHandleGetOutputs(handle, 2, checker, 1, &texture), 0);
    EXPECT_EQ(texture.level0Width, 16);
    EXPECT_EQ(texture.level0Height, 8);
    const uint8_t* p = static_cast<const uint8_t*>(texture.buffer);
    // Four tiles across 16 pixels: red at x 0-3, blue at 4-7.
    EXPECT_EQ(p[0], 255);
    // Four bytes to a pixel in RGBA order: p[0] and p[2] are red and blue of pixel 0, and 4 * 4 is
    // the first byte of pixel 4.
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[4 * 4 + 0], 0);
    EXPECT_EQ(p[4 * 4 + 2], 255);
    // The texture's buffer belongs to the caller once it is handed over, and is released with the
    // function that pairs with Allocate.
    Free(texture.buffer);
    EXPECT_NE(substanceHandleGetOutputs(handle, 2, checker, 1, &texture), 0);  // handed over once
}

TEST_F(SubstanceKitTest, ASecondPushOfOnePackageGetsNewIdentifiers)
{
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(linker, package.data(), package.size()), 0);
    EXPECT_TRUE(gCollisions.empty());
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(linker, package.data(), package.size()), 0);
    // Three inputs and two outputs collide. PushGraph claims a graph's inputs before its outputs,
    // so entries 0 to 2 are inputs (kind 1) and entry 3 is the checker output (kind 0).
    ASSERT_EQ(gCollisions.size(), 5u);
    EXPECT_EQ(gCollisions[0].kind, 1u);
    EXPECT_EQ(gCollisions[0].previous, 11u);
    EXPECT_EQ(gCollisions[3].kind, 0u);
    EXPECT_EQ(gCollisions[3].previous, 21u);
    EXPECT_NE(gCollisions[3].fresh, 21u);
}

TEST_F(SubstanceKitTest, AFixedInputLeavesTheHandle)
{
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(linker, package.data(), package.size()), 0);
    const int32_t values[4] = {3, 0, 0, 0};
    ASSERT_EQ(substanceLinkerConstifyInput(linker, 13, values), 0);
    EXPECT_NE(substanceLinkerConstifyInput(linker, 99, values), 0);
    const uint32_t checker = MakeOutput(21);
    substanceLinkerHandleSelectOutputs(linker, 1, checker);
    Link();
    SubstanceInputDesc_ input = {};
    // Of three inputs, $tiles is now constant and no longer counted, which leaves indices 0 and 1.
    EXPECT_EQ(substanceHandleGetInputDesc(handle, 1, &input), 0);
    EXPECT_NE(substanceHandleGetInputDesc(handle, 2, &input), 0);
}

TEST_F(SubstanceKitTest, TooLittleMemoryIsReportedForAsLongAsTheBudgetGrows)
{
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(linker, package.data(), package.size()), 0);
    const uint32_t checker = MakeOutput(21, kSubstanceFormatPVRTC4, 0);
    substanceLinkerHandleSelectOutputs(linker, 1, checker);
    Link();
    SubstanceHardResources_ resources = {};
    resources.systemMemoryBudget = uint64_t(64) << 20;
    substanceHandleSwitchHard(handle, 0, &resources, nullptr, nullptr);
    // The starting budget must be in place before the start, because OnOutOfMemory works out the
    // next step from it.
    gBudgets = {resources.systemMemoryBudget};
    substanceHandlePushOutputs(handle, 2, &checker, 1);
    ASSERT_EQ(substanceHandleStart(handle, 0), 0);
    // The checker's 300 MiB fit none of 64, 128 and 256 MiB, so three calls follow the first
    // entry, and the start still succeeds once the budget is 0.
    EXPECT_EQ(gBudgets, (std::vector<uint64_t>{uint64_t(64) << 20, uint64_t(128) << 20, uint64_t(256) << 20, 0}));
    SubstanceTexture_ texture = {};
    ASSERT_EQ(substanceHandleGetOutputs(handle, 2, checker, 1, &texture), 0);
    EXPECT_EQ(texture.pixelFormat, kSubstanceFormatPVRTC4);
    EXPECT_EQ(texture.mipmapCount, 0);  // the whole chain
    Free(texture.buffer);
}
}  // namespace
