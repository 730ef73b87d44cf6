// The 2D joint components: the base that ties its game object's Rigidbody2D
// to a connected one (or to the world's static ground body), owns at most
// one Box2D joint and rebuilds it on every change, and the anchored base of
// every concrete joint with its two body-local anchors.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Vector2.h"

class b2Body;
class b2Joint;
struct b2JointDef;
struct b2Vec2;
class Rigidbody2D;

// What a live joint is, in the numbers of Box2D's joint types; a rope is a
// distance joint with a maximum length only (Box2D 2.4.1 has no rope type).
enum JointKind2D : int
{
    kNoJoint2D = 0,
    kRevoluteJoint2D = 1,
    kPrismaticJoint2D = 2,
    kDistanceJoint2D = 3,
    kWheelJoint2D = 7,
    kRopeJoint2D = 10,
};

// Invariant: a joint component has no Box2D joint or exactly one, whose user
// data is the component; every change destroys it before making a new one,
// and a body going away has its joints drop theirs first.
class Joint2D : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Joint2D;
    using Super = Behaviour;
    static const ObjectTransferRedirects<Joint2D> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    Joint2D(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Joint2D() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Builds the Box2D joint from the settings; only through ReCreate.
    virtual void Create() = 0;
    // Destroys the Box2D joint; destroying: the component or its game object is going.
    virtual void Cleanup(bool destroying);
    // Cleanup, then Create when enabled in an active game object.
    void ReCreate(bool destroying);

    // This side's body (made when missing), or null without a Rigidbody2D of exactly that class.
    b2Body* FetchBodyA() const;
    // The connected body (made when missing), or the ground body.
    b2Body* FetchBodyB() const;

    b2Joint* GetJoint() const { return m_Joint; }
    JointKind2D GetJointKind() const { return m_Joint != nullptr ? m_JointKind : kNoJoint2D; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    void SetEnableCollision(bool enable);
    PPtr<Rigidbody2D> GetConnectedRigidBody() const { return m_ConnectedRigidBody; }
    void SetConnectedRigidBody(PPtr<Rigidbody2D> body);

protected:
    // The game object is active, and so is a connected body's.
    bool CanCreate() const;
    // The last step of every Create: the bodies, collision flag and user data, then both bodies woken.
    void FinalizeCreateJoint(b2JointDef& definition, JointKind2D kind);
    // Rebuilds a live joint after a settings change.
    void SettingsChanged();

    bool m_EnableCollision = false;
    PPtr<Rigidbody2D> m_ConnectedRigidBody;

private:
    b2Joint* m_Joint = nullptr;
    JointKind2D m_JointKind = kNoJoint2D;
};

class AnchoredJoint2D : public Joint2D
{
public:
    static constexpr int32_t kClassID = ClassID_AnchoredJoint2D;
    using Super = Joint2D;
    static const ObjectTransferRedirects<AnchoredJoint2D> kTransferRedirects;
    static void RegisterClass();

    AnchoredJoint2D(MemLabelId label, ObjectCreationMode mode) : Joint2D(label, mode) {}
    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Store; a live joint is rebuilt with the new anchor.
    void SetAnchor(const Vector2f& anchor);
    void SetConnectedAnchor(const Vector2f& anchor);
    const Vector2f& GetAnchor() const { return m_Anchor; }
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }

protected:
    // The anchors scaled by each side's lossy world scale (x and y only);
    // a ground-side anchor is a world point, unscaled.
    void ScaledAnchors(b2Vec2& localA, b2Vec2& localB) const;

    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;
};

void RegisterClass_Joint2D();
void RegisterClass_AnchoredJoint2D();
