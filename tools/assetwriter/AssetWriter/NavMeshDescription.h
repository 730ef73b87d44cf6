// Description setters for the baked navigation asset:
//   object <id> NavMeshData
//     set grid <tiles> <cells> <cell size> [little|big]
//                          tiles x tiles flat quad-grid tiles of cells x cells
//                          (a tree each, rim edges open to the neighbours),
//                          replacing any; the blobs in the given byte order,
//                          which must be the file's (default little)
//     set agent <height> <radius> <climb>   the walkable bake parameters
//     set link sx sy sz ex ey ez <radius> <area 0..255> <both ways 0|1>
//                          adds an automatic off-mesh link
//     set heightmesh x y z x y z x y z [...]
//                          adds a height mesh of the triangles (one tree leaf)
#pragma once

void RegisterNavMeshDescriptionSetters();
// The navigation asset's class, for descriptions that make one.
void RegisterNavMeshDescriptionClass();
