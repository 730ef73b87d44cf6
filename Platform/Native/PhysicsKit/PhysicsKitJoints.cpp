#include "Platform/Native/PhysicsKit/PhysicsKitJoints.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "Platform/Native/PhysicsKit/PhysicsKitInternal.h"

// Invariants: every live joint is in gJoints; a joint's Bullet constraint
// exists only while its actors share one scene (a missing actor counts as
// the world) and it has not broken, and it is in that scene's world exactly
// then. The constraint's bodies are the actors' Bullet bodies, or Bullet's
// fixed body for the world and for static actors; its frames are rebuilt
// from the local poses before every step, so centre-of-mass and static-pose
// changes need no notice. Everything but the force read-back runs on the
// caller's thread between steps.

struct PxJointState
{
    PxJointState() { world.setMassProps(0, btVector3(0, 0, 0)); }
    // What stands for the world and for static actors: Bullet's own fixed
    // body is a process-wide static whose constraint list would outlive the
    // kit's allocator.
    btRigidBody world{0, nullptr, nullptr};
    btTypedConstraint* bullet = nullptr;
    PxScene* scene = nullptr;
    btRigidBody* bodies[2] = {nullptr, nullptr};
    bool collisionEnabled = false;
    bool rebuild = false;
    // The scene whose next fetch reports this joint's break.
    PxScene* breakScene = nullptr;
    btJointFeedback feedback;
    // The distance joint's spring of this step, applied as forces: its
    // force on actor 0 is the joint's force.
    btVector3 springForce{0, 0, 0};
};

struct PxJointAccess
{
    template <class T>
    static T* Make(PxPhysics& physics)
    {
        void* memory = physics.Allocate(sizeof(T));
        void* stateMemory = physics.Allocate(sizeof(PxJointState));
        if (memory == nullptr || stateMemory == nullptr)
        {
            physics.Free(memory);
            physics.Free(stateMemory);
            return nullptr;
        }
        T* joint = new (memory) T(physics);
        joint->m_State = new (stateMemory) PxJointState();
        return joint;
    }
    static PxJointState& State(PxJoint& joint) { return *joint.m_State; }
    static PxPhysics* Physics(const PxJoint& joint) { return joint.m_Physics; }
    static PxRigidActor* Actor(const PxJoint& joint, int i) { return joint.m_Actors[i]; }
    static void SetActor(PxJoint& joint, int i, PxRigidActor* actor) { joint.m_Actors[i] = actor; }
    static PxTransform& Pose(PxJoint& joint, int i) { return joint.m_LocalPoses[i]; }
    static uint16_t& Flags(PxJoint& joint) { return joint.m_Flags; }
    static void Breaks(const PxJoint& joint, float& force, float& torque)
    {
        force = joint.m_BreakForce;
        torque = joint.m_BreakTorque;
    }
    static void SetForce(PxJoint& joint, const PxVec3& force, const PxVec3& torque)
    {
        joint.m_Constraint.m_Force = force;
        joint.m_Constraint.m_Torque = torque;
    }
    static void Destroy(PxJoint& joint)
    {
        PxPhysics& physics = *joint.m_Physics;
        PxJointState* state = joint.m_State;
        state->~PxJointState();
        physics.Free(state);
        switch (joint.m_Type)
        {
            case PxJointConcreteType::eD6: static_cast<PxD6Joint&>(joint).~PxD6Joint(); break;
            case PxJointConcreteType::eREVOLUTE: static_cast<PxRevoluteJoint&>(joint).~PxRevoluteJoint(); break;
            case PxJointConcreteType::eFIXED: static_cast<PxFixedJoint&>(joint).~PxFixedJoint(); break;
            default: static_cast<PxDistanceJoint&>(joint).~PxDistanceJoint(); break;
        }
        physics.Free(&joint);
    }
    static const PxD6Joint& D6(const PxJoint& joint) { return static_cast<const PxD6Joint&>(joint); }
    static const PxRevoluteJoint& Revolute(const PxJoint& joint) { return static_cast<const PxRevoluteJoint&>(joint); }
    static const PxDistanceJoint& Distance(const PxJoint& joint) { return static_cast<const PxDistanceJoint&>(joint); }
    static const PxD6JointDrive* Drives(const PxD6Joint& joint) { return joint.m_Drives; }
    static const PxD6Motion::Enum* Motions(const PxD6Joint& joint) { return joint.m_Motions; }
    static void DriveVelocity(const PxD6Joint& joint, PxVec3& linear, PxVec3& angular)
    {
        linear = joint.m_DriveLinearVelocity;
        angular = joint.m_DriveAngularVelocity;
    }
};

namespace
{
std::vector<PxJoint*> gJoints;

bool Finite(float v)
{
    return std::isfinite(v);
}
bool Finite(const PxVec3& v)
{
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
bool Finite(const PxTransform& t)
{
    return Finite(t.p) && Finite(t.q.x) && Finite(t.q.y) && Finite(t.q.z) && Finite(t.q.w);
}
bool ValidParameters(const PxJointLimitParameters& p)
{
    return Finite(p.restitution) && p.restitution >= 0 && p.restitution <= 1 && Finite(p.bounceThreshold) &&
           p.bounceThreshold >= 0 && Finite(p.stiffness) && p.stiffness >= 0 && Finite(p.damping) &&
           p.damping >= 0 && Finite(p.contactDistance) && p.contactDistance >= 0;
}

btVector3 ToBt(const PxVec3& v)
{
    return btVector3(v.x, v.y, v.z);
}
PxVec3 FromBt(const btVector3& v)
{
    return PxVec3{float(v.x()), float(v.y()), float(v.z())};
}
btTransform ToBt(const PxTransform& t)
{
    return btTransform(btQuaternion(t.q.x, t.q.y, t.q.z, t.q.w), ToBt(t.p));
}

// The world pose of frame i, from the actors' poses.
PxTransform WorldFrame(const PxJoint& joint, int i)
{
    PxRigidActor* actor = PxJointAccess::Actor(joint, i);
    const PxTransform local = joint.getLocalPose(PxJointActorIndex::Enum(i));
    return actor != nullptr ? PxTransformMultiply(actor->getGlobalPose(), local) : local;
}

void Report(const PxPhysics& physics, const char* message)
{
    physics.getFoundation().report(PxErrorCode::eINVALID_PARAMETER, message, __FILE__, __LINE__);
}

// The band of a distance joint as one or two rows along the line between
// the anchors: the far side pulls in, the near side pushes out. With the
// spring on, the band is soft and its forces come before the step instead.
class DistanceConstraint final : public btTypedConstraint
{
public:
    DistanceConstraint(btRigidBody& a, btRigidBody& b, const PxDistanceJoint& joint)
        : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), m_Joint(joint)
    {
    }
    btVector3 pivots[2];

    void getInfo1(btConstraintInfo1* info) override
    {
        Measure();
        info->m_numConstraintRows = int(m_Rows[0]) + int(m_Rows[1]);
        info->nub = 6 - info->m_numConstraintRows;
    }
    void getInfo2(btConstraintInfo2* info) override
    {
        const btVector3 rA = m_rbA.getCenterOfMassTransform().getBasis() * pivots[0];
        const btVector3 rB = m_rbB.getCenterOfMassTransform().getBasis() * pivots[1];
        const float k = info->fps * info->erp;
        int row = 0;
        for (int side = 0; side < 2; ++side)
        {
            if (!m_Rows[side])
                continue;
            const int at = row * info->rowskip;
            const btVector3 n = m_Direction;
            const btVector3 angularA = -rA.cross(n);
            const btVector3 angularB = rB.cross(n);
            for (int c = 0; c < 3; ++c)
            {
                info->m_J1linearAxis[at + c] = -n[c];
                info->m_J1angularAxis[at + c] = angularA[c];
                info->m_J2linearAxis[at + c] = n[c];
                info->m_J2angularAxis[at + c] = angularB[c];
            }
            // Side 0 is the maximum: only a pull; side 1 the minimum: only a push.
            const float bound = side == 0 ? m_Joint.getMaxDistance() : m_Joint.getMinDistance();
            info->m_constraintError[at] = k * (bound - m_Distance);
            info->m_lowerLimit[at] = side == 0 ? -SIMD_INFINITY : 0;
            info->m_upperLimit[at] = side == 0 ? 0 : SIMD_INFINITY;
            ++row;
        }
    }
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    void Measure()
    {
        const btVector3 a = m_rbA.getCenterOfMassTransform() * pivots[0];
        const btVector3 b = m_rbB.getCenterOfMassTransform() * pivots[1];
        const btVector3 d = b - a;
        m_Distance = float(d.length());
        m_Direction = m_Distance > 1e-6f ? d / m_Distance : btVector3(1, 0, 0);
        const uint16_t flags = m_Joint.getDistanceJointFlags();
        const bool soft = (flags & PxDistanceJointFlag::eSPRING_ENABLED) != 0;
        m_Rows[0] = !soft && (flags & PxDistanceJointFlag::eMAX_DISTANCE_ENABLED) != 0 &&
                    m_Distance > m_Joint.getMaxDistance();
        m_Rows[1] = !soft && (flags & PxDistanceJointFlag::eMIN_DISTANCE_ENABLED) != 0 &&
                    m_Distance < m_Joint.getMinDistance();
    }
    const PxDistanceJoint& m_Joint;
    float m_Distance = 0;
    btVector3 m_Direction{1, 0, 0};
    bool m_Rows[2] = {false, false};
};

// Bullet's hinge turns about the frames' z axis; ours about x.
const btTransform& HingeTurn()
{
    static const btTransform turn(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    return turn;
}

// Which body stands for actor i: its own, or the joint's fixed body for the
// world and for static actors.
btRigidBody* BodyOf(PxJoint& joint, int i)
{
    PxRigidActor* actor = PxJointAccess::Actor(joint, i);
    if (actor != nullptr)
    {
        if (PxRigidDynamic* dynamic = actor->isRigidDynamic())
            return &PxKitBulletBody(*dynamic);
    }
    return &PxJointAccess::State(joint).world;
}

// Frame i in its Bullet body's frame: the body frame is the centre of mass.
btTransform BodyFrame(const PxJoint& joint, int i)
{
    PxRigidActor* actor = PxJointAccess::Actor(joint, i);
    const PxTransform local = joint.getLocalPose(PxJointActorIndex::Enum(i));
    if (actor == nullptr)
        return ToBt(local);
    if (PxRigidDynamic* dynamic = actor->isRigidDynamic())
    {
        return ToBt(dynamic->getCMassLocalPose()).inverse() * ToBt(local);
    }
    return ToBt(PxTransformMultiply(actor->getGlobalPose(), local));
}

// The scene the joint acts in: the one its actors share; null when an actor
// is in none, they differ, or nothing of it moves.
PxScene* SceneOf(const PxJoint& joint)
{
    PxScene* scene = nullptr;
    bool moving = false;
    for (int i = 0; i < 2; ++i)
    {
        PxRigidActor* actor = PxJointAccess::Actor(joint, i);
        if (actor == nullptr)
            continue;
        if (actor->getScene() == nullptr || (scene != nullptr && scene != actor->getScene()))
            return nullptr;
        scene = actor->getScene();
        moving = moving || actor->isRigidDynamic() != nullptr;
    }
    return moving ? scene : nullptr;
}

void Drop(PxJoint& joint)
{
    PxJointState& state = PxJointAccess::State(joint);
    if (state.bullet == nullptr)
        return;
    if (state.scene != nullptr)
        PxKitBulletWorld(*state.scene).removeConstraint(state.bullet);
    delete state.bullet;
    state.bullet = nullptr;
    state.scene = nullptr;
    state.bodies[0] = state.bodies[1] = nullptr;
}

btTypedConstraint* Build(PxJoint& joint, btRigidBody& a, btRigidBody& b)
{
    const btTransform frameA = BodyFrame(joint, 0);
    const btTransform frameB = BodyFrame(joint, 1);
    switch (joint.getConcreteType())
    {
        case PxJointConcreteType::eD6:
            return new btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ);
        case PxJointConcreteType::eREVOLUTE:
            return new btHingeConstraint(a, b, frameA * HingeTurn(), frameB * HingeTurn(), false);
        case PxJointConcreteType::eFIXED: return new btFixedConstraint(a, b, frameA, frameB);
        default: return new DistanceConstraint(a, b, PxJointAccess::Distance(joint));
    }
}

void ApplyD6(const PxD6Joint& joint, btGeneric6DofSpring2Constraint& c)
{
    const PxD6Motion::Enum* motions = PxJointAccess::Motions(joint);
    const PxJointLinearLimit linear = joint.getLinearLimit();
    const PxJointAngularLimitPair twist = joint.getTwistLimit();
    const PxJointLimitCone cone = joint.getSwingLimit();
    // Bullet's middle Euler angle must stay short of a quarter turn.
    const float swingY = std::min(cone.yAngle, SIMD_HALF_PI - 0.01f);
    const float lows[6] = {-linear.value, -linear.value, -linear.value, twist.lower, -swingY, -cone.zAngle};
    const float highs[6] = {linear.value, linear.value, linear.value, twist.upper, swingY, cone.zAngle};
    const float bounces[6] = {linear.restitution, linear.restitution, linear.restitution,
                              twist.restitution, cone.restitution, cone.restitution};
    for (int axis = 0; axis < 6; ++axis)
    {
        switch (motions[axis])
        {
            case PxD6Motion::eLOCKED: c.setLimit(axis, 0, 0); break;
            case PxD6Motion::eLIMITED: c.setLimit(axis, lows[axis], highs[axis]); break;
            default: c.setLimit(axis, 1, -1); break;
        }
        c.setBounce(axis, bounces[axis]);
    }

    // Which drive moves each of Bullet's six axes: the slerp drive takes all
    // three angular ones when it has any strength.
    const PxD6JointDrive* drives = PxJointAccess::Drives(joint);
    const PxD6JointDrive& slerp = drives[PxD6Drive::eSLERP];
    const bool useSlerp = slerp.stiffness > 0 || slerp.damping > 0;
    const PxD6JointDrive* perAxis[6] = {&drives[PxD6Drive::eX],     &drives[PxD6Drive::eY],
                                        &drives[PxD6Drive::eZ],     &drives[PxD6Drive::eTWIST],
                                        &drives[PxD6Drive::eSWING], &drives[PxD6Drive::eSWING]};
    if (useSlerp)
        perAxis[3] = perAxis[4] = perAxis[5] = &slerp;
    const PxTransform target = joint.getDrivePosition();
    btVector3 euler(0, 0, 0);
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(target).getRotation()), euler);
    PxVec3 linearVelocity, angularVelocity;
    PxJointAccess::DriveVelocity(joint, linearVelocity, angularVelocity);
    const float equilibrium[6] = {target.p.x, target.p.y, target.p.z, float(euler.x()), float(euler.y()),
                                  float(euler.z())};
    const float velocity[6] = {linearVelocity.x,  linearVelocity.y,  linearVelocity.z,
                               angularVelocity.x, angularVelocity.y, angularVelocity.z};
    for (int axis = 0; axis < 6; ++axis)
    {
        const PxD6JointDrive& drive = *perAxis[axis];
        const bool moves = velocity[axis] != 0 && drive.damping > 0;
        c.enableSpring(axis, drive.stiffness > 0 || (drive.damping > 0 && !moves));
        c.setStiffness(axis, drive.stiffness);
        c.setDamping(axis, moves ? 0 : drive.damping);
        c.setEquilibriumPoint(axis, equilibrium[axis]);
        // A target velocity with damping is a motor as strong as the drive may be.
        c.enableMotor(axis, moves);
        c.setTargetVelocity(axis, velocity[axis]);
        c.setMaxMotorForce(axis, std::min(drive.forceLimit, 1e30f));
    }
}

// The relative turn rate about the hinge axis, in the joint's sense.
float HingeRate(const PxRevoluteJoint& joint)
{
    PxVec3 w[2];
    for (int i = 0; i < 2; ++i)
    {
        PxRigidActor* actor = PxJointAccess::Actor(joint, i);
        PxRigidDynamic* dynamic = actor != nullptr ? actor->isRigidDynamic() : nullptr;
        w[i] = dynamic != nullptr ? dynamic->getAngularVelocity() : PxVec3{};
    }
    const btVector3 axis = ToBt(WorldFrame(joint, 0)).getBasis().getColumn(0);
    return float((ToBt(w[1]) - ToBt(w[0])).dot(axis));
}

void ApplyRevolute(const PxRevoluteJoint& joint, btHingeConstraint& c, float elapsed)
{
    const uint16_t flags = joint.getRevoluteJointFlags();
    const PxJointAngularLimitPair limit = joint.getLimit();
    // Bullet's hinge angle is actor 0's turn relative to actor 1: the kit's negated.
    if ((flags & PxRevoluteJointFlag::eLIMIT_ENABLED) != 0)
        c.setLimit(-limit.upper, -limit.lower, 0.9f, 0.3f, limit.restitution);
    else
        c.setLimit(1, -1);
    bool drive = (flags & PxRevoluteJointFlag::eDRIVE_ENABLED) != 0 && elapsed > 0;
    const float target = joint.getDriveVelocity();
    // Free spin: the drive speeds up, but never brakes what turns faster.
    if (drive && (flags & PxRevoluteJointFlag::eDRIVE_FREESPIN) != 0)
    {
        const float rate = HingeRate(joint);
        drive = target > 0 ? rate < target : target < 0 ? rate > target : false;
    }
    const float impulse = std::min(joint.getDriveForceLimit(), 1e30f) * elapsed;
    c.enableAngularMotor(drive, -target, drive ? impulse : 0);
}

// The explicit spring of a distance joint, for this step: at most as stiff
// as the two bodies can follow in one step.
void ApplySpring(PxJoint& joint, PxJointState& state, DistanceConstraint& c, float elapsed)
{
    state.springForce = btVector3(0, 0, 0);
    const PxDistanceJoint& distance = PxJointAccess::Distance(joint);
    const uint16_t flags = distance.getDistanceJointFlags();
    if ((flags & PxDistanceJointFlag::eSPRING_ENABLED) == 0 || elapsed <= 0)
        return;
    btRigidBody& a = c.getRigidBodyA();
    btRigidBody& b = c.getRigidBodyB();
    const btVector3 rA = a.getCenterOfMassTransform().getBasis() * c.pivots[0];
    const btVector3 rB = b.getCenterOfMassTransform().getBasis() * c.pivots[1];
    const btVector3 d = (b.getCenterOfMassPosition() + rB) - (a.getCenterOfMassPosition() + rA);
    const float length = float(d.length());
    float excess = 0;
    if ((flags & PxDistanceJointFlag::eMAX_DISTANCE_ENABLED) != 0 && length > distance.getMaxDistance())
        excess = length - distance.getMaxDistance();
    else if ((flags & PxDistanceJointFlag::eMIN_DISTANCE_ENABLED) != 0 && length < distance.getMinDistance())
        excess = length - distance.getMinDistance();
    if (excess == 0)
        return;
    const btVector3 n = length > 1e-6f ? d / length : btVector3(1, 0, 0);
    const float rate = float(n.dot(b.getVelocityInLocalPoint(rB) - a.getVelocityInLocalPoint(rA)));
    const float inverseMass = float(a.getInvMass() + b.getInvMass());
    if (inverseMass <= 0)
        return;
    const float mass = 1.0f / inverseMass;
    const float stiffness = std::min(distance.getStiffness(), mass / (16.0f * elapsed * elapsed));
    const float damping = std::min(distance.getDamping(), mass / elapsed);
    const btVector3 pull = n * (stiffness * excess + damping * rate);
    a.applyForce(pull, rA);
    b.applyForce(-pull, rB);
    a.activate();
    b.activate();
    state.springForce = pull;
}

void Sync(PxJoint& joint, PxScene& scene, float elapsed)
{
    PxJointState& state = PxJointAccess::State(joint);
    PxScene* wanted = (joint.getConstraintFlags() & PxConstraintFlag::eBROKEN) != 0 ? nullptr : SceneOf(joint);
    btRigidBody* bodies[2] = {BodyOf(joint, 0), BodyOf(joint, 1)};
    const bool collision = (joint.getConstraintFlags() & PxConstraintFlag::eCOLLISION_ENABLED) != 0;
    if (state.bullet != nullptr && (state.scene != wanted || state.bodies[0] != bodies[0] ||
                                    state.bodies[1] != bodies[1] || state.collisionEnabled != collision ||
                                    state.rebuild))
    {
        if (state.scene != nullptr && state.scene != &scene && PxKitIsSimulating(*state.scene))
            return;
        Drop(joint);
    }
    if (wanted != &scene)
        return;
    state.rebuild = false;
    if (state.bullet == nullptr)
    {
        state.bullet = Build(joint, *bodies[0], *bodies[1]);
        state.bullet->setJointFeedback(&state.feedback);
        state.bullet->enableFeedback(true);
        state.scene = &scene;
        state.bodies[0] = bodies[0];
        state.bodies[1] = bodies[1];
        state.collisionEnabled = collision;
        PxKitBulletWorld(scene).addConstraint(state.bullet, !collision);
    }
    state.feedback = btJointFeedback();
    const btTransform frameA = BodyFrame(joint, 0);
    const btTransform frameB = BodyFrame(joint, 1);
    switch (joint.getConcreteType())
    {
        case PxJointConcreteType::eD6:
        {
            auto& c = static_cast<btGeneric6DofSpring2Constraint&>(*state.bullet);
            c.setFrames(frameA, frameB);
            ApplyD6(PxJointAccess::D6(joint), c);
            break;
        }
        case PxJointConcreteType::eREVOLUTE:
        {
            auto& c = static_cast<btHingeConstraint&>(*state.bullet);
            c.setFrames(frameA * HingeTurn(), frameB * HingeTurn());
            ApplyRevolute(PxJointAccess::Revolute(joint), c, elapsed);
            break;
        }
        case PxJointConcreteType::eFIXED:
            static_cast<btFixedConstraint&>(*state.bullet).setFrames(frameA, frameB);
            break;
        default:
        {
            auto& c = static_cast<DistanceConstraint&>(*state.bullet);
            c.pivots[0] = frameA.getOrigin();
            c.pivots[1] = frameB.getOrigin();
            ApplySpring(joint, state, c, elapsed);
            break;
        }
    }
}
}  // namespace

// --- The joint base ---

PxJoint::PxJoint(PxPhysics& physics, uint16_t type) : m_Physics(&physics), m_Type(type)
{
    m_Constraint.m_Joint = this;
}

uint16_t PxConstraint::getFlags() const
{
    return m_Joint->getConstraintFlags();
}

void PxJoint::Touch(bool rebuild)
{
    if (rebuild)
        m_State->rebuild = true;
}

void PxJoint::WakeActors()
{
    for (PxRigidActor* actor : m_Actors)
    {
        PxRigidDynamic* dynamic = actor != nullptr ? actor->isRigidDynamic() : nullptr;
        if (dynamic != nullptr && actor->getScene() != nullptr)
            dynamic->wakeUp();
    }
}

void PxJoint::setActors(PxRigidActor* actor0, PxRigidActor* actor1)
{
    if (actor0 != nullptr && actor0 == actor1)
    {
        Report(*m_Physics, "PxJoint::setActors: actors must be different");
        return;
    }
    m_Actors[0] = actor0;
    m_Actors[1] = actor1;
    Touch(true);
}

void PxJoint::getActors(PxRigidActor*& actor0, PxRigidActor*& actor1) const
{
    actor0 = m_Actors[0];
    actor1 = m_Actors[1];
}

void PxJoint::setLocalPose(PxJointActorIndex::Enum actor, const PxTransform& pose)
{
    if (!Finite(pose))
    {
        Report(*m_Physics, "PxJoint::setLocalPose: pose invalid");
        return;
    }
    m_LocalPoses[actor == PxJointActorIndex::eACTOR0 ? 0 : 1] = pose;
}

PxTransform PxJoint::getLocalPose(PxJointActorIndex::Enum actor) const
{
    return m_LocalPoses[actor == PxJointActorIndex::eACTOR0 ? 0 : 1];
}

void PxJoint::setBreakForce(float force, float torque)
{
    if (!(force >= 0) || !(torque >= 0))
    {
        Report(*m_Physics, "PxJoint::setBreakForce: invalid float");
        return;
    }
    m_BreakForce = force;
    m_BreakTorque = torque;
}

void PxJoint::getBreakForce(float& force, float& torque) const
{
    force = m_BreakForce;
    torque = m_BreakTorque;
}

void PxJoint::setConstraintFlag(PxConstraintFlag::Enum flag, bool value)
{
    setConstraintFlags(value ? uint16_t(m_Flags | flag) : uint16_t(m_Flags & ~flag));
}

void PxJoint::setConstraintFlags(uint16_t flags)
{
    // Only the kit sets a break.
    flags = uint16_t((flags & ~PxConstraintFlag::eBROKEN) | (m_Flags & PxConstraintFlag::eBROKEN));
    if (((flags ^ m_Flags) & PxConstraintFlag::eCOLLISION_ENABLED) != 0)
        Touch(true);
    m_Flags = flags;
}

uint16_t PxJoint::getConstraintFlags() const
{
    return m_Flags;
}

void PxJoint::release()
{
    Drop(*this);
    gJoints.erase(std::remove(gJoints.begin(), gJoints.end(), this), gJoints.end());
    PxJointAccess::Destroy(*this);
}

// --- Creation ---

namespace
{
template <class T>
T* Create(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
          const PxTransform& frame1)
{
    if (actor0 != nullptr && actor0 == actor1)
    {
        Report(physics, "PxJointCreate: actors must be different");
        return nullptr;
    }
    if (!Finite(frame0) || !Finite(frame1))
    {
        Report(physics, "PxJointCreate: local frame invalid");
        return nullptr;
    }
    T* joint = PxJointAccess::Make<T>(physics);
    if (joint == nullptr)
        return nullptr;
    joint->setActors(actor0, actor1);
    joint->setLocalPose(PxJointActorIndex::eACTOR0, frame0);
    joint->setLocalPose(PxJointActorIndex::eACTOR1, frame1);
    gJoints.push_back(joint);
    return joint;
}
}  // namespace

PxD6Joint* PxD6JointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0,
                           PxRigidActor* actor1, const PxTransform& frame1)
{
    return Create<PxD6Joint>(physics, actor0, frame0, actor1, frame1);
}
PxRevoluteJoint* PxRevoluteJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0,
                                       PxRigidActor* actor1, const PxTransform& frame1)
{
    return Create<PxRevoluteJoint>(physics, actor0, frame0, actor1, frame1);
}
PxFixedJoint* PxFixedJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0,
                                 PxRigidActor* actor1, const PxTransform& frame1)
{
    return Create<PxFixedJoint>(physics, actor0, frame0, actor1, frame1);
}
PxDistanceJoint* PxDistanceJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0,
                                       PxRigidActor* actor1, const PxTransform& frame1)
{
    return Create<PxDistanceJoint>(physics, actor0, frame0, actor1, frame1);
}

// --- Six axes ---

PxD6Joint::PxD6Joint(PxPhysics& physics) : PxJoint(physics, PxJointConcreteType::eD6) {}

void PxD6Joint::setMotion(PxD6Axis::Enum axis, PxD6Motion::Enum motion)
{
    if (axis < 0 || axis > 5 || motion < 0 || motion > 2)
    {
        Report(*m_Physics, "PxD6Joint::setMotion: invalid axis or motion");
        return;
    }
    m_Motions[axis] = motion;
}

PxD6Motion::Enum PxD6Joint::getMotion(PxD6Axis::Enum axis) const
{
    return axis >= 0 && axis <= 5 ? m_Motions[axis] : PxD6Motion::eLOCKED;
}

void PxD6Joint::setLinearLimit(const PxJointLinearLimit& limit)
{
    if (!ValidParameters(limit) || !(limit.value >= 0))
    {
        Report(*m_Physics, "PxD6Joint::setLinearLimit: invalid parameter");
        return;
    }
    m_LinearLimit = limit;
}

void PxD6Joint::setTwistLimit(const PxJointAngularLimitPair& limit)
{
    if (!ValidParameters(limit) || !Finite(limit.lower) || !Finite(limit.upper) || limit.lower > limit.upper ||
        limit.lower < -kPxPi || limit.upper > kPxPi)
    {
        Report(*m_Physics, "PxD6Joint::setTwistLimit: invalid parameter");
        return;
    }
    m_TwistLimit = limit;
}

void PxD6Joint::setSwingLimit(const PxJointLimitCone& limit)
{
    if (!ValidParameters(limit) || !(limit.yAngle > 0 && limit.yAngle < kPxPi) ||
        !(limit.zAngle > 0 && limit.zAngle < kPxPi))
    {
        Report(*m_Physics, "PxD6Joint::setSwingLimit: invalid parameter");
        return;
    }
    m_SwingLimit = limit;
}

void PxD6Joint::setDrive(PxD6Drive::Enum index, const PxD6JointDrive& drive)
{
    if (index < 0 || index > 5 || !(drive.stiffness >= 0) || !(drive.damping >= 0) || !(drive.forceLimit >= 0) ||
        !Finite(drive.stiffness) || !Finite(drive.damping))
    {
        Report(*m_Physics, "PxD6Joint::setDrive: invalid parameter");
        return;
    }
    m_Drives[index] = drive;
    WakeActors();
}

PxD6JointDrive PxD6Joint::getDrive(PxD6Drive::Enum index) const
{
    return index >= 0 && index <= 5 ? m_Drives[index] : PxD6JointDrive();
}

void PxD6Joint::setDrivePosition(const PxTransform& pose)
{
    if (!Finite(pose))
    {
        Report(*m_Physics, "PxD6Joint::setDrivePosition: pose invalid");
        return;
    }
    m_DrivePosition = pose;
    WakeActors();
}

void PxD6Joint::setDriveVelocity(const PxVec3& linear, const PxVec3& angular)
{
    if (!Finite(linear) || !Finite(angular))
    {
        Report(*m_Physics, "PxD6Joint::setDriveVelocity: velocity invalid");
        return;
    }
    m_DriveLinearVelocity = linear;
    m_DriveAngularVelocity = angular;
    WakeActors();
}

void PxD6Joint::getDriveVelocity(PxVec3& linear, PxVec3& angular) const
{
    linear = m_DriveLinearVelocity;
    angular = m_DriveAngularVelocity;
}

void PxD6Joint::setProjectionLinearTolerance(float tolerance)
{
    if (!(tolerance >= 0) || !Finite(tolerance))
    {
        Report(*m_Physics, "PxD6Joint::setProjectionLinearTolerance: invalid parameter");
        return;
    }
    m_ProjectionLinear = tolerance;
}

void PxD6Joint::setProjectionAngularTolerance(float tolerance)
{
    if (!(tolerance >= 0) || !(tolerance <= kPxPi))
    {
        Report(*m_Physics, "PxD6Joint::setProjectionAngularTolerance: invalid parameter");
        return;
    }
    m_ProjectionAngular = tolerance;
}

// --- Revolute ---

PxRevoluteJoint::PxRevoluteJoint(PxPhysics& physics) : PxJoint(physics, PxJointConcreteType::eREVOLUTE) {}

void PxRevoluteJoint::setLimit(const PxJointAngularLimitPair& limit)
{
    if (!ValidParameters(limit) || !Finite(limit.lower) || !Finite(limit.upper) || limit.lower > limit.upper ||
        limit.lower < -kPxPi || limit.upper > kPxPi)
    {
        Report(*m_Physics, "PxRevoluteJoint::setLimit: invalid parameter");
        return;
    }
    m_Limit = limit;
}

void PxRevoluteJoint::setDriveVelocity(float velocity)
{
    if (!Finite(velocity))
    {
        Report(*m_Physics, "PxRevoluteJoint::setDriveVelocity: invalid parameter");
        return;
    }
    m_DriveVelocity = velocity;
    WakeActors();
}

void PxRevoluteJoint::setDriveForceLimit(float limit)
{
    if (!(limit >= 0))
    {
        Report(*m_Physics, "PxRevoluteJoint::setDriveForceLimit: invalid parameter");
        return;
    }
    m_DriveForceLimit = limit;
}

void PxRevoluteJoint::setRevoluteJointFlag(PxRevoluteJointFlag::Enum flag, bool value)
{
    m_RevoluteFlags = value ? uint16_t(m_RevoluteFlags | flag) : uint16_t(m_RevoluteFlags & ~flag);
    WakeActors();
}

float PxRevoluteJoint::getAngle() const
{
    const btQuaternion a = ToBt(WorldFrame(*this, 0)).getRotation();
    const btQuaternion b = ToBt(WorldFrame(*this, 1)).getRotation();
    const btQuaternion relative = a.inverse() * b;
    float angle = 2.0f * std::atan2(float(relative.x()), float(relative.w()));
    if (angle > kPxPi)
        angle -= 2 * kPxPi;
    if (angle <= -kPxPi)
        angle += 2 * kPxPi;
    return angle;
}

// --- Fixed ---

PxFixedJoint::PxFixedJoint(PxPhysics& physics) : PxJoint(physics, PxJointConcreteType::eFIXED) {}

// --- Distance ---

PxDistanceJoint::PxDistanceJoint(PxPhysics& physics) : PxJoint(physics, PxJointConcreteType::eDISTANCE) {}

void PxDistanceJoint::setMinDistance(float distance)
{
    if (!(distance >= 0) || !Finite(distance))
    {
        Report(*m_Physics, "PxDistanceJoint::setMinDistance: invalid parameter");
        return;
    }
    m_MinDistance = distance;
}

void PxDistanceJoint::setMaxDistance(float distance)
{
    if (!(distance >= 0) || !Finite(distance))
    {
        Report(*m_Physics, "PxDistanceJoint::setMaxDistance: invalid parameter");
        return;
    }
    m_MaxDistance = distance;
}

void PxDistanceJoint::setStiffness(float stiffness)
{
    if (!(stiffness >= 0) || !Finite(stiffness))
    {
        Report(*m_Physics, "PxDistanceJoint::setStiffness: invalid parameter");
        return;
    }
    m_Stiffness = stiffness;
}

void PxDistanceJoint::setDamping(float damping)
{
    if (!(damping >= 0) || !Finite(damping))
    {
        Report(*m_Physics, "PxDistanceJoint::setDamping: invalid parameter");
        return;
    }
    m_Damping = damping;
}

void PxDistanceJoint::setDistanceJointFlag(PxDistanceJointFlag::Enum flag, bool value)
{
    m_DistanceFlags = value ? uint16_t(m_DistanceFlags | flag) : uint16_t(m_DistanceFlags & ~flag);
}

void PxDistanceJoint::setDistanceJointFlags(uint16_t flags)
{
    m_DistanceFlags = flags;
}

float PxDistanceJoint::getDistance() const
{
    const PxTransform a = WorldFrame(*this, 0);
    const PxTransform b = WorldFrame(*this, 1);
    return float((ToBt(b.p) - ToBt(a.p)).length());
}

namespace
{
// Projection of a six-axis joint whose linear axes are all locked: past the
// linear tolerance the moving body of actor 1 (else of actor 0) is put back
// onto the other's joint point; with all angular axes locked too, past the
// angular tolerance its turn is put back as well.
void Project(PxJoint& joint, PxJointState& state)
{
    if (joint.getConcreteType() != PxJointConcreteType::eD6 ||
        (joint.getConstraintFlags() & PxConstraintFlag::ePROJECTION) == 0)
        return;
    const PxD6Joint& d6 = PxJointAccess::D6(joint);
    const PxD6Motion::Enum* motions = PxJointAccess::Motions(d6);
    for (int axis = 0; axis < 3; ++axis)
    {
        if (motions[axis] != PxD6Motion::eLOCKED)
            return;
    }
    btRigidBody* bodies[2] = {&state.bullet->getRigidBodyA(), &state.bullet->getRigidBodyB()};
    const int moved = bodies[1]->getInvMass() > 0 ? 1 : 0;
    btRigidBody& body = *bodies[moved];
    if (body.getInvMass() <= 0)
        return;
    const btTransform frames[2] = {bodies[0]->getCenterOfMassTransform() * BodyFrame(joint, 0),
                                   bodies[1]->getCenterOfMassTransform() * BodyFrame(joint, 1)};
    const btTransform& target = frames[1 - moved];
    const btTransform& current = frames[moved];
    btTransform pose = body.getCenterOfMassTransform();
    bool changed = false;
    const bool turnLocked = motions[3] == PxD6Motion::eLOCKED && motions[4] == PxD6Motion::eLOCKED &&
                            motions[5] == PxD6Motion::eLOCKED;
    if (turnLocked)
    {
        const btQuaternion error = target.getRotation() * current.getRotation().inverse();
        if (error.getAngleShortestPath() > d6.getProjectionAngularTolerance())
        {
            pose.setRotation((error * pose.getRotation()).normalized());
            changed = true;
        }
    }
    // The joint point again after any turn, then the offset to the target.
    const btVector3 point = (pose * BodyFrame(joint, moved)).getOrigin();
    const btVector3 offset = target.getOrigin() - point;
    if (changed || offset.length() > d6.getProjectionLinearTolerance())
    {
        pose.setOrigin(pose.getOrigin() + offset);
        changed = true;
    }
    if (!changed)
        return;
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
}
}  // namespace

// --- The step's side ---

void PxJointsBeforeStep(PxScene& scene, float elapsed)
{
    for (PxJoint* joint : gJoints)
        Sync(*joint, scene, elapsed);
}

void PxJointsAfterStep(PxScene& scene, float)
{
    for (PxJoint* joint : gJoints)
    {
        PxJointState& state = PxJointAccess::State(*joint);
        if (state.scene != &scene || state.bullet == nullptr)
            continue;
        btVector3 force = state.feedback.m_appliedForceBodyA;
        btVector3 torque = state.feedback.m_appliedTorqueBodyA;
        if (joint->getConcreteType() == PxJointConcreteType::eDISTANCE &&
            (PxJointAccess::Distance(*joint).getDistanceJointFlags() & PxDistanceJointFlag::eSPRING_ENABLED) != 0)
        {
            force = state.springForce;
            torque = btVector3(0, 0, 0);
        }
        else
        {
            // Bullet's torque is about actor 0's centre of mass; the kit's about the joint point.
            btRigidBody& a = state.bullet->getRigidBodyA();
            const btVector3 point = a.getCenterOfMassTransform() * BodyFrame(*joint, 0).getOrigin();
            torque -= (point - a.getCenterOfMassPosition()).cross(force);
        }
        PxJointAccess::SetForce(*joint, FromBt(force), FromBt(torque));
        Project(*joint, state);
        float breakForce = 0, breakTorque = 0;
        PxJointAccess::Breaks(*joint, breakForce, breakTorque);
        if (force.length() > breakForce || torque.length() > breakTorque)
        {
            PxJointAccess::Flags(*joint) |= PxConstraintFlag::eBROKEN;
            state.bullet->setEnabled(false);
            state.breakScene = &scene;
        }
    }
}

void PxJointsReportBreaks(PxScene& scene, PxSimulationEventCallback& callback)
{
    std::vector<PxConstraintInfo> broken;
    for (PxJoint* joint : gJoints)
    {
        PxJointState& state = PxJointAccess::State(*joint);
        if (state.breakScene != &scene)
            continue;
        state.breakScene = nullptr;
        broken.push_back(PxConstraintInfo{joint->getConstraint(), joint, joint->getConcreteType()});
    }
    if (!broken.empty())
        callback.onConstraintBreak(broken.data(), uint32_t(broken.size()));
}

void PxJointsActorReleased(PxRigidActor& actor)
{
    for (PxJoint* joint : gJoints)
    {
        for (int i = 0; i < 2; ++i)
        {
            if (PxJointAccess::Actor(*joint, i) != &actor)
                continue;
            Drop(*joint);
            PxJointAccess::Pose(*joint, i) = PxTransformMultiply(actor.getGlobalPose(), PxJointAccess::Pose(*joint, i));
            PxJointAccess::SetActor(*joint, i, nullptr);
        }
    }
}

void PxJointsSceneReleased(PxScene& scene)
{
    for (PxJoint* joint : gJoints)
    {
        if (PxJointAccess::State(*joint).scene == &scene)
            Drop(*joint);
    }
}

void PxJointsPhysicsReleased(PxPhysics& physics)
{
    std::vector<PxJoint*> owned;
    for (PxJoint* joint : gJoints)
    {
        if (PxJointAccess::Physics(*joint) == &physics)
            owned.push_back(joint);
    }
    for (PxJoint* joint : owned)
        joint->release();
}
