// Description setters for terrain data, terrains, terrain colliders, wind
// zones and trees:
//   object <id> TerrainData:
//     set heightmap flat|slope|hill <levels 0..8> <scale x> <scale y> <scale z>
//       (16·2^levels + 1 samples a side from the formula: flat 0, slope
//       rising along x, hill a round bump in the middle)
//     set heights <levels> <scale x> <scale y> <scale z> <samples...>
//       (the samples as a list, 0..32766, x after x with z fastest)
//     set thickness <t>; set alphamapResolution <n>; set baseMapResolution <n>
//     set layer <tile x> <tile z> <offset x> <offset z> <smoothness>
//       (a texture layer); ref layerTexture, layerNormalMap <Texture2D>
//       (the first layer still without one)
//     ref alphaTexture <Texture2D> (appends an alpha map)
//     ref treePrototype <GameObject>; set tree <x> <y> <z> <width> <height> <prototype>
//     set detailPrototype <min width> <max width> <min height> <max height>
//       (a texture prototype); set detailMeshPrototype <the same> (a vertex-lit
//       mesh prototype); set detailMode <0 billboard|1 vertex-lit|2 waving>
//       (the last prototype's); ref detailTexture <Texture2D>, ref detailObject
//       <GameObject> (the first texture, or mesh, prototype still without one);
//       set detailPatch <layer> <count> (a layer of the one patch over the
//       whole terrain, every cell at count)
//   References are set after the fields, so each goes to the first layer or
//   prototype still without one.
//   Every heightmap gets its error and min/max tables (ComputeHeightmapTables).
//   object <id> TerrainCollider: ref terrainData <id>; set enableTreeColliders 0|1
//   object <id> Terrain: ref terrainData <id>; ref materialTemplate <Material>
//     (the custom material type)
//   object <id> WindZone: set mode <n>; set windMain <f>
//   object <id> Tree: ref speedTreeWindAsset <SpeedTreeWindAsset> (a tree
//     prefab's renderer that SpeedTree wind moves; the asset's settings stay
//     its defaults)
//   Tree prefabs are assets: a level's terrain data names them in a file of
//   their own ("ref treePrototype <n>:<id>", DataDescription.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The samples of a formula ("flat", "slope", "hill"); empty for another name.
std::vector<int16_t> MakeHeightmapSamples(const std::string& formula, int levels);

// Each patch's error: the largest vertical distance (world units, for the
// scale's y) between its level's surface, split along each cell's
// (x, z) → (x+1, z+1) diagonal, and the full-resolution samples it covers;
// its min and max: those samples' extremes as fractions of the full height.
void ComputeHeightmapTables(int levels, const std::vector<int16_t>& heights, float scaleY, std::vector<float>& errors,
                            std::vector<float>& minMax);

void RegisterTerrainDescriptionSetters();
void RegisterTerrainDescriptionClasses();
