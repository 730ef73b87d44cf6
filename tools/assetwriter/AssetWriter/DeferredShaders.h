// The shaders of the two deferred paths, OpenGL ES 3 only (the screen harness
// draws them on Mesa's ES3). Both paths share one layout of the normals:
// camera-space normal x and y (z, towards the camera, follows from them) and
// the linear depth over the far plane in 16 bits:
//   rgba = (n.x * 0.5 + 0.5, n.y * 0.5 + 0.5, depth hi, depth lo).
// The pre-pass base pass writes it into "Deferred NormalsSpec", the deferred
// pass into G-buffer target 2; the lights read it back from
// "_CameraNormalsTexture". LDR light buffers hold exp2(-light): they start
// white, lights multiply into them (the blend DstColor Zero) and the final
// passes take -log2 of what they read; HDR ones add the light itself.
//
// "Deferred" ("Ludra/Sample Deferred"): an opaque _Color, lit per pixel by
// every light in both deferred paths (PREPASSBASE, PREPASSFINAL, DEFERRED
// passes) and by the main directional light in forward (FORWARDBASE).
// "Internal-PrePassLighting.shader" ("Hidden/Internal-PrePassLighting"): the
// pre-pass light material, pass 0 for LDR, pass 1 for HDR light buffers.
// "Internal-DeferredShading.shader" ("Hidden/Internal-DeferredShading"): pass
// 0 lights the G-buffer (its blend factors from _SrcBlend and _DstBlend),
// pass 1 combines target 3 into the camera's target where the base passes
// marked an object (_StencilNonBackground).
// "Internal-CombineDepthNormals.shader" ("Hidden/Internal-CombineDepthNormals"):
// the depth-normals texture, which holds the same layout as the normals.
#pragma once

const char* GetDeferredSampleShaderText();
// The text of one of the three built-in shaders above by resource name; null
// for another name.
const char* GetDeferredBuiltinShaderText(const char* resourceName);
