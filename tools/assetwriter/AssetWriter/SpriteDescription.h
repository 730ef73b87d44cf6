// Description setters for sprites, the renderers that draw them and LOD
// groups:
//   object <id> Sprite
//   set name <text>
//   set rect x y width height          in texture pixels (an atlas's cell)
//   set offset x y                     pivot offset in pixels
//   set border left bottom right top
//   set pixelsToUnits p
//   set vertices x y z x y z ...       sprite-local positions
//   set indices i j k ...              whole triangles inside the vertices
//   set textureRect x y width height
//   set uvTransform x y z w
//                                      rect, offset and pixelsToUnits lay
//                                      the sprite out on its rectangle: the
//                                      textureRect is the rect, the
//                                      uvTransform maps positions to its
//                                      pixels around the pivot; a later
//                                      textureRect or uvTransform line wins
//   set padding left bottom right top  a packed sprite: its pixels are the
//                                      rect shrunk by these transparent
//                                      edges (after rect, offset and
//                                      pixelsToUnits)
//   ref texture <id of a Texture2D>
//   object <id> SpriteRenderer
//   set color r g b a
//   ref sprite <id of a Sprite>
//   ref material <id of a Material>    (one line per slot)
//   object <id> LODGroup
//   set size s
//   set referencePoint x y z
//   set lod height [fadeMode [transitionWidth]]   appends a level (at most 8)
//   set enabled 0|1
//   ref lod0 <id of a Renderer> ... ref lod7 <id>  a renderer of that level
#pragma once

void RegisterSpriteDescriptionSetters();
