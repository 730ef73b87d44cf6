// Blend trees: a node list (root first, every node after its parent) whose
// blend nodes weigh their children by controller parameters along one axis,
// on a plane or directly, and whose leaves name the clips that play. The
// per-instance input, output and scratch records are built once per state
// machine at the capacity of its largest tree.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"

namespace cobrel
{
struct ValueArrayConstant;
struct ValueArray;

namespace memory
{
class Allocator;
}

namespace animation
{
enum BlendTreeType : uint32_t
{
    kSimple1D = 0,
    kSimpleDirectional2D = 1,
    kFreeformDirectional2D = 2,
    kFreeformCartesian2D = 3,
    kDirect = 4
};

inline constexpr uint32_t kNoClip = 0xFFFFFFFFu;
inline constexpr uint32_t kNoParameter = 0xFFFFFFFFu;

// One threshold per child, ascending. m_ThresholdsAscend is not stored: it
// is worked out when the thresholds are read or built (MarkThresholdOrder),
// so that the weights need not check the order on every call.
struct Blend1dDataConstant
{
    uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;
    bool m_ThresholdsAscend = false;
};

struct MotionNeighborList
{
    uint32_t m_NeighborCount = 0;
    OffsetPtr<uint32_t> m_NeighborArray;
};

// The pair arrays hold n x n entries; the pair (i, j) is entry n * j + i.
struct Blend2dDataConstant
{
    uint32_t m_ChildPositionCount = 0;
    OffsetPtr<Vector2f> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2f> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;
};

// One parameter per child (kNoParameter for none).
struct BlendDirectDataConstant
{
    uint32_t m_ChildBlendEventIDCount = 0;
    OffsetPtr<uint32_t> m_ChildBlendEventIDArray;
    bool m_NormalizedBlendValues = false;
};

struct BlendTreeNodeConstant
{
    uint32_t m_BlendType = kSimple1D;
    uint32_t m_BlendEventID = kNoParameter;
    uint32_t m_BlendEventYID = kNoParameter;
    uint32_t m_ChildCount = 0;
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    OffsetPtr<BlendDirectDataConstant> m_BlendDirectData;
    uint32_t m_ClipID = kNoClip;  // kNoClip marks a blend node
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;
};

struct BlendTreeConstant
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
};

// Set by the caller before every evaluation.
struct BlendTreeInput
{
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    const ValueArray* m_Values = nullptr;
};

struct BlendTreeNodeOutput
{
    float m_Weight = 0.0f;
    uint32_t m_ClipID = 0;  // kNoClip ends the filled part
    float m_SpeedScale = 1.0f;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

struct BlendTreeOutput
{
    BlendTreeNodeOutput* m_OutputArray = nullptr;
    uint32_t m_OutputCount = 0;  // the array's capacity
    float m_Duration = 0.0f;
};

// Scratch of the tree's node capacity.
struct BlendTreeWorkspace
{
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    int32_t* m_ChildIndexScratch = nullptr;
    Vector2f* m_ChildPolar = nullptr;
    uint32_t m_NodeCapacity = 0;
};
struct AnimationSet;

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& alloc);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& alloc);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& alloc);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& alloc);
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCapacity, memory::Allocator& alloc);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& alloc);

// The clips that play, with weights, time scales, mirror flags and cycle
// offsets, ended by a kNoClip entry when the output has room; and the
// weighted duration. clipIndexOffset: the animation-set slot of the tree's
// first leaf. The workspace must have the tree's node count. A node with a
// parameter the layout lacks skips its rule; a node whose data does not match
// its child count gives its children weight 0.
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSet* set, uint32_t clipIndexOffset);

void GetWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x, float y);
// Sets m_ThresholdsAscend: every threshold a number above the one before.
void MarkThresholdOrder(Blend1dDataConstant& data);
// Each child's WeightForIndex; when the thresholds ascend, found by one
// search and the two children around x.
void GetWeights1d(const Blend1dDataConstant& data, float* weights, float x);
float WeightForIndex(const float* thresholds, uint32_t count, uint32_t index, float x);
void GetWeightsSimpleDirectional(const Blend2dDataConstant& data, float* weights, int32_t* indexScratch,
                                 Vector2f* polarScratch, float x, float y, bool flag);
void GetWeightsFreeformDirectional(const Blend2dDataConstant& data, float* weights, int32_t* indexScratch,
                                   Vector2f* polarScratch, float x, float y, bool flag);
void GetWeightsFreeformCartesian(const Blend2dDataConstant& data, float* weights, int32_t* indexScratch,
                                 Vector2f* polarScratch, float x, float y, bool flag);
float GetWeightFreeformDirectional(const Blend2dDataConstant& data, const Vector2f* polarScratch, int32_t i,
                                   int32_t j, const Vector2f& point);

// The most clips the tree (or the subtree under node) blends at once: a 1D
// node blends two neighbouring children at most. Each node is counted once
// (a tree of more than 256 nodes takes a temporary block for the counts);
// a count beyond 0xFFFFFFFF stays there.
uint32_t GetMaxBlendCount(const BlendTreeConstant& tree);
uint32_t GetMaxBlendCount(const BlendTreeConstant& tree, uint32_t node);
}  // namespace animation
}  // namespace cobrel
