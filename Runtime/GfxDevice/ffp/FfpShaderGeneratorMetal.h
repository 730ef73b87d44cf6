// Metal shading-language text for the fixed-function emulation: one text
// with both functions or each alone, and the two constant-buffer layouts
// that tell the device where each built-in value goes. The member tables
// drive both the text and the layouts, so the two cannot disagree.
#pragma once

#include <string>

#include "Runtime/GfxDevice/ffp/FFPState.h"

class GpuProgramParameters;

namespace ffp
{
namespace metal
{
inline constexpr int kUniformBufferSize = 912;
inline constexpr const char* kVertexEntry = "ffpMtlVProgMain";
inline constexpr const char* kFragmentEntry = "ffpMtlFShaderMain";

std::string BuildShaderSource(const State& state);
std::string BuildVProgSource(const State& state);
std::string BuildFShaderSource(const State& state);
// "ffpMtlVProgUniform" into the first, "ffpMtlFShaderUniform" into the second.
void FillProgramParams(GpuProgramParameters& vertex, GpuProgramParameters& fragment);
// Whether stage s's combiners read its texture.
bool IsTextureUsed(const State& state, int stage);
}  // namespace metal
}  // namespace ffp
