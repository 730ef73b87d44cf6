// The shadow of the driver state the OpenGL ES back end sets, so that a draw
// issues only the calls that change something: texture units, the current
// program, the pipeline state objects. The device embeds one; code without a
// device at hand reaches it through g_DeviceStateGLES.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ConstantBuffersGLES;
class GfxDevice;

struct TextureUnitStateGLES
{
    float samplerState[8];
    float bias;
    uint32_t texture;  // GL name
    uint32_t stageSetup[2];
    int32_t dimension;  // 0 none, 2 2D, 3 3D, 4 cube
};

struct DeviceStateGLES
{
    static constexpr int kTextureUnitCount = 32;

    uint32_t transformDirtyFlags = 0;  // 1 world, 2 view, 4 projection
    TextureUnitStateGLES textures[kTextureUnitCount] = {};
    int textureUnitsInUse = 0;
    int activeTextureUnit = -1;
    uint32_t program = 0;

    // Fixed-function inputs.
    int lightCount = 0;
    uint8_t lightTypes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    int colorMaterial = 255;
    bool lighting = false;
    bool specular = false;
    int combinerStages = 0;          // texture stages of the bound combiners
    bool vertexColorFromMesh = false;  // the draw feeds colour from the mesh

    const DeviceDepthState* depthState = nullptr;
    const DeviceStencilState* stencilState = nullptr;
    const DeviceBlendState* blendState = nullptr;
    const DeviceRasterState* rasterState = nullptr;
    const DeviceDepthState* defaultDepthState = nullptr;
    bool scissorEnabled = false;
    // The device's uniform buffers; null without a device.
    ConstantBuffersGLES* constantBuffers = nullptr;
};

// The device's state; a process-wide one until a device installs its own.
extern DeviceStateGLES* g_DeviceStateGLES;

namespace gles
{
void Invalidate(TextureUnitStateGLES& unit);
// Forgets every cached value and resets the driver's pipeline state; the
// state objects come from the factory when one is given.
void Invalidate(DeviceStateGLES& state, GfxDevice* stateFactory = nullptr);
void InvalidatePipelineStates(DeviceStateGLES& state, GfxDevice* stateFactory = nullptr);
void UseGLSLProgram(DeviceStateGLES& state, uint32_t program);
void ActivateTextureUnit(DeviceStateGLES& state, int unit);
// Binds the GL texture of the identifier (0 when it has none) to the unit.
void SetTexture(DeviceStateGLES& state, TextureID texture, TextureDimension dimension, int unit);
// The target of a texture dimension; 0 for dimensions without one.
uint32_t TextureTargetForDimension(int dimension);
}  // namespace gles
