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
//     set antiAliasing 0|2|4|8         every level's sample count
//   object <id> Camera / Light: set depth, fieldOfView, orthographic,
//     clearFlags 1..4 (skybox, solid colour, depth, nothing), backgroundColor
//     r g b a, renderingPath -1..3; set type, color, intensity, range, spotAngle
//   object <id> Transform: set position x y z; set rotation x y z w (a unit
//     quaternion)
//   object <id> Material: set color <property> r g b a; set float <property> v
//   object <id> LightmapSettings
//     set lightmapsMode 0|1|2
//     ref lightProbes <id>           a LightProbes asset
//     ref lightmap <id>              adds an entry with this Texture2D
//     ref indirectLightmap <id>      the last entry's indirect lightmap
//   object <id> LightProbes (checked after every line; describe positions,
//     then hull rays, then the cells that name them)
//     set probe x y z c0 ... c26     a position and its 27 coefficients
//     set hullRay x y z              the next probe's hull ray
//     set cells i0 i1 i2 i3 n0 n1 n2 n3 e00 ... e23 [the next cell ...]
//                                    every cell, on one line
//   object <id> ReflectionProbe
//     set type 0|1  mode 0|1|2 (baked, realtime, custom)  refreshMode 0|1|2
//     set timeSlicing 0|1|2  resolution <2..2048>  importance <n>  hdr 0|1
//     set boxSize x y z  boxOffset x y z  boxProjection 0|1  intensity <v>
//     ref bakedTexture <id>  customTexture <id>   a texture (a Cubemap)
//   object <id> MeshRenderer / SpriteRenderer
//     set lightmapIndex <static> <realtime>   0 to 65535 (65534, 65535: none)
//     set lightmapTilingOffset sx sy ox oy
//     set lightProbeUsage 0|1
//     set reflectionProbeUsage 0..3
//     ref probeAnchor <id>           a Transform
#pragma once

void RegisterLightingDescriptionSetters();
