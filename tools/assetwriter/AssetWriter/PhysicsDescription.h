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
#pragma once

void RegisterPhysicsDescriptionSetters();
