/*
 * Answers ray casts for the rest of the engine. Single and collect-all casts are handed to the
 * physics manager. Batched segments take their own path: one box overlap query gathers candidate
 * shapes for the whole batch, their bounds are computed once, and each segment is then tested
 * against those shapes alone. Without a physics manager the casts report no hit, and the batched
 * path also needs a running scene.
 */
#include "Runtime/Dynamics/PhysXRaycast.h"

#include <cmath>
#include <limits>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Geometry/Intersection.h"

namespace
{
// Caps the shapes gathered for one batch. It sizes the hit and bounds arrays in BatchIntersect,
// which run in parallel: boxes[i] belongs to hits[i].
constexpr int kMaxBatchShapes = 256;

// Overlap candidates: layers and triggers as the manager says; every
// candidate is a touch, and overlaps ask for no post-filter.
class OverlapFilter final : public PxQueryFilterCallback
{
public:
    OverlapFilter(const PhysicsManager& manager, uint32_t layerMask) : m_Manager(manager), m_LayerMask(layerMask) {}
    PxQueryHitType::Enum preFilter(const PxFilterData&, const PxShape* shape, const PxRigidActor*, uint16_t&) override
    {
        if (!m_Manager.GetRaycastsHitTriggers() && (shape->getFlags() & PxShapeFlag::eTRIGGER_SHAPE) != 0)
            return PxQueryHitType::eNONE;
        const uint32_t layer = shape->getQueryFilterData().word0 & 0xFF;
        // The layer sits in the low byte of word0, so it can be as high as 255. The test against
        // 32 comes first because shifting a 32-bit one by 32 or more is undefined.
        return layer < 32 && (m_LayerMask & (1u << layer)) != 0 ? PxQueryHitType::eTOUCH : PxQueryHitType::eNONE;
    }
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit&) override { return PxQueryHitType::eTOUCH; }

private:
    const PhysicsManager& m_Manager;
    uint32_t m_LayerMask;
};

PxTransform ShapePose(const PxShape& shape)
{
    // The local pose is relative to the actor, so the actor's pose goes on the left. The shape
    // must be attached to an actor.
    return PxTransformMultiply(shape.getActor()->getGlobalPose(), shape.getLocalPose());
}

AABB ShapeBounds(const PxShape& shape)
{
    const PxBounds3 b = PxGeometryQuery::getWorldBounds(shape, ShapePose(shape), 1.0f);
    const Vector3f min(b.minimum.x, b.minimum.y, b.minimum.z);
    const Vector3f max(b.maximum.x, b.maximum.y, b.maximum.z);
    // The kit gives corners, the engine box wants centre and half size: corners 2 and 6 on an axis
    // become centre 4 and extent 2.
    return AABB((min + max) * 0.5f, (max - min) * 0.5f);
}

// Up to `room` shapes whose geometry meets the box.
int GetShapes(const AABB& box, PxOverlapHit* hits, int room, uint32_t layerMask, bool staticOnly)
{
    PxScene* scene = PhysicsManager::GetDynamicsScene();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (scene == nullptr || manager == nullptr)
        return 0;
    PxOverlapBuffer buffer(hits, uint32_t(room));
    OverlapFilter filter(*manager, layerMask);
    PxQueryFilterData data;
    // The prefilter flag is what makes the kit call OverlapFilter::preFilter; without it the layer
    // mask and the trigger setting would have no effect.
    data.flags = staticOnly ? uint16_t(PxQueryFlag::eSTATIC | PxQueryFlag::ePREFILTER)
                            : uint16_t(PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER);
    PxTransform pose;
    pose.p = PxVec3{box.m_Center.x, box.m_Center.y, box.m_Center.z};
    scene->overlap(PxBoxGeometry(PxVec3{box.m_Extent.x, box.m_Extent.y, box.m_Extent.z}), pose, buffer, data, &filter);
    return int(buffer.nbTouches) + (buffer.hasBlock ? 1 : 0);
}

// The closest hit of the segment among the gathered shapes; triggers and
// shapes without a collider never count.
bool Intersect(const Vector3f& origin, const Vector3f& direction, float maxDistance, const PxOverlapHit* hits,
               const AABB* boxes, int count, BatchedRaycastResult& result)
{
    MinMaxAABB segment;
    segment.Encapsulate(origin);
    segment.Encapsulate(origin + direction * maxDistance);
    // A segment along an axis has a box with no thickness on the other two. The small margin keeps
    // rounding from rejecting shapes it just touches.
    segment.m_Min -= Vector3f(1e-5f, 1e-5f, 1e-5f);
    segment.m_Max += Vector3f(1e-5f, 1e-5f, 1e-5f);
    const AABB segmentBox(segment);
    // Holds a squared distance, which orders hits the same way without a square root. Infinity
    // means that no hit has been accepted yet.
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i)
    {
        if (!IntersectAABBAABBInclusive(boxes[i], segmentBox))
            continue;
        const PxShape& shape = *hits[i].shape;
        PxRaycastHit hit;
        if (PxGeometryQuery::raycast(PxVec3{origin.x, origin.y, origin.z}, PxVec3{direction.x, direction.y, direction.z},
                                     shape, ShapePose(shape), maxDistance, PxHitFlag::ePOSITION | PxHitFlag::eNORMAL,
                                     1, &hit) == 0)
            continue;
        const Vector3f point(hit.position.x, hit.position.y, hit.position.z);
        const float squared = SqrMagnitude(point - origin);
        // Equal distances keep the shape found first.
        if (squared >= best)
            continue;
        const auto* collider = static_cast<const Collider*>(shape.userData);
        // Tested before best is lowered, so a trigger in front does not hide a solid collider
        // behind it.
        if (collider == nullptr || (collider->SupportsTrigger() && collider->GetIsTrigger()))
            continue;
        result.point = point;
        result.normal = Vector3f(hit.normal.x, hit.normal.y, hit.normal.z);
        result.colliderInstanceID = collider->GetInstanceID();
        const Rigidbody* body = collider->GetRigidbody();
        // A collider without a rigidbody reports its own ID here, so the field is filled for each
        // hit.
        result.bodyInstanceID = body != nullptr ? body->GetInstanceID() : collider->GetInstanceID();
        best = squared;
    }
    return std::isfinite(best);
}
}  // namespace

void PhysXRaycast::InitializeClass()
{
    // The interface slot holds the sole pointer to this object kept here; CleanupClass takes it
    // back from there to delete it.
    SetRaycastInterface(NewWithLabel<PhysXRaycast>(kMemPhysics));
}

void PhysXRaycast::CleanupClass()
{
    IRaycast* installed = GetRaycastInterface();
    // The slot is emptied before the delete, so it does not point at a destroyed object.
    SetRaycastInterface(nullptr);
    DeleteWithLabel(static_cast<PhysXRaycast*>(installed), kMemPhysics);
}

bool PhysXRaycast::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr && manager->Raycast(ray, maxDistance, hit, layerMask);
}

void PhysXRaycast::RaycastAll(const Ray& ray, float maxDistance, int layerMask, dynamic_array<RaycastHit>& hits)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return;
    // The returned array belongs to the manager and is refilled by its next RaycastAll, hence the
    // copy. Hits are appended; what the caller already had in the array stays.
    const dynamic_array<RaycastHit>& found = manager->RaycastAll(ray, maxDistance, layerMask);
    hits.reserve(hits.size() + found.size());
    for (const RaycastHit& hit : found)
        hits.push_back(hit);
}

Ludra::GameObject* PhysXRaycast::RaycastGameObject(const Ray& ray, float distance, uint32_t layerMask)
{
    RaycastHit hit{};
    return Raycast(ray, distance, int(layerMask), hit) ? GetGameObjectForRaycastHit(hit) : nullptr;
}

Ludra::GameObject* PhysXRaycast::GetGameObjectForRaycastHit(const RaycastHit& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    // The rigidbody's object wins over the collider's: a hit on a child collider of a compound
    // body yields the object that carries the body.
    if (const Rigidbody* body = hit.collider->GetRigidbody())
        return body->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}

// Appends one result per segment that hits something and returns how many it appended. Segments
// that miss leave no entry, so results do not line up with rays: if only the third of three hits,
// one result is added with index 2 and the return value is 1.
int PhysXRaycast::BatchIntersect(const dynamic_array<BatchedRaycast>& rays, dynamic_array<BatchedRaycastResult>& results,
                                 uint32_t layerMask, bool staticOnly)
{
    MinMaxAABB batch = ComputeBatchAABB(rays);
    if (rays.empty())
        return 0;
    batch.m_Min -= Vector3f(1e-5f, 1e-5f, 1e-5f);
    batch.m_Max += Vector3f(1e-5f, 1e-5f, 1e-5f);
    dynamic_array<PxOverlapHit> hits(kMemTempAlloc);
    dynamic_array<AABB> boxes(kMemTempAlloc);
    hits.resize_uninitialized(kMaxBatchShapes);
    boxes.resize_uninitialized(kMaxBatchShapes);
    const int count = GetShapes(AABB(batch), hits.data(), kMaxBatchShapes, layerMask, staticOnly);
    if (count == 0)
        return 0;
    for (int i = 0; i < count; ++i)
        boxes[i] = ShapeBounds(*hits[i].shape);
    int written = 0;
    for (size_t r = 0; r < rays.size(); ++r)
    {
        const BatchedRaycast& ray = rays[r];
        // A cheap reject against the bounds before the exact geometry casts in Intersect.
        if (!IntersectAny(ray, boxes.data(), count))
            continue;
        const Vector3f d = ray.end - ray.start;
        const float length = Magnitude(d);
        // Segments too short to give a direction are skipped before the division by length.
        // Written as a negated comparison so that a nan length is skipped too.
        if (!(length > 1e-6f))
            continue;
        BatchedRaycastResult result{};
        if (!Intersect(ray.start, d / length, length, hits.data(), boxes.data(), count, result))
            continue;
        result.index = int32_t(r);
        results.push_back(result);
        ++written;
    }
    return written;
}
