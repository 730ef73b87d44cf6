/*
 * Pushes the bodies in the effector's contact list with one shared force per update, then applies
 * drag to them. The direction comes from an angle in degrees, either in world axes or turned along
 * with the game object, and the magnitude from a base value plus one random share of the
 * variation. Loading maps the older field name and angle meaning onto the current ones, and
 * CheckConsistency brings the settings back into range.
 */
#include "Runtime/Physics2D/AreaEffector2D.h"

#include <cmath>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

void AreaEffector2D::RegisterClass()
{
    RegisterObjectClass<AreaEffector2D>("AreaEffector2D", false);
}

void AreaEffector2D::InitializeClass()
{
    RegisterAllowNameConversion("AreaEffector2D", "m_ForceDirection", "m_ForceAngle");
}

void RegisterClass_AreaEffector2D()
{
    RegisterInitializeClassCallback(ClassID_AreaEffector2D, &AreaEffector2D::RegisterClass,
                                    &AreaEffector2D::InitializeClass, nullptr, nullptr);
}

template <class TransferFunction>
void AreaEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_UseGlobalAngle, "m_UseGlobalAngle");
    transfer.Align();
    transfer.Transfer(m_ForceAngle, "m_ForceAngle");
    transfer.Transfer(m_ForceMagnitude, "m_ForceMagnitude");
    transfer.Transfer(m_ForceVariation, "m_ForceVariation");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_ForceTarget, "m_ForceTarget");
    transfer.Align();
    // The first version's angle was always a world angle.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Must follow the field transfers, so that it overrides the flag's value; left at the
        // default false, an old angle would start turning with the object.
        if (transfer.IsVersionSmallerOrEqual(1))
            m_UseGlobalAngle = true;
    }
}
const ObjectTransferRedirects<AreaEffector2D> AreaEffector2D::kTransferRedirects;

void AreaEffector2D::Reset()
{
    Super::Reset();
    m_UseGlobalAngle = false;
    m_ForceAngle = 0;
    m_ForceMagnitude = 10;
    m_ForceVariation = 0;
    m_Drag = 0;
    m_AngularDrag = 0;
    m_ForceTarget = 0;
}

void AreaEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_ForceAngle = ClampedOr(m_ForceAngle, 0, -359.9999f, 359.9999f);
    m_ForceMagnitude = ClampedOr(m_ForceMagnitude, 10, -1000000.0f, 1000000.0f);
    m_ForceVariation = ClampedOr(m_ForceVariation, 0, -1000000.0f, 1000000.0f);
    m_Drag = ClampedOr(m_Drag, 0, 0, 1000000.0f);
    m_AngularDrag = ClampedOr(m_AngularDrag, 0, 0, 1000000.0f);
    // Only 0 and 1 have a meaning; a stored 2 to 255 falls back to the centre of mass.
    if (m_ForceTarget >= 2)
        m_ForceTarget = 0;
}

void AreaEffector2D::ContactUpdateCallback(float dt)
{
    // Drawn once, ahead of the loop, even with no contacts or no variation. With magnitude 10,
    // variation 4 and a draw of 0.5 the force is 12.
    const float magnitude = m_ForceMagnitude + m_ForceVariation * m_Random.GetFloat();
    float angle = m_ForceAngle * kDegreesToRadians;
    if (!m_UseGlobalAngle && GetGameObjectPtr() != nullptr)
    {
        // Twice atan2(z, w) is the turn about the z axis. At 90 degrees z and w are both about
        // 0.707, so atan2 gives 45 degrees and doubling restores 90.
        const Quaternionf q = GetGameObject().QueryComponentTransform()->GetRotation();
        angle += 2.0f * std::atan2(q.z, q.w);
    }
    const b2Vec2 force(magnitude * std::cos(angle), magnitude * std::sin(angle));
    for (const EffectorContact& record : m_Contacts)
    {
        b2Body& body = *record.otherBody;
        // A force at the shape's box centre also spins the body when that point is off its centre
        // of mass. The final true wakes a sleeping body.
        if (m_ForceTarget == 1)
            body.ApplyForce(force, ShapeBoxCentre2D(*record.otherFixture, body, record.otherChildIndex), true);
        else
            body.ApplyForceToCenter(force, true);
        ApplyDrag(body, m_Drag, m_AngularDrag, dt);
    }
}
