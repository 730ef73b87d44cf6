// Skeletons (parent-before-child node lists with identifiers and joint
// frames) and their poses, one transform per node, local or global.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/cobrel/generic/Math.h"

namespace cobrel
{
namespace memory
{
class Allocator;
}

namespace skeleton
{
struct Node
{
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;

    static const char* GetTypeString() { return "Node"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ParentId, "m_ParentId");
        transfer.Transfer(m_AxesId, "m_AxesId");
    }
};

// m_ID shares the node count. Stored with a count each: a reader that finds
// them different keeps the shorter for both, and pads identifiers the
// stored data lacks with zeros.
struct Skeleton
{
    uint32_t m_Count = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<math::Axes> m_AxesArray;

    static const char* GetTypeString() { return "Skeleton"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferSharedCountArraysCut(m_Node, "m_Node", m_ID, "m_ID", m_Count, transfer);
        TransferOffsetPtr(m_AxesArray, "m_AxesArray", m_AxesCount, transfer);
    }
};

struct SkeletonPose
{
    uint32_t m_Count = 0;
    OffsetPtr<math::xform> m_X;

    static const char* GetTypeString() { return "SkeletonPose"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferOffsetPtr(m_X, "m_X", m_Count, transfer);
    }
};

// The identifiers are cleared to 0 for the caller to fill. Null, with
// everything given back, when the allocator has no room.
Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& alloc);
void DestroySkeleton(Skeleton* skeleton, memory::Allocator& alloc);
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& alloc);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& alloc);

// Whether every node's parent lies before it (or is -1 or lower) and every
// axes index is -1 or below the axes count: the pose conversions rely on it,
// so skeletons from stored data are checked once before use.
bool ValidateSkeleton(const Skeleton& skeleton);

// The destination's arrays must have room for the source's.
void SkeletonCopy(const Skeleton& source, Skeleton& destination);
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination);
// destination[index[k]] = source[k] for k below count.
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* index);

// Index of the first node with the identifier, or -1.
int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id);
// output[i] = the destination node with source node i's identifier, or -1.
void SkeletonBuildIndexArray(int32_t* output, const Skeleton& source, const Skeleton& destination);
// output[j] = the last source node i with index[i] = j, or -1.
void SkeletonBuildReverseIndexArray(int32_t* output, const int32_t* index, const Skeleton& source,
                                    const Skeleton& destination);

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
// The chain from index up to stop (inclusive; the stop node is composed from
// its parent's current global transform). A stop that is no ancestor, -1
// for one, runs up to the root.
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                               int32_t index, int32_t stop);
void SkeletonPoseComputeGlobalQ(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                int32_t index, int32_t stop);
void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                              int32_t index, int32_t stop);
void SkeletonPoseComputeLocalQ(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                               int32_t index, int32_t stop);
}  // namespace skeleton
}  // namespace cobrel
