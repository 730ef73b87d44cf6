/*
 * Picks the vertex-lit passes of an object and orders the collected passes for drawing, in both
 * cases by handing this loop's own rules to general templates.
 */
#include <algorithm>

#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardVertexRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSorting.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"

void AppendVertexLitPasses(int objectIndex, const Vendra::SubShader& sub, uint32_t currentOptions, bool lightmapped,
                           bool rgbm, dynamic_array<RPDataVLit>& passes)
{
    // Asked about one pass at a time; the options and lightmap state belong to the object and stay
    // the same throughout.
    auto suitable = [&](const Vendra::Pass& pass) {
        return IsVertexLitPassSuitable(currentOptions, GetPassRenderOptions(pass), pass.GetLightMode(), lightmapped,
                                       rgbm);
    };
    AppendSuitablePasses(objectIndex, sub, suitable, kVLitPassFirstBit, kVLitPassMultiBit, false, passes);
}

namespace
{
// The vertex-lit loop orders by the static lightmap alone, earlier static
// batches first, and by material without the shader.
struct VertexPassKeys
{
    static constexpr uint32_t kFirstBit = kVLitPassFirstBit;
    static constexpr bool kStaticBatchDescending = false;
    static constexpr bool kShaderBeforeMaterial = false;
    static uint32_t Lightmap(const RenderObjectData& o) { return o.GetStaticLightmapIndex(); }
};
}  // namespace

// Passes name their objects by index, so only the passes are reordered and the objects have to
// stay where they are.
void SortVertexLitPasses(const RenderObjectDataContainer& objects, dynamic_array<RPDataVLit>& passes, bool opaque)
{
    SortLoopPasses<VertexPassKeys>(objects, passes, opaque);
}
