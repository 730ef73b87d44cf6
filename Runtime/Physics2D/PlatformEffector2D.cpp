/*
 * Decides what a contact with a platform does: pass through, slide or collide as usual.
 * CalculateContactState takes the effector's up direction, first tests whether the other body is
 * moving up through it, then sorts the contact into side or top by its normal. The outcome is
 * written onto the Box2D contact itself, so the effector keeps no state per contact. The rest
 * registers the class, maps older stored names and keeps the angle in range.
 */
#include "Runtime/Physics2D/PlatformEffector2D.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
constexpr float kAngleSlack = 1.1920929e-07f;  // 2^-23

// The effector's turn as a sine and cosine: its body's, or for a collider
// without a rigid body its game object's twist about Z.
b2Rot EffectorRotation(const Effector2D::EffectorContact& record)
{
    if (record.effectorBody->GetType() != b2_staticBody)
        return record.effectorBody->GetTransform().q;
    const GameObject* go = record.effectorCollider->GetGameObjectPtr();
    // A missing game object counts as unturned.
    const float angle = go != nullptr ? QuaternionToEuler(go->QueryComponentTransform()->GetRotation()).z : 0.0f;
    return b2Rot(angle);
}

// The other body's velocity relative to the effector's along up, at a point.
float UpwardSpeed(const Effector2D::EffectorContact& record, const b2Rot& up, const b2Vec2& point)
{
    const b2Vec2 relative = record.otherBody->GetLinearVelocityFromWorldPoint(point) -
                            record.effectorBody->GetLinearVelocityFromWorldPoint(point);
    // Up is (0, 1) turned by the rotation, which is (-s, c), and this is its dot product with the
    // relative velocity. Turned by 180°, c is -1, so a body moving at +2 in world y has an upward
    // speed of -2.
    return up.c * relative.y - up.s * relative.x;
}
}  // namespace

void PlatformEffector2D::RegisterClass()
{
    RegisterObjectClass<PlatformEffector2D>("PlatformEffector2D", false);
}

void PlatformEffector2D::InitializeClass()
{
    // Data stored under the older name loads into the newer field. The pairs must be registered
    // before such data is read.
    RegisterAllowNameConversion("PlatformEffector2D", "m_OneWay", "m_UseOneWay");
    RegisterAllowNameConversion("PlatformEffector2D", "m_SideFriction", "m_UseSideFriction");
    RegisterAllowNameConversion("PlatformEffector2D", "m_SideBounce", "m_UseSideBounce");
}

void RegisterClass_PlatformEffector2D()
{
    RegisterInitializeClassCallback(ClassID_PlatformEffector2D, &PlatformEffector2D::RegisterClass,
                                    &PlatformEffector2D::InitializeClass, nullptr, nullptr);
}

template <class TransferFunction>
void PlatformEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_UseOneWay, "m_UseOneWay");
    transfer.Transfer(m_UseSideFriction, "m_UseSideFriction");
    transfer.Transfer(m_UseSideBounce, "m_UseSideBounce");
    // Pads after the three one-byte flags so the float that follows is aligned; the stored layout
    // depends on it.
    transfer.Align();
    transfer.Transfer(m_SideAngleVariance, "m_SideAngleVariance");
}
const ObjectTransferRedirects<PlatformEffector2D> PlatformEffector2D::kTransferRedirects;

void PlatformEffector2D::Reset()
{
    Super::Reset();
    m_UseOneWay = true;
    m_UseSideFriction = false;
    m_UseSideBounce = false;
    m_SideAngleVariance = 0;
}

void PlatformEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Keeps the angle within 0 to 89.9999 degrees.
    m_SideAngleVariance = ClampedOr(m_SideAngleVariance, 0, 0, 89.9999f);
}

void PlatformEffector2D::CalculateContactState(EffectorContact& record) const
{
    // With one-way off and both side effects kept there is nothing to change, so Box2D's own
    // values stand.
    if (!m_UseOneWay && m_UseSideFriction && m_UseSideBounce)
        return;
    b2Contact& contact = *record.contact;
    const b2Fixture* fixtureA = contact.GetFixtureA();
    const b2Fixture* fixtureB = contact.GetFixtureB();
    const b2Manifold* manifold = contact.GetManifold();
    const b2WorldManifold world = ContactWorldManifold2D(contact);
    const b2Rot up = EffectorRotation(record);
    if (m_UseOneWay)
    {
        // Each point must have an upward speed above 0. One point at rest or moving down makes the
        // contact collide, as with a spinning body whose corner dips. With no points the flag
        // stays true.
        bool rising = true;
        for (int i = 0; i < manifold->pointCount && rising; ++i)
            rising = UpwardSpeed(record, up, world.points[i]) > 0;
        if (rising)
        {
            SwitchOffContact2D(contact);
            return;
        }
    }
    // Without manifold points there is no normal to judge a side by.
    if ((m_UseSideFriction && m_UseSideBounce) || manifold->pointCount == 0)
        return;
    // Makes the normal point from the effector towards the other body, whichever fixture Box2D put
    // first.
    const b2Vec2 normal = record.effectorIsA ? world.normal : -world.normal;
    const float along = up.c * normal.y - up.s * normal.x;
    // The slack matters at a variance of 0: an exact side contact has along at 0, and the strict
    // comparisons would reject it against an empty band.
    const float band = m_SideAngleVariance * kDegreesToRadians + kAngleSlack;
    // A normal 5° above the side has along at about 0.087. A 10° variance gives a band of about
    // 0.175, so it counts as a side; a variance of 0 makes it a top.
    if (-band < along && along < band)
    {
        if (!m_UseSideFriction)
            contact.SetFriction(0);
        if (!m_UseSideBounce)
            contact.SetRestitution(0);
        return;
    }
    // Outside the band, undersides included, the contact gets Box2D's default mix: the root of the
    // friction product and the larger restitution. Two frictions of 0.4 give 0.4.
    contact.SetFriction(std::sqrt(fixtureA->GetFriction() * fixtureB->GetFriction()));
    contact.SetRestitution(std::max(fixtureA->GetRestitution(), fixtureB->GetRestitution()));
}
