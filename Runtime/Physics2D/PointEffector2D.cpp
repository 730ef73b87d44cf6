/*
 * Pushes or pulls the bodies in contact with the effector's collider along the line from a source
 * point to a target point. The settings come in through Transfer or the setters, and
 * CheckConsistency brings them into range. ContactUpdateCallback then combines them with the
 * contacts in m_Contacts, which the base class holds. The direction runs from source to target, so
 * a positive magnitude repels and a negative one, such as the default of -10, attracts.
 */
#include "Runtime/Physics2D/PointEffector2D.h"

#include <cmath>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
constexpr float kSmallestDistance = 1.1920929e-07f;  // 2^-23
}  // namespace

void PointEffector2D::RegisterClass()
{
    RegisterObjectClass<PointEffector2D>("PointEffector2D", false);
}

void RegisterClass_PointEffector2D()
{
    RegisterInitializeClassCallback(ClassID_PointEffector2D, &PointEffector2D::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

template <class TransferFunction>
void PointEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ForceMagnitude, "m_ForceMagnitude");
    transfer.Transfer(m_ForceVariation, "m_ForceVariation");
    transfer.Transfer(m_DistanceScale, "m_DistanceScale");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_ForceSource, "m_ForceSource");
    transfer.Transfer(m_ForceTarget, "m_ForceTarget");
    transfer.Transfer(m_ForceMode, "m_ForceMode");
    transfer.Align();
}
const ObjectTransferRedirects<PointEffector2D> PointEffector2D::kTransferRedirects;

void PointEffector2D::Reset()
{
    Super::Reset();
    m_ForceMagnitude = -10;
    m_ForceVariation = 0;
    m_DistanceScale = 1;
    m_Drag = 0;
    m_AngularDrag = 0;
    m_ForceSource = 0;
    m_ForceTarget = 0;
    m_ForceMode = kConstant;
}

void PointEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_ForceMagnitude = ClampedOr(m_ForceMagnitude, -10, -1000000.0f, 1000000.0f);
    m_ForceVariation = ClampedOr(m_ForceVariation, 0, -1000000.0f, 1000000.0f);
    m_DistanceScale = ClampedOr(m_DistanceScale, 1, 0.0001f, 1000000.0f);
    m_Drag = ClampedOr(m_Drag, 0, 0, 1000000.0f);
    m_AngularDrag = ClampedOr(m_AngularDrag, 0, 0, 1000000.0f);
    if (m_ForceSource >= 2)
        m_ForceSource = 0;
    if (m_ForceTarget >= 2)
        m_ForceTarget = 0;
    if (m_ForceMode >= 3)
        m_ForceMode = kInverseSquared;
}

void PointEffector2D::ContactUpdateCallback(float dt)
{
    // One draw serves all contacts of this update, so they share the same strength before falloff.
    // With magnitude -10 and variation 4, a draw of 0.5 gives -8.
    const float magnitude = m_ForceMagnitude + m_ForceVariation * m_Random.GetFloat();
    for (const EffectorContact& record : m_Contacts)
    {
        b2Body& other = *record.otherBody;
        const b2Body& own = *record.effectorBody;
        b2Vec2 source;
        if (m_ForceSource == 1)
            source = ShapeBoxCentre2D(*record.effectorFixture, own, record.effectorChildIndex);
        else if (own.GetType() != b2_staticBody)
            source = own.GetPosition();
        else
        {
            // A collider without a rigid body sits where its game object is.
            const GameObject* go = record.effectorCollider->GetGameObjectPtr();
            const Vector3f at = go != nullptr ? go->QueryComponentTransform()->GetPosition() : Vector3f(0, 0, 0);
            source.Set(at.x, at.y);
        }
        const b2Vec2 target =
            m_ForceTarget == 1 ? ShapeBoxCentre2D(*record.otherFixture, other, record.otherChildIndex) : other.GetWorldCenter();
        b2Vec2 direction = target - source;
        float distance = direction.Length();
        // Points that coincide have no direction. The vector then stays unnormalised and close to
        // zero, which avoids a division by zero and leaves almost no force.
        if (distance < kSmallestDistance)
            distance = 0;
        else
            direction.Set(direction.x / distance, direction.y / distance);
        const float scaled = distance * m_DistanceScale;
        // A scaled distance below 1 counts as 1, so the force does not grow without limit near the
        // source. At distance 4 and scale 0.5 the divisor is 2, which turns -10 into -5 (linear)
        // or -2.5 (squared).
        const float divisor = scaled > 1 ? scaled : 1.0f;
        float strength = magnitude;
        if (m_ForceMode == kInverseLinear)
            strength = magnitude / divisor;
        else if (m_ForceMode == kInverseSquared)
            strength = magnitude / (divisor * divisor);
        // The force acts at the target point, so a target away from the centre of mass also turns
        // the body.
        other.ApplyForce(strength * direction, target, true);
        ApplyDrag(other, m_Drag, m_AngularDrag, dt);
    }
}
