// Shaders and materials in data descriptions, and the texts of the project's own built-in
// shaders that the built-in resource file holds:
//
//   object 17 Shader
//   set builtin Internal-ErrorShader.shader   the text of a built-in shader, and its name
//                                             (also Internal-Clear, Sprites-Default,
//                                             Internal-CubeCopy, -CubeBlur, -CubeBlend,
//                                             Internal-BlitCopy, the canvas's UI-Default
//                                             and UI-DefaultFont, and
//                                             the deferred paths' Internal-PrePassLighting,
//                                             -DeferredShading, -CombineDepthNormals)
//   set text Shader "X" { ... }               a text on one line
//   set sample Lit                            one of the sample data's shaders (SampleShaders.h)
//   ref dependency <id of a Shader>           a shader its "Dependency" lines name: a stored
//                                             shader looks for those among its listed ones
// and materials:
//   object 10754 Material
//   set name Sprites-Default
//   ref shader <id of a Shader>               the shader it draws with
//   set float _Stencil 1                      a float property's value
//   set color _Color 1 0.5 0 1                a colour property's value
// and the graphics settings' lighting shaders of the deferred paths:
//   object <id> GraphicsSettings
//   ref deferredShader <id of a Shader>       deferred shading's
//   ref legacyDeferredShader <id of a Shader> the light pre-pass's
#pragma once

// The Vendra text of a built-in shader by its resource name; null when none.
const char* GetBuiltinShaderText(const char* resourceName);

// The built-in shaders that every player's script mapper names, by resource
// name: the canvas's default materials find "UI/Default" and "UI/Default
// Font" there.
inline constexpr const char* kCanvasShaderResources[] = {"UI-Default.shader", "UI-DefaultFont.shader"};

void RegisterShaderDescriptionSetters();
