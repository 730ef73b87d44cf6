/*
 * Tests the stored form of controller data and the checks made on it. Records are built by hand or
 * through MakeController, written to bytes and read into fresh records. Between the two steps some
 * tests alter the bytes, or the type tree that describes them, to imitate older or mismatched
 * data. The last test damages one field at a time and expects validation to refuse what comes back
 * from the round trip.
 */
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Tests/Runtime/cobrel/AnimatorAssetTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

using namespace cobrel;
using namespace cobrel::animation;
using namespace cobrel::statemachine;

namespace
{
using animassettest::ControllerHolder;

// A controller blob held the way the asset holds one: its size, then the tree.

template <class T>
std::vector<uint8_t> WriteRecord(T& record)
{
    return transfertest::WriteWith([&](auto& write) { SerializeTraits<T>::Transfer(record, write); });
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    // Copying avoids an unaligned read, as an offset into a byte vector need not be aligned for a
    // word. The caller keeps at + 4 within the vector.
    uint32_t value;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}

void StoreAsVersion(TypeTree& tree, const char* type, int version)
{
    // Each node of the type gets the version. Only the description changes, so the reader treats
    // bytes written in the current layout as data of that version.
    for (size_t i = 0; i < tree.GetNodes().size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        if (std::strcmp(node.Type(), type) == 0)
            tree.GetNodeMutable(node).m_Version = int16_t(version);
    }
}

void Rename(TypeTree& tree, const char* from, const char* to)
{
    for (size_t i = 0; i < tree.GetNodes().size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        if (std::strcmp(node.Name(), from) == 0)
            tree.AssignNameString(node, to);
    }
}
}  // namespace

TEST(ControllerConstantTest, NewRecordsHoldTheirDefaults)
{
    const TransitionConstant transition;
    EXPECT_EQ(transition.m_ExitTime, 0.9f);
    EXPECT_FALSE(transition.m_HasExitTime);
    EXPECT_TRUE(transition.m_OrderedInterruption);
    EXPECT_FALSE(transition.m_CanTransitionToSelf);
    const StateConstant state;
    EXPECT_EQ(state.m_Speed, 1.0f);
    EXPECT_TRUE(state.m_IKOnFeet && state.m_WriteDefaultValues);
    EXPECT_EQ(ConditionConstant().m_ConditionMode, 1u);
    EXPECT_TRUE(LayerConstant().m_IKPass);
    const BlendTreeNodeConstant node;
    // The AND of the three IDs is all ones only if each of them is, so one comparison covers all
    // three.
    EXPECT_EQ(node.m_BlendEventID & node.m_BlendEventYID & node.m_ClipID, 0xFFFFFFFFu);
    EXPECT_EQ(ValueConstant().m_Type, 10u);
}

TEST(ControllerConstantTest, AnEmptyControllerTakesThirtySixBytes)
{
    // Nine counts of 4 bytes make the 36. The value layout and default values are null pointers
    // here, yet their counts are still written, as 0.
    ControllerConstant empty;
    const std::vector<uint8_t> bytes = WriteRecord(empty);
    // Layer and machine counts, the value layout's count, six value counts.
    EXPECT_EQ(bytes.size(), 36u);
    EXPECT_EQ(bytes, std::vector<uint8_t>(36, 0));
}

TEST(ControllerConstantTest, ThreeBoolsArePaddedBeforeTheIntegers)
{
    memory::ChainedAllocator blob;
    ValueArray values;
    values.m_BoolCount = 3;
    // The bool count fills bytes 0 to 3 and the bools 4 to 6. One byte of padding at 7 brings the
    // integer count to offset 8 and its value to 12.
    values.m_BoolValues = blob.ConstructArray<bool>(3, 4);
    values.m_BoolValues[0] = true;
    values.m_IntCount = 1;
    values.m_IntValues = animassettest::Values<int32_t>(blob, {-7});
    const std::vector<uint8_t> bytes = WriteRecord(values);
    EXPECT_EQ(Word(bytes, 0), 3u);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[7], 0);  // the padding
    EXPECT_EQ(Word(bytes, 8), 1u);
    EXPECT_EQ(int32_t(Word(bytes, 12)), -7);
}

TEST(ControllerConstantTest, AControllerReadsBackAsWrittenAndPassesItsChecks)
{
    ControllerHolder source;
    source.constant = animassettest::MakeController(source.blob);
    // The holder stores the size ahead of the tree, so it has to be measured before the write.
    source.size = ControllerConstantBlobSize(*source.constant);
    const std::vector<uint8_t> bytes = transfertest::Write(source);
    ControllerHolder back;
    transfertest::Read(back, bytes);
    ASSERT_NE(back.constant, nullptr);
    // Writing the copy again and comparing bytes covers the stored fields without naming each; the
    // two trees hold different pointers and cannot be compared directly.
    EXPECT_EQ(transfertest::Write(back), bytes);
    EXPECT_TRUE(ValidateControllerConstant(*back.constant, 2, back.blob));
    const StateConstant& run = *back.constant->m_StateMachineArray[0]->m_StateConstantArray[1];
    EXPECT_EQ(run.m_NameID, animassettest::Hash("Run"));
    EXPECT_EQ(run.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ClipID, 1u);
    // A layer stored without a mask reads back with an empty one.
    ASSERT_FALSE(back.constant->m_LayerArray[0]->m_SkeletonMask.IsNull());
    EXPECT_EQ(back.constant->m_LayerArray[0]->m_SkeletonMask->m_Count, 0u);
}

TEST(ControllerConstantTest, TheLayerBlendingModeIsMatchedByItsStoredNameOnly)
{
    memory::ChainedAllocator blob;
    LayerConstant layer;
    layer.m_LayerBlendingMode = kLayerBlendingAdditive;
    TypeTree tree;
    GenerateTypeTree(layer, tree, 0);
    bool found = false;
    for (TypeTreeIterator child = tree.Root().Children(); child; child = child.Next())
        found = found || std::string(child.Name()) == "(int&)m_LayerBlendingMode";
    EXPECT_TRUE(found);
    for (const char* name : {"(int&)m_LayerBlendingMode", "m_LayerBlendingMode"})
    {
        LayerConstant back;
        back.m_SkeletonMask = blob.Construct<skeleton::SkeletonMask>(4);
        // The first pass leaves the stored name alone and reads back 1, additive. The second
        // renames the stored field to the plain member name, which the reader does not match, so
        // the field keeps its default of 0.
        transfertest::SafeReadThroughTree(layer, back, [&](TypeTree& t) {
            Rename(t, "(int&)m_LayerBlendingMode", name);
        });
        EXPECT_EQ(back.m_LayerBlendingMode, std::string(name)[0] == '(' ? 1 : 0) << name;
    }
}

TEST(ControllerConstantTest, OldStatesAndNodesConvert)
{
    ControllerHolder source;
    source.constant = animassettest::MakeController(source.blob);
    StateConstant& idle = *source.constant->m_StateMachineArray[0]->m_StateConstantArray[0];
    idle.m_CycleOffset = 0.5f;
    BlendTreeNodeConstant& node = *idle.m_BlendTreeConstantArray[0]->m_NodeArray[0];
    node.m_Blend1dData = source.blob.Construct<Blend1dDataConstant>(4);
    node.m_Blend1dData->m_ChildCount = 2;
    node.m_Blend1dData->m_ChildThresholdArray = animassettest::Values<float>(source.blob, {0.0f, 2.0f});
    struct Case
    {
        int stateVersion;
        int nodeVersion;
        float cycleOffset;
    };
    // A first-version state must give back a cycle offset of 0 although 0.5 was written, while
    // version 2 keeps the 0.5. The thresholds must survive with either node version.
    for (const Case& c : {Case{1, 1, 0.0f}, Case{2, 2, 0.5f}})
    {
        ControllerHolder back;
        transfertest::SafeReadThroughTree(source, back, [&](TypeTree& t) {
            StoreAsVersion(t, "StateConstant", c.stateVersion);
            StoreAsVersion(t, "BlendTreeNodeConstant", c.nodeVersion);
        });
        ASSERT_NE(back.constant, nullptr);
        const StateConstant& state = *back.constant->m_StateMachineArray[0]->m_StateConstantArray[0];
        EXPECT_EQ(state.m_CycleOffset, c.cycleOffset);
        const Blend1dDataConstant& thresholds = *state.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_Blend1dData;
        ASSERT_EQ(thresholds.m_ChildCount, 2u);
        EXPECT_EQ(thresholds.m_ChildThresholdArray[1], 2.0f);
        EXPECT_TRUE(thresholds.m_ThresholdsAscend);
    }
}

// A node of the first version stored its thresholds on itself.
struct FirstVersionNode
{
    std::vector<float> thresholds = {0.0f, 1.0f, 3.0f};
    // Sharing the real node's type name lets the reader take this record for one, and version 1
    // selects the conversion.
    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(thresholds, "m_ChildThresholdArray");
    }
};

// A node read the way a blob reads it: with the blob allocator installed.
struct NodeHolder
{
    memory::ChainedAllocator blob;
    BlendTreeNodeConstant node;
    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // The allocator is installed before the node is read, because the node's threshold data is
        // allocated during the read.
        transfer.SetUserData(&blob);
        SerializeTraits<BlendTreeNodeConstant>::Transfer(node, transfer);
    }
};

TEST(ControllerConstantTest, AFirstVersionNodeTakesItsThresholdsFromTheNode)
{
    FirstVersionNode source;
    NodeHolder holder;
    // The tree needs no edits, since FirstVersionNode already declares version 1 through
    // SetVersion.
    transfertest::SafeReadThroughTree(source, holder, [&](TypeTree&) {});
    const BlendTreeNodeConstant& node = holder.node;
    ASSERT_FALSE(node.m_Blend1dData.IsNull());
    ASSERT_EQ(node.m_Blend1dData->m_ChildCount, 3u);
    EXPECT_EQ(node.m_Blend1dData->m_ChildThresholdArray[2], 3.0f);
}

TEST(ControllerConstantTest, ATreeIndexArrayAndLeafInfosOfDifferentLengthsAreCutToTheShorter)
{
    memory::ChainedAllocator blob;
    StateConstant state;
    // In memory one count covers the indices and the leaf infos, but each array is stored with a
    // count of its own, so the bytes can be made to disagree.
    state.m_BlendTreeCount = 3;
    state.m_BlendTreeConstantIndexArray = animassettest::Values<int32_t>(blob, {0, -1, 0});
    state.m_LeafInfoArray = blob.ConstructArray<LeafInfoConstant>(3, 4);
    std::vector<uint8_t> bytes = WriteRecord(state);
    // Transitions (count 0), the indices (count, three), then the leaf infos'
    // count: two stored, the third leaf (two words) dropped.
    const size_t leafCount = 4 + 4 + 12;
    // Confirms the offset, 4 + 4 + 12 = 20, before the bytes are patched; a changed field order
    // would stop the test here.
    ASSERT_EQ(Word(bytes, leafCount), 3u);
    const uint32_t two = 2;
    std::memcpy(&bytes[leafCount], &two, 4);
    // Removes the third leaf, bytes 40 to 47: the leaf infos start at 24 and take 8 bytes each.
    bytes.erase(bytes.begin() + leafCount + 4 + 2 * 8, bytes.begin() + leafCount + 4 + 3 * 8);
    StateConstant back;
    // The result is dropped on purpose: this takes away cuts counted earlier, so the 1 expected
    // below belongs to this read alone.
    TakeSharedCountCuts();
    transfertest::ReadWith(bytes, [&](auto& read) {
        read.SetUserData(&blob);
        SerializeTraits<StateConstant>::Transfer(back, read);
    });
    EXPECT_EQ(back.m_BlendTreeCount, 2u);
    EXPECT_EQ(TakeSharedCountCuts(), 1u);
    EXPECT_EQ(back.m_Speed, 1.0f);  // the fields after the arrays read in place
}

// The blob the damage below allocates from.
memory::ChainedAllocator* gBlob = nullptr;

TEST(ControllerConstantTest, TheChecksRefuseIndicesOutsideWhatTheyIndex)
{
    struct Case
    {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, so the case that has to
        // allocate reaches the blob through gBlob.
        void (*damage)(ControllerConstant&);
    };
    const Case cases[] = {
        {"none", [](ControllerConstant&) {}},
        {"destination", [](ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_DestinationState = 2;
         }},
        {"selector destination", [](ControllerConstant& c) {
             // 30001 names selector 1, which is out of range for a machine with at most one
             // selector.
             c.m_StateMachineArray[0]->m_AnyStateTransitionConstantArray[0]->m_DestinationState = 30001;
         }},
        {"default state", [](ControllerConstant& c) { c.m_StateMachineArray[0]->m_DefaultState = 2; }},
        {"layer machine", [](ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineIndex = 1; }},
        {"motion set", [](ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineMotionSetIndex = 1; }},
        {"clip", [](ControllerConstant& c) {
             StateConstant& run = *c.m_StateMachineArray[0]->m_StateConstantArray[1];
             run.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ClipID = 2;
         }},
        {"tree index", [](ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_BlendTreeConstantIndexArray[0] = 1;
         }},
        {"parameter slot", [](ControllerConstant& c) { c.m_Values->m_ValueArray[0].m_Index = 1; }},
        {"child before parent", [](ControllerConstant& c) {
             BlendTreeNodeConstant& node =
                 *c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0];
             // Node 0 becomes its own child, which Tree refuses because 0 <= 0.
             node.m_ChildCount = 1;
             node.m_ChildIndices = animassettest::Values<uint32_t>(*gBlob, {0});
         }},
    };
    for (const Case& c : cases)
    {
        ControllerHolder source;
        gBlob = &source.blob;
        source.constant = animassettest::MakeController(source.blob);
        c.damage(*source.constant);
        ControllerHolder back;
        // The damaged controller is written and read back, so its arrays lie in back's blob and
        // the refusal comes from the index, not from a pointer outside the blob.
        transfertest::Read(back, transfertest::Write(source));
        ASSERT_NE(back.constant, nullptr);
        // Only the undamaged case may pass, which shows that the others are refused for their
        // damage.
        EXPECT_EQ(ValidateControllerConstant(*back.constant, 2, back.blob), std::string(c.name) == "none") << c.name;
    }
}
