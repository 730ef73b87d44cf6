/*
 * Filters OpenGL ES calls through a shadow record, so that a program or texture that is already
 * current costs no bind. The setters compare with the DeviceStateGLES they are given, call through
 * gCoreFuncGLES and then store the new value. Invalidation returns to a known point: it fills the
 * texture records with values that make the next set go through, and sets depth, blend, stencil,
 * cull and scissor state in the driver directly.
 */
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

namespace
{
DeviceStateGLES gProcessState;
}

DeviceStateGLES* g_DeviceStateGLES = &gProcessState;

namespace gles
{
uint32_t TextureTargetForDimension(int dimension)
{
    switch (dimension)
    {
        case kTexDim2D: return GL_TEXTURE_2D;
        case kTexDim3D: return GL_TEXTURE_3D;
        case kTexDimCUBE: return GL_TEXTURE_CUBE_MAP;
        default: return 0;
    }
}

void Invalidate(TextureUnitStateGLES& unit)
{
    // Values no real state has, so that the next set always reaches the driver.
    for (float& value : unit.samplerState)
        value = -1.0f;
    unit.bias = 1.0e6f;
    // Zero cannot serve as the marker, since SetTexture binds name 0 for an identifier without a
    // texture.
    unit.texture = uint32_t(-1);
    unit.stageSetup[0] = uint32_t(-1);
    unit.stageSetup[1] = uint32_t(-1);
    unit.dimension = 0;
}

void Invalidate(DeviceStateGLES& state, GfxDevice* stateFactory)
{
    for (TextureUnitStateGLES& unit : state.textures)
        Invalidate(unit);
    state.activeTextureUnit = -1;
    // With no unit in use SetTexture binds without comparing. Once unit 5 is bound the count is 6
    // and units 0 to 4 are compared too, which is why their records are invalidated above.
    state.textureUnitsInUse = 0;
    state.program = 0;
    state.lightCount = 0;
    for (uint8_t& type : state.lightTypes)
        type = 1;
    state.colorMaterial = 255;
    state.lighting = false;
    state.specular = false;
    InvalidatePipelineStates(state, stateFactory);
}

void InvalidatePipelineStates(DeviceStateGLES& state, GfxDevice* stateFactory)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    state.depthState = state.defaultDepthState;
    gl.glDepthFunc(GL_NEVER);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_FALSE);

    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glDisable(GL_BLEND);
    gl.glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    // The enum exists only with the extension; without it glDisable would raise GL_INVALID_ENUM.
    if (gGraphicsCaps.gles.hasAlphaTestQCOM)
        gl.glDisable(0x0BC0);  // GL_ALPHA_TEST_QCOM

    gl.glDisable(GL_STENCIL_TEST);
    gl.glStencilFuncSeparate(GL_FRONT_AND_BACK, GL_ALWAYS, 0, 255);
    gl.glStencilOpSeparate(GL_FRONT_AND_BACK, GL_KEEP, GL_KEEP, GL_KEEP);
    gl.glStencilMask(255);

    gl.glCullFace(GL_BACK);
    gl.glEnable(GL_CULL_FACE);
    gl.glDisable(GL_POLYGON_OFFSET_FILL);

    gl.glDisable(GL_SCISSOR_TEST);
    state.scissorEnabled = false;

    if (stateFactory != nullptr)
    {
        GfxBlendState blend;
        // All four channels, matching the glColorMask call above.
        blend.renderTargetWriteMask = 15;
        GfxStencilState stencil;
        GfxRasterState raster;
        raster.cullMode = kCullBack;
        state.blendState = stateFactory->CreateBlendState(blend);
        state.stencilState = stateFactory->CreateStencilState(stencil);
        state.rasterState = stateFactory->CreateRasterState(raster);
    }
    else
    {
        state.blendState = nullptr;
        state.stencilState = nullptr;
        state.rasterState = nullptr;
    }
}

void UseGLSLProgram(DeviceStateGLES& state, uint32_t program)
{
    if (state.program == program)
        return;
    gCoreFuncGLES.glUseProgram(program);
    state.program = program;
    // 7 is world, view and projection together (1 + 2 + 4). Uniform values belong to a program in
    // GL, so the matrices have to be sent again after a switch.
    state.transformDirtyFlags |= 7;
}

void ActivateTextureUnit(DeviceStateGLES& state, int unit)
{
    gCoreFuncGLES.glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    state.activeTextureUnit = unit;
}

void SetTexture(DeviceStateGLES& state, TextureID texture, TextureDimension dimension, int unit)
{
    if (unit < 0 || unit >= DeviceStateGLES::kTextureUnitCount)
        return;
    const uint32_t name = TextureIdMap::QueryNativeTexture(texture);
    // Done before the comparison below, so the unit is the active one on return even when the bind
    // is skipped.
    if (state.activeTextureUnit != unit)
        ActivateTextureUnit(state, unit);
    TextureUnitStateGLES& record = state.textures[unit];
    if (unit < state.textureUnitsInUse)
    {
        if (record.texture == name)
            return;
    }
    else
    {
        state.textureUnitsInUse = unit + 1;
    }
    gCoreFuncGLES.glBindTexture(TextureTargetForDimension(dimension), name);
    record.texture = name;
    record.dimension = dimension;
}
}  // namespace gles
