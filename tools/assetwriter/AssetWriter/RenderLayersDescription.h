// Description setters for the camera's screen layers and halos:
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
#pragma once

void RegisterRenderLayersDescriptionSetters();
