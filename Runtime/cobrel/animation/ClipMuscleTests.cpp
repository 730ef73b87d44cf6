/*
 * Builds a small muscle clip tree in an arena, writes it to bytes and reads it back, checking that
 * values, counts and flags survive in both byte orders, with an overlong array, from an older type
 * version and with no curves. Fill supplies the sample tree for most of the tests, and its numbers
 * are chosen so that a single changed word makes validation fail. MuscleHolder carries the tree
 * through the transfer functions together with the arena it lives in, so the tree is usable only
 * while its holder exists. The remaining tests cover defaults and the lookup of channels by name
 * hash.
 */
#include <cstring>
#include <vector>

#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/animation/MuscleChannels.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/CRC.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

using namespace cobrel::animation;

namespace
{
// A muscle clip blob held the way a clip holds one: its size, then the tree.
struct MuscleHolder
{
    cobrel::memory::ChainedAllocator blob;
    // Points into blob once filled or read, so nothing frees it separately.
    ClipMuscleConstant* constant = nullptr;
    uint32_t size = 0;

    static const char* GetTypeString() { return "MuscleHolder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The arena reaches the nested transfer through the user data pointer. The earlier pointer
        // is put back afterwards, so whatever the caller transfers next still finds its own.
        void* previous = transfer.GetUserData();
        transfer.SetUserData(&blob);
        TransferBlobSerialize(constant, "m_MuscleClip", size, "m_MuscleClipSize", transfer);
        transfer.SetUserData(previous);
    }
};

template <class T>
T* Array(cobrel::memory::ChainedAllocator& blob, std::initializer_list<T> values)
{
    // The copy lives in the arena rather than in the initializer list, whose storage ends with the
    // calling expression.
    T* array = blob.ConstructArray<T>(values.size(), 4);
    std::copy(values.begin(), values.end(), array);
    return array;
}

uint32_t Bits(float f)
{
    // Copying the bytes keeps the exact bit pattern; a numeric conversion would turn 1.0f into 1.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Two streamed curves over two frames, one dense curve over three frames,
// two constants, and three bound values.
void Fill(MuscleHolder& holder)
{
    cobrel::memory::ChainedAllocator& blob = holder.blob;
    holder.constant = blob.Construct<ClipMuscleConstant>(16);
    ClipMuscleConstant& c = *holder.constant;
    Clip* clip = blob.Construct<Clip>(4);
    c.m_Clip = clip;
    // A frame is a time, a key count, then five words a key: curve index and four cubic
    // coefficients. The first frame takes 2 + 2 * 5 = 12 words, so the second starts at word 12
    // with its key count at word 13, and the whole is 12 + 7 = 19 words. The validation cases
    // below patch these positions by number.
    const uint32_t stream[] = {Bits(0.0f), 2, 0, Bits(1), Bits(2), Bits(3), Bits(4), 1, Bits(5), Bits(6), Bits(7),
                               Bits(8),    Bits(1.0f), 1, 1, 0, 0, 0, Bits(9)};
    clip->m_StreamedClip.dataSize = uint32_t(std::size(stream));
    clip->m_StreamedClip.data = blob.ConstructArray<uint32_t>(std::size(stream), 4);
    std::memcpy(clip->m_StreamedClip.data.Get(), stream, sizeof(stream));
    clip->m_StreamedClip.curveCount = 2;
    clip->m_DenseClip.m_FrameCount = 3;
    clip->m_DenseClip.m_CurveCount = 1;
    clip->m_DenseClip.m_SampleRate = 30.0f;
    // Frames times curves: 3 * 1.
    clip->m_DenseClip.m_SampleArraySize = 3;
    clip->m_DenseClip.m_SampleArray = Array(blob, {0.5f, 0.25f, 0.125f});
    clip->m_ConstantClip.curveCount = 2;
    clip->m_ConstantClip.data = Array(blob, {7.0f, 8.0f});
    cobrel::ValueArrayConstant* binding = blob.Construct<cobrel::ValueArrayConstant>(4);
    binding->m_Count = 3;
    binding->m_ValueArray = blob.ConstructArray<cobrel::ValueConstant>(3, 4);
    binding->m_ValueArray[0].m_ID = 77;
    clip->m_Binding = binding;
    c.m_ValueArrayDeltaCount = 2;
    c.m_ValueArrayDelta = Array(blob, {ValueDelta{0, 1}, ValueDelta{2, 3}});
    // The highest index this clip allows: 2 streamed, 1 dense and 2 constant curves are numbered 0
    // to 4.
    c.m_IndexArray[7] = 4;
    c.m_StopTime = 2.0f;
    c.m_LoopTime = true;
    c.m_DeltaPose.m_DoFArray[51] = 0.5f;
    // Measured after everything is attached, because the size covers the arrays hanging off the
    // constant too.
    holder.size = ClipMuscleConstantBlobSize(c);
}

// The stored bytes with every 32-bit word reversed: the other byte order
// (every stored value of a muscle clip is a 4-byte word but the flags).
std::vector<uint8_t> Swapped(std::vector<uint8_t> bytes, size_t flagsFrom)
{
    // Only whole words that end at or before flagsFrom are reversed; single-byte flags have no
    // byte order and must stay where they are.
    for (size_t i = 0; i + 4 <= flagsFrom; i += 4)
        std::reverse(bytes.begin() + long(i), bytes.begin() + long(i + 4));
    return bytes;
}
}  // namespace

TEST(ClipMuscleConstantTest, AFreshConstantHasItsDefaults)
{
    const ClipMuscleConstant c;
    EXPECT_EQ(c.m_StartTime, 0.0f);
    EXPECT_EQ(c.m_StopTime, 1.0f);
    // -1 marks a channel with no curve; 0 would be a valid curve index.
    for (int32_t index : c.m_IndexArray)
        EXPECT_EQ(index, -1);
    EXPECT_TRUE(c.m_KeepOriginalPositionY);
    EXPECT_FALSE(c.m_LoopTime || c.m_LoopBlend || c.m_Mirror || c.m_HeightFromFeet || c.m_KeepOriginalPositionXZ);
    EXPECT_TRUE(c.m_Clip.IsNull());
}

TEST(ClipMuscleConstantTest, StoredFormReadsBackInOneBlockInBothByteOrders)
{
    MuscleHolder source;
    Fill(source);
    const std::vector<uint8_t> bytes = transfertest::Write(source);
    // The fixed arrays carry their capacities: 4 goals, 20 and 20 finger
    // values, 52 muscles, 134 channels.
    for (bool swapped : {false, true})
    {
        MuscleHolder back;
        // The flags fill the last 12 bytes of the stream, so the reversal ends there.
        const std::vector<uint8_t> stored = swapped ? Swapped(bytes, bytes.size() - 12) : bytes;
        // Generic because the two reads below pass transfer objects of different types.
        auto read = [&](auto& transfer) { back.Transfer(transfer); };
        if (swapped)
            ReadStreamedFromMemory<true>(stored.data(), stored.size(), read);
        else
            ReadStreamedFromMemory<false>(stored.data(), stored.size(), read);
        ASSERT_NE(back.constant, nullptr) << swapped;
        const ClipMuscleConstant& c = *back.constant;
        EXPECT_EQ(back.size, source.size);
        EXPECT_EQ(c.m_StopTime, 2.0f);
        EXPECT_EQ(c.m_IndexArray[7], 4);
        EXPECT_EQ(c.m_DeltaPose.m_DoFArray[51], 0.5f);
        EXPECT_TRUE(c.m_LoopTime);
        ASSERT_FALSE(c.m_Clip.IsNull());
        EXPECT_EQ(c.m_Clip->m_DenseClip.m_SampleArray[2], 0.125f);
        EXPECT_EQ(c.m_Clip->m_ConstantClip.data[1], 8.0f);
        EXPECT_EQ(c.m_Clip->m_Binding->m_ValueArray[0].m_ID, 77u);
        EXPECT_EQ(c.m_ValueArrayDelta[1].m_Stop, 3.0f);
        EXPECT_TRUE(ValidateClipMuscleConstant(c, back.blob)) << swapped;
        // The stored size was enough for the whole tree in the reserved block.
        EXPECT_TRUE(back.blob.Holds(back.constant, back.size)) << swapped;
    }
}

TEST(ClipMuscleConstantTest, AnOversizedIndexArrayKeepsItsCapacityAndReadsOn)
{
    // A stream whose channel array stores 140 values: the reader keeps 134
    // and goes on after the 140th.
    MuscleHolder source;
    Fill(source);
    std::vector<uint8_t> bytes = transfertest::Write(source);
    // The channel array's count: 134 followed by the first channel, -1.
    size_t at = 0;
    // Zero doubles as "not found", which also ends the search at the first match. The pair is
    // recognisable because Fill leaves channel 0 at -1.
    for (size_t i = 0; i + 8 <= bytes.size() && at == 0; i += 4)
    {
        uint32_t words[2];
        std::memcpy(words, &bytes[i], 8);
        if (words[0] == kMuscleClipChannelCount && words[1] == 0xFFFFFFFFu)
            at = i;
    }
    ASSERT_NE(at, 0u);
    const uint32_t stored = 140;
    std::memcpy(&bytes[at], &stored, 4);
    const int32_t extra[6] = {-1, -1, -1, -1, -1, -1};
    // Skips the count word and 134 channels: at + 4 + 536. The six extra values go in here, making
    // 140 in the stream to match the patched count.
    const size_t after = at + 4 + kMuscleClipChannelCount * 4;
    bytes.insert(bytes.begin() + long(after), reinterpret_cast<const uint8_t*>(extra),
                 reinterpret_cast<const uint8_t*>(extra) + sizeof(extra));
    MuscleHolder back;
    transfertest::Read(back, bytes);
    ASSERT_NE(back.constant, nullptr);
    EXPECT_EQ(back.constant->m_IndexArray[7], 4);
    EXPECT_EQ(back.constant->m_ValueArrayDeltaCount, 2u);
    EXPECT_EQ(back.constant->m_ValueArrayDelta[1].m_Start, 2.0f);
    // The flags come at the very end, so this one reads correctly only if the reader consumed all
    // six surplus values; otherwise everything after them would be off by 24 bytes.
    EXPECT_TRUE(back.constant->m_LoopTime);
}

TEST(ClipMuscleConstantTest, ValidationRefusesWhatCannotBeSampled)
{
    struct Case
    {
        const char* what;
        void (*damage)(ClipMuscleConstant&);
    };
    // Each entry breaks one rule. Four frames of one curve disagree with 3 samples; channel 5 is
    // one past the last curve, and -2 is below the -1 that means unmapped. In the stream, word 2
    // names curve 2 of two, word 12 puts the second frame before the first, word 13 claims two
    // keys where five words remain, and a size of 13 cuts a frame after its time.
    const Case cases[] = {
        {"fine", [](ClipMuscleConstant&) {}},
        {"dense count", [](ClipMuscleConstant& c) { c.m_Clip->m_DenseClip.m_FrameCount = 4; }},
        {"dense frames", [](ClipMuscleConstant& c) {
             // Zero frames and zero samples agree with each other, so this is refused for having
             // no frame to sample, not for a mismatch.
             c.m_Clip->m_DenseClip.m_FrameCount = 0;
             c.m_Clip->m_DenseClip.m_SampleArraySize = 0;
         }},
        {"channel", [](ClipMuscleConstant& c) { c.m_IndexArray[3] = 5; }},
        {"negative channel", [](ClipMuscleConstant& c) { c.m_IndexArray[3] = -2; }},
        {"array past its block", [](ClipMuscleConstant& c) { c.m_Clip->m_ConstantClip.curveCount = 100000; }},
        {"stream curve", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.data[2] = 2; }},
        {"stream time", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.data[12] = Bits(-1.0f); }},
        {"stream keys", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.data[13] = 2; }},
        {"stream cut", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.dataSize = 13; }},
        {"no clip", [](ClipMuscleConstant& c) { c.m_Clip.Set(nullptr); }},
        {"far pointer", [](ClipMuscleConstant& c) {
             // Adding 2^32 leaves the low 32 bits unchanged, so a check that narrowed the offset
             // would wrongly accept it.
             c.m_ValueArrayDelta.SetOffset(c.m_ValueArrayDelta.GetOffset() + (int64_t(1) << 32));
         }},
    };
    for (const Case& c : cases)
    {
        // A new tree for every case, so that one case's damage cannot cause the next one's
        // refusal.
        MuscleHolder holder;
        Fill(holder);
        c.damage(*holder.constant);
        EXPECT_EQ(ValidateClipMuscleConstant(*holder.constant, holder.blob), std::strcmp(c.what, "fine") == 0)
            << c.what;
    }
}

TEST(MuscleChannelsTest, ChannelsAreFoundByTheirNamesHash)
{
    struct Case
    {
        const char* name;
        int32_t row;
    };
    // The rows sit on the edges of groups: 42 to 93 are the 52 muscles, 94 to 133 the 2 * 20
    // finger values, and 133 is the last of 134 channels.
    for (const Case& c : {Case{"MotionT.x", 0}, Case{"RootQ.w", 13}, Case{"LeftFootT.x", 14},
                          Case{"Spine Front-Back", 42}, Case{"Right Hand In-Out", 93},
                          Case{"LeftHand.Thumb.1 Stretched", 94}, Case{"RightHand.Little.3 Stretched", 133},
                          Case{"NotAChannel", -1}})
    {
        // The hash covers the characters without the terminating zero.
        const uint32_t id = CRCDone(CRCFeed(CRCBegin(), c.name, std::strlen(c.name)));
        EXPECT_EQ(FindMuscleIndex(id), c.row) << c.name;
        if (c.row >= 0)
        {
            EXPECT_STREQ(GetMuscleChannelName(c.row), c.name);
        }
    }
    ClipMuscleConstant constant;
    EXPECT_FALSE(HasMotionCurves(constant) || HasRootCurves(constant));
    // Curve 0 counts as mapped, so the test for presence has to be against -1. Channel 7 belongs
    // to the root group and leaves the motion group empty.
    constant.m_IndexArray[7] = 0;
    EXPECT_TRUE(HasRootCurves(constant));
    EXPECT_FALSE(HasMotionCurves(constant));
}

TEST(ClipMuscleConstantTest, OldDataTookItsLoopFlagFromLoopBlend)
{
    for (int version : {1, 2})
    {
        MuscleHolder source;
        Fill(source);
        // The two flags are set opposite, so the value read back shows which one it came from.
        source.constant->m_LoopTime = false;
        source.constant->m_LoopBlend = true;
        TypeTree tree;
        GenerateTypeTree(source, tree, 0);
        const TypeTreeIterator node = FindAttributeInTypeTreeNoArrays(tree.Root(), "m_MuscleClip");
        ASSERT_FALSE(node.IsNull());
        // Only the version number changes; the tree still describes the layout the bytes are
        // written in. Version 1 yields a true loop flag taken from m_LoopBlend, version 2 keeps
        // the stored false.
        tree.GetNodeMutable(node).m_Version = int16_t(version);
        const std::vector<uint8_t> bytes = transfertest::Write(source);
        dynamic_array<uint8_t> data;
        data.assign(bytes.data(), bytes.data() + bytes.size());
        MuscleHolder back;
        SafeReadObjectFromVector(back, tree, data);
        ASSERT_NE(back.constant, nullptr);
        EXPECT_EQ(back.constant->m_LoopTime, version == 1) << version;
        EXPECT_TRUE(back.constant->m_LoopBlend);
        EXPECT_EQ(back.constant->m_Clip->m_DenseClip.m_SampleArray[1], 0.25f);
    }
}

TEST(ClipMuscleConstantTest, AClipWithNoCurvesReadsBackWithAnEmptyBinding)
{
    MuscleHolder source;
    source.constant = source.blob.Construct<ClipMuscleConstant>(16);
    source.constant->m_Clip = source.blob.Construct<Clip>(4);
    source.size = ClipMuscleConstantBlobSize(*source.constant);
    MuscleHolder back;
    transfertest::Read(back, transfertest::Write(source));
    ASSERT_NE(back.constant, nullptr);
    ASSERT_FALSE(back.constant->m_Clip.IsNull());
    EXPECT_EQ(ClipCurveCount(*back.constant->m_Clip), 0u);
    // The source set no binding, yet the reader supplies one with a count of 0, so the count can
    // be read without a null check.
    ASSERT_FALSE(back.constant->m_Clip->m_Binding.IsNull());
    EXPECT_EQ(back.constant->m_Clip->m_Binding->m_Count, 0u);
    EXPECT_TRUE(ValidateClipMuscleConstant(*back.constant, back.blob));
}
