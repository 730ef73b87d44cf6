// Small controller and avatar constants built in a blob allocator, for the
// tests of their stored forms, checks and assets.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/Serialize/Blobification/ChainedAllocator.h"
#include "Runtime/Utilities/CRC.h"

namespace animassettest
{
// A blob held the way its asset holds one: the size, then the tree, read
// into the holder's own chained allocator.
template <class T>
struct BlobNames;
// The trait gives TransferBlobSerialize the field names of the tree and its size, so that one
// holder template serves both blob types. The primary template is only declared, so transferring a
// holder of another type does not compile until it gets a specialization.
template <>
struct BlobNames<cobrel::animation::ControllerConstant>
{
    static constexpr const char* kRoot = "m_Controller";
    static constexpr const char* kSize = "m_ControllerSize";
};
template <>
struct BlobNames<cobrel::animation::AvatarConstant>
{
    static constexpr const char* kRoot = "m_Avatar";
    static constexpr const char* kSize = "m_AvatarSize";
};

template <class T>
struct BlobHolder
{
    // After a read the tree lives in this allocator, so constant must not be used once the holder
    // is gone.
    cobrel::memory::ChainedAllocator blob;
    T* constant = nullptr;
    uint32_t size = 0;

    static const char* GetTypeString() { return "BlobHolder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The user data slot carries the allocator to the blob transfer. The earlier pointer is
        // put back afterwards, so an enclosing transfer that uses the same slot finds its own
        // value again.
        void* previous = transfer.GetUserData();
        transfer.SetUserData(&blob);
        TransferBlobSerialize(constant, BlobNames<T>::kRoot, size, BlobNames<T>::kSize, transfer);
        transfer.SetUserData(previous);
    }
};
using ControllerHolder = BlobHolder<cobrel::animation::ControllerConstant>;
using AvatarHolder = BlobHolder<cobrel::animation::AvatarConstant>;

// Leaves the terminating zero out of the CRC. Equal text gives equal numbers, which is how a
// condition's m_EventID matches the parameter entry made from the same name.
inline uint32_t Hash(const char* text)
{
    return CRCDone(CRCFeed(CRCBegin(), text, std::char_traits<char>::length(text)));
}

template <class T>
OffsetPtr<T>* Records(cobrel::memory::Allocator& blob, uint32_t count)
{
    // The pointer array comes first, then one separate allocation per record. Callers can
    // therefore write through records[i] straight away, without constructing the elements
    // themselves.
    auto* records = blob.ConstructArray<OffsetPtr<T>>(count, 4);
    for (uint32_t i = 0; i < count; ++i)
        records[i] = blob.Construct<T>(alignof(T));
    return records;
}

template <class T>
T* Values(cobrel::memory::Allocator& blob, std::initializer_list<T> values)
{
    // Raises the alignment to at least 4: a one-byte type gets 4, a float keeps 4 and an
    // eight-byte aligned type keeps 8.
    T* array = blob.ConstructArray<T>(values.size(), alignof(T) < 4 ? 4 : alignof(T));
    std::copy(values.begin(), values.end(), array);
    return array;
}

// One layer on one machine of two states ("Idle", "Run"), each playing one
// clip through a one-leaf tree; Idle goes to Run when the float "Speed" is
// above 0.5, an any-state transition goes back to Idle on the trigger
// "Stop", and an entry selector leads to state 0. Parameters: Speed (float
// 0.25), Stop (trigger).
inline cobrel::animation::ControllerConstant* MakeController(cobrel::memory::Allocator& blob)
{
    using namespace cobrel;
    using namespace cobrel::statemachine;
    auto* controller = blob.Construct<animation::ControllerConstant>(4);
    controller->m_LayerCount = 1;
    controller->m_LayerArray = Records<animation::LayerConstant>(blob, 1);
    animation::LayerConstant& layer = *controller->m_LayerArray[0];
    layer.m_DefaultWeight = 1.0f;
    layer.m_SkeletonMask = blob.Construct<skeleton::SkeletonMask>(4);

    controller->m_StateMachineCount = 1;
    controller->m_StateMachineArray = Records<StateMachineConstant>(blob, 1);
    StateMachineConstant& machine = *controller->m_StateMachineArray[0];
    // One motion set, so each state below has one entry in its tree index array and one in its
    // leaf info array. A higher count here needs more entries in both.
    machine.m_MotionSetCount = 1;
    machine.m_StateConstantCount = 2;
    machine.m_StateConstantArray = Records<StateConstant>(blob, 2);
    const char* names[] = {"Idle", "Run"};
    for (uint32_t s = 0; s < 2; ++s)
    {
        StateConstant& state = *machine.m_StateConstantArray[s];
        // The name, path and full path IDs are all the same hash, so these states cannot show
        // which of the three a lookup used.
        state.m_NameID = Hash(names[s]);
        state.m_PathID = state.m_NameID;
        state.m_FullPathID = state.m_NameID;
        state.m_BlendTreeCount = 1;
        // Entry 0 is for motion set 0, and its value 0 is the index of the state's one tree in
        // m_BlendTreeConstantArray.
        state.m_BlendTreeConstantIndexArray = Values<int32_t>(blob, {0});
        state.m_LeafInfoArray = blob.ConstructArray<LeafInfoConstant>(1, 4);
        state.m_LeafInfoArray[0].m_IDCount = 1;
        state.m_LeafInfoArray[0].m_IDArray = Values<uint32_t>(blob, {s});
        // Each state has one leaf, so the offset equals the state number: Idle starts at 0 and Run
        // at 1, and their ranges do not overlap.
        state.m_LeafInfoArray[0].m_IndexOffset = s;
        state.m_BlendTreeConstantCount = 1;
        state.m_BlendTreeConstantArray = Records<animation::BlendTreeConstant>(blob, 1);
        animation::BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
        tree.m_NodeCount = 1;
        tree.m_NodeArray = Records<animation::BlendTreeNodeConstant>(blob, 1);
        // Must be the ID listed in m_IDArray above; both are s.
        tree.m_NodeArray[0]->m_ClipID = s;
        tree.m_NodeArray[0]->m_Duration = 1.0f;
    }
    StateConstant& idle = *machine.m_StateConstantArray[0];
    idle.m_TransitionConstantCount = 1;
    idle.m_TransitionConstantArray = Records<TransitionConstant>(blob, 1);
    TransitionConstant& toRun = *idle.m_TransitionConstantArray[0];
    toRun.m_DestinationState = 1;
    toRun.m_TransitionDuration = 0.25f;
    toRun.m_ConditionConstantCount = 1;
    toRun.m_ConditionConstantArray = Records<ConditionConstant>(blob, 1);
    toRun.m_ConditionConstantArray[0]->m_ConditionMode = kConditionModeGreater;
    toRun.m_ConditionConstantArray[0]->m_EventID = Hash("Speed");
    // The default Speed of 0.25 is below this, so the machine does not leave Idle on its default
    // values; a test has to raise Speed, for example to 1.
    toRun.m_ConditionConstantArray[0]->m_EventThreshold = 0.5f;

    machine.m_AnyStateTransitionConstantCount = 1;
    machine.m_AnyStateTransitionConstantArray = Records<TransitionConstant>(blob, 1);
    TransitionConstant& stop = *machine.m_AnyStateTransitionConstantArray[0];
    stop.m_DestinationState = 0;
    stop.m_ConditionConstantCount = 1;
    stop.m_ConditionConstantArray = Records<ConditionConstant>(blob, 1);
    // Only the parameter is named here; the mode and threshold keep their constructed values.
    stop.m_ConditionConstantArray[0]->m_EventID = Hash("Stop");

    machine.m_SelectorStateConstantCount = 1;
    machine.m_SelectorStateConstantArray = Records<SelectorStateConstant>(blob, 1);
    SelectorStateConstant& entry = *machine.m_SelectorStateConstantArray[0];
    entry.m_IsEntry = true;
    entry.m_TransitionConstantCount = 1;
    entry.m_TransitionConstantArray = Records<SelectorTransitionConstant>(blob, 1);
    // Destinations are indices into m_StateConstantArray, so 0 is Idle.
    entry.m_TransitionConstantArray[0]->m_Destination = 0;

    controller->m_Values = blob.Construct<ValueArrayConstant>(4);
    controller->m_Values->m_Count = 2;
    controller->m_Values->m_ValueArray = blob.ConstructArray<ValueConstant>(2, 4);
    // The last number is a slot in the value array of the entry's own type. Both entries use slot
    // 0 without a clash, because Speed is among the floats and Stop among the bools.
    controller->m_Values->m_ValueArray[0] = {Hash("Speed"), 0, kValueFloat, 0};
    controller->m_Values->m_ValueArray[1] = {Hash("Stop"), 0, kValueTrigger, 0};
    controller->m_DefaultValues = blob.Construct<ValueArray>(4);
    controller->m_DefaultValues->m_FloatCount = 1;
    controller->m_DefaultValues->m_FloatValues = Values<float>(blob, {0.25f});
    // The trigger has no array of its own; it takes one place in the bool values.
    controller->m_DefaultValues->m_BoolCount = 1;
    controller->m_DefaultValues->m_BoolValues = blob.ConstructArray<bool>(1, 4);
    return controller;
}

// A skeleton of count nodes in a chain (node i's parent i - 1), node i
// named "node<i>" by its hash.
inline cobrel::skeleton::Skeleton* MakeChain(cobrel::memory::Allocator& blob, uint32_t count, uint32_t firstName = 0)
{
    cobrel::skeleton::Skeleton* skeleton = cobrel::skeleton::CreateSkeleton(count, 0, blob);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Node 0 gets -1, meaning no parent, and each later node's parent comes before it: node 3
        // has parent 2.
        skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
        // The ID is a plain number: with firstName 0, node 2 gets 1002. A nonzero firstName shifts
        // the whole range, so two chains can carry different names.
        skeleton->m_ID[i] = 1000 + firstName + i;
    }
    return skeleton;
}

// A generic avatar of `nodes` chained nodes; with humanNodes above 0 a
// human whose skeleton repeats the first humanNodes avatar names (human
// node j is avatar node j), bone b on human node b % humanNodes.
inline cobrel::animation::AvatarConstant* MakeAvatar(cobrel::memory::Allocator& blob, uint32_t nodes,
                                                     uint32_t humanNodes = 0)
{
    using namespace cobrel;
    auto* avatar = blob.Construct<animation::AvatarConstant>(16);
    avatar->m_AvatarSkeleton = MakeChain(blob, nodes);
    // The poses are sized from the skeleton, so the skeleton has to be built first.
    avatar->m_AvatarSkeletonPose = skeleton::CreateSkeletonPose(*avatar->m_AvatarSkeleton, blob);
    avatar->m_DefaultPose = skeleton::CreateSkeletonPose(*avatar->m_AvatarSkeleton, blob);
    avatar->m_SkeletonNameIDCount = nodes;
    avatar->m_SkeletonNameIDArray = blob.ConstructArray<uint32_t>(nodes, 4);
    // Must repeat the IDs that MakeChain gave the avatar skeleton with its default firstName of 0;
    // change both together.
    for (uint32_t i = 0; i < nodes; ++i)
        avatar->m_SkeletonNameIDArray[i] = 1000 + i;
    // Made even when humanNodes is 0. The avatar then still has a human with a skeleton of no
    // nodes, a pose and two hands, but no index arrays.
    auto* human = blob.Construct<human::Human>(16);
    avatar->m_Human = human;
    human->m_Skeleton = MakeChain(blob, humanNodes);
    human->m_SkeletonPose = skeleton::CreateSkeletonPose(*human->m_Skeleton, blob);
    human->m_LeftHand = blob.Construct<hand::Hand>(4);
    human->m_RightHand = blob.Construct<hand::Hand>(4);
    // Also keeps the remainder below from dividing by zero.
    if (humanNodes != 0)
    {
        // The bones wrap around the human nodes: with 3 nodes, bones 0 to 4 land on nodes 0, 1, 2,
        // 0, 1. Several bones may therefore share a node.
        for (uint32_t b = 0; b < human::kLastBone; ++b)
            human->m_HumanBoneIndex[b] = int32_t(b % humanNodes);
        avatar->m_HumanSkeletonIndexCount = humanNodes;
        avatar->m_HumanSkeletonIndexArray = blob.ConstructArray<int32_t>(humanNodes, 4);
        avatar->m_HumanSkeletonReverseIndexCount = nodes;
        avatar->m_HumanSkeletonReverseIndexArray = blob.ConstructArray<int32_t>(nodes, 4);
        // Maps avatar nodes back to human nodes, with -1 where there is none: 5 nodes and 3 human
        // nodes give 0, 1, 2, -1, -1. humanNodes must not exceed nodes, or the forward array below
        // would name avatar nodes that do not exist.
        for (uint32_t i = 0; i < nodes; ++i)
            avatar->m_HumanSkeletonReverseIndexArray[i] = i < humanNodes ? int32_t(i) : -1;
        for (uint32_t j = 0; j < humanNodes; ++j)
            avatar->m_HumanSkeletonIndexArray[j] = int32_t(j);
    }
    // An empty skeleton with its pose rather than null, so the avatar has a root motion skeleton
    // of no nodes.
    avatar->m_RootMotionSkeleton = skeleton::CreateSkeleton(0, 0, blob);
    avatar->m_RootMotionSkeletonPose = skeleton::CreateSkeletonPose(*avatar->m_RootMotionSkeleton, blob);
    return avatar;
}
}  // namespace animassettest
