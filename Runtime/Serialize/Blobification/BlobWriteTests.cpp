/*
 * Checks offset pointers and blob copies against layouts worked out by hand. One small structure
 * graph, Filled, is the source for most cases: it is written as a blob for several targets, copied
 * for the running engine, or streamed and read back into an allocator. The expected offsets and
 * sizes depend on the field order in Root and on the order in which targets are appended, so a
 * change to either means working the numbers out again.
 */
#include <cstring>
#include <vector>

#include "Runtime/Serialize/Blobification/BlobWrite.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Two 4-byte fields without padding: one takes 8 bytes in a blob and an array of two takes 16,
// whatever the target.
struct Inner
{
    float a = 0;
    uint32_t b = 0;
    static const char* GetTypeString() { return "Inner"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
    }
};

// Each count stands directly before its pointer, because the writer emits an array as count, then
// pointer; otherwise a running-engine copy could not be used as a Root in place. With 8-byte
// pointers the fields start at 0, 4, 8, 16, 24 and 28 and end at 36; with 4-byte pointers they
// start at 0, 4, 8, 12, 16 and 20 and end at 24.
struct Root
{
    uint32_t value = 0;
    uint32_t floatCount = 0;
    OffsetPtr<float> floats;
    OffsetPtr<Inner> inner;
    uint32_t innerCount = 0;
    OffsetPtr<Inner> inners;
    static const char* GetTypeString() { return "Root"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        TransferOffsetPtr(floats, "floats", floatCount, transfer);
        transfer.Transfer(inner, "inner");
        TransferOffsetPtr(inners, "inners", innerCount, transfer);
    }
};

// A root with three floats, one inner structure and two in an array.
struct Filled
{
    float floats[3] = {1, 2, 3};
    Inner inner{4, 5};
    Inner inners[2] = {{6, 7}, {8, 9}};
    Root root;
    Filled()
    {
        root.value = 0x01020304;
        root.floatCount = 3;
        // The offsets are taken from the address of each pointer field, so they hold while this
        // object stays where it is.
        root.floats = floats;
        root.inner = &inner;
        root.innerCount = 2;
        root.inners = inners;
    }
};

// Reads in host byte order, so a word from a swapped blob comes back with its bytes reversed.
uint32_t Word(const BlobWrite::Output& out, size_t offset)
{
    uint32_t v;
    std::memcpy(&v, out.data() + offset, 4);
    return v;
}

// An empty root is enough: a pointer field takes the same room whether it is null or not, and
// targets are not part of the root's size.
size_t RootSize(BuildTargetPlatform target)
{
    Root root;
    BlobSize sizer(target == kBlobTargetRunningEngine, IsBuildTarget64BitBlob(target), true);
    sizer.Transfer(root);
    return sizer.GetSize();
}
}  // namespace

TEST(OffsetPtrTest, SelfRelativeTargetsSurviveACopy)
{
    alignas(16) uint8_t first[32] = {};
    alignas(16) uint8_t second[32];
    auto* pointer = new (first) OffsetPtr<int32_t>();
    int32_t* target = reinterpret_cast<int32_t*>(first + 24);
    *target = 77;
    pointer->Set(target);
    EXPECT_EQ(pointer->GetOffset(), 24);
    int32_t stored;
    std::memcpy(&stored, first, 4);
    EXPECT_EQ(stored, 24);

    // The bytes are copied without running a constructor, so the stored 24 now counts from second.
    std::memcpy(second, first, sizeof(first));
    const auto* moved = reinterpret_cast<const OffsetPtr<int32_t>*>(second);
    EXPECT_EQ(moved->Get(), reinterpret_cast<int32_t*>(second + 24));
    EXPECT_EQ(*moved->Get(), 77);

    // A copied pointer object keeps its target, from its own address.
    OffsetPtr<int32_t> copy(*pointer);
    // Unlike the byte copy, the copy constructor works out a new offset from the copy's own
    // address, so both reach the same integer.
    EXPECT_EQ(copy.Get(), target);
    copy = nullptr;
    EXPECT_TRUE(copy.IsNull());
}

class OffsetPtrReadTest : public SerializeLogTest
{
};

TEST_F(OffsetPtrReadTest, StreamedArraysReadIntoBlobStorage)
{
    Filled source;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(source.root, bytes);
    // value, 3 floats, the inner structure, 2 inner structures.
    ASSERT_EQ(bytes.size(), 4u + (4 + 12) + 8 + (4 + 16));

    cobrel::memory::ChainedAllocator allocator;
    Root back;
    MemoryCacheReader cacheReader(bytes);
    StreamedBinaryRead<false> read;
    read.Init(0).InitRead(cacheReader, 0, bytes.size());
    // Must be set before the transfer, which takes the blob allocator from the user data. The
    // allocator owns what back points to, so it has to outlive any use of those pointers.
    read.SetUserData(&allocator);
    back.Transfer(read);
    read.GetCachedReader().End();
    ASSERT_EQ(back.floatCount, 3u);
    EXPECT_EQ(back.floats[2], 3.0f);
    ASSERT_FALSE(back.inner.IsNull());
    EXPECT_EQ(back.inner->b, 5u);
    ASSERT_EQ(back.innerCount, 2u);
    EXPECT_EQ(back.inners[1].a, 8.0f);

    // Without an allocator nothing is read through a null pointer.
    Root orphan;
    StreamedBinaryRead<false> noAllocator;
    noAllocator.Init(0).InitRead(cacheReader, 0, bytes.size());
    orphan.Transfer(noAllocator);
    noAllocator.GetCachedReader().End();
    // The failed resize also clears the count, so code that loops up to floatCount does not touch
    // the null pointer.
    EXPECT_EQ(orphan.floatCount, 0u);
    EXPECT_TRUE(orphan.floats.IsNull());
    EXPECT_TRUE(LogContains("Blob array storage could not be allocated"));

    // An array shows up in the type tree as a plain vector, while a single target keeps a node of
    // its own with the structure below it.
    TypeTree tree;
    GenerateTypeTree(source.root, tree, 0);
    const TypeTreeIterator floats = FindAttributeInTypeTreeNoArrays(tree.Root(), "floats");
    EXPECT_STREQ(floats.Type(), "vector");
    EXPECT_STREQ(floats.Children().Children().Next().Type(), "float");
    const TypeTreeIterator inner = FindAttributeInTypeTreeNoArrays(tree.Root(), "inner");
    EXPECT_STREQ(inner.Type(), "OffsetPtr");
    EXPECT_STREQ(FindAttributeInTypeTreeNoArrays(inner, "data").Type(), "Inner");
}

TEST(BlobWriteTest, PointerSizesPerTarget)
{
    struct Case
    {
        BuildTargetPlatform target;
        size_t pointerSize;
        size_t rootSize;  // 36 or 24 bytes of fields, rounded to 16
    };
    // The running engine reaches 8 bytes with a 4-byte offset and its extra slot, 19, 24 and 25
    // with a true 64-bit offset; 9 has the bare 4-byte offset.
    const Case cases[] = {{kBlobTargetRunningEngine, 8, 48}, {19, 8, 48}, {24, 8, 48}, {25, 8, 48}, {9, 4, 32}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(RootSize(c.target), c.rootSize);
        Filled source;
        BlobWrite::Output out(kMemTempAlloc);
        BlobWrite writer(out, 0, c.target);
        // Targets are appended in field order, each 4-aligned, so no gaps arise. For a 48-byte
        // root the floats start at 48, the inner structure at 60 and the two elements at 68, and
        // the output ends at 84.
        writer.Transfer(source.root, "Base");
        // Root, then three floats, the inner structure, the two elements.
        EXPECT_EQ(out.size(), c.rootSize + 12 + 8 + 16);
        EXPECT_EQ(Word(out, 0), 0x01020304u);
        EXPECT_EQ(Word(out, 4), 3u);
        // The floats follow the root: offset counted from the pointer field.
        EXPECT_EQ(Word(out, 8), c.rootSize - 8);
        if (c.pointerSize == 8)
        {
            // This word is the upper half of a 64-bit offset or the running engine's slot; both
            // are 0 for a short forward offset.
            EXPECT_EQ(Word(out, 12), 0u);
        }
        float first;
        std::memcpy(&first, out.data() + c.rootSize, 4);
        EXPECT_EQ(first, 1.0f);
    }

    // Nothing is written beyond a null pointer.
    Root empty;
    BlobWrite::Output out(kMemTempAlloc);
    BlobWrite writer(out, 0, 19);
    writer.Transfer(empty, "Base");
    EXPECT_EQ(out.size(), RootSize(19));
    // Covers the counts, the null offsets and the root's tail padding from 36 to 47.
    for (size_t i = 4; i < out.size(); i += 4)
        EXPECT_EQ(Word(out, i), 0u) << i;
}

TEST(BlobWriteTest, SwappedTargetsReverseValuesAndOffsets)
{
    Filled source;
    BlobWrite::Output plain(kMemTempAlloc), swapped(kMemTempAlloc);
    BlobWrite(plain, 0, 19).Transfer(source.root, "Base");
    BlobWrite(swapped, kTransferSwapBytes, 19).Transfer(source.root, "Base");
    // Swapping changes the order of bytes but not the layout.
    ASSERT_EQ(plain.size(), swapped.size());
    EXPECT_EQ(Word(swapped, 0), 0x04030201u);
    // A 64-bit offset swapped as a whole: high word first.
    EXPECT_EQ(Word(swapped, 8), 0u);
    // The plain low word is 48 - 8 = 40; swapped, it moves from offset 8 to offset 12.
    EXPECT_EQ(Word(swapped, 12), __builtin_bswap32(Word(plain, 8)));

    BlobWrite::Output narrow(kMemTempAlloc);
    BlobWrite(narrow, kTransferSwapBytes, 9).Transfer(source.root, "Base");
    // A 4-byte offset has no second word to trade places with: the floats lie at 32, so 24 is
    // stored with its bytes reversed.
    EXPECT_EQ(Word(narrow, 8), __builtin_bswap32(32u - 8));
}

TEST(BlobWriteTest, CopyBlobIsALiveRelocatableCopy)
{
    Filled source;
    cobrel::memory::ChainedAllocator allocator;
    size_t size = 0;
    Root* copy = CopyBlob(source.root, allocator, size);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(size, 48u + 12 + 8 + 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy) % 16, 0u);

    // Moved once more with a plain copy, the blob still reads right.
    std::vector<uint8_t> moved(size + 16);
    // The vector's bytes need not start at a multiple of 16, hence the 16 spare bytes. An address
    // 8 past a multiple moves up by 8; the outer remainder turns a step of 16 into 0 when it is
    // already aligned.
    uint8_t* place = moved.data() + (16 - reinterpret_cast<uintptr_t>(moved.data()) % 16) % 16;
    std::memcpy(place, copy, size);
    for (const Root* root : {static_cast<const Root*>(copy), reinterpret_cast<const Root*>(place)})
    {
        EXPECT_EQ(root->value, 0x01020304u);
        ASSERT_EQ(root->floatCount, 3u);
        EXPECT_EQ(root->floats[1], 2.0f);
        EXPECT_EQ(root->inner->a, 4.0f);
        ASSERT_EQ(root->innerCount, 2u);
        EXPECT_EQ(root->inners[1].b, 9u);
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(root);
        // The target must lie inside the copy itself; an offset still leading to the source's
        // arrays would give the right values above and yet fail here.
        EXPECT_GE(reinterpret_cast<const uint8_t*>(root->inners.Get()), begin);
        EXPECT_LT(reinterpret_cast<const uint8_t*>(root->inners.Get()), begin + size);
    }

    // A null array: a zero offset and no room for elements.
    Root empty;
    empty.value = 1;
    // The same allocator serves both copies, and size now holds the length of the second.
    Root* emptyCopy = CopyBlob(empty, allocator, size);
    ASSERT_NE(emptyCopy, nullptr);
    EXPECT_EQ(size, 48u);
    EXPECT_TRUE(emptyCopy->floats.IsNull());
    EXPECT_EQ(emptyCopy->floats.GetOffset(), 0);
}

namespace
{
// Holds its blob through a raw pointer with a separate size. The size is transferred first, so a
// reader can reserve room before it allocates the root.
struct BlobOwner
{
    Root* root = nullptr;
    uint32_t size = 0;
    static const char* GetTypeString() { return "BlobOwner"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobSerialize(root, "m_Root", size, "m_RootSize", transfer);
    }
};
}  // namespace

TEST(BlobWriteTest, WholeBlobsReadIntoTheOwnersAllocator)
{
    Filled source;
    BlobOwner owner;
    owner.root = &source.root;
    // Only a hint for the reserve, not a limit. Reading needs 36 + 12 + 8 + 16 = 72 bytes, so the
    // last array goes into a further block of the chain, which its offset can still reach.
    owner.size = 64;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(owner, bytes);

    cobrel::memory::ChainedAllocator allocator;
    BlobOwner back;
    MemoryCacheReader cacheReader(bytes);
    StreamedBinaryRead<false> read;
    read.Init(0).InitRead(cacheReader, 0, bytes.size());
    read.SetUserData(&allocator);
    // The null root in back is what makes the transfer allocate one.
    back.Transfer(read);
    read.GetCachedReader().End();
    EXPECT_EQ(back.size, 64u);
    ASSERT_NE(back.root, nullptr);
    EXPECT_EQ(back.root->value, 0x01020304u);
    EXPECT_EQ(back.root->inners[1].b, 9u);

    TypeTree tree;
    GenerateTypeTree(owner, tree, 0);
    // The raw pointer leaves no node of its own: the root structure follows directly after the
    // size.
    EXPECT_STREQ(tree.Root().Children().Name(), "m_RootSize");
    EXPECT_STREQ(tree.Root().Children().Type(), "unsigned int");
    EXPECT_STREQ(tree.Root().Children().Next().Type(), "Root");
}
