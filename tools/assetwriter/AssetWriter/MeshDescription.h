// Description setters for meshes: `object <id> Mesh` followed by
//   set name <text>
//   set builtin <resource>           a built-in mesh, named so: "icosahedron.fbx",
//                                    "icosphere.fbx" (light volumes outside the
//                                    unit sphere), "pyramid.fbx" (a spot volume,
//                                    apex at the origin, base (+-1, +-1, 1)),
//                                    "Cube.fbx" (the unit cube)
//   set vertices x y z x y z ...     positions (sets the vertex count)
//   set normals x y z ...            one per vertex
//   set uv u v ...                   texture coordinates 0, one pair per vertex
//   set colors r g b a ...           bytes, one colour per vertex
//   set triangles i j k ...          one triangle sub-mesh
//   set compression 0|1|2|3          stored compressed at that level
//   set readable 0|1
//   set boneWeights w0 w1 w2 w3 b0 b1 b2 b3 ...   per vertex: four weights, four bone indices
//   set bindposes m0 ... m15 ...     sixteen numbers a pose, column by column
// and the references of the components that draw them:
//   object <id> MeshFilter:   ref mesh <id of a Mesh>
//   object <id> MeshRenderer: ref material <id of a Material>   (one line per slot)
//     set emptyMaterials <n>      n slots more without a material (1..32)
//   object <id> SkinnedMeshRenderer: ref mesh <id of a Mesh>, ref bone <id of a Transform> (one line per
//     bone, in order), ref rootBone <id of a Transform>, ref material <id of a Material> (one line per
//     slot), set quality 0|1|2|4, set updateWhenOffscreen 0|1
#pragma once

class Object;

void RegisterMeshDescriptionSetters();
// A renderer's "material" reference: the material fills its next slot.
bool AddDescribedRendererMaterial(Object& renderer, Object& material);
