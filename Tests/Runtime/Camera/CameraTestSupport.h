// Shared by the camera tests: class start-up once per program and cameras
// on active game objects.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Camera/CameraClassesSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace cameratest
{
class Environment : public ::testing::Environment
{
public:
    void SetUp() override { StartCameraClasses(); }
};

using transfertest::SafeReadThroughTree;

inline TypeTreeIterator FindChild(const TypeTree& tree, const char* name)
{
    for (TypeTreeIterator child = tree.Root().Children(); child; child = child.Next())
    {
        if (std::string(child.Name()) == name)
            return child;
    }
    return TypeTreeIterator();
}

class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        m_Caps = gGraphicsCaps;
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    }
    void TearDown() override
    {
        for (GameObject* go : m_Made)
            DestroyObjectHighLevel(go);
        for (Object* o : m_Objects)
            DestroySingleObject(o);
        GetRenderManager().SetCurrentCamera(nullptr);
        gGraphicsCaps = m_Caps;
        SetCameraEnvironment(CameraEnvironment());
        SetLogEntryHandler(nullptr);
    }
    template <class T>
    T* Produce()
    {
        return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    }
    // An enabled camera on an active game object, registered with the render manager.
    Camera& MakeCamera(float depth = 0.0f, bool active = true)
    {
        GameObject* go = Produce<GameObject>();
        GameObject::AddComponentInternal(*go, *Produce<Transform>());
        go->QueryComponentTransform()->Reset();
        Camera* camera = Produce<Camera>();
        camera->Reset();
        camera->SetDepth(depth);
        go->AddComponentInternal(camera);
        if (active)
            go->Activate();
        m_Made.push_back(go);
        return *camera;
    }
    // A shadow-casting directional light shining straight down.
    Light& MakeShadowedSun()
    {
        Light& sun = MakeComponent<Light>();
        sun.SetType(Light::kDirectional);
        sun.GetShadowsForEditing().m_Type = 1;
        sun.GetGameObject().QueryComponentTransform()->SetRotation(
            AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f * 3.14159265f));
        return sun;
    }
    RenderTexture* MakeRenderTexture()
    {
        auto* texture = Produce<RenderTexture>();
        m_Objects.push_back(texture);
        return texture;
    }
    // A component of class T on an active game object of its own.
    template <class T>
    T& MakeComponent(bool active = true)
    {
        GameObject* go = Produce<GameObject>();
        GameObject::AddComponentInternal(*go, *Produce<Transform>());
        go->QueryComponentTransform()->Reset();
        T* component = Produce<T>();
        component->Reset();
        go->AddComponentInternal(component);
        if (active)
            go->Activate();
        m_Made.push_back(go);
        return *component;
    }
    std::vector<GameObject*> m_Made;
    std::vector<Object*> m_Objects;
    GraphicsCaps m_Caps;
};

// A 64 x 32 colour surface and a depth surface a camera is aimed at
// explicitly (no render texture of their own).
struct ExplicitSurfaces
{
    explicit ExplicitSurfaces(Camera& camera)
    {
        color.width = 64;
        color.height = 32;
        depth.colorSurface = false;
        RenderSurfaceBase* colors[] = {&color};
        camera.SetTargetTextureBuffers(nullptr, 1, colors, &depth, nullptr);
    }
    RenderSurfaceBase color, depth;
};

// Quality settings installed for the life of the scope, the current level
// at hand for editing.
struct QualityScope
{
    QualityScope()
        : quality(static_cast<QualitySettings*>(
              Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kCreateAndRegister)))
    {
        quality->Reset();
        SetManagerPtrInContext(ManagerContext::kQualitySettings, quality);
    }
    ~QualityScope()
    {
        SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
        DestroySingleObject(quality);
    }
    QualityScope(const QualityScope&) = delete;
    QualityScope& operator=(const QualityScope&) = delete;
    QualitySetting& Level() { return quality->GetQualitySettingsForEditing()[size_t(quality->GetCurrentIndex())]; }
    QualitySettings* quality;
};

// A device that can draw shadows (the tests' caps are restored after each test).
inline void EnableShadowRenderingCaps()
{
    gGraphicsCaps.npotRT = 2;
    gGraphicsCaps.hasRenderToTexture = true;
    gGraphicsCaps.hasRenderToCubemap = true;
    gGraphicsCaps.useShadowRenderingFlag = true;
}

// A camera test on the recording device, with the shader and material
// classes started for shaders made from text.
class RecordingDeviceTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        device = InstallRecordingGfxDevice();
        Shader::InitializeClass();
        Ludra::Material::InitializeClass();
    }
    void TearDown() override
    {
        CameraTest::TearDown();
        ReleaseDeviceResources();
        DestroyRealGfxDevice();
    }
    // What a test made on the device and must give back before it goes.
    virtual void ReleaseDeviceResources() {}
    RecordingGfxDevice* device = nullptr;
};
}  // namespace cameratest
