/*
 * Allocates, checks, copies and converts skeletons and their poses, which are flat arrays
 * addressed by node index. A skeleton is built by CreateSkeleton, filled by the caller and, when
 * it comes from stored data, passed through ValidateSkeleton before a pose conversion. Conversions
 * to global need the parent's global transform before the child's, which the node order gives to
 * the full pass and recursion gives to the chain versions. Conversions to local read just the
 * global pose, so they can walk from the node upwards. Identifiers link different skeletons: index
 * maps are built from them and then drive the mapped pose copy.
 */
#include "Runtime/cobrel/skeleton/Skeleton.h"

#include <algorithm>
#include <cstring>

namespace cobrel
{
namespace skeleton
{
Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& alloc)
{
    Skeleton* skeleton = alloc.Construct<Skeleton>(4);
    if (skeleton == nullptr)
        return nullptr;
    // Alignments are in bytes: the nodes and identifiers take 4, the joint frames 16.
    Node* nodes = alloc.ConstructArray<Node>(nodeCount, 4);
    uint32_t* ids = alloc.ConstructArray<uint32_t>(nodeCount, 4);
    math::Axes* axes = alloc.ConstructArray<math::Axes>(axesCount, 16);
    // The pointers are stored before they are checked, so that on failure DestroySkeleton finds
    // and gives back whichever arrays were made. The counts are set last, once the arrays are
    // known to exist.
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(ids);
    skeleton->m_AxesArray.Set(axes);
    // A null array counts as a failure only when its count is not 0: a skeleton without joint
    // frames is valid.
    if ((nodeCount != 0 && (nodes == nullptr || ids == nullptr)) || (axesCount != 0 && axes == nullptr))
    {
        DestroySkeleton(skeleton, alloc);
        return nullptr;
    }
    skeleton->m_Count = nodeCount;
    skeleton->m_AxesCount = axesCount;
    return skeleton;
}

void DestroySkeleton(Skeleton* skeleton, memory::Allocator& alloc)
{
    if (skeleton == nullptr)
        return;
    // The counts play no part here, which lets this also free a skeleton whose construction
    // stopped halfway.
    void* arrays[] = {skeleton->m_Node.Get(), skeleton->m_ID.Get(), skeleton->m_AxesArray.Get()};
    for (void* array : arrays)
        if (array != nullptr)
            alloc.Deallocate(array);
    alloc.Deallocate(skeleton);
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& alloc)
{
    SkeletonPose* pose = alloc.Construct<SkeletonPose>(4);
    // An empty skeleton gets a pose with count 0 and no transform array. It is a valid result,
    // unlike the null returned when the allocator has no room.
    if (pose == nullptr || skeleton.m_Count == 0)
        return pose;
    math::xform* transforms = alloc.ConstructArray<math::xform>(skeleton.m_Count, 16);
    if (transforms == nullptr)
    {
        alloc.Deallocate(pose);
        return nullptr;
    }
    pose->m_Count = skeleton.m_Count;
    pose->m_X.Set(transforms);
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& alloc)
{
    if (pose == nullptr)
        return;
    if (!pose->m_X.IsNull())
        alloc.Deallocate(pose->m_X.Get());
    alloc.Deallocate(pose);
}

bool ValidateSkeleton(const Skeleton& skeleton)
{
    if (skeleton.m_Count != 0 && (skeleton.m_Node.IsNull() || skeleton.m_ID.IsNull()))
        return false;
    if (skeleton.m_AxesCount != 0 && skeleton.m_AxesArray.IsNull())
        return false;
    // Parents must be exactly -1 or an index from 0 to i - 1, which rules out cycles and makes
    // node 0 a root. For node 2, parents -1, 0 and 1 pass, while 2 and -2 fail. The sign is tested
    // before the cast, as a negative value would turn into a large unsigned one.
    const Node* nodes = skeleton.m_Node.Get();
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        const int32_t parent = nodes[i].m_ParentId;
        const int32_t axes = nodes[i].m_AxesId;
        if (parent != -1 && (parent < 0 || uint32_t(parent) >= i))
            return false;
        if (axes != -1 && (axes < 0 || uint32_t(axes) >= skeleton.m_AxesCount))
            return false;
    }
    return true;
}

void SkeletonCopy(const Skeleton& source, Skeleton& destination)
{
    // The destination keeps its own arrays and has their contents overwritten. Its counts become
    // the source's, so its previous counts say nothing afterwards about how much room it has.
    destination.m_Count = source.m_Count;
    if (source.m_Count != 0)
    {
        std::memcpy(static_cast<void*>(destination.m_Node.Get()), source.m_Node.Get(),
                    size_t(source.m_Count) * sizeof(Node));
        std::memcpy(destination.m_ID.Get(), source.m_ID.Get(), size_t(source.m_Count) * sizeof(uint32_t));
    }
    destination.m_AxesCount = source.m_AxesCount;
    if (source.m_AxesCount != 0)
        std::memcpy(static_cast<void*>(destination.m_AxesArray.Get()), source.m_AxesArray.Get(),
                    size_t(source.m_AxesCount) * sizeof(math::Axes));
}

void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination)
{
    // The destination's count does not change, and its nodes past the source's count keep their
    // transforms.
    const uint32_t count = std::min(source.m_Count, destination.m_Count);
    for (uint32_t i = 0; i < count; ++i)
        destination.m_X[i] = source.m_X[i];
}

// Both source and index must hold at least count entries, since only the destination side is
// checked. When two entries name the same node, the later one wins.
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* index)
{
    // A checked map may hold -1 for a bone without a node: nothing is written
    // for it.
    for (uint32_t k = 0; k < count; ++k)
        if (index[k] >= 0 && uint32_t(index[k]) < destination.m_Count)
            destination.m_X[index[k]] = source.m_X[k];
}

int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id)
{
    // A linear scan, so identifiers need neither order nor uniqueness. Of several equal ones the
    // lowest index is returned.
    const uint32_t* ids = skeleton.m_ID.Get();
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        if (ids[i] == id)
            return int32_t(i);
    return -1;
}

void SkeletonBuildIndexArray(int32_t* output, const Skeleton& source, const Skeleton& destination)
{
    // The output needs room for one entry per source node. Source identifiers 10, 11, 12, 11
    // against destination identifiers 12, 10 give 1, -1, 0, -1. Each entry costs a scan of the
    // destination.
    for (uint32_t i = 0; i < source.m_Count; ++i)
        output[i] = SkeletonFindNode(destination, source.m_ID[i]);
}

void SkeletonBuildReverseIndexArray(int32_t* output, const int32_t* index, const Skeleton& source,
                                    const Skeleton& destination)
{
    // The output has one entry per destination node, and entries no source node maps to must read
    // -1, so all are cleared first. Indices 1, -1, 0, -1 over two destination nodes give 2, 0.
    // Entries of index other than -1 must be below the destination's count.
    for (uint32_t j = 0; j < destination.m_Count; ++j)
        output[j] = -1;
    for (uint32_t i = 0; i < source.m_Count; ++i)
        if (index[i] != -1)
            output[index[i]] = int32_t(i);
}

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    if (skeleton.m_Count == 0)
        return;
    // Node 0 has no parent to compose with, so its local transform is its global one. Going
    // upwards in index then finds each parent's global transform already computed.
    global.m_X[0] = local.m_X[0];
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        global.m_X[i] = math::xformCompose(global.m_X[skeleton.m_Node[i].m_ParentId], local.m_X[i]);
}

namespace
{
// The parent's chain first (up to the stop, or a root), then the node.
template <class Compose>
void ComputeGlobalChain(const Skeleton& skeleton, int32_t index, int32_t stop, const Compose& compose)
{
    // The stop is tested after the node is entered, so the stop node itself is composed too. With
    // the chain 3, 2, 1, 0 and stop 1, the nodes are composed in the order 1, 2, 3, and node 1
    // uses the global transform node 0 already has. The recursion is as deep as that chain.
    const int32_t parent = skeleton.m_Node[index].m_ParentId;
    if (parent != -1 && index != stop)
        ComputeGlobalChain(skeleton, parent, stop, compose);
    compose(index);
}
}  // namespace

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                               int32_t index, int32_t stop)
{
    ComputeGlobalChain(skeleton, index, stop, [&](int32_t node) {
        const int32_t parent = skeleton.m_Node[node].m_ParentId;
        global.m_X[node] = parent == -1 ? local.m_X[node] : math::xformCompose(global.m_X[parent], local.m_X[node]);
    });
}

// Same walk for rotations alone: the translations in the global pose are left as they were.
// Normalizing after each product keeps rounding from building up along the chain.
void SkeletonPoseComputeGlobalQ(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                int32_t index, int32_t stop)
{
    ComputeGlobalChain(skeleton, index, stop, [&](int32_t node) {
        const int32_t parent = skeleton.m_Node[node].m_ParentId;
        global.m_X[node].q = parent == -1 ? local.m_X[node].q
                                          : math::normalize(math::quatMul(global.m_X[parent].q, local.m_X[node].q));
    });
}

void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                              int32_t index, int32_t stop)
{
    // No order is required between nodes, because each step reads two global transforms and writes
    // one local. The stop is tested after the write, so the stop node is converted as well.
    for (int32_t node = index;;)
    {
        const int32_t parent = skeleton.m_Node[node].m_ParentId;
        if (parent == -1)
        {
            local.m_X[node] = global.m_X[node];
            return;
        }
        local.m_X[node] = math::xformRelative(global.m_X[parent], global.m_X[node]);
        if (node == stop)
            return;
        node = parent;
    }
}

void SkeletonPoseComputeLocalQ(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                               int32_t index, int32_t stop)
{
    for (int32_t node = index;;)
    {
        const int32_t parent = skeleton.m_Node[node].m_ParentId;
        if (parent == -1)
        {
            local.m_X[node].q = global.m_X[node].q;
            return;
        }
        // The conjugate is the inverse of a unit quaternion, so this removes the parent's rotation
        // from the node's. Global rotations must therefore be of unit length.
        local.m_X[node].q = math::normalize(math::quatMul(math::conj(global.m_X[parent].q), global.m_X[node].q));
        if (node == stop)
            return;
        node = parent;
    }
}
}  // namespace skeleton
}  // namespace cobrel
