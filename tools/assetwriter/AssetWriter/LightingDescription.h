// Description setters for the scene's lighting and the quality levels:
//   object <id> RenderSettings
//     set fog 0|1
//     set fogMode 1|2|3              linear, exponential, exponential squared
//     set fogDensity <float>
//     set linearFog <start> <end>
//     set fogColor r g b a
//     set ambientMode 0|1|3|4
//     set ambientColors r g b a r g b a r g b a   sky, equator, ground
//   object <id> QualitySettings
//     set currentQuality <index>
//   object <id> Camera / Light: set depth, fieldOfView, orthographic,
//     clearFlags 1..4 (skybox, solid colour, depth, nothing), backgroundColor
//     r g b a; set type, color, intensity, range, spotAngle
//   object <id> Transform: set position x y z; set rotation x y z w (a unit
//     quaternion)
//   object <id> Material: set color <property> r g b a; set float <property> v
#pragma once

void RegisterLightingDescriptionSetters();
