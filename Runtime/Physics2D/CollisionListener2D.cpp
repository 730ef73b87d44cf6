/*
 * Box2D's callbacks edit one map entry per collider pair, and ReportCollisions later turns the
 * entries into messages. BeginContact starts an entry or counts a further contact, PreSolve fills
 * in the geometry, and EndContact chooses between an exit and silence. ReportCollisions first
 * copies what is due into m_Queue while it advances or erases the entries, then hands the copies
 * to Deliver. The phases are separate because a handler may disable, rebuild or destroy colliders,
 * which changes the map while messages are going out.
 */
#include "Runtime/Physics2D/CollisionListener2D.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
Collision2DScriptConverter gConverter = nullptr;

Collider2D::ColliderPair KeyOf(const b2Contact& contact)
{
    return Collider2D::MakeColliderPair(FixtureCollider(contact.GetFixtureA()), FixtureCollider(contact.GetFixtureB()));
}

bool Names(const Collider2D::ColliderPair& key, const Collider2D& collider)
{
    return key.first == &collider || key.second == &collider;
}

bool Names(const Collision2D& record, const Collider2D& collider)
{
    return record.colliderA == &collider || record.colliderB == &collider;
}

bool Live(const Collider2D* collider)
{
    return collider != nullptr && collider->GetGameObjectPtr() != nullptr && collider->GetGameObject().IsActive() &&
           collider->GetEnabled();
}

// The body a side moves with: its rigid body's, or the ground's.
const b2Body* SideBody(const Collider2D* collider)
{
    const Rigidbody2D* rigidbody = collider != nullptr ? collider->GetRigidbody() : nullptr;
    const b2Body* body = rigidbody != nullptr ? rigidbody->GetBody() : nullptr;
    return body != nullptr ? body : GetPhysicsGroundBody2D();
}

Vector2f VelocityAt(const b2Body* body, const b2Vec2& point)
{
    return body != nullptr ? FromB2(body->GetLinearVelocityFromWorldPoint(point)) : Vector2f(0, 0);
}

// With reentry the pair was marked recreated: it carries on as a stay and keeps its reported flag,
// so no second enter is sent.
void Start(Collision2D& record, const b2Contact& contact, bool reentry)
{
    record.colliderA = FixtureCollider(contact.GetFixtureA());
    record.colliderB = FixtureCollider(contact.GetFixtureB());
    record.rigidbodyA = record.colliderA != nullptr ? record.colliderA->GetRigidbody() : nullptr;
    record.rigidbodyB = record.colliderB != nullptr ? record.colliderB->GetRigidbody() : nullptr;
    if (!reentry)
        record.reported = false;
    record.enabled = contact.IsEnabled();
    record.referenceCount = 1;
    record.flipped = false;
    record.contactMode = reentry ? Collision2D::kContactStay : Collision2D::kContactEnter;
    record.trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    // A count of 0 marks the manifold, which is not cleared here, as not filled yet. Box2D runs no
    // pre-solve for sensors, so a trigger keeps these zeros.
    record.contactCount = 0;
    record.relativeVelocity = Vector2f(0, 0);
}

const MessageIdentifier& MessageFor(const Collision2D& record)
{
    switch (record.contactMode)
    {
        case Collision2D::kContactEnter: return record.trigger ? kTriggerEnter2D : kCollisionEnter2D;
        case Collision2D::kContactExit: return record.trigger ? kTriggerExit2D : kCollisionExit2D;
        default: return record.trigger ? kTriggerStay2D : kCollisionStay2D;
    }
}

// A trigger message carries the other collider. A collision message carries the address of the
// queued record, so its handler reads the flipped value Deliver set just before the call.
void Send(Ludra::Component* receiver, const MessageIdentifier& message, Collision2D& record, Collider2D* other)
{
    if (receiver == nullptr || receiver->GetGameObjectPtr() == nullptr)
        return;
    MessageData data;
    if (record.trigger)
        data.SetObject(other, ClassID_Collider2D);
    else
        data.SetPointer(&record, kMessageParameterCollision2D);
    receiver->SendMessageAny(message, data);
}

// Deliver skips the collider when its body sits on the same game object, which would otherwise
// hear the contact twice.
bool SameObject(const Rigidbody2D* rigidbody, const Collider2D* collider)
{
    return rigidbody != nullptr && collider != nullptr && rigidbody->GetGameObjectPtr() == collider->GetGameObjectPtr();
}
}  // namespace

void SetCollision2DScriptConverter(Collision2DScriptConverter converter)
{
    gConverter = converter;
}

ScriptingObject* ConvertCollision2DToScripting(const Collision2D& record)
{
    return gConverter != nullptr ? gConverter(record) : nullptr;
}

CollisionListener2D::CollisionListener2D() : m_Queue(kMemPhysics2D)
{
    // dense_hash_map needs its empty key before the first insert and its deleted key before the
    // first erase; neither may equal the key of a real pair.
    m_Records.set_empty_key(Collider2D::EmptyColliderPair());
    m_Records.set_deleted_key(Collider2D::DeletedColliderPair());
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Effector2D::BeginContact(*contact);
    const Collider2D::ColliderPair key = KeyOf(*contact);
    if (key.first == nullptr || key.second == nullptr)
        return;
    auto it = m_Records.find(key);
    if (it == m_Records.end())
    {
        Start(m_Records[key], *contact, false);
        return;
    }
    Collision2D& record = it->second;
    record.enabled = contact->IsEnabled();
    // The pair already touches through another contact, so this one is just counted. Otherwise a
    // record waiting as exit or none starts afresh as an enter, and a recreated one resumes as a
    // stay.
    if (record.contactMode == Collision2D::kContactEnter || record.contactMode == Collision2D::kContactStay)
        ++record.referenceCount;
    else
        Start(record, *contact, record.contactMode == Collision2D::kContactRecreated);
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    auto it = m_Records.find(KeyOf(*contact));
    if (it == m_Records.end())
        return;
    // Box2D enables a contact again at each update, so a switched-off one has to be disabled here
    // step after step.
    if (IsContactSwitchedOff2D(*contact))
        contact->SetEnabled(false);
    else
        Effector2D::PreSolveContact(*contact);
    Collision2D& record = it->second;
    record.enabled = contact->IsEnabled();
    if (record.contactMode == Collision2D::kContactNone || record.contactMode == Collision2D::kContactExit)
        return;
    // Box2D calls pre-solve for touching, non-sensor contacts, so point 0 exists. Both array slots
    // are copied below whatever the count, so readers must go by contactCount.
    record.contactCount = contact->GetManifold()->pointCount;
    const b2WorldManifold world = ContactWorldManifold2D(*contact);
    record.manifold.normal = FromB2(world.normal);
    for (int i = 0; i < 2; ++i)
    {
        record.manifold.points[i] = FromB2(world.points[i]);
        record.manifold.separations[i] = world.separations[i];
    }
    const b2Vec2 point = world.points[0];
    record.relativeVelocity = VelocityAt(SideBody(record.colliderB), point) - VelocityAt(SideBody(record.colliderA), point);
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    Effector2D::EndContact(*contact);
    ForgetSwitchedOffContact2D(*contact);
    auto it = m_Records.find(KeyOf(*contact));
    if (it == m_Records.end())
        return;
    Collision2D& record = it->second;
    // With two contacts in the pair, the first end takes the count from 2 to 1 and the pair still
    // touches; the second reaches 0 and goes on.
    if (--record.referenceCount > 0)
        return;
    // A pair broken by disabling or deactivating a collider gets no exit; the next report drops
    // it. Otherwise a recreated pair keeps its mode to await a new begin, an unreported one
    // vanishes, and a reported one becomes an exit.
    if (!Live(record.colliderA) || !Live(record.colliderB))
        record.contactMode = Collision2D::kContactNone;
    else if (record.contactMode == Collision2D::kContactNone || record.contactMode == Collision2D::kContactRecreated)
        return;
    else if (!record.reported)
        m_Records.erase(it);
    else
        record.contactMode = Collision2D::kContactExit;
}

void CollisionListener2D::ReportCollisions()
{
    // Erasing inside the loop relies on dense_hash_map, whose erase marks the slot with the
    // deleted key and leaves iterators valid.
    for (auto it = m_Records.begin(); it != m_Records.end(); ++it)
    {
        Collision2D& record = it->second;
        switch (record.contactMode)
        {
            case Collision2D::kContactNone: m_Records.erase(it); break;
            case Collision2D::kContactRecreated:
                // The rebuilt collider has not begun touching again by report time, so the contact
                // is over.
                record.contactMode = Collision2D::kContactExit;
                [[fallthrough]];
            case Collision2D::kContactExit:
                m_Queue.push_back(record);
                m_Records.erase(it);
                break;
            default:
            {
                record.reported = true;
                // Stays pause while both bodies sleep. An enter is queued even then, and a pair
                // with a side that has no Rigidbody2D never rests.
                const bool resting = record.contactMode == Collision2D::kContactStay && record.rigidbodyA != nullptr &&
                                     record.rigidbodyB != nullptr && record.rigidbodyA->IsSleeping() &&
                                     record.rigidbodyB->IsSleeping();
                if (!resting)
                    m_Queue.push_back(record);
                // Set after the copy was queued: the copy still says enter while the record moves
                // on.
                record.contactMode = Collision2D::kContactStay;
                break;
            }
        }
    }
    // Handlers only change the modes of queued records: the queue keeps its size.
    for (size_t i = 0; i < m_Queue.size(); ++i)
        Deliver(m_Queue[i]);
    m_Queue.clear();
}

void CollisionListener2D::Deliver(Collision2D& record)
{
    // Chosen before any handler runs, so a mode changed during delivery does not switch the
    // message for later receivers.
    const MessageIdentifier& message = MessageFor(record);
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // With the setting on, a handler that changes one of the colliders cuts off the receivers
    // still to come; without settings it counts as off.
    const bool changeStops = settings != nullptr && settings->GetChangeStopsCallbacks();
    auto stopped = [&record, changeStops] {
        return changeStops && (record.contactMode == Collision2D::kContactNone ||
                               record.contactMode == Collision2D::kContactRecreated);
    };
    // Pointers taken first: a handler may silence the record, not change its sides.
    Rigidbody2D* const rigidbodyA = record.rigidbodyA;
    Rigidbody2D* const rigidbodyB = record.rigidbodyB;
    Collider2D* const colliderA = record.colliderA;
    Collider2D* const colliderB = record.colliderB;

    record.flipped = true;
    Send(rigidbodyA, message, record, colliderB);
    if (stopped())
        return;
    if (!SameObject(rigidbodyA, colliderA))
        Send(colliderA, message, record, colliderB);
    if (stopped())
        return;
    record.flipped = false;
    Send(rigidbodyB, message, record, colliderA);
    if (stopped())
        return;
    if (!SameObject(rigidbodyB, colliderB))
        Send(colliderB, message, record, colliderA);
}

void CollisionListener2D::SetColliderCollisions(const Collider2D& collider, Collision2D::ContactMode mode)
{
    for (auto& [key, record] : m_Records)
    {
        if (Names(key, collider) && record.contactMode != Collision2D::kContactNone)
            record.contactMode = mode;
    }
    // Queued copies get none rather than the given mode, which is what stopped() looks for in the
    // middle of a delivery.
    for (Collision2D& queued : m_Queue)
    {
        if (Names(queued, collider))
            queued.contactMode = Collision2D::kContactNone;
    }
}

// When Box2D ends a contact of the pair afterwards, EndContact finds no record and sends nothing.
void CollisionListener2D::DestroyColliderCollisions(const Collider2D& collider)
{
    for (auto it = m_Records.begin(); it != m_Records.end(); ++it)
    {
        if (Names(it->first, collider))
            m_Records.erase(it);
    }
    for (Collision2D& queued : m_Queue)
    {
        if (Names(queued, collider))
            queued.contactMode = Collision2D::kContactNone;
    }
}

void CollisionListener2D::DestroyRigidbodyCollisions(const Rigidbody2D& rigidbody)
{
    auto names = [&rigidbody](const Collision2D& record) {
        return record.rigidbodyA == &rigidbody || record.rigidbodyB == &rigidbody;
    };
    for (auto it = m_Records.begin(); it != m_Records.end(); ++it)
    {
        if (names(it->second))
            m_Records.erase(it);
    }
    // Marked, not removed: ReportCollisions may be indexing the queue, and Deliver may hold a
    // reference into it.
    for (Collision2D& queued : m_Queue)
    {
        if (names(queued))
            queued.contactMode = Collision2D::kContactNone;
    }
}

// The result points into the map, so it must not be kept across a step or report that may insert
// or erase records.
const Collision2D* CollisionListener2D::Find(Collider2D* a, Collider2D* b) const
{
    auto it = m_Records.find(Collider2D::MakeColliderPair(a, b));
    return it != m_Records.end() ? &it->second : nullptr;
}
