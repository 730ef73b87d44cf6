// A mesh renderer drawn on the OpenGL ES device over Mesa by culling and the
// render loop: a 2x2 texture point-sampled over a quad that fills a 64x64
// camera shows each texel in its own 32x32 quarter.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Camera/CameraCullingParameters.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/CameraTestSupport.h"
#include "Tests/GLESTestSupport.h"

namespace
{
// One pass in both dialects that shows _MainTex unlit: the forward path takes
// it as its ALWAYS pass, the vertex-lit path too.
const char* const kTexelShader =
    "Shader \"Test/Texel\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } SubShader { Pass { "
    "Cull Off ZWrite Off Program \"vp\" {\n"
    "SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\n"
    "uniform mat4 glstate_matrix_mvp;\nvarying highp vec2 uv;\n"
    "void main() { uv = _glesMultiTexCoord0.xy; gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nvarying highp vec2 uv;\n"
    "void main() { gl_FragColor = texture2D(_MainTex, uv); }\n#endif\n\" }\n"
    "SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\n"
    "in vec4 _glesMultiTexCoord0;\nuniform mat4 glstate_matrix_mvp;\nout highp vec2 uv;\n"
    "void main() { uv = _glesMultiTexCoord0.xy; gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nuniform sampler2D _MainTex;\nin highp vec2 uv;\nout lowp vec4 color;\n"
    "void main() { color = texture(_MainTex, uv); }\n#endif\n\" } } } } }";

// Bottom row first, as textures store them.
const ColorRGBA32 kTexels[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};

class RenderLoopGLESTest : public cameratest::CameraTest
{
protected:
    void DrawsEachTexelInItsQuarter(int version, int renderingPath)
    {
        MesaGLES mesa {version};
        ASSERT_TRUE(mesa.ok);
        GfxDevice* device = version == 3 ? CreateGLES30GfxDevice() : CreateGLES20GfxDevice();
        ASSERT_NE(device, nullptr);
        InstallGfxDevice(device);
        Vendra::InitVendra();
        CreateJobSystem(1);
        {
            Shader* shader = Produce<Shader>();
            m_Objects.push_back(shader);
            ASSERT_TRUE(shader->SetScript(kTexelShader));
            ASSERT_TRUE(shader->IsSupported());

            Texture2D* texture = Produce<Texture2D>();
            m_Objects.push_back(texture);
            ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
            texture->SetPixels32(0, kTexels, 4);
            texture->SetFilterMode(0);
            texture->SetWrapMode(1);
            texture->UpdateImageData();
            Material* material = Material::CreateMaterial(*shader, 0);
            m_Objects.push_back(material);
            material->SetTexture(Vendra::FastPropertyName("_MainTex"), texture);

            Mesh* mesh = Produce<Mesh>();
            m_Objects.push_back(mesh);
            const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
            const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            mesh->SetVertices(corners, 4);
            mesh->SetUv(0, uvs, 4);
            const uint16_t triangles[6] = {0, 1, 3, 0, 3, 2};
            ASSERT_TRUE(mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles));

            MeshRenderer& renderer = MakeComponent<MeshRenderer>(false);
            GameObject& quad = renderer.GetGameObject();
            MeshFilter* filter = Produce<MeshFilter>();
            GameObject::AddComponentInternal(quad, *filter);
            filter->SetSharedMesh(mesh);
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(material, 0);
            quad.Activate();

            RenderTexture* target = MakeRenderTexture();
            target->SetWidth(64);
            target->SetHeight(64);
            target->SetColorFormat(0);
            target->SetDepthFormat(2);
            ASSERT_TRUE(target->Create());
            Camera& camera = MakeCamera();
            camera.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0, 0, -5));
            camera.SetOrthographic(true);
            camera.SetOrthographicSize(1.0f);
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
            camera.SetTargetTexture(target);
            camera.SetAspect(1.0f);
            Renderer::UpdateAllRenderersInternal();

            CameraCullingParameters request;
            request.camera = &camera;
            CullResults results;
            PrepareSceneCullingParameters(request, renderingPath, results);
            CullScene(results.sceneCullParameters, results);
            ASSERT_EQ(results.nodes.size(), 1u);

            GetRenderManager().SetCurrentCamera(&camera);
            Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
            camera.SetupRender(context, Camera::kRenderSetTarget);
            RenderLoop* loop = CreateRenderLoop(camera);
            DoRenderLoop(*loop, renderingPath, results, nullptr, false);
            // Each 32x32 quarter holds its texel, from the corners to the pixels by the centre.
            const int probes[4][2] = {{0, 0}, {31, 31}, {5, 20}, {20, 5}};
            for (int texel = 0; texel < 4; ++texel)
            {
                const int qx = (texel % 2) * 32, qy = (texel / 2) * 32;
                for (const auto& p : probes)
                {
                    uint8_t pixel[4] = {};
                    device->CaptureScreenshot(qx + p[0], qy + p[1], 1, 1, pixel);
                    EXPECT_EQ(pixel[0], kTexels[texel].r) << "texel " << texel << " at " << qx + p[0] << "," << qy + p[1];
                    EXPECT_EQ(pixel[1], kTexels[texel].g) << "texel " << texel << " at " << qx + p[0] << "," << qy + p[1];
                    EXPECT_EQ(pixel[2], kTexels[texel].b) << "texel " << texel << " at " << qx + p[0] << "," << qy + p[1];
                }
            }
            CleanupAfterRenderLoop(*loop);
            DeleteRenderLoop(loop);
            RenderTexture::SetActive(nullptr);
            target->Release();
        }
        DestroyJobSystem();
        for (GameObject* go : m_Made)
            DestroyObjectHighLevel(go);
        m_Made.clear();
        for (Object* o : m_Objects)
            DestroySingleObject(o);
        m_Objects.clear();
        DestroyMeshVertexFormatManager();
        DestroyRealGfxDevice();
    }
};

TEST_F(RenderLoopGLESTest, ES2ForwardPathDrawsEachTexelInItsQuarter)
{
    DrawsEachTexelInItsQuarter(2, Camera::kRenderPathForward);
}
TEST_F(RenderLoopGLESTest, ES2VertexLitPathDrawsEachTexelInItsQuarter)
{
    DrawsEachTexelInItsQuarter(2, Camera::kRenderPathVertex);
}
TEST_F(RenderLoopGLESTest, ES3ForwardPathDrawsEachTexelInItsQuarter)
{
    DrawsEachTexelInItsQuarter(3, Camera::kRenderPathForward);
}
TEST_F(RenderLoopGLESTest, ES3VertexLitPathDrawsEachTexelInItsQuarter)
{
    DrawsEachTexelInItsQuarter(3, Camera::kRenderPathVertex);
}
}  // namespace
