// Transform paths as hashes, the search for the transform under which an
// avatar's skeleton lies: the one whose descendants match the most skeleton
// nodes by path (or, for a flattened hierarchy, whose direct children carry
// the most skeleton names), and the renderers a component culls by.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"

class Transform;
namespace cobrel
{
namespace skeleton
{
struct Skeleton;
}
}  // namespace cobrel

namespace LudraEngine
{
namespace Animation
{
// The running (unfinished) CRC-32 of a path with one more name: "/" goes
// before it unless the hash is still the initial one.
uint32_t AppendPathToHash(uint32_t running, const char* name);

// The child (searched from start modulo the child count, wrapping) whose
// path, appended to parentHash and finished, is wantedHash; its running
// hash goes to childHash. Null when none is.
::Transform* FindChildWithID(::Transform& transform, uint32_t parentHash, uint32_t wantedHash, uint32_t& childHash,
                           int32_t start);
// Skeleton nodes below node found under the transform by path.
int32_t HiearchyMatches(::Transform& transform, const cobrel::skeleton::Skeleton& skeleton, int32_t node,
                        uint32_t runningHash);
// Skeleton names equal to the names of the transform's direct children.
int32_t HiearchyMatchesOpt(::Transform& transform, const uint32_t* nameIDs, uint32_t nameCount);
// The transform, then each child's list in order.
void BuildTransformList(::Transform& transform, std::vector<::Transform*>& out);
// The best-matching transform (the earlier on ties), null when none
// matches a node.
::Transform* FindAvatarRoot(const cobrel::skeleton::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameCount,
                          ::Transform& root, bool hasTransformHierarchy);
// Every renderer of the hierarchy from the transform down, depth first,
// appended to the list, each told to report its visibility to the callback.
void CollectHierarchyRenderers(::Transform& transform, std::vector<Object*>& renderers, ObjectEventCallback callback,
                               void* userData);
}  // namespace Animation
}  // namespace LudraEngine
