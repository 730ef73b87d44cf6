/*
 * Finds where an avatar's skeleton lies in a transform hierarchy by comparing name hashes, and
 * gathers a hierarchy's renderers. FindAvatarRoot lists the transforms and scores each with one of
 * two counters. The path counter recurses through FindChildWithID and hands the unfinished hash
 * down, so that a child's path extends its parent's without hashing it again; finished hashes
 * serve only for the comparison with skeleton IDs.
 */
#include "Runtime/Animation/AnimationUtility.h"

#include <cstring>

#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"

namespace LudraEngine
{
namespace Animation
{
namespace
{
const char* TransformNameOf(const Transform& transform)
{
    const Ludra::GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : "";
}
}  // namespace

uint32_t AppendPathToHash(uint32_t running, const char* name)
{
    return AppendHash(running, '/', name, std::strlen(name));
}

Transform* FindChildWithID(Transform& transform, uint32_t parentHash, uint32_t wantedHash, uint32_t& childHash,
                           int32_t start)
{
    const int32_t count = transform.GetChildrenCount();
    if (count == 0)
        return nullptr;
    // The second modulo brings a negative start into range: with 3 children, -1 gives 2 and 4
    // gives 1. The return above keeps the count from being 0 here.
    const int32_t first = ((start % count) + count) % count;
    for (int32_t k = 0; k < count; ++k)
    {
        Transform& child = transform.GetChild((first + k) % count);
        const uint32_t running = AppendPathToHash(parentHash, TransformNameOf(child));
        if (FinishHash(running) == wantedHash)
        {
            childHash = running;
            return &child;
        }
    }
    return nullptr;
}

int32_t HiearchyMatches(Transform& transform, const cobrel::skeleton::Skeleton& skeleton, int32_t node,
                        uint32_t runningHash)
{
    int32_t total = 0;
    int32_t matched = 0;
    // The scan starts behind the node, so it relies on parents being stored before their children.
    for (uint32_t j = uint32_t(node) + 1; j < skeleton.m_Count; ++j)
    {
        if (skeleton.m_Node[j].m_ParentId != node)
            continue;
        uint32_t childHash = 0;
        // Starting at the number already matched finds the child at the first try when transforms
        // and skeleton nodes have the same order; otherwise the search wraps around.
        Transform* child = FindChildWithID(transform, runningHash, skeleton.m_ID[j], childHash, matched);
        if (child == nullptr)
            continue;
        ++matched;
        total += 1 + HiearchyMatches(*child, skeleton, int32_t(j), childHash);
    }
    return total;
}

int32_t HiearchyMatchesOpt(Transform& transform, const uint32_t* nameIDs, uint32_t nameCount)
{
    int32_t total = 0;
    for (int32_t c = 0; c < transform.GetChildrenCount(); ++c)
    {
        const uint32_t name = HashName(TransformNameOf(transform.GetChild(c)));
        // Pairs are counted, so a name that appears twice in the list, or on two children, scores
        // each time.
        for (uint32_t n = 0; n < nameCount; ++n)
            total += nameIDs[n] == name ? 1 : 0;
    }
    return total;
}

void BuildTransformList(Transform& transform, std::vector<Transform*>& out)
{
    // A transform goes in before its descendants. FindAvatarRoot's early exit depends on this, as
    // it takes the number of later entries as the limit for later scores.
    out.push_back(&transform);
    for (int32_t c = 0; c < transform.GetChildrenCount(); ++c)
        BuildTransformList(transform.GetChild(c), out);
}

Transform* FindAvatarRoot(const cobrel::skeleton::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameCount,
                          Transform& root, bool hasTransformHierarchy)
{
    std::vector<Transform*> transforms;
    BuildTransformList(root, transforms);
    Transform* best = nullptr;
    int32_t bestScore = 0;
    for (size_t i = 0; i < transforms.size(); ++i)
    {
        // The candidate stands for node 0 and its own name is not hashed, so paths begin with its
        // children.
        const int32_t score = hasTransformHierarchy ? HiearchyMatches(*transforms[i], skeleton, 0, BeginHash())
                                                    : HiearchyMatchesOpt(*transforms[i], nameIDs, nameCount);
        if (score > bestScore)
        {
            bestScore = score;
            best = transforms[i];
        }
        // No later transform has enough descendants left to do better.
        if (size_t(bestScore) >= transforms.size() - i - 1)
            break;
    }
    return best;
}
void CollectHierarchyRenderers(::Transform& transform, std::vector<Object*>& renderers, ObjectEventCallback callback,
                               void* userData)
{
    if (Ludra::GameObject* gameObject = transform.GetGameObjectPtr())
    {
        for (int c = 0; c < gameObject->GetComponentCount(); ++c)
        {
            Ludra::Component& component = gameObject->GetComponentAtIndex(c);
            if (!component.IsDerivedFrom(ClassID_Renderer))
                continue;
            renderers.push_back(&component);
            // The callback and userData must stay valid for as long as the renderers keep this
            // registration.
            component.AddEvent(callback, userData);
        }
    }
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
        CollectHierarchyRenderers(transform.GetChild(c), renderers, callback, userData);
}
}  // namespace Animation
}  // namespace LudraEngine
