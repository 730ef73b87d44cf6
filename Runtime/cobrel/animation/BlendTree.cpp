/*
 * Turns a blend tree and its parameter values into a packed list of weighted clips and one blended
 * duration. The evaluation walks the nodes in index order, asks the weight rule of each blend type
 * for the children's shares, multiplies them down from the root, and writes out the leaves that
 * carry weight. The rules work in a caller's workspace, whose arrays are all sized by one node
 * capacity, so a tree is evaluated without allocating. Separately, the tree can be asked how many
 * clips it may blend at once.
 */
#include "Runtime/cobrel/animation/BlendTree.h"

#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/generic/ValueArray.h"

namespace cobrel
{
namespace animation
{
namespace
{
constexpr float kPi = 3.14159265f;

// The float value of a parameter, when the layout has it in a float slot.
bool FloatParameter(const BlendTreeInput& input, uint32_t id, float& value)
{
    // The id is looked up in the layout first; the entry found there gives the slot in the float
    // array. On failure value is left untouched, so callers must not read it after false.
    const int32_t entry = FindValueIndex(input.m_ValuesConstant, id);
    if (entry < 0 || input.m_Values == nullptr)
        return false;
    const uint32_t slot = input.m_ValuesConstant->m_ValueArray[uint32_t(entry)].m_Index;
    if (slot >= input.m_Values->m_FloatCount)
        return false;
    value = input.m_Values->m_FloatValues[slot];
    return true;
}

// Whether a 2D node's arrays have the sizes its n children need, and its
// neighbours are children: what the freeform rules index by.
bool Has2dData(const Blend2dDataConstant& data, uint32_t n, bool pairs)
{
    if (data.m_ChildPositionCount < n || data.m_ChildMagnitudeCount < n)
        return false;
    if (!pairs)
        return true;
    // The product is taken in 64 bits, since n * n would wrap in 32 bits from 65536 children on
    // and let a short array pass.
    const uint64_t nn = uint64_t(n) * n;
    if (data.m_ChildPairVectorCount < nn || data.m_ChildPairAvgMagInvCount < nn || data.m_ChildNeighborListCount < n)
        return false;
    // A neighbour index is later used to read the polar scratch and the pair arrays with no
    // further test, so one index out of range rejects the whole node.
    for (uint32_t i = 0; i < n; ++i)
    {
        const MotionNeighborList& list = data.m_ChildNeighborListArray[i];
        for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
            if (list.m_NeighborArray[k] >= n)
                return false;
    }
    return true;
}

// A child's weight falls in a straight line from 1 at its own threshold to 0 at the threshold on
// either side. With thresholds 0 and 2 and x = 0.5, child 0 gets (0.5 - 2) / (0 - 2) = 0.75 and
// child 1 gets 0.5 / 2 = 0.25. Below the first threshold the first child has it all, and from the
// last one on the last child does.
inline float Weight1d(const float* t, uint32_t n, uint32_t i, float x)
{
    if (x < t[i])
    {
        if (i == 0)
            return 1.0f;
        if (t[i - 1] > x)
            return 0.0f;
        // Equal thresholds give the threshold itself, as the open rule says.
        return t[i] == t[i - 1] ? t[i] : (x - t[i - 1]) / (t[i] - t[i - 1]);
    }
    if (i == n - 1)
        return 1.0f;
    if (t[i + 1] < x)
        return 0.0f;
    return t[i] == t[i + 1] ? t[i] : (x - t[i + 1]) / (t[i] - t[i + 1]);
}

// A few weights, cleared in place: short enough that a call to memset
// (what a plain loop becomes) would cost more than the stores.
inline void ClearWeights(float* weights, uint32_t n)
{
#if defined(__SSE__)
    // Unaligned stores, as weights may start at any float. The tail goes by two and then by one: 7
    // weights take one store of four, one of two and one of one, and nothing past n is touched.
    const __m128 zero = _mm_setzero_ps();
    float* const end = weights + n;
    for (; end - weights >= 4; weights += 4)
        _mm_storeu_ps(weights, zero);
    if (end - weights >= 2)
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(weights), zero);
        weights += 2;
    }
    if (weights != end)
        _mm_store_ss(weights, zero);
#else
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = 0.0f;
#endif
}

// Child by child, for thresholds in any order. Kept out of line: the
// ascending case is the one a frame calls.
[[gnu::noinline]] void RuleWeights1d(const float* t, uint32_t n, float* weights, float x)
{
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = Weight1d(t, n, i, x);
}

bool IsZero(const Vector2f& v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

// Each child's weight: its starting bound lowered to the least of its pair
// weights with its neighbours, 0 once one is out; then normalized, or shared
// alike when every child is out (rather than 0 / 0).
template <class Start, class Pair, class Out>
void BoundByNeighbours(const Blend2dDataConstant& data, uint32_t n, float* weights, Start start, Pair pair, Out out)
{
    // The callers differ only in the three callbacks: where a weight starts, what a pair of
    // children allows, and which pair weight counts as out. Because the least pair weight wins,
    // the order of the neighbours does not change a child's result.
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = start(i);
        const MotionNeighborList& list = data.m_ChildNeighborListArray[i];
        for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
        {
            // The first index is the child being weighed and the second its neighbour. The pair
            // weight is not symmetric, so swapping them changes the result.
            const float h = pair(i, list.m_NeighborArray[k]);
            if (out(h))
            {
                w = 0.0f;
                break;
            }
            w = h < w ? h : w;
        }
        weights[i] = w;
        sum += w;
    }
    // Bounded weights of 0.6 and 0.2 sum to 0.8 and become 0.75 and 0.25.
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0.0f ? weights[i] * (1.0f / sum) : 1.0f / float(n);
}

// The children a node's data describes, or 0 when its data does not fit.
uint32_t ChildCountOf(const BlendTreeNodeConstant& node)
{
    // The weight rules read their data without checking it, so this has to pass before GetWeights
    // is called. The evaluation skips a node that gets 0 here.
    const uint32_t n = node.m_ChildCount;
    switch (node.m_BlendType)
    {
        case kSimple1D:
            return !node.m_Blend1dData.IsNull() && node.m_Blend1dData->m_ChildCount >= n ? n : 0;
        case kSimpleDirectional2D:
            return !node.m_Blend2dData.IsNull() && Has2dData(*node.m_Blend2dData, n, false) ? n : 0;
        case kFreeformDirectional2D:
        case kFreeformCartesian2D:
            return !node.m_Blend2dData.IsNull() && Has2dData(*node.m_Blend2dData, n, true) ? n : 0;
        case kDirect:
            return !node.m_BlendDirectData.IsNull() && node.m_BlendDirectData->m_ChildBlendEventIDCount >= n ? n : 0;
        default:
            return n;
    }
}
}  // namespace

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& alloc)
{
    return alloc.Construct<BlendTreeInput>(4);
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& alloc)
{
    if (input != nullptr)
        alloc.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& alloc)
{
    BlendTreeOutput* output = alloc.Construct<BlendTreeOutput>(4);
    if (output == nullptr)
        return nullptr;
    output->m_OutputArray = alloc.ConstructArray<BlendTreeNodeOutput>(capacity, 4);
    // When the array could not be allocated the output is still returned, with a count of 0, and
    // an evaluation into it then writes no entries.
    output->m_OutputCount = output->m_OutputArray != nullptr ? capacity : 0;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& alloc)
{
    if (output == nullptr)
        return;
    if (output->m_OutputArray != nullptr)
        alloc.Deallocate(output->m_OutputArray);
    alloc.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCapacity, memory::Allocator& alloc)
{
    BlendTreeWorkspace* workspace = alloc.Construct<BlendTreeWorkspace>(4);
    if (workspace == nullptr)
        return nullptr;
    // The child arrays have the node capacity as well, which is why the evaluation compares a
    // node's child count with that capacity before it fills them.
    workspace->m_NodeWeights = alloc.ConstructArray<float>(nodeCapacity, 4);
    workspace->m_ChildWeights = alloc.ConstructArray<float>(nodeCapacity, 4);
    workspace->m_ChildIndexScratch = alloc.ConstructArray<int32_t>(nodeCapacity, 4);
    workspace->m_ChildPolar = alloc.ConstructArray<Vector2f>(nodeCapacity, 4);
    // The four allocations are tried before any is checked, so each pointer is either an array or
    // null by now and the destroy function can give back whatever succeeded.
    if (nodeCapacity != 0 && (workspace->m_NodeWeights == nullptr || workspace->m_ChildWeights == nullptr ||
                              workspace->m_ChildIndexScratch == nullptr || workspace->m_ChildPolar == nullptr))
    {
        DestroyBlendTreeWorkspace(workspace, alloc);
        return nullptr;
    }
    workspace->m_NodeCapacity = nodeCapacity;
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& alloc)
{
    if (workspace == nullptr)
        return;
    for (void* array : {static_cast<void*>(workspace->m_NodeWeights), static_cast<void*>(workspace->m_ChildWeights),
                        static_cast<void*>(workspace->m_ChildIndexScratch), static_cast<void*>(workspace->m_ChildPolar)})
        if (array != nullptr)
            alloc.Deallocate(array);
    alloc.Deallocate(workspace);
}

float WeightForIndex(const float* t, uint32_t n, uint32_t i, float x)
{
    return Weight1d(t, n, i, x);
}

void MarkThresholdOrder(Blend1dDataConstant& data)
{
    // Strictly ascending is required: equal neighbours would make the fast path in GetWeights1d
    // divide by 0. A NaN threshold differs from itself and fails as well. The result is stored, so
    // this must run again whenever the thresholds change.
    const float* t = data.m_ChildThresholdArray.Get();
    bool ascend = t != nullptr || data.m_ChildCount == 0;
    for (uint32_t i = 0; ascend && i < data.m_ChildCount; ++i)
        ascend = t[i] == t[i] && (i == 0 || t[i] > t[i - 1]);
    data.m_ThresholdsAscend = ascend;
}

void GetWeights1d(const Blend1dDataConstant& data, float* weights, float x)
{
    const uint32_t n = data.m_ChildCount;
    if (n == 0)
        return;
    const float* t = data.m_ChildThresholdArray.Get();
    // The clamp uses the first and last thresholds, not the least and greatest, which differ when
    // the order is arbitrary. A NaN x fails both comparisons, passes through unchanged and is sent
    // to the child by child rule below.
    x = x < t[0] ? t[0] : x;
    x = x > t[n - 1] ? t[n - 1] : x;
    if (!data.m_ThresholdsAscend || x != x)
    {
        RuleWeights1d(t, n, weights, x);
        return;
    }
    ClearWeights(weights, n);
    // x is clamped: not below the last threshold is at it.
    if (!(x < t[n - 1]))
    {
        weights[n - 1] = 1.0f;
        return;
    }
    if (!(x > t[0]))
    {
        weights[0] = 1.0f;
        return;
    }
    // t[0] < x < t[n - 1]: the first threshold at or above x; a parameter
    // moves a little from frame to frame, so the search's branches predict.
    const float* above = t + 1;
    // No bound is needed, because x is below the last threshold and the search stops there at the
    // latest.
    while (*above < x)
        ++above;
    // The same quotients as Weight1d's (a threshold equal to x gives its
    // child 1 and the one below 0).
    const float low = above[-1], high = *above;
    // Only two neighbouring children get weight. With thresholds 0, 1, 3 and x = 1.5 the search
    // stops at 3, so child 2 gets 0.5 / 2 = 0.25 and child 1 gets -1.5 / -2 = 0.75.
    float* w = weights + (above - t);
    w[0] = (x - low) / (high - low);
    w[-1] = (x - high) / (low - high);
}

void GetWeightsSimpleDirectional(const Blend2dDataConstant& data, float* weights, int32_t*, Vector2f*, float x,
                                 float y, bool)
{
    const uint32_t n = data.m_ChildPositionCount;
    if (weights == nullptr || n == 0)
        return;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = 0.0f;
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    // The origin has no direction to compare with: a child placed there takes everything,
    // otherwise all share alike.
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (IsZero(p[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
        return;
    }
    // Finds the two children whose directions enclose the point: a has the point on its
    // counterclockwise side, b has it on the other side or straight along its line. On each side
    // the greatest dot product with the unit direction means the smallest angle.
    int32_t a = -1, b = -1, centre = -1;
    float bestA = -100000.0f, bestB = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (IsZero(p[i]))
        {
            if (centre >= 0)
            {
                for (uint32_t k = 0; k < n; ++k)
                    weights[k] = 0.0f;
                return;
            }
            centre = int32_t(i);
            continue;
        }
        const Vector2f d = p[i] / Magnitude(p[i]);
        const float cross = d.x * y - d.y * x;
        const float dot = d.x * x + d.y * y;
        if (cross > 0.0f)
        {
            if (dot > bestA)
            {
                bestA = dot;
                a = int32_t(i);
            }
        }
        else if (dot > bestB)
        {
            bestB = dot;
            b = int32_t(i);
        }
    }
    // This is the share left for the centre. It stays 1 when the children all lie on one side of
    // the point and no pair is found.
    float c = 1.0f;
    if (a >= 0 && b >= 0)
    {
        const Vector2f& A = p[a];
        const Vector2f& B = p[b];
        const float det = A.x * B.y - A.y * B.x;
        // Solves point = wA * A + wB * B. With A = (1, 0), B = (0, 1) and the point (0.25, 0.5),
        // wA is 0.25, wB is 0.5 and c is 0.25.
        float wA = (B.y * x - B.x * y) / det;
        float wB = (A.x * y - A.y * x) / det;
        c = 1.0f - wA - wB;
        // The point lies beyond the line from A to B, so the pair is scaled to sum to 1: the point
        // (1, 1) in the same example gives 1 and 1, then 0.5 each. The sum is above 1 here, so the
        // division is sound.
        if (c < 0.0f)
        {
            const float sum = wA + wB;
            wA /= sum;
            wB /= sum;
            c = 0.0f;
        }
        else if (c > 1.0f)
        {
            wA = 0.0f;
            wB = 0.0f;
            c = 1.0f;
        }
        weights[a] = wA;
        weights[b] = wB;
    }
    // Without a child at the origin its share is spread over all children, a and b included: 0.25
    // over two children turns 0.25 and 0.5 into 0.375 and 0.625.
    if (centre >= 0)
        weights[centre] = c;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += c / float(n);
}

float GetWeightFreeformDirectional(const Blend2dDataConstant& data, const Vector2f* polar, int32_t i, int32_t j,
                                   const Vector2f& point)
{
    const uint32_t n = data.m_ChildPositionCount;
    // The pair tables are laid out with the neighbour j as the row and the child i as the column.
    const uint32_t k = n * uint32_t(j) + uint32_t(i);
    Vector2f u = polar[i];
    Vector2f e = data.m_ChildPairVectorArray[k];
    const float s = data.m_ChildPairAvgMagInvArray[k];
    // The first case that holds wins. A child or a point at the origin has no angle of its own, so
    // the missing angle is borrowed from the other side of the comparison.
    if (IsZero(data.m_ChildPositionArray[i]))
        e.x = polar[j].x;
    else if (IsZero(data.m_ChildPositionArray[j]))
        e.x = u.x;
    else if (e.x == 0.0f)
        u.x = 0.0f;
    else if (IsZero(point))
        u.x = e.x;
    // Projects the point's offset from child i onto the way to child j: 1 at i, 0 once the
    // projection reaches j. With e = (0, 1), s = 1 and an offset of 0.25 in magnitude, the weight
    // is 0.75.
    return 1.0f - (e.x * u.x + e.y * s * u.y) / (e.x * e.x + e.y * e.y);
}

void GetWeightsFreeformDirectional(const Blend2dDataConstant& data, float* weights, int32_t*, Vector2f* polar,
                                   float x, float y, bool)
{
    const uint32_t n = data.m_ChildPositionCount;
    if (weights == nullptr || n == 0)
        return;
    const Vector2f point(x, y);
    const float m = Magnitude(point);
    const Vector2f* positions = data.m_ChildPositionArray.Get();
    // Expresses the point relative to each child as a signed angle and a difference in magnitude.
    // The whole array is filled before any bounding starts, because a pair weight may read the
    // neighbour's entry too.
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector2f& p = positions[i];
        const float radial = m - data.m_ChildMagnitudeArray[i];
        if (IsZero(point) || IsZero(p))
        {
            polar[i] = Vector2f(0.0f, radial);
            continue;
        }
        float c = (p.x * x + p.y * y) / (m * Magnitude(p));
        // Rounding can carry the cosine just past 1 or -1, where acos would return NaN.
        c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
        float a = std::acos(c);
        // acos gives no side; the cross product does. The angle is negative when the point lies
        // clockwise of the child.
        if (p.x * y - p.y * x < 0.0f)
            a = -a;
        polar[i] = Vector2f(a, radial);
    }
    // A pair weight that is 0, negative or NaN puts the child out under this rule.
    BoundByNeighbours(
        data, n, weights, [&](uint32_t i) { return 1.0f - std::fabs(std::trunc(polar[i].x)) / kPi; },
        [&](uint32_t i, uint32_t j) { return GetWeightFreeformDirectional(data, polar, int32_t(i), int32_t(j), point); },
        [](float h) { return !(h > 0.0f); });
}

void GetWeightsFreeformCartesian(const Blend2dDataConstant& data, float* weights, int32_t*, Vector2f* polar, float x,
                                 float y, bool)
{
    const uint32_t n = data.m_ChildPositionCount;
    if (weights == nullptr || n == 0)
        return;
    const Vector2f point(x, y);
    // The scratch array holds plain offsets here, not polar values.
    for (uint32_t i = 0; i < n; ++i)
        polar[i] = point - data.m_ChildPositionArray[i];
    BoundByNeighbours(
        data, n, weights, [](uint32_t) { return 1.0f; },
        [&](uint32_t i, uint32_t j) {
            // A child listed as its own neighbour must not limit itself, and infinity never lowers
            // a bound.
            if (j == i)
                return INFINITY;
            const uint32_t pair = n * j + i;
            // With a pair vector of (2, 0) and a stored factor of 0.25, a point 0.5 along x from
            // child i gives 1 - 0.25 * 1 = 0.75.
            return 1.0f - data.m_ChildPairAvgMagInvArray[pair] * Dot(polar[i], data.m_ChildPairVectorArray[pair]);
        },
        [](float h) { return h < 0.0f; });
}

void GetWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x, float y)
{
    // The node's data is dereferenced unchecked, so the caller must have validated it for this
    // blend type.
    switch (node.m_BlendType)
    {
        case kSimple1D:
            GetWeights1d(*node.m_Blend1dData, weights, x);
            break;
        case kSimpleDirectional2D:
            GetWeightsSimpleDirectional(*node.m_Blend2dData, weights, workspace.m_ChildIndexScratch,
                                        workspace.m_ChildPolar, x, y, false);
            break;
        case kFreeformDirectional2D:
            GetWeightsFreeformDirectional(*node.m_Blend2dData, weights, workspace.m_ChildIndexScratch,
                                          workspace.m_ChildPolar, x, y, false);
            break;
        case kFreeformCartesian2D:
            GetWeightsFreeformCartesian(*node.m_Blend2dData, weights, workspace.m_ChildIndexScratch,
                                        workspace.m_ChildPolar, x, y, false);
            break;
        case kDirect:
        {
            // A direct node takes one parameter per child, which x and y cannot carry, so the
            // weights are only cleared; the evaluation works them out itself. At least one entry
            // is written, even for a count of 0.
            const uint32_t count = node.m_BlendDirectData->m_ChildBlendEventIDCount;
            for (uint32_t i = 0; i < (count > 1 ? count : 1); ++i)
                weights[i] = 0.0f;
            break;
        }
        default:
            break;
    }
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSet* set, uint32_t clipIndexOffset)
{
    // Used entries are packed at the front, so the first entry with kNoClip marks the end of the
    // list.
    for (uint32_t i = 0; i < output.m_OutputCount; ++i)
        output.m_OutputArray[i].m_ClipID = kNoClip;
    output.m_Duration = 0.0f;
    const uint32_t nodes = tree.m_NodeCount < workspace.m_NodeCapacity ? tree.m_NodeCount : workspace.m_NodeCapacity;
    if (nodes == 0)
    {
        output.m_Duration = 1.0f;
        return;
    }
    float* nodeWeights = workspace.m_NodeWeights;
    float* childWeights = workspace.m_ChildWeights;
    nodeWeights[0] = 1.0f;
    uint32_t leaf = 0, written = 0;
    float weightSum = 0.0f;
    for (uint32_t n = 0; n < nodes; ++n)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        if (node.m_ClipID == kNoClip)
        {
            const uint32_t children = ChildCountOf(node);
            if (children == 0 || children > workspace.m_NodeCapacity)
                continue;
            if (node.m_BlendType == kSimple1D)
            {
                float x;
                if (FloatParameter(input, node.m_BlendEventID, x))
                    GetWeights(node, workspace, childWeights, x, 0.0f);
            }
            else if (node.m_BlendType == kDirect)
            {
                const BlendDirectDataConstant& direct = *node.m_BlendDirectData;
                float sum = 0.0f;
                for (uint32_t j = 0; j < children; ++j)
                {
                    float v = 0.0f;
                    const uint32_t id = direct.m_ChildBlendEventIDArray[j];
                    if (id != kNoParameter && !FloatParameter(input, id, v))
                        v = 0.0f;
                    childWeights[j] = v > 0.0f ? v : 0.0f;
                    sum += v;
                }
                // Values are only ever scaled down: 1 and 3 become 0.25 and 0.75, while 0.2 and
                // 0.3 stay as they are.
                if (direct.m_NormalizedBlendValues && sum > 1.0f)
                    for (uint32_t j = 0; j < children; ++j)
                        childWeights[j] /= sum;
            }
            else if (node.m_BlendType <= kFreeformCartesian2D)
            {
                float x, y;
                if (FloatParameter(input, node.m_BlendEventID, x) && FloatParameter(input, node.m_BlendEventYID, y))
                    GetWeights(node, workspace, childWeights, x, y);
            }
            for (uint32_t j = 0; j < children; ++j)
            {
                const uint32_t child = node.m_ChildIndices[j];
                // Only a child that comes later in the array is accepted, as its weight has to be
                // set before the loop reaches it. A child with a share of 0.25 under a node of
                // weight 0.5 gets 0.125.
                if (child > n && child < nodes)
                    nodeWeights[child] = childWeights[j] * nodeWeights[n];
            }
            continue;
        }
        const float w = nodeWeights[n];
        // Leaves are numbered in node order, whether or not they carry weight, and that number
        // plus the offset is the clip's place in the set. Counting only the weighted ones would
        // pair nodes with the wrong clips.
        const uint32_t slot = leaf + clipIndexOffset;
        ++leaf;
        if (!(w > 0.0f) || written >= output.m_OutputCount)
            continue;
        float length = 0.0f;
        if (set != nullptr && slot < set->m_ClipCount && set->m_Clips[slot].m_Clip != nullptr)
            length = set->m_Clips[slot].m_Clip->m_StopTime - set->m_Clips[slot].m_Clip->m_StartTime;
        BlendTreeNodeOutput& out = output.m_OutputArray[written++];
        out.m_Weight = w;
        out.m_ClipID = node.m_ClipID;
        // The node's duration multiplies the clip's length, so speed is its inverse: a node
        // duration of 2 plays at 0.5. A 0 falls back to normal speed.
        out.m_SpeedScale = node.m_Duration != 0.0f ? 1.0f / node.m_Duration : 1.0f;
        out.m_CycleOffset = node.m_CycleOffset;
        out.m_Mirror = node.m_Mirror;
        // Each clip adds its length by weight: lengths 2 and 1 at weights 0.75 and 0.25 give 1.75.
        // The absolute value keeps a negative node duration from shortening the total.
        output.m_Duration += std::fabs(length * node.m_Duration) * w;
        weightSum += w;
    }
    // Weights that sum to less than 1 are made up for: one clip of length 2 at weight 0.5 adds 1,
    // and 1 / 0.5 gives 2 again. With no weight at all the duration is 1.
    if (weightSum == 0.0f)
        output.m_Duration = 1.0f;
    else if (weightSum < 1.0f)
        output.m_Duration /= weightSum;
}

namespace
{
// Shared children make counts grow with the number of paths, which may be
// beyond any count; they stop at the largest.
inline uint32_t SaturatingAdd(uint32_t a, uint32_t b)
{
    // The comparison is arranged so that it cannot wrap itself, as testing a + b would.
    return a > 0xFFFFFFFFu - b ? 0xFFFFFFFFu : a + b;
}

// One node's count from its children's in counts; a child that does not
// come after its parent counts 0 (anything else would not end).
uint32_t NodeBlendCount(const BlendTreeConstant& tree, uint32_t index, const uint32_t* counts)
{
    const BlendTreeNodeConstant& node = *tree.m_NodeArray[index];
    uint32_t count = node.m_ClipID != kNoClip ? 1 : 0;
    uint32_t previous = 0;
    for (uint32_t j = 0; j < node.m_ChildCount; ++j)
    {
        const uint32_t c = node.m_ChildIndices[j];
        const uint32_t n = c > index && c < tree.m_NodeCount ? counts[c] : 0;
        // A 1D node weights at most two neighbouring children at a time, so its count is the
        // largest sum of two adjacent ones; other types may weight all children together. Children
        // counting 1, 3 and 2 give 5 in a 1D node and 6 elsewhere.
        if (node.m_BlendType != kSimple1D)
            count = SaturatingAdd(count, n);
        else
        {
            const uint32_t pair = SaturatingAdd(n, previous);
            count = pair > count ? pair : count;
            previous = n;
        }
    }
    return count;
}
}  // namespace

uint32_t GetMaxBlendCount(const BlendTreeConstant& tree, uint32_t index)
{
    // Children come after their parents: from the last node back, each count
    // once, so that children shared by many parents cost nothing more.
    // Small trees keep the counts on the stack.
    constexpr uint32_t kLocal = 256;
    if (index >= tree.m_NodeCount)
        return 0;
    uint32_t local[kLocal];
    dynamic_array<uint32_t> large(kMemTempAlloc);
    uint32_t* counts = local;
    if (tree.m_NodeCount > kLocal)
    {
        // The entries can stay uninitialized, because a count is read only for a later node, and
        // that one has been written by then.
        large.resize_uninitialized(tree.m_NodeCount);
        counts = large.data();
    }
    // Stops at index, since nodes before it cannot be counted as its descendants.
    for (uint32_t n = tree.m_NodeCount; n-- > index;)
        counts[n] = NodeBlendCount(tree, n, counts);
    return counts[index];
}

uint32_t GetMaxBlendCount(const BlendTreeConstant& tree)
{
    return tree.m_NodeCount == 0 ? 0 : GetMaxBlendCount(tree, 0);
}
}  // namespace animation
}  // namespace cobrel
