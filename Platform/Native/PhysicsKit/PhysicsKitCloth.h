// Cloth of our own: position-based particles in the frame of the cloth's
// pose, held by the fabric's phases (stretch along and across gravity,
// bending across shared edges) and by tethers to the pinned particles, kept
// within their motion constraints and outside their separation constraints,
// collision spheres and capsules, stepped at the solver frequency inside the
// scene's step. Cloths join a scene of their own as actors beside the rigid
// ones.
#pragma once

#include <cstdint>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"

// A position in the cloth's frame and its inverse weight (0: held in place).
struct PxClothParticle
{
    PxClothParticle() = default;
    PxClothParticle(const PxVec3& p, float weight) : pos(p), invWeight(weight) {}
    PxVec3 pos;
    float invWeight = 0;
};
static_assert(sizeof(PxClothParticle) == 16, "the particle array has a 16-byte stride");

// A sphere in the cloth's frame: a motion constraint keeps its particle
// inside (radius 0 or less: at the centre), a separation constraint outside.
struct PxClothParticleMotionConstraint
{
    PxVec3 pos;
    float radius = 0;
};
using PxClothParticleSeparationConstraint = PxClothParticleMotionConstraint;

struct PxClothCollisionSphere
{
    PxVec3 pos;
    float radius = 0;
};

namespace PxClothFabricPhaseType
{
enum Enum : uint32_t
{
    eINVALID = 0,
    eVERTICAL = 1,
    eHORIZONTAL = 2,
    eBENDING = 3,
    eSHEARING = 4
};
}

namespace PxClothFlag
{
enum Enum : uint16_t
{
    eSWEPT_CONTACT = 0x2
};
}

// The points, their inverse weights and the triangles (three indices each,
// 16-bit with PxMeshFlag::e16_BIT_INDICES, else 32-bit).
struct PxClothMeshDesc
{
    PxBoundedData points;
    PxBoundedData invMasses;
    PxBoundedData triangles;
    uint16_t flags = 0;
    bool isValid() const;
};

struct PxClothFabricState;
// The constraints of a cloth mesh: its phases, each a list of particle pairs
// with their rest lengths, and a tether from every particle to its nearest
// pinned particle (measured along the mesh with geodesic tethers, else
// straight). Cloths hold references; the creator's goes with release.
class PxClothFabric
{
public:
    uint32_t getNbParticles() const;
    uint32_t getNbPhases() const;
    PxClothFabricPhaseType::Enum getPhaseType(uint32_t phase) const;
    // The particle pairs of a phase.
    uint32_t getNbConstraints(uint32_t phase) const;
    uint32_t getNbTethers() const;
    uint32_t getReferenceCount() const;
    void release();

private:
    friend struct PxClothAccess;
    PxClothFabric() = default;
    PxClothFabricState* m_State = nullptr;
};

// Null (reported) for a description that is not valid.
PxClothFabric* PxClothFabricCreate(PxPhysics& physics, const PxClothMeshDesc& desc, const PxVec3& gravity,
                                   bool useGeodesicTether = true);

// A phase's stiffness (0: no pull, 1: each iteration restores the length).
struct PxClothStretchConfig
{
    float stiffness = 1;
    float stiffnessMultiplier = 1;
    float compressionLimit = 1;
    float stretchLimit = 1;
};
// Tethers pull a particle back once it is farther than the tether's length
// times the limit from its anchor.
struct PxClothTetherConfig
{
    float stiffness = 1;
    float stretchLimit = 1;
};

struct PxClothState;
class PxCloth;
// The particles while the cloth is locked: current and previous positions.
struct PxClothParticleData
{
    PxClothParticle* particles = nullptr;
    PxClothParticle* previousParticles = nullptr;
    void unlock();

private:
    friend struct PxClothAccess;
    PxCloth* m_Cloth = nullptr;
};

class PxCloth
{
public:
    PxClothFabric* getFabric() const;
    uint32_t getNbParticles() const;
    // Null while locked already.
    PxClothParticleData* lockParticleData();
    // Current and (when given) previous positions with their weights.
    void setParticles(const PxClothParticle* current, const PxClothParticle* previous);

    void setGlobalPose(const PxTransform& pose);
    PxTransform getGlobalPose() const;
    // Where the frame moves during the next step; the particles follow it
    // as the inertia scale says (0 rigidly, 1 not at all).
    void setTargetPose(const PxTransform& pose);
    void clearInterpolation();
    void setInertiaScale(float scale);
    float getInertiaScale() const;

    // One a particle, or none (null).
    void setMotionConstraints(const PxClothParticleMotionConstraint* constraints);
    bool getMotionConstraints(PxClothParticleMotionConstraint* constraints) const;
    uint32_t getNbMotionConstraints() const;
    void setSeparationConstraints(const PxClothParticleSeparationConstraint* constraints);
    uint32_t getNbSeparationConstraints() const;

    // At most 32 spheres; capsules join two of them.
    void setCollisionSpheres(const PxClothCollisionSphere* spheres, uint32_t count);
    void addCollisionCapsule(uint32_t first, uint32_t second);
    uint32_t getNbCollisionSpheres() const;
    uint32_t getNbCollisionCapsules() const;
    void getCollisionData(PxClothCollisionSphere* spheres, uint32_t* capsules) const;

    // A virtual particle a triangle: 4 indices each (three particles and a
    // weight triple), which also meet the collision shapes.
    void setVirtualParticles(uint32_t count, const uint32_t* indices, uint32_t weightCount, const PxVec3* weights);
    uint32_t getNbVirtualParticles() const;

    void setStretchConfig(PxClothFabricPhaseType::Enum type, const PxClothStretchConfig& config);
    PxClothStretchConfig getStretchConfig(PxClothFabricPhaseType::Enum type) const;
    void setTetherConfig(const PxClothTetherConfig& config);
    PxClothTetherConfig getTetherConfig() const;
    // Per axis of the frame, the share of the speed lost each iteration.
    void setDampingCoefficient(const PxVec3& damping);
    PxVec3 getDampingCoefficient() const;
    void setFrictionCoefficient(float friction);
    float getFrictionCoefficient() const;
    void setCollisionMassScale(float scale);
    float getCollisionMassScale() const;
    // Iterations a second; a step takes its share, at least 1 and at most 100.
    void setSolverFrequency(float frequency);
    float getSolverFrequency() const;
    // Below this speed of every particle the cloth falls asleep.
    void setSleepLinearVelocity(float velocity);
    float getSleepLinearVelocity() const;
    void setExternalAcceleration(const PxVec3& acceleration);
    PxVec3 getExternalAcceleration() const;
    void setActorFlag(PxActorFlag::Enum flag, bool value);
    uint8_t getActorFlags() const;
    void setClothFlag(PxClothFlag::Enum flag, bool value);
    uint16_t getClothFlags() const;

    bool isSleeping() const;
    void putToSleep();
    void wakeUp();
    // The particles' bounds in the world, the extents scaled by inflation.
    PxBounds3 getWorldBounds(float inflation = 1.01f) const;
    PxScene* getScene() const;
    void release();

    void* userData = nullptr;

private:
    friend struct PxClothAccess;
    PxCloth() = default;
    PxClothState* m_State = nullptr;
};
