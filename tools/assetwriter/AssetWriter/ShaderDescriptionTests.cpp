/*
 * Checks that the built-in shader texts parse at each OpenGL ES level, and that the material
 * properties given in a description survive being written and read back. Each round of the first
 * test installs a recording device, parses one text, inspects the pass states and releases the
 * shader before the device goes. The second test sends description text through
 * WriteDataFolderFromDescription into a temporary folder and reads the material back from the
 * written file, so parsing and serialization are covered together.
 */
#include "tools/assetwriter/AssetWriter/ShaderDescription.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Parser/ShaderConversion.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderProgram.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

using namespace Vendra;

// The built-in texts convert on both OpenGL ES levels, each pass keeping the
// one program of its level; the clear shader's pass k writes colour and depth
// as bits 0 and 1 of k say.
TEST(BuiltinShaderTexts, ConvertOnBothLevels)
{
    // The expected pass count also serves as a selector below: only the clear shader has eight
    // passes, so a new case with eight would be held to the clear shader's state checks.
    struct
    {
        const char* name;
        int passes;
    } cases[] = {{"Internal-ErrorShader.shader", 1}, {"Internal-Clear.shader", 8}, {"Sprites-Default.shader", 1},
                 {"UI-Default.shader", 1}, {"UI-DefaultFont.shader", 1}};
    for (const auto& c : cases)
        for (GfxDeviceRenderer renderer : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES3x})
        {
            // The device has to be of the same level as the renderer handed to ParseShader, so it
            // is installed anew for each pair of text and level.
            InstallRecordingGfxDevice(renderer);
            const char* text = GetBuiltinShaderText(c.name);
            ASSERT_NE(text, nullptr);
            ShaderErrors errors;
            ShaderDependencies deps;
            std::unique_ptr<ParserShader> tree;
            std::unique_ptr<IntShader> shader(
                ParseShader(text, std::strlen(text), deps, false, tree, errors, renderer, nullptr));
            ASSERT_NE(shader, nullptr) << c.name << " " << renderer;
            EXPECT_EQ(errors.Size(), 0u) << c.name;
            ASSERT_EQ(shader->GetSubShaderCount(), 1);
            ASSERT_EQ(shader->GetSubShader(0).GetPassCount(), c.passes) << c.name;
            for (int k = 0; k < c.passes; ++k)
            {
                const ShaderState& state = shader->GetSubShader(0).GetPass(k)->GetState();
                ASSERT_NE(state.GetProgram(kShaderVertex), nullptr);
                EXPECT_EQ(state.GetProgram(kShaderVertex)->GetSubProgramCount(), 1);
                // Pass 5 is binary 101: it expects blend[6] at 15 (bit 0 set), depth[0] at 0 (bit
                // 1 clear) and stencilOps[0] changed from its default (bit 2 set).
                if (c.passes == 8)
                {
                    EXPECT_EQ(state.blend[6].value, (k & 1) != 0 ? 15.0f : 0.0f) << k;
                    EXPECT_EQ(state.depth[0].value, (k & 2) != 0 ? 1.0f : 0.0f) << k;
                    EXPECT_EQ(state.depth[1].value, 8.0f) << k;
                    EXPECT_EQ(state.stencilOps[0].IsDefault(), (k & 4) == 0) << k;
                }
            }
            // The shader was made while this device was installed, so it is released first; left
            // to the end of the scope, it would be destroyed after the device.
            shader.reset();
            DestroyRealGfxDevice();
        }
    // An unknown name gives null, not some fallback text.
    EXPECT_EQ(GetBuiltinShaderText("Other.shader"), nullptr);
}

// A material keeps the float and colour properties a description gives it
// (the stencil values a canvas element under a mask tests); a property
// without its name, with too few numbers or a non-finite one is refused.
TEST(MaterialDescriptionTest, FloatAndColourPropertiesAreStored)
{
    RegisterShaderDescriptionSetters();
    persistenttest::TempFolder folder;
    // The shader is object 1 so that the material's "ref shader 1" has a target in the same file.
    std::istringstream description(
        "file materials\nobject 1 Shader\nset builtin UI-Default.shader\n"
        "object 2 Material\nset name Masked\nref shader 1\nset float _Stencil 1\nset float _StencilComp 3\n"
        "set color _Color 1 0.5 0 0.25\n");
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    auto* material = persistenttest::ReadBackObject<Ludra::Material>(folder.Path("materials"), "materials", 2);
    ASSERT_NE(material, nullptr);
    const auto& saved = material->GetSavedProperties();
    // The values 1, 3, 0.5 and 0.25 are exact in binary floating point, so plain equality needs no
    // tolerance.
    EXPECT_EQ(saved.m_Floats.at(FastPropertyName("_Stencil")), 1.0f);
    EXPECT_EQ(saved.m_Floats.at(FastPropertyName("_StencilComp")), 3.0f);
    EXPECT_EQ(saved.m_Colors.at(FastPropertyName("_Color")), ColorRGBAf(1, 0.5f, 0, 0.25f));
    // Each line is tried alone in an otherwise minimal material, so a single bad line must be
    // enough to fail the whole write.
    for (const char* bad : {"set float _Stencil\n", "set float 1\n", "set color _Color 1 0.5 0\n",
                            "set float _Stencil nan\n", "set color _Color 1 inf 0 1\n"})
    {
        std::istringstream refused(std::string("file bad\nobject 2 Material\n") + bad);
        EXPECT_FALSE(WriteDataFolderFromDescription(refused, folder.Path(""), result)) << bad;
    }
}
