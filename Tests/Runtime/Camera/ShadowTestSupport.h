// Shared by the shadow drawing tests: a loop test on a device that draws
// shadow maps, with quality settings that have shadows, the temporary pool,
// a 200 x 100 window, a job queue and components on active game objects.
#pragma once

#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Camera/RenderLoopTestSupport.h"

namespace shadowtest
{
class ShadowDrawingTest : public looptest::LoopTest
{
protected:
    void SetUp() override
    {
        LoopTest::SetUp();
        cameratest::EnableShadowRenderingCaps();
        gGraphicsCaps.maxRenderTextureSize = 4096;
        gGraphicsCaps.maxCubeMapSize = 1024;
        gGraphicsCaps.videoMemoryMB = 512.0f;
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
        RenderBufferManager::InitRenderBufferManager();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
        quality.Level().shadows = 1;
        quality.Level().shadowDistance = 40.0f;
    }
    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        GetRenderBufferManager().Cleanup();
        RenderBufferManager::CleanupRenderBufferManager();
        for (GameObject* go : objects)
            DestroyObjectHighLevel(go);
        LoopTest::TearDown();
    }
    template <class T>
    T& OnObject()
    {
        T& component = cameratest::MakeOnActiveGameObject<T>();
        objects.push_back(component.GetGameObjectPtr());
        return component;
    }

    struct JobSystemScope
    {
        JobSystemScope() { CreateJobSystem(1); }
        ~JobSystemScope() { DestroyJobSystem(); }
    } jobs;
    cameratest::QualityScope quality;
    std::vector<GameObject*> objects;
};
}  // namespace shadowtest
