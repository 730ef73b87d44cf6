/*
 * Checks the lookups between built-in uniform names and indices in both directions, then the life
 * of the name lists and the starting state of the value store and the instance-matrix record. The
 * two lookup tests do not call the initialiser themselves, so they need the names to be available
 * by the time a lookup runs. The list test initialises twice, cleans up, and ends with a lookup
 * made after the clean-up.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <gtest/gtest.h>

#include <string>

TEST(BuiltinShaderParams, NameLookupsByKind)
{
    // Primary names and synonyms are mixed, so two names may expect one index: _World2Shadow and
    // ludra_World2Shadow0 both give 5. Numbered lights count up from their base:
    // glstate_light2_spotDirection is 16 + 2 = 18, and _glesLightColor7 is 172 + 7 = 179, the last
    // vector index.
    const struct
    {
        // Default arguments are not part of a function pointer's type, so calls through this
        // member must pass the index pointer.
        bool (*lookup)(const char*, int*);
        const char* name;
        int index;  // -1: not built-in
    } cases[] = {
        {&IsMatrixBuiltinParam, "ludra_World2Shadow0", 5},
        {&IsMatrixBuiltinParam, "_World2Shadow", 5},
        {&IsMatrixBuiltinParam, "ludra_World2Shadow3", 8},
        {&IsMatrixBuiltinParam, "ludra_CameraInvProjection", 16},
        {&IsVectorBuiltinParam, "glstate_light2_spotDirection", 18},
        {&IsVectorBuiltinParam, "glstate_light3_diffuse", 3},
        {&IsVectorBuiltinParam, "glstate_light1_attenuation", 25},
        {&IsVectorBuiltinParam, "ludra_LightPosition7", 15},
        {&IsVectorBuiltinParam, "ludra_LODFade", 58},
        {&IsVectorBuiltinParam, "_Time", 68},
        {&IsVectorBuiltinParam, "ludra_SpecCube_TexelSize", 126},
        {&IsVectorBuiltinParam, "ludra_SpecCube0_HDR", 147},
        {&IsVectorBuiltinParam, "_glesFFColor", 155},
        {&IsVectorBuiltinParam, "_glesLightColor7", 179},
        {&IsVectorBuiltinParam, "_time", -1},
        {&IsVectorBuiltinParam, "GLSTATE_LIGHT2_SPOTDIRECTION", -1},
        {&IsMatrixBuiltinParam, "_world2shadow", -1},
        {&IsTexEnvBuiltinParam, "white", 0},
        {&IsTexEnvBuiltinParam, "_PlanarReflectionTex2", 23},
        {&IsTexEnvBuiltinParam, "White", -1},
        {&IsShaderInstanceMatrixParam, "_glesNormalMatrix", 6},
        {&IsShaderInstanceMatrixParam, "glstate_matrix_mvp", 0},
        {&IsShaderInstanceMatrixParam, "ludra_MatrixV", -1},
    };
    for (const auto& c : cases)
    {
        int index = -1;
        EXPECT_EQ(c.lookup(c.name, &index), c.index >= 0) << c.name;
        if (c.index >= 0)
        {
            EXPECT_EQ(index, c.index) << c.name;
        }
    }
    EXPECT_TRUE(IsVectorBuiltinParam("_Time", nullptr));
}

TEST(BuiltinShaderParams, PrimaryNamesRoundTrip)
{
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        int index = -1;
        // ASSERT ends the test at the first name that is not found, where comparing the index
        // would add nothing.
        ASSERT_TRUE(IsVectorBuiltinParam(GetBuiltinVectorParamName(i), &index)) << i;
        EXPECT_EQ(index, i);
    }
    for (int i = 0; i < kShaderMatCount; ++i)
    {
        int index = -1;
        ASSERT_TRUE(IsMatrixBuiltinParam(GetBuiltinMatrixParamName(i), &index));
        EXPECT_EQ(index, i);
    }
    for (int i = 0; i < kShaderTexEnvCount; ++i)
    {
        int index = -1;
        ASSERT_TRUE(IsTexEnvBuiltinParam(GetBuiltinTexEnvParamName(i), &index));
        EXPECT_EQ(index, i);
    }
    EXPECT_STREQ(GetShaderInstanceMatrixParamName(3), "_World2Object");
}

TEST(BuiltinShaderParams, InitialisingTwiceKeepsOneSetOfLists)
{
    InitializeBuiltinShaderParamNames();
    const char* first = GetBuiltinVectorParamName(3);
    InitializeBuiltinShaderParamNames();
    // Equal pointers show that the second call left the existing string in place.
    EXPECT_EQ(GetBuiltinVectorParamName(3), first);
    CleanupBuiltinShaderParamNames();
    // Compared as text, because the name may sit at another address after the clean-up.
    EXPECT_EQ(std::string(GetBuiltinVectorParamName(3)), "ludra_LightColor3");
}

TEST(BuiltinShaderParams, FreshStoreAndInstanceMatrixRecord)
{
    BuiltinShaderParamValues values;
    // Index 8 + 3 = 11: a fresh light position has x = 1, while the same light's colour is all
    // zero.
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightPosition0 + 3), Vector4f(1, 0, 0, 0));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 3), Vector4f(0, 0, 0, 0));

    BuiltinShaderParamIndices indices;
    EXPECT_EQ(indices.mat[kShaderInstanceMatMVP].gpuIndex, -1);
    EXPECT_TRUE(indices.CheckMatrixParam("glstate_matrix_mvp", 7, 4, 4, 0));
    EXPECT_EQ(indices.mat[kShaderInstanceMatMVP].gpuIndex, 7);
    EXPECT_EQ(indices.mat[kShaderInstanceMatMVP].rows, 4);
    EXPECT_FALSE(indices.CheckMatrixParam("ludra_MatrixV", 9, 4, 4, 0));
}
