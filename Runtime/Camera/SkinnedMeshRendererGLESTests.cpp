// A skinned quad drawn by a camera on the OpenGL ES device over Mesa, its
// upper corners moved by a bone: the pixels are those of a mesh renderer's
// quad with the corners already there, skinned on the GPU (ES3) or on the
// CPU (ES2, which has no pose buffer).
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Tests/Runtime/Shaders/CameraGLESTestSupport.h"

namespace
{
// One pass drawing white, in both dialects.
const char* const kWhiteShader =
    "Shader \"Test/White\" { SubShader { Pass { Cull Off ZWrite Off Program \"vp\" {\n"
    "SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n\" }\n"
    "SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nout lowp vec4 color;\n"
    "void main() { color = vec4(1.0); }\n#endif\n\" } } } } }";

class SkinnedMeshGLESTest : public cameratest::GLESCameraTest
{
protected:
    void TearDown() override
    {
        SetSkinnedMeshSettings(SkinnedMeshSettings());
        cameratest::GLESCameraTest::TearDown();
    }
    Ludra::Material* White()
    {
        Shader* shader = Produce<Shader>();
        m_Objects.push_back(shader);
        if (!shader->SetScript(kWhiteShader) || !shader->IsSupported())
            return nullptr;
        Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(material);
        return material;
    }
    // The quad from (-1, -1) to (1, 1), its lower corners on bone 0 at the
    // origin, its upper ones on bone 1 at `upper`.
    SkinnedMeshRenderer& SkinnedQuad(Ludra::Material* material, const Vector3f& upper)
    {
        Mesh* mesh = Produce<Mesh>();
        m_Objects.push_back(mesh);
        const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
        mesh->SetVertices(corners, 4);
        const uint16_t triangles[6] = {0, 1, 3, 0, 3, 2};
        EXPECT_TRUE(mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles));
        BoneInfluence weights[4];
        for (int i = 0; i < 4; ++i)
        {
            weights[i].weight[0] = 1.0f;
            weights[i].boneIndex[0] = i < 2 ? 0 : 1;
        }
        mesh->SetBoneWeights(weights, 4);
        const Matrix4x4f bind[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
        mesh->SetBindPoses(bind, 2);
        dynamic_array<PPtr<Transform>> bones;
        for (const Vector3f& at : {Vector3f::zero, upper})
        {
            Transform& bone = *MakeComponent<Transform>().GetGameObject().QueryComponentTransform();
            bone.SetPosition(at);
            bones.push_back(PPtr<Transform>(&bone));
        }
        SkinnedMeshRenderer& renderer = MakeComponent<SkinnedMeshRenderer>(false);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material, 0);
        renderer.SetBones(bones);
        renderer.SetMesh(mesh);
        renderer.SetQuality(1);
        renderer.GetGameObject().Activate();
        renderer.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return renderer;
    }
    void MakeView()
    {
        Camera& camera = MakeCamera(0.0f);
        camera.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0, 0, -5));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(2.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    }
    static void Draw()
    {
        RenderManager::UpdateAllRenderers();
        GetRenderManager().RenderCameras(0);
    }
    // The red channel of the middle column and of a column off the quad.
    static std::vector<int> Columns(GfxDevice& device)
    {
        std::vector<int> out;
        for (int x : {32, 8})
            for (int y = 0; y < 64; ++y)
            {
                uint8_t rgba[4] = {};
                device.CaptureScreenshot(x, y, 1, 1, rgba);
                out.push_back(rgba[0]);
            }
        return out;
    }

    void ASkinnedQuadShowsWhereTheBonesPutIt(int version)
    {
        GfxDevice* device = StartDevice(version);
        ASSERT_MESA_CONTEXT(Mesa());
        ASSERT_NE(device, nullptr);
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 64.0f, 64.0f));
        RenderTexture* screen = MakeScreen(*device);
        ASSERT_NE(screen, nullptr);
        SkinnedMeshSettings settings;
        settings.gpuSkinning = [] { return true; };
        SetSkinnedMeshSettings(settings);
        Ludra::Material* material = White();
        ASSERT_NE(material, nullptr);
        SkinnedMeshRenderer& skinned = SkinnedQuad(material, Vector3f(0, 0.5f, 0));
        MakeView();
        // Seen in the first frame, it is skinned at its draw (on the CPU);
        // the frame's batch then skins it as the device allows.
        Draw();
        EXPECT_EQ(skinned.DoesQualifyForGPUSkinning(), version == 3 && gGraphicsCaps.hasGPUSkinning);
        EXPECT_TRUE(skinned.IsInActiveList());
        const GfxDeviceStats& stats = device->GetFrameStats();
        const int32_t meshes = stats.GetSkinnedMeshes(), vertices = stats.GetSkinnedVertices();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
        // A mesh skinned on the device is counted with its vertices.
        const bool onDevice = skinned.DoesQualifyForGPUSkinning();
        EXPECT_EQ(stats.GetSkinnedMeshes() - meshes, onDevice ? 1 : 0);
        EXPECT_EQ(stats.GetSkinnedVertices() - vertices, onDevice ? 4 : 0);
        Draw();
        RenderTexture::SetActive(screen);
        const std::vector<int> drawn = Columns(*device);
        RenderTexture::SetActive(nullptr);
        // 2.5 units of the 4-unit view are covered in the middle column:
        // 40 of 64 rows; none off the quad.
        int white = 0;
        for (size_t i = 0; i < 64; ++i)
            white += drawn[i] == 255;
        EXPECT_NEAR(white, 40, 1);
        for (size_t i = 64; i < 128; ++i)
            EXPECT_EQ(drawn[i], 0) << i;

        // The same quad with its corners moved by hand, on a mesh renderer.
        skinned.SetEnabled(false);
        MeshRenderer& reference = MakeQuad(material);
        Mesh* mesh = reference.GetMeshUsedForRendering();
        ASSERT_NE(mesh, nullptr);
        const Vector3f moved[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1.5f, 0}, {1, 1.5f, 0}};
        mesh->SetVertices(moved, 4);
        Draw();
        RenderTexture::SetActive(screen);
        const std::vector<int> expected = Columns(*device);
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_NEAR(drawn[i], expected[i], 1) << "row " << i % 64 << " of column " << (i < 64 ? 32 : 8);
        ReleaseScreen(*device, *screen);
    }
};
}  // namespace

TEST_F(SkinnedMeshGLESTest, ES2ASkinnedQuadShowsWhereTheBonesPutIt)
{
    ASkinnedQuadShowsWhereTheBonesPutIt(2);
}

TEST_F(SkinnedMeshGLESTest, ES3ASkinnedQuadShowsWhereTheBonesPutIt)
{
    ASkinnedQuadShowsWhereTheBonesPutIt(3);
}
