// A clip written by the content builder, loaded, and played through the
// animation runtime: a walk state's 1D tree on the locomotion controller of
// the tests, its clips sampled every frame for two seconds.
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/animation/MuscleChannels.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"
#include "Tests/Runtime/cobrel/ControllerTestSupport.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/AnimationDescription.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
using namespace cobrel;

// One streamed curve (the time since 0 until 1 s, then 1), one dense curve
// at 2 frames a second (0, 1, 4, 9) and one constant, over 1.5 s, looping.
const char kClip[] =
    "file clip\n"
    "object 1 AnimationClip\n"
    "set name walk\nset sampleRate 30\n"
    "set streamedCurves 1\nset streamedKey 0 0 0 0 1 0\nset streamedKey 1 0 0 0 0 1\nset streamedKey 9 0 0 0 0 1\n"
    "set dense 1 2 0 1 4 9\nset constant 7\nset stopTime 1.5\nset loopTime 1\n";

std::vector<uint8_t> ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty vector,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One row of expected results: the frame number, the state machine's current state and the three
// curve values after blending.
struct Frame
{
    int frame;
    uint32_t state;
    float values[3];  // the blended curves
};
}  // namespace

// Evaluates the state machine once per frame, then samples and mixes the clips by hand, so the
// expected values cover state timing, clip looping, curve sampling and blend weights together.
TEST(ClipPlaybackTest, ADescribedClipPlaysThroughAWalkTreeToItsGoldenValues)
{
    RegisterAnimationDescriptionSetters();
    persistenttest::TempFolder folder;
    std::istringstream description(kClip);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    // The bytes stay in a local variable so that they outlive the reading of the object from them.
    const std::vector<uint8_t> bytes = ReadFile(folder.Path("clip"));
    SerializedFile* file = SerializedFile::Create();
    ASSERT_TRUE(file->InitializeReadFromMemory("clip", bytes.data(), bytes.size(), 0));
    auto* clip =
        static_cast<AnimationClip*>(Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
    file->ReadObject(1, kCreateAndRegister, true, nullptr, nullptr, *clip);
    file->Release();
    const animation::ClipMuscleConstant* muscle = clip->GetRuntimeAsset();
    ASSERT_NE(muscle, nullptr);
    // One streamed, one dense and one constant curve; the arrays of three values below depend on
    // this count.
    ASSERT_EQ(animation::GetClipCurveCount(*muscle), 3u);

    // Every slot of the controller plays the clip.
    controllertest::BlobBuilder blob;
    controllertest::Locomotion locomotion(blob);
    CountingAllocator alloc;
    animation::AnimationSet* set =
        animation::CreateAnimationSet(locomotion.controller, controllertest::Locomotion::kClipCount, alloc);
    // With the same clip in every slot, the tree's mix cannot change the curve values as long as
    // its weights sum to 1. The constant curve shows this: it is 7 in every expected row.
    for (uint32_t i = 0; i < set->m_ClipCount; ++i)
        set->m_Clips[i].m_Clip = muscle;
    animation::AnimationSetMemory* setMemory = animation::CreateAnimationSetMemory(set, false, alloc);
    const statemachine::StateMachineConstant& machine = *locomotion.machine;
    statemachine::StateMachineMemory* memory = statemachine::CreateStateMachineMemory(machine, alloc);
    statemachine::StateMachineOutput* output = statemachine::CreateStateMachineOutput(machine, set->m_BlendCapacity, alloc);
    statemachine::StateMachineWorkspace* workspace =
        statemachine::CreateStateMachineWorkspace(machine, set->m_BlendCapacity, alloc);
    workspace->m_ValuesConstant = locomotion.parameters.layout;
    // The trigger array, the timing array and the request are locals that the workspace and the
    // input only point to, so they must live until the last evaluation.
    bool triggers[1] = {false};
    workspace->m_TriggerResetArray = triggers;
    workspace->m_TriggerResetCount = 1;
    statemachine::GotoStateRequest request;
    const float timing[1] = {1.0f};
    statemachine::StateMachineInput input;
    input.m_Values = locomotion.parameters.values;
    input.m_MotionSetTimingWeightArray = timing;
    input.m_GotoStateRequest = &request;
    input.m_DeltaTime = 1.0f / 30.0f;
    input.m_FirstEval = 1;

    // Idle until Speed passes 0.1 at frame 4, then the blend into Walk,
    // whose leaves all play the clip from its start; it loops after 1.5 s.
    const Frame golden[] = {
        {0, 0, {0.03333334f, 0.06666667f, 7.0f}}, {10, 0, {0.2777778f, 0.5555556f, 7.0f}},
        {20, 1, {0.5333334f, 1.2f, 7.0f}},        {30, 1, {0.8666667f, 3.2f, 7.0f}},
        {40, 1, {1.0f, 6.0f, 7.0f}},              {50, 1, {0.03333342f, 0.06666684f, 7.0f}},
        {59, 1, {0.3333342f, 0.6666684f, 7.0f}},
    };
    // Row 20 by hand: Walk is 16/30 s in, so the streamed curve gives 0.5333, and the dense curve
    // stands at sample 1.0667, between 1 and 4, which gives 1.2. Row 50 is 46/30 s in, which wraps
    // past 1.5 s to 0.0333. Row 10 lies inside the blend, where Idle at 11/30 s and Walk at 6/30 s
    // mix to 0.2778.
    size_t next = 0;
    for (int f = 0; f < 60; ++f)
    {
        // Frame 3 gives exactly the threshold of 0.1 and does not pass it; frame 4 gives 0.133 and
        // does.
        locomotion.parameters.values->m_FloatValues[0] = float(f) / 30.0f;  // Speed from 0 to 2
        statemachine::EvaluateStateMachine(machine, input, *output, *memory, *workspace, set);
        // Only frame 0 runs as a first evaluation; later frames continue from the state kept in
        // memory.
        input.m_FirstEval = 0;
        // The current and next states' clips, weighted by the blend.
        float blended[3] = {0.0f, 0.0f, 0.0f};
        const statemachine::StateOutputBlock* blocks[2] = {&output->m_Current, &output->m_Next};
        // The two weights sum to 1. At a blend factor of 0 the next state's clips are still
        // sampled but add nothing.
        const float blockWeights[2] = {1.0f - output->m_BlendFactor, output->m_BlendFactor};
        for (int b = 0; b < 2; ++b)
        {
            const statemachine::BlendNodeRecord& record = blocks[b]->m_BlendNodeArray[0];
            for (uint32_t k = 0; k < record.m_Count; ++k)
            {
                const uint32_t slot = record.m_ClipIndexArray[k];
                float normalized, cycle;
                // The clip's own cycle offset and the leaf's are added, and a negative speed is
                // passed on as a flag. The last two arguments receive results that the test does
                // not use.
                const animation::ClipInput clipInput{animation::ComputeClipTime(
                    blocks[b]->m_CurrentTime, muscle->m_StartTime, muscle->m_StopTime,
                    muscle->m_CycleOffset + record.m_CycleOffsetArray[k], muscle->m_LoopTime,
                    record.m_SpeedArray[k] < 0.0f, normalized, cycle)};
                // Each slot has its own sampling memory, but all share one output, so its values
                // must be added up before the next leaf overwrites them.
                animation::EvaluateClip(muscle->m_Clip.Get(), &clipInput, setMemory->m_ClipMemory[slot],
                                        setMemory->m_ClipOutput);
                for (int c = 0; c < 3; ++c)
                    blended[c] += setMemory->m_ClipOutput->m_Values[c] * record.m_WeightArray[k] * blockWeights[b];
            }
        }
        // The index only moves forward, so the expected rows must be listed in rising frame order.
        if (next < std::size(golden) && golden[next].frame == f)
        {
            SCOPED_TRACE(f);
            // The current index stays on the old state while a blend runs, which is why row 10
            // still expects state 0.
            EXPECT_EQ(memory->m_CurrentStateIndex, golden[next].state);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(blended[c], golden[next].values[c], 1e-5f) << "curve " << c;
            ++next;
        }
    }
    // Proves that every row was compared; a row that is out of order or beyond frame 59 would be
    // left over and fail here.
    EXPECT_EQ(next, std::size(golden));
    statemachine::DestroyStateMachineMemory(memory, alloc);
    statemachine::DestroyStateMachineOutput(output, alloc);
    statemachine::DestroyStateMachineWorkspace(workspace, alloc);
    animation::DestroyAnimationSetMemory(setMemory, alloc);
    animation::DestroyAnimationSet(set, alloc);
    // Everything made with the counting allocator must have been returned by now.
    EXPECT_TRUE(alloc.live.empty());
    // The clip goes last because the set's slots pointed at its muscle data.
    DestroySingleObject(clip);
}
