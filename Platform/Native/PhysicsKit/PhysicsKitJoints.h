// The kit's joints between two actors (or an actor and the world): the
// six-axis joint, the revolute, fixed and distance joints, their two local
// frames, break thresholds judged from each step's joint force, and the
// constraint flags. They run on Bullet's constraints; the distance band with
// its spring is a constraint of ours. A joint's frame i is in actor i's
// frame, or in the world when that actor is none. Joints are made through
// the physics object and live until released; an actor's release leaves
// its joints holding against the world where the actor was.
#pragma once

#include <cstdint>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"

namespace PxConstraintFlag
{
enum Enum : uint16_t
{
    eBROKEN = 0x1,
    ePROJECT_TO_ACTOR0 = 0x2,
    ePROJECT_TO_ACTOR1 = 0x4,
    ePROJECTION = 0x6,
    eCOLLISION_ENABLED = 0x8,
    eVISUALIZATION = 0x20,
    eDISABLE_PREPROCESSING = 0x200
};
}
namespace PxJointActorIndex
{
enum Enum : int32_t
{
    eACTOR0 = 0,
    eACTOR1 = 1
};
}
namespace PxJointConcreteType
{
enum Enum : uint16_t
{
    eREVOLUTE = 257,
    eFIXED = 259,
    eDISTANCE = 260,
    eD6 = 261
};
}

inline constexpr float kPxMaxFloat = 3.4028235e38f;
inline constexpr float kPxPi = 3.14159265358979f;

// What a limit shares: its bounce, the speed below which it does not bounce,
// a spring that makes it soft (stiffness above 0), and the distance inside
// the limit at which it starts to act.
struct PxJointLimitParameters
{
    float restitution = 0;
    float bounceThreshold = 0;
    float stiffness = 0;
    float damping = 0;
    float contactDistance = 0;
    bool isSoft() const { return stiffness > 0 || damping > 0; }
};
// A limit on the distance from the joint's origin along the limited linear axes.
struct PxJointLinearLimit : PxJointLimitParameters
{
    explicit PxJointLinearLimit(float extent = kPxMaxFloat, float contact = 0.01f) : value(extent)
    {
        contactDistance = contact;
    }
    float value;
};
// A range of angles in radians about one axis.
struct PxJointAngularLimitPair : PxJointLimitParameters
{
    PxJointAngularLimitPair(float low = -kPxPi / 2, float high = kPxPi / 2, float contact = 0.1f)
        : upper(high), lower(low)
    {
        contactDistance = contact;
    }
    float upper;
    float lower;
};
// An elliptical cone of the joint's x axis: half angles about y and z.
struct PxJointLimitCone : PxJointLimitParameters
{
    PxJointLimitCone(float y = kPxPi / 2, float z = kPxPi / 2, float contact = 0.1f) : yAngle(y), zAngle(z)
    {
        contactDistance = contact;
    }
    float yAngle;
    float zAngle;
};

class PxJoint;
// A joint's solver side: the force and torque it applied in the last step
// (world frame, the torque about the joint point on actor 0) and the
// response threshold of the kit's pre-processing.
class PxConstraint
{
public:
    void getForce(PxVec3& linear, PxVec3& angular) const
    {
        linear = m_Force;
        angular = m_Torque;
    }
    void setMinResponseThreshold(float threshold) { m_MinResponseThreshold = threshold; }
    float getMinResponseThreshold() const { return m_MinResponseThreshold; }
    uint16_t getFlags() const;
    PxJoint* getJoint() const { return m_Joint; }

private:
    friend class PxJoint;
    friend struct PxJointAccess;
    PxJoint* m_Joint = nullptr;
    PxVec3 m_Force;
    PxVec3 m_Torque;
    float m_MinResponseThreshold = 0;
};

struct PxJointState;
class PxJoint
{
public:
    // Either may be null (the world); not both the same actor.
    void setActors(PxRigidActor* actor0, PxRigidActor* actor1);
    void getActors(PxRigidActor*& actor0, PxRigidActor*& actor1) const;
    void setLocalPose(PxJointActorIndex::Enum actor, const PxTransform& pose);
    PxTransform getLocalPose(PxJointActorIndex::Enum actor) const;
    // Past either, judged after a step, the joint breaks: it stops acting and
    // the scene's event callback hears it at the next fetch.
    void setBreakForce(float force, float torque);
    void getBreakForce(float& force, float& torque) const;
    void setConstraintFlag(PxConstraintFlag::Enum flag, bool value);
    void setConstraintFlags(uint16_t flags);
    uint16_t getConstraintFlags() const;
    PxConstraint* getConstraint() { return &m_Constraint; }
    const PxConstraint* getConstraint() const { return &m_Constraint; }
    uint16_t getConcreteType() const { return m_Type; }
    void release();

    void* userData = nullptr;

protected:
    friend struct PxJointAccess;
    PxJoint(PxPhysics& physics, uint16_t type);
    ~PxJoint() = default;
    // A change the next step's constraint must see: (rebuild) its bodies
    // or collision setting.
    void Touch(bool rebuild = false);
    // A drive changed: the bodies must not sleep through it.
    void WakeActors();

    PxPhysics* m_Physics;
    uint16_t m_Type;
    PxRigidActor* m_Actors[2] = {nullptr, nullptr};
    PxTransform m_LocalPoses[2];
    float m_BreakForce = kPxMaxFloat;
    float m_BreakTorque = kPxMaxFloat;
    uint16_t m_Flags = 0;
    PxConstraint m_Constraint;
    PxJointState* m_State = nullptr;
};

namespace PxD6Axis
{
enum Enum : int32_t
{
    eX = 0,
    eY = 1,
    eZ = 2,
    eTWIST = 3,
    eSWING1 = 4,
    eSWING2 = 5
};
}
namespace PxD6Motion
{
enum Enum : int32_t
{
    eLOCKED = 0,
    eLIMITED = 1,
    eFREE = 2
};
}
namespace PxD6Drive
{
enum Enum : int32_t
{
    eX = 0,
    eY = 1,
    eZ = 2,
    eSWING = 3,
    eTWIST = 4,
    eSLERP = 5
};
}
namespace PxD6JointDriveFlag
{
enum Enum : uint32_t
{
    eACCELERATION = 1
};
}
// Force = stiffness × (target − position) + damping × (target − velocity),
// at most the force limit.
struct PxD6JointDrive
{
    PxD6JointDrive() = default;
    PxD6JointDrive(float driveStiffness, float driveDamping, float driveForceLimit, bool isAcceleration = false)
        : stiffness(driveStiffness), damping(driveDamping), forceLimit(driveForceLimit),
          flags(isAcceleration ? PxD6JointDriveFlag::eACCELERATION : 0u)
    {
    }
    float stiffness = 0;
    float damping = 0;
    float forceLimit = kPxMaxFloat;
    uint32_t flags = 0;
};

// Each of the three linear and three angular axes locked, limited or free;
// a linear limit, a twist range and a swing cone; drives towards a pose and
// velocities. Bullet measures angles as x-y-z Euler angles, so its swing
// about y stays inside a quarter turn. With projection on and every linear
// axis locked, a step that leaves the joint points further apart than the
// linear tolerance puts the moving body back (its turn too, past the angular
// tolerance, when every angular axis is locked).
class PxD6Joint : public PxJoint
{
public:
    void setMotion(PxD6Axis::Enum axis, PxD6Motion::Enum motion);
    PxD6Motion::Enum getMotion(PxD6Axis::Enum axis) const;
    void setLinearLimit(const PxJointLinearLimit& limit);
    PxJointLinearLimit getLinearLimit() const { return m_LinearLimit; }
    void setTwistLimit(const PxJointAngularLimitPair& limit);
    PxJointAngularLimitPair getTwistLimit() const { return m_TwistLimit; }
    void setSwingLimit(const PxJointLimitCone& limit);
    PxJointLimitCone getSwingLimit() const { return m_SwingLimit; }
    void setDrive(PxD6Drive::Enum index, const PxD6JointDrive& drive);
    PxD6JointDrive getDrive(PxD6Drive::Enum index) const;
    // Frame 1's pose in frame 0 that the drives pull towards.
    void setDrivePosition(const PxTransform& pose);
    PxTransform getDrivePosition() const { return m_DrivePosition; }
    void setDriveVelocity(const PxVec3& linear, const PxVec3& angular);
    void getDriveVelocity(PxVec3& linear, PxVec3& angular) const;
    void setProjectionLinearTolerance(float tolerance);
    float getProjectionLinearTolerance() const { return m_ProjectionLinear; }
    void setProjectionAngularTolerance(float tolerance);
    float getProjectionAngularTolerance() const { return m_ProjectionAngular; }

private:
    friend struct PxJointAccess;
    explicit PxD6Joint(PxPhysics& physics);
    PxD6Motion::Enum m_Motions[6] = {PxD6Motion::eLOCKED, PxD6Motion::eLOCKED, PxD6Motion::eLOCKED,
                                     PxD6Motion::eLOCKED, PxD6Motion::eLOCKED, PxD6Motion::eLOCKED};
    PxJointLinearLimit m_LinearLimit;
    PxJointAngularLimitPair m_TwistLimit;
    PxJointLimitCone m_SwingLimit;
    PxD6JointDrive m_Drives[6];
    PxTransform m_DrivePosition;
    PxVec3 m_DriveLinearVelocity;
    PxVec3 m_DriveAngularVelocity;
    float m_ProjectionLinear = 1e10f;
    float m_ProjectionAngular = kPxPi;
};

namespace PxRevoluteJointFlag
{
enum Enum : uint16_t
{
    eLIMIT_ENABLED = 0x1,
    eDRIVE_ENABLED = 0x2,
    eDRIVE_FREESPIN = 0x4
};
}
// Rotation about the frames' x axis; the angle is actor 1's turn relative to
// actor 0, and a positive drive velocity turns the same way.
class PxRevoluteJoint : public PxJoint
{
public:
    void setLimit(const PxJointAngularLimitPair& limit);
    PxJointAngularLimitPair getLimit() const { return m_Limit; }
    void setDriveVelocity(float velocity);
    float getDriveVelocity() const { return m_DriveVelocity; }
    void setDriveForceLimit(float limit);
    float getDriveForceLimit() const { return m_DriveForceLimit; }
    void setRevoluteJointFlag(PxRevoluteJointFlag::Enum flag, bool value);
    uint16_t getRevoluteJointFlags() const { return m_RevoluteFlags; }
    // The current angle in (−pi, pi].
    float getAngle() const;

private:
    friend struct PxJointAccess;
    explicit PxRevoluteJoint(PxPhysics& physics);
    PxJointAngularLimitPair m_Limit;
    float m_DriveVelocity = 0;
    float m_DriveForceLimit = kPxMaxFloat;
    uint16_t m_RevoluteFlags = 0;
};

// The two frames held together.
class PxFixedJoint : public PxJoint
{
private:
    friend struct PxJointAccess;
    explicit PxFixedJoint(PxPhysics& physics);
};

namespace PxDistanceJointFlag
{
enum Enum : uint16_t
{
    eMAX_DISTANCE_ENABLED = 0x2,
    eMIN_DISTANCE_ENABLED = 0x4,
    eSPRING_ENABLED = 0x8
};
}
// The distance between the frames' origins kept within a band: hard, or
// with the spring on pulled back by stiffness and damping.
class PxDistanceJoint : public PxJoint
{
public:
    // Finite and not negative; a minimum above the maximum is taken as given.
    void setMinDistance(float distance);
    float getMinDistance() const { return m_MinDistance; }
    void setMaxDistance(float distance);
    float getMaxDistance() const { return m_MaxDistance; }
    void setStiffness(float stiffness);
    float getStiffness() const { return m_Stiffness; }
    void setDamping(float damping);
    float getDamping() const { return m_Damping; }
    void setDistanceJointFlag(PxDistanceJointFlag::Enum flag, bool value);
    void setDistanceJointFlags(uint16_t flags);
    uint16_t getDistanceJointFlags() const { return m_DistanceFlags; }
    // The current distance between the frames' origins.
    float getDistance() const;

private:
    friend struct PxJointAccess;
    explicit PxDistanceJoint(PxPhysics& physics);
    float m_MinDistance = 0;
    float m_MaxDistance = 0;
    float m_Stiffness = 0;
    float m_Damping = 0;
    uint16_t m_DistanceFlags = PxDistanceJointFlag::eMAX_DISTANCE_ENABLED;
};

// Null when an actor is not rigid, both actors are the same, or memory runs out.
PxD6Joint* PxD6JointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0,
                           PxRigidActor* actor1, const PxTransform& frame1);
PxRevoluteJoint* PxRevoluteJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0,
                                       PxRigidActor* actor1, const PxTransform& frame1);
PxFixedJoint* PxFixedJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0,
                                 PxRigidActor* actor1, const PxTransform& frame1);
PxDistanceJoint* PxDistanceJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0,
                                       PxRigidActor* actor1, const PxTransform& frame1);
