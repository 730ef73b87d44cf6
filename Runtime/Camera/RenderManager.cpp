#include "Runtime/Camera/RenderManager.h"

#include <algorithm>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Interfaces/IParticleSystem.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

namespace
{
RenderManager* gRenderManager = nullptr;
RenderManager::DisplayActiveQuery gDisplayActive = nullptr;

bool IsDisplayActive(uint32_t display)
{
    return display == 0 || (gDisplayActive != nullptr && gDisplayActive(int(display)));
}

// One camera culled and rendered into the shared pass context; its results
// (and their jobs) are gone before the next camera starts.
void CullAndRender(Camera& camera)
{
    CullResults results;
    if (camera.GetEnabled())
        camera.Cull(results);
    if (camera.GetEnabled())
        camera.Render(results, Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
}

void EraseCamera(RenderManager::CameraContainer& list, const PPtr<Camera>& camera)
{
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

// Before the first camera that is strictly deeper: equal depths keep the order they came in.
void InsertByDepth(RenderManager::CameraContainer& list, Camera* camera)
{
    const float depth = camera->GetDepth();
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        Camera* other = *it;
        if (other != nullptr && other->GetDepth() > depth)
        {
            list.insert(it, PPtr<Camera>(camera));
            return;
        }
    }
    list.push_back(PPtr<Camera>(camera));
}
}  // namespace

// Out of line: PPtr<Camera> needs the complete class, which the header only
// declares ahead.
Camera* RenderManager::GetCurrentCameraPtr() const
{
    return m_CurrentCamera;
}

void RenderManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera;
}

void RenderManager::InitializeClass()
{
    if (gRenderManager != nullptr)
        return;
    gRenderManager = NewWithLabel<RenderManager>(kMemRenderer);
    // Cameras made before the manager (enabled on an active game object)
    // join it now, in the order they were made.
    std::vector<Object*> cameras;
    Object::FindObjectsOfType(ClassID_Camera, &cameras, true);
    for (Object* object : cameras)
    {
        auto* camera = static_cast<Camera*>(object);
        if (camera->IsActiveAndEnabled())
            camera->AddToManager();
    }
}

void RenderManager::CleanupClass()
{
    DeleteWithLabel(gRenderManager, kMemRenderer);
    gRenderManager = nullptr;
}

RenderManager& GetRenderManager()
{
    return *gRenderManager;
}

RenderManager* GetRenderManagerPtr()
{
    return gRenderManager;
}

void RenderManager::UpdateAllRenderers()
{
    // Particle jobs still running own their systems' particles and bounds.
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncJobs();
    Renderer::UpdateAllRenderersInternal();
}

void RenderManager::SetDisplayActiveQuery(DisplayActiveQuery query)
{
    gDisplayActive = query;
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRenderOrCull = true;
    const RectInt savedViewport = m_CurrentViewPort;
    // The list may not change while it is walked (changes wait), but a copy
    // keeps the walk safe whatever a camera's callbacks do.
    const CameraContainer cameras = m_OffScreenCameras;
    for (const PPtr<Camera>& reference : cameras)
    {
        Camera* camera = reference;
        m_CurrentCamera = camera;
        if (camera != nullptr)
            CullAndRender(*camera);
    }
    m_CurrentViewPort = savedViewport;
    // Realtime reflection probes render between the off-screen and the
    // on-screen cameras.
    if (ReflectionProbes* probes = GetReflectionProbesPtr())
        probes->Update();
    m_InsideRenderOrCull = false;
    AddRemoveCamerasDelayed();
    // Renderers removed while the off-screen cameras culled leave the scene
    // now, not only after the on-screen pass.
    if (Ludra::Scene* scene = Ludra::GetScenePtr())
        scene->ApplyPendingRemovals();
}

void RenderManager::RenderCameras(int)
{
    m_InsideRenderOrCull = true;
    const CameraContainer cameras = m_Cameras;
    for (const PPtr<Camera>& reference : cameras)
    {
        Camera* camera = reference;
        if (camera != nullptr && !IsDisplayActive(camera->GetTargetDisplay()))
            continue;
        Ludra::Scene* scene = Ludra::GetScenePtr();
        if (scene != nullptr)
            scene->BeginCameraRender();
        m_CurrentCamera = camera;
        // The screen manager here is never stereoscopic (its query answers
        // false on this platform), so no camera takes the two-eye render.
        if (camera != nullptr)
            CullAndRender(*camera);
        if (scene != nullptr)
            scene->EndCameraRender();
    }
    m_InsideRenderOrCull = false;
    AddRemoveCamerasDelayed();
}

void RenderManager::AddCamera(Camera* camera)
{
    const PPtr<Camera> reference(camera);
    if (m_InsideRenderOrCull)
    {
        EraseCamera(m_CamerasToRemove, reference);
        m_CamerasToAdd.push_back(reference);
        return;
    }
    EraseCamera(m_CamerasToAdd, reference);
    EraseCamera(m_CamerasToRemove, reference);
    EraseCamera(m_Cameras, reference);
    EraseCamera(m_OffScreenCameras, reference);
    InsertByDepth(camera->GetTargetTexture() != nullptr ? m_OffScreenCameras : m_Cameras, camera);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    const PPtr<Camera> reference(camera);
    EraseCamera(m_CamerasToAdd, reference);
    EraseCamera(m_CamerasToRemove, reference);
    if (!m_InsideRenderOrCull)
    {
        EraseCamera(m_Cameras, reference);
        EraseCamera(m_OffScreenCameras, reference);
    }
    else
    {
        m_CamerasToRemove.push_back(reference);
    }
    if (m_CurrentCamera == reference)
        m_CurrentCamera = m_Cameras.empty() ? PPtr<Camera>() : m_Cameras.front();
}

void RenderManager::AddRemoveCamerasDelayed()
{
    // Copies: the calls below edit the lists being walked.
    const CameraContainer toRemove = m_CamerasToRemove;
    m_CamerasToRemove.clear();
    for (const PPtr<Camera>& reference : toRemove)
    {
        // A destroyed camera no longer resolves: drop its entries directly.
        if (Camera* camera = reference)
            RemoveCamera(camera);
        else
        {
            EraseCamera(m_Cameras, reference);
            EraseCamera(m_OffScreenCameras, reference);
        }
    }
    const CameraContainer toAdd = m_CamerasToAdd;
    m_CamerasToAdd.clear();
    for (const PPtr<Camera>& reference : toAdd)
    {
        if (Camera* camera = reference)
            AddCamera(camera);
    }
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    const CameraContainer cameras = m_Cameras;
    for (const PPtr<Camera>& reference : cameras)
    {
        if (Camera* camera = reference)
            camera->WindowSizeHasChanged();
    }
}

namespace
{
RenderManager::RenderObjectInvoker gRenderObjectInvoker = nullptr;
}

void RenderManager::SetRenderObjectInvoker(RenderObjectInvoker invoker)
{
    gRenderObjectInvoker = invoker;
}

void RenderManager::AddOnRenderObject(RenderObjectNode& node)
{
    if (!node.IsInList())
        m_OnRenderObjectCallbacks.push_back(node);
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    if (m_OnRenderObjectCallbacks.empty() || gRenderObjectInvoker == nullptr)
        return;
    SafeIterator<RenderObjectNode> walk(m_OnRenderObjectCallbacks);
    while (RenderObjectNode* node = walk.Next())
        gRenderObjectInvoker(**node);
}

void RenderManager::AddCameraRenderable(Renderable* renderable, int key)
{
    m_Renderables.insert(std::make_pair(key, renderable));
}

void RenderManager::RemoveCameraRenderable(Renderable* renderable)
{
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
    {
        if (it->second == renderable)
            it = m_Renderables.erase(it);
        else
            ++it;
    }
}

int CalculateSubShaderIndexToUse(const Shader& shader, const Shader* replacementShader, int replacementTag)
{
    if (replacementShader == nullptr)
        return shader.GetActiveSubShaderIndex();
    if (replacementTag == -1)
        return 0;
    const Vendra::IntShader* runtime = shader.GetIntShader();
    const int value = runtime != nullptr ? runtime->GetTag(replacementTag, true) : -1;
    if (value == -1)
        return -1;
    return replacementShader->GetSubShaderWithTagValue(replacementTag, value);
}
