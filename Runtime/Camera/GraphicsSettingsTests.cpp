/*
 * Checks the graphics settings and replacement subshader choice on a recording device, with small
 * shaders parsed from text. The tests cover how a custom path's material is made, kept and
 * switched, which subshader a replacement tag selects, and how missing preloaded collections are
 * skipped.
 */
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/GpuPrograms/ShaderVariantCollection.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
const char kOnePass[] = "Shader \"Custom/One\" { SubShader { Pass { } } }";
const char kTwoPasses[] = "Shader \"Custom/Two\" { SubShader { Pass { } Pass { } } }";

class GraphicsSettingsTest : public cameratest::RecordingDeviceTest
{
protected:
    // Parses the text into a new shader and hands it to the fixture's object list. A parse failure
    // is reported but does not stop the test.
    Shader* MakeShader(const char* text)
    {
        Shader* shader = Produce<Shader>();
        shader->Reset();
        EXPECT_TRUE(shader->SetScript(text));
        m_Objects.push_back(shader);
        return shader;
    }
};

TEST_F(GraphicsSettingsTest, CustomDeferredShaderNeedsTwoPassesAndKeepsOneMaterial)
{
    auto* settings = Produce<GraphicsSettings>();
    m_Objects.push_back(settings);
    BuiltinShaderSettings& deferred = settings->GetDeferred();
    Ludra::Material* slot = nullptr;
    deferred.CreateMaterialIfNeeded(slot, 2);
    EXPECT_EQ(slot, nullptr);  // no shader: nothing happens

    Shader* two = MakeShader(kTwoPasses);
    deferred.m_Shader = two;
    deferred.CreateMaterialIfNeeded(slot, 2);
    ASSERT_NE(slot, nullptr);
    m_Objects.push_back(slot);
    Ludra::Material* const made = slot;

    // Clearing the log first proves that the message found below comes from the refused shader.
    testlog::Clear();
    // One pass is fewer than the two required, so the slot must keep both its material and the
    // earlier shader.
    deferred.m_Shader = MakeShader(kOnePass);
    deferred.CreateMaterialIfNeeded(slot, 2);
    EXPECT_EQ(slot, made);
    EXPECT_EQ(slot->GetShader(), two);
    EXPECT_TRUE(testlog::Contains("This custom render path shader needs to have at least 2 passes."));

    Shader* other = MakeShader(kTwoPasses);
    deferred.m_Shader = other;
    deferred.CreateMaterialIfNeeded(slot, 2);
    EXPECT_EQ(slot, made);  // switched, not made again
    EXPECT_EQ(slot->GetShader(), other);
}

TEST_F(GraphicsSettingsTest, ReplacementSubShadersFollowTheTagValue)
{
    Shader* opaque = MakeShader("Shader \"O\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } } }");
    Shader* untagged = MakeShader(kOnePass);
    Shader* replacement = MakeShader(
        "Shader \"R\" { SubShader { Tags { \"RenderType\" = \"Cutout\" } Pass { } } "
        "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } } }");
    const int tag = Vendra::GetShaderTagID("RenderType");
    // Without a replacement shader, the shader's own active subshader is used.
    EXPECT_EQ(CalculateSubShaderIndexToUse(*opaque, nullptr, tag), opaque->GetActiveSubShaderIndex());
    // A tag of -1 turns matching off and picks the replacement's first subshader.
    EXPECT_EQ(CalculateSubShaderIndexToUse(*opaque, replacement, -1), 0);
    // The shader lacks the tag, so there is no value to match and the result is -1.
    EXPECT_EQ(CalculateSubShaderIndexToUse(*untagged, replacement, tag), -1);
    // "Opaque" does not match the "Cutout" subshader at index 0 but does match the one at index 1.
    EXPECT_EQ(CalculateSubShaderIndexToUse(*opaque, replacement, tag), 1);
}
// Graphics start warms up each preloaded collection that exists, once; a
// missing one is passed over.
TEST_F(GraphicsSettingsTest, PreloadedCollectionsAreWarmedUpAndMissingOnesSkipped)
{
    auto* settings = Produce<GraphicsSettings>();
    m_Objects.push_back(settings);
    auto* collection = Produce<ShaderVariantCollection>();
    m_Objects.push_back(collection);
    ShaderVariantCollection::VariantInfo variant;
    collection->GetShaders()[PPtr<Shader>(MakeShader(kOnePass))].variants.insert_one(variant);
    // The ID that resolves to nothing comes first, so the loop has to get past it to reach the
    // real collection.
    settings->GetPreloadedShaders() = {PPtr<ShaderVariantCollection>::FromInstanceID(123456789),
                                       PPtr<ShaderVariantCollection>(collection)};
    settings->WarmupPreloadedShaders();
    EXPECT_TRUE(collection->IsWarmedUp());
}

}  // namespace
