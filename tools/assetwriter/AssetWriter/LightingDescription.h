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
//   object <id> Camera / Light: set depth, fieldOfView, orthographic; set type,
//     color, intensity, range, spotAngle
#pragma once

void RegisterLightingDescriptionSetters();
