// A camera's replacement shader and the tag whose values pick its sub-shaders.
#pragma once

#include <cstdint>

class Shader;

struct ShaderReplaceData
{
    Shader* replacementShader = nullptr;
    int32_t replacementTagID = -1;  // -1: no tag, sub-shader 0
};
