// Shared by the camera tests: class start-up once per program, a stand-in
// render texture class, and cameras on active game objects.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Shaders/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/LogCapture.h"

namespace cameratest
{
// Only the identity of a render texture matters to cameras.
class FakeRenderTexture final : public Object
{
public:
    static constexpr int32_t kClassID = ClassID_RenderTexture;
    using Super = Object;
    static void RegisterClass() { RegisterObjectClass<FakeRenderTexture>("RenderTexture", false); }
    FakeRenderTexture(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
};

class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterClass_Camera();
        RegisterInitializeClassCallback(ClassID_RenderTexture, &FakeRenderTexture::RegisterClass, nullptr, nullptr,
                                        nullptr);
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
    }
};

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
    FakeRenderTexture* MakeRenderTexture()
    {
        auto* texture = Produce<FakeRenderTexture>();
        m_Objects.push_back(texture);
        return texture;
    }
    std::vector<GameObject*> m_Made;
    std::vector<Object*> m_Objects;
    GraphicsCaps m_Caps;
};
}  // namespace cameratest
