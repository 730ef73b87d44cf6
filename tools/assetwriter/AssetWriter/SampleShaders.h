// The sample data's own shaders, which descriptions name with
//   object <id> Shader
//   set sample Lit
// "Lit" ("Ludra/Sample Lit"): one forward-base pass, per-vertex diffuse
// light from the main directional light,
//   rgb = _Color.rgb * _LightColor0.rgb * max(0, dot(N, L)),  a = _Color.a,
// with N the world normal and L = _WorldSpaceLightPos0.xyz (towards the
// light), in both OpenGL ES dialects and in Metal; both faces are drawn.
// "Text" ("Ludra/Sample Text"): _Color times the vertex colour (a label's
// own; white for a mesh without colours), its alpha times the alpha of
// _MainTex (a glyph atlas), blended over the frame, no depth writes; the
// Metal program draws _Color alone. "Text 1" ("Ludra/Sample Text 1", OpenGL
// ES only): Text clipped to one region, the variant a clipped panel's labels
// draw with.
// "Text Mesh" ("Ludra/Sample Text Mesh", OpenGL ES 3 only): the vertex colour
// times _Color, its alpha times _MainTex's, blended, no depth writes.
// "Texture" ("Ludra/Sample Texture"): _MainTex's colour, opaque, both faces.
// Lit, Text and Texture also carry Metal programs.
// "Fixed" ("Ludra/Sample Fixed Function"): no programs; the device makes
// them from the pass: per-vertex lighting of _Color, _MainTex times it
// doubled, then a constant alpha of 0.75 (two combiner stages).
// "Line" ("Ludra/Sample Line"): the vertex colour times _MainTex at the first
// texture coordinate, blended over the frame, no depth writes.
// "Billboard" ("Ludra/Sample Billboard"): a billboard batch's shader: turned
// by _BillboardTangent, sized by its slot's _TreeSize, _Color times _MainTex
// over the slot's first image (_TreeInfo, _ImageTexCoords), blended.
// "Global Texture" ("Ludra/Sample Global Texture"): the global texture
// "_CommandTexture" (a command buffer's) as "Texture" draws _MainTex, in the
// transparent queue.
// "Shadowed" ("Ludra/Sample Shadowed"): Lit in OpenGL ES only, and with the
// main light's shadow map (OpenGL ES 3 with SHADOWS_DEPTH and SHADOWS_NATIVE)
//   rgb = Lit's rgb * (0.2 + 0.8 * s),
// s the map's depth comparison at the fragment; a caster pass moves its
// depth back by the light's bias.
// "Deferred" ("Ludra/Sample Deferred", OpenGL ES 3 only): _Color lit in the
// two deferred paths and in forward (DeferredShaders.h).
// "Detail Billboard", "Detail Vertexlit", "Detail Waving": the terrain's
// three detail shaders under their engine names, the atlas texture times the
// vertex colour cut out below _Cutoff (OpenGL ES 3 only).
// "Terrain Diffuse" ("Nature/Terrain/Diffuse", tag "SplatCount" "4", naming
// its add-pass and base-map shaders), "Terrain Diffuse AddPass"
// ("Hidden/TerrainEngine/Splatmap/Diffuse-AddPass", added over the first
// pass): four layers blended by _Control, unlit; "Diffuse": _MainTex times
// _Color (OpenGL ES 3 only).
// "Realtime GI" ("Ludra/Sample Realtime GI", OpenGL ES 3 only): _Color times
// the realtime lightmap's light (RGBM) at the first texture coordinate
// placed by the renderer's realtime lightmap scale and offset; its "META"
// pass draws _Color as the GI albedo.
// "Tree" ("Ludra/Sample Tree", with _Cutoff and _WindQuality, naming its
// "BillboardShader"), "Tree Imposter" ("Ludra/Sample Tree Imposter", that
// billboard shader): _Color, darker towards the foot; "Billboard Tree"
// ("Hidden/TerrainEngine/BillboardTree"): the terrain's billboard trees, each
// spread along the camera's axes, showing the imposter picture (OpenGL ES 3
// only).
// "Shadowed Lights" ("Ludra/Sample Shadowed Lights", OpenGL ES 3 only):
// _Color lit by the main directional light and additive spot and point
// lights, each with its shadow (screen-space or depth map for the main
// light, depth map for a spot, distance cube for a point), over a little
// ambient; its caster writes depth, or the distance over the range for a
// cube. "Collect Shadows" ("Hidden/Internal-PrePassCollectShadows", OpenGL
// ES 3 only): a directional light's cascades collected in screen space
// from the camera's depth texture, each point in the cascade of its view
// depth or, under SHADOWS_SPLIT_SPHERES, of the first split sphere holding
// it; its second sub-shader ("ShadowmapFilter"
// = "PCF_5x5", for soft lights) averages 5 x 5 comparisons of the map.
#pragma once

// The Vendra text of a sample shader; null when there is none of that name.
const char* GetSampleShaderText(const char* name);
