// Description setters for colliders, physic materials and the physics manager:
//   object <id> BoxCollider: set center x y z; set size x y z
//   object <id> SphereCollider: set center x y z; set radius r
//   object <id> CapsuleCollider: set center x y z; set radius r; set height h;
//     set direction 0|1|2
//   each collider: set isTrigger 0|1; set enabled 0|1; ref material <id>
//   object <id> PhysicMaterial: set dynamicFriction, staticFriction, bounciness
//     <float>; set frictionCombine, bounceCombine 0..3
//   object <id> PhysicsManager: set gravity x y z; set raycastsHitTriggers 0|1;
//     set layerCollision <layer 0..31> <mask>
//   object <id> Transform: set scale x y z
//   object <id> Rigidbody: set mass, drag, angularDrag <float>; set useGravity,
//     isKinematic 0|1; set interpolation 0..2; set constraints <flags 0..126>;
//     set collisionDetection 0..2
//   object <id> ConstantForce: set force, relativeForce, torque, relativeTorque
//     x y z
//   object <id> MeshCollider: ref mesh <id>; set convex 0|1
//   object <id> Mesh: set usageFlags <int>; set bakeCollision convex|triangles
//     (cooks the vertices and triangles given so far into the baked bytes)
//   each joint: ref connectedBody <Rigidbody id>; set enableCollision,
//     enablePreprocessing 0|1; set breakForce, breakTorque <float>; all but
//     FixedJoint: set anchor, connectedAnchor x y z, set
//     autoConfigureConnectedAnchor 0|1; Hinge, Character and Configurable
//     joints: set axis x y z
//   object <id> HingeJoint: set useLimits, useMotor, useSpring 0|1; set limits
//     min max minBounce maxBounce contactDistance; set spring spring damper
//     target; set motor velocity force freeSpin
//   object <id> SpringJoint: set spring, damper, minDistance, maxDistance <float>
//   object <id> CharacterJoint: set swingAxis x y z; set lowTwistLimit,
//     highTwistLimit, swing1Limit, swing2Limit limit bounciness contactDistance;
//     set twistLimitSpring, swingLimitSpring spring damper; set enableProjection 0|1
//   object <id> ConfigurableJoint: set secondaryAxis x y z; set motion <axis
//     0..5> <0..2>; set linearLimit limit bounciness contactDistance; set
//     angularXLimits, angularYZLimits <two limits of three numbers>; set drive
//     <index 0..5> <mode 0..3> spring damper maximumForce; set
//     rotationDriveMode 0..3; set configuredInWorldSpace, swapBodies 0|1
//   object <id> CharacterController: set center x y z; set height, radius,
//     slopeLimit, stepOffset <float>; set enabled 0|1
//   object <id> WheelCollider: set center x y z; set radius,
//     suspensionDistance, forceAppPointDistance, mass, wheelDampingRate
//     <float>; set suspensionSpring spring damper target; set forwardFriction,
//     sidewaysFriction extremumSlip extremumValue asymptoteSlip asymptoteValue
//     stiffness; set enabled 0|1
//   object <id> Cloth: set stretchingStiffness, bendingStiffness, damping,
//     friction, sleepThreshold <float>; set useGravity, useTethers 0|1; set
//     externalAcceleration x y z; set coefficient <particle> maxDistance
//     collisionSphereDistance; ref sphereCollider, capsuleCollider <id>
#pragma once

void RegisterPhysicsDescriptionSetters();
