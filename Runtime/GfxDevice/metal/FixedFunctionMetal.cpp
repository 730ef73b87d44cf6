// The fixed-function emulation: the device's settings condensed into a
// record, generated programs found or made for it (vertex and fragment
// cached apart, so a change that concerns one stage reuses the other), and
// the built-in values they read filled before the draw.
#include <cmath>
#include <cstring>
#include <map>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ffp/FfpShaderGeneratorMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Program pointers may be null: a record whose library or function could not be made keeps a null
// entry, so later draws with the same settings find it and are dropped without compiling again.
struct FixedFunctionPrograms
{
    std::map<ffp::State, GpuProgramMetal*, ffp::VertexStateCompare> vertex;
    std::map<ffp::State, GpuProgramMetal*, ffp::FragmentStateCompare> fragment;
    GpuProgramParameters vertexParams;
    GpuProgramParameters fragmentParams;
    // The parameter tables are the same for every generated program, so one fill serves all
    // records. PrepareFixedFunction does it on its first call and sets this flag.
    bool paramsReady = false;
};

// Generated programs live for the process.
FixedFunctionPrograms& Programs()
{
    // Held by a pointer that is not deleted, so the cache is still there while other statics are
    // torn down, and a second device finds the programs of the first.
    static FixedFunctionPrograms* programs = new FixedFunctionPrograms();
    return *programs;
}
}  // namespace

void GfxDeviceMetal::FillFFPState(ffp::State& state, const ChannelAssigns& channels) const
{
    // lightKinds, cubeStages and the flags are built up with or-assignments or set only in some
    // branches, so the record has to start from zero for equal settings to give equal records.
    std::memset(&state, 0, sizeof(state));
    state.flags = m_LightingOn ? ffp::kFfpLighting : 0;
    if (m_LightingOn)
    {
        state.lightCount = uint8_t(m_LightCount);
        // With no lights the loop does not run and this stays true, so lighting with a light count
        // of 0 also gets the directional-only flag.
        bool directionalOnly = true;
        for (int i = 0; i < m_LightCount && i < 8; ++i)
        {
            // Four bits per light, light 0 lowest: types 1 and 2 for lights 0 and 1 give 0x21.
            // Eight lights fill the 32 bits, which is why the loop stops at 8.
            state.lightKinds |= uint32_t(m_LightTypes[i] & 15) << (4 * i);
            directionalOnly = directionalOnly && m_LightTypes[i] == 1;
        }
        if (directionalOnly)
            state.flags |= ffp::kFfpDirectionalOnly;
        if (m_SeparateSpecular)
            state.flags |= ffp::kFfpSpecular;
        if (m_ColorMaterialMode == 1)
            state.flags |= ffp::kFfpColorMaterialEmission;
        else if (m_ColorMaterialMode == 2)
            state.flags |= ffp::kFfpColorMaterialAmbientDiffuse;
        else if (m_ColorMaterialMode != 0)
            ErrorString("Unsupported color material mode");
    }
    int stages = m_TextureStageCount;
    // A count outside 0 to 4 is taken as 4, so 6 and -1 both give four stages. The combiner arrays
    // are indexed by this count below.
    if (stages < 0 || stages > 4)
        stages = 4;
    state.stageCount = uint8_t(stages);
    for (int i = 0; i < stages; ++i)
    {
        state.colorCombiner[i] = m_TextureStages[i].colorCombiner;
        state.alphaCombiner[i] = m_TextureStages[i].alphaCombiner;
        if (m_TextureStages[i].dimension == kTexDimCUBE)
            state.cubeStages |= uint8_t(1u << i);
    }
    state.fogMode = int8_t(m_FogParams.mode == -1 ? 0 : m_FogParams.mode);
    const uint8_t alpha = m_CurrentBlendState != nullptr ? m_CurrentBlendState->sourceState.alphaTest : 0;
    // The values 0, 8 and 255 share the record value 0, so blend states that differ only among
    // these use one fragment program. Without a blend state the value is 0 as well.
    state.alphaFunc = int8_t(alpha == 0 || alpha == 8 || alpha == 255 ? 0 : alpha);
    // DrawBuffers sets m_HasVertexColor from the draw's channels just before it gets here; without
    // vertex colours the program takes its colour from a constant.
    if (!m_HasVertexColor)
        state.flags |= ffp::kFfpConstantColor;
    // Looks at the fixed-function targets, those below kVertexCompAttrib0, and sets the flag when
    // one of them is fed from the normal channel.
    for (int t = 0; t < kVertexCompAttrib0; ++t)
        if (channels.GetSourceForTarget(VertexComponent(t)) == kShaderChannelNormal)
            state.flags |= ffp::kFfpHasNormals;
}

// Called by DrawBuffers when a pass lacks a vertex or fragment program. Makes the generated pair
// active, gives it a constant block and fills it; on false the caller drops the draw.
bool GfxDeviceMetal::PrepareFixedFunction(const ChannelAssigns& channels)
{
    ffp::State state;
    FillFFPState(state, channels);
    FixedFunctionPrograms& cache = Programs();
    // The same record is looked up in both maps, but each map has its own comparator, so a change
    // that matters to one stage misses in that map and still hits in the other.
    auto v = cache.vertex.find(state);
    auto f = cache.fragment.find(state);
    if (v == cache.vertex.end() && f == cache.fragment.end())
    {
        // With both stages missing, one library is compiled and both entry points are taken from
        // it, instead of two compiles. If it fails, null goes into both maps.
        mtl::Ref<mtl::Library> library = CreateMTLLibraryFromSource(ffp::metal::BuildShaderSource(state));
        GpuProgramMetal* vp =
            library != nullptr ? CreateMetalShaderFromLibrary(kShaderVertex, *library, ffp::metal::kVertexEntry) : nullptr;
        GpuProgramMetal* fp = library != nullptr
                                  ? CreateMetalShaderFromLibrary(kShaderFragment, *library, ffp::metal::kFragmentEntry)
                                  : nullptr;
        v = cache.vertex.emplace(state, vp).first;
        f = cache.fragment.emplace(state, fp).first;
    }
    else if (f == cache.fragment.end())
    {
        f = cache.fragment
                .emplace(state, CreateMetalShaderSource(kShaderFragment, ffp::metal::BuildFShaderSource(state),
                                                        ffp::metal::kFragmentEntry))
                .first;
    }
    else if (v == cache.vertex.end())
    {
        v = cache.vertex
                .emplace(state, CreateMetalShaderSource(kShaderVertex, ffp::metal::BuildVProgSource(state),
                                                        ffp::metal::kVertexEntry))
                .first;
    }
    if (!cache.paramsReady)
    {
        ffp::metal::FillProgramParams(cache.vertexParams, cache.fragmentParams);
        cache.paramsReady = true;
    }
    // Tested before the pointers are overwritten, so a run of draws with the same generated pair
    // keeps its pipeline key.
    if (m_ActivePrograms[kShaderVertex] != v->second || m_ActivePrograms[kShaderFragment] != f->second)
        m_PipeKeyDirty = true;
    m_ActivePrograms[kShaderVertex] = v->second;
    m_ActivePrograms[kShaderFragment] = f->second;
    m_ActiveParams[kShaderVertex] = &cache.vertexParams;
    m_ActiveParams[kShaderFragment] = &cache.fragmentParams;
    // Stays set until SetShadersThreadable clears it. Until then each draw comes back here, since
    // settings such as fog or lighting may have changed the record.
    m_FixedFunctionActive = true;
    m_ConstantsStale = true;
    if (v->second == nullptr || f->second == nullptr)
        return false;

    // Both stages' space is reserved before either program's values are applied below, as the
    // layout of the block is settled only by EndAllocConstants.
    m_ConstantBuffers.BeginAllocConstants();
    m_ConstantBuffers.AllocConstantSpace(kShaderVertex, cache.vertexParams.GetConstantBuffers()[0].size);
    m_ConstantBuffers.AllocConstantSpace(kShaderFragment, cache.fragmentParams.GetConstantBuffers()[0].size);
    m_ConstantBuffers.EndAllocConstants();

    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    for (int i = 0; i < m_TextureStageCount && i < 4; ++i)
    {
        values.SetVectorParam(kShaderVecFFTextureEnvColor0 + i, m_TextureStages[i].color);
        values.SetVectorParam(kShaderVecFFTextureST0 + i, m_TextureStages[i].lightmapTransform
                                                              ? values.GetVectorParam(kShaderVecLightmapST)
                                                              : m_TextureStages[i].tilingOffset);
    }
    // The texture, lighting and fog values must be in place before the two ApplyFFPGpuProgram
    // calls, which take them from here.
    ffp::SetLightingAndFogValues(values, m_LightingOn, m_Material, m_LightCount, m_FogParams);
    v->second->ApplyFFPGpuProgram(cache.vertexParams, values);
    f->second->ApplyFFPGpuProgram(cache.fragmentParams, values);
    return true;
}

// Counts vertex programs that were made, leaving out the null entries of failed ones. The cache
// belongs to the process, so programs made under an earlier device are counted too.
int GfxDeviceMetal::FixedFunctionProgramCount()
{
    int count = 0;
    for (const auto& [state, program] : Programs().vertex)
        count += program != nullptr ? 1 : 0;
    return count;
}
