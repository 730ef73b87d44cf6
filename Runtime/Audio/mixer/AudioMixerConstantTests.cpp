#include "Runtime/Audio/mixer/AudioMixerConstant.h"

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Serialize/Blobification/ChainedAllocator.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ResourceImageTestSupport.h"

using namespace audio::mixer;

namespace
{
// A stored form spelled as its 4-byte values (swapped in a big-endian file)
// and its runs of single bytes (a bool and its padding, never swapped).
struct Piece
{
    uint32_t word;
    bool bytes;  // word holds four single bytes, lowest first
};
Piece W(uint32_t word) { return {word, false}; }
Piece F(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return {word, false};
}
Piece B(uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return {uint32_t(a) | b << 8 | c << 16 | uint32_t(d) << 24, true}; }

std::vector<uint8_t> Spell(const std::vector<Piece>& pieces, bool bigEndian)
{
    std::vector<uint8_t> out;
    for (const Piece& p : pieces)
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(p.word >> (8 * (bigEndian && !p.bytes ? 3 - i : i))));
    return out;
}

template <class T>
void ReadEither(T& object, const std::vector<uint8_t>& bytes, bool bigEndian, cobrel::memory::Allocator& allocator)
{
    auto read = [&](auto& transfer) {
        transfer.SetUserData(&allocator);
        object.Transfer(transfer);
    };
    if (bigEndian)
        ReadStreamedFromMemory<true>(bytes.data(), bytes.size(), read);
    else
        ReadStreamedFromMemory<false>(bytes.data(), bytes.size(), read);
}

// Every allocation it hands out until it is given back.
class CountingAllocator : public cobrel::memory::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        EXPECT_LE(alignment, 16u);
        void* p = ::operator new(size, std::align_val_t(16));
        m_Live.insert(p);
        return p;
    }
    void Deallocate(void* pointer) override
    {
        EXPECT_EQ(m_Live.erase(pointer), 1u) << "given back twice or never handed out";
        ::operator delete(pointer, std::align_val_t(16));
    }
    size_t Live() const { return m_Live.size(); }
    ~CountingAllocator() override
    {
        for (void* p : m_Live)
            ::operator delete(p, std::align_val_t(16));
    }

private:
    std::set<void*> m_Live;
};

float g_Values[] = {0.5f, -1.0f};
uint32_t g_Types[] = {1, 2, 3};
uint32_t g_Indices[] = {4, 5, 6};
uint32_t g_Parameters[] = {8, 9};

SnapshotConstant ThreeTransitions()
{
    SnapshotConstant s;
    s.nameHash = 0xA1B2C3D4u;
    s.numValues = 2;
    s.values = g_Values;
    s.numTransitions = 3;
    s.transitionTypes = g_Types;
    s.transitionIndices = g_Indices;
    return s;
}

EffectConstant Bypassed()
{
    EffectConstant e;
    e.type = 7;
    e.groupConstantIndex = 1;
    e.wetMixLevelIndex = 2;
    e.bypass = true;
    e.numParameters = 2;
    e.parameterIndices = g_Parameters;
    return e;
}

GroupConstant Master()
{
    GroupConstant g;
    g.volumeIndex = 3;
    g.pitchIndex = 4;
    g.mute = true;
    g.bypassEffects = true;
    return g;
}

// Writes the element, compares with its golden form, reads the golden form
// in both byte orders and writes what was read again.
template <class T>
void ExpectStoredAs(T element, const std::vector<Piece>& golden)
{
    EXPECT_EQ(transfertest::Write(element), Spell(golden, false));
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        cobrel::memory::ChainedAllocator allocator;
        T back;
        ReadEither(back, Spell(golden, bigEndian), bigEndian, allocator);
        EXPECT_EQ(transfertest::Write(back), Spell(golden, false));
    }
}
}  // namespace

TEST(AudioMixerConstantTest, ElementsAreStoredFieldByFieldInEitherByteOrder)
{
    // The transition count is stored before each of its two arrays.
    ExpectStoredAs(ThreeTransitions(),
                   {W(0xA1B2C3D4u), W(2), F(0.5f), F(-1.0f), W(3), W(1), W(2), W(3), W(3), W(4), W(5), W(6)});
    // The bypass flag is one byte and three bytes of padding before the
    // parameter count.
    ExpectStoredAs(Bypassed(), {W(7), W(1), W(~0u), W(2), W(~0u), B(1, 0, 0, 0), W(2), W(8), W(9)});
    ExpectStoredAs(Master(), {W(~0u), W(3), W(4), B(1, 0, 1, 0)});
    ExpectStoredAs(LudraGUID(), {W(0), W(0), W(0), W(0)});

    EXPECT_EQ(sizeof(GroupConstant), 16u);
    EXPECT_EQ(sizeof(EffectConstant), 36u);
    EXPECT_EQ(sizeof(SnapshotConstant), 40u);
}

TEST(AudioMixerConstantTest, AConstantRoundTripsAndEmptyArraysAllocateNothing)
{
    GroupConstant groups[] = {Master()};
    LudraGUID groupGUIDs[] = {LudraGUID(1, 2, 3, 4)};
    SnapshotConstant snapshots[] = {ThreeTransitions()};
    LudraGUID snapshotGUIDs[] = {LudraGUID(5, 6, 7, 8)};
    char groupNames[] = "Master";  // with its zero byte: 7 bytes, padded to 8
    uint32_t exposedNames[] = {0xDEADBEEFu};
    uint32_t exposedIndices[] = {1};
    AudioMixerConstant constant;
    constant.groupCount = 1;
    constant.groups = groups;
    constant.groupGUIDs = groupGUIDs;
    constant.numSideChainBuffers = 2;
    constant.snapshotCount = 1;
    constant.snapshots = snapshots;
    constant.snapshotGUIDs = snapshotGUIDs;
    constant.groupNameBufferSize = 7;
    constant.groupNameBuffer = groupNames;
    constant.exposedParameterCount = 1;
    constant.exposedParameterNames = exposedNames;
    constant.exposedParameterIndices = exposedIndices;

    TypeTree tree;
    GenerateTypeTree(constant, tree, 0);
    const char* const elements[][2] = {{"groups", "GroupConstant"},     {"effects", "EffectConstant"},
                                       {"snapshots", "SnapshotConstant"}, {"snapshotGUIDs", "GUID"},
                                       {"groupNameBuffer", "char"},       {"exposedParameterIndices", "unsigned int"}};
    for (const auto& [field, element] : elements)
    {
        const TypeTreeIterator array = FindAttributeInTypeTreeNoArrays(tree.Root(), field);
        EXPECT_STREQ(array.Type(), "vector") << field;
        EXPECT_STREQ(array.Children().Children().Next().Type(), element) << field;
    }

    const std::vector<uint8_t> bytes = transfertest::Write(constant);
    // groups 1 + 4, GUIDs 1 + 4, no effects 1 + 1, side chains 1, snapshots
    // 1 + 12, GUIDs 1 + 4, names 1 + 2, 1, 1, exposed 1 + 1 + 1 + 1 words.
    EXPECT_EQ(bytes.size(), 4u * 40);

    CountingAllocator allocator;
    auto* back = new (allocator.Allocate(sizeof(AudioMixerConstant), alignof(AudioMixerConstant))) AudioMixerConstant;
    ReadEither(*back, bytes, false, allocator);
    EXPECT_EQ(transfertest::Write(*back), bytes);
    ASSERT_EQ(back->groupCount, 1u);
    EXPECT_EQ(back->groups[0].parentConstantIndex, -1);
    EXPECT_EQ(back->groupGUIDs[0], LudraGUID(1, 2, 3, 4));
    EXPECT_EQ(back->snapshots[0].numValues, 2u);
    EXPECT_STREQ(back->groupNameBuffer.Get(), "Master");
    for (const OffsetPtr<char>* empty : {&back->snapshotNameBuffer, &back->pluginEffectNameBuffer})
        EXPECT_TRUE(empty->IsNull());
    EXPECT_TRUE(back->effects.IsNull());
    EXPECT_TRUE(back->effectGUIDs.IsNull());
    // The block, the groups, their GUIDs, the snapshot, its three arrays, its
    // GUID, the names and the two exposed tables; empty arrays took nothing.
    EXPECT_EQ(allocator.Live(), 11u);
    DestroyAudioMixerConstant(back, allocator);
    EXPECT_EQ(allocator.Live(), 0u);
}

// Counts stored apart for arrays that share one: a shorter second array is
// padded with zeros, a longer one walked no further than the first.
TEST(AudioMixerConstantTest, SharedCountsKeepTheFirstArraysCount)
{
    const Piece noFlags = B(0, 0, 0, 0);
    const std::vector<Piece> pieces = {
        W(2), W(~0u), W(0), W(0), noFlags, W(0), W(0), W(0), noFlags,  // two groups
        W(1), W(1), W(2), W(3), W(4),                                  // one GUID
        W(0), W(0), W(0), W(0), W(0),                                  // effects, side chains, snapshots
        W(0), W(0), W(0),                                              // name buffers
        W(1), W(0xDEADBEEFu), W(3), W(7), W(8), W(9),                  // one name, three indices
    };
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        CountingAllocator allocator;
        auto* read = new (allocator.Allocate(sizeof(AudioMixerConstant), alignof(AudioMixerConstant)))
            AudioMixerConstant;
        ReadEither(*read, Spell(pieces, bigEndian), bigEndian, allocator);
        ASSERT_EQ(read->groupCount, 2u);
        EXPECT_EQ(read->groups[1].parentConstantIndex, 0);
        EXPECT_EQ(read->groupGUIDs[0], LudraGUID(1, 2, 3, 4));
        EXPECT_EQ(read->groupGUIDs[1], LudraGUID());
        ASSERT_EQ(read->exposedParameterCount, 1u);
        EXPECT_EQ(read->exposedParameterIndices[0], 7u);
        DestroyAudioMixerConstant(read, allocator);
        EXPECT_EQ(allocator.Live(), 0u);
    }
}

namespace
{
template <class T>
struct BlobArray
{
    uint32_t count = 0;
    OffsetPtr<T> data;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferOffsetPtr(data, "data", count, transfer);
    }
};

// Reads the array with the resource image set: the stream holds its count
// and its offset in the image.
template <class T>
void ReadFromImage(BlobArray<T>& array, ResourceImage& image, int32_t count, cobrel::memory::Allocator& allocator)
{
    const int32_t words[] = {count, 0};
    ReadStreamedFromMemory<false>(reinterpret_cast<const uint8_t*>(words), sizeof(words), [&](auto& transfer) {
        transfer.SetUserData(&allocator);
        imagetest::SetActiveImage(transfer.GetCachedReader(), image);
        array.Transfer(transfer);
    });
}
}  // namespace

// A blob array whose elements are whole in their own bytes is copied from a
// resource image; one whose elements point within the image is refused.
TEST(AudioMixerConstantTest, BlobArraysOfWholeElementsComeFromAResourceImage)
{
    GroupConstant groups[2] = {Master(), Master()};
    groups[1].parentConstantIndex = 0;
    groups[1].solo = true;
    const std::unique_ptr<ResourceImage> owned = imagetest::ImageOf(groups, sizeof(groups));
    ResourceImage& image = *owned;
    ASSERT_EQ(image.GetSize(), 2 * sizeof(GroupConstant));
    SetLogEntryHandler(&testlog::Record<false>);
    testlog::Clear();

    CountingAllocator allocator;
    BlobArray<GroupConstant> read;
    ReadFromImage(read, image, 2, allocator);
    ASSERT_EQ(read.count, 2u);
    EXPECT_EQ(std::memcmp(read.data.Get(), groups, sizeof(groups)), 0);
    EXPECT_NE(static_cast<const void*>(read.data.Get()), static_cast<const void*>(image.GetData()));

    BlobArray<SnapshotConstant> snapshots;
    ReadFromImage(snapshots, image, 1, allocator);
    EXPECT_EQ(snapshots.count, 0u);
    EXPECT_TRUE(snapshots.data.IsNull());
    EXPECT_EQ(testlog::Count("point within their resource image"), 1);
    allocator.Deallocate(read.data.Get());
}
