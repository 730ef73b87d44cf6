// Description setters for the baked navigation asset:
//   object <id> NavMeshData
//     set grid <tiles> <cells> <cell size> [little|big] [ramp <rise x> <rise z>] [apart]
//                          tiles x tiles quad-grid tiles of cells x cells
//                          (a tree each, rim edges open to the neighbours),
//                          replacing any; the blobs in the given byte order,
//                          which must be the file's (default little); a ramp
//                          lifts each vertex to rise x * x + rise z * z, apart
//                          leaves the tiles unjoined (a gap for links to cross)
//     set agent <height> <radius> <climb>   the walkable bake parameters
//     set link sx sy sz ex ey ez <radius> <area 0..255> <both ways 0|1>
//                          adds an automatic off-mesh link
//     set heightmesh x y z x y z x y z [...]
//                          adds a height mesh of the triangles (one tree leaf)
//   object <id> NavMeshSettings      ref data <NavMeshData>
//   object <id> NavMeshAreas         set defaults; set cost <area 0..31> <cost>
//   object <id> NavMeshAgent         set radius|height|baseOffset|speed|
//                          angularSpeed|acceleration|stoppingDistance <float>,
//                          avoidance <0..4>, priority <0..99>, walkableMask <n>,
//                          autoTraverse <0|1>
//   object <id> OffMeshLink          ref start|end <Transform>; set area <n>,
//                          costOverride <float>, biDirectional|activated|
//                          autoUpdate <0|1>
//   object <id> NavMeshObstacle      set shape box|capsule, extents|center
//                          x y z, carve|carveOnlyStationary <0|1>,
//                          moveThreshold|timeToStationary <float>
#pragma once

void RegisterNavMeshDescriptionSetters();
// The navigation module's classes (the asset, the settings and areas, the
// three components), for descriptions that make them.
void RegisterNavMeshDescriptionClass();
