// State values a shader writes as constants or as a bracketed float (or
// vector) property: evaluated against a material's sheet and the pass
// context whenever a pass is applied.
#pragma once

#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

namespace Vendra
{
class PropertySheet;
struct ShaderPassContext;

struct FloatVal
{
    float value = 0.0f;
    FastPropertyName name;  // -1: the constant

    FloatVal() = default;
    explicit FloatVal(float v) : value(v) {}
    float Get(const PropertySheet& sheet, const ShaderPassContext& context) const;
};

struct VectorVal
{
    FloatVal components[4];
    FastPropertyName name;  // -1: the four components

    VectorVal() = default;
    VectorVal(float x, float y, float z, float w)
    {
        components[0].value = x;
        components[1].value = y;
        components[2].value = z;
        components[3].value = w;
    }
    Vector4f Get(const PropertySheet& sheet, const ShaderPassContext& context) const;
};
}  // namespace Vendra
