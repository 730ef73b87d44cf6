// Two loops that draw objects with passes chosen by rule: every pass of a
// replacement shader's sub-shader matched by tag, or the shadow caster pass
// into a depth target. Each takes the visible nodes of cull results or the
// frame's draw records.
#pragma once

#include <cstddef>
#include <string>

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

struct ShaderReplaceData;
namespace Vendra
{
struct ShaderPassContext;
}

// Tag name empty: tag -1, sub-shader 0 of shader for every material.
void RenderSceneShaderReplacement(VisibleNode* nodes, size_t count, Shader* shader, const std::string& tag,
                                  Vendra::ShaderPassContext& context);
void RenderSceneShaderReplacement(VisibleNode* nodes, size_t count, const ShaderReplaceData& data,
                                  Vendra::ShaderPassContext& context);
void RenderSceneShaderReplacement(const RenderObjectDataContainer& objects, Shader* shader, const std::string& tag,
                                  Vendra::ShaderPassContext& context);

// Opaque-queue objects with their shadow caster passes. Over visible nodes,
// renderers that only cast shadows are left out (they are not in the picture).
void RenderSceneDepthPass(VisibleNode* nodes, size_t count, const ShaderReplaceData& data, bool noDynamicBatching,
                          Vendra::ShaderPassContext& context);
void RenderSceneDepthPass(const RenderObjectDataContainer& objects, const ShaderReplaceData& data,
                          bool noDynamicBatching, Vendra::ShaderPassContext& context);

// The packed order of replacement and depth-pass entries: sub-shader, static
// batch, coarse depth, material.
uint32_t CalculateReplacementSortKey(int subShader, int staticBatchIndex, float depth, int materialInstanceID);
