// The Box2D contact listener of the 2D world: during a step it only records
// which collider pairs begin, keep or end touching; after the step the
// manager has it send the collision and trigger messages of those records.
// It keeps the records right when colliders or bodies are rebuilt, disabled
// or destroyed, also while the messages are being delivered.
#pragma once

#include <box2d/box2d.h>

#include "Runtime/Containers/DenseHashMap.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Collision2D.h"

class Rigidbody2D;

// Invariant: a record lives from the first begin of its pair to the report
// after its last end; the queue is empty outside ReportCollisions, and a
// handler may only change the modes of queued records (through the three
// bookkeeping calls), never add or remove any.
class CollisionListener2D final : public b2ContactListener
{
public:
    using Records = dense_hash_map<Collider2D::ColliderPair, Collision2D, Collider2D::ColliderPairHashFunctor>;

    CollisionListener2D();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Sends the messages of the records that are due and moves them on.
    void ReportCollisions();

    // Every record of the collider gets the mode (none left as none); queued ones are silenced.
    void SetColliderCollisions(const Collider2D& collider, Collision2D::ContactMode mode);
    void DestroyColliderCollisions(const Collider2D& collider);
    void DestroyRigidbodyCollisions(const Rigidbody2D& rigidbody);

    // The record of a pair, or null (for tests and the effectors' view).
    const Collision2D* Find(Collider2D* a, Collider2D* b) const;
    size_t GetRecordCount() const { return m_Records.size(); }

private:
    void Deliver(Collision2D& record);

    Records m_Records;
    dynamic_array<Collision2D> m_Queue;
};

// The world's listener, which lives for the process and survives world rebuilds.
const CollisionListener2D& GetCollisionListener2D();
