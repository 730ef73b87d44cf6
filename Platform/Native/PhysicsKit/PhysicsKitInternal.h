// Between the kit's own sources: the Bullet objects under scenes and moving
// actors, and the points of the step and of actor and scene life where the
// joints take part. Not for the kit's callers.
#pragma once

#include "Platform/Native/PhysicsKit/PhysicsKit.h"

class btRigidBody;
class btDiscreteDynamicsWorld;

btRigidBody& PxKitBulletBody(const PxRigidDynamic& actor);
btDiscreteDynamicsWorld& PxKitBulletWorld(const PxScene& scene);
bool PxKitIsSimulating(const PxScene& scene);

// Before the scene's step, on the caller's thread: constraints follow their
// joints' actors, frames and settings.
void PxJointsBeforeStep(PxScene& scene, float elapsed);
// Inside the step, after Bullet's: each joint's force, and the breaks.
void PxJointsAfterStep(PxScene& scene, float elapsed);
// During fetchResults: the joints that broke in the step.
void PxJointsReportBreaks(PxScene& scene, PxSimulationEventCallback& callback);
// An actor about to go: its joints hold against the world where it was.
void PxJointsActorReleased(PxRigidActor& actor);
// A scene about to go: its constraints leave its world.
void PxJointsSceneReleased(PxScene& scene);
// The physics object about to go: its joints go first.
void PxJointsPhysicsReleased(PxPhysics& physics);

// The cloths of a scene: how many, their step (inside the scene's), the
// scene going (they leave it) and the physics object going (they go).
uint32_t PxKitClothCount(const PxScene& scene);
void PxClothsStep(PxScene& scene, float elapsed);
void PxClothsSceneReleased(PxScene& scene);
void PxClothsPhysicsReleased(PxPhysics& physics);
