/*
 * Resolves a state value to its constant or, when it has a valid name, to the property found
 * through the sheet and pass context.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderValues.h"

#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"

namespace Vendra
{
float FloatVal::Get(const PropertySheet& sheet, const ShaderPassContext& context) const
{
    if (!name.IsValid())
        return value;
    shaderprops::PropertyLocation location;
    return shaderprops::GetFloat(sheet, context, name, location);
}

Vector4f VectorVal::Get(const PropertySheet& sheet, const ShaderPassContext& context) const
{
    // The vector's own name wins over its components; without it, each component may still come
    // from its own property.
    if (name.IsValid())
    {
        shaderprops::PropertyLocation location;
        return shaderprops::GetVector(sheet, context, name, location);
    }
    return Vector4f(components[0].Get(sheet, context), components[1].Get(sheet, context),
                    components[2].Get(sheet, context), components[3].Get(sheet, context));
}
}  // namespace Vendra
