// Grab passes on the OpenGL ES device over Mesa: a quad's shader draws red,
// grabs the screen and then draws what it grabbed with its channels turned
// (red becomes blue), so the quad shows blue only when the grab copied the
// first pass's pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/RenderBufferManager.h"
#include "Tests/Runtime/Shaders/CameraGLESTestSupport.h"

namespace
{
// One pass of both dialects whose fragment colour is the given expression.
std::string ColorPass(const std::string& samplers, const std::string& gles2, const std::string& gles3)
{
    return "Pass { Cull Off ZWrite Off Program \"vp\" {\n"
           "SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
           "uniform mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
           "#ifdef FRAGMENT\n" + samplers + "\nvoid main() { gl_FragColor = " + gles2 + "; }\n#endif\n\" }\n"
           "SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\n"
           "uniform mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
           "#ifdef FRAGMENT\n#version 300 es\n" + samplers + "\nout lowp vec4 color;\nvoid main() { color = " + gles3 +
           "; }\n#endif\n\" } } }";
}

// Red, then the grab (into name, or unnamed), then the grab's texel at this
// pixel with red, green and blue turned to blue, red and green.
std::string GrabShader(const char* name)
{
    const std::string texture = name != nullptr ? name : "_GrabTexture";
    const std::string grab = name != nullptr ? "GrabPass { \"" + texture + "\" }" : "GrabPass { }";
    const std::string samplers = "uniform sampler2D " + texture + ";";
    const std::string at = "(" + texture + ", gl_FragCoord.xy / 64.0)";
    return "Shader \"Test/Grab\" { SubShader { " + ColorPass("", "vec4(1.0, 0.0, 0.0, 1.0)", "vec4(1.0, 0.0, 0.0, 1.0)") +
           " " + grab + " " +
           ColorPass(samplers, "vec4(texture2D" + at + ".gbr, 1.0)", "vec4(texture" + at + ".gbr, 1.0)") + " } }";
}

class GrabPassGLESTest : public cameratest::GLESCameraTest
{
protected:
    // The screen's pixels at the quad's middle and at a corner.
    void DrawWhatIsBehind(int version, const char* grabName)
    {
        GfxDevice* device = StartDevice(version);
        ASSERT_MESA_CONTEXT(Mesa());
        ASSERT_NE(device, nullptr);
        RenderBufferManager::InitRenderBufferManager();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 64.0f, 64.0f));
        {
            RenderTexture* screen = MakeScreen(*device);
            ASSERT_NE(screen, nullptr);

            Shader* shader = Produce<Shader>();
            m_Objects.push_back(shader);
            ASSERT_TRUE(shader->SetScript(GrabShader(grabName)));
            ASSERT_TRUE(shader->IsSupported());
            Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
            m_Objects.push_back(material);
            MakeQuad(material);

            Camera& camera = MakeCamera();
            camera.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0, 0, -5));
            camera.SetOrthographic(true);
            camera.SetOrthographicSize(2.0f);
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
            RenderManager::UpdateAllRenderers();
            GetRenderManager().RenderCameras(0);

            RenderTexture::SetActive(screen);
            auto pixel = [&](int x, int y) {
                uint8_t rgba[4] = {};
                device->CaptureScreenshot(x, y, 1, 1, rgba);
                return std::vector<int> {rgba[0], rgba[1], rgba[2]};
            };
            EXPECT_EQ(pixel(32, 32), (std::vector<int> {0, 0, 255}));
            EXPECT_EQ(pixel(20, 44), (std::vector<int> {0, 0, 255}));
            EXPECT_EQ(pixel(2, 2), (std::vector<int> {0, 255, 0}));
            // The frame gave its grab back to the pool.
            EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);

            ReleaseScreen(*device, *screen);
        }
        GetRenderBufferManager().Cleanup();
        RenderBufferManager::CleanupRenderBufferManager();
    }
};

TEST_F(GrabPassGLESTest, ES2AnUnnamedGrabShowsWhatTheFirstPassDrew)
{
    DrawWhatIsBehind(2, nullptr);
}
TEST_F(GrabPassGLESTest, ES3ANamedGrabShowsWhatTheFirstPassDrew)
{
    DrawWhatIsBehind(3, "_Behind");
}
}  // namespace
