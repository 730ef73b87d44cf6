// The process-wide registry of cameras: the enabled ones in two lists by
// depth (drawing into render textures, drawing to the screen), the window
// rectangle and current viewport, the current camera, and the renderables
// drawn by every camera at fixed points, and the behaviours that draw with
// "OnRenderObject" after each camera's layers.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Rect.h"

class Camera;
class Object;
class Renderable;
class Shader;

class RenderManager
{
public:
    using CameraContainer = std::vector<PPtr<Camera>>;

    static void InitializeClass();
    static void CleanupClass();

    // Brings every renderer whose transform or bounds changed up to date:
    // before rendering, after loads and before a camera renders on demand.
    static void UpdateAllRenderers();

    // The frame's two camera passes: every off-screen camera by depth, then
    // every on-screen one, each culled and rendered before the next.
    void RenderOffscreenCameras();
    void RenderCameras(int displayIndex = 0);
    // Whether secondary display n (1 and up) is active; installed by the
    // shell. Unset, only the main display is, and cameras of other
    // displays are skipped.
    using DisplayActiveQuery = bool (*)(int display);
    static void SetDisplayActiveQuery(DisplayActiveQuery query);

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void AddRemoveCamerasDelayed();

    // Stores the window and tells every on-screen camera its size changed.
    void SetWindowRect(const Rectf& rect);
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    const RectInt& GetCurrentViewPort() const { return m_CurrentViewPort; }
    void SetCurrentViewPort(const RectInt& viewport) { m_CurrentViewPort = viewport; }

    Camera* GetCurrentCameraPtr() const;
    PPtr<Camera> GetCurrentCamera() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera);

    // Set while a render pass walks the lists; list changes then wait.
    bool IsInsideRenderOrCull() const { return m_InsideRenderOrCull; }
    void SetInsideRenderOrCull(bool inside) { m_InsideRenderOrCull = inside; }

    const CameraContainer& GetOnscreenCameras() const { return m_Cameras; }
    const CameraContainer& GetOffscreenCameras() const { return m_OffScreenCameras; }
    int GetAllCameraCount() const { return static_cast<int>(m_Cameras.size() + m_OffScreenCameras.size()); }

    void AddCameraRenderable(Renderable* renderable, int key);
    void RemoveCameraRenderable(Renderable* renderable);
    const std::multimap<int, Renderable*>& GetRenderables() const { return m_Renderables; }

    // Script behaviours that implement "OnRenderObject" link themselves here;
    // the script bridge installs how one is called.
    using RenderObjectNode = ListNode<Object>;
    using RenderObjectInvoker = void (*)(Object& behaviour);
    static void SetRenderObjectInvoker(RenderObjectInvoker invoker);
    void AddOnRenderObject(RenderObjectNode& node);
    // Calls every linked behaviour in link order; one that unlinks itself or
    // another during the walk is safe.
    void InvokeOnRenderObjectCallbacks();
    bool HasOnRenderObjectCallbacks() const { return !m_OnRenderObjectCallbacks.empty(); }

private:
    PPtr<Camera> m_CurrentCamera;
    CameraContainer m_Cameras;
    CameraContainer m_OffScreenCameras;
    CameraContainer m_CamerasToAdd;
    CameraContainer m_CamerasToRemove;
    bool m_InsideRenderOrCull = false;
    Rectf m_WindowRect = Rectf(0.0f, 0.0f, 128.0f, 128.0f);
    RectInt m_CurrentViewPort = RectInt(0, 0, 128, 128);
    std::multimap<int, Renderable*> m_Renderables;
    List<RenderObjectNode> m_OnRenderObjectCallbacks;
};

RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();

// The sub-shader an object of shader draws with: the shader's active one
// without a replacement; with one, its first for tag -1, else the one whose
// value of the tag matches the value on shader's active sub-shader, -1 (not
// drawn) when shader has no value for the tag or none matches.
int CalculateSubShaderIndexToUse(const Shader& shader, const Shader* replacementShader, int replacementTag);
