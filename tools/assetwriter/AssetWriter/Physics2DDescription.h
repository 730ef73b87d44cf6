// Description setters for the 2D physics settings, bodies, materials and colliders:
//   object <id> Physics2DSettings: set gravity x y; set raycastsHitTriggers,
//     raycastsStartInColliders 0|1; set layerCollision <layer 0..31> <mask>;
//     ref defaultMaterial <id>
//   object <id> Rigidbody2D: set mass, gravityScale <float>; set isKinematic,
//     fixedAngle 0|1; set interpolation, sleepMode 0..2
//   object <id> PhysicsMaterial2D: set friction, bounciness <float>
//   each 2D collider: set isTrigger, enabled 0|1; set offset x y; ref material <id>
//   object <id> BoxCollider2D: set size x y
//   object <id> CircleCollider2D: set radius r
//   object <id> EdgeCollider2D: set points x y x y ... (two points or more)
//   object <id> PolygonCollider2D: set paths x y x y x y ... [| x y ...] (each
//     path three points or more; the paths replace the default pentagon)
#pragma once

void RegisterPhysics2DDescriptionSetters();
