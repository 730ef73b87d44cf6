/*
 * Tests how avatars are stored, read back, upgraded and checked. Most tests build a small avatar
 * in a holder's blob, write it and read it into a second holder, either as a plain stream or
 * through a type tree. Changing the tree's versions or field names makes current data look like
 * older data, which sends the reader through the rebuild steps. The hand tests use two small
 * structs that share a type name but differ in how they store the bones.
 */
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Tests/Runtime/cobrel/AnimatorAssetTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

using namespace cobrel;
using namespace cobrel::animation;

namespace
{
using animassettest::AvatarHolder;


// Changes the version in the type tree and leaves the values alone. The reader takes the stored
// version from the tree, so this is enough to start the rebuilds in AvatarConstant::Transfer.
void StoreAvatarAsVersion(TypeTree& tree, int version)
{
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        if (std::strcmp(node.Type(), "AvatarConstant") == 0)
            tree.GetNodeMutable(node).m_Version = int16_t(version);
    }
}

// Copies into a vector so that a whole map can be compared in one expectation.
std::vector<int32_t> Indices(const OffsetPtr<int32_t>& array, uint32_t count)
{
    return std::vector<int32_t>(array.Get(), array.Get() + count);
}

// A hand stored with fewer (or more) entries than its fifteen.
struct ShortHand
{
    // A vector can hold any number of entries, which the fixed array of a real hand cannot.
    std::vector<int32_t> bones;
    // A marker behind the bones. A reader that takes too few or too many bytes for the hand does
    // not find this value.
    uint32_t after = 0xA5A5A5A5u;
    static const char* GetTypeString() { return "ShortHand"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(bones, "m_HandBoneIndex");
        transfer.Transfer(after, "after");
    }
};
struct HandThenWord
{
    // Reads what ShortHand wrote, with the real hand in place of the vector.
    hand::Hand hand;
    uint32_t after = 0;
    // The same type name as ShortHand, so a read through the type tree takes the two as one type.
    static const char* GetTypeString() { return "ShortHand"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // Called directly rather than through transfer.Transfer with a name, so that the bones sit
        // beside "after" as they do in ShortHand, without a level of their own.
        SerializeTraits<hand::Hand>::Transfer(hand, transfer);
        transfer.Transfer(after, "after");
    }
};
}  // namespace

// Writing the copy again must give the same bytes, which covers fields that have no expectation of
// their own.
TEST(AvatarConstantTest, AnAvatarReadsBackAsWrittenAndPassesItsChecks)
{
    AvatarHolder source;
    source.constant = animassettest::MakeAvatar(source.blob, 6, 4);
    source.size = AvatarConstantBlobSize(*source.constant);
    const std::vector<uint8_t> bytes = transfertest::Write(source);
    AvatarHolder back;
    transfertest::Read(back, bytes);
    ASSERT_NE(back.constant, nullptr);
    EXPECT_EQ(transfertest::Write(back), bytes);
    EXPECT_TRUE(ValidateAvatarConstant(*back.constant, back.blob));
    EXPECT_TRUE(AvatarIsHuman(*back.constant));
    // Index 14 is the last of the fifteen entries.
    EXPECT_EQ(back.constant->m_Human->m_LeftHand->m_HandBoneIndex[14], -1);
}

// The human here is newly constructed, with no hands set. The stream must still hold two full
// hands, so that a reader finds the fields after them.
TEST(AvatarConstantTest, NullHandsAndRecordsAreWrittenAsNewOnes)
{
    memory::ChainedAllocator blob;
    human::Human human;
    const std::vector<uint8_t> bytes =
        transfertest::WriteWith([&](auto& write) { SerializeTraits<human::Human>::Transfer(human, write); });
    // Root transform, two empty skeleton records (three counts) and one
    // empty pose, then the two hands: each a count of 15 and fifteen -1.
    const size_t hands = 48 + 12 + 4;
    // The hands start at byte 48 + 12 + 4 = 64. One takes 4 bytes of count and 15 * 4 of entries,
    // 64 in all, so the second starts at 128 and its last entry at 128 + 4 + 56 = 188.
    for (size_t h = 0; h < 2; ++h)
    {
        uint32_t count;
        std::memcpy(&count, &bytes[hands + h * 64], 4);
        EXPECT_EQ(count, 15u);
        for (size_t k = 0; k < 15; ++k)
        {
            int32_t index;
            std::memcpy(&index, &bytes[hands + h * 64 + 4 + 4 * k], 4);
            EXPECT_EQ(index, -1) << h << " " << k;
        }
    }
}

// Runs once with a root-motion bone and once without, since the rebuild depends on it.
TEST(AvatarConstantTest, AVersionOneAvatarRebuildsItsRootMotionFromTheAvatarSkeleton)
{
    for (int32_t rootBone : {3, -1})
    {
        AvatarHolder source;
        source.constant = animassettest::MakeAvatar(source.blob, 10);
        source.constant->m_RootMotionBoneIndex = rootBone;
        AvatarHolder back;
        transfertest::SafeReadThroughTree(source, back, [](TypeTree& t) { StoreAvatarAsVersion(t, 1); });
        ASSERT_NE(back.constant, nullptr);
        const skeleton::Skeleton& motion = *back.constant->m_RootMotionSkeleton;
        // Without a root-motion bone the rebuild is skipped, and the skeleton stays empty as it
        // was stored.
        if (rootBone == -1)
        {
            EXPECT_EQ(motion.m_Count, 0u);
            EXPECT_EQ(back.constant->m_RootMotionSkeletonIndexCount, 0u);
            continue;
        }
        ASSERT_EQ(motion.m_Count, 10u);
        const skeleton::Skeleton& avatar = *back.constant->m_AvatarSkeleton;
        for (uint32_t i = 0; i < 10; ++i)
        {
            EXPECT_EQ(motion.m_ID[i], avatar.m_ID[i]);
            EXPECT_EQ(motion.m_Node[i].m_ParentId, avatar.m_Node[i].m_ParentId);
        }
        // The pose needs a transform for every copied node, and the map takes node i to node i.
        EXPECT_EQ(back.constant->m_RootMotionSkeletonPose->m_Count, 10u);
        EXPECT_EQ(Indices(back.constant->m_RootMotionSkeletonIndexArray, back.constant->m_RootMotionSkeletonIndexCount),
                  (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_TRUE(ValidateAvatarConstant(*back.constant, back.blob));
    }
}

// Changes the forward map and leaves the stored reverse map as it was. The two now disagree, so
// the result shows which one the reader used.
TEST(AvatarConstantTest, AVersionTwoAvatarRebuildsTheReverseNodeMap)
{
    AvatarHolder source;
    source.constant = animassettest::MakeAvatar(source.blob, 8, 3);
    int32_t* map = source.constant->m_HumanSkeletonIndexArray.Get();
    map[0] = 5;
    map[1] = -1;
    map[2] = 7;
    // Version 2 rebuilds from {5, -1, 7}: human node 0 lands at entry 5 and human node 2 at entry
    // 7. Version 3 is current, so its stored map is kept even though it disagrees.
    for (int version : {2, 3})
    {
        AvatarHolder back;
        transfertest::SafeReadThroughTree(source, back, [&](TypeTree& t) { StoreAvatarAsVersion(t, version); });
        ASSERT_NE(back.constant, nullptr);
        const std::vector<int32_t> reverse =
            Indices(back.constant->m_HumanSkeletonReverseIndexArray, back.constant->m_HumanSkeletonReverseIndexCount);
        if (version == 2)
            EXPECT_EQ(reverse, (std::vector<int32_t>{-1, -1, -1, -1, -1, 0, -1, 2}));
        else
            EXPECT_EQ(reverse, (std::vector<int32_t>{0, 1, 2, -1, -1, -1, -1, -1}));  // as stored
    }
}

// Covers three readers: the plain stream, the byte-swapped stream and the read through a type
// tree. They must agree on the entries kept and on where the next field begins.
TEST(AvatarConstantTest, AHandKeepsWhatWasStoredUpToItsFifteenEntries)
{
    struct Case
    {
        uint32_t stored;
        int32_t last;
    };
    // Ten stored: the last five keep the -1 of a new hand. Twenty stored:
    // fifteen kept and the other five skipped, by every reader.
    for (const Case& c : {Case{10, -1}, Case{20, 14}})
    {
        ShortHand source;
        // Entry k holds the value k, so with twenty stored the last one kept, at index 14, is 14.
        for (uint32_t k = 0; k < c.stored; ++k)
            source.bones.push_back(int32_t(k));
        const std::vector<uint8_t> bytes = transfertest::Write(source);
        HandThenWord streamed;
        transfertest::Read(streamed, bytes);
        EXPECT_EQ(streamed.hand.m_HandBoneIndex[14], c.last) << c.stored;
        EXPECT_EQ(streamed.hand.m_HandBoneIndex[9], 9);
        EXPECT_EQ(streamed.after, 0xA5A5A5A5u) << c.stored;

        // Every stored value is four bytes wide, so reversing each group of four gives the same
        // data in the other byte order. Ten bones make 4 + 40 + 4 = 48 bytes, or twelve groups.
        std::vector<uint8_t> swapped = bytes;
        for (size_t at = 0; at + 4 <= swapped.size(); at += 4)
            std::reverse(swapped.begin() + at, swapped.begin() + at + 4);
        HandThenWord fromSwapped;
        ReadStreamedFromMemory<true>(swapped.data(), swapped.size(),
                                     [&](auto& read) { fromSwapped.Transfer(read); });
        EXPECT_EQ(fromSwapped.hand.m_HandBoneIndex[14], c.last) << c.stored;
        EXPECT_EQ(fromSwapped.after, 0xA5A5A5A5u) << c.stored;

        // This reader works from the type tree, where the length of the bones may differ from the
        // hand's own.
        HandThenWord safe;
        transfertest::SafeReadThroughTree(source, safe, [](TypeTree&) {});
        EXPECT_EQ(safe.hand.m_HandBoneIndex[14], c.last) << c.stored;
        EXPECT_EQ(safe.after, 0xA5A5A5A5u) << c.stored;
    }
}

// A collider stored without its type reads as type 1; its other fields keep
// what was stored.
TEST(AvatarConstantTest, AColliderStoredWithoutItsTypeReadsAsTypeOne)
{
    AvatarHolder source;
    source.constant = animassettest::MakeAvatar(source.blob, 6, 4);
    human::Human& stored = *source.constant->m_Human;
    stored.m_ColliderCount = 2;
    stored.m_ColliderArray = source.blob.ConstructArray<math::Collider>(2, alignof(math::Collider));
    for (uint32_t i = 0; i < 2; ++i)
    {
        // 7 differs from the expected 1, so a stored type that slipped through would show. The
        // motion types 2 and 3 differ per collider, which reveals mixed-up elements.
        stored.m_ColliderArray[i].m_Type = 7;
        stored.m_ColliderArray[i].m_XMotionType = 2 + i;
        stored.m_ColliderArray[i].m_MaxLimitZ = 0.5f;
    }
    AvatarHolder back;
    // Renaming the field in the tree makes the reader find no "m_Type". The value is still in the
    // data and has to be passed over, or the fields after it would be read from the wrong place.
    transfertest::SafeReadThroughTree(source, back, [](TypeTree& t) {
        for (size_t i = 0; i < t.GetNodeCount(); ++i)
        {
            const TypeTreeIterator node(&t, i);
            if (std::strcmp(node.Type(), "Collider") != 0)
                continue;
            for (TypeTreeIterator field = node.Children(); field; field = field.Next())
                if (std::strcmp(field.Name(), "m_Type") == 0)
                    t.AssignNameString(field, "m_ShapeOfAnotherVersion");
        }
    });
    ASSERT_NE(back.constant, nullptr);
    const human::Human& read = *back.constant->m_Human;
    ASSERT_EQ(read.m_ColliderCount, 2u);
    for (uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(read.m_ColliderArray[i].m_Type, 1u) << i;
        EXPECT_EQ(read.m_ColliderArray[i].m_XMotionType, 2 + i) << i;
        EXPECT_EQ(read.m_ColliderArray[i].m_MaxLimitZ, 0.5f) << i;
        EXPECT_EQ(read.m_ColliderArray[i].m_X, math::xform()) << i;
    }
}

// Covers a human without nodes, a usable human, no human record at all and a human that lacks a
// required bone.
TEST(AvatarConstantTest, AnAvatarWithAnEmptyHumanSkeletonIsNotHuman)
{
    memory::ChainedAllocator blob;
    EXPECT_FALSE(AvatarIsHuman(*animassettest::MakeAvatar(blob, 4, 0)));
    EXPECT_TRUE(AvatarIsHuman(*animassettest::MakeAvatar(blob, 4, 2)));
    EXPECT_FALSE(AvatarIsHuman(AvatarConstant()));
    // Without hips the humanoid functions cannot run: a generic avatar.
    AvatarConstant& noHips = *animassettest::MakeAvatar(blob, 4, 2);
    noHips.m_Human->m_HumanBoneIndex[human::kHips] = -1;
    EXPECT_FALSE(AvatarIsHuman(noHips));
}

// The avatar has 6 nodes and its human 4. A case breaks one field of a fresh avatar, so a refusal
// can be traced to that field.
TEST(AvatarConstantTest, TheChecksRefuseIndicesOutsideWhatTheyIndex)
{
    struct Case
    {
        const char* name;
        void (*damage)(AvatarConstant&);
    };
    // Several cases use the first index past the end: 4 for human nodes, 6 for avatar nodes. The
    // parent 3 is inside the skeleton but comes after its child, node 1. Collider 0 is refused
    // because the avatar has no colliders.
    const Case cases[] = {
        {"none", [](AvatarConstant&) {}},
        {"parent", [](AvatarConstant& a) { a.m_AvatarSkeleton->m_Node[1].m_ParentId = 3; }},
        {"axes", [](AvatarConstant& a) { a.m_AvatarSkeleton->m_Node[1].m_AxesId = 0; }},
        {"human bone", [](AvatarConstant& a) { a.m_Human->m_HumanBoneIndex[3] = 4; }},
        {"collider", [](AvatarConstant& a) { a.m_Human->m_ColliderIndex[0] = 0; }},
        {"hand", [](AvatarConstant& a) { a.m_Human->m_RightHand->m_HandBoneIndex[2] = 9; }},
        {"node map", [](AvatarConstant& a) { a.m_HumanSkeletonIndexArray[1] = 6; }},
        {"reverse map", [](AvatarConstant& a) { a.m_HumanSkeletonReverseIndexArray[5] = 4; }},
        {"root motion bone", [](AvatarConstant& a) { a.m_RootMotionBoneIndex = 6; }},
    };
    // The damage goes through a write and a read first. The read must still produce an avatar;
    // refusing it is left to the checks.
    for (const Case& c : cases)
    {
        AvatarHolder source;
        source.constant = animassettest::MakeAvatar(source.blob, 6, 4);
        c.damage(*source.constant);
        AvatarHolder back;
        transfertest::Read(back, transfertest::Write(source));
        ASSERT_NE(back.constant, nullptr);
        // The undamaged case must pass, or the refusals of the others would prove nothing.
        EXPECT_EQ(ValidateAvatarConstant(*back.constant, back.blob), std::string(c.name) == "none") << c.name;
    }
}
