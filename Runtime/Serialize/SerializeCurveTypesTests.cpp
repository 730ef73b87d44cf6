/*
 * Checks the stored bytes, the type trees and the read-back results of curves, gradients, colours
 * and bit fields. Values are wrapped in Holder, written with Write, and read back through the
 * plain reader, the byte-swapping reader or the tree-guided safe reader. Trees are generated from
 * the same objects and then edited to imitate files with other field names or versions, while the
 * bytes stay as written.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/BitField.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Gives a bare value a root object with a single field, so its node is found in a tree under
// "value" and its members under paths such as "value.rgba".
template <class T>
struct Holder
{
    T value;
    static const char* GetTypeString() { return "Holder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
    }
};

// The object is taken by non-const reference because one Transfer body serves both reading and
// writing.
template <class T>
dynamic_array<uint8_t> Write(T& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(object, bytes);
    return bytes;
}

// Reverses each 4-byte word: the stream of a file of the other byte order
// when every value in it is 32-bit.
dynamic_array<uint8_t> SwapWords(const dynamic_array<uint8_t>& bytes)
{
    dynamic_array<uint8_t> swapped(kMemTempAlloc);
    swapped.assign(bytes.data(), bytes.data() + bytes.size());
    // Bytes 01 02 03 04 become 04 03 02 01. Up to three bytes left over at the end are not
    // touched.
    for (size_t i = 0; i + 4 <= swapped.size(); i += 4)
    {
        std::swap(swapped[i], swapped[i + 3]);
        std::swap(swapped[i + 1], swapped[i + 2]);
    }
    return swapped;
}

// Sets up the swapping stream reader by hand over the bytes, which must outlive the call. End
// comes last, once the transfer has taken what it needs.
template <class T>
void ReadSwapped(T& object, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cacheReader(bytes);
    StreamedBinaryRead<true> readStream;
    readStream.Init(0).InitRead(cacheReader, 0, bytes.size());
    RedirectTransfer(object, readStream);
    readStream.GetCachedReader().End();
}
}  // namespace

class CurveTransferTest : public SerializeLogTest
{
};

TEST_F(CurveTransferTest, CurveStreamsKeysAndModesAndInvalidatesCaches)
{
    Holder<AnimationCurve> empty;
    // A 4-byte key count of zero and two 4-byte infinity modes.
    EXPECT_EQ(Write(empty).size(), 12u);

    Holder<AnimationCurve> curve;
    curve.value.AddKey(AnimationCurve::Keyframe(0.0f, 1.0f, 0.5f, 0.25f));
    curve.value.AddKey(AnimationCurve::Keyframe(2.0f, 3.0f));
    curve.value.SetPreInfinityInternal(kInternalRepeat);
    const dynamic_array<uint8_t> bytes = Write(curve);
    ASSERT_EQ(bytes.size(), 4u + 2 * 16 + 4 + 4);
    float value;
    // Skips the count (4), the first key (16) and the second key's time (4): offset 24 holds the
    // second key's value.
    std::memcpy(&value, bytes.data() + 4 + 16 + 4, 4);
    EXPECT_EQ(value, 3.0f);

    for (bool swapped : {false, true})
    {
        Holder<AnimationCurve> back;
        back.value.Evaluate(0.5f);  // fills the cache
        if (swapped)
            ReadSwapped(back, SwapWords(bytes));
        else
            ReadObjectFromVector(back, bytes);
        ASSERT_EQ(back.value.GetKeyCount(), 2);
        EXPECT_EQ(back.value.GetKey(0).outSlope, 0.25f);
        EXPECT_EQ(back.value.GetKey(1).time, 2.0f);
        EXPECT_EQ(back.value.GetPreInfinityInternal(), kInternalRepeat);
        EXPECT_EQ(back.value.GetPostInfinityInternal(), kInternalClamp);
        // Index 0 and an infinite time are the invalidated state, so a cache filled before the
        // read does not survive it.
        EXPECT_EQ(back.value.GetEvaluationCache().index, 0);
        EXPECT_EQ(back.value.GetEvaluationCache().time, std::numeric_limits<float>::infinity());
    }

    // A stored curve none of whose fields is known still leaves the caches
    // invalid, and the modes as they were.
    TypeTree renamed;
    GenerateTypeTree(curve, renamed, 0);
    const TypeTreeIterator stored = FindAttributeInTypeTreeNoArrays(renamed.Root(), "value");
    int n = 0;
    // The index moves on inside the first test, so the three fields get "a" (n was 0), "b" (n is
    // now 2) and "c" (n is now 3). Only names change; the tree still describes the bytes
    // correctly.
    for (TypeTreeIterator f = stored.Children(); f; f = f.Next())
        renamed.AssignNameString(f, n++ == 0 ? "a" : n == 2 ? "b" : "c");
    Holder<AnimationCurve> kept;
    kept.value.SetPostInfinityInternal(kInternalPingPong);
    kept.value.AddKey(AnimationCurve::Keyframe(0.0f, 1.0f));
    kept.value.AddKey(AnimationCurve::Keyframe(1.0f, 2.0f));
    kept.value.Evaluate(0.5f);
    // Proves that the cache is really filled; otherwise the last check of this test could pass
    // without any invalidation.
    ASSERT_NE(kept.value.GetEvaluationCache().time, std::numeric_limits<float>::infinity());
    SafeReadObjectFromVector(kept, renamed, bytes);
    EXPECT_EQ(kept.value.GetPostInfinityInternal(), kInternalPingPong);
    EXPECT_EQ(kept.value.GetKeyCount(), 2);
    EXPECT_EQ(kept.value.GetEvaluationCache().time, std::numeric_limits<float>::infinity());
}

TEST_F(CurveTransferTest, KeyframeTreesMarkVectorNodesOnly)
{
    Holder<AnimationCurveVec3> curve;
    TypeTree tree;
    GenerateTypeTree(curve, tree, 0);
    const TypeTreeIterator field = FindAttributeInTypeTreeNoArrays(tree.Root(), "value");
    EXPECT_STREQ(field.Type(), "AnimationCurve");
    EXPECT_EQ(field.GetNode().m_Version, 2);
    const TypeTreeIterator keys = FindAttributeInTypeTreeNoArrays(field, "m_Curve");
    EXPECT_STREQ(keys.Type(), "vector");
    EXPECT_EQ(keys.GetNode().m_MetaFlag, kHideInEditorMask);
    // The first Children is the array node inside the vector; its first child is the element
    // count, and the one after that is the key.
    const TypeTreeIterator key = keys.Children().Children().Next();
    EXPECT_STREQ(key.Type(), "Keyframe");
    const TypeTreeIterator value = FindAttributeInTypeTreeNoArrays(key, "value");
    EXPECT_STREQ(value.Type(), "Vector3f");
    EXPECT_TRUE(value.GetNode().m_MetaFlag & kMetaVectorNode);
    // The flag belongs to the node of the vector as a whole and is not passed down to its
    // components.
    const TypeTreeIterator z = FindAttributeInTypeTreeNoArrays(key, "value.z");
    EXPECT_FALSE(z.GetNode().m_MetaFlag & kMetaVectorNode);
    EXPECT_EQ(z.GetNode().m_ByteSize, 4);
    EXPECT_STREQ(FindAttributeInTypeTreeNoArrays(field, "m_PostInfinity").Type(), "int");

    Holder<AnimationCurveQuat> rotations;
    rotations.value.AddKey(AnimationCurveQuat::Keyframe(1.0f, Quaternionf(0, 0, 0.6f, 0.8f)));
    // A rotation key is a 4-byte time and three quaternions of 16 bytes, hence 52; the count and
    // the two modes add 12.
    EXPECT_EQ(Write(rotations).size(), 4u + 52 + 8);
}

TEST_F(CurveTransferTest, GradientLayoutAndRepairAfterReading)
{
    Holder<GradientNEW> gradient;
    gradient.value.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
    gradient.value.m_NumColorKeys = 3;
    gradient.value.m_NumAlphaKeys = 4;
    dynamic_array<uint8_t> bytes = Write(gradient);
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(std::memcmp(bytes.data(), "\x0A\x14\x1E\x28", 4), 0);
    // Eight 4-byte keys end at 32, eight 2-byte colour times at 48 and eight 2-byte alpha times at
    // 64, where the two count bytes follow.
    EXPECT_EQ(bytes[64], 3);
    EXPECT_EQ(bytes[65], 4);

    TypeTree tree;
    GenerateTypeTree(gradient, tree, 0);
    const TypeTreeIterator node = tree.Root().Children();
    EXPECT_STREQ(node.Type(), "GradientNEW");
    EXPECT_EQ(node.GetNode().m_Version, 1);
    int fields = 0;
    for (TypeTreeIterator f = node.Children(); f; f = f.Next(), ++fields)
        EXPECT_TRUE(f.GetNode().m_MetaFlag & kHideInEditorMask) << f.Name();
    // Eight keys, eight colour times, eight alpha times and two counts.
    EXPECT_EQ(fields, 26);
    const TypeTreeIterator key = FindAttributeInTypeTreeNoArrays(node, "key7");
    EXPECT_STREQ(key.Type(), "ColorRGBA");
    EXPECT_EQ(key.GetNode().m_Version, 2);
    EXPECT_FALSE(key.GetNode().m_MetaFlag & kMetaVectorNode);
    EXPECT_STREQ(FindAttributeInTypeTreeNoArrays(node, "key7.rgba").Type(), "unsigned int");
    EXPECT_STREQ(FindAttributeInTypeTreeNoArrays(node, "atime7").Type(), "UInt16");
    // The Align call after the last field shows up in the tree as a flag on that field.
    EXPECT_TRUE(FindAttributeInTypeTreeNoArrays(node, "m_NumAlphaKeys").GetNode().m_MetaFlag & kMetaAlignAfter);

    // Stored counts: 1 colour key and 0 alpha keys are repaired to two; a
    // count past the key arrays is cut to them.
    bytes[64] = 1;
    bytes[65] = 0;
    Holder<GradientNEW> repaired;
    ReadObjectFromVector(repaired, bytes);
    EXPECT_EQ(repaired.value.m_NumColorKeys, 2);
    // The second key takes over the first one's colour and is placed at 65535, the largest 16-bit
    // time.
    EXPECT_EQ(repaired.value.m_Keys[1].r, 10);
    EXPECT_EQ(repaired.value.m_ColorSpaceTime[1], 65535);
    EXPECT_EQ(repaired.value.m_NumAlphaKeys, 2);
    EXPECT_EQ(repaired.value.m_Keys[1].a, 40);
    bytes[64] = 200;
    // Goes through the tree-guided reader, so the repair is checked on that path too: 200 becomes
    // 8.
    SafeReadObjectFromVector(repaired, tree, bytes);
    EXPECT_EQ(repaired.value.m_NumColorKeys, 8);
}

TEST_F(CurveTransferTest, ColourBytesKeepTheirOrderAndBitFieldVersions)
{
    Holder<ColorRGBA32> colour;
    colour.value = ColorRGBA32(10, 20, 30, 40);
    const dynamic_array<uint8_t> bytes = Write(colour);
    ASSERT_EQ(bytes.size(), 4u);
    TypeTree tree;
    GenerateTypeTree(colour, tree, 0);

    Holder<ColorRGBA32> plain, swapped, safeSwapped;
    ReadObjectFromVector(plain, bytes);
    // The bytes are passed as they are, without SwapWords: a colour has the same byte order in
    // files of either kind, so all three readers must agree.
    ReadSwapped(swapped, bytes);
    SafeReadObjectFromVector(safeSwapped, tree, bytes, kTransferSwapBytes);
    for (const auto* read : {&plain, &swapped, &safeSwapped})
        EXPECT_EQ(read->value.GetUInt32(), colour.value.GetUInt32());

    // An absent "rgba" keeps the colour, also when the stream is swapped.
    TypeTree without = tree;
    without.AssignNameString(FindAttributeInTypeTreeNoArrays(without.Root(), "value.rgba"), "other");
    Holder<ColorRGBA32> kept;
    kept.value = ColorRGBA32(1, 2, 3, 4);
    SafeReadObjectFromVector(kept, without, bytes, kTransferSwapBytes);
    // The swap must be skipped along with the missing field; applied to the old colour it would
    // give 4, 3, 2, 1.
    EXPECT_EQ(kept.value.GetUInt32(), ColorRGBA32(1, 2, 3, 4).GetUInt32());

    struct Case
    {
        int storedVersion;
        uint32_t stored;
        uint32_t read;
    };
    // Of the version 1 rows only 0x20 changes, gaining its upper 16 bits; the same value stored as
    // version 2 is left alone.
    const Case cases[] = {{1, 0x20, 0xFFFF0020}, {1, 0x10, 0x10}, {1, 0x00010010, 0x00010010}, {2, 0x20, 0x20}};
    for (const Case& c : cases)
    {
        Holder<BitField> mask;
        mask.value.m_Bits = c.stored;
        TypeTree maskTree;
        GenerateTypeTree(mask, maskTree, 0);
        TypeTreeIterator node = FindAttributeInTypeTreeNoArrays(maskTree.Root(), "value");
        EXPECT_STREQ(node.Type(), "BitField");
        EXPECT_EQ(FindAttributeInTypeTreeNoArrays(node, "m_Bits").GetNode().m_MetaFlag, 0x400001u);
        // Only the version recorded in the tree changes, not the bytes, so any conversion must
        // come from that number.
        maskTree.GetNodeMutable(node).m_Version = int16_t(c.storedVersion);
        Holder<BitField> back;
        SafeReadObjectFromVector(back, maskTree, Write(mask));
        EXPECT_EQ(back.value.m_Bits, c.read) << c.storedVersion << " " << c.stored;
        // The stream readers never convert.
        ReadObjectFromVector(back, Write(mask));
        EXPECT_EQ(back.value.m_Bits, c.stored);
    }
}
