// Description setters for the 2D physics settings, bodies, materials and colliders:
//   object <id> Physics2DSettings: set gravity x y; set raycastsHitTriggers,
//     raycastsStartInColliders 0|1; set layerCollision <layer 0..31> <mask>;
//     ref defaultMaterial <id>
//   object <id> Rigidbody2D: set mass, gravityScale <float>; set isKinematic,
//     fixedAngle 0|1; set interpolation, sleepMode 0..2
//   object <id> PhysicsMaterial2D: set friction, bounciness <float>
//   each 2D collider: set isTrigger, enabled, usedByEffector 0|1; set offset x y;
//     ref material <id>
//   object <id> BoxCollider2D: set size x y
//   object <id> CircleCollider2D: set radius r
//   object <id> EdgeCollider2D: set points x y x y ... (two points or more)
//   object <id> PolygonCollider2D: set paths x y x y x y ... [| x y ...] (each
//     path three points or more; the paths replace the default pentagon)
//   each effector: set useColliderMask 0|1; set colliderMask <0..4294967295>
//   object <id> AreaEffector2D: set useGlobalAngle 0|1; set forceAngle,
//     forceMagnitude, forceVariation, drag, angularDrag <float>; set forceTarget 0|1
//   object <id> PointEffector2D: set forceMagnitude, forceVariation,
//     distanceScale, drag, angularDrag <float>; set forceSource, forceTarget 0|1;
//     set forceMode 0..2
//   object <id> SurfaceEffector2D: set speed, speedVariation, forceScale <float>;
//     set useContactForce, useFriction, useBounce 0|1
//   object <id> PlatformEffector2D: set useOneWay, useSideFriction,
//     useSideBounce 0|1; set sideAngleVariance <degrees>
//   each 2D joint: set enableCollision 0|1; ref connectedBody <Rigidbody2D id>;
//     set anchor, connectedAnchor x y
//   object <id> DistanceJoint2D: set distance <float>; set maxDistanceOnly 0|1
//   object <id> SpringJoint2D: set distance, dampingRatio, frequency <float>
//   object <id> HingeJoint2D: set useMotor, useLimits 0|1; set motor <speed>
//     <maximum force>; set limits <lower> <upper> (degrees)
//   object <id> SliderJoint2D: set angle <degrees>; set useMotor, useLimits 0|1;
//     set motor <speed> <maximum force>; set limits <lower> <upper>
//   object <id> WheelJoint2D: set suspension <damping ratio> <frequency>
//     <angle>; set useMotor 0|1; set motor <speed> <maximum force>
//   object <id> ConstantForce2D: set force, relativeForce x y; set torque <float>
#pragma once

void RegisterPhysics2DDescriptionSetters();
