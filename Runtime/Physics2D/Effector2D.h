// The base of the 2D effectors: components that change what happens to the
// bodies touching the colliders of their game object that are flagged as
// used by an effector. It keeps one record per touching contact, hands the
// begin and pre-solve of each to the concrete effector, gives effectors that
// ask for it one update per fixed step with all records, and answers the
// contact filter's collider-mask test.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Utilities/BitField.h"

class b2Body;
class b2Contact;
class b2Fixture;
class Collider2D;

// Invariant: a record lives from its contact's begin to its end, whatever the
// effector's enabled state; records keep their arrival order.
class Effector2D : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Effector2D;
    using Super = Behaviour;
    static const ObjectTransferRedirects<Effector2D> kTransferRedirects;
    static void RegisterClass();

    // One touching contact seen from the effector's collider.
    struct EffectorContact
    {
        b2Body* effectorBody = nullptr;
        Collider2D* effectorCollider = nullptr;
        b2Fixture* effectorFixture = nullptr;
        int32_t effectorChildIndex = 0;
        b2Body* otherBody = nullptr;
        Collider2D* otherCollider = nullptr;
        b2Fixture* otherFixture = nullptr;
        int32_t otherChildIndex = 0;
        b2Contact* contact = nullptr;
        bool effectorIsA = false;
    };

    Effector2D(MemLabelId label, ObjectCreationMode mode);
    ~Effector2D() override;
    void MainThreadCleanup() override;
    // The whole game object goes: its colliders let go while they all exist.
    void WillDestroyComponent() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    virtual void BeginContactCallback(EffectorContact& contact) = 0;
    virtual void PreSolveContactCallback(EffectorContact& contact) = 0;
    virtual void ContactUpdateCallback(float dt) = 0;
    virtual bool UseContactUpdate() const = 0;
    virtual bool IgnoreContacts() const { return false; }
    // Descriptions of the class; nothing in the engine consults them.
    virtual bool RequiresCollider() const { return true; }
    virtual bool DesignedForTrigger() const = 0;
    virtual bool DesignedForNonTrigger() const = 0;
    // Has Box2D filter the contacts of the effector's colliders again.
    virtual void RecalculateContacts();

    // The contact listener's entry points: both sides of the contact, A first.
    static void BeginContact(b2Contact& contact);
    static void PreSolveContact(b2Contact& contact);
    static void EndContact(b2Contact& contact);
    // The contact filter's test in place of the layer matrix.
    static bool CheckEffectorColliderMask(const Collider2D& a, const Collider2D& b);
    // Whether the filter takes the mask test for this collider.
    static bool UsesColliderMask(const Collider2D& collider);

    bool GetUseColliderMask() const { return m_UseColliderMask; }
    void SetUseColliderMask(bool use);
    uint32_t GetColliderMask() const { return m_ColliderMask.m_Bits; }
    void SetColliderMask(uint32_t mask);
    const dynamic_array<EffectorContact>& GetContacts() const { return m_Contacts; }
    ListNode<Effector2D>& GetUpdateNode() { return m_UpdateNode; }

protected:
    // Drag on a touching body: velocities divided by 1 + drag × dt, never on a static body.
    static void ApplyDrag(b2Body& body, float drag, float angularDrag, float dt);

    bool m_UseColliderMask = true;
    BitField m_ColliderMask = BitField(0xFFFFFFFFu);
    dynamic_array<EffectorContact> m_Contacts;

private:
    static void ProcessBeginContact(bool effectorIsA, Collider2D* collider, Collider2D* other, b2Contact& contact);
    static void ProcessPreSolveContact(bool effectorIsA, Collider2D* collider, Collider2D* other, b2Contact& contact);
    // The first record of the contact, if any.
    void RemoveRecord(const b2Contact& contact);
    // Colliders of this game object forget this effector (it is going).
    void DetachFromColliders();

    ListNode<Effector2D> m_UpdateNode;
};

void RegisterClass_Effector2D();
