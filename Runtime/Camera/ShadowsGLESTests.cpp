// A directional light's shadow on the OpenGL ES 3 device over Mesa: a
// small quad above a ground quad, both drawn by a camera looking straight
// down, the sun slanting along +x. The ground samples the sun's shadow map
// and darkens where the small quad hides the sun.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Shaders/CameraGLESTestSupport.h"

namespace
{
// Unshadowed the quads are white; with the sun's map the ground is grey
// where the map's depth is nearer the sun than the ground.
const char* const kShadowedShader =
    "Shader \"Test/Shadowed\" { SubShader {\n"
    "Pass { Tags { \"LightMode\" = \"ForwardBase\" } Cull Off\n"
    "Program \"vp\" {\n"
    "SubProgram \"gles3\" { Keywords { \"SHADOWS_OFF\" } \"!!GLES3#ifdef VERTEX\n#version 300 es\n"
    "in highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nlayout(location = 0) out lowp vec4 color;\n"
    "void main() { color = vec4(1.0); }\n#endif\n\" }\n"
    "SubProgram \"gles3\" { Keywords { \"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\" } \"!!GLES3#ifdef VERTEX\n"
    "#version 300 es\n"
    "in highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n"
    "uniform highp mat4 _World2Shadow;\nout highp vec4 shadowCoord;\n"
    "void main() { shadowCoord = _World2Shadow * (_Object2World * _glesVertex);\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nuniform highp sampler2DShadow _ShadowMapTexture;\n"
    "in highp vec4 shadowCoord;\nlayout(location = 0) out lowp vec4 color;\n"
    "void main() { highp float lit = texture(_ShadowMapTexture, shadowCoord.xyz / shadowCoord.w);\n"
    "  color = vec4(vec3(0.25 + 0.75 * lit), 1.0); }\n#endif\n\" }\n"
    "}\n}\n"
    "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Cull Off\n"
    "Program \"vp\" { SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\n"
    "in highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nlayout(location = 0) out lowp vec4 color;\n"
    "void main() { color = vec4(0.0); }\n#endif\n\" } }\n"
    "}\n} }";

class ShadowsGLESTest : public cameratest::GLESCameraTest
{
};

TEST_F(ShadowsGLESTest, ES3TheGroundDarkensWhereTheQuadAboveHidesTheSun)
{
    GfxDevice* device = StartDevice(3);
    ASSERT_MESA_CONTEXT(Mesa());
    ASSERT_NE(device, nullptr);
    RenderBufferManager::InitRenderBufferManager();
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 64.0f, 64.0f));
    // The OpenGL ES devices draw no shadows unless told to.
    gGraphicsCaps.useShadowRenderingFlag = true;
    cameratest::QualityScope quality;
    quality.Level().shadows = 1;
    quality.Level().shadowProjection = 0;
    quality.Level().shadowDistance = 50.0f;
    {
        RenderTexture* screen = MakeScreen(*device);
        ASSERT_NE(screen, nullptr);
        Shader* shader = Produce<Shader>();
        m_Objects.push_back(shader);
        ASSERT_TRUE(shader->SetScript(kShadowedShader));
        ASSERT_TRUE(shader->IsSupported());
        Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(material);

        // Both quads lie flat (in x and z); the small one hangs a unit above the ground.
        const Quaternionf flat = AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f * 3.14159265f);
        // The ground casts nothing: the test's caster pass has no depth bias against acne.
        MeshRenderer& groundRenderer = MakeQuad(material);
        groundRenderer.SetShadowCastingMode(0);
        Transform& ground = *groundRenderer.GetGameObject().QueryComponentTransform();
        ground.SetRotation(flat);
        ground.SetLocalScale(Vector3f(3, 3, 3));
        Transform& blocker = *MakeQuad(material).GetGameObject().QueryComponentTransform();
        blocker.SetRotation(flat);
        blocker.SetPosition(Vector3f(-1.0f, 1.0f, 0.0f));
        blocker.SetLocalScale(Vector3f(0.5f, 0.5f, 0.5f));

        // The sun slants 45 degrees toward +x: the shadow falls a unit to the right.
        Light& sun = MakeComponent<Light>();
        sun.SetType(Light::kDirectional);
        sun.GetShadowsForEditing().m_Type = 1;
        sun.GetGameObject().QueryComponentTransform()->SetRotation(
            AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.25f * 3.14159265f) * flat);

        Camera& camera = MakeCamera();
        Transform& view = *camera.GetGameObject().QueryComponentTransform();
        view.SetPosition(Vector3f(0, 10, 0));
        view.SetRotation(flat);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(3.0f);
        camera.SetFar(20.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));

        RenderManager::UpdateAllRenderers();
        GetRenderManager().RenderCameras(0);

        RenderTexture::SetActive(screen);
        auto pixel = [&](float x, float z) {
            // World x, z to the 64 x 64 screen, which shows 6 units across, centred.
            uint8_t rgba[4] = {};
            const float scale = 64.0f / 6.0f;
            device->CaptureScreenshot(int(32.0f + scale * x), int(32.0f + scale * z), 1, 1, rgba);
            return int(rgba[0]);
        };
        EXPECT_GE(pixel(-1.0f, 0.0f), 250) << "the small quad, lit";
        EXPECT_GE(pixel(-2.5f, 0.0f), 250) << "the ground, lit";
        EXPECT_GE(pixel(1.5f, 0.0f), 250) << "the ground, lit";
        EXPECT_NEAR(pixel(0.0f, 0.0f), 64, 2) << "the ground in the shadow";

        // As the device comes, without shadows: the same spot is lit.
        gGraphicsCaps.useShadowRenderingFlag = false;
        GetRenderManager().RenderCameras(0);
        RenderTexture::SetActive(screen);
        EXPECT_GE(pixel(0.0f, 0.0f), 250) << "the ground, no shadows drawn";
        ReleaseScreen(*device, *screen);
    }
    GetRenderBufferManager().Cleanup();
}
}  // namespace
