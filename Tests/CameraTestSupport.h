// Shared by the camera tests: class start-up once per program and cameras
// on active game objects.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Shaders/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/LogCapture.h"

namespace cameratest
{
// Prepares the engine's class system for a test program, then gives each camera test a clean log,
// a known 200 by 100 window and objects that are destroyed afterwards. Environment registers
// classes before initializing them, and its message identifiers before the message handlers.
// CameraTest builds on that: its helpers note what they make, and TearDown destroys it and resets
// the shared render state.
class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterClass_Camera();
        RegisterClass_QualitySettings();
        RegisterGraphicsClasses();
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
        // Tests may alter the global capabilities; TearDown puts this copy back.
        m_Caps = gGraphicsCaps;
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    }
    void TearDown() override
    {
        // Game objects go first, so cameras are gone before the render textures they may draw to.
        for (GameObject* go : m_Made)
            DestroyObjectHighLevel(go);
        for (Object* o : m_Objects)
            DestroySingleObject(o);
        // Keeps the render manager from holding a camera that was just destroyed.
        GetRenderManager().SetCurrentCamera(nullptr);
        gGraphicsCaps = m_Caps;
        SetCameraEnvironment(CameraEnvironment());
        SetLogEntryHandler(nullptr);
    }
    // Doesn't record the object: the caller adds it to m_Made or m_Objects, or destroys it.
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
        // With active false the game object is never activated, though it is still destroyed in
        // TearDown.
        if (active)
            go->Activate();
        m_Made.push_back(go);
        return *camera;
    }
    RenderTexture* MakeRenderTexture()
    {
        auto* texture = Produce<RenderTexture>();
        m_Objects.push_back(texture);
        return texture;
    }
    std::vector<GameObject*> m_Made;
    std::vector<Object*> m_Objects;
    GraphicsCaps m_Caps;
};
}  // namespace cameratest
