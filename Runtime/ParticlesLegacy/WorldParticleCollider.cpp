/*
 * Bounces legacy particles off the scene's colliders by casting a ray along each particle's
 * movement of the current frame. A hit reflects and slows the particle, costs it energy and may
 * remove it; both objects can be told through a collision message. Because a message handler may
 * destroy the objects involved, the loop works on copied settings and looks its objects up again
 * by ID after each message. The return value tells the caller whether the particle list still
 * exists.
 */
#include "Runtime/ParticlesLegacy/WorldParticleCollider.h"

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/ParticlesLegacy/ParticleEmitter.h"

namespace
{
// What a collision message's handler may have destroyed: the loop goes on
// only while the emitter (owner of the records), the collider and the game
// object both sit on are all still there.
struct LiveCheck
{
    int32_t emitterID;
    int32_t colliderID;
    int32_t gameObjectID;

    // IDs are looked up instead of pointers, which would dangle after a destruction. Both
    // components must also still belong to the same game object as at the start.
    bool Holds() const
    {
        const Object* emitter = Object::IDToPointer(emitterID);
        const Object* collider = Object::IDToPointer(colliderID);
        return emitter != nullptr && collider != nullptr && Object::IDToPointer(gameObjectID) != nullptr &&
               static_cast<const Component*>(emitter)->GetGameObjectInstanceID() == gameObjectID &&
               static_cast<const Component*>(collider)->GetGameObjectInstanceID() == gameObjectID;
    }
};

// The handler receives the other party's game object as the argument; the receiver is whatever
// sits on the sender's own object.
void SendCollision(Component& from, GameObject& argument)
{
    MessageData data;
    data.SetPointer(&argument, ClassID_GameObject);
    data.type = ClassID_GameObject;
    from.SendMessageAny(kParticleCollisionEvent, data);
}
}  // namespace

WorldParticleCollider::WorldParticleCollider(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

// By default a particle collides with all layers, keeps half its speed and loses no energy.
void WorldParticleCollider::Reset()
{
    Super::Reset();
    m_MinKillVelocity = 0.0f;
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    m_CollidesWith.m_Bits = 0xFFFFFFFFu;
    m_SendCollisionMessage = false;
}

void RegisterClass_WorldParticleCollider()
{
    RegisterInitializeClassCallback(ClassID_WorldParticleCollider, &WorldParticleCollider::RegisterClass, nullptr,
                                    nullptr, nullptr);
}

// Returns false only when a handler destroyed something the loop needs; the caller must then leave
// the particles and info alone. Without a raycast interface or emitter there is nothing to do, and
// the result is true.
bool WorldParticleCollider::UpdateParticleCollider(ParticleArray& particles, PrivateParticleInfo& info, float dt)
{
    IRaycast* raycast = GetRaycastInterface();
    if (raycast == nullptr)
        return true;
    const ParticleEmitter* emitter = QueryComponent<ParticleEmitter>();
    if (emitter == nullptr)
        return true;
    // Everything the loop reads of this component is copied first: a message
    // handler may destroy it.
    const LiveCheck live{emitter->GetInstanceID(), GetInstanceID(), GetGameObjectInstanceID()};
    // Squared once here, so that the loop can compare squared speeds without a root.
    const float killSq = m_MinKillVelocity * m_MinKillVelocity;
    const float bounce = m_BounceFactor;
    const float energyLoss = m_CollisionEnergyLoss;
    const int layerMask = int(m_CollidesWith.m_Bits);
    const bool sendMessages = m_SendCollisionMessage;
    const bool worldSpace = info.useWorldSpace;
    Matrix4x4f toWorld = Matrix4x4f::identity;
    Matrix4x4f toLocal = Matrix4x4f::identity;
    if (!worldSpace)
    {
        if (const Transform* transform = QueryComponent<Transform>())
        {
            // The matrices leave out scale, so speeds and particle sizes mean the same in both
            // spaces.
            toWorld = transform->GetLocalToWorldMatrixNoScale();
            toLocal = transform->GetWorldToLocalMatrixNoScale();
        }
    }

    for (size_t i = 0; i < particles.size();)
    {
        Particle& p = particles[i];
        const Vector3f P = worldSpace ? p.position : toWorld.MultiplyPoint3(p.position);
        const Vector3f V = worldSpace ? p.velocity : toWorld.MultiplyVector3(p.velocity);
        // The particle has already moved this frame, so the ray starts one step back and runs to
        // the current position plus half the size. At speed 2, 0.1 s and size 0.1 it is 0.25 long.
        const Vector3f step = V * dt;
        const float length = Magnitude(step);
        RaycastHit hit;
        // A resting particle is skipped before the division by its length; written this way, the
        // test also skips a NaN length.
        if (!(length >= Vector3f::epsilon) ||
            !raycast->Raycast(Ray(P - step, step / length), length + p.size * 0.5f, layerMask, hit))
        {
            ++i;
            continue;
        }
        // For example, V (3, -4, 0) with bounce 0.5 becomes (1.5, -2, 0), and a floor normal of
        // (0, 1, 0) turns it into (1.5, 2, 0).
        Vector3f bounced = V * bounce;
        bounced -= hit.normal * (2.0f * Dot(bounced, hit.normal));
        // Slightly more than half the size leaves a small gap, so the particle does not start out
        // touching the surface.
        const Vector3f placed = hit.point + hit.normal * (p.size * 0.51f);
        p.velocity = worldSpace ? bounced : toLocal.MultiplyVector3(bounced);
        p.position = worldSpace ? placed : toLocal.MultiplyPoint3(placed);

        if (sendMessages && hit.collider != nullptr)
        {
            Component& other = *hit.collider;
            const int32_t otherID = other.GetInstanceID();
            GameObject* otherObject = other.GetGameObjectPtr();
            if (otherObject != nullptr)
            {
                SendCollision(*this, *otherObject);
                if (!live.Holds())
                    return false;
                // The collider hit may be gone too; the particle object is not.
                Object* stillOther = Object::IDToPointer(otherID);
                if (stillOther != nullptr && static_cast<Component*>(stillOther)->GetGameObjectPtr() != nullptr)
                {
                    auto* hitCollider = static_cast<Component*>(stillOther);
                    SendCollision(*hitCollider, GetGameObject());
                    if (!live.Holds())
                        return false;
                }
            }
            // A handler may have emptied or reordered the list.
            if (i >= particles.size())
                break;
        }
        // Fetched again by index, because a handler that changed the list may have left p
        // dangling.
        Particle& q = particles[i];
        q.energy -= energyLoss;
        // The negated test also removes NaN energy. With the default kill speed of 0, the strict
        // comparison removes nothing for being slow.
        if (!(q.energy > 0.0f) || SqrMagnitude(bounced) < killSq)
        {
            // The last record fills the gap and i stays put, so that record gets its own test
            // next.
            q = particles[particles.size() - 1];
            particles.resize_uninitialized(particles.size() - 1);
            continue;
        }
        info.bounds.Encapsulate(q.position);
        ++i;
    }
    return true;
}

// Binary data has no field names, so this order is the format. The alignment after the bool puts
// the following float back on its boundary.
template <class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BounceFactor, "m_BounceFactor");
    transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
    transfer.Transfer(m_CollidesWith, "m_CollidesWith");
    transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
    transfer.Align();
    transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
}
const ObjectTransferRedirects<WorldParticleCollider> WorldParticleCollider::kTransferRedirects;
// The tests stream this class straight (a round trip through its stored
// form): an optimised build inlines the redirects' uses and emits no copy of
// these to link to.
template void WorldParticleCollider::Transfer(StreamedBinaryWrite<false>&);
template void WorldParticleCollider::Transfer(StreamedBinaryRead<false>&);
