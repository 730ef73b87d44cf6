// Description setters for the camera's screen layers, halos, projectors and
// occlusion boxes:
//   object <id> GUILayer                 (no fields: its camera draws the overlay)
//   object <id> GUITexture
//     set color r g b a                  floats; 0.5 shows the texture as it is
//     set pixelInset x y width height    pixels added to the viewport box
//     set borders left right top bottom  nine-slice borders in pixels
//     ref texture <id>
//   object <id> Halo
//     set color r g b a                  bytes 0..255
//     set size <radius>                  world units
//   object <id> HaloLayer                (no fields)
//   object <id> Flare
//     set element k image position size r g b a [useLightColor rotate zoom fade]
//                                        element k replaced, or added when k is the count
//     set layout <n>; set fog 0|1; ref texture <id>
//   object <id> LensFlare
//     ref flare <id>; set color r g b a; set brightness, fadeSpeed <float>
//     set directional 0|1; set ignoreLayers <mask>
//   object <id> FlareLayer               (no fields)
//   object <id> Projector
//     set clipPlanes <near> <far>; set fieldOfView, aspectRatio, orthographicSize <float>
//     set orthographic 0|1; set ignoreLayers <mask>; ref material <id>
//   object <id> OcclusionArea
//     set size x y z; set center x y z; set viewVolume 0|1
//   object <id> OcclusionPortal
//     set size x y z; set center x y z; set open 0|1
#pragma once

void RegisterRenderLayersDescriptionSetters();
