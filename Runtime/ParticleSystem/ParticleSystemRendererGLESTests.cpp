// Particles drawn by a camera on the OpenGL ES device over Mesa: a white
// billboard covers its centre and leaves the background around it, and of
// two overlapping particles drawn oldest on top the oldest shows.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"
#include "Tests/Runtime/Shaders/CameraGLESTestSupport.h"

namespace
{
// One pass drawing the vertex colour, in both dialects.
const char* const kVertexColorShader =
    "Shader \"Test/VertexColor\" { SubShader { Pass { Cull Off ZWrite Off Program \"vp\" {\n"
    "SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesColor;\n"
    "uniform mat4 glstate_matrix_mvp;\nvarying lowp vec4 color;\n"
    "void main() { color = _glesColor; gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nvarying lowp vec4 color;\nvoid main() { gl_FragColor = color; }\n#endif\n\" }\n"
    "SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\nin vec4 _glesColor;\n"
    "uniform mat4 glstate_matrix_mvp;\nout lowp vec4 vcolor;\n"
    "void main() { vcolor = _glesColor; gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nin lowp vec4 vcolor;\nout lowp vec4 color;\n"
    "void main() { color = vcolor; }\n#endif\n\" } } } } }";

class ParticleGLESTest : public cameratest::GLESCameraTest
{
protected:
    // A system with a renderer drawing with the vertex-colour shader at the
    // origin, holding `count` particles of size 1 there, white.
    ParticleSystem* MakeSystem(size_t count)
    {
        Shader* shader = Produce<Shader>();
        m_Objects.push_back(shader);
        if (!shader->SetScript(kVertexColorShader) || !shader->IsSupported())
            return nullptr;
        Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(material);
        ParticleSystem& system = MakeComponent<ParticleSystem>(false);
        GameObject& go = system.GetGameObject();
        system.GetReadOnlyState().playOnAwake = false;
        ParticleSystemRenderer* renderer = Produce<ParticleSystemRenderer>();
        GameObject::AddComponentInternal(go, *renderer);
        renderer->Reset();
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material, 0);
        go.Activate();
        particletest::MakeStore(system.GetParticles(), count);
        renderer->Update(AABB(Vector3f::zero, Vector3f(1, 1, 1)));
        return &system;
    }
    // An orthographic camera 5 units behind the origin, 4 units tall, over a blue background.
    void MakeView()
    {
        Camera& camera = MakeCamera(0.0f);
        camera.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0, 0, -5));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(2.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    }
    std::vector<int> Pixel(GfxDevice& device, int x, int y)
    {
        uint8_t rgba[4] = {};
        device.CaptureScreenshot(x, y, 1, 1, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    void Draw()
    {
        RenderManager::UpdateAllRenderers();
        GetRenderManager().RenderCameras(0);
    }

    void AWhiteBillboardCoversItsCentre(int version)
    {
        GfxDevice* device = StartDevice(version);
        ASSERT_MESA_CONTEXT(Mesa());
        ASSERT_NE(device, nullptr);
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 64.0f, 64.0f));
        RenderTexture* screen = MakeScreen(*device);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(MakeSystem(1), nullptr);
        MakeView();
        Draw();
        RenderTexture::SetActive(screen);
        // The unit quad spans a quarter of the 4-unit view: pixels 24 to 40.
        EXPECT_EQ(Pixel(*device, 32, 32), (std::vector<int>{255, 255, 255}));
        EXPECT_EQ(Pixel(*device, 26, 38), (std::vector<int>{255, 255, 255}));
        for (const auto& p : {std::pair{20, 32}, std::pair{32, 44}, std::pair{2, 2}})
            EXPECT_EQ(Pixel(*device, p.first, p.second), (std::vector<int>{0, 0, 255})) << p.first << "," << p.second;
        ReleaseScreen(*device, *screen);
    }

    void TheOldestOfTwoOverlappingParticlesShows(int version)
    {
        GfxDevice* device = StartDevice(version);
        ASSERT_MESA_CONTEXT(Mesa());
        ASSERT_NE(device, nullptr);
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 64.0f, 64.0f));
        RenderTexture* screen = MakeScreen(*device);
        ASSERT_NE(screen, nullptr);
        ParticleSystem* system = MakeSystem(2);
        ASSERT_NE(system, nullptr);
        system->QueryComponent<ParticleSystemRenderer>()->GetData().sortMode = kSortOldestOnTop;
        ParticleSystemParticles& ps = system->GetParticles();
        // The oldest (red) comes first in the store, so unsorted it would be
        // drawn first and covered.
        ps.color[0] = ColorRGBA32(255, 0, 0, 255);
        ps.lifetime[0] = 0.1f;
        ps.color[1] = ColorRGBA32(0, 255, 0, 255);
        ps.lifetime[1] = 0.9f;
        MakeView();
        Draw();
        RenderTexture::SetActive(screen);
        EXPECT_EQ(Pixel(*device, 32, 32), (std::vector<int>{255, 0, 0}));
        ReleaseScreen(*device, *screen);
    }
};
}  // namespace

TEST_F(ParticleGLESTest, ES2AWhiteBillboardCoversItsCentre)
{
    AWhiteBillboardCoversItsCentre(2);
}

TEST_F(ParticleGLESTest, ES3AWhiteBillboardCoversItsCentre)
{
    AWhiteBillboardCoversItsCentre(3);
}

TEST_F(ParticleGLESTest, ES2TheOldestOfTwoOverlappingParticlesShows)
{
    TheOldestOfTwoOverlappingParticlesShows(2);
}

TEST_F(ParticleGLESTest, ES3TheOldestOfTwoOverlappingParticlesShows)
{
    TheOldestOfTwoOverlappingParticlesShows(3);
}
