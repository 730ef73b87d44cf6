// The built-in RGBA32 textures handed to the OpenGL ES layers on Mesa and read
// back from the GPU's texture: byte for byte what the engine uploaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// Reads level 0 of a GL texture by attaching it to a framebuffer.
std::vector<uint8_t> ReadTexture(GLuint texture, int width, int height)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}
}  // namespace

TEST(BuiltinTexturesOnMesa, RGBA32BuiltinsReadBackByteForByte)
{
    MesaGLES mesa{3};
    ASSERT_MESA_CONTEXT(mesa);
    // The engine makes the textures through its device; the recording device
    // keeps what each upload was given, which then goes to the GPU.
    RecordingGfxDevice* recording = InstallRecordingGfxDevice();
    gGraphicsCaps.has3DTexture = false;
    builtintex::GenerateBuiltinTextures(nullptr);  // the attenuation curve is not read here
    const char* const kNames[] = {"LudraNormalMap", "LudraWhite", "LudraBlack", "LudraRandomRotation",
                                  "LudraGrey", "LudraGrayscaleRamp", "LudraDefault2D"};
    for (const char* name : kNames)
    {
        Texture2D* texture = builtintex::FindBuiltin2D(name);
        ASSERT_NE(texture, nullptr) << name;
        const RecordedTexture* uploaded = recording->FindTexture(texture->GetTextureID());
        ASSERT_NE(uploaded, nullptr) << name;
        ASSERT_EQ(uploaded->format, kTexFormatRGBA32) << name;
        const int w = uploaded->width;
        const int h = uploaded->height;
        const TextureID id = GfxDevice::CreateTextureID();
        ASSERT_TRUE(gles::UploadTexture(id, kTexDim2D, kTexFormatRGBA32, uploaded->bytes.data(),
                                        uploaded->bytes.size(), 0, w, h, 1, 1, 0, 0))
            << name;
        const std::vector<uint8_t> back = ReadTexture(TextureIdMap::QueryNativeTexture(id), w, h);
        EXPECT_EQ(back, std::vector<uint8_t>(uploaded->bytes.begin(), uploaded->bytes.begin() + back.size()))
            << name;
        if (std::string(name) == "LudraGrayscaleRamp")
        {
            for (int row = 0; row < 2; ++row)
                for (int c = 0; c < 4; ++c)
                    EXPECT_EQ(back[size_t((row * 256 + 200) * 4 + c)], 200);
        }
        if (std::string(name) == "LudraNormalMap")
        {
            EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + 4), (std::vector<uint8_t>{127, 127, 255, 127}));
        }
    }
    builtintex::CleanupBuiltinTextures();
    DestroyRealGfxDevice();
}
