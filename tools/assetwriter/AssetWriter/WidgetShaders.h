// The widget toolkit's shaders, for the built-in resources: the texture
// times the vertex colour, blended over the frame, with variants that clip
// to 1 to 4 regions (soft edges, each region rotatable about the panel) and
// one that masks with a clip texture.
#pragma once

#include <string>

// The Vendra text of the toolkit shader stored under this built-in resource
// name; null when there is none.
const char* GetWidgetShaderText(const char* resourceName);
// The built-in resource names of every toolkit shader, and the shader name
// each declares, for the resource file and the script mapper.
struct WidgetShaderName
{
    const char* resource;
    std::string shader;
};
const WidgetShaderName* WidgetShaderNames(int& count);
// A text shader's clipped variant under `name`: _Color times the vertex
// colour, its alpha times the coverage of _MainTex (a glyph atlas), clipped to
// one region as the one-region toolkit variant clips (OpenGL ES only).
std::string ClippedTextShaderText(const std::string& name);
