/*
 * Tests that controllers and avatars survive a round trip through serialized data, that damaged
 * data is refused or mended on load, and that changes reach the objects using an asset. The
 * fixture produces assets through Make, which remembers them so that TearDown can destroy them.
 * Many tests build a source asset, send it through ReadBack in one or both byte orders, and then
 * inspect the copy or compare written bytes. Log lines are recorded during a test, so a test can
 * demand silence or exactly one error.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/cobrel/AnimatorAssetTestSupport.h"
#include "Tests/Runtime/cobrel/ControllerStepSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
// An object that uses assets: it counts the changes it is told of.
class AssetUser final : public Object
{
public:
    static constexpr int32_t kClassID = 299;
    using Super = Object;
    static void RegisterClass() { RegisterObjectClass<AssetUser>("AssetUser", false); }
    // Both kinds of asset change end in the same handler, so told counts controller and avatar
    // messages together.
    static void InitializeClass()
    {
        GameObject::RegisterMessageHandler(kClassID, kDidModifyAnimatorController, &Heard, 0);
        GameObject::RegisterMessageHandler(kClassID, kDidModifyAvatar, &Heard, 0);
    }
    AssetUser(MemLabelId label, ObjectCreationMode mode) : Object(label, mode), node(this) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    // The cast holds because the handler is registered under kClassID alone, so the receivers are
    // AssetUser objects.
    static void Heard(Object* receiver, int, MessageData&) { ++static_cast<AssetUser*>(receiver)->told; }

    UserListNode node;
    int told = 0;
};

// The lambda runs during static initialization, so the class callbacks are on record before a test
// body produces an AssetUser. The bool exists only to give the call a variable to initialize.
const bool gAssetUserRegistered = [] {
    RegisterInitializeClassCallback(AssetUser::kClassID, &AssetUser::RegisterClass, &AssetUser::InitializeClass,
                                    nullptr, nullptr);
    return true;
}();

class AnimatorAssetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override
    {
        // Objects go in reverse order of creation. In the clip test this destroys the two users
        // before the controller whose user list they were added to.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroySingleObject(*it);
        // The handler stays in place until the objects are gone, so anything logged while they are
        // destroyed still goes to the recorder.
        SetLogEntryHandler(nullptr);
    }
    // Registers the new object and hands its destruction to TearDown; tests keep only the
    // reference. The static_cast is unchecked, so T::kClassID has to be the ID under which T
    // itself is registered.
    template <class T>
    T& Make(const char* name = "asset")
    {
        auto* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        object->SetName(name);
        m_Made.push_back(object);
        return *object;
    }
    // The graph is built with the controller's own blob allocator and then handed over together
    // with the size computed from the finished graph.
    AnimatorController& MakeController(const char* name = "controller")
    {
        AnimatorController& controller = Make<AnimatorController>(name);
        cobrel::animation::ControllerConstant* constant = animassettest::MakeController(controller.GetBlobAllocator());
        controller.SetController(constant, cobrel::animation::ControllerConstantBlobSize(*constant));
        return controller;
    }
    // With humanNodes 0 the avatar is generic and IsHuman reports false; the tests pass 3 or 4 to
    // get a human one.
    Avatar& MakeAvatar(uint32_t nodes, uint32_t humanNodes, const char* name = "avatar")
    {
        Avatar& avatar = Make<Avatar>(name);
        cobrel::animation::AvatarConstant* constant =
            animassettest::MakeAvatar(avatar.GetBlobAllocator(), nodes, humanNodes);
        avatar.SetAvatar(constant, cobrel::animation::AvatarConstantBlobSize(*constant));
        return avatar;
    }
    // Writes the object and reads it into a new one, in the file's byte
    // order or the other one.
    template <class T>
    T& ReadBack(T& source, bool swapped, const char* name = "back")
    {
        std::vector<uint8_t> bytes = transfertest::WriteVirtual(source);
        T& back = Make<T>(name);
        if (!swapped)
        {
            transfertest::ReadVirtual(back, bytes);
            return back;
        }
        // The type tree of the source tells the swapper where each value begins and how wide it
        // is. The bytes are swapped in place and then read with the swapping reader, so the two
        // swaps must cancel out. The check is an EXPECT because ASSERT would return without a
        // value, which a function returning a reference cannot do.
        TypeTree tree(kMemTypeTree);
        GenerateTypeTree(static_cast<Object&>(source), tree, 0);
        EXPECT_TRUE(SwapObjectBytesByTypeTree(tree, bytes.data(), bytes.size()));
        ReadStreamedFromMemory<true>(bytes.data(), bytes.size(),
                                     [&](auto& read) { back.VirtualRedirectTransfer(read); });
        return back;
    }
    std::vector<Object*> m_Made;
};

// The behaviour lists of a controller of version 4.
struct OldBehaviourInfo
{
    StateBehaviourReference m_Behaviour;
    static const char* GetTypeString() { return "StateMachineBehaviourInfo"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Behaviour, "m_Behaviour");
    }
};
struct OldController
{
    std::vector<StateBehaviourReference> behaviours;
    std::vector<OldBehaviourInfo> old;
    // The struct goes by the asset's type name and field names, so a tree made from it can be read
    // into an AnimatorController.
    static const char* GetTypeString() { return "AnimatorController"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(behaviours, "m_StateMachineBehaviours");
        transfer.Transfer(old, "m_Behaviours");
    }
};
}  // namespace

TEST_F(AnimatorAssetTest, AControllerReadsBackAlikeInBothByteOrders)
{
    AnimatorController& controller = MakeController();
    controller.GetTOS() = {{animassettest::Hash("Idle"), "Idle"}, {animassettest::Hash("Run"), "Run"}};
    controller.GetAnimationClipList().resize(2);
    for (bool swapped : {false, true})
    {
        AnimatorController& back = ReadBack(controller, swapped);
        ASSERT_NE(back.GetAsset(), nullptr) << swapped;
        // Comparing written bytes covers all serialized fields without naming them. Both sides are
        // written afresh in the same byte order, so the comparison also holds for the copy that
        // was read swapped.
        EXPECT_EQ(transfertest::WriteVirtual(back), transfertest::WriteVirtual(controller));
        EXPECT_EQ(back.StringFromID(animassettest::Hash("Run")), "Run");
        // An identifier without a name gives an empty string.
        EXPECT_EQ(back.StringFromID(12345), "");
        const cobrel::animation::LayerConstant& layer = *back.GetAsset()->m_LayerArray[0];
        EXPECT_TRUE(layer.m_IKPass);
    }
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(AnimatorAssetTest, ALoadedControllerPlaysAFrameOfItsStateMachine)
{
    // The two speeds lie on either side of the transition's threshold of 0.5: 0.25 has to stay in
    // Idle, while 0.75 has to start the transition.
    for (const float speed : {0.25f, 0.75f})
    {
        AnimatorController& controller = MakeController();
        controller.GetControllerForWriting()->m_DefaultValues->m_FloatValues[0] = speed;
        controller.GetAnimationClipList().resize(2);
        AnimatorController& back = ReadBack(controller, true);
        ASSERT_NE(back.GetAsset(), nullptr);
        const controllerstep::MachineStep step = controllerstep::StepStateMachine(*back.GetAsset(), 0, nullptr, 0.1f);
        // Idle plays its clip; above 0.5 the transition to Run starts.
        EXPECT_EQ(step.currentState, 0u) << speed;
        EXPECT_EQ(step.clips, 1u) << speed;
        EXPECT_EQ(step.inTransition, speed > 0.5f) << speed;
        // Even while the transition runs, state 0 is still the current one; Run shows up only as
        // the next state.
        if (speed > 0.5f)
        {
            EXPECT_EQ(step.nextState, 1u);
        }
    }
}

TEST_F(AnimatorAssetTest, TheSwappingReaderSwapsTheTwoWordsOfTheBodyMaskApart)
{
    AnimatorController& controller = MakeController();
    cobrel::animation::LayerConstant& layer = *controller.GetControllerForWriting()->m_LayerArray[0];
    // Eight different bytes expose a mix-up of the words. If one side reversed the pair as a
    // single 8-byte value and the other word by word, word0 would come back as 0x05060708.
    layer.m_BodyMask.word0 = 0x01020304u;
    layer.m_BodyMask.word1 = 0x05060708u;
    // The fixture's graph has the IK pass switched on, so reading false here shows that the value
    // came through the data.
    layer.m_IKPass = false;
    layer.m_SyncedLayerAffectsTiming = true;
    controller.GetAnimationClipList().resize(2);
    AnimatorController& back = ReadBack(controller, true);
    ASSERT_NE(back.GetAsset(), nullptr);
    const cobrel::animation::LayerConstant& read = *back.GetAsset()->m_LayerArray[0];
    EXPECT_EQ(read.m_BodyMask.word0, 0x01020304u);
    EXPECT_EQ(read.m_BodyMask.word1, 0x05060708u);
    EXPECT_FALSE(read.m_IKPass);
    EXPECT_TRUE(read.m_SyncedLayerAffectsTiming);
}

TEST_F(AnimatorAssetTest, OfTwoNamesForOneIdentifierTheFirstIsKept)
{
    AnimatorController& controller = Make<AnimatorController>();
    controller.GetTOS() = {{1, "first"}, {2, "second"}};
    std::vector<uint8_t> bytes = transfertest::WriteVirtual(controller);
    // The second pair's key, followed by the length of "second".
    const uint8_t pattern[] = {2, 0, 0, 0, 6, 0, 0, 0};
    // The numbers are stored low byte first, so the match begins at the low byte of key 2.
    // Overwriting that byte with 1 gives the data two pairs with key 1, which the map itself could
    // not hold.
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, bytes.end());
    *at = 1;
    AnimatorController& back = Make<AnimatorController>("back");
    transfertest::ReadVirtual(back, bytes);
    EXPECT_EQ(back.StringFromID(1), "first");
    // One entry is left: the second pair was read past and dropped.
    EXPECT_EQ(back.GetTOS().size(), 1u);
}

TEST_F(AnimatorAssetTest, AVersionFourControllerAppendsItsOldBehaviourList)
{
    OldController source;
    source.behaviours = {StateBehaviourReference::FromInstanceID(7)};
    source.old.resize(2);
    source.old[0].m_Behaviour.SetInstanceID(8);
    source.old[1].m_Behaviour.SetInstanceID(9);
    // The same data is labelled once as version 4 and once as version 5, so the label alone
    // decides whether the old list is used.
    for (int version : {4, 5})
    {
        AnimatorController& controller = Make<AnimatorController>();
        transfertest::SafeReadThroughTree(source, controller,
                                          [&](TypeTree& t) { animationtest::StoreRootAsVersion(t, version); });
        std::vector<int32_t> ids;
        for (const StateBehaviourReference& behaviour : controller.GetBehaviours())
            ids.push_back(behaviour.GetInstanceID());
        // The 7 comes from the current list, and 8 and 9 follow from the old one in their stored
        // order. Version 5 leaves the old list out although the data contains it.
        const std::vector<int32_t> expected = version == 4 ? std::vector<int32_t>{7, 8, 9} : std::vector<int32_t>{7};
        EXPECT_EQ(ids, expected) << version;
        // Data without a graph still leaves an empty one.
        ASSERT_NE(controller.GetAsset(), nullptr);
        EXPECT_EQ(controller.GetAsset()->m_LayerCount, 0u);
    }
}

TEST_F(AnimatorAssetTest, ADamagedGraphLogsOneErrorAndLoadsWithoutLayers)
{
    AnimatorController& controller = MakeController("broken");
    // The machine has two states, so a default state of 5 points outside its state array.
    controller.GetControllerForWriting()->m_StateMachineArray[0]->m_DefaultState = 5;
    controller.GetAnimationClipList().resize(2);
    AnimatorController& back = ReadBack(controller, false, "broken");
    ASSERT_EQ(testlog::Lines().size(), 1u);
    EXPECT_NE(testlog::Lines()[0].find("broken"), std::string::npos);
    ASSERT_NE(back.GetAsset(), nullptr);
    // A refused controller graph is replaced by an empty one, so GetAsset still returns a graph. A
    // refused avatar gives null instead.
    EXPECT_EQ(back.GetAsset()->m_LayerCount, 0u);
    EXPECT_EQ(back.GetAsset()->m_StateMachineCount, 0u);
}

TEST_F(AnimatorAssetTest, AChangedClipReachesEveryUserOfTheController)
{
    AnimatorController& controller = MakeController();
    AnimationClip& clip = Make<AnimationClip>("clip");
    // The second entry is empty on purpose: awaking the controller has to pass over it.
    controller.GetAnimationClipList() = {PPtr<AnimationClip>(&clip), PPtr<AnimationClip>()};
    controller.AwakeFromLoad(kDefaultAwakeFromLoad);
    AssetUser& first = Make<AssetUser>();
    AssetUser& second = Make<AssetUser>();
    // The users join only after the controller has awoken, so the counts below start from the
    // clip's change.
    controller.GetUserList().AddUser(first.node);
    controller.GetUserList().AddUser(second.node);
    clip.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
    // A second awake registers the clips again, not twice.
    controller.AwakeFromLoad(kDefaultAwakeFromLoad);
    clip.AwakeFromLoad(kDefaultAwakeFromLoad);
    // The two awakes add one message in all. A clip that held the controller twice would have
    // raised the count to 3.
    EXPECT_EQ(first.told, 2);
}

TEST_F(AnimatorAssetTest, AnAvatarReadsBackAlikeAndTellsWhetherItIsHuman)
{
    for (uint32_t humanNodes : {0u, 3u})
    {
        Avatar& avatar = MakeAvatar(5, humanNodes);
        avatar.GetTOS() = {{1000, "node0"}};
        for (bool swapped : {false, true})
        {
            Avatar& back = ReadBack(avatar, swapped);
            ASSERT_NE(back.GetAsset(), nullptr);
            EXPECT_EQ(back.IsHuman(), humanNodes != 0);
            EXPECT_EQ(transfertest::WriteVirtual(back), transfertest::WriteVirtual(avatar));
        }
    }
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(AnimatorAssetTest, ADamagedAvatarLogsOneErrorAndIsNotUsed)
{
    Avatar& avatar = MakeAvatar(5, 3, "broken");
    // Node 2 now claims node 4 as its parent, a node that comes after it in the array.
    avatar.GetAvatarForWriting()->m_AvatarSkeleton->m_Node[2].m_ParentId = 4;
    Avatar& back = ReadBack(avatar, false, "broken");
    ASSERT_EQ(testlog::Lines().size(), 1u);
    EXPECT_NE(testlog::Lines()[0].find("broken"), std::string::npos);
    EXPECT_EQ(back.GetAsset(), nullptr);
    EXPECT_FALSE(back.IsHuman());
}

TEST_F(AnimatorAssetTest, AnAvatarMendsANodeMapOfTheWrongLength)
{
    Avatar& avatar = MakeAvatar(6, 3);
    cobrel::animation::AvatarConstant& constant = *avatar.GetAvatarForWriting();
    // Human node 2 carries a name the avatar does not have.
    constant.m_Human->m_Skeleton->m_ID[2] = 77;
    // The human skeleton has 3 nodes, so a map of length 1 does not fit and has to be rebuilt from
    // the node names.
    constant.m_HumanSkeletonIndexCount = 1;
    Avatar& back = ReadBack(avatar, false);
    ASSERT_NE(back.GetAsset(), nullptr);
    const cobrel::animation::AvatarConstant& read = *back.GetAsset();
    ASSERT_EQ(read.m_HumanSkeletonIndexCount, 3u);
    // Node 1 is found again by its name, while the identifier 77 matches no avatar node and
    // becomes -1.
    EXPECT_EQ(read.m_HumanSkeletonIndexArray[1], 1);
    EXPECT_EQ(read.m_HumanSkeletonIndexArray[2], -1);
}

TEST_F(AnimatorAssetTest, AnAvatarTellsItsUsersWhenItAwakes)
{
    Avatar& avatar = MakeAvatar(2, 0);
    AssetUser& user = Make<AssetUser>();
    avatar.GetUserList().AddUser(user.node);
    avatar.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(user.told, 1);
}

// Writes the fuzz corpora of the controller and the avatar (both byte
// orders, both readers): a controller with two states, transitions, an
// entry selector and parameters, and a human and a generic avatar.
//   CONTROLLER_FUZZ_SEEDS=<folder> AVATAR_FUZZ_SEEDS=<folder> ludra_animation_tests
//     --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds
TEST_F(AnimatorAssetTest, DISABLED_WriteFuzzSeeds)
{
    const char* controllers = std::getenv("CONTROLLER_FUZZ_SEEDS");
    const char* avatars = std::getenv("AVATAR_FUZZ_SEEDS");
    ASSERT_NE(controllers, nullptr);
    ASSERT_NE(avatars, nullptr);
    // An ASSERT inside the lambda leaves only the lambda, so the seeds that follow are still
    // attempted.
    const auto write = [](Object& object, const std::string& name) {
        const std::vector<uint8_t> body = transfertest::WriteVirtual(object);
        TypeTree tree(kMemTypeTree);
        GenerateTypeTree(object, tree, 0);
        std::vector<uint8_t> swapped = body;
        ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
        // Bit 0 selects the byte order and bit 1 the reader. Flags 0 and 2 therefore carry the
        // same body, as do 1 and 3, and the flag is stored as the first byte of the seed.
        for (uint8_t flag : {0, 1, 2, 3})
        {
            std::vector<uint8_t> seed = {flag};
            const std::vector<uint8_t>& bytes = (flag & 1) == 0 ? body : swapped;
            seed.insert(seed.end(), bytes.begin(), bytes.end());
            FILE* file = std::fopen((name + "-" + std::to_string(flag)).c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(seed.data(), 1, seed.size(), file);
            std::fclose(file);
        }
    };
    AnimatorController& controller = MakeController("seed");
    controller.GetTOS() = {{animassettest::Hash("Idle"), "Idle"}, {animassettest::Hash("Run"), "Run"}};
    controller.GetAnimationClipList().resize(2);
    write(controller, std::string(controllers) + "/states");
    write(MakeAvatar(6, 4, "human"), std::string(avatars) + "/human");
    write(MakeAvatar(3, 0, "generic"), std::string(avatars) + "/generic");
}
