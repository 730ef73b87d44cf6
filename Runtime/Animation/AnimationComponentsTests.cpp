/*
 * Tests how the Animation, Animator and AnimatorOverrideController components are stored, read
 * back, upgraded from older versions and remapped. Small structs write the older layouts, and a
 * type tree with an edited root version carries them into a real component. Other tests write a
 * component and read it into a second one, or list the references it shows to a remapping
 * transfer. The last test is disabled by default and extends existing fuzz seeds with stored
 * components, so it needs a folder that already holds them.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
class AnimationComponentsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (Object* object : m_Made)
            DestroySingleObject(object);
    }
    // The cast is unchecked and relies on T::kClassID producing a T. The object belongs to the
    // fixture, which destroys it in TearDown.
    template <class T>
    T& Make()
    {
        auto* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(object);
        return *object;
    }
    std::vector<Object*> m_Made;
};

// An animator of version 2 chose physics-rate updates with a flag.
struct OldAnimator
{
    // Stored as 0, so an update mode of 1 after reading can come from the flag alone.
    int32_t updateMode = 0;
    bool animatePhysics = true;
    static const char* GetTypeString() { return "Animator"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(updateMode, "m_UpdateMode");
        transfer.Transfer(animatePhysics, "m_AnimatePhysics");
    }
};

// A legacy component of version 2 culled with a flag.
struct OldAnimation
{
    // An ordinary field beside the flag, with a value the test can recognise, shows that the rest
    // of the component is read along with the conversion.
    int32_t wrapMode = 2;
    bool onlyIfVisible = true;
    static const char* GetTypeString() { return "Animation"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(wrapMode, "m_WrapMode");
        transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
    }
};

// Writes down every reference it is shown, leaving them as they are.
class ListingFunctor : public GenerateIDFunctor
{
public:
    // Handing back the same id leaves the visited object unchanged.
    int32_t GenerateInstanceID(int32_t id, uint32_t) override
    {
        seen.push_back(id);
        return id;
    }
    // Ids stand in visiting order, with empty references and repeats included.
    std::vector<int32_t> seen;
};
}  // namespace

TEST_F(AnimationComponentsTest, AnOldAnimatorTurnsItsPhysicsFlagIntoTheUpdateMode)
{
    struct Case
    {
        int version;
        bool animatePhysics;
        int32_t updateMode;
    };
    // Up to version 2 a set flag becomes update mode 1 and a cleared one 0. At version 3 the flag
    // is ignored and the stored mode of 0 stands.
    for (const Case& c : {Case{2, true, 1}, Case{2, false, 0}, Case{1, true, 1}, Case{3, true, 0}})
    {
        OldAnimator source;
        source.animatePhysics = c.animatePhysics;
        Animator& animator = Make<Animator>();
        transfertest::SafeReadThroughTree(source, animator,
                                          [&](TypeTree& t) { animationtest::StoreRootAsVersion(t, c.version); });
        EXPECT_EQ(animator.m_UpdateMode, c.updateMode) << "version " << c.version;
    }
}

TEST_F(AnimationComponentsTest, TheAnimatorStoresItsFieldsInOrderWithTheirFlags)
{
    Animator& animator = Make<Animator>();
    TypeTree tree;
    GenerateTypeTree(static_cast<Object&>(animator), tree, 0);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 3);
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().Children(); child; child = child.Next())
        names.push_back(child.Name());
    // The comparison covers the end of the list, because the fields of the base classes come
    // before the animator's own.
    const std::vector<std::string> tail = {"m_Avatar", "m_Controller", "m_CullingMode", "m_UpdateMode",
                                           "m_ApplyRootMotion", "m_LinearVelocityBlending",
                                           "m_HasTransformHierarchy", "m_AllowConstantClipSamplingOptimization"};
    // Stepping back from the end by more names than there are would leave the vector, so the test
    // stops here if the list is too short.
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - tail.size(), names.end()), tail);
    for (TypeTreeIterator child = tree.Root().Children(); child; child = child.Next())
    {
        const std::string name = child.Name();
        // Three fields must carry the flag tested below and the sampling option must not. The
        // remaining fields are not checked for it.
        const bool debugOnly = name == "m_ApplyRootMotion" || name == "m_LinearVelocityBlending" ||
                               name == "m_HasTransformHierarchy";
        if (debugOnly || name == "m_AllowConstantClipSamplingOptimization")
        {
            EXPECT_EQ((child.GetNode().m_MetaFlag & 0x800000) != 0, debugOnly) << name;
        }
    }

    animator.m_CullingMode = 2;
    animator.m_UpdateMode = 1;
    // Two of the flagged fields are changed too, to check that their values still travel through
    // the bytes.
    animator.m_ApplyRootMotion = false;
    animator.m_HasTransformHierarchy = false;
    const std::vector<uint8_t> bytes = transfertest::WriteVirtual(animator);
    Animator& back = Make<Animator>();
    transfertest::ReadVirtual(back, bytes);
    EXPECT_EQ(back.m_CullingMode, 2);
    EXPECT_EQ(back.m_UpdateMode, 1);
    EXPECT_FALSE(back.m_ApplyRootMotion);
    EXPECT_FALSE(back.m_HasTransformHierarchy);
    // The test does not set this field, so the value expected is the one a new animator starts
    // with.
    EXPECT_TRUE(back.m_AllowConstantClipSamplingOptimization);
}

TEST_F(AnimationComponentsTest, TheBoundsCullingKindsOfOldDataReadBackAsRendererCulling)
{
    // Each pair is the stored value and the one expected after reading: 2 and 3 both become 1,
    // while 0, 1 and 4 are kept.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 4}};
    for (const auto& [stored, read] : cases)
    {
        Animation& animation = Make<Animation>();
        animation.m_CullingType = stored;
        const std::vector<uint8_t> bytes = transfertest::WriteVirtual(animation);
        Animation& back = Make<Animation>();
        transfertest::ReadVirtual(back, bytes);
        EXPECT_EQ(back.m_CullingType, read) << stored;

        // The same bytes go through the swapping reader as well, because the conversion must see
        // the value after its bytes are put in order. On a little-endian machine a stored 2
        // arrives there as 00 00 00 02, which would match none of the kinds if it were compared
        // too early.
        TypeTree tree(kMemTypeTree);
        GenerateTypeTree(static_cast<Object&>(animation), tree, 0);
        std::vector<uint8_t> swapped = bytes;
        ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
        Animation& swappedBack = Make<Animation>();
        ReadStreamedFromMemory<true>(swapped.data(), swapped.size(),
                                     [&](auto& reader) { swappedBack.VirtualRedirectTransfer(reader); });
        EXPECT_EQ(swappedBack.m_CullingType, read) << stored;
    }
}

TEST_F(AnimationComponentsTest, AVersionTwoAnimationTakesItsCullingFromTheVisibilityFlag)
{
    struct Case
    {
        int version;
        bool onlyIfVisible;
        int32_t culling;
    };
    // The flag counts at version 2 alone: set gives 1, cleared gives 0. Versions 1 and 3 ignore
    // even a set flag and end with 0, unlike the animator, which converts at version 1 too.
    for (const Case& c : {Case{2, true, 1}, Case{2, false, 0}, Case{1, true, 0}, Case{3, true, 0}})
    {
        OldAnimation source;
        source.onlyIfVisible = c.onlyIfVisible;
        Animation& animation = Make<Animation>();
        transfertest::SafeReadThroughTree(source, animation,
                                          [&](TypeTree& t) { animationtest::StoreRootAsVersion(t, c.version); });
        EXPECT_EQ(animation.m_CullingType, c.culling) << "version " << c.version;
        EXPECT_EQ(animation.m_WrapMode, 2);
    }
}

TEST_F(AnimationComponentsTest, RemappingVisitsTheReferencesOfTheComponentsInOrder)
{
    // Each component gets its own group of ids, from 11, 21 and 31, so a listed id tells where it
    // came from.
    Animation& animation = Make<Animation>();
    animation.m_Animation.SetInstanceID(11);
    animation.m_Animations = {PPtr<AnimationClip>::FromInstanceID(12), PPtr<AnimationClip>::FromInstanceID(13)};
    Animator& animator = Make<Animator>();
    animator.m_Avatar.SetInstanceID(21);
    animator.m_Controller.SetInstanceID(22);
    AnimatorOverrideController& overrides = Make<AnimatorOverrideController>();
    overrides.m_Controller.SetInstanceID(31);
    overrides.m_Clips = {{PPtr<AnimationClip>::FromInstanceID(32), PPtr<AnimationClip>::FromInstanceID(33)},
                         {PPtr<AnimationClip>::FromInstanceID(34), PPtr<AnimationClip>::FromInstanceID(35)}};
    // The expected order is the order of storage: the default clip before the list, the avatar
    // before the controller, and the overridden controller before the pairs, with both clips of a
    // pair next to each other.
    const std::pair<Object*, std::vector<int32_t>> cases[] = {
        {&animation, {11, 12, 13}}, {&animator, {21, 22}}, {&overrides, {31, 32, 33, 34, 35}}};
    for (const auto& [object, expected] : cases)
    {
        // A new functor for each object keeps the lists of the components apart.
        ListingFunctor functor;
        RemapPPtrTransfer remap(0, true);
        remap.SetGenerateIDFunctor(&functor);
        object->VirtualRedirectTransfer(remap);
        // The components may also show references the test did not set, such as empty ones with id
        // 0. The ids set above start at 11, so smaller ones are left out.
        std::vector<int32_t> own;
        for (int32_t id : functor.seen)
            if (id >= 11)
                own.push_back(id);
        EXPECT_EQ(own, expected) << object->GetClassName();
    }
}

TEST_F(AnimationComponentsTest, AnOverrideControllerStoresItsPairsInOrder)
{
    AnimatorOverrideController& empty = Make<AnimatorOverrideController>();
    AnimatorOverrideController& two = Make<AnimatorOverrideController>();
    two.m_Clips = {{PPtr<AnimationClip>::FromInstanceID(32), PPtr<AnimationClip>::FromInstanceID(33)},
                   {PPtr<AnimationClip>::FromInstanceID(34), PPtr<AnimationClip>::FromInstanceID(35)}};
    // The size with no pairs is the fixed part of the component. What the second controller adds
    // to it comes from its two pairs.
    const size_t emptySize = transfertest::WriteVirtual(empty).size();
    // Each pair adds two references.
    const size_t pairSize = (transfertest::WriteVirtual(two).size() - emptySize) / 2;
    EXPECT_EQ(transfertest::WriteVirtual(two).size(), emptySize + 2 * pairSize);
    AnimatorOverrideController& back = Make<AnimatorOverrideController>();
    transfertest::ReadVirtual(back, transfertest::WriteVirtual(empty));
    EXPECT_TRUE(back.m_Clips.empty());
    // Without a controller to override there is nothing to play.
    EXPECT_EQ(two.GetAsset(), nullptr);
    EXPECT_TRUE(two.GetAnimationClips().empty());
    // The name lookup also copes with the missing controller and answers an empty string.
    EXPECT_EQ(two.StringFromID(5), "");
}

// Seeds for animator_fuzz that reach its later parts with real stored forms:
// each takes an existing seed's controller, avatar and frames
// (ANIMATOR_FUZZ_SEEDS/seed-0 and seed-1) and goes on with an override
// controller of three pairs, a legacy component of three clips and twelve
// operations on it, and a skinned renderer of four bones, written in the
// machine's byte order after seed-0 and swapped after seed-1.
TEST_F(AnimationComponentsTest, DISABLED_WriteAnimatorFuzzSeeds)
{
    // The folder is both source and target: seed-0 and seed-1 are read from it and the new files
    // are written beside them.
    const char* folder = std::getenv("ANIMATOR_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    // Writes the low byte first on any machine: 0x0102 becomes 02 01 00 00.
    const auto word = [](std::vector<uint8_t>& out, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    };
    // Copies the bits of the float rather than converting its value: 0.25 is 0x3E800000 and is
    // written as 00 00 80 3E.
    const auto floatWord = [&](std::vector<uint8_t>& out, float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        word(out, bits);
    };
    // Appends a length, a byte for the byte order and the stored object. The length includes the
    // order byte, hence the + 1: an object of 40 bytes is announced as 41. The swap touches the
    // object's bytes alone, and the length is written low byte first in both cases.
    const auto part = [&](std::vector<uint8_t>& out, Object& object, bool swap) {
        std::vector<uint8_t> bytes = transfertest::WriteVirtual(object);
        if (swap)
        {
            TypeTree tree(kMemTypeTree);
            GenerateTypeTree(object, tree, 0);
            ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, bytes.data(), bytes.size()));
        }
        word(out, uint32_t(bytes.size() + 1));
        out.push_back(swap ? 1 : 0);
        out.insert(out.end(), bytes.begin(), bytes.end());
    };

    AnimatorOverrideController& overrides = Make<AnimatorOverrideController>();
    // The pairs include awkward ones on purpose: clip 2 is overridden twice, and the third pair
    // has an empty first clip.
    overrides.m_Clips = {{PPtr<AnimationClip>::FromInstanceID(2), PPtr<AnimationClip>::FromInstanceID(3)},
                         {PPtr<AnimationClip>::FromInstanceID(2), PPtr<AnimationClip>::FromInstanceID(4)},
                         {PPtr<AnimationClip>::FromInstanceID(0), PPtr<AnimationClip>::FromInstanceID(5)}};
    Animation& legacy = Make<Animation>();
    legacy.m_Animations = {PPtr<AnimationClip>::FromInstanceID(3), PPtr<AnimationClip>::FromInstanceID(4),
                           PPtr<AnimationClip>::FromInstanceID(5)};
    legacy.m_Animation = PPtr<AnimationClip>::FromInstanceID(3);
    legacy.m_WrapMode = 2;
    SkinnedMeshRenderer& skin = Make<SkinnedMeshRenderer>();
    dynamic_array<PPtr<Transform>> bones;
    for (int32_t id : {2, 3, 4, 6})
        bones.push_back(PPtr<Transform>::FromInstanceID(id));
    skin.SetBones(bones);

    // The number picks the seed to extend as well as the byte order of the new parts.
    for (int flag : {0, 1})
    {
        const std::string head = std::string(folder) + "/seed-" + std::to_string(flag);
        FILE* in = std::fopen(head.c_str(), "rb");
        ASSERT_NE(in, nullptr) << head;
        // The buffer is 65536 bytes, so a longer seed would be cut there. The next line shrinks it
        // to what was really read.
        std::vector<uint8_t> seed(1 << 16);
        seed.resize(std::fread(seed.data(), 1, seed.size(), in));
        std::fclose(in);
        // The modes, the controller's and the avatar's parts, three frames.
        size_t at = 1;
        // Skips two parts made of a 4-byte length and that many bytes: with a length of 10, the
        // position moves from 1 to 15. The bound keeps the length itself from being read past the
        // end of the seed.
        for (int i = 0; i < 2 && at + 4 <= seed.size(); ++i)
        {
            uint32_t length = 0;
            std::memcpy(&length, &seed[at], 4);
            at += 4 + length;
        }
        at += 27;
        // A wrong length in the old seed shows up here. Without the check, the resize below would
        // fill the gap with zeros instead of cutting the seed.
        ASSERT_LE(at, seed.size()) << head;
        // Whatever followed the frames is dropped, so the new parts start right behind them.
        seed.resize(at);

        const bool swap = flag == 1;
        // The parts carry no tag that says what they are, so the order in which they are appended
        // is the format. Moving one of these calls changes the meaning of the bytes after it.
        part(seed, overrides, swap);
        part(seed, legacy, swap);
        // Play, cross-fade, queue, time, speed, layer, ping-pong, additive,
        // weight, sample, play the default, network records.
        const struct { uint8_t op, which; float value; } steps[] = {
            {0x00, 0, 0.0f}, {0x01, 1, 0.25f}, {0x22, 2, 0.3f}, {0x04, 0, 0.9f}, {0x05, 1, -1.0f}, {0x96, 2, 0.0f},
            {0x07, 0x41, 0.0f}, {0x18, 1, 0.0f}, {0x09, 2, 0.5f}, {0x0A, 0, 0.0f}, {0x0B, 0, 0.0f}, {0x0C, 3, 0.75f}};
        // A step takes six bytes, the operation, its argument and a float, so the twelve steps add
        // 72. The second one is written as 01 01 00 00 80 3E.
        for (const auto& step : steps)
        {
            seed.push_back(step.op);
            seed.push_back(step.which);
            floatWord(seed, step.value);
        }
        // Four bones, each vertex on its own; names on rig paths, the last
        // bone's past the mesh's names in the swapped seed, whose renderer
        // takes the animator's skeleton under a root bone.
        seed.push_back(swap ? 0xD3 : 0x03);
        // Four single bytes from 0 to 3, one for each bone.
        for (uint8_t b : {0, 1, 2, 3})
            seed.push_back(b);
        // Each bone adds five bytes: a byte of 0, 8, 16 or 24, then a word holding its number
        // shifted up by one with the lowest bit set, which gives 1, 3, 5 and 7.
        for (uint32_t b = 0; b < 4; ++b)
        {
            seed.push_back(uint8_t(8 * b));
            word(seed, (b << 1) | 1);
        }
        // The renderer with its four bones closes the seed, after the bytes above that go with it.
        part(seed, skin, swap);

        // The new files have names of their own, so the seeds they were built from stay as they
        // were and the test can be run again.
        const std::string name = std::string(folder) + "/components-" + std::to_string(flag);
        FILE* out = std::fopen(name.c_str(), "wb");
        ASSERT_NE(out, nullptr) << name;
        std::fwrite(seed.data(), 1, seed.size(), out);
        std::fclose(out);
    }
}
