/*
 * Finds which known attributes a vertex text names and ties them to fixed locations and mesh
 * channels. Both functions walk the same table, so a name has the same location in either.
 * Tangents have no row and are placed after the loop, once the slots in use are known.
 */
#include "Runtime/GfxDevice/GlslAttributes.h"

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Utilities/LogAssert.h"

namespace glsl
{
namespace
{
struct AttributeRow
{
    const char* glslName;
    int location;  // -1: never bound
    const char* channelName;
    VertexComponent component;
};
constexpr AttributeRow kAttributes[] = {
    {"_glesVertex", 0, "Vertex", kVertexCompVertex},
    {"_glesColor", 1, "Color", kVertexCompColor},
    {"_glesNormal", 2, "Normal", kVertexCompNormal},
    {"_gles_unused__", -1, nullptr, kVertexCompTexCoord},
    {"_glesMultiTexCoord0", 3, "TexCoord", kVertexCompTexCoord0},
    {"_glesMultiTexCoord1", 4, "TexCoord1", kVertexCompTexCoord1},
    {"_glesMultiTexCoord2", 5, "TexCoord2", kVertexCompTexCoord2},
    {"_glesMultiTexCoord3", 6, "TexCoord3", kVertexCompTexCoord3},
    {"_glesMultiTexCoord4", 7, "TexCoord4", kVertexCompTexCoord4},
    {"_glesMultiTexCoord5", 8, "TexCoord5", kVertexCompTexCoord5},
    {"_glesMultiTexCoord6", 9, "TexCoord6", kVertexCompTexCoord6},
    {"_glesMultiTexCoord7", 10, "TexCoord7", kVertexCompTexCoord7},
};
}  // namespace

bool AssignGlslAttributes(const std::string& vertex, int maxAttributes, ChannelAssigns* channels,
                          AttributeBinder binder, void* context)
{
    for (const AttributeRow& row : kAttributes)
    {
        // This is a plain substring search, so a name anywhere in the text counts as read.
        if (vertex.find(row.glslName) == std::string::npos)
            continue;
        if (row.location < 0)
            continue;
        // Rows handled before this one have already reached the binder and the channels when false
        // is returned.
        if (row.location >= maxAttributes)
        {
            WarningString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        if (binder != nullptr)
            binder(context, row.location, row.glslName);
        if (channels != nullptr && row.channelName != nullptr)
        {
            const ShaderChannel channel = GetShaderChannelFromName(row.channelName);
            if (channel >= 0)
                channels->Bind(channel, row.component);
        }
    }
    // A tangent takes the first texture coordinate slot from 2 up that is free.
    const size_t first = vertex.find("TANGENT");
    // One mention of TANGENT is not enough; the text must contain the word twice.
    if (channels != nullptr && first != std::string::npos && vertex.find("TANGENT", first + 1) != std::string::npos)
    {
        // Read after the loop, so that the texture coordinates bound there count as taken.
        const uint32_t used = channels->GetTargetMap();
        for (int component = kVertexCompTexCoord2; component <= kVertexCompTexCoord6; ++component)
        {
            if ((used & (1u << component)) != 0)
                continue;
            // The tangent's location is component - 1. Later slots lie higher still, so the search
            // ends here; the tangent then stays unbound and the result is still true.
            if (component - 1 >= maxAttributes)
                break;
            channels->Bind(kShaderChannelTangent, VertexComponent(component));
            if (binder != nullptr)
                binder(context, component - 1, "_glesTANGENT");
            break;
        }
    }
    return true;
}

void ForEveryGlslAttribute(int maxAttributes, AttributeBinder binder, void* context)
{
    // The binder is called without a null check, so it is required here.
    for (const AttributeRow& row : kAttributes)
        if (row.location >= 0 && row.location < maxAttributes)
            binder(context, row.location, row.glslName);
}
}  // namespace glsl
