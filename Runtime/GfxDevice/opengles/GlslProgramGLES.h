// GLSL programs of shader assets: the text split into its vertex and
// fragment halves, the engine's attributes bound to fixed locations, compile
// and link with their logs, and the program-binary cache on disk that lets
// later runs skip compiling. A cache file starts with a header naming the
// driver and the program's digest, so that no binary of another driver or
// text is ever handed to the driver as this program.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles/UniformsGLES.h"

class ChannelAssigns;
class BuiltinShaderParamValues;

class GlslGpuProgramGLES final : public GpuProgram
{
public:
    // The output's shader name is for messages only; its parameters are
    // filled from the linked program.
    GlslGpuProgramGLES(const std::string& text, CreateGpuProgramOutput& output);
    ~GlslGpuProgramGLES() override;
    // The device binds the program itself and feeds its uniforms.
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}

    uint32_t GetProgram() const { return m_Program; }
    uint32_t GetVertexShader() const { return m_VertexShader; }
    uint32_t GetFragmentShader() const { return m_FragmentShader; }
    // Whether the program came from the binary cache.
    bool WasLoadedFromCache() const { return m_FromCache; }

    // Makes the program current and sends the values of a stream the
    // parameters prepared (null: the built-in values), then binds the
    // stream's textures on their units.
    void ApplyGpuProgramGLES(const GpuProgramParameters& params, const uint8_t* values);
    UniformCacheGLES& GetUniformCache() { return m_UniformCache; }

    bool Create(const std::string& text, ChannelAssigns* channels);
    // Makes the program current, reads its uniforms and blocks into the
    // parameters, announces its constant buffers and readies the parameters.
    static void FillParams(uint32_t program, GpuProgramParameters& params, PropertyNamesSet* names);
    bool CompileProgram(const std::string& vertex, const std::string& fragment, ChannelAssigns* channels);
    static bool CompileGlslShader(uint32_t shader, int kind, const std::string& text);
    static bool LinkGlslProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader);
    // kind 0 reads the program's log, 1 and 2 the shader's; 1 when a log was printed.
    static int ParseGlslErrors(uint32_t object, int kind, const char* text);

private:
    uint32_t m_Program = 0;
    uint32_t m_VertexShader = 0;
    uint32_t m_FragmentShader = 0;
    bool m_FromCache = false;
    UniformCacheGLES m_UniformCache;
};

// Shaders built by the back end itself (the fixed-function emulation): two
// compiled shader objects the caller keeps, linked with the engine's
// attributes, samplers u_sampler0 to 3 on units 0 to 3, fed from the
// built-in values only.
class FfpGpuProgramGLES
{
public:
    FfpGpuProgramGLES(uint32_t vertexShader, uint32_t fragmentShader);
    ~FfpGpuProgramGLES();
    FfpGpuProgramGLES(const FfpGpuProgramGLES&) = delete;
    FfpGpuProgramGLES& operator=(const FfpGpuProgramGLES&) = delete;

    void ApplyGpuProgramGLES(const BuiltinShaderParamValues& builtins, ConstantBuffersGLES* buffers);
    uint32_t GetProgram() const { return m_Program; }
    GpuProgramParameters& GetParams() { return *m_Params; }

private:
    UniformCacheGLES m_UniformCache;
    uint32_t m_Program = 0;
    uint32_t m_VertexShader = 0;
    uint32_t m_FragmentShader = 0;
    GpuProgramParameters* m_Params = nullptr;
};

namespace gles
{
// The fragment text with the precision statement after its leading
// white space and '#' lines.
std::string InsertFragmentPrecision(const std::string& fragment, bool highPrecision);
// Binds the attributes the vertex text names; false when one would need a
// location the device does not have (the rest are then left unbound).
bool BindGlslAttributes(uint32_t program, const std::string& vertex, ChannelAssigns* channels);
// Decides whether the binary cache is on and makes its folder (directory
// empty: the application's temporary cache folder); the result is also the
// binary-shader capability.
bool InitBinaryShadersSupportGLES(const std::string& directory = std::string());
// The cache folder, ending in '/'; empty when the cache is off.
const std::string& GetShaderCachePathGLES();
// The file a program's binary is kept in: 32 hex digits, a 128-bit hash
// of vertex text, NUL, fragment text (the file itself holds both texts).
std::string ShaderCacheFileName(const std::string& vertex, const std::string& fragment);
// Cache files larger than this are not read.
inline constexpr size_t kMaxShaderCacheFileSize = 16u << 20;
}  // namespace gles
