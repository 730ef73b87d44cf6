/*
 * Routes Box2D's contact events to the effectors of the touching colliders and answers whether a
 * collider mask lets two colliders touch. Begin, pre-solve and end look at both sides of a
 * contact, so one contact can reach two effectors, each with a record seen from its own collider.
 * Effectors that want a per-step update store their records in m_Contacts and are listed with the
 * physics manager; the others get a record just for the callback. A changed mask makes the
 * colliders of the same game object filter their contacts again. An effector that goes for good
 * first has those colliders forget it, so that none keeps a pointer to it.
 */
#include "Runtime/Physics2D/Effector2D.h"

#include <algorithm>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
// A further awake mode the effectors treat like a creation from code.
constexpr AwakeFromLoadMode kEffectorRecalculateMode = 16;

// Swaps the sides when the effector's collider is fixture B, so callbacks needn't ask which side
// is theirs. The fixtures must still exist, as the bodies are read through them.
Effector2D::EffectorContact MakeRecord(bool effectorIsA, Collider2D& collider, Collider2D& other, b2Contact& contact)
{
    Effector2D::EffectorContact record;
    record.effectorIsA = effectorIsA;
    record.contact = &contact;
    record.effectorCollider = &collider;
    record.otherCollider = &other;
    record.effectorFixture = effectorIsA ? contact.GetFixtureA() : contact.GetFixtureB();
    record.effectorChildIndex = effectorIsA ? contact.GetChildIndexA() : contact.GetChildIndexB();
    record.otherFixture = effectorIsA ? contact.GetFixtureB() : contact.GetFixtureA();
    record.otherChildIndex = effectorIsA ? contact.GetChildIndexB() : contact.GetChildIndexA();
    record.effectorBody = record.effectorFixture->GetBody();
    record.otherBody = record.otherFixture->GetBody();
    return record;
}

// The effector a side's contacts go to, or null.
Effector2D* EffectorOf(const Collider2D* collider)
{
    // A collider can still hold an effector while its flag is off; its contacts are then treated
    // as having none.
    return collider != nullptr && collider->GetUsedByEffector() ? collider->GetEffector() : nullptr;
}

// The effector side of the mask test.
bool MaskAccepts(const Collider2D& collider, const Collider2D& other)
{
    // A collider that no effector uses has no say here, so the other side's test decides alone.
    if (!collider.GetUsedByEffector())
        return true;
    // The flag without an effector refuses everything. The enabled state is not asked, so a
    // disabled effector goes on filtering.
    const Effector2D* effector = collider.GetEffector();
    if (effector == nullptr || effector->IgnoreContacts())
        return false;
    // A collider without a game object counts as layer 0. The & 31 keeps the shift inside the
    // 32-bit mask: layer 9 tests the bit of value 512.
    const uint32_t layer = other.GetGameObjectPtr() != nullptr ? other.GetGameObject().GetLayer() : 0;
    if ((effector->GetColliderMask() & (1u << (layer & 31))) == 0)
        return false;
    // Being in the mask is not enough: a collider with no body or on a static one is refused
    // whatever its layer.
    const b2Body* body = other.GetBody();
    return body != nullptr && body->GetType() != b2_staticBody;
}
}  // namespace

void Effector2D::RegisterClass()
{
    RegisterObjectClass<Effector2D>("Effector2D", true);
}

void RegisterClass_Effector2D()
{
    RegisterInitializeClassCallback(ClassID_Effector2D, &Effector2D::RegisterClass, nullptr, nullptr, nullptr);
}

Effector2D::Effector2D(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Contacts(kMemPhysics2D), m_UpdateNode(this)
{
}

Effector2D::~Effector2D() = default;

template <class TransferFunction>
void Effector2D::Transfer(TransferFunction& transfer)
{
    // One body serves reading and writing, so the order of the fields and the Align after the
    // single bool are part of the stored layout.
    Super::Transfer(transfer);
    transfer.Transfer(m_UseColliderMask, "m_UseColliderMask");
    transfer.Align();
    transfer.Transfer(m_ColliderMask, "m_ColliderMask");
}
const ObjectTransferRedirects<Effector2D> Effector2D::kTransferRedirects;
// The template's body is in this source alone, so a transfer type used from elsewhere needs its
// instantiation here or linking fails.
template void Effector2D::Transfer(StreamedBinaryWrite<false>&);
template void Effector2D::Transfer(StreamedBinaryRead<false>&);
template void Effector2D::Transfer(RemapPPtrTransfer&);
template void Effector2D::Transfer(ProxyTransfer&);
template void Effector2D::Transfer(StreamedBinaryRead<true>&);
template void Effector2D::Transfer(SafeBinaryRead&);

void Effector2D::Reset()
{
    Super::Reset();
    m_UseColliderMask = true;
    m_ColliderMask.m_Bits = 0xFFFFFFFFu;
}

void Effector2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Loading fills the fields without the setters, so contacts filtered by the former mask must
    // be filtered again. The default mode is compared whole, the others as bits, so they count in
    // combination with further flags too.
    if (mode == kDefaultAwakeFromLoad || (mode & (kInstantiateOrCreateFromCodeAwakeFromLoad | kEffectorRecalculateMode)) != 0)
        RecalculateContacts();
}

void Effector2D::MainThreadCleanup()
{
    // Unlinked whatever UseContactUpdate answers, so the update list can't be left holding a
    // destroyed effector.
    m_UpdateNode.RemoveFromList();
    // With its game object the colliders were told before any component
    // went, and some may be gone by now.
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsDestroying())
        DetachFromColliders();
    Super::MainThreadCleanup();
}

void Effector2D::WillDestroyComponent()
{
    Super::WillDestroyComponent();
    DetachFromColliders();
}

void Effector2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // After a normal deactivate the colliders keep their effector, so contacts that begin
    // meanwhile are still recorded.
    if (operation != kNormalDeactivate)
        DetachFromColliders();
}

void Effector2D::AddToManager()
{
    // RemoveFromManager asks the same question, so an effector's answer must not change between
    // the two calls.
    if (UseContactUpdate())
    {
        if (Physics2DManager* manager = GetPhysicsManager2D())
            manager->AddEffectorUpdates(*this);
    }
}

void Effector2D::RemoveFromManager()
{
    if (UseContactUpdate())
    {
        if (Physics2DManager* manager = GetPhysicsManager2D())
            manager->RemoveEffectorUpdates(*this);
    }
}

void Effector2D::DetachFromColliders()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    const GameObject& go = GetGameObject();
    for (int i = 0; i < go.GetComponentCount(); ++i)
    {
        Component* component = go.GetComponentPtrAtIndex(i);
        // Told to every collider, flagged or not, since one whose flag was cleared may still hold
        // the pointer.
        if (component != nullptr && component->IsDerivedFrom(ClassID_Collider2D))
            static_cast<Collider2D*>(component)->ForgetEffector(*this);
    }
}

void Effector2D::SetUseColliderMask(bool use)
{
    m_UseColliderMask = use;
    RecalculateContacts();
}

void Effector2D::SetColliderMask(uint32_t mask)
{
    m_ColliderMask.m_Bits = mask;
    RecalculateContacts();
}

void Effector2D::RecalculateContacts()
{
    if (!GetEnabled() || GetGameObjectPtr() == nullptr)
        return;
    const GameObject& go = GetGameObject();
    // Gathered first, so the walk over the components is finished before any collider's own code
    // runs.
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    for (int i = 0; i < go.GetComponentCount(); ++i)
    {
        Component* component = go.GetComponentPtrAtIndex(i);
        if (component != nullptr && component->IsDerivedFrom(ClassID_Collider2D))
            colliders.push_back(static_cast<Collider2D*>(component));
    }
    for (Collider2D* collider : colliders)
    {
        if (collider->GetEnabled() && collider->GetUsedByEffector() && !collider->GetFixtures().empty())
            collider->RecalculateContacts();
    }
}

void Effector2D::ProcessBeginContact(bool effectorIsA, Collider2D* collider, Collider2D* other, b2Contact& contact)
{
    Effector2D* effector = EffectorOf(collider);
    if (effector == nullptr || other == nullptr)
        return;
    EffectorContact record = MakeRecord(effectorIsA, *collider, *other, contact);
    // Kept while disabled too: an effector enabled later goes on with what touches then.
    if (effector->UseContactUpdate())
        effector->m_Contacts.push_back(record);
    // The callback gets the local record; what it changes there does not reach the copy stored
    // above.
    if (effector->GetEnabled())
        effector->BeginContactCallback(record);
}

void Effector2D::ProcessPreSolveContact(bool effectorIsA, Collider2D* collider, Collider2D* other,
                                        b2Contact& contact)
{
    Effector2D* effector = EffectorOf(collider);
    if (effector == nullptr || other == nullptr || !effector->GetEnabled())
        return;
    // Built afresh rather than looked up in m_Contacts, which is empty for effectors without an
    // update.
    EffectorContact record = MakeRecord(effectorIsA, *collider, *other, contact);
    effector->PreSolveContactCallback(record);
}

void Effector2D::RemoveRecord(const b2Contact& contact)
{
    // Finding nothing is normal: an effector without an update stored no record. Erasing closes
    // the gap, so of three records the first and third stay in order when the second goes.
    auto it = std::find_if(m_Contacts.begin(), m_Contacts.end(),
                           [&contact](const EffectorContact& r) { return r.contact == &contact; });
    if (it != m_Contacts.end())
        m_Contacts.erase(it);
}

void Effector2D::BeginContact(b2Contact& contact)
{
    Collider2D* a = FixtureCollider(contact.GetFixtureA());
    Collider2D* b = FixtureCollider(contact.GetFixtureB());
    ProcessBeginContact(true, a, b, contact);
    ProcessBeginContact(false, b, a, contact);
}

void Effector2D::PreSolveContact(b2Contact& contact)
{
    Collider2D* a = FixtureCollider(contact.GetFixtureA());
    Collider2D* b = FixtureCollider(contact.GetFixtureB());
    ProcessPreSolveContact(true, a, b, contact);
    ProcessPreSolveContact(false, b, a, contact);
}

void Effector2D::EndContact(b2Contact& contact)
{
    // Whatever the flags and enabled states: records made while disabled go too.
    for (const b2Fixture* fixture : {contact.GetFixtureA(), contact.GetFixtureB()})
    {
        // EffectorOf would give null once the flag is cleared, and the record would stay behind
        // with a pointer to a contact Box2D is about to free.
        const Collider2D* collider = FixtureCollider(fixture);
        if (Effector2D* effector = collider != nullptr ? collider->GetEffector() : nullptr)
            effector->RemoveRecord(contact);
    }
}

bool Effector2D::UsesColliderMask(const Collider2D& collider)
{
    return collider.GetUsedByEffector() && collider.GetEffector() != nullptr &&
           collider.GetEffector()->GetUseColliderMask();
}

bool Effector2D::CheckEffectorColliderMask(const Collider2D& a, const Collider2D& b)
{
    if (!a.GetEnabled() || !b.GetEnabled())
        return false;
    // Both directions must agree. With two effectors, each mask has to admit the other's layer and
    // both bodies must be non-static.
    return MaskAccepts(a, b) && MaskAccepts(b, a);
}

void Effector2D::ApplyDrag(b2Body& body, float drag, float angularDrag, float dt)
{
    if (body.GetType() == b2_staticBody)
        return;
    // Dividing can't reverse the motion however large the drag: drag 100 at 0.02 s gives a third
    // of the speed, where multiplying by 1 - drag × dt would give -1 times it. Zero or negative
    // drag changes nothing.
    if (drag > 0)
        body.SetLinearVelocity((1.0f / (1.0f + drag * dt)) * body.GetLinearVelocity());
    if (angularDrag > 0)
        body.SetAngularVelocity(body.GetAngularVelocity() * (1.0f / (1.0f + angularDrag * dt)));
}
