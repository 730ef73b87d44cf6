/*
 * Checks blend-tree weights, durations and clip counts on small trees assembled in a blob. Most
 * tests evaluate through TreeRun, which owns the output and scratch records, points the input at a
 * parameter set and turns the filled output into one weight per clip identifier. Between
 * evaluations a test only rewrites m_FloatValues, so one tree and one pair of records serve
 * several points. The threshold rule and the blend count are called directly, without an
 * evaluation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/BlendTree.h"
#include "Runtime/cobrel/animation/MotionOutput.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"
#include "Tests/Runtime/cobrel/ControllerTestSupport.h"
#include "Tests/Runtime/cobrel/MuscleClipTestSupport.h"

using namespace cobrel::animation;

TEST(BlendTreeRecordTest, NewRecordsHoldTheirDefaults)
{
    const BlendTreeNodeConstant node;
    EXPECT_EQ(node.m_BlendType, uint32_t(kSimple1D));
    EXPECT_EQ(node.m_BlendEventID, kNoParameter);
    EXPECT_EQ(node.m_BlendEventYID, kNoParameter);
    // A fresh node counts as a blend node until a clip identifier is set.
    EXPECT_EQ(node.m_ClipID, kNoClip);
    EXPECT_EQ(node.m_Duration, 0.0f);
    EXPECT_TRUE(node.m_Blend1dData.IsNull() && node.m_ChildIndices.IsNull());

    const BlendTreeNodeOutput output;
    // Unlike a fresh node, a fresh output entry names clip 0, a real identifier. It is not an end
    // mark, so the filled part ends only where kNoClip is written.
    EXPECT_EQ(output.m_ClipID, 0u);
    EXPECT_EQ(output.m_SpeedScale, 1.0f);

    const MotionOutput motion;
    EXPECT_EQ(motion.m_DeltaTime, 0.0f);
    EXPECT_EQ(motion.m_TargetX, math::xform());
    EXPECT_EQ(motion.m_PrevMotionX, math::xform());
    EXPECT_EQ(motion.m_PivotXZWeight, 0.0f);
    EXPECT_EQ(alignof(MotionOutput), 16u);
}

namespace
{
using controllertest::Parameters;

// Parameter identifiers that tie a node to the layout. The tests write values by position instead:
// m_FloatValues[0] belongs to the first parameter listed in Parameters, [1] to the second.
constexpr uint32_t kX = 101, kY = 102, kZ = 103;

// Holds what one tree needs for repeated evaluation. The tree is kept by reference and the
// parameters by pointer, so both must outlive the run. The workspace is sized by the tree's node
// count, as EvaluateBlendTree requires.
struct TreeRun
{
    TreeRun(const BlendTreeConstant& tree, const Parameters& parameters, uint32_t capacity = 8)
        : tree(tree), output(CreateBlendTreeOutput(capacity, alloc)),
          workspace(CreateBlendTreeWorkspace(tree.m_NodeCount, alloc))
    {
        input.m_ValuesConstant = parameters.layout;
        input.m_Values = parameters.values;
    }
    ~TreeRun()
    {
        DestroyBlendTreeOutput(output, alloc);
        DestroyBlendTreeWorkspace(workspace, alloc);
    }
    // The weight of each clip identifier, 0 when it does not play.
    std::vector<float> Weights(uint32_t clips, const AnimationSet* set = nullptr)
    {
        EvaluateBlendTree(tree, input, *output, *workspace, set, 0);
        // Clip identifiers index this vector unchecked, so clips must be greater than the largest
        // identifier in the tree.
        std::vector<float> weights(clips, 0.0f);
        // A full output has no kNoClip entry, so the capacity must bound the loop as well. Weights
        // are added up because several leaves may name the same clip.
        for (uint32_t i = 0; i < output->m_OutputCount && output->m_OutputArray[i].m_ClipID != kNoClip; ++i)
            weights[output->m_OutputArray[i].m_ClipID] += output->m_OutputArray[i].m_Weight;
        return weights;
    }
    // Declared before output and workspace: members are initialized in declaration order, and both
    // of those are allocated from it.
    CountingAllocator alloc;
    const BlendTreeConstant& tree;
    BlendTreeInput input;
    BlendTreeOutput* output;
    BlendTreeWorkspace* workspace;
};

void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    // A size mismatch leaves this helper before the loop could read past the shorter vector; the
    // calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " child " << i;
}
}  // namespace

TEST(BlendTreeTest, OneDimensionalNodesBlendNeighboursAndHoldTheirEnds)
{
    controllertest::BlobBuilder blob;
    controllertest::TreeBuilder builder(blob);
    // Children are node indices. The root is node 0, so the leaf of clip c is node c + 1.
    builder.Node1d(kX, {0.0f, 1.0f, 2.0f}, {1, 2, 3});
    for (uint32_t clip = 0; clip < 3; ++clip)
        builder.Leaf(clip);
    const BlendTreeConstant& tree = *builder.Build();
    Parameters parameters(blob, {Parameters::Float(kX, 0)});
    TreeRun run(tree, parameters);
    const struct
    {
        // At 1.5, between thresholds 1 and 2, the children get (2 - 1.5) / 1 and (1.5 - 1) / 1.
        // Values outside 0 to 2 act as the nearest end.
        float x;
        std::vector<float> weights;
    } cases[] = {{1.5f, {0.0f, 0.5f, 0.5f}}, {-3.0f, {1.0f, 0.0f, 0.0f}}, {7.0f, {0.0f, 0.0f, 1.0f}},
                 {0.25f, {0.75f, 0.25f, 0.0f}},
                 // A script's not-a-number: the rule's comparisons fail alike and
                 // only the last child keeps a weight that plays.
                 {NAN, {0.0f, 0.0f, 1.0f}}};
    for (const auto& c : cases)
    {
        parameters.values->m_FloatValues[0] = c.x;
        ExpectWeights(run.Weights(3), c.weights, "1D");
    }
    EXPECT_EQ(GetMaxBlendCount(tree), 2u);

    // A 2D node of the same three leaves blends all three.
    controllertest::TreeBuilder plane(blob);
    // This tree is only counted, not evaluated, so it does not matter that the parameter set has
    // no kY.
    plane.Node2d(kFreeformCartesian2D, kX, kY, {{0, 0}, {1, 0}, {0, 1}}, {1, 2, 3});
    for (uint32_t clip = 0; clip < 3; ++clip)
        plane.Leaf(clip);
    EXPECT_EQ(GetMaxBlendCount(*plane.Build()), 3u);
}

TEST(BlendTreeTest, OneDimensionalWeightsFollowTheRuleForAnyThresholds)
{
    // Ascending thresholds take the two children around x; any others go
    // child by child. Both must give each child's rule weight (a zero may
    // lose its sign).
    const struct
    {
        std::vector<float> thresholds;
        // The order is strict: the equal pair in 0, 1, 1, 2 breaks it, and so does a not-a-number.
        // A single threshold counts as ascending.
        bool ascend;
    } cases[] = {
        {{-1.0f, -0.5f, 0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 3.0f}, true},
        {{2.0f}, true},
        {{0.0f, 1.0f, 1.0f, 2.0f}, false},
        {{2.0f, 1.0f, 0.0f}, false},
        {{0.0f, 2.0f, 1.0f, 3.0f}, false},
        {{0.0f, NAN, 1.0f}, false},
    };
    // Covers both sides of the ranges, values exactly on a threshold, values between two, and
    // not-a-number.
    const float xs[] = {-7.0f, -1.0f, -0.75f, 0.0f, 0.1f, 0.25f, 0.9f, 1.0f, 1.2f, 2.0f, 2.5f, 3.0f, 9.0f, NAN};
    for (const auto& c : cases)
    {
        controllertest::BlobBuilder blob;
        controllertest::TreeBuilder builder(blob);
        std::vector<uint32_t> children(c.thresholds.size());
        for (uint32_t i = 0; i < children.size(); ++i)
            children[i] = i + 1;
        // The weights need only the node's threshold record, so the children named here are never
        // added and the tree is not built.
        const Blend1dDataConstant& data = *builder.Node1d(kX, c.thresholds, children)->m_Blend1dData;
        EXPECT_EQ(data.m_ThresholdsAscend, c.ascend) << c.thresholds.size() << " thresholds";
        const uint32_t n = data.m_ChildCount;
        const float* t = data.m_ChildThresholdArray.Get();
        for (float x : xs)
        {
            // Prefilled with -5 so that a child left unwritten cannot pass for one given weight 0.
            std::vector<float> weights(n, -5.0f);
            GetWeights1d(data, weights.data(), x);
            // The reference clamps to the first and last threshold in stored order, even when they
            // descend: for 2, 1, 0 and x = 1.2 the maximum is 2 and the minimum then 0.
            const float clamped = std::fmin(std::fmax(x, t[0]), t[n - 1]);
            for (uint32_t i = 0; i < n; ++i)
            {
                // std::fmax drops a not-a-number and would return the first threshold, so such an
                // x goes to the rule unclamped.
                const float rule = WeightForIndex(t, n, i, std::isnan(x) ? x : clamped);
                // The match must be exact, not near. Not-a-number never equals itself and needs
                // the second test.
                EXPECT_TRUE(weights[i] == rule || (std::isnan(weights[i]) && std::isnan(rule)))
                    << "x " << x << " child " << i << " of " << n << ": " << weights[i] << " against " << rule;
            }
        }
    }
}

TEST(BlendTreeTest, SimpleDirectionalNodesSpreadTheCentreWeight)
{
    controllertest::BlobBuilder blob;
    controllertest::TreeBuilder builder(blob);
    builder.Node2d(kSimpleDirectional2D, kX, kY, {{0, 1}, {1, 0}, {0, -1}, {-1, 0}}, {1, 2, 3, 4});
    for (uint32_t clip = 0; clip < 4; ++clip)
        builder.Leaf(clip);
    const BlendTreeConstant& tree = *builder.Build();
    Parameters parameters(blob, {Parameters::Float(kX, 0), Parameters::Float(kY, 1)});
    TreeRun run(tree, parameters);
    const struct
    {
        float x, y;
        // What the two neighbouring children leave of 1 is split evenly among all four. At (0.2,
        // 0.6) they take 0.2 and 0.6, and the remaining 0.2 adds 0.05 to each: 0.65, 0.25, 0.05,
        // 0.05. At (0.4, 0.6) nothing is left to spread.
        std::vector<float> weights;
    } cases[] = {
        {0.4f, 0.6f, {0.6f, 0.4f, 0.0f, 0.0f}},
        {0.2f, 0.6f, {0.65f, 0.25f, 0.05f, 0.05f}},
        {0.1f, 0.1f, {0.3f, 0.3f, 0.2f, 0.2f}},
        {0.0f, 0.0f, {0.25f, 0.25f, 0.25f, 0.25f}},
    };
    for (const auto& c : cases)
    {
        parameters.values->m_FloatValues[0] = c.x;
        parameters.values->m_FloatValues[1] = c.y;
        ExpectWeights(run.Weights(4), c.weights, "simple directional");
    }
    EXPECT_EQ(GetMaxBlendCount(tree), 4u);
}

TEST(BlendTreeTest, FreeformNodesGiveWeightsThatSumToOne)
{
    for (uint32_t type : {kFreeformDirectional2D, kFreeformCartesian2D})
    {
        controllertest::BlobBuilder blob;
        controllertest::TreeBuilder builder(blob);
        builder.Node2d(type, kX, kY, {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}}, {1, 2, 3, 4, 5});
        for (uint32_t clip = 0; clip < 5; ++clip)
            builder.Leaf(clip);
        const BlendTreeConstant& tree = *builder.Build();
        Parameters parameters(blob, {Parameters::Float(kX, 0), Parameters::Float(kY, 1)});
        TreeRun run(tree, parameters);
        // A child's own position, a point between children, the centre child, and a point outside
        // all positions.
        for (Vector2f p : {Vector2f(0, 1), Vector2f(0.3f, 0.4f), Vector2f(0, 0), Vector2f(-2, 0.5f)})
        {
            parameters.values->m_FloatValues[0] = p.x;
            parameters.values->m_FloatValues[1] = p.y;
            const std::vector<float> w = run.Weights(5);
            float sum = 0.0f;
            for (float v : w)
            {
                EXPECT_GE(v, 0.0f) << type;
                sum += v;
            }
            EXPECT_NEAR(sum, 1.0f, 1e-5f) << type << " at " << p.x << "," << p.y;
        }
        // On a child's own position that child plays alone.
        parameters.values->m_FloatValues[0] = 1.0f;
        parameters.values->m_FloatValues[1] = 0.0f;
        // Index 2 is the child placed at (1, 0).
        EXPECT_NEAR(run.Weights(5)[2], 1.0f, 1e-5f) << type;
    }
}

TEST(BlendTreeTest, DirectNodesTakeTheirChildrensParameters)
{
    const struct
    {
        // When set, the weights are divided by the parameters' sum, here 0.7 + 0.6 = 1.3. In the
        // last case the sum is 1.5 - 0.5 = 1; leaving the negative out would give 1.5 / 1.5 = 1
        // instead of 1.5.
        bool normalized;
        float a, b;
        std::vector<float> weights;
    } cases[] = {
        {true, 0.7f, 0.6f, {0.7f / 1.3f, 0.6f / 1.3f}},
        {false, 0.7f, 0.6f, {0.7f, 0.6f}},
        {true, 1.5f, -0.5f, {1.5f, 0.0f}},  // the negative lowers the sum to 1: no division
    };
    for (const auto& c : cases)
    {
        controllertest::BlobBuilder blob;
        controllertest::TreeBuilder builder(blob);
        builder.Direct({kX, kY}, c.normalized, {1, 2});
        builder.Leaf(0);
        builder.Leaf(1);
        const BlendTreeConstant& tree = *builder.Build();
        Parameters parameters(blob, {Parameters::Float(kX, 0), Parameters::Float(kY, 1)});
        parameters.values->m_FloatValues[0] = c.a;
        parameters.values->m_FloatValues[1] = c.b;
        TreeRun run(tree, parameters);
        ExpectWeights(run.Weights(2), c.weights, "direct");
    }
}

TEST(BlendTreeTest, LeavesReportSpeedsAndTheWeightedDuration)
{
    controllertest::BlobBuilder blob;
    controllertest::TreeBuilder builder(blob);
    // A direct root over a 1D node of three leaves and one more leaf; the
    // leaves play clip slots 0 to 3 in leaf order.
    builder.Direct({kX, kY}, false, {1, 5});
    // This is node 1, with nodes 2 to 4 as its leaves; node 5 is the root's own leaf, clip 13.
    builder.Node1d(kZ, {0.0f, 1.0f, 2.0f}, {2, 3, 4});
    builder.Leaf(10, 2.0f, true, 0.25f);
    builder.Leaf(11);
    builder.Leaf(12);
    builder.Leaf(13, 0.0f);
    const BlendTreeConstant& tree = *builder.Build();
    EXPECT_EQ(GetMaxBlendCount(tree), 3u);  // two neighbours of the 1D node, and the leaf

    muscletest::ClipBuilder clips[4];
    // Separate from the run's allocator, so the final check sees only the set's blocks.
    CountingAllocator setAlloc;
    ControllerConstant controller;
    AnimationSet* set = CreateAnimationSet(&controller, 4, setAlloc);
    for (uint32_t i = 0; i < 4; ++i)
    {
        clips[i].Constant().m_StopTime = float(i + 1);  // lengths 1, 2, 3, 4
        set->m_Clips[i].m_Clip = &clips[i].Constant();
    }

    Parameters parameters(blob, {Parameters::Float(kX, 0), Parameters::Float(kY, 1), Parameters::Float(kZ, 2)});
    TreeRun run(tree, parameters);
    parameters.values->m_FloatValues[0] = 0.5f;  // the 1D node
    parameters.values->m_FloatValues[1] = 0.0f;  // the last leaf
    // On the first threshold clip 10 takes the 1D node's whole weight, so it plays at 0.5 x 1.
    parameters.values->m_FloatValues[2] = 0.0f;  // the first of the three
    // 14 is one more than the largest clip identifier, 13. The returned weights are ignored and
    // the output is read directly.
    run.Weights(14, set);
    const BlendTreeNodeOutput& first = run.output->m_OutputArray[0];
    EXPECT_EQ(first.m_ClipID, 10u);
    EXPECT_EQ(first.m_Weight, 0.5f);
    // The time scale is the reciprocal of the leaf's duration: 1 / 2.
    EXPECT_EQ(first.m_SpeedScale, 0.5f);
    EXPECT_TRUE(first.m_Mirror);
    EXPECT_EQ(first.m_CycleOffset, 0.25f);
    EXPECT_EQ(run.output->m_OutputArray[1].m_ClipID, kNoClip);
    // Weights summing to 0.5 double the weighted duration: |1 x 2| x 0.5 / 0.5.
    EXPECT_FLOAT_EQ(run.output->m_Duration, 2.0f);

    // A weightless leaf still counts toward the next leaf's slot: the last
    // leaf plays slot 3 (length 4) with no time scale.
    parameters.values->m_FloatValues[0] = 0.0f;
    parameters.values->m_FloatValues[1] = 1.0f;
    run.Weights(14, set);
    EXPECT_EQ(run.output->m_OutputArray[0].m_ClipID, 13u);
    // A duration of 0 has no reciprocal, so the scale stays 1.
    EXPECT_EQ(run.output->m_OutputArray[0].m_SpeedScale, 1.0f);
    EXPECT_FLOAT_EQ(run.output->m_Duration, 0.0f);  // its m_Duration of 0 scales the length away

    parameters.values->m_FloatValues[1] = 0.0f;
    run.Weights(14, set);
    // With a weight sum of 0 there is nothing to average, and the duration is 1.
    EXPECT_EQ(run.output->m_Duration, 1.0f);  // nothing plays
    DestroyAnimationSet(set, setAlloc);
    EXPECT_TRUE(setAlloc.live.empty());
}

TEST(BlendTreeTest, SharedChildrenAreCountedOncePerNode)
{
    // Each direct node blends the next node twice: the counts double down a
    // chain, counted without walking every path, on the stack for a small
    // tree and in a block of its own for a large one, where they stop at the
    // largest count.
    const struct
    {
        // The number of direct nodes above the leaf. The leaf counts 1 and each level doubles it,
        // so the root reaches 2 to the power of chain: 30 levels still fit in 32 bits, 300 do not.
        // With the leaf and the stray node, the trees have 32 and 302 nodes, one on each side of
        // the 256-node limit.
        uint32_t chain;
        uint32_t count;
    } cases[] = {{30, 1u << 30}, {300, 0xFFFFFFFFu}};
    for (const auto& c : cases)
    {
        controllertest::BlobBuilder blob;
        controllertest::TreeBuilder builder(blob);
        for (uint32_t n = 0; n < c.chain; ++n)
            builder.Direct({kX, kX}, false, {n + 1, n + 1});
        builder.Leaf(0);
        // A child that does not come after its parent counts nothing.
        builder.Direct({kX}, false, {0});
        const BlendTreeConstant& tree = *builder.Build();
        EXPECT_EQ(GetMaxBlendCount(tree), c.count) << c.chain;
        // Two levels above the leaf, so 1 x 2 x 2.
        EXPECT_EQ(GetMaxBlendCount(tree, c.chain - 2), 4u) << c.chain;
        // The stray node, whose only child is the root before it.
        EXPECT_EQ(GetMaxBlendCount(tree, c.chain + 1), 0u) << c.chain;
        // An index past the last node counts 0.
        EXPECT_EQ(GetMaxBlendCount(tree, 9999), 0u) << c.chain;
    }
}
