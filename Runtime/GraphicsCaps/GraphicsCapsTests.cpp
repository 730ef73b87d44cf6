/*
 * Tests the capability record without a graphics device: fake extension and memory sources feed it
 * through the public setters. Those sources are process-wide, so the tests that install them put
 * null back at the end to keep later tests independent.
 */
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

#include <gtest/gtest.h>

namespace
{
// The source is a plain function pointer that cannot capture anything, so its answer lives in a
// global.
int gMemoryMB = 0;
int Memory()
{
    return gMemoryMB;
}

const char* gExtensions = nullptr;
const char* Extensions()
{
    return gExtensions;
}

// Every input of the derived flag set.
GraphicsCaps CapsReadyForDerivedFlag()
{
    GraphicsCaps caps;
    caps.shaderCaps = 30;
    caps.hasRenderToTexture = true;
    // Entry 1 is the render format that SharedCapsPostInitialize checks.
    caps.supportsRenderTextureFormat[1] = true;
    caps.hasStencilInDepthTexture = true;
    caps.hasTwoSidedStencil = true;
    return caps;
}
}  // namespace

TEST(GraphicsCaps, FindGLExtensionMatchesWholeWordsOnly)
{
    struct Case
    {
        const char* extensions;
        const char* name;
        bool found;
    };
    // The write_control word and the XGL prefix contain the name only as part of a longer word; in
    // the fifth case the first hit fails and the second, after the space, counts.
    const Case cases[] = {
        {"GL_EXT_sRGB GL_OES_texture_npot", "GL_EXT_sRGB", true},
        {"GL_OES_texture_npot GL_EXT_sRGB", "GL_EXT_sRGB", true},
        {"GL_EXT_sRGB", "GL_EXT_sRGB", true},
        {"GL_EXT_sRGB_write_control", "GL_EXT_sRGB", false},
        {"GL_EXT_sRGB_write_control GL_EXT_sRGB", "GL_EXT_sRGB", true},
        {"XGL_EXT_sRGB", "GL_EXT_sRGB", false},
        {"GL_EXT_sRGB GL_OES_x", "GL_EXT_sRGB GL_OES_x", false},
        {"GL_EXT_sRGB", "", false},
        {"GL_EXT_sRGB", nullptr, false},
        {nullptr, "GL_EXT_sRGB", false},
    };
    // A null char pointer must not be streamed, so the message prints a placeholder word instead.
    for (const Case& c : cases)
        EXPECT_EQ(FindGLExtension(c.extensions, c.name), c.found)
            << (c.extensions ? c.extensions : "(null)") << " / " << (c.name ? c.name : "(null)");
}

TEST(GraphicsCaps, DefaultsAreNeutral)
{
    GraphicsCaps caps;
    EXPECT_EQ(caps.shaderCaps, 20);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_EQ(caps.requiredShaderChannels, 4u);
    EXPECT_FLOAT_EQ(caps.videoMemoryMB, 16.0f);
    EXPECT_TRUE(caps.hasFixedFunction);
    EXPECT_TRUE(caps.hasNativePartialClear);
    // The constructor turns on texture formats 0 to 21, so 21 and 22 lie on either side of the
    // edge.
    EXPECT_TRUE(caps.supportsTextureFormat[21]);
    EXPECT_FALSE(caps.supportsTextureFormat[22]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[7]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[9]);
    EXPECT_FALSE(caps.supportsRenderTextureFormat[2]);
    EXPECT_TRUE(caps.CheckGPUSupported().empty());
}

TEST(GraphicsCaps, DerivedFlagNeedsEnoughMemoryOrNoneReported)
{
    const struct
    {
        int memoryMB;
        bool derived;
    } cases[] = {{400, false}, {449, false}, {450, true}, {1024, true}, {0, true}};
    for (const auto& c : cases)
    {
        gMemoryMB = c.memoryMB;
        SetPhysicalMemorySource(&Memory);
        GraphicsCaps caps = CapsReadyForDerivedFlag();
        // Set beforehand, as the default of false would let the check below pass without any
        // clearing.
        caps.hasPassBuildFlag = true;
        caps.SharedCapsPostInitialize();
        EXPECT_EQ(caps.hasDerivedFeature, c.derived) << c.memoryMB;
        EXPECT_FALSE(caps.hasPassBuildFlag);
    }
    // With ample memory, a shaderCaps of 20 is the one condition left to fail.
    gMemoryMB = 1024;
    GraphicsCaps caps = CapsReadyForDerivedFlag();
    caps.shaderCaps = 20;
    caps.SharedCapsPostInitialize();
    EXPECT_FALSE(caps.hasDerivedFeature);
    SetPhysicalMemorySource(nullptr);
}

TEST(GraphicsCaps, OpenGLES3FillsItsLevelWhateverTheExtensions)
{
    gExtensions = "";
    SetGraphicsExtensionsSource(&Extensions);
    GraphicsCaps caps;
    caps.InitGLES30();
    EXPECT_EQ(caps.gles.featureLevel, 300);
    EXPECT_EQ(caps.npot, 2);
    EXPECT_EQ(caps.npotRT, 2);
    EXPECT_TRUE(caps.hasGPUSkinning);
    EXPECT_FALSE(caps.hasSRGBReadWrite);

    GraphicsCaps es2;
    es2.InitGLES20();
    EXPECT_EQ(es2.gles.featureLevel, 200);
    EXPECT_EQ(es2.npot, 1);
    EXPECT_FALSE(es2.hasBlendMinMax);

    gExtensions = "GL_OES_texture_npot GL_EXT_blend_minmax GL_EXT_sRGB GL_NV_sRGB_formats";
    // Setting the same source again drops the cached pointer; without this the queries would still
    // search the earlier list.
    SetGraphicsExtensionsSource(&Extensions);
    GraphicsCaps withExtensions;
    withExtensions.InitGLES20();
    EXPECT_EQ(withExtensions.npot, 2);
    EXPECT_TRUE(withExtensions.hasBlendMinMax);
    EXPECT_TRUE(withExtensions.hasSRGBReadWrite);
    SetGraphicsExtensionsSource(nullptr);
}
