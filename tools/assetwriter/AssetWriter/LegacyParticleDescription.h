// Description setters for the legacy particle components (each "set" names
// the stored field without its "m_"):
//   object <id> EllipsoidParticleEmitter | MeshParticleEmitter
//     set enabled, emit, rndRotation, useWorldSpace, oneShot 0|1
//     set minSize, maxSize, minEnergy, maxEnergy, minEmission, maxEmission,
//         emitterVelocityScale, angularVelocity, rndAngularVelocity <float>
//     set worldVelocity, localVelocity, rndVelocity, tangentVelocity x y z
//     (ellipsoid) set ellipsoid x y z; set minEmitterRange <float>
//     (mesh) set interpolateTriangles, systematic 0|1;
//            set minNormalVelocity, maxNormalVelocity <float>; ref mesh <id>
//   object <id> ParticleAnimator
//     set doesAnimateColor, stopSimulation, autodestruct 0|1
//     set colorAnimation <key 0..4> r g b a
//     set worldRotationAxis, localRotationAxis, rndForce, force x y z
//     set sizeGrow, damping <float>
//   object <id> WorldParticleCollider
//     set bounceFactor, collisionEnergyLoss, minKillVelocity <float>
//     set collidesWith <0..4294967295>; set sendCollisionMessage 0|1
//   object <id> ParticleRenderer
//     set stretchParticles 0..5; set uvAnimation <xTile> <yTile> <cycles>
//     set lengthScale, velocityScale, maxParticleSize, cameraVelocityScale <float>
//     ref material <id>              fills the next material slot
#pragma once

void RegisterLegacyParticleDescriptionSetters();
