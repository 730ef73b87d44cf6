#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

#include "Runtime/GfxDevice/GpuProgram.h"

#include <gtest/gtest.h>

#include <cstring>

using Vendra::FastPropertyName;

TEST(FastPropertyName, BuiltinNamesCarryTheirKindAndIndex)
{
    const struct
    {
        const char* name;
        uint32_t tag;
        int index;
    } cases[] = {
        {"ludra_World2Shadow0", kShaderPropBuiltinMatrix, 5},
        {"_World2Shadow", kShaderPropBuiltinMatrix, 5},
        {"glstate_light2_spotDirection", kShaderPropBuiltinVector, 18},
        {"_Time", kShaderPropBuiltinVector, 68},
        {"_glesLightColor7", kShaderPropBuiltinVector, 179},
        {"white", kShaderPropBuiltinTexEnv, 0},
        {"_PlanarReflectionTex2", kShaderPropBuiltinTexEnv, 23},
    };
    for (const auto& c : cases)
    {
        FastPropertyName p(c.name);
        EXPECT_EQ(uint32_t(p.index) & kShaderPropBuiltinMask, c.tag) << c.name;
        EXPECT_EQ(p.BuiltinIndex(), c.index) << c.name;
    }
    EXPECT_STREQ(FastPropertyName("_World2Shadow").GetName(), "_World2Shadow");
    EXPECT_STREQ(FastPropertyName("ludra_World2Shadow0").GetName(), "_World2Shadow");
}

TEST(FastPropertyName, OrdinaryNamesGetStableIdentifiers)
{
    FastPropertyName a("_MainTexQQ");
    FastPropertyName b("_ColorQQ");
    FastPropertyName again("_MainTexQQ");
    FastPropertyName caseChanged("_time");
    EXPECT_FALSE(a.IsBuiltin());
    EXPECT_FALSE(caseChanged.IsBuiltin());
    EXPECT_NE(a.index, b.index);
    EXPECT_EQ(a.index, again.index);
    EXPECT_STREQ(a.GetName(), "_MainTexQQ");
    EXPECT_STREQ(b.GetName(), "_ColorQQ");
}

TEST(FastPropertyName, TheDeviceInternsThroughIt)
{
    EXPECT_EQ(InternShaderPropertyName("_ColorQQ"), FastPropertyName("_ColorQQ").index);
    EXPECT_STREQ(GetShaderPropertyServices().getName(FastPropertyName("_Time").index), "_Time");
}
