// Cameras drawing on the OpenGL ES device over Mesa: the device a test
// starts and everything the test made destroyed before the device goes, a
// shader that shows _MainTex unlit in both dialects, and a quad drawn by a
// mesh renderer.
#pragma once

#include <memory>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace cameratest
{
// One pass that shows _MainTex unlit: the forward path takes it as its
// ALWAYS pass, the vertex-lit path too.
inline const char* const kShowTextureShader =
    "Shader \"Test/ShowTexture\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } SubShader { Pass { "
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

class GLESCameraTest : public CameraTest
{
protected:
    void TearDown() override
    {
        StopDevice();
        CameraTest::TearDown();
        m_Mesa.reset();
    }

    // The context StartDevice asked for (ASSERT_MESA_CONTEXT(Mesa()) ends a
    // case that ran in a process of its own).
    const MesaGLES& Mesa() const { return *m_Mesa; }

    // An OpenGL ES 2 or 3 device installed with the shader layer and one
    // worker; null when Mesa gives no context or no device.
    GfxDevice* StartDevice(int version)
    {
        m_Mesa = std::make_unique<MesaGLES>(version);
        if (!m_Mesa->ok)
            return nullptr;
        GfxDevice* device = version == 3 ? CreateGLES30GfxDevice() : CreateGLES20GfxDevice();
        if (device == nullptr)
            return nullptr;
        InstallGfxDevice(device);
        Vendra::InitVendra();
        CreateJobSystem(1);
        m_Started = true;
        return device;
    }

    // The objects the test made go while their device exists, then the device.
    void StopDevice()
    {
        if (!m_Started)
            return;
        m_Started = false;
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

    // A 64 x 64 render texture with depth as the device's back buffer, so the
    // test can read what on-screen cameras drew; null when it can't be made.
    RenderTexture* MakeScreen(GfxDevice& device)
    {
        RenderTexture* screen = MakeRenderTexture();
        screen->SetWidth(64);
        screen->SetHeight(64);
        screen->SetDepthFormat(2);
        if (!screen->Create())
            return nullptr;
        device.SetBackBufferColorSurface(screen->GetColorSurface());
        device.SetBackBufferDepthSurface(screen->GetDepthSurface());
        return screen;
    }

    // The device's back buffer back to none, then the screen's surfaces go.
    static void ReleaseScreen(GfxDevice& device, RenderTexture& screen)
    {
        RenderTexture::SetActive(nullptr);
        device.SetBackBufferColorSurface(nullptr);
        device.SetBackBufferDepthSurface(nullptr);
        screen.Release();
    }

    // A material that shows texture through kShowTextureShader; null when
    // the shader does not load or the device cannot run it.
    Ludra::Material* MakeShowTextureMaterial(Texture* texture)
    {
        Shader* shader = Produce<Shader>();
        m_Objects.push_back(shader);
        if (!shader->SetScript(kShowTextureShader) || !shader->IsSupported())
            return nullptr;
        Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(material);
        material->SetTexture(Vendra::FastPropertyName("_MainTex"), texture);
        return material;
    }

    // A quad from (-1, -1) to (1, 1) in the plane z = 0, texture coordinates
    // 0 to 1, drawn with material by a mesh renderer on an active game object.
    MeshRenderer& MakeQuad(Ludra::Material* material)
    {
        Mesh* mesh = Produce<Mesh>();
        m_Objects.push_back(mesh);
        const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        mesh->SetVertices(corners, 4);
        mesh->SetUv(0, uvs, 4);
        const uint16_t triangles[6] = {0, 1, 3, 0, 3, 2};
        EXPECT_TRUE(mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles));
        MeshRenderer& renderer = MakeComponent<MeshRenderer>(false);
        GameObject& quad = renderer.GetGameObject();
        MeshFilter* filter = Produce<MeshFilter>();
        GameObject::AddComponentInternal(quad, *filter);
        filter->SetSharedMesh(mesh);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material, 0);
        quad.Activate();
        return renderer;
    }

private:
    std::unique_ptr<MesaGLES> m_Mesa;
    bool m_Started = false;
};
}  // namespace cameratest
