// The canvas's built-in shaders on the Metal device over our substitute. It
// rasterises nothing, so what is checked is what each draw's encoder was
// given: the shader's Metal programs in the pipeline, the tint in the
// constant ring, the texture, and the stencil and colour mask that the
// material's properties pick.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/Metal/Metal.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Parser/ShaderConversion.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/GfxDevice/metal/MetalTestSupport.h"
#include "Tests/tools/assetwriter/AssetWriter/ShaderQuadTestSupport.h"
#include "tools/assetwriter/AssetWriter/ShaderDescription.h"

using namespace Vendra;

namespace
{
// The last value the encoder was told for a command (the text after it).
std::string LastArgument(const std::vector<std::string>& log, const std::string& command)
{
    for (auto line = log.rbegin(); line != log.rend(); ++line)
        if (line->compare(0, command.size() + 1, command + " ") == 0)
            return line->substr(command.size() + 1);
    return std::string();
}
}  // namespace

// The materials of a mask's life (the mask, the element it clips, its
// closing material, an element after it): each draw's depth-stencil state holds Metal's comparison and
// operation for both faces with the material's masks, the reference is the
// material's _Stencil, the pipeline writes the material's colour mask, and
// the vertex stage reads the material's tint.
TEST(BuiltinCanvasShadersMetal, DrawWithTheMaterialsStencilAndColourMask)
{
    metaltest::MetalDevice device;
    ASSERT_NE(device.device, nullptr);
    SetRealGfxDevice(device.device.get());
    SetGfxDevice(device.device.get());
    InitVendra();
    device.BeginFrame();
    // Metal's comparison and pass operation for each material: always and
    // replace, equal and keep, always and zero, equal and keep.
    const uint32_t comparisons[4] = {7, 2, 7, 2};
    const uint32_t operations[4] = {2, 0, 1, 0};
    const uint8_t texels[4] = {255, 255, 255, 255};
    const TextureID texture = GfxDevice::CreateTextureID();
    device->UploadTexture2D(texture, kTexDim2D, texels, sizeof(texels), 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
    device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false, 0);
    device->SetProjectionMatrix(Matrix4x4f::identity);
    device->SetViewMatrix(Matrix4x4f::identity);
    device->SetWorldMatrix(Matrix4x4f::identity);
    const char* const names[] = {"UI/Default", "UI/Default Font"};
    for (int s = 0; s < 2; ++s)
    {
        const char* const resource = kCanvasShaderResources[s];
        const char* text = GetBuiltinShaderText(resource);
        ASSERT_NE(text, nullptr) << resource;
        ShaderErrors errors;
        ShaderDependencies deps;
        std::unique_ptr<ParserShader> tree;
        std::unique_ptr<IntShader> shader(
            ParseShader(text, std::strlen(text), deps, false, tree, errors, kGfxRendererMetal, nullptr));
        ASSERT_NE(shader, nullptr) << resource;
        EXPECT_EQ(errors.Size(), 0u) << resource;
        shader->PostLoad();
        const uint8_t white[4] = {255, 255, 255, 255};
        for (int i = 0; i < 4; ++i)
        {
            const CanvasStencilMaterial& m = kMaskLifeMaterials[i];
            PropertySheet* sheet = shader->MakeProperties();
            sheet->SetRectTextureID(FastPropertyName("_MainTex"), texture, 1, 1, 1, 1, 1, 1);
            SetCanvasStencilMaterial(*sheet, m);
            const ChannelAssigns* channels =
                shader->GetSubShader(0).GetPass(0)->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0);
            ASSERT_NE(channels, nullptr) << resource;
            const int drawsBefore = metaltest::CountLines(device.Log(), "drawIndexedPrimitives");
            DrawFullQuad(*device, *channels, white);
            sheet->Release();
            const std::string what = std::string(resource) + " comparison " + std::to_string(int(m.comparison)) +
                                     " op " + std::to_string(int(m.op));
            ASSERT_EQ(metaltest::CountLines(device.Log(), "drawIndexedPrimitives"), drawsBefore + 1) << what;
            mtl::RenderCommandEncoder& encoder = *metal::g_CurrentEncoder;

            mtl::RenderPipelineState* pipeline = encoder.CurrentPipeline();
            ASSERT_NE(pipeline, nullptr) << what;
            EXPECT_EQ(pipeline->descriptor.label, names[s]) << what;
            ASSERT_NE(pipeline->descriptor.vertexFunction, nullptr) << what;
            ASSERT_NE(pipeline->descriptor.fragmentFunction, nullptr) << what;
            const auto& colour = pipeline->descriptor.colorAttachments[0];
            ASSERT_NE(colour, nullptr) << what;
            EXPECT_TRUE(colour->blendingEnabled) << what;
            EXPECT_EQ(colour->writeMask, uint32_t(m.colourMask)) << what;

            mtl::DepthStencilState* state = encoder.CurrentDepthStencil();
            ASSERT_NE(state, nullptr) << what;
            EXPECT_FALSE(state->descriptor.depthWriteEnabled) << what;
            for (const auto& face : {state->descriptor.frontFaceStencil, state->descriptor.backFaceStencil})
            {
                ASSERT_NE(face, nullptr) << what;
                EXPECT_EQ(face->stencilCompareFunction, comparisons[i]) << what;
                EXPECT_EQ(face->depthStencilPassOperation, operations[i]) << what;
                EXPECT_EQ(face->readMask, uint32_t(m.readMask)) << what;
                EXPECT_EQ(face->writeMask, uint32_t(m.writeMask)) << what;
            }
            EXPECT_EQ(LastArgument(device.Log(), "setStencilReferenceValue"), "1") << what;

            // The vertex stage's constants: the matrix, then the tint at 64.
            mtl::Buffer* constants = encoder.VertexBufferAt(0);
            ASSERT_NE(constants, nullptr) << what;
            float tint[4];
            std::memcpy(tint, constants->Contents() + encoder.VertexOffsetAt(0) + 64, sizeof(tint));
            EXPECT_EQ(Vector4f(tint[0], tint[1], tint[2], tint[3]), m.tint) << what;
        }
        EXPECT_NE(LastArgument(device.Log(), "setFragmentTexture").find(" index 0"), std::string::npos) << resource;
    }
    device->DeleteTexture(texture);
    device.EndFrame();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
