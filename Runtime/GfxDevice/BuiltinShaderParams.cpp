/*
 * Translates built-in shader parameter names to indices and back for instance matrices, vectors,
 * other matrices and texture environments. Index-to-name calls read tables kept in index order,
 * while name-to-index calls binary-search name-sorted lists built from those tables plus some
 * generated names and aliases. The lists live in one shared heap object, created under a mutex on
 * first use and built again if needed after a cleanup. CheckMatrixParam uses the instance-matrix
 * lookup to record where a shader keeps such a matrix.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// Position is the index, so names must follow the order of the instance matrix enum. Too few names
// would still compile and leave null entries, which the sort in BuildLists would pass to strcmp;
// add a name and its enum value together.
const char* const kInstanceMatrixNames[kShaderInstanceMatCount] = {
    "glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
    "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0", "_glesNormalMatrix"};

const char* const kMatrixNames[kShaderMatCount] = {
    "ludra_MatrixV", "glstate_matrix_projection", "ludra_MatrixVP", "_WorldToCamera", "_CameraToWorld",
    "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3", "ludra_LightmapMatrix", "_Projector",
    "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix", "_LightMatrix0", "ludra_CameraProjection",
    "ludra_CameraInvProjection"};

// "gray" and "grey" are separate entries with indices 3 and 4, not two names for one index; the
// same goes for the two ramp spellings.
const char* const kTexEnvNames[kShaderTexEnvCount] = {
    "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "blackCube", "lightmap",
    "ludra_Lightmap", "ludra_LightmapInd", "ludra_DynamicLightmap", "ludra_DynamicDirectionality",
    "ludra_DynamicNormal", "_DitherMaskLOD", "_DitherMaskLOD2D", "ludra_RandomRotation16", "ludra_NHxRoughness",
    "ludra_SpecCube0", "ludra_SpecCube1", "_PlanarReflectionTex0", "_PlanarReflectionTex1", "_PlanarReflectionTex2"};

// Vectors 32 on, in index order; 0-31 are the numbered light groups.
const char* const kVectorNamesFrom32[] = {
    "glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0", "_WorldSpaceCameraPos",
    "_ProjectionParams", "_ScreenParams", "_ZBufferParams", "ludra_OrthoParams", "_LightPositionRange",
    "ludra_Ambient", "ludra_LightmapFade",
    "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3", "_LightShadowData",
    "ludra_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar", "ludra_ShadowSplitSpheres0",
    "ludra_ShadowSplitSpheres1", "ludra_ShadowSplitSpheres2", "ludra_ShadowSplitSpheres3",
    "ludra_ShadowSplitSqRadii", "ludra_ShadowCascadeScales", "ludra_ShadowFadeCenterAndType",
    "ludra_LODFade", "ludra_LightmapST", "ludra_DynamicLightmapST", "ludra_SHAr", "ludra_SHAg", "ludra_SHAb",
    "ludra_SHBr", "ludra_SHBg", "ludra_SHBb", "ludra_SHC",
    "_Time", "_SinTime", "_CosTime", "_PiTime", "ludra_DeltaTime",
    "ludra_4LightPosX0", "ludra_4LightPosY0", "ludra_4LightPosZ0", "ludra_4LightAtten0",
    "ludra_FogStart", "ludra_FogEnd", "ludra_FogDensity", "ludra_FogColor", "ludra_FogParams",
    "ludra_ColorSpaceGrey", "ludra_ColorSpaceDouble", "ludra_ColorSpaceLuminance",
    "ludra_LightGammaCorrectionConsts", "ludra_NPOTScale",
    "ludra_CameraWorldClipPlanes0", "ludra_CameraWorldClipPlanes1", "ludra_CameraWorldClipPlanes2",
    "ludra_CameraWorldClipPlanes3", "ludra_CameraWorldClipPlanes4", "ludra_CameraWorldClipPlanes5",
    "ludra_AmbientSky", "ludra_AmbientEquator", "ludra_AmbientGround", "ludra_ColorSpaceDielectricSpec",
    "_PlanarReflection0", "_PlanarReflection1", "_PlanarReflection2", "_PlanarReflectionTangent0",
    "_PlanarReflectionTangent1", "_PlanarReflectionTangent2", "_PlanarReflectionBiTangent0",
    "_PlanarReflectionBiTangent1", "_PlanarReflectionBiTangent2",
    "white_TexelSize", "black_TexelSize", "red_TexelSize", "gray_TexelSize", "grey_TexelSize",
    "grayscaleRamp_TexelSize", "greyscaleRamp_TexelSize", "bump_TexelSize", "blackCube_TexelSize",
    "lightmap_TexelSize", "ludra_Lightmap_TexelSize", "ludra_LightmapInd_TexelSize",
    "ludra_DynamicLightmap_TexelSize", "ludra_DynamicLightmapDirectionality_TexelSize",
    "_LightTextureB0_TexelSize", "_GUIClipTexture_TexelSize", "_DitherMaskLOD_TexelSize",
    "_DitherMaskLOD2D_TexelSize", "ludra_RandomRotation16_TexelSize", "ludra_NHxRoughness_TexelSize",
    "ludra_SpecCube_TexelSize",
    "white_HDR", "black_HDR", "red_HDR", "gray_HDR", "grey_HDR", "grayscaleRamp_HDR", "greyscaleRamp_HDR",
    "bump_HDR", "blackCube_HDR", "lightmap_HDR", "ludra_Lightmap_HDR", "ludra_LightmapInd_HDR",
    "ludra_DynamicLightmap_HDR", "ludra_DynamicLightmapDirectionality_HDR", "_LightTextureB0_HDR",
    "_GUIClipTexture_HDR", "_DitherMaskLOD_HDR", "_DitherMaskLOD2D_HDR", "ludra_RandomRotation16_HDR",
    "ludra_NHxRoughness_HDR", "ludra_SpecCube0_HDR",
    "ludra_SpecCube0_BoxMax", "ludra_SpecCube0_BoxMin", "ludra_SpecCube0_ProbePosition", "ludra_SpecCube1_HDR",
    "ludra_SpecCube1_BoxMax", "ludra_SpecCube1_BoxMin", "ludra_SpecCube1_ProbePosition",
    "_glesFFColor", "_glesTextureEnvColor0", "_glesTextureEnvColor1", "_glesTextureEnvColor2",
    "_glesTextureEnvColor3", "_glesTextureST0", "_glesTextureST1", "_glesTextureST2", "_glesTextureST3",
    "_glesFrontMaterial.emission", "_glesFrontMaterial.ambient", "_glesFrontMaterial.diffuse",
    "_glesFrontMaterial.specular", "_glesFrontMaterial.shininess", "_glesAlphaTestReference", "_glesFogColor",
    "_glesFogParams", "_glesLightColor0", "_glesLightColor1", "_glesLightColor2", "_glesLightColor3",
    "_glesLightColor4", "_glesLightColor5", "_glesLightColor6", "_glesLightColor7"};
// The array above has no declared size so that its length can be checked here. This catches a
// missing or surplus name but not two swapped ones, which would silently exchange their indices.
static_assert(32 + sizeof(kVectorNamesFrom32) / sizeof(kVectorNamesFrom32[0]) == kShaderVecCount);

struct NameIndex
{
    const char* name;
    int index;
};

// The lists and vectorNames hold raw pointers into the strings of owned, so owned must not change
// once they are taken, and a copy of this struct would still point into the original's strings.
struct NameLists
{
    std::vector<std::string> owned;  // the generated light names
    std::vector<NameIndex> instanceMatrices, vectors, matrices, texEnvs;
    const char* vectorNames[kShaderVecCount] = {};
};

// Null until the first lookup or explicit initialization, and null again after cleanup.
NameLists* gLists = nullptr;
std::mutex gListsMutex;

// Byte-wise and case-sensitive. Sorting and searching must both use this order, or the binary
// search would miss names that are present.
bool NameIndexByName(const NameIndex& a, const NameIndex& b)
{
    return std::strcmp(a.name, b.name) < 0;
}

NameLists* BuildLists()
{
    NameLists* lists = new NameLists();
    static const char* const kLightGroups[4] = {"ludra_LightColor", "ludra_LightPosition", "ludra_SpotDirection",
                                                "ludra_LightAtten"};
    // 4 groups of 8 light names, then 4 groups of 4 synonyms. Pointers into these strings are
    // taken only after the last push_back, so no reallocation can invalidate them.
    lists->owned.reserve(32 + 16);
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 8; ++i)
            lists->owned.push_back(std::string(kLightGroups[g]) + char('0' + i));
    // Paired by position with kSynonymBase below. Attenuation comes before spot direction here,
    // the reverse of kLightGroups, so reordering one array means reordering the other.
    static const char* const kSynonymGroups[4] = {"diffuse", "position", "attenuation", "spotDirection"};
    static const int kSynonymBase[4] = {kShaderVecLightColor0, kShaderVecLightPosition0, kShaderVecLightAtten0,
                                        kShaderVecSpotDirection0};
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 4; ++i)
            lists->owned.push_back(std::string("glstate_light") + char('0' + i) + "_" + kSynonymGroups[g]);

    // Group g, light i lands at g * 8 + i: "ludra_LightPosition2" is 1 * 8 + 2 = 10. The order of
    // kLightGroups therefore fixes the vector indices 0 to 31.
    for (int i = 0; i < 32; ++i)
        lists->vectorNames[i] = lists->owned[size_t(i)].c_str();
    for (int i = 32; i < kShaderVecCount; ++i)
        lists->vectorNames[i] = kVectorNamesFrom32[i - 32];
    for (int i = 0; i < kShaderVecCount; ++i)
        lists->vectors.push_back({lists->vectorNames[i], i});
    // Synonyms start at owned[32]. With g = 1 and i = 2, owned[38] is "glstate_light2_position",
    // which maps to kShaderVecLightPosition0 + 2. They go into the search list only, so a reverse
    // lookup gives the "ludra_" name. Lights 4 to 7 have no synonym.
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 4; ++i)
            lists->vectors.push_back({lists->owned[size_t(32 + g * 4 + i)].c_str(), kSynonymBase[g] + i});

    for (int i = 0; i < kShaderInstanceMatCount; ++i)
        lists->instanceMatrices.push_back({kInstanceMatrixNames[i], i});
    for (int i = 0; i < kShaderMatCount; ++i)
        lists->matrices.push_back({kMatrixNames[i], i});
    // Aliases for the shadow matrices at 5 to 8 in kMatrixNames; the form without a number and the
    // one ending in 0 both mean index 5. Inserting a name before "_World2Shadow" in that table
    // would require changing these literals too.
    lists->matrices.push_back({"ludra_World2Shadow", 5});
    lists->matrices.push_back({"ludra_World2Shadow0", 5});
    lists->matrices.push_back({"ludra_World2Shadow1", 6});
    lists->matrices.push_back({"ludra_World2Shadow2", 7});
    lists->matrices.push_back({"ludra_World2Shadow3", 8});
    for (int i = 0; i < kShaderTexEnvCount; ++i)
        lists->texEnvs.push_back({kTexEnvNames[i], i});

    // Iterates over pointers so that the member lists themselves are sorted, not copies. Each
    // entry carries its index along, and vectorNames stays in index order for the reverse lookup.
    for (auto* list : {&lists->instanceMatrices, &lists->vectors, &lists->matrices, &lists->texEnvs})
        std::sort(list->begin(), list->end(), NameIndexByName);
    return lists;
}

// Takes the mutex on each call, if only to find the lists already built. The reference is used
// after the lock is released, so cleanup must not run while a lookup is in progress.
const NameLists& Lists()
{
    InitializeBuiltinShaderParamNames();
    return *gLists;
}

// A null or unknown name returns false and leaves *index untouched. Callers that only want to know
// whether the name exists may pass a null index.
bool Find(const std::vector<NameIndex>& list, const char* name, int* index)
{
    if (name == nullptr)
        return false;
    const NameIndex key {name, 0};
    // lower_bound gives the first entry not less than the name, which may be a different, later
    // name, hence the equality test that follows.
    auto it = std::lower_bound(list.begin(), list.end(), key, NameIndexByName);
    if (it == list.end() || std::strcmp(it->name, name) != 0)
        return false;
    if (index != nullptr)
        *index = it->index;
    return true;
}
}  // namespace

// Calling this is optional, since lookups do it themselves, and repeating it does nothing.
// Building under the lock means that threads racing on first use get one shared set.
void InitializeBuiltinShaderParamNames()
{
    std::lock_guard<std::mutex> lock(gListsMutex);
    if (gLists == nullptr)
        gLists = BuildLists();
}

// Frees the generated names, so pointers obtained from GetBuiltinVectorParamName for indices 0 to
// 31 end here. Repeated calls are harmless, as deleting null does nothing.
void CleanupBuiltinShaderParamNames()
{
    std::lock_guard<std::mutex> lock(gListsMutex);
    delete gLists;
    gLists = nullptr;
}

bool IsShaderInstanceMatrixParam(const char* name, int* index)
{
    return Find(Lists().instanceMatrices, name, index);
}

bool IsVectorBuiltinParam(const char* name, int* index)
{
    return Find(Lists().vectors, name, index);
}

bool IsMatrixBuiltinParam(const char* name, int* index)
{
    return Find(Lists().matrices, name, index);
}

bool IsTexEnvBuiltinParam(const char* name, int* index)
{
    return Find(Lists().texEnvs, name, index);
}

// The index is not range-checked and must be from 0 to kShaderInstanceMatCount - 1. The result is
// a string literal, needs no lists and outlives cleanup.
const char* GetShaderInstanceMatrixParamName(int index)
{
    return kInstanceMatrixNames[index];
}

// Unlike the other three reverse lookups this one needs the built lists, because the first 32
// names are generated. The index must be below kShaderVecCount.
const char* GetBuiltinVectorParamName(int index)
{
    return Lists().vectorNames[index];
}

const char* GetBuiltinMatrixParamName(int index)
{
    return kMatrixNames[index];
}

const char* GetBuiltinTexEnvParamName(int index)
{
    return kTexEnvNames[index];
}

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    // Gives all eight light positions a unit x vector with w = 0 instead of a zero vector.
    for (int i = 0; i < 8; ++i)
        m_Vectors[kShaderVecLightPosition0 + i] = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
}

// Accepts instance matrices only: "_Object2World" fills mat[2], while "ludra_MatrixVP" returns
// false and changes nothing, leaving the caller to handle it. A second call with the same name
// overwrites the first. Rows and columns are narrowed to 16 bits.
bool BuiltinShaderParamIndices::CheckMatrixParam(const char* name, int gpuIndex, int rows, int cols, int cbID)
{
    int index = -1;
    if (!IsShaderInstanceMatrixParam(name, &index))
        return false;
    mat[index].gpuIndex = gpuIndex;
    mat[index].rows = uint16_t(rows);
    mat[index].cols = uint16_t(cols);
    mat[index].cbID = cbID;
    return true;
}
