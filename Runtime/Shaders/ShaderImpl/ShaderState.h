// Everything a pass sets on the device besides textures: blending, alpha
// test, depth, culling and offset, stencil, the fixed-function values and the
// pass's programs. Values may name float properties, so the state keeps one
// record of device state objects per distinct key (a hash of the values that
// feed it) and builds a record when it meets a new key.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderImpl/ShaderValues.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"

class ChannelAssigns;
class Shader;
class SubProgram;

namespace Vendra
{
class Pass;
class Program;

// The values of one stencil operation set: comparison, pass, fail, depth-fail.
struct StencilOpVals
{
    FloatVal comparison {8.0f};
    FloatVal pass;
    FloatVal fail;
    FloatVal zFail;
    bool IsDefault() const;
};

// When a state cannot run at all it draws with the error shader's programs;
// the shader asset code installs how (until then the state draws nothing).
struct ShaderStateFallback
{
    // Fills one sub-program per kind from the error shader's first pass.
    void (*useErrorPrograms)(SubProgram* out[kShaderTypeCount]) = nullptr;
    void (*markNotSupported)(const Shader* shader) = nullptr;
    void (*markHasErrors)(const Shader* shader) = nullptr;
};
void SetShaderStateFallback(const ShaderStateFallback& fallback);

// Whether passes may set their own stencil state.
extern bool g_GlobalAllowShaderStencil;
// The fog mode of fixed-function passes whose own mode is -1 (0 none).
extern int g_GlobalFogMode;

// MurmurHash2A (seed 0x9747B28C) of the current float values of the names.
uint32_t ComputeStateBlockValuesHash(const std::vector<int>& names, const PropertySheet& sheet,
                                     const ShaderPassContext& context);
// Appends a named, non-built-in value's name once; true when the defaults
// have no float of that name (only the global sheet can give it).
bool AddPropertyToArray(const PropertySheet& defaults, std::vector<int>& list, const FloatVal& value);

class ShaderState
{
public:
    struct DeviceStates
    {
        uint32_t key = 0;
        const DeviceBlendState* blend = nullptr;
        const DeviceDepthState* depth = nullptr;
        const DeviceRasterState* raster = nullptr;
        const DeviceStencilState* stencil = nullptr;
    };

    ShaderState();
    ~ShaderState();
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    void SetProgram(ShaderType kind, Program* program, const Shader* owner);
    void RemoveUnsupportedPrograms(const Shader* shader);
    bool IsShaderStateSupported() const;
    bool GetSupportsFullForwardShadows() const;
    void FindPropsAffectingStateBlocks(const PropertySheet& defaults, std::vector<int>& shaderList);
    const DeviceStates& BuildDeviceStates(uint32_t key, const PropertySheet& sheet, const ShaderPassContext& context);
    // False when the state failed and fell back to the error programs.
    bool FindSubProgramsToUse(const Shader* shader, const Pass* pass, SubProgram* out[kShaderTypeCount],
                              const ShaderPassContext& context);
    const ChannelAssigns* ApplyShaderState(uint32_t key, const PropertySheet& sheet, const ShaderPassContext& context,
                                           const Shader* shader, const Pass* pass);

    // The descriptions, in their value order.
    FloatVal blend[9];  // src, dst, src alpha, dst alpha, colour op, alpha op, write mask, alpha test, alpha to mask
    FloatVal depth[2];  // write, comparison
    FloatVal raster[3];  // cull, depth bias, slope-scaled depth bias
    FloatVal stencilReadMask {255.0f};
    FloatVal stencilWriteMask {255.0f};
    StencilOpVals stencilOps[3];  // both faces, front, back

    VectorVal color;
    VectorVal ambient, diffuse, specular, emission;
    FloatVal shininess;
    bool lighting = false;
    bool separateSpecular = false;
    int colorMaterial = 0;
    int fogMode = -1;
    VectorVal fogColor;
    FloatVal fogDensity, fogStart, fogEnd;
    FloatVal alphaTestRef;
    FloatVal stencilRef;

    const std::vector<DeviceStates>& GetDeviceStates() const { return m_DeviceStates; }
    const std::vector<int>& GetStateProperties() const { return m_StateProperties; }
    bool DependsOnGlobalProperties() const { return m_DependsOnGlobalProperties; }
    Program* GetProgram(ShaderType kind) const { return m_Programs[kind]; }
    const std::vector<ShaderKeywordSet>& GetUnsupportedVariants() const { return m_UnsupportedVariants; }
    bool IsNotSupported() const { return m_NotSupported; }
    int32_t gpuProgramID = -1;

private:
    std::vector<DeviceStates> m_DeviceStates;
    Program* m_Programs[kShaderTypeCount] = {};
    std::vector<ShaderKeywordSet> m_UnsupportedVariants;
    bool m_NotSupported = false;
    std::vector<int> m_StateProperties;
    bool m_DependsOnGlobalProperties = false;
};
}  // namespace Vendra
