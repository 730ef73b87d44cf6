// Shaders in data descriptions, and the texts of the project's own built-in
// shaders that the built-in resource file holds:
//
//   object 17 Shader
//   set builtin Internal-ErrorShader.shader   the text of a built-in shader, and its name
//   set text Shader "X" { ... }               a text on one line
#pragma once

// The Vendra text of a built-in shader by its resource name; null when none.
const char* GetBuiltinShaderText(const char* resourceName);

void RegisterShaderDescriptionSetters();
