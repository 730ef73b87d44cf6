/*
 * Pushes bodies along the surface they touch by applying an impulse for each contact that has
 * manifold points. Friction and bounce are handled separately, once, when a contact begins. The
 * push is computed anew at every contact update from the current settings and the other body's
 * velocity, so changes to speed or force scale affect contacts that already exist.
 */
#include "Runtime/Physics2D/SurfaceEffector2D.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

void SurfaceEffector2D::RegisterClass()
{
    RegisterObjectClass<SurfaceEffector2D>("SurfaceEffector2D", false);
}

void RegisterClass_SurfaceEffector2D()
{
    RegisterInitializeClassCallback(ClassID_SurfaceEffector2D, &SurfaceEffector2D::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

template <class TransferFunction>
void SurfaceEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_SpeedVariation, "m_SpeedVariation");
    transfer.Transfer(m_ForceScale, "m_ForceScale");
    transfer.Transfer(m_UseContactForce, "m_UseContactForce");
    transfer.Transfer(m_UseFriction, "m_UseFriction");
    transfer.Transfer(m_UseBounce, "m_UseBounce");
    // Pads the data after the three bools, so whatever follows starts on an aligned position.
    transfer.Align();
}
const ObjectTransferRedirects<SurfaceEffector2D> SurfaceEffector2D::kTransferRedirects;

void SurfaceEffector2D::Reset()
{
    Super::Reset();
    m_Speed = 1;
    m_SpeedVariation = 0;
    m_ForceScale = 0.1f;
    m_UseContactForce = false;
    m_UseFriction = true;
    m_UseBounce = true;
}

void SurfaceEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Speed = ClampedOr(m_Speed, 1, -1000000.0f, 1000000.0f);
    m_SpeedVariation = ClampedOr(m_SpeedVariation, 0, -1000000.0f, 1000000.0f);
    // The scale stays within 0 to 1 because it acts as the fraction of the speed gap closed per
    // update.
    m_ForceScale = ClampedOr(m_ForceScale, 0.1f, 0, 1);
}

// Box2D keeps a contact's overridden friction and restitution until they are reset, so setting
// them once is enough. Changing either flag later affects only contacts that begin afterwards.
void SurfaceEffector2D::BeginContactCallback(EffectorContact& record)
{
    if (!m_UseFriction)
        record.contact->SetFriction(0);
    if (!m_UseBounce)
        record.contact->SetRestitution(0);
}

void SurfaceEffector2D::ContactUpdateCallback(float)
{
    for (const EffectorContact& record : m_Contacts)
    {
        // Without manifold points there is no usable normal, and points[0] below would be
        // meaningless.
        if (record.contact->GetManifold()->pointCount == 0)
            continue;
        const b2WorldManifold world = ContactWorldManifold2D(*record.contact);
        const float speed = m_Speed + m_SpeedVariation * m_Random.GetFloat();
        // From the effector's surface towards the other collider.
        const b2Vec2 normal = record.effectorIsA ? world.normal : -world.normal;
        // The normal turned clockwise by a quarter: on a flat floor (0, 1) becomes (1, 0), so a
        // positive speed drives to the right.
        const b2Vec2 tangent(normal.y, -normal.x);
        b2Body& body = *record.otherBody;
        const b2Vec2 velocity = body.GetLinearVelocity();
        const float k = m_ForceScale * body.GetMass();
        // Scaling by mass makes the velocity change independent of it. On a flat floor with speed
        // 1, scale 0.1 and a resting body of mass 2, k is 0.2 and the impulse 0.2, which adds 0.1
        // to the velocity.
        const b2Vec2 impulse(k * tangent.x * (speed - velocity.x), k * tangent.y * (speed - velocity.y));
        // An impulse at the contact point can also turn the body; at the centre of mass it only
        // moves it.
        const b2Vec2 point = m_UseContactForce ? world.points[0] : body.GetWorldCenter();
        body.ApplyLinearImpulse(impulse, point, true);
    }
}
