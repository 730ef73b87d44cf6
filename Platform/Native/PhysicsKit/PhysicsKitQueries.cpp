// Scene queries (rays, overlaps, sweeps) and the geometry queries on single
// shapes.

#include "Platform/Native/PhysicsKit/PhysicsKit.h"

#include "Platform/Native/PhysicsKit/PhysicsKitInternal.h"
#include "Platform/Native/PhysicsKit/PhysicsKitMath.h"
#include "Platform/Native/PhysicsKit/PhysicsKitState.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btConvexHull.h>

using namespace pxkit;

// --- Queries ---

namespace
{
// Whether the candidate shape takes part in a query of these flags, and as what.
PxQueryHitType::Enum PreFilter(const PxShape& shape, const PxQueryFilterData& filterData, PxQueryFilterCallback* filter)
{
    // The tests run from the cheapest to the caller's own callback, so the callback sees only
    // shapes that the flags already admit.
    if ((shape.getFlags() & PxShapeFlag::eSCENE_QUERY_SHAPE) == 0)
        return PxQueryHitType::eNONE;
    const PxRigidActor* actor = shape.getActor();
    // Every actor that is not static counts as dynamic here.
    const uint16_t kind = actor->getType() == PxActorType::eRIGID_STATIC ? PxQueryFlag::eSTATIC : PxQueryFlag::eDYNAMIC;
    if ((filterData.flags & kind) == 0)
        return PxQueryHitType::eNONE;
    // Without a pre-filter every admitted shape blocks. Touches can then come only from a
    // post-filter.
    if (filter == nullptr || (filterData.flags & PxQueryFlag::ePREFILTER) == 0)
        return PxQueryHitType::eBLOCK;
    // A local copy, so filterData stays as it was whatever the callback does with its argument.
    uint16_t flags = filterData.flags;
    return filter->preFilter(filterData.data, &shape, actor, flags);
}

// Sorts hits into the caller's PxHitCallback: the closest blocking hit goes into block, touches go
// into the caller's buffer, which is handed over through processTouches whenever it is full. It is
// constructed before the walk, gets Add for each hit, and needs exactly one Finish at the end, on
// early exits too.
template <class Hit>
class HitGatherer
{
public:
    // Clears what an earlier query left in the callback, so a caller can use the same one again.
    HitGatherer(PxHitCallback<Hit>& callback) : m_Callback(callback)
    {
        m_Callback.hasBlock = false;
        m_Callback.nbTouches = 0;
    }
    // False once the receiver ended the query.
    bool Add(const Hit& hit, PxQueryHitType::Enum type, float distance)
    {
        if (type == PxQueryHitType::eBLOCK)
        {
            // Blocks may arrive in any order, so each is compared with the best so far: distances
            // 5, 3 and 4 leave 3. At equal distance the first one stays.
            if (!m_Callback.hasBlock || distance < m_BlockDistance)
            {
                m_Callback.block = hit;
                m_Callback.hasBlock = true;
                m_BlockDistance = distance;
            }
            return true;
        }
        // With no touch buffer touches are dropped, and touches is never written to.
        if (type != PxQueryHitType::eTOUCH || m_Callback.maxNbTouches == 0)
            return true;
        // Before the receiver is called, touches behind the block make room. With space for two,
        // touches at 2 and 9 and a block at 5, the one at 9 goes and no call is needed.
        if (m_Callback.nbTouches == m_Callback.maxNbTouches)
        {
            DropTouchesBeyondBlock();
            if (m_Callback.nbTouches == m_Callback.maxNbTouches)
            {
                if (!m_Callback.processTouches(m_Callback.touches, m_Callback.nbTouches))
                {
                    // Remembered as well as returned, because the queries walk two trees and the
                    // second walk must stop too.
                    m_Done = true;
                    return false;
                }
                // The count returns to 0 only right before a touch is stored. It can therefore be
                // 0 at the end of a query with touches only if a block displaced them, and Finish
                // still returns the right answer.
                m_Callback.nbTouches = 0;
            }
        }
        m_Callback.touches[m_Callback.nbTouches++] = hit;
        return true;
    }
    // Touches behind the closest blocking hit are not reported.
    void DropTouchesBeyondBlock()
    {
        if (!m_Callback.hasBlock)
            return;
        // Compacts in place and keeps the order. The write position never passes the read
        // position, and a touch exactly at the block's distance stays.
        uint32_t kept = 0;
        for (uint32_t i = 0; i < m_Callback.nbTouches; ++i)
        {
            if (TouchDistance(m_Callback.touches[i]) <= m_BlockDistance)
                m_Callback.touches[kept++] = m_Callback.touches[i];
        }
        m_Callback.nbTouches = kept;
    }
    // Delivers the last batch and returns whether anything was hit. If the receiver ended the
    // query, the batch it has already seen is not sent again. finalizeQuery is called in both
    // cases, and the final touches stay in the buffer for the caller to read.
    bool Finish()
    {
        if (!m_Done)
        {
            DropTouchesBeyondBlock();
            if (m_Callback.nbTouches > 0)
                m_Callback.processTouches(m_Callback.touches, m_Callback.nbTouches);
        }
        m_Callback.finalizeQuery();
        return m_Callback.hasBlock || m_Callback.nbTouches > 0;
    }
    bool Done() const { return m_Done; }
    // The largest float while nothing blocks, so that taking the minimum with the query's distance
    // leaves that distance unchanged.
    float BlockDistance() const { return m_Callback.hasBlock ? m_BlockDistance : std::numeric_limits<float>::max(); }

private:
    static float TouchDistance(const PxRaycastHit& hit) { return hit.distance; }
    // An overlap has no distance. Zero for touches and blocks alike means that a block never
    // removes an overlap touch.
    static float TouchDistance(const PxOverlapHit&) { return 0.0f; }
    static float TouchDistance(const PxSweepHit& hit) { return hit.distance; }
    PxHitCallback<Hit>& m_Callback;
    // Has a meaning only while the callback's hasBlock is set.
    float m_BlockDistance = 0;
    bool m_Done = false;
};

// Receives each broadphase candidate along the ray, filters it, tests it exactly and passes hits
// to the gatherer. It keeps references to the filter data and the gatherer, so it must not outlive
// the query that made it.
struct SceneRayCallback : btBroadphaseRayCallback
{
    SceneRayCallback(const PxVec3& from, const PxVec3& direction, const btVector3& segment, float maxDistance,
                     uint16_t flags, const PxQueryFilterData& data, PxQueryFilterCallback* callback,
                     HitGatherer<PxRaycastHit>& hitGatherer)
        : origin(from), unitDirection(direction), distance(maxDistance), hitFlags(flags), filterData(data),
          filter(callback), gatherer(hitGatherer)
    {
        // These base members drive Bullet's test of the ray against bounding boxes. The segment
        // must not have zero length, or it could not be normalised. PxScene::raycast checks that
        // first.
        const btVector3 rayDirection = segment.normalized();
        for (int i = 0; i < 3; ++i)
        {
            // A zero component gets a large finite number instead of a division by zero. For the
            // direction (0, -1, 0) only the y entry is a true inverse, -1, and only its sign is 1.
            m_rayDirectionInverse[i] = rayDirection[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / rayDirection[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1 : 0;
        }
        // The length of the segment, the furthest the box test may reach along the normalised
        // direction.
        m_lambda_max = rayDirection.dot(segment);
    }
    bool process(const btBroadphaseProxy* proxy) override
    {
        // Turns away the remaining candidates once the receiver has had enough.
        if (gatherer.Done())
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The user pointer may be read as a PxShape only for objects with this index. Others are
        // passed over and the walk goes on.
        if (object->getUserIndex() != kShapeObject)
            return true;
        const auto* shape = static_cast<const PxShape*>(object->getUserPointer());
        PxQueryHitType::Enum type = PreFilter(*shape, filterData, filter);
        if (type == PxQueryHitType::eNONE)
            return true;
        PxRaycastHit hit;
        const PxTransform pose = PxTransformMultiply(shape->getActor()->getGlobalPose(), shape->getLocalPose());
        // A block already found shortens the ray, so shapes behind it fail the exact test. A hit
        // at the same distance still passes.
        const float reach = std::min(distance, gatherer.BlockDistance());
        if (PxGeometryQuery::raycast(origin, unitDirection, *shape, pose, reach, hitFlags, 1, &hit) == 0)
            return true;
        // The geometry query does not know the shape or its actor, so both are filled in here,
        // before the post-filter sees the hit.
        hit.shape = const_cast<PxShape*>(shape);
        hit.actor = shape->getActor();
        if (filter != nullptr && (filterData.flags & PxQueryFlag::ePOSTFILTER) != 0)
        {
            const PxQueryHitType::Enum post = filter->postFilter(filterData.data, hit);
            if (post == PxQueryHitType::eNONE)
                return true;
            // The post-filter has the last word: it can turn a block into a touch or a touch into
            // a block.
            type = post;
        }
        return gatherer.Add(hit, type, hit.distance);
    }
    PxVec3 origin;
    PxVec3 unitDirection;
    float distance;
    uint16_t hitFlags;
    const PxQueryFilterData& filterData;
    PxQueryFilterCallback* filter;
    HitGatherer<PxRaycastHit>& gatherer;
};

// Reduces the contact points of one pair to a yes or no.
struct OverlapContact : btCollisionWorld::ContactResultCallback
{
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // A point with a positive distance is near but apart and does not count. Once one point
        // touches, later ones cannot undo it.
        touching = touching || point.getDistance() <= 0;
        return 0;
    }
    bool touching = false;
};

// A broadphase walk over the scene-query shapes the pre-filter lets
// through: Meet makes the exact test and fills the hit's own part.
template <class Hit>
struct SceneShapeWalk : btBroadphaseAabbCallback
{
    bool process(const btBroadphaseProxy* proxy) override
    {
        // The same callback serves both trees, so this also ends the second walk when the receiver
        // stopped during the first.
        if (gatherer->Done())
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != kShapeObject)
            return true;
        const auto* shape = static_cast<const PxShape*>(object->getUserPointer());
        PxQueryHitType::Enum type = PreFilter(*shape, *filterData, filter);
        if (type == PxQueryHitType::eNONE)
            return true;
        Hit hit;
        // Stays 0 unless Meet sets it, which is what overlaps rely on.
        float distance = 0;
        // The exact test runs after the pre-filter, so its cost falls only on shapes that were let
        // through.
        if (!Meet(*object, hit, distance))
            return true;
        hit.shape = const_cast<PxShape*>(shape);
        hit.actor = shape->getActor();
        if (filter != nullptr && (filterData->flags & PxQueryFlag::ePOSTFILTER) != 0)
        {
            type = filter->postFilter(filterData->data, hit);
            if (type == PxQueryHitType::eNONE)
                return true;
        }
        return gatherer->Add(hit, type, distance);
    }
    // Returns false for a miss. An implementation fills only what the test itself finds, as
    // process adds the shape and the actor.
    virtual bool Meet(btCollisionObject& object, Hit& hit, float& distance) = 0;
    // The three pointers are set by the query before its walk. Only filter may stay null.
    const PxQueryFilterData* filterData = nullptr;
    PxQueryFilterCallback* filter = nullptr;
    HitGatherer<Hit>* gatherer = nullptr;
};

struct SceneOverlapCallback : SceneShapeWalk<PxOverlapHit>
{
    bool Meet(btCollisionObject& object, PxOverlapHit&, float&) override
    {
        OverlapContact contact;
        // Runs Bullet's exact test between two objects. The query object need not have been added
        // to the world for it.
        world->contactPairTest(query, &object, contact);
        return contact.touching;
    }
    btCollisionWorld* world = nullptr;
    btCollisionObject* query = nullptr;
};

// The closest first contact of a convex shape cast against one candidate
// shape object; a start already touching it does not count.
struct SweepContact : btCollisionWorld::ClosestConvexResultCallback
{
    // The base asks for the end points of the cast, but the recorded hit point and normal come
    // from the result itself, so zeros will do.
    SweepContact() : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        // Returning the old fraction leaves the search open: a mesh triangle touched at the start
        // is passed over, and another one met later in the same cast can still be the hit.
        if (result.m_hitFraction <= 0)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// Casts the moving shape against each candidate. cast, from, to and distance must describe the
// same movement, since distances are worked out from Bullet's fraction of it.
struct SceneSweepCallback : SceneShapeWalk<PxSweepHit>
{
    bool Meet(btCollisionObject& object, PxSweepHit& hit, float& met) override
    {
        SweepContact contact;
        btCollisionWorld::objectQuerySingle(cast, from, to, &object, object.getCollisionShape(),
                                            object.getWorldTransform(), contact, 0);
        if (!contact.hasHit())
            return false;
        // The fraction runs from 0 at the start to 1 at the end: 0.25 of a sweep of 8 is a
        // distance of 2. The same value goes to the gatherer through met.
        met = hit.distance = float(contact.m_closestHitFraction) * distance;
        hit.position = FromBullet(contact.m_hitPointWorld);
        hit.normal = FromBullet(contact.m_hitNormalWorld.normalized());
        hit.flags = PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE;
        return true;
    }
    const btConvexShape* cast = nullptr;
    btTransform from, to;
    float distance = 0;
};

// Rays further than this are cut for the broadphase walk only: Bullet
// squares the segment's length, which must stay a finite float.
constexpr float kLongestBroadphaseRay = 1e18f;
}  // namespace

// Walks the broadphase for shapes whose bounds the ray crosses, and SceneRayCallback tests each of
// them. unitDirection must have length 1, because the sphere test depends on it and distances are
// measured in it.
bool PxScene::raycast(const PxVec3& origin, const PxVec3& unitDirection, float distance, PxRaycastCallback& hits,
                      uint16_t hitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filter)
{
    Record("raycast %g %g %g dir %g %g %g distance %g hitFlags 0x%x queryFlags 0x%x", origin.x, origin.y, origin.z,
           unitDirection.x, unitDirection.y, unitDirection.z, distance, unsigned(hitFlags), unsigned(filterData.flags));
    HitGatherer<PxRaycastHit> gatherer(hits);
    // Written as a negation so that NaN is refused along with negative distances. Finish still
    // runs, so the callback gets its finalizeQuery.
    if (!(distance >= 0.0f))
        return gatherer.Finish();
    FlushQueryShapes(*m_State);
    const float reach = std::min(distance, kLongestBroadphaseRay);
    const btVector3 from(origin.x, origin.y, origin.z);
    const btVector3 segment = btVector3(unitDirection.x, unitDirection.y, unitDirection.z) * reach;
    // Skips a distance of 0 and a zero direction, which the callback's constructor could not
    // normalise. Such a ray reports nothing, even from inside a shape.
    if (segment.length2() > 0)
    {
        // Takes the uncut distance for the exact tests. Only the segment is shortened.
        SceneRayCallback callback(origin, unitDirection, segment, distance, hitFlags, filterData, filter, gatherer);
        m_State->broadphase.rayTest(from, from + segment, callback);
        // Continues with the same callback, so a block found in the first tree already shortens
        // the ray in this one.
        m_State->queryTree.rayTest(from, from + segment, callback);
    }
    return gatherer.Finish();
}

bool PxScene::overlap(const PxGeometry& geometry, const PxTransform& pose, PxOverlapCallback& hits,
                      const PxQueryFilterData& filterData, PxQueryFilterCallback* filter)
{
    char text[160];
    GeometryText(geometry, text, sizeof(text));
    Record("overlap %s at %g %g %g queryFlags 0x%x", text, pose.p.x, pose.p.y, pose.p.z, unsigned(filterData.flags));
    HitGatherer<PxOverlapHit> gatherer(hits);
    // Boxes are the only geometry tested here. Anything else ends with no hits.
    if (geometry.getType() != PxGeometryType::eBOX)
        return gatherer.Finish();
    FlushQueryShapes(*m_State);
    const PxVec3& half = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
    btBoxShape box(btVector3(half.x, half.y, half.z));
    // Without a collision margin the tested box has exactly the given half extents.
    box.setMargin(0);
    // A temporary object that stays outside the world. It points at the box above, so both must
    // live until the walks are over.
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(ToBullet(pose));
    // The bounds select candidates and may hold shapes that a rotated box misses. Meet decides on
    // the real box.
    const PxBounds3 bounds = PxGeometryQuery::getWorldBounds(geometry, pose, 1.0f);
    SceneOverlapCallback callback;
    callback.world = &m_State->world;
    callback.query = &query;
    callback.filterData = &filterData;
    callback.filter = filter;
    callback.gatherer = &gatherer;
    const btVector3 low(bounds.minimum.x, bounds.minimum.y, bounds.minimum.z);
    const btVector3 high(bounds.maximum.x, bounds.maximum.y, bounds.maximum.z);
    m_State->broadphase.aabbTest(low, high, callback);
    m_State->queryTree.aabbTest(low, high, callback);
    return gatherer.Finish();
}

// The hit flags argument is unnamed and has no effect: each sweep hit carries position, normal and
// distance.
bool PxScene::sweep(const PxGeometry& geometry, const PxTransform& pose, const PxVec3& unitDirection, float distance,
                    PxSweepCallback& hits, uint16_t, const PxQueryFilterData& filterData, PxQueryFilterCallback* filter)
{
    char text[160];
    GeometryText(geometry, text, sizeof(text));
    Record("sweep %s at %g %g %g dir %g %g %g distance %g queryFlags 0x%x", text, pose.p.x, pose.p.y, pose.p.z,
           unitDirection.x, unitDirection.y, unitDirection.z, distance, unsigned(filterData.flags));
    HitGatherer<PxSweepHit> gatherer(hits);
    FlushQueryShapes(*m_State);
    // Zero, negative, NaN and very long distances give an empty result. Unlike raycast, a sweep is
    // not shortened to the limit.
    if (!(distance > 0.0f) || !(distance < kLongestBroadphaseRay))
        return gatherer.Finish();
    // Owns the cast shape until the function returns, while the callback holds only a plain
    // pointer to it.
    std::unique_ptr<btConvexShape> cast;
    switch (geometry.getType())
    {
    case PxGeometryType::eCAPSULE:
    {
        const auto& capsule = static_cast<const PxCapsuleGeometry&>(geometry);
        // Bullet takes the full length between the centres of the two caps, hence twice the half
        // height. The capsule lies along X, the same axis that RayCapsule and Bounds use.
        cast = std::make_unique<btCapsuleShapeX>(capsule.radius, 2 * capsule.halfHeight);
        break;
    }
    case PxGeometryType::eSPHERE:
        cast = std::make_unique<btSphereShape>(static_cast<const PxSphereGeometry&>(geometry).radius);
        break;
    case PxGeometryType::eBOX:
    {
        const PxVec3& half = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
        cast = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        cast->setMargin(0);
        break;
    }
    // Meshes and height fields can be hit by a sweep but cannot be the swept shape.
    default:
        return gatherer.Finish();
    }
    // Only the position changes. The shape keeps its rotation throughout the sweep.
    PxTransform end = pose;
    end.p = Add(pose.p, Scale(unitDirection, distance));
    const PxBounds3 a = PxGeometryQuery::getWorldBounds(geometry, pose, 1.0f);
    const PxBounds3 b = PxGeometryQuery::getWorldBounds(geometry, end, 1.0f);
    // The box around the start and end bounds holds every place between them, because the movement
    // is straight and without rotation. A box of half extent 1 moved from x = 0 to x = 10 gives -1
    // to 11.
    const btVector3 low(std::min(a.minimum.x, b.minimum.x), std::min(a.minimum.y, b.minimum.y),
                        std::min(a.minimum.z, b.minimum.z));
    const btVector3 high(std::max(a.maximum.x, b.maximum.x), std::max(a.maximum.y, b.maximum.y),
                         std::max(a.maximum.z, b.maximum.z));
    SceneSweepCallback callback;
    callback.cast = cast.get();
    callback.from = ToBullet(pose);
    callback.to = ToBullet(end);
    callback.distance = distance;
    callback.filterData = &filterData;
    callback.filter = filter;
    callback.gatherer = &gatherer;
    m_State->broadphase.aabbTest(low, high, callback);
    m_State->queryTree.aabbTest(low, high, callback);
    return gatherer.Finish();
}

// --- Geometry queries ---

namespace
{
// The entering distance of the ray into the local box, 0 from inside; false for a miss.
bool RayBox(const PxVec3& o, const PxVec3& d, const PxVec3& e, float& t, PxVec3& normal)
{
    // The box is treated as three pairs of planes. enter is the latest entry into a pair and leave
    // the earliest exit, and the ray is inside the box between the two. From (-5, 0, 0) along +X
    // with half extents of 1, X gives 4 and 6, so the hit is at 4 with the normal (-1, 0, 0).
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i)
    {
        const float oi = Component(o, i), di = Component(d, i), ei = Component(e, i);
        // A ray parallel to this pair never crosses it. It misses if it starts outside the pair,
        // otherwise the other axes decide. This also keeps tiny divisors out of the lines below.
        if (std::fabs(di) < 1e-20f)
        {
            if (oi < -ei || oi > ei)
                return false;
            continue;
        }
        float t1 = (-ei - oi) / di;
        float t2 = (ei - oi) / di;
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > enter)
        {
            enter = t1;
            axis = i;
            // The face that is entered looks against the ray, so the normal's sign is the opposite
            // of the direction's.
            sign = di > 0 ? -1.0f : 1.0f;
        }
        leave = std::min(leave, t2);
        if (enter > leave)
            return false;
    }
    // The whole box lies behind the origin.
    if (leave < 0)
        return false;
    // The origin is inside or on the box, or the direction is zero. There is no entered face, so
    // the normal points back along the ray.
    if (enter <= 0 || axis < 0)
    {
        t = 0;
        normal = Scale(d, -1.0f);
        return true;
    }
    t = enter;
    normal = PxVec3{axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
    return true;
}

// Needs a unit direction: the quadratic's leading coefficient is taken as 1. From (-5, 0, 0) along
// +X to a sphere of radius 2 at the origin, c is 21, b is -5 and the discriminant 4, so t is 5 - 2
// = 3.
bool RaySphere(const PxVec3& o, const PxVec3& d, const PxVec3& centre, float r, float& t, PxVec3& normal)
{
    const PxVec3 oc = Sub(o, centre);
    const float c = Dot(oc, oc) - r * r;
    // On or inside the sphere the hit is immediate, with the normal turned back along the ray.
    // Everything below can count on an origin outside.
    if (c <= 0)
    {
        t = 0;
        normal = Scale(d, -1.0f);
        return true;
    }
    const float b = Dot(oc, d);
    const float discriminant = b * b - c;
    // From outside, a positive b means the ray moves away and both crossings lie behind it. A
    // negative discriminant means it passes the sphere by.
    if (b > 0 || discriminant < 0)
        return false;
    t = -b - std::sqrt(discriminant);
    normal = Scale(Sub(Add(o, Scale(d, t)), centre), 1.0f / r);
    return true;
}

// Along local X, straight part from -h to h.
bool RayCapsule(const PxVec3& o, const PxVec3& d, float r, float h, float& t, PxVec3& normal)
{
    // The point of the capsule's axis closest to the origin. The origin is inside exactly when it
    // lies within r of that point. h must not be negative, as clamp needs ordered bounds.
    const float along = std::clamp(o.x, -h, h);
    const PxVec3 nearest = Sub(o, PxVec3{along, 0, 0});
    if (Dot(nearest, nearest) <= r * r)
    {
        t = 0;
        normal = Scale(d, -1.0f);
        return true;
    }
    bool found = false;
    // The part of the direction across the axis. Near 0 the ray runs along X and cannot enter
    // through the side, so only the caps are tried.
    const float a = d.y * d.y + d.z * d.z;
    if (a > 1e-12f)
    {
        const float b = o.y * d.y + o.z * d.z;
        const float c = o.y * o.y + o.z * o.z - r * r;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0)
        {
            // Solves for the endless cylinder around X and takes the nearer crossing. With r = 1
            // and h = 2, a ray from (0, 5, 0) along -Y has a = 1, b = -5 and c = 24, so tc is 4.
            const float tc = (-b - std::sqrt(discriminant)) / a;
            const float x = o.x + tc * d.x;
            // A crossing beyond the straight part is not on the capsule. A cap may still be hit
            // there.
            if (tc >= 0 && x >= -h && x <= h)
            {
                t = tc;
                normal = Scale(PxVec3{0, o.y + tc * d.y, o.z + tc * d.z}, 1.0f / r);
                found = true;
            }
        }
    }
    // The caps are tested as whole spheres. Their halves inside the capsule do no harm, because
    // the nearest hit wins and the ray starts outside.
    for (float end : {-h, h})
    {
        float te;
        PxVec3 ne;
        if (RaySphere(o, d, PxVec3{end, 0, 0}, r, te, ne) && (!found || te < t))
        {
            t = te;
            normal = ne;
            found = true;
        }
    }
    return found;
}

// The dimensions of a box, sphere or capsule in one plain value, so that Bounds and Raycast need
// no casts. Fields the type does not use stay 0, and mesh types carry nothing but their type.
struct HeldGeometry
{
    PxGeometryType::Enum type;
    PxVec3 halfExtents;
    float radius;
    float halfHeight;
};

HeldGeometry Hold(const PxGeometry& geometry)
{
    HeldGeometry held{geometry.getType(), {}, 0, 0};
    if (held.type == PxGeometryType::eBOX)
        held.halfExtents = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
    else if (held.type == PxGeometryType::eSPHERE)
        held.radius = static_cast<const PxSphereGeometry&>(geometry).radius;
    else if (held.type == PxGeometryType::eCAPSULE)
    {
        held.radius = static_cast<const PxCapsuleGeometry&>(geometry).radius;
        held.halfHeight = static_cast<const PxCapsuleGeometry&>(geometry).halfHeight;
    }
    return held;
}

// Finds the half extents along the world axes and puts them on both sides of the pose's position,
// which is the centre of all three primitives.
PxBounds3 Bounds(const HeldGeometry& g, const PxTransform& pose, float inflation)
{
    PxVec3 extents;
    if (g.type == PxGeometryType::eBOX)
    {
        const PxVec3 columns[3] = {Rotate(pose.q, {1, 0, 0}), Rotate(pose.q, {0, 1, 0}), Rotate(pose.q, {0, 0, 1})};
        for (int i = 0; i < 3; ++i)
        {
            // Along each world axis the three rotated half extents add up by absolute value. Half
            // extents (2, 1, 1) turned by 90 degrees about Z become (1, 2, 1).
            const float e = std::fabs(Component(columns[0], i)) * g.halfExtents.x +
                            std::fabs(Component(columns[1], i)) * g.halfExtents.y +
                            std::fabs(Component(columns[2], i)) * g.halfExtents.z;
            (i == 0 ? extents.x : (i == 1 ? extents.y : extents.z)) = e;
        }
    }
    else if (g.type == PxGeometryType::eSPHERE)
        extents = {g.radius, g.radius, g.radius};
    else if (g.type == PxGeometryType::eCAPSULE)
    {
        // A capsule reaches as far as its tilted axis plus the radius, and the radius counts fully
        // in every direction.
        const PxVec3 axis = Rotate(pose.q, {1, 0, 0});
        extents = {std::fabs(axis.x) * g.halfHeight + g.radius, std::fabs(axis.y) * g.halfHeight + g.radius,
                   std::fabs(axis.z) * g.halfHeight + g.radius};
    }
    // A factor, not a distance: 1.02 makes the box two percent larger about its centre.
    extents = Scale(extents, inflation);
    return {Sub(pose.p, extents), Add(pose.p, extents)};
}

// Tests one primitive and gives at most one hit, whatever maxHits allows. The ray is taken into
// the shape's space, where the primitive is centred and aligned.
uint32_t Raycast(const PxVec3& origin, const PxVec3& direction, const HeldGeometry& g, const PxTransform& pose,
                 float maxDistance, uint16_t hitFlags, uint32_t maxHits, PxRaycastHit* hit)
{
    if (maxHits == 0 || hit == nullptr)
        return 0;
    const PxVec3 o = RotateInverse(pose.q, Sub(origin, pose.p));
    // Only rotated, since a direction has no position. The pose has no scale either, so a distance
    // found in local space also holds in the world.
    const PxVec3 d = RotateInverse(pose.q, direction);
    float t = 0;
    PxVec3 normal;
    bool found = false;
    if (g.type == PxGeometryType::eBOX)
        found = RayBox(o, d, g.halfExtents, t, normal);
    else if (g.type == PxGeometryType::eSPHERE)
        found = RaySphere(o, d, PxVec3{}, g.radius, t, normal);
    else if (g.type == PxGeometryType::eCAPSULE)
        found = RayCapsule(o, d, g.radius, g.halfHeight, t, normal);
    if (!found || t > maxDistance)
        return 0;
    hit->distance = t;
    // Taken from the original world ray, which spares the way back through the pose.
    hit->position = Add(origin, Scale(direction, t));
    hit->normal = Rotate(pose.q, normal);
    // Primitives have no numbered faces, so the index is all ones, as it is for a mesh hit without
    // a triangle.
    hit->faceIndex = 0xFFFFFFFFu;
    hit->u = hit->v = 0;
    // Repeats the flags that were asked for. Position, normal and distance are filled in whether
    // requested or not.
    hit->flags = hitFlags;
    return 1;
}
}  // namespace

namespace
{
// Selects the geometries whose bounds come from a Bullet shape. Height fields are among them, so
// the raycast functions must branch off for those before asking this.
bool IsMesh(const PxGeometry& geometry)
{
    return geometry.getType() == PxGeometryType::eCONVEXMESH || geometry.getType() == PxGeometryType::eTRIANGLEMESH ||
           geometry.getType() == PxGeometryType::eHEIGHTFIELD;
}

// Mesh geometries are Bullet's to test: a shape made for the query.
btCollisionShape* MakeMeshShape(const PxGeometry& geometry)
{
    // A temporary state that carries the geometry to MakeBulletShape. Only the member matching the
    // type is set.
    PxShapeState state;
    if (geometry.getType() == PxGeometryType::eCONVEXMESH)
        state.convex = static_cast<const PxConvexMeshGeometry&>(geometry);
    else if (geometry.getType() == PxGeometryType::eHEIGHTFIELD)
        state.heightField = static_cast<const PxHeightFieldGeometry&>(geometry);
    else
        state.triangles = static_cast<const PxTriangleMeshGeometry&>(geometry);
    state.type = geometry.getType();
    // A geometry without its mesh yields null, and callers must check for that.
    if ((state.type == PxGeometryType::eCONVEXMESH && state.convex.convexMesh == nullptr) ||
        (state.type == PxGeometryType::eTRIANGLEMESH && state.triangles.triangleMesh == nullptr) ||
        (state.type == PxGeometryType::eHEIGHTFIELD && state.heightField.heightField == nullptr))
        return nullptr;
    // The shape belongs to the caller, who deletes it after the query.
    return MakeBulletShape(state);
}

PxBounds3 MeshBounds(const btCollisionShape& shape, const PxTransform& pose, float inflation)
{
    btVector3 low, high;
    shape.getAabb(ToBullet(pose), low, high);
    // Inflation works about the centre of the bounds, not about the pose, because a mesh need not
    // be centred on its own origin. Bounds from 2 to 6 with a factor of 1.5 have centre 4 and half
    // extent 3, and become 1 to 7.
    const btVector3 centre = (low + high) * 0.5f;
    const btVector3 extents = (high - low) * 0.5f * inflation;
    return {FromBullet(centre - extents), FromBullet(centre + extents)};
}

struct ClosestMeshHit : btCollisionWorld::RayResultCallback
{
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // Bullet offers only crossings nearer than the current fraction, so overwriting the
        // earlier result each time leaves the closest one.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        // Bullet says whether the normal is already in world space. If not, the object's rotation
        // takes it there.
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Without shape information there is no triangle to name, and MeshRaycast turns the -1
        // into an index of all ones.
        triangle = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return result.m_hitFraction;
    }
    btVector3 normal;
    int triangle = -1;
};

uint32_t MeshRaycast(const PxVec3& origin, const PxVec3& direction, btCollisionShape& shape, const PxTransform& pose,
                     float maxDistance, uint16_t hitFlags, uint32_t maxHits, PxRaycastHit* hit)
{
    // The negated test refuses NaN together with zero and negative distances.
    if (maxHits == 0 || hit == nullptr || !(maxDistance > 0))
        return 0;
    // Keeps the segment short enough for its squared length to remain a finite float.
    const float reach = std::min(maxDistance, 1e18f);
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(ToBullet(pose));
    // A ray has no orientation, so both transforms are the identity apart from their origins.
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToBullet(origin));
    to.setOrigin(ToBullet(Add(origin, Scale(direction, reach))));
    ClosestMeshHit result;
    btCollisionWorld::rayTestSingle(from, to, &object, &shape, object.getWorldTransform(), result);
    if (!result.hasHit())
        return 0;
    // The fraction belongs to the shortened ray and must be multiplied by reach, not by
    // maxDistance. Half of a reach of 20 is a distance of 10.
    hit->distance = float(result.m_closestHitFraction) * reach;
    hit->position = Add(origin, Scale(direction, hit->distance));
    hit->normal = FromBullet(result.normal.normalized());
    hit->faceIndex = result.triangle >= 0 ? uint32_t(result.triangle) : 0xFFFFFFFFu;
    hit->u = hit->v = 0;
    hit->flags = hitFlags;
    return 1;
}
}  // namespace

PxBounds3 PxGeometryQuery::getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, float inflation)
{
    if (IsMesh(geometry))
    {
        btCollisionShape* shape = MakeMeshShape(geometry);
        // With no mesh there is nothing to enclose, and the bounds shrink to the pose's position.
        if (shape == nullptr)
            return {pose.p, pose.p};
        const PxBounds3 bounds = MeshBounds(*shape, pose, inflation);
        delete shape;
        return bounds;
    }
    return Bounds(Hold(geometry), pose, inflation);
}

PxBounds3 PxGeometryQuery::getWorldBounds(const PxShape& shape, const PxTransform& pose, float inflation)
{
    // A PxShape already has its Bullet shape, so nothing is built or freed here. The pose is used
    // as given, and the shape's local pose is not added.
    if (IsMesh(shape.m_State->Geometry()))
        return MeshBounds(*shape.m_State->bulletShape, pose, inflation);
    return Bounds(Hold(shape.m_State->Geometry()), pose, inflation);
}

namespace
{
// The first crossing of the ray with the triangle, both sides; false for none.
bool RayTriangle(const PxVec3& o, const PxVec3& d, const PxVec3& a, const PxVec3& b, const PxVec3& c, float& t)
{
    // Solves for the hit as a + u * e1 + v * e2 without first computing the triangle's plane. For
    // a = (0, 0, 0), b = (1, 0, 0), c = (0, 0, 1) and a ray from (0.25, 2, 0.25) along -Y, det is
    // -1, u and v are 0.25 and t is 2.
    const PxVec3 e1 = Sub(b, a), e2 = Sub(c, a);
    const PxVec3 p = Cross(d, e2);
    const float det = Dot(e1, p);
    // Near 0 the ray is parallel to the triangle or the triangle has no area. The sign is ignored,
    // which is why both sides can be hit.
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inverse = 1.0f / det;
    const PxVec3 s = Sub(o, a);
    const float u = Dot(s, p) * inverse;
    // A small overlap at the edges, so that rounding does not let a ray slip between two triangles
    // that share one.
    constexpr float kEdge = 1e-6f;
    if (u < -kEdge || u > 1 + kEdge)
        return false;
    const PxVec3 q = Cross(s, e1);
    const float v = Dot(d, q) * inverse;
    if (v < -kEdge || u + v > 1 + kEdge)
        return false;
    t = Dot(e2, q) * inverse;
    return t >= 0;
}

// Ours rather than Bullet's, whose grid walk misses rays on the far
// borders: the cells under the ray's track, nearest first, each tested as
// its two triangles.
uint32_t HeightFieldRaycast(const PxVec3& origin, const PxVec3& direction, const PxHeightFieldGeometry& g,
                            const PxTransform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                            PxRaycastHit* hit)
{
    // A distance of 0 is allowed here, unlike in MeshRaycast. NaN and negative distances are not.
    if (maxHits == 0 || hit == nullptr || g.heightField == nullptr || !(maxDistance >= 0))
        return 0;
    const PxHeightFieldState& field = PxKitAccess::Field(*g.heightField);
    const PxVec3 o = RotateInverse(pose.q, Sub(origin, pose.p));
    const PxVec3 d = RotateInverse(pose.q, direction);
    // The numbers of the last row and column, which are also the numbers of cells along each axis.
    const float last[2] = {float(field.rows - 1), float(field.columns - 1)};
    // The ray in grid units, rows along local X and columns along local Z. The parameter t remains
    // the distance along the ray. With a rowScale of 2, x = 6 is row 3, and a direction of 1 in x
    // advances half a row per unit.
    const float start[2] = {o.x / g.rowScale, o.z / g.columnScale};
    const float step[2] = {d.x / g.rowScale, d.z / g.columnScale};
    // The part of the ray over the field.
    float enter = 0, leave = std::min(maxDistance, 1e18f);
    for (int axis = 0; axis < 2; ++axis)
    {
        // The ray hardly moves along this axis, so it must already be over the field. A vertical
        // ray takes this path on both axes.
        if (std::fabs(step[axis]) < 1e-12f)
        {
            if (start[axis] < 0 || start[axis] > last[axis])
                return 0;
            continue;
        }
        float t0 = (0 - start[axis]) / step[axis], t1 = (last[axis] - start[axis]) / step[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave)
        return 0;
    // Reads the transposed heights, so the index is column * rows + row, as createHeightField
    // stored them.
    auto vertex = [&](uint32_t r, uint32_t c) {
        return PxVec3{float(r) * g.rowScale, float(field.heights[size_t(c) * field.rows + r]) * g.heightScale,
                      float(c) * g.columnScale};
    };
    int cell[2], direction2[2];
    float next[2], delta[2];
    for (int axis = 0; axis < 2; ++axis)
    {
        const float at = start[axis] + step[axis] * enter;
        // A ray that enters exactly on the far border would otherwise get a cell past the end:
        // with 5 rows, position 4.0 belongs to cell 3. The clamp also absorbs rounding at the near
        // border.
        cell[axis] = std::clamp(int(std::floor(at)), 0, int(last[axis]) - 1);
        direction2[axis] = step[axis] > 0 ? 1 : (step[axis] < 0 ? -1 : 0);
        if (direction2[axis] == 0)
        {
            // Infinity keeps the walk from ever stepping along an axis on which the ray does not
            // move.
            next[axis] = delta[axis] = std::numeric_limits<float>::infinity();
            continue;
        }
        const float boundary = float(cell[axis] + (direction2[axis] > 0 ? 1 : 0));
        // next is the distance at which the ray crosses the coming grid line, delta the distance
        // between two lines. From 0.5 with a step of 0.5, the line at 1 comes at distance 1 and
        // the others follow every 2.
        next[axis] = (boundary - start[axis]) / step[axis];
        delta[axis] = 1.0f / std::fabs(step[axis]);
    }
    for (;;)
    {
        const uint32_t r = uint32_t(cell[0]), c = uint32_t(cell[1]);
        const PxVec3 a = vertex(r, c), b = vertex(r + 1, c), e = vertex(r + 1, c + 1), f = vertex(r, c + 1);
        // The cell is cut along the diagonal from a to e when the field is tessellated, and from b
        // to f otherwise.
        PxVec3 triangles[2][3] = {{a, b, e}, {a, e, f}};
        if (!field.tessellated)
        {
            triangles[0][0] = a, triangles[0][1] = b, triangles[0][2] = f;
            triangles[1][0] = b, triangles[1][1] = e, triangles[1][2] = f;
        }
        float best = std::numeric_limits<float>::infinity();
        PxVec3 normal;
        for (const auto& t : triangles)
        {
            float distance;
            // Both triangles are tried and the nearer hit kept, since a steep cell can be crossed
            // twice.
            if (RayTriangle(o, d, t[0], t[1], t[2], distance) && distance < best && distance <= maxDistance)
            {
                best = distance;
                normal = Cross(Sub(t[2], t[0]), Sub(t[1], t[0]));
            }
        }
        // Cells are visited in the order the ray meets them, so the first one with a hit ends the
        // walk.
        if (best < std::numeric_limits<float>::infinity())
        {
            // The normal always points to the upper side in the field's space, also for a ray from
            // below. That makes the corner order in the cross product unimportant.
            if (normal.y < 0)
                normal = Scale(normal, -1);
            const float length = std::sqrt(Dot(normal, normal));
            hit->distance = best;
            hit->position = Add(origin, Scale(direction, best));
            hit->normal = Rotate(pose.q, length > 0 ? Scale(normal, 1.0f / length) : PxVec3{0, 1, 0});
            // Cells are numbered row by row, columns - 1 to a row, with two indices for each cell.
            // With 5 columns, row 2 and column 1 give 2 * (2 * 4 + 1) = 18. The number is always
            // even: it tells the cell, not which of its triangles was hit.
            hit->faceIndex = 2 * (r * (field.columns - 1) + c);
            hit->u = hit->v = 0;
            hit->flags = hitFlags;
            return 1;
        }
        // Steps over whichever grid line comes first. At a corner, where both are equal, the
        // column moves first and the row follows in the next round.
        const int axis = next[0] < next[1] ? 0 : 1;
        // The next line lies beyond the part of the ray over the field, so no cells remain. For a
        // vertical ray next is infinite, and the walk ends after its single cell.
        if (next[axis] > leave)
            return 0;
        cell[axis] += direction2[axis];
        if (cell[axis] < 0 || cell[axis] > int(last[axis]) - 1)
            return 0;
        next[axis] += delta[axis];
    }
}
}  // namespace

uint32_t PxGeometryQuery::raycast(const PxVec3& origin, const PxVec3& unitDirection, const PxGeometry& geometry,
                                  const PxTransform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                                  PxRaycastHit* hit)
{
    // Must come before the IsMesh test, which is true for height fields as well.
    if (geometry.getType() == PxGeometryType::eHEIGHTFIELD)
        return HeightFieldRaycast(origin, unitDirection, static_cast<const PxHeightFieldGeometry&>(geometry), pose,
                                  maxDistance, hitFlags, maxHits, hit);
    if (IsMesh(geometry))
    {
        // Built and deleted for each call. The overload for PxShape avoids this by using the
        // shape's own Bullet shape.
        btCollisionShape* shape = MakeMeshShape(geometry);
        if (shape == nullptr)
            return 0;
        const uint32_t count = MeshRaycast(origin, unitDirection, *shape, pose, maxDistance, hitFlags, maxHits, hit);
        delete shape;
        return count;
    }
    return Raycast(origin, unitDirection, Hold(geometry), pose, maxDistance, hitFlags, maxHits, hit);
}

uint32_t PxGeometryQuery::raycast(const PxVec3& origin, const PxVec3& unitDirection, const PxShape& shape,
                                  const PxTransform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                                  PxRaycastHit* hit)
{
    // The route the scene raycast takes for each candidate. pose must be the shape's full world
    // pose, actor and local pose combined, as SceneRayCallback passes it.
    if (shape.m_State->type == PxGeometryType::eHEIGHTFIELD)
        return HeightFieldRaycast(origin, unitDirection, shape.m_State->heightField, pose, maxDistance, hitFlags,
                                  maxHits, hit);
    if (IsMesh(shape.m_State->Geometry()))
        return MeshRaycast(origin, unitDirection, *shape.m_State->bulletShape, pose, maxDistance, hitFlags, maxHits,
                           hit);
    return Raycast(origin, unitDirection, Hold(shape.m_State->Geometry()), pose, maxDistance, hitFlags, maxHits, hit);
}
