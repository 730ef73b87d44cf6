/*
 * Runs the 2D physics side of the player loop and answers point and ray queries against one shared
 * Box2D world. A single file-wide state holds the world, its ground body, the contact listener and
 * filter, and a borrowed pointer to the manager. Each fixed step updates effectors, steps the
 * world, writes body poses back to transforms and then reports collisions; the later update places
 * interpolated bodies between or beyond those poses. Queries pass each fixture through a common
 * trigger, layer and depth filter, then order what they found by depth or by fraction along the
 * segment. Initialization has to come before stepping; without a world, steps and queries do
 * nothing.
 */
#include "Runtime/Physics2D/Physics2DManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/BaseClasses/TransformMessagesOff.h"
#include "Runtime/Containers/DenseHashMap.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerLoopSteps.h"

// Invariant: the world exists between the settings' class start-up and
// clean-up; every fixture's user data is its collider and every non-ground
// body's its rigid body.

namespace
{
// Stands in for infinite cast distances, and for finite ones whose segment length overflows a
// float.
constexpr float kHugeSegment = 100000.0f;
constexpr float kEpsilonSquared = 1.4210855e-14f;  // FLT_EPSILON²

// Layers or effector masks, triggers, enabled flags and ignored pairs.
class ContactFilter2D final : public b2ContactFilter
{
public:
    // Called by Box2D before it makes a contact; false means the pair never reaches the solver or
    // the listener.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

// The world keeps bare pointers to the listener and filter held here, so this object must outlive
// the world and must not be copied or moved while one exists. The manager is only borrowed; the
// world and ground are owned.
struct Physics2DState
{
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    b2Body* ground = nullptr;
    CollisionListener2D listener;
    ContactFilter2D filter;

    // Expects no live world: the old pointer is overwritten without being deleted. The listener
    // and filter are set before the ground is created, so no body exists without them.
    void CreateWorld(const b2Vec2& gravity)
    {
        world = new b2World(gravity);
        world->SetContactListener(&listener);
        world->SetContactFilter(&filter);
        // A default definition gives a static body at the origin, which is what makes it usable as
        // the ground.
        b2BodyDef definition;
        ground = world->CreateBody(&definition);
    }
    void DestroyWorld()
    {
        if (world == nullptr)
            return;
        world->DestroyBody(ground);
        // Deleting the world ends its contacts without callbacks.
        delete world;
        // As no end callbacks arrive for the deleted contacts, records kept about them have to be
        // dropped by hand here.
        ForgetAllSwitchedOffContacts2D();
        world = nullptr;
        ground = nullptr;
    }
    // Swaps in a fresh world with the settings' gravity, but only while nothing lives in the old
    // one. Colliders, bodies and joints would otherwise be left with pointers into deleted memory.
    void RecreateWorld()
    {
        // The ground itself counts as one body, so a count of 1 still means empty.
        if (world == nullptr || world->GetBodyCount() > 1 || world->GetJointCount() != 0)
            return;
        // Fixtures or joints can hang on the ground without raising the body count, so they are
        // looked for separately.
        if (ground != nullptr && (ground->GetFixtureList() != nullptr || ground->GetJointList() != nullptr))
            return;
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        const Vector2f gravity = settings != nullptr ? settings->GetGravity() : Vector2f(0, -9.81f);
        DestroyWorld();
        CreateWorld(ToB2(gravity));
    }
};
Physics2DState gState;

// The registered steps outlive CleanupPhysicsManager2D, which clears the manager, so both step
// functions have to accept a null one.
void Physics2DFixedUpdate()
{
    if (gState.manager != nullptr)
        gState.manager->FixedUpdate();
}
void Physics2DUpdate()
{
    if (gState.manager != nullptr)
        gState.manager->DynamicUpdate();
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // Two solid fixtures need at least one dynamic body between them. A sensor on either side
    // lifts this rule, so a kinematic body can still trigger a static sensor.
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody &&
        !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    Collider2D* a = FixtureCollider(fixtureA);
    Collider2D* b = FixtureCollider(fixtureB);
    if (a == nullptr || b == nullptr || !a->GetEnabled() || !b->GetEnabled())
        return false;
    // The layer matrix applies only when neither collider uses an effector mask. As soon as one
    // does, the effector's check replaces the matrix instead of adding to it.
    if (!Effector2D::UsesColliderMask(*a) && !Effector2D::UsesColliderMask(*b))
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        if (settings != nullptr && a->GetGameObjectPtr() != nullptr && b->GetGameObjectPtr() != nullptr &&
            settings->GetIgnoreLayerCollision(int(a->GetGameObject().GetLayer()), int(b->GetGameObject().GetLayer())))
            return false;
    }
    else if (!Effector2D::CheckEffectorColliderMask(*a, *b))
        return false;
    // Pairs ignored one by one are tested last and override a yes from the layers or effector
    // masks; without a manager no pair is ignored.
    const Physics2DManager* manager = GetPhysicsManager2D();
    return manager == nullptr || !manager->GetIgnoreCollision(a, b);
}

// Turns an infinite bound into the largest finite float of the same sign; other values pass
// unchanged, so bounds that were already converted can go through again.
float DepthBound(float bound)
{
    if (std::isinf(bound))
        return bound < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    return bound;
}

bool IsFinite(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A collider without a game object has no layer and so fails even a mask with all bits set.
bool InMask(const Collider2D& collider, int layerMask)
{
    return collider.GetGameObjectPtr() != nullptr &&
           (uint32_t(layerMask) & collider.GetGameObject().GetLayerMask()) != 0;
}

bool HitsTriggers()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings == nullptr || settings->GetRaycastsHitTriggers();
}

bool StartsInColliders()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings == nullptr || settings->GetRaycastsStartInColliders();
}

// What every query applies to a fixture it meets: triggers, layers, depths.
class QueryFilter2D
{
protected:
    // The bounds may come in either order: a ray going from z 10 to z -5 gives the range -5 to 10.
    // GetRayIntersectionAll relies on this for rays towards lower z. The trigger setting is read
    // once, so it holds for the whole query.
    QueryFilter2D(int layerMask, float minDepth, float maxDepth)
        : m_LayerMask(layerMask),
          m_Low(std::min(DepthBound(minDepth), DepthBound(maxDepth))),
          m_High(std::max(DepthBound(minDepth), DepthBound(maxDepth))),
          m_HitsTriggers(HitsTriggers())
    {
    }
    // Returns the fixture's collider if it passes, else null. Both depth bounds are inclusive, so
    // a collider exactly at the minimum or maximum depth is kept.
    Collider2D* Accepted(b2Fixture* fixture) const
    {
        if (fixture->IsSensor() && !m_HitsTriggers)
            return nullptr;
        Collider2D* collider = FixtureCollider(fixture);
        if (collider == nullptr || !InMask(*collider, m_LayerMask))
            return nullptr;
        const float z = collider->GetDepth();
        return z < m_Low || z > m_High ? nullptr : collider;
    }

    int m_LayerMask;
    float m_Low;
    float m_High;
    bool m_HitsTriggers;
};

// Colliders holding a point, by depth; without a list, only the lowest.
class OverlapPointQuery2D final : public b2QueryCallback, QueryFilter2D
{
public:
    OverlapPointQuery2D(const Vector2f& point, int layerMask, float minDepth, float maxDepth,
                        dynamic_array<Collider2D*>* results)
        : QueryFilter2D(layerMask, minDepth, maxDepth), m_Point(ToB2(point)), m_Results(results)
    {
    }
    // The box has no extent, so the broadphase yields only fixtures whose bounds hold the point;
    // ReportFixture then tests the real shape. A given list is emptied first, even without a
    // world, so old results never remain.
    int RunQuery()
    {
        if (m_Results != nullptr)
            m_Results->clear();
        if (gState.world == nullptr)
            return 0;
        b2AABB box;
        box.lowerBound = m_Point;
        box.upperBound = m_Point;
        gState.world->QueryAABB(this, box);
        if (m_Results == nullptr)
            return m_Lowest != nullptr ? 1 : 0;
        // The tree reports in no useful order. OverlapPoint takes element 0 as the lowest collider
        // and depends on this sort.
        std::sort(m_Results->begin(), m_Results->end(),
                  [](const Collider2D* a, const Collider2D* b) { return a->GetDepth() < b->GetDepth(); });
        return int(m_Results->size());
    }
    // Returning true keeps the walk going, which is needed in both modes since a lower collider
    // may still come. The cheap rejections run before the shape test.
    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = Accepted(fixture);
        if (collider == nullptr || collider == m_Lowest)
            return true;
        // A collider may have several fixtures over the point but is listed once.
        if (m_Results != nullptr && std::find(m_Results->begin(), m_Results->end(), collider) != m_Results->end())
            return true;
        // At equal depth the collider found first stays.
        if (m_Results == nullptr && m_Lowest != nullptr && m_Lowest->GetDepth() <= collider->GetDepth())
            return true;
        if (!fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), m_Point))
            return true;
        if (m_Results != nullptr)
            m_Results->push_back(collider);
        else
            m_Lowest = collider;
        return true;
    }
    Collider2D* Lowest() const { return m_Lowest; }

private:
    b2Vec2 m_Point;
    dynamic_array<Collider2D*>* m_Results;
    Collider2D* m_Lowest = nullptr;
};

// Gives a hit at the start with distance and fraction 0. Its normal points back against the cast,
// so a cast to the right gets (-1, 0); a cast without length gets a zero normal.
RaycastHit2D StartInsideHit(const Vector2f& start, const Vector2f& end, Collider2D* collider)
{
    const Vector2f d = end - start;
    const float lengthSquared = d.x * d.x + d.y * d.y;
    Vector2f normal(0, 0);
    if (lengthSquared > kEpsilonSquared)
    {
        const float length = std::sqrt(lengthSquared);
        normal = Vector2f(-d.x / length, -d.y / length);
    }
    return RaycastHit2D{start, start, normal, 0, 0, collider};
}

RaycastHit2D SegmentHit(const Vector2f& start, const b2Vec2& point, const b2Vec2& normal, float fraction,
                        Collider2D* collider)
{
    const Vector2f at = FromB2(point);
    const Vector2f offset = at - start;
    const float distance = fraction > 0 ? std::sqrt(offset.x * offset.x + offset.y * offset.y) : 0.0f;
    return RaycastHit2D{at, at, FromB2(normal), distance, fraction, collider};
}

// Decides whether a segment may be handed to Box2D, whose tree walk asserts a non-zero length.
// Shorter ones are treated as a point.
bool HasLength(const Vector2f& start, const Vector2f& end)
{
    const Vector2f d = end - start;
    return d.x * d.x + d.y * d.y > kEpsilonSquared;
}

// The first hit alone, as the head of the full list would be: a collider
// holding the start wins (the lowest by depth), else the nearest along the
// segment. One walk of the broadphase tree does both: every proxy holding
// the start overlaps the segment, and the segment is cut at each hit so the
// walk stops short; no list is filled or sorted.
class ClosestRaycast2DQuery final : QueryFilter2D
{
public:
    ClosestRaycast2DQuery(int layerMask, float minDepth, float maxDepth, const Vector2f& start, const Vector2f& end)
        : QueryFilter2D(layerMask, minDepth, maxDepth), m_Start(start), m_End(end)
    {
    }
    // Writes the hit only when it returns true, so a miss leaves the caller's value as it was.
    bool RunQuery(RaycastHit2D& hit)
    {
        if (gState.world == nullptr)
            return false;
        const bool startInside = StartsInColliders();
        if (!HasLength(m_Start, m_End))
        {
            if (!startInside)
                return false;
            // A point-like cast can only hit what holds the start. Passing no list makes the query
            // keep just the lowest collider.
            OverlapPointQuery2D inside(m_Start, m_LayerMask, m_Low, m_High, nullptr);
            m_Inside = inside.RunQuery() != 0 ? inside.Lowest() : nullptr;
        }
        else
        {
            m_TestsStart = startInside;
            m_BroadPhase = &gState.world->GetContactManager().m_broadPhase;
            // The broadphase is walked directly rather than through b2World::RayCast, so that
            // RayCastCallback sees proxies whose fixture holds the start; a shape's own ray cast
            // reports no hit from inside.
            b2RayCastInput input;
            input.p1 = ToB2(m_Start);
            input.p2 = ToB2(m_End);
            input.maxFraction = 1;
            m_BroadPhase->RayCast(this, input);
        }
        if (m_Inside != nullptr)
            hit = StartInsideHit(m_Start, m_End, m_Inside);
        else if (m_Nearest != nullptr)
            hit = SegmentHit(m_Start, m_Point, m_Normal, m_Fraction, m_Nearest);
        return m_Inside != nullptr || m_Nearest != nullptr;
    }
    // Called by the tree for each proxy the remaining segment overlaps; the
    // answer is the fraction to cut the segment at (0 would end the walk).
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId)
    {
        const auto* proxy = static_cast<const b2FixtureProxy*>(m_BroadPhase->GetUserData(proxyId));
        b2Fixture* fixture = proxy->fixture;
        Collider2D* collider = Accepted(fixture);
        if (collider == nullptr)
            return input.maxFraction;
        // Depth is compared first, so the shape test is spared for colliders that could not
        // replace the one already found. The walk goes on after a find, as a lower collider may
        // follow.
        if (m_TestsStart && (m_Inside == nullptr || collider->GetDepth() < m_Inside->GetDepth()) &&
            fixture->TestPoint(input.p1))
        {
            m_Inside = collider;
            return input.maxFraction;
        }
        b2RayCastOutput output;
        // Returning the current maximum leaves the segment uncut, as if this fixture were not
        // there.
        if (!fixture->RayCast(&output, input, proxy->childIndex))
            return input.maxFraction;
        // The null test admits a first hit at fraction 1, which equals the starting m_Fraction and
        // would fail the comparison alone.
        if (m_Nearest == nullptr || output.fraction < m_Fraction)
        {
            m_Nearest = collider;
            m_Fraction = output.fraction;
            m_Point = (1.0f - output.fraction) * input.p1 + output.fraction * input.p2;
            m_Normal = output.normal;
        }
        // A hit on the start itself must not end the walk: a collider holding
        // the start may still be ahead in the tree.
        return std::max(m_Fraction, std::numeric_limits<float>::min());
    }

private:
    Vector2f m_Start;
    Vector2f m_End;
    const b2BroadPhase* m_BroadPhase = nullptr;
    bool m_TestsStart = false;
    Collider2D* m_Inside = nullptr;
    Collider2D* m_Nearest = nullptr;
    b2Vec2 m_Point = b2Vec2(0, 0);
    b2Vec2 m_Normal = b2Vec2(0, 0);
    float m_Fraction = 1;
};

// Collects one hit per collider along the segment, appended to the caller's list and sorted by
// fraction. Unlike the closest query it never cuts the segment, since farther colliders are wanted
// too.
class Raycast2DQuery final : public b2RayCastCallback, QueryFilter2D
{
public:
    Raycast2DQuery(int layerMask, float minDepth, float maxDepth, const Vector2f& start, const Vector2f& end,
                   dynamic_array<RaycastHit2D>& hits)
        : QueryFilter2D(layerMask, minDepth, maxDepth), m_Start(start), m_End(end), m_Hits(hits)
    {
    }
    int RunQuery()
    {
        if (gState.world == nullptr)
            return int(m_Hits.size());
        if (StartsInColliders())
        {
            dynamic_array<Collider2D*> inside(kMemTempAlloc);
            // Colliders holding the start go in first with fraction 0. When the ray later meets
            // one of their fixtures, ReportFixture finds them stored with a fraction that cannot
            // be beaten and keeps the start hit.
            OverlapPointQuery2D(m_Start, m_LayerMask, m_Low, m_High, &inside).RunQuery();
            for (Collider2D* collider : inside)
                m_Hits.push_back(StartInsideHit(m_Start, m_End, collider));
        }
        if (HasLength(m_Start, m_End))
        {
            gState.world->RayCast(this, ToB2(m_Start), ToB2(m_End));
            // Box2D reports fixtures in tree order, not by distance, so the sort is what puts the
            // nearest first. The whole list is sorted, including entries it held on entry.
            std::sort(m_Hits.begin(), m_Hits.end(),
                      [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
        }
        return int(m_Hits.size());
    }
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = Accepted(fixture);
        // To Box2D, -1 means skip this fixture and carry on, while 1 carries on with the full
        // segment.
        if (collider == nullptr)
            return -1;
        const RaycastHit2D hit = SegmentHit(m_Start, point, normal, fraction, collider);
        for (RaycastHit2D& stored : m_Hits)
        {
            // Several fixtures of one collider: the nearest stands for it.
            if (stored.collider == collider)
            {
                if (stored.fraction > fraction)
                    stored = hit;
                return 1;
            }
        }
        m_Hits.push_back(hit);
        return 1;
    }

private:
    Vector2f m_Start;
    Vector2f m_End;
    dynamic_array<RaycastHit2D>& m_Hits;
};

// The segment of a cast: huge and infinite distances are cut to 100000.
Vector2f SegmentEnd(const Vector2f& origin, Vector2f& direction, float distance)
{
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length > 0)
        direction = Vector2f(direction.x / length, direction.y / length);
    const float segment = std::isinf(distance) ? kHugeSegment : distance;
    Vector2f end = origin + direction * segment;
    const Vector2f span = end - origin;
    // A finite distance can still overflow: 1e30 squared is infinite in a float, and the segment
    // is then cut as well.
    if (!std::isfinite(std::sqrt(span.x * span.x + span.y * span.y)))
        end = origin + direction * kHugeSegment;
    return end;
}

// Twist of q about Z, replaced by angle: a turn about the world Z axis.
Quaternionf WithZAngle(const Quaternionf& q, float angle)
{
    const float turn = 0.5f * (angle - ZAngle(q));
    return Quaternionf(0, 0, std::sin(turn), std::cos(turn)) * q;
}
}  // namespace

// Colliders pairs whose contacts are refused, looked up by ContactFilter2D. A dense_hash_map needs
// its empty key before any insertion and its deleted key before any erase, so both are set at
// construction.
struct Physics2DManager::IgnoredPairs
{
    IgnoredPairs()
    {
        map.set_empty_key(Collider2D::EmptyColliderPair());
        map.set_deleted_key(Collider2D::DeletedColliderPair());
    }
    dense_hash_map<Collider2D::ColliderPair, uint32_t, Collider2D::ColliderPairHashFunctor> map;
};

Physics2DManager::Physics2DManager() : m_IgnoredPairs(NewWithLabel<IgnoredPairs>(kMemPhysics2D)) {}

Physics2DManager::~Physics2DManager()
{
    // The label has to match the one used in the constructor. The list nodes belong to the bodies
    // and effectors, so the lists are only emptied.
    DeleteWithLabel(m_IgnoredPairs, kMemPhysics2D);
    for (auto& list : m_DepthLists)
        list.clear();
    m_Interpolated.clear();
    m_Effectors.clear();
}

// --- World life cycle ---

Physics2DManager* GetPhysicsManager2D()
{
    return gState.manager;
}

b2World* GetPhysicsWorld2D()
{
    return gState.world;
}

b2Body* GetPhysicsGroundBody2D()
{
    return gState.ground;
}

// The cast is unchecked: the registered interface must really be a Physics2DManager.
void UpdatePhysicsManager2D()
{
    gState.manager = static_cast<Physics2DManager*>(GetIPhysics2D());
}

// Can be called again: an existing world is kept, and the static flag keeps the steps from being
// registered twice, even after a cleanup. The world starts with fixed gravity;
// RecreatePhysicsWorld2D is the path that takes it from the settings.
void InitializePhysicsManager2D()
{
    UpdatePhysicsManager2D();
    if (gState.world == nullptr)
        gState.CreateWorld(b2Vec2(0, -9.81f));
    static bool stepsRegistered = false;
    if (!stepsRegistered)
    {
        RegisterPlayerLoopStep(PlayerLoopPhase::kFixedStepPhysics, PlayerLoopStep::Physics2DFixedUpdate,
                               &Physics2DFixedUpdate);
        RegisterPlayerLoopStep(PlayerLoopPhase::kAfterFixedSteps, PlayerLoopStep::Physics2DUpdate, &Physics2DUpdate);
        stepsRegistered = true;
    }
}

void CleanupPhysicsManager2D()
{
    gState.DestroyWorld();
    gState.manager = nullptr;
}

void RecreatePhysicsWorld2D()
{
    gState.RecreateWorld();
}

// --- Bodies ---

void Physics2DManager::AddRigidbodyUpdates(Rigidbody2D& body)
{
    const Transform* transform = body.GetGameObject().QueryComponentTransform();
    const int depth = transform != nullptr ? std::min(GetTransformDepth(*transform), kDepthListCount - 1) : 0;
    ListNode<Rigidbody2D>& node = body.GetDepthNode();
    node.RemoveFromList();
    m_DepthLists[depth].push_back(node);
    // The interpolation list is not touched here but rebuilt by the next Step.
    m_InterpolationDirty = true;
}

void Physics2DManager::AddEffectorUpdates(Effector2D& effector)
{
    ListNode<Effector2D>& node = effector.GetUpdateNode();
    node.RemoveFromList();
    m_Effectors.push_back(node);
}

void Physics2DManager::RemoveEffectorUpdates(Effector2D& effector)
{
    effector.GetUpdateNode().RemoveFromList();
}

void Physics2DManager::RemoveRigidbodyUpdates(Rigidbody2D& body)
{
    body.GetDepthNode().RemoveFromList();
    // The movement node is unlinked at once, not at the next rebuild, because Interpolate may run
    // before then and would follow a pointer to a removed body.
    body.GetMovementState().node.RemoveFromList();
    m_InterpolationDirty = true;
}

bool Physics2DManager::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    return m_IgnoredPairs->map.count(
               Collider2D::MakeColliderPair(const_cast<Collider2D*>(a), const_cast<Collider2D*>(b))) != 0;
}

// Walks the whole table, as the collider may be on either side of a pair. Erasing only marks the
// slot as deleted, so the iterator stays valid. Keys are addresses: a pair left behind would apply
// to a later collider at the same address.
void Physics2DManager::DestroyColliderIgnoreCollisions(const Collider2D& collider)
{
    auto& map = m_IgnoredPairs->map;
    for (auto it = map.begin(); it != map.end(); ++it)
    {
        if (it->first.first == &collider || it->first.second == &collider)
            map.erase(it);
    }
}

// --- Contacts ---

void Physics2DManager::SetColliderCollisions(Collider2D& collider, Collision2D::ContactMode mode)
{
    gState.listener.SetColliderCollisions(collider, mode);
}

void Physics2DManager::DestroyColliderCollisions(Collider2D& collider)
{
    gState.listener.DestroyColliderCollisions(collider);
}

void Physics2DManager::DestroyRigidbodyCollisions(Rigidbody2D& rigidbody)
{
    gState.listener.DestroyRigidbodyCollisions(rigidbody);
}

ScriptingObject* Physics2DManager::ConvertCollision2DToScripting(Collision2D* collision)
{
    // The leading :: selects the free function; without it the name would find this member again.
    return collision != nullptr ? ::ConvertCollision2DToScripting(*collision) : nullptr;
}

const CollisionListener2D& GetCollisionListener2D()
{
    return gState.listener;
}

// --- The step ---

void Physics2DManager::FixedUpdate()
{
    Step(GetTimeManager().GetFixedDeltaTime());
}

void Physics2DManager::Step(float dt)
{
    if (gState.world == nullptr)
        return;
    // Effectors act before the world steps, so their effect counts in this step. Those without
    // contacts are passed over.
    for (ListNode<Effector2D>& node : m_Effectors)
    {
        Effector2D& effector = *node.GetData();
        if (!effector.GetContacts().empty())
            effector.ContactUpdateCallback(dt);
    }
    for (ListNode<RigidbodyMovementState2D>& node : m_Interpolated)
    {
        RigidbodyMovementState2D& state = *node.GetData();
        if (!state.body->GetSimulated())
            continue;
        // This has to precede the world step, so that it records the state before the move. Bodies
        // with interpolation off are marked invalid, which keeps Interpolate from blending out of
        // an old pose if it is turned on again.
        if (state.body->GetInterpolation() != 0)
            state.SetInterpolationState();
        else
            state.interpolationValid = false;
    }
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const int velocityIterations = settings != nullptr ? settings->GetVelocityIterations() : 8;
    const int positionIterations = settings != nullptr ? settings->GetPositionIterations() : 3;
    gState.world->Step(dt, velocityIterations, positionIterations);

    {
        // The inner block ends this scope before collisions are reported, so it covers only the
        // writing of poses.
        TransformMessagesOff off(*this);
        if (m_InterpolationDirty)
            m_Interpolated.clear();
        // Goes from shallow to deep transforms. World poses are written, so a parent written after
        // its child would drag the child away from its body.
        for (auto& list : m_DepthLists)
        {
            for (ListNode<Rigidbody2D>& node : list)
            {
                Rigidbody2D& body = *node.GetData();
                if (!body.GetSimulated())
                    continue;
                RigidbodyMovementState2D& state = body.GetMovementState();
                state.ResetLinearMoveState();
                state.ResetAngularMoveState();
                // Sits before the sleep test, so sleeping bodies join the list too. Being filled
                // during this walk, the list is also in depth order, which gives Interpolate the
                // same parents-first order.
                if (m_InterpolationDirty && body.GetInterpolation() != 0)
                    m_Interpolated.push_back(state.node);
                b2Body* b = body.GetBody();
                if (b == nullptr || body.IsSleeping())
                    continue;
                b2Vec2 p = b->GetTransform().p;
                float angle = b->GetAngle();
                // A pose that is not finite is corrected and read again, so that it does not reach
                // the transform and spread to its children.
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle))
                {
                    body.CorrectBodyState();
                    p = b->GetTransform().p;
                    angle = b->GetAngle();
                }
                Transform& transform = *body.GetGameObject().QueryComponentTransform();
                Vector3f position = transform.GetPosition();
                // Physics sets only x and y; z is kept, since it serves as the depth for queries.
                position.x = p.x;
                position.y = p.y;
                const Quaternionf rotation = WithZAngle(transform.GetRotation(), angle);
                state.writingTransform = true;
                transform.SetPositionAndRotationSafe(position, rotation);
                // Both records start out equal here. Interpolate later changes only lastWritten,
                // so current remains the pose of the step and every frame computes from the same
                // base.
                state.lastWritten = state.current = RigidbodyPose2D{position, rotation};
                state.writingTransform = false;
            }
        }
        m_InterpolationDirty = false;
    }

    ImmediateDestructionScope deferred(true);
    // Runs last, so that whatever reacts to a collision sees the transforms already at their new
    // poses.
    gState.listener.ReportCollisions();
}

void Physics2DManager::DynamicUpdate()
{
    if (m_Interpolated.empty())
        return;
    const TimeManager& time = GetTimeManager();
    Interpolate(time.GetCurTime(), time.GetFixedTime(), time.GetFixedDeltaTime());
}

// Mode 1 blends the last two step poses; other non-zero modes extend the current pose by velocity.
void Physics2DManager::Interpolate(double frameTime, double fixedTime, float dt)
{
    if (m_Interpolated.empty())
        return;
    TransformMessagesOff off(*this);
    // Must be true again on leaving. The early return lies above it and the loop only continues,
    // so a new return placed below would leave the messages off.
    m_BodyTransformMessageEnabled = false;
    const float elapsed = float(frameTime) - float(fixedTime);
    const float t = elapsed / dt;
    // Written as a negated test so that NaN, from 0 divided by a zero dt, also gives 0.
    const float clamped = !(t > 0) ? 0.0f : std::min(1.0f, t);
    for (ListNode<RigidbodyMovementState2D>& node : m_Interpolated)
    {
        RigidbodyMovementState2D& state = *node.GetData();
        Rigidbody2D& body = *state.body;
        if (!body.GetSimulated() || body.GetInterpolation() == 0 || !state.interpolationValid || body.IsSleeping())
            continue;
        RigidbodyPose2D pose;
        if (body.GetInterpolation() == 1)
        {
            // With a dt of 0.02 and a frame 0.015 after the fixed time, the share is 0.75: a body
            // that went from x 2 to x 4 is shown at 3.5.
            pose.position = state.previous.position * (1.0f - clamped) + state.current.position * clamped;
            pose.rotation = Slerp(state.previous.rotation, state.current.rotation, clamped);
        }
        else
        {
            const Vector2f v = body.GetVelocity();
            // Uses the unclamped time: at 10 units a second and 0.015 elapsed, the body is shown
            // 0.15 ahead of its step pose.
            pose.position = state.current.position + Vector3f(v.x * elapsed, v.y * elapsed, 0);
            const float omega = body.GetAngularVelocity() * 0.017453292f;
            pose.rotation = state.current.rotation;
            if (std::fabs(omega) > 1e-6f)
            {
                const float half = 0.5f * omega * elapsed;
                pose.rotation = Quaternionf(0, 0, std::sin(half), std::cos(half)) * state.current.rotation;
            }
        }
        state.writingTransform = true;
        body.GetGameObject().QueryComponentTransform()->SetPositionAndRotationSafe(pose.position, pose.rotation);
        state.lastWritten = pose;
        state.writingTransform = false;
    }
    m_BodyTransformMessageEnabled = true;
}

// --- Queries ---

int Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask,
                              float minDepth, float maxDepth, RaycastHit2D* hits, int maxHits)
{
    if (maxHits <= 0 || !IsFinite(origin) || !IsFinite(direction) || std::isnan(distance))
        return 0;
    // A single wanted hit takes the query that keeps no list; longer requests collect and sort
    // everything, then copy the head.
    if (maxHits == 1)
    {
        Vector2f unit = direction;
        const Vector2f end = SegmentEnd(origin, unit, distance);
        if (!ClosestRaycast2DQuery(layerMask, minDepth, maxDepth, origin, end).RunQuery(*hits))
            return 0;
        // Scales as RaycastAll does, so both paths give the same fraction for an infinite cast: a
        // hit 25 units away has 0.00025 of the segment and becomes 25.
        if (std::isinf(distance))
            hits->fraction *= kHugeSegment;
        return 1;
    }
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    RaycastAll(origin, direction, distance, layerMask, minDepth, maxDepth, found);
    const int count = std::min(int(found.size()), maxHits);
    std::copy(found.begin(), found.begin() + count, hits);
    return count;
}

// Appends to hits without clearing it, and both the sort and the infinite-distance scaling touch
// the whole list, so it has to be passed in empty.
void Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask,
                                  float minDepth, float maxDepth, dynamic_array<RaycastHit2D>& hits)
{
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(distance))
        return;
    Vector2f unit = direction;
    const Vector2f end = SegmentEnd(origin, unit, distance);
    Raycast2DQuery(layerMask, minDepth, maxDepth, origin, end, hits).RunQuery();
    if (std::isinf(distance))
    {
        for (RaycastHit2D& hit : hits)
            hit.fraction *= kHugeSegment;
    }
}

int Physics2DManager::LinecastAll(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth,
                                  float maxDepth, dynamic_array<RaycastHit2D>& hits)
{
    if (!IsFinite(start) || !IsFinite(end))
        return 0;
    return Raycast2DQuery(layerMask, minDepth, maxDepth, start, end, hits).RunQuery();
}

Collider2D* Physics2DManager::OverlapPoint(const Vector2f& point, int layerMask, float minDepth, float maxDepth)
{
    dynamic_array<Collider2D*> results(kMemTempAlloc);
    return OverlapPointAll(point, layerMask, minDepth, maxDepth, results) != 0 ? results[0] : nullptr;
}

int Physics2DManager::OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth,
                                      dynamic_array<Collider2D*>& results)
{
    results.clear();
    if (!IsFinite(point))
        return 0;
    return OverlapPointQuery2D(point, layerMask, minDepth, maxDepth, &results).RunQuery();
}

// Finds colliders, each taken as a flat shape at its depth, that a 3D ray crosses. The ray's
// shadow on the XY plane gives the candidates; each is then checked where the ray really meets its
// depth.
int Physics2DManager::GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, float distance,
                                            int layerMask, dynamic_array<RaycastHit2D>& hits)
{
    hits.clear();
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z) ||
        !std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z) ||
        std::isnan(distance))
        return 0;
    const float length = Magnitude(direction);
    const Vector3f unit = length > 0 ? direction / length : Vector3f(0, 0, 0);
    const Ray ray(origin, unit);
    const bool infinite = std::isinf(distance);
    const float segment = infinite ? kHugeSegment : distance;
    // Turns a length along the ray into a fraction: 10 along a ray of 20 gives 0.5. A zero
    // distance divides by zero here, but the z test below returns before the result is used.
    const float scale = infinite ? 1.0f : 1.0f / distance;
    const Vector3f end = origin + unit * segment;
    // A ray that stays at one depth never crosses the colliders' planes.
    if (std::fabs(origin.z - end.z) <= 1e-6f)
        return 0;
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    // The z values of both ends serve as the depth range, so colliders before the origin or beyond
    // the end are dropped. A ray straight along z has a shadow without length and finds its
    // candidates through the start test alone.
    if (LinecastAll(Vector2f(origin.x, origin.y), Vector2f(end.x, end.y), layerMask, origin.z, end.z, found) == 0)
        return 0;
    const bool towardsIncreasingZ = end.z > origin.z;
    // Replaces the order along the shadow by the order in which the ray reaches the depths.
    std::sort(found.begin(), found.end(), [towardsIncreasingZ](const RaycastHit2D& a, const RaycastHit2D& b) {
        return towardsIncreasingZ ? a.collider->GetDepth() < b.collider->GetDepth()
                                  : a.collider->GetDepth() > b.collider->GetDepth();
    });
    for (RaycastHit2D& hit : found)
    {
        const float depth = hit.collider->GetDepth();
        Plane plane;
        plane.SetNormalAndPosition(Vector3f(0, 0, -1), Vector3f(0, 0, depth));
        float t;
        if (!IntersectRayPlane(ray, plane, &t))
            continue;
        const Vector2f at(origin.x + unit.x * t, origin.y + unit.y * t);
        // Crossing the outline somewhere on the shadow is not enough: the ray may be over the
        // collider at another depth only, so the point at the collider's own depth decides.
        if (!hit.collider->OverlapPoint(at))
            continue;
        hit.point = at;
        hit.distance = hit.fraction = t * scale;
        hits.push_back(hit);
    }
    return int(hits.size());
}

int Physics2DManager::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance,
                                         int layerMask, RaycastHit2D* hits, int maxHits)
{
    if (maxHits <= 0)
        return 0;
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    // All crossings are computed before the cut to maxHits, so the entries copied are the first
    // along the ray.
    const int count = std::min(GetRayIntersectionAll(origin, direction, distance, layerMask, found), maxHits);
    std::copy(found.begin(), found.begin() + count, hits);
    return count;
}

bool Physics2DManager::Raycast(const Ray& ray, float distance, int layerMask, RaycastHit2D& hit)
{
    return GetRayIntersection(ray.GetOrigin(), ray.GetDirection(), distance, layerMask, &hit, 1) == 1;
}

Ludra::GameObject* Physics2DManager::GetGameObjectForRaycastHit(const RaycastHit2D& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    // The body's object comes before the collider's own, so a hit on a collider attached to a body
    // elsewhere in the hierarchy reports the object that moves.
    if (Rigidbody2D* body = hit.collider->GetRigidbody())
        return body->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}
