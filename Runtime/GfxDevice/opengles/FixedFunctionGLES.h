// The fixed-function emulation's side of the device: the record of a draw
// made from the device state, and the process-wide caches of generated
// programs and of their compiled halves, so that a record is generated and
// compiled once and every later draw with an equal record reuses it.
#pragma once

#include "Runtime/GfxDevice/ffp/FFPState.h"

struct DeviceStateGLES;
struct GfxFogParams;
class FfpGpuProgramGLES;

namespace gles
{
// alphaFunc is the current blend state's alpha-test function.
ffp::State ComputeFFPState(const DeviceStateGLES& state, const GfxFogParams& fog, int alphaFunc);
// The linked program of a record (generated, compiled and linked on the
// first request); null for a record whose shaders failed, which is not
// tried again until the caches are cleared.
FfpGpuProgramGLES* GetFixedFunctionProgram(const ffp::State& state);
// Deletes every cached program and shader.
void ClearFixedFunctionPrograms();
// Shader objects compiled for the caches so far (a measure for tests).
int GetFixedFunctionShaderCount();
}  // namespace gles
