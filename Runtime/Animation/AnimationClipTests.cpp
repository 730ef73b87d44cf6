/*
 * Tests AnimationClip with Google Test: the range it reports, the events it fires, what it stores
 * and reads back, how older layouts are upgraded and how its references are remapped. A typical
 * test fills a clip from the fixture, turns it into bytes through the transfer helpers, reads
 * these into a second clip and compares the two. Fired events, log lines and modified clips go to
 * recorders that outlive a single test, so they are cleared before the step being measured. Clips
 * made through the fixture are destroyed when the test ends.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/generic/Keywords.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Animation/ClipTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
// Times of the events fired, as the installed call sees them (once per
// component: the objects here have only their transform).
std::vector<float>& Fired()
{
    // A function-local static is shared by the whole process, so times from one test or case stay
    // here until somebody clears them.
    static std::vector<float> times;
    return times;
}

// The list keeps the order of the calls, which lets a test check the direction of playback as well
// as the set of events.
void RecordEvent(AnimationEvent& event, Component&)
{
    Fired().push_back(event.time);
}

class AnimationClipTest : public ::testing::Test
{
protected:
    // The recorders are emptied before a test runs, because they may still hold what an earlier
    // test left.
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        Fired().clear();
        SetAnimationEventBehaviourCall(&RecordEvent);
    }
    void TearDown() override
    {
        // The event call is taken out before the objects go, while the log handler stays until
        // after the loop, so messages logged during destruction still reach the recorder.
        SetAnimationEventBehaviourCall(nullptr);
        for (Object* object : m_Made)
            DestroySingleObject(object);
        SetLogEntryHandler(nullptr);
    }
    // The returned reference stays valid until TearDown, which destroys the clip through m_Made. A
    // test must not destroy it itself, or it would be destroyed twice.
    AnimationClip& Make(const char* name = "clip")
    {
        auto* clip = static_cast<AnimationClip*>(
            Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
        clip->SetName(name);
        m_Made.push_back(clip);
        return *clip;
    }
    // Events are appended in the order given, without sorting and without waking the clip, so a
    // range the clip has already cached does not change.
    static void AddEvents(AnimationClip& clip, std::initializer_list<float> times)
    {
        for (float t : times)
        {
            AnimationEvent event;
            event.time = t;
            event.functionName = "OnStep";
            clip.GetEvents().push_back(event);
        }
    }
    static AnimationCurveQuat Rotation()
    {
        AnimationCurveQuat curve;
        curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
        // This is a unit quaternion, as 0.6 * 0.6 + 0.8 * 0.8 = 1. Its y of 0.6 is the value the
        // compression test looks for after a round trip.
        curve.AddKey(KeyframeTpl<Quaternionf>(0.5f, Quaternionf(0, 0.6f, 0, 0.8f)));
        return curve;
    }
    std::vector<Object*> m_Made;
};

// An older clip's stored layout: the fields a test needs, under the version
// the edit gives the tree.
struct OldClip
{
    std::string name = "old";
    // When false, the field is missing from the stored layout altogether, which is a different
    // case from a stored zero.
    bool withType = true;
    int32_t animationType = 1;
    std::vector<AnimationClip::FloatCurve> floatCurves;
    static const char* GetTypeString() { return "AnimationClip"; }
    // The calls run in stored order, and one body serves whichever transfer visits it, so a
    // description and the bytes made from the same object agree on the fields present.
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(name, "m_Name");
        if (withType)
            transfer.Transfer(animationType, "m_AnimationType");
        transfer.Transfer(floatCurves, "m_FloatCurves");
    }
};

}  // namespace

TEST_F(AnimationClipTest, RangeCoversCurvesObjectKeysAndEvents)
{
    AnimationClip& empty = Make();
    // A clip with no curves or events answers 0 to 1 rather than an empty range.
    EXPECT_EQ(empty.GetRange(), std::make_pair(0.0f, 1.0f));

    AnimationClip& clip = Make();
    // The last object key is held for one sample, so the rate matters: a key at 1.0 with 30
    // samples per second ends the range at 1 + 1/30, about 1.033.
    clip.SetSampleRate(30.0f);
    AnimationClip::PPtrCurve switches;
    switches.curve.resize(2);
    switches.curve[1].time = 1.0f;
    clip.GetPPtrCurves().push_back(switches);
    const std::pair<float, float> range = clip.GetRange();
    EXPECT_EQ(range.first, 0.0f);
    EXPECT_FLOAT_EQ(range.second, 1.0f + 1.0f / 30.0f);

    AnimationClip& withEvents = Make();
    AddEvents(withEvents, {-0.5f, 2.0f});
    // The rotation spans 0 to 0.5, inside the events' -0.5 to 2.0, so both ends of the expected
    // range come from the events.
    withEvents.GetRotationCurves().push_back({LudraStr("a"), Rotation()});
    EXPECT_EQ(withEvents.GetRange(), std::make_pair(-0.5f, 2.0f));
}

TEST_F(AnimationClipTest, EventsFireOverTheStepInItsDirection)
{
    AnimationClip& clip = Make();
    AddEvents(clip, {0.05f, 0.1f, 0.5f, 0.9f, 0.95f, 1.0f});
    // Firing needs a component as its source. This object has just a transform, found at index 0,
    // so an event is recorded once.
    GameObject& animated = CreateGameObject("animated", "Transform", nullptr);
    Component& source = animated.GetComponentAtIndex(0);
    struct Case
    {
        float from, to;
        bool firstFrame, reverse;
        std::vector<float> fired;
    };
    // A plain step leaves out its start and includes its end: 0.5 to 1.0 skips the event at 0.5
    // unless it is the first frame. A step whose end lies behind its start wraps: forward from 0.9
    // to 0.1 fires 0.95 and 1.0, then 0.05, but not the event at 0.1. Reverse steps mirror this,
    // with the events in falling order. A step of no length fires nothing, even on the first
    // frame.
    const Case cases[] = {
        {0.5f, 1.0f, false, false, {0.9f, 0.95f, 1.0f}},
        {0.5f, 1.0f, true, false, {0.5f, 0.9f, 0.95f, 1.0f}},
        {0.9f, 0.1f, false, false, {0.95f, 1.0f, 0.05f}},
        {1.0f, 0.5f, false, true, {0.95f, 0.9f, 0.5f}},
        {0.1f, 0.9f, false, true, {0.05f, 1.0f, 0.95f}},
        {0.5f, 0.5f, true, false, {}},
    };
    for (const Case& c : cases)
    {
        // Without this the times of the previous case would stand in front of this one's.
        Fired().clear();
        clip.FireAnimationEvents(c.from, c.to, source, nullptr, nullptr, c.firstFrame, c.reverse);
        EXPECT_EQ(Fired(), c.fired) << c.from << " -> " << c.to << (c.reverse ? " reverse" : "");
    }
    // Events on an inactive object are not dispatched.
    animated.SetSelfActive(false);
    // Clearing here keeps the check independent of whatever the last case in the table recorded.
    Fired().clear();
    clip.FireAnimationEvents(0.0f, 1.0f, source, nullptr, nullptr, false, false);
    EXPECT_TRUE(Fired().empty());
    // The game object did not come from Make, so TearDown does not know it and the test has to
    // destroy it.
    DestroyObjectHighLevel(&animated);
}

TEST_F(AnimationClipTest, ACompressedClipStoresNoPlainRotationsAndRebuildsThem)
{
    AnimationClip& clip = Make("c");
    // The flag decides which form the rotations are written in. The curve itself is still added as
    // a plain one below.
    clip.SetCompressed(true);
    clip.GetRotationCurves().push_back({LudraStr("Hips"), Rotation()});
    const std::vector<uint8_t> bytes = transfertest::WriteVirtual(clip);
    // Name "c" (4 + 1 + 3), the three flags (3 + 1), then the plain rotations' count.
    uint32_t plainCount = 99;
    // The variable starts at 99 so that the expected zero must come from the bytes.
    std::memcpy(&plainCount, &bytes[12], 4);
    EXPECT_EQ(plainCount, 0u);
    uint32_t compressedCount = 0;
    // An empty list takes just its 4-byte count, so the compressed rotations' count follows at 12
    // + 4 = 16.
    std::memcpy(&compressedCount, &bytes[16], 4);
    EXPECT_EQ(compressedCount, 1u);

    AnimationClip& back = Make("back");
    transfertest::ReadVirtual(back, bytes);
    ASSERT_EQ(back.GetRotationCurves().size(), 1u);
    EXPECT_EQ(back.GetRotationCurves()[0].path, LudraStr("Hips"));
    EXPECT_EQ(back.GetRotationCurves()[0].curve.GetKeyCount(), 2);
    // Compression loses some precision, hence the tolerance of 0.005 around 0.6, while the path
    // and the number of keys must match exactly.
    EXPECT_NEAR(back.GetRotationCurves()[0].curve.GetKey(1).value.y, 0.6f, 5e-3f);
    EXPECT_TRUE(back.IsCompressed());

    // A dependency scan leaves the compressed curves out altogether.
    const std::vector<uint8_t> scan = transfertest::WriteWith([&](auto& write) {
        write.SetFlags(kTransferDependencyScan);
        clip.VirtualRedirectTransfer(write);
    });
    uint32_t afterPlain = 0;
    // Offset 16 held the compressed count of 1 in the full write. Here the next list has moved up
    // to it, and that list is empty.
    std::memcpy(&afterPlain, &scan[16], 4);
    EXPECT_EQ(afterPlain, 0u);  // the position curves' count follows at once
    EXPECT_LT(scan.size(), bytes.size());
}

TEST_F(AnimationClipTest, OldClipsTakeLegacyFromTheirAnimationTypeAndRootCurveNames)
{
    struct Case
    {
        int version;
        bool withType;
        int32_t type;
        bool legacy;
    };
    // At version 5 a type of 1, or no type at all, makes the clip legacy, while 2 does not. At
    // version 6 the same 1 no longer has this effect.
    for (const Case& c : {Case{5, true, 2, false}, Case{5, false, 0, true}, Case{5, true, 1, true},
                          Case{6, true, 1, false}})
    {
        OldClip source;
        source.withType = c.withType;
        source.animationType = c.type;
        // A new clip for each case keeps a legacy flag set by an earlier case from showing up in
        // this one.
        AnimationClip& clip = Make();
        transfertest::SafeReadThroughTree(source, clip,
                                          [&](TypeTree& t) { animationtest::StoreRootAsVersion(t, c.version); });
        EXPECT_EQ(clip.IsLegacy(), c.legacy) << c.version << " " << c.withType << " " << c.type;
    }

    OldClip rooted;
    AnimationClip::FloatCurve motion;
    motion.classID = 95;
    motion.attribute = "MotionT.x";
    // The two curves differ in class alone, so a different result for them shows that the renaming
    // looks at the class as well as the attribute.
    rooted.floatCurves = {motion, motion};
    rooted.floatCurves[1].classID = 114;
    for (int version : {4, 5})
    {
        AnimationClip& clip = Make();
        transfertest::SafeReadThroughTree(rooted, clip,
                                          [&](TypeTree& t) { animationtest::StoreRootAsVersion(t, version); });
        ASSERT_EQ(clip.GetFloatCurves().size(), 2u);
        // The class 95 curve is renamed from MotionT.x to RootT.x at version 4 and kept at version
        // 5. The class 114 curve keeps its name in both.
        EXPECT_EQ(clip.GetFloatCurves()[0].attribute, LudraStr(version == 4 ? "RootT.x" : "MotionT.x"));
        EXPECT_EQ(clip.GetFloatCurves()[1].attribute, LudraStr("MotionT.x"));
    }
}

TEST_F(AnimationClipTest, OldFieldNamesReadAsTheirNewOnes)
{
    // The pairs give the old name first, but the lookup takes the current name before the stored
    // one, so the arguments below are in the opposite order.
    for (const auto& [before, after] :
         {std::pair{"m_UseCompression", "m_Compressed"}, std::pair{"m_MuscleClipInfo", "m_AnimationClipSettings"}})
        EXPECT_TRUE(IsAllowedNameConversion(GetGlobalAllowNameConversions(), "AnimationClip", after, before)) << before;
}

TEST_F(AnimationClipTest, GenericBindingsTakeTwentyFourBytesEach)
{
    for (size_t n : {size_t(0), size_t(1), size_t(3)})
    {
        std::vector<LudraEngine::Animation::GenericBinding> bindings(n);
        const std::vector<uint8_t> bytes = transfertest::WriteWith([&](auto& write) {
            write.Transfer(bindings, "genericBindings");
        });
        // The list is a 4-byte count followed by 24 bytes a binding with no padding between: three
        // bindings make 4 + 72 = 76 bytes, and none leaves the 4 of the count.
        EXPECT_EQ(bytes.size(), 4 + 24 * n);
    }
}

TEST_F(AnimationClipTest, TheMuscleClipIsAnsweredOnlyWhenStoredAndSound)
{
    AnimationClip& fresh = Make();
    EXPECT_EQ(fresh.GetRuntimeAsset(), nullptr);
    // Written with size 0, it reads back as a default constant that is not answered.
    const std::vector<uint8_t> bytes = transfertest::WriteVirtual(fresh);
    AnimationClip& back = Make();
    transfertest::ReadVirtual(back, bytes);
    // The constant exists after reading, yet GetRuntimeAsset answers null because the stored size
    // is 0. Code that wants a playable clip has to ask for the runtime asset, not for this
    // pointer.
    EXPECT_NE(back.GetMuscleClipForWriting(), nullptr);
    EXPECT_EQ(back.GetMuscleClipSize(), 0u);
    EXPECT_EQ(back.GetRuntimeAsset(), nullptr);
    // With no runtime asset these queries fall back to 0 and false.
    EXPECT_EQ(back.GetAverageDuration(), 0.0f);
    EXPECT_FALSE(back.IsLooping());

    // A stored constant that reaches past its blob is refused with one
    // error naming the clip; the curves still load.
    AnimationClip& source = Make("damaged");
    // This curve has nothing to do with the muscle clip. It is here to show that refusing one part
    // does not lose the others.
    source.GetRotationCurves().push_back({LudraStr("Hips"), Rotation()});
    // The constant is built in the clip's own blob allocator, so the test does not free it.
    cobrel::memory::ChainedAllocator& blob = source.GetBlobAllocator();
    auto* constant = blob.Construct<cobrel::animation::ClipMuscleConstant>(16);
    constant->m_Clip = blob.Construct<cobrel::animation::Clip>(4);
    constant->m_StopTime = 2.0f;
    constant->m_IndexArray[0] = 0;  // a channel on a curve the clip does not have
    // The size has to be computed from the finished constant, since a size of 0 would mean that no
    // muscle clip is stored.
    source.SetMuscleClip(constant, cobrel::animation::ClipMuscleConstantBlobSize(*constant));
    AnimationClip& damaged = Make("damaged");
    // Lines logged while the clips were being set up must not count towards the single error
    // expected below.
    testlog::Clear();
    transfertest::ReadVirtual(damaged, transfertest::WriteVirtual(source));
    EXPECT_EQ(damaged.GetRuntimeAsset(), nullptr);
    int errors = 0;
    for (const std::string& line : testlog::Lines())
        errors += line.find("damaged muscle clip") != std::string::npos ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(damaged.GetRotationCurves().size(), 1u);

    // The clip still holds this same constant, so editing it in place is enough. With -1 instead
    // of 0 it is accepted, which shows that the index alone caused the refusal.
    constant->m_IndexArray[0] = -1;
    AnimationClip& sound = Make("sound");
    transfertest::ReadVirtual(sound, transfertest::WriteVirtual(source));
    ASSERT_NE(sound.GetRuntimeAsset(), nullptr);
    // The duration comes from the stop time of 2.0 set on the constant above.
    EXPECT_EQ(sound.GetAverageDuration(), 2.0f);
}

TEST_F(AnimationClipTest, AnOldBindingDescriptionBecomesGenericBindings)
{
    AnimationClip& source = Make();
    cobrel::memory::ChainedAllocator& blob = source.GetBlobAllocator();
    auto* constant = blob.Construct<cobrel::animation::ClipMuscleConstant>(16);
    auto* clip = blob.Construct<cobrel::animation::Clip>(4);
    constant->m_Clip = clip;
    auto* binding = blob.Construct<cobrel::ValueArrayConstant>(4);
    clip->m_Binding = binding;
    binding->m_Count = 8;
    binding->m_ValueArray = blob.ConstructArray<cobrel::ValueConstant>(8, 4);
    // A position covers three values and a rotation four, each marked by the kind of its first
    // value: entries 0 to 2 are one position, 3 to 6 one rotation, and 7 stands alone. Eight
    // values therefore become three bindings.
    const uint32_t kinds[8] = {cobrel::CRCKey(cobrel::ePositionX), 0, 0, cobrel::CRCKey(cobrel::eQuaternionX), 0, 0, 0,
                               1234};
    for (uint32_t i = 0; i < 8; ++i)
    {
        binding->m_ValueArray[i].m_TypeID = kinds[i];
        // The ids run from 50 to 57, so a binding's id tells which entry it was made from: the
        // position starts at 50, the rotation at 50 + 3 = 53.
        binding->m_ValueArray[i].m_ID = 50 + i;
    }
    clip->m_ConstantClip.curveCount = 0;
    source.SetMuscleClip(constant, cobrel::animation::ClipMuscleConstantBlobSize(*constant));
    AnimationClip& back = Make();
    // The tree is left as generated. The source was given no generic bindings, so those found
    // afterwards were made from the value array while reading.
    transfertest::SafeReadThroughTree(source, back, [](TypeTree&) {});
    const auto& bindings = back.GetBindingConstant().genericBindings;
    ASSERT_EQ(bindings.size(), 3u);
    EXPECT_EQ(bindings[0].path, 50u);
    EXPECT_EQ(bindings[0].attribute, 1u);
    EXPECT_EQ(bindings[0].classID, 4);
    EXPECT_EQ(bindings[1].path, 53u);
    EXPECT_EQ(bindings[1].attribute, 2u);
    // For the value of an unknown kind, the id 50 + 7 = 57 arrives as the attribute, not as the
    // path.
    EXPECT_EQ(bindings[2].attribute, 57u);
    EXPECT_EQ(bindings[2].classID, 95);
}

// The fuzz target's seeds (tools/fuzz/ClipFuzz.cpp): the flag byte 0 to 3
// (bit 1 the converting reader, bit 0 the other byte order), then a stored clip with every curve kind
// (rotations plain and compressed), events, bindings and a muscle clip of
// streamed frames, dense samples and constants, in each byte order.
//   CLIP_FUZZ_SEEDS=<folder> ludra_animation_tests
//     --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds
TEST_F(AnimationClipTest, DISABLED_WriteFuzzSeeds)
{
    const char* folder = std::getenv("CLIP_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    for (bool compressed : {false, true})
    {
        AnimationClip& clip = Make(compressed ? "compressed" : "plain");
        cliptest::FillEveryPart(clip);
        // This must come before the write and the type tree, so that both describe the same form
        // of the rotations.
        clip.SetCompressed(compressed);
        const std::vector<uint8_t> body = transfertest::WriteVirtual(clip);
        TypeTree tree(kMemTypeTree);
        GenerateTypeTree(static_cast<Object&>(clip), tree, 0);
        // Swapping works in place, so it is done on a copy and both byte orders stay available to
        // the loop below.
        std::vector<uint8_t> swapped = body;
        ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
        for (uint8_t flag : {0, 1, 2, 3})
        {
            std::vector<uint8_t> seed = {flag};
            // Bit 0 alone picks the bytes. Flags 0 and 2 carry the same body and differ in their
            // first byte, as do 1 and 3.
            const std::vector<uint8_t>& bytes = (flag & 1) == 0 ? body : swapped;
            seed.insert(seed.end(), bytes.begin(), bytes.end());
            const std::string name = std::string(folder) + "/" + (compressed ? "compressed-" : "plain-") +
                                     std::to_string(flag);
            // Opening for writing replaces an older seed of the same name but does not create the
            // folder, which must exist.
            FILE* file = std::fopen(name.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(seed.data(), 1, seed.size(), file);
            std::fclose(file);
        }
    }
}

// The same clip read back through the byte-swapping reader keeps every part.
TEST_F(AnimationClipTest, EveryPartReadsBackInTheOtherByteOrder)
{
    AnimationClip& clip = Make("every");
    cliptest::FillEveryPart(clip);
    const std::vector<uint8_t> body = transfertest::WriteVirtual(clip);
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(static_cast<Object&>(clip), tree, 0);
    std::vector<uint8_t> swapped = body;
    ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
    AnimationClip& back = Make("back");
    // The template argument selects the reader that swaps bytes, so it must be given the swapped
    // copy.
    ReadStreamedFromMemory<true>(swapped.data(), swapped.size(),
                                 [&](auto& read) { back.VirtualRedirectTransfer(read); });
    // Comparing the rewritten bytes covers the stored fields at once, including the name, which
    // reading must change from "back" to "every".
    EXPECT_EQ(transfertest::WriteVirtual(back), body);
    ASSERT_NE(back.GetRuntimeAsset(), nullptr);
    // A sample deep inside the muscle clip shows that the swap also reached the values in its
    // blob.
    EXPECT_EQ(back.GetRuntimeAsset()->m_Clip->m_DenseClip.m_SampleArray[3], 0.75f);
    EXPECT_EQ(back.GetRange(), clip.GetRange());
}

namespace
{
// Moves every reference it is shown by 1000 and counts them.
class ShiftingFunctor : public GenerateIDFunctor
{
public:
    // Zero is an empty reference and stays zero instead of becoming 1000, but it is still counted.
    int32_t GenerateInstanceID(int32_t id, uint32_t) override
    {
        ++seen;
        return id == 0 ? 0 : id + 1000;
    }
    int seen = 0;
};
}  // namespace

TEST_F(AnimationClipTest, RemappingVisitsTheReferencesOfCurvesBindingsAndEvents)
{
    AnimationClip& clip = Make();
    cliptest::FillEveryPart(clip);
    // Six references get ids of their own, 5 to 10, so a mix-up between them would show. The
    // sprite curve's first key and the second event keep what the filling gave them, which makes
    // up the eight visits counted below.
    clip.GetEvents()[0].objectReferenceParameter.SetInstanceID(5);
    clip.GetPPtrCurves()[0].curve[1].value.SetInstanceID(6);
    clip.GetBindingConstant().genericBindings[0].scriptInstanceID = 7;
    clip.GetBindingConstant().pptrCurveMapping.push_back(PPtr<Object>::FromInstanceID(8));
    clip.GetFloatCurves()[0].script.SetInstanceID(9);
    clip.GetPPtrCurves()[0].script.SetInstanceID(10);
    // The ids inside change, so the bytes cannot be compared later. Their total size must stay the
    // same.
    const std::vector<uint8_t> before = transfertest::WriteVirtual(clip);
    ShiftingFunctor functor;
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    clip.VirtualRedirectTransfer(remap);
    EXPECT_EQ(clip.GetEvents()[0].objectReferenceParameter.GetInstanceID(), 1005);
    EXPECT_EQ(clip.GetPPtrCurves()[0].curve[1].value.GetInstanceID(), 1006);
    EXPECT_EQ(clip.GetBindingConstant().genericBindings[0].scriptInstanceID, 1007);
    EXPECT_EQ(clip.GetBindingConstant().pptrCurveMapping[0].GetInstanceID(), 1008);
    EXPECT_EQ(clip.GetFloatCurves()[0].script.GetInstanceID(), 1009);
    EXPECT_EQ(clip.GetPPtrCurves()[0].script.GetInstanceID(), 1010);
    // Exactly these: the float curve's script, the sprite curve's two keys
    // and script, the binding's script, the mapping entry, the two events'.
    EXPECT_EQ(functor.seen, 8);
    // Nothing but the references changed.
    EXPECT_EQ(transfertest::WriteVirtual(clip).size(), before.size());
    ASSERT_NE(clip.GetRuntimeAsset(), nullptr);
    EXPECT_EQ(clip.GetRuntimeAsset()->m_StopTime, 1.5f);
}

namespace
{
std::vector<AnimationClip*>& ModifiedClips()
{
    static std::vector<AnimationClip*> clips;
    return clips;
}

// The pointer may be null, which the clip's cleanup uses, so it is stored without being looked at.
void RecordModifiedClip(AnimationClip* clip, AnimationClip::StateList&)
{
    ModifiedClips().push_back(clip);
}
}  // namespace

TEST_F(AnimationClipTest, AwakingTellsTheLegacyComponentAndRecomputesTheRange)
{
    AnimationClip& clip = Make();
    ModifiedClips().clear();
    // The callback is shared by the whole process, so the previous one is kept and put back before
    // the first assertion that could leave the test early.
    const AnimationClip::DidModifyClipCallback previous = AnimationClip::GetDidModifyClipCallback();
    AnimationClip::SetDidModifyClipCallback(&RecordModifiedClip);
    // This first call also fills the cache. Without it the check after adding the events would not
    // show that the old range is kept.
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.0f));
    AddEvents(clip, {0.25f, 3.0f});
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.0f));  // cached until the clip awakes
    clip.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.25f, 3.0f));
    // Cleanup reports a null clip where awaking reported the clip itself, which gives the two
    // entries expected below.
    clip.MainThreadCleanup();
    AnimationClip::SetDidModifyClipCallback(previous);
    EXPECT_EQ(ModifiedClips(), (std::vector<AnimationClip*>{&clip, nullptr}));
    // A clip lists itself as its one animation.
    const std::vector<PPtr<AnimationClip>> clips = clip.GetAnimationClips();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].GetInstanceID(), clip.GetInstanceID());
}
