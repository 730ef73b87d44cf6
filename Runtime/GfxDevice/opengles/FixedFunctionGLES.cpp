/*
 * Turns the current fixed-function state into a key and the key into a linked GLSL program,
 * compiling only what no earlier key has produced. ComputeFFPState packs lights, combiner stages,
 * fog and alpha test into an ffp::State, and GetFixedFunctionProgram looks that up in process-wide
 * caches. Vertex and fragment shaders are cached apart from programs, so states that differ in one
 * half can share the other. ClearFixedFunctionPrograms empties all of it, and program pointers
 * handed out before are dangling afterwards.
 */
#include "Runtime/GfxDevice/opengles/FixedFunctionGLES.h"

#include <cstring>
#include <map>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ffp/FfpShaderGeneratorGLES.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GlslProgramGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Three maps keyed by the same state type but ordered by different comparers: two states equal in
// their vertex part find one vertex shader even when their programs differ. A null program or a
// shader name of 0 records a failure.
struct FixedFunctionCaches
{
    std::map<ffp::State, FfpGpuProgramGLES*, ffp::FullStateCompare> programs;
    std::map<ffp::State, GLuint, ffp::VertexStateCompare> vertexShaders;
    std::map<ffp::State, GLuint, ffp::FragmentStateCompare> fragmentShaders;
    int compiled = 0;
};

FixedFunctionCaches& Caches()
{
    // Kept on the heap without a delete, so the maps stay usable while other statics are destroyed
    // at exit.
    static FixedFunctionCaches* caches = new FixedFunctionCaches();
    return *caches;
}

// 0 when the text does not compile (the failure is logged once).
GLuint CompileHalf(GLenum kind, const std::string& text)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const GLuint shader = gl.glCreateShader(kind);
    // Counts attempts, so a shader that fails to compile is included.
    ++Caches().compiled;
    if (GlslGpuProgramGLES::CompileGlslShader(shader, kind == GL_VERTEX_SHADER ? 1 : 2, text))
        return shader;
    gl.glDeleteShader(shader);
    return 0;
}
}  // namespace

namespace gles
{
ffp::State ComputeFFPState(const DeviceStateGLES& state, const GfxFogParams& fog, int alphaFunc)
{
    ffp::State s;
    // Gives unused light slots and stage words a fixed value, so leftovers cannot make two equal
    // states look different.
    std::memset(&s, 0xFF, sizeof(s));
    s.cubeStages = 0;
    s.flags = state.lighting ? ffp::kFfpLighting : 0;
    if (state.lighting)
    {
        const int lights = state.lightCount < 0 ? 0 : (state.lightCount > 8 ? 8 : state.lightCount);
        s.lightCount = uint8_t(lights);
        bool directionalOnly = true;
        for (int i = 0; i < lights; ++i)
        {
            // Four bits per light: types 1 and 0 turn 0xFFFFFFFF into 0xFFFFFFF1, then 0xFFFFFF01.
            s.lightKinds = (s.lightKinds & ~(15u << (4 * i))) | (uint32_t(state.lightTypes[i] & 15) << (4 * i));
            directionalOnly = directionalOnly && state.lightTypes[i] == 1;
        }
        // Also set when lighting is on with no lights.
        if (directionalOnly)
            s.flags |= ffp::kFfpDirectionalOnly;
        if (state.specular)
            s.flags |= ffp::kFfpSpecular;
        if (state.colorMaterial == kColorMatEmission)
            s.flags |= ffp::kFfpColorMaterialEmission;
        else if (state.colorMaterial == kColorMatAmbientAndDiffuse)
            s.flags |= ffp::kFfpColorMaterialAmbientDiffuse;
        else if (state.colorMaterial != kColorMatDisabled)
            ErrorString("Unsupported color material mode");
    }
    else
        s.lightCount = 0;
    if (!state.vertexColorFromMesh)
        s.flags |= ffp::kFfpConstantColor;
    // The stages the bound combiners have, not every unit bound since the
    // last invalidation: a program pass before may have left more units
    // bound, whose stale stage words would be sampled.
    const int stages = state.combinerStages < 0 || state.combinerStages > ffp::kMaxStages ? ffp::kMaxStages
                                                                                            : state.combinerStages;
    // A negative or too large combinerStages has become ffp::kMaxStages by now, which bounds the
    // loop below.
    s.stageCount = uint8_t(stages);
    for (int i = 0; i < stages; ++i)
    {
        if (state.textures[i].dimension == kTexDimCUBE)
            s.cubeStages |= uint8_t(1u << i);
        s.colorCombiner[i] = state.textures[i].stageSetup[0];
        s.alphaCombiner[i] = state.textures[i].stageSetup[1];
    }
    s.fogMode = int8_t(fog.mode < 0 ? 0 : fog.mode);
    // Alpha functions that need no shader test, and all of them when the driver offers the QCOM
    // test, collapse to 0, so they do not create separate programs.
    const bool noTest = alphaFunc == kFuncDisabled || alphaFunc == kFuncAlways || alphaFunc == 255 ||
                        gGraphicsCaps.gles.hasAlphaTestQCOM;
    s.alphaFunc = int8_t(noTest ? 0 : alphaFunc);
    return s;
}

FfpGpuProgramGLES* GetFixedFunctionProgram(const ffp::State& state)
{
    FixedFunctionCaches& caches = Caches();
    auto found = caches.programs.find(state);
    if (found != caches.programs.end())
        return found->second;
    const int version = gGraphicsCaps.gles.featureLevel;
    auto vertex = caches.vertexShaders.find(state);
    if (vertex == caches.vertexShaders.end())
        vertex = caches.vertexShaders
                     .emplace(state, CompileHalf(GL_VERTEX_SHADER,
                                                 ffp::gles::BuildVProgSource(state, version,
                                                                             gGraphicsCaps.gles.hasUniformBuffers)))
                     .first;
    auto fragment = caches.fragmentShaders.find(state);
    if (fragment == caches.fragmentShaders.end())
        fragment = caches.fragmentShaders
                       .emplace(state, CompileHalf(GL_FRAGMENT_SHADER, ffp::gles::BuildFShaderSource(state, version)))
                       .first;
    FfpGpuProgramGLES* program = nullptr;
    if (vertex->second != 0 && fragment->second != 0)
    {
        program = new FfpGpuProgramGLES(vertex->second, fragment->second);
        if (program->GetProgram() == 0)
        {
            delete program;
            program = nullptr;
        }
    }
    // Stored even when null, so a state that failed is not compiled or linked again on each
    // request; the caller gets null until the caches are cleared. The cache owns the program.
    caches.programs.emplace(state, program);
    return program;
}

void ClearFixedFunctionPrograms()
{
    FixedFunctionCaches& caches = Caches();
    for (auto& entry : caches.programs)
        delete entry.second;
    const CoreFuncGLES& gl = gCoreFuncGLES;
    // Names of 0 are failed compiles with nothing to delete. The check on the function pointer
    // lets the caches be emptied when the table has no entry for it.
    for (auto& entry : caches.vertexShaders)
        if (entry.second != 0 && gl.glDeleteShader != nullptr)
            gl.glDeleteShader(entry.second);
    for (auto& entry : caches.fragmentShaders)
        if (entry.second != 0 && gl.glDeleteShader != nullptr)
            gl.glDeleteShader(entry.second);
    caches.programs.clear();
    caches.vertexShaders.clear();
    caches.fragmentShaders.clear();
    caches.compiled = 0;
}

int GetFixedFunctionShaderCount()
{
    return Caches().compiled;
}
}  // namespace gles
