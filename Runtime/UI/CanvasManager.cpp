/*
 * Runs the canvases through a frame: the player loop calls small hook functions, each of which
 * looks up the single manager and forwards to one of its operations. The manager fits and aligns
 * the listed canvases, calls the script handler, queues world and camera geometry and draws
 * overlays, walking the same list in order each time. Beside that list it keeps track of changed
 * renderers, which wait in an array on their canvas and point back to it through m_DirtyIn; both
 * sides have to change together. Initialisation creates the manager and registers the hooks, and
 * clean-up deletes it.
 */
#include "Runtime/UI/CanvasManager.h"

#include <algorithm>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace UI
{
namespace
{
CanvasManager* gCanvasManager = nullptr;
void SetGUIZTestMode(float mode)
{
    // Built once, on the first call, and reused for later ones.
    static const Vendra::FastPropertyName kZTestMode("ludra_GUIZTestMode");
    if (Vendra::PropertySheet* globals = Vendra::GetSharedPassContext().properties)
        globals->SetFloat(kZTestMode, mode);
}

WillRenderCanvasesFunction gWillRenderCanvases = nullptr;

// The player loop's hooks, each the manager operation of its role.
void UpdateCanvasRectTransformStep()
{
    // Clean-up does not withdraw the player loop steps, so this hook and those below look the
    // manager up on each call and do nothing once it is gone.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->UpdateCanvasRectTransform();
}
void AlignCanvasRectTransformWithCameraStep()
{
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->AlignCanvasRectTransformWithCamera();
}
void WillRenderCanvasesStep()
{
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->WillRenderCanvases();
}
void EmitWorldGeometryStep()
{
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->EmitWorldGeometry();
}
void EmitScreenSpaceCamerasGeometryStep()
{
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->EmitScreenSpaceCamerasGeometry();
}
void RenderOverlaysStep()
{
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RenderOverlays();
}
}  // namespace

CanvasManager::CanvasManager() : m_Canvases(kMemRenderer) {}

void CanvasManager::AddCanvas(Canvas& canvas)
{
    Canvas* const added = &canvas;
    Canvas** at = m_Canvases.end();
    if (canvas.GetRenderMode() == kRenderModeScreenSpaceOverlay)
    {
        // Searching for a strictly greater order puts a new overlay behind its equals: among
        // overlays of order 0, 2 and 5, another 2 goes just before the 5. With no greater order
        // the search ends at the end of the list, which appends.
        at = std::find_if(m_Canvases.begin(), m_Canvases.end(), [&](const Canvas* listed) {
            return listed->GetSortingOrder() > canvas.GetSortingOrder();
        });
    }
    m_Canvases.insert(at, &added, &added + 1);
}

void CanvasManager::RemoveCanvas(Canvas& canvas)
{
    Canvas** at = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
    if (at != m_Canvases.end())
        m_Canvases.erase(at);
    // Done even when the canvas was not in the list, so no renderer is left with m_DirtyIn
    // pointing at a canvas that may be going away.
    RemoveDirtyRenderers(canvas);
}

int CanvasManager::GetRenderOrder(const Canvas& canvas) const
{
    Canvas* const* at = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
    return int(at - m_Canvases.begin());
}

void CanvasManager::SortList()
{
    // An entry moves back only while it goes strictly before its neighbour, so a canvas of another
    // mode stops it: overlays of order 3 and 1 swap when adjacent, but keep their places with a
    // world canvas between them.
    InsertionSortStable(m_Canvases.begin(), m_Canvases.end(),
                        [](const Canvas* lhs, const Canvas* rhs) { return CompareFunc(*lhs, *rhs); });
}

void CanvasManager::AddDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    // A renderer already waiting on this canvas keeps its place, and the test on m_DirtyIn spares
    // a search of the list for repeated changes.
    if (canvas == nullptr || renderer.m_DirtyIn == canvas)
        return;
    // Must come before the append and the new m_DirtyIn, because the removal finds the old list
    // through that pointer. With a null pointer it returns at once.
    RemoveDirtyRenderer(renderer.m_DirtyIn, renderer);
    canvas->m_DirtyRenderers.push_back(&renderer);
    renderer.m_DirtyIn = canvas;
}

void CanvasManager::RemoveDirtyRenderer(Canvas*, CanvasRenderer& renderer)
{
    // From the list that holds it, which may be of a canvas it has left.
    Canvas* holder = renderer.m_DirtyIn;
    if (holder == nullptr)
        return;
    dynamic_array<CanvasRenderer*>& dirty = holder->m_DirtyRenderers;
    CanvasRenderer** at = std::find(dirty.begin(), dirty.end(), &renderer);
    if (at != dirty.end())
        dirty.erase(at);
    renderer.m_DirtyIn = nullptr;
}

void CanvasManager::RemoveDirtyRenderers(Canvas& canvas)
{
    // The back pointers are reset while the list still names its renderers; clearing first would
    // leave them pointing at this canvas.
    for (CanvasRenderer* renderer : canvas.m_DirtyRenderers)
        renderer->m_DirtyIn = nullptr;
    canvas.m_DirtyRenderers.clear();
}

void CanvasManager::UpdateDirtyRenderers(Canvas& canvas)
{
    if (canvas.m_DirtyRenderers.empty())
        return;
    // Taken out first: a renderer's synchronisation may enter the list
    // again, for the next update. The storage of both lists is kept, so a
    // frame's synchronisation allocates nothing once warm.
    dynamic_array<CanvasRenderer*> local;
    // m_Syncing is being iterated while the flag is set, so a call made from within a
    // synchronisation works on its own local array instead.
    dynamic_array<CanvasRenderer*>& syncing = m_IsSyncing ? local : m_Syncing;
    // Read before the flag is set, so that only the call that set it clears it again; a nested
    // call must leave it on for the loop still running outside.
    const bool outermost = !m_IsSyncing;
    m_IsSyncing = true;
    // The working array is empty at this point, so the canvas is left with an empty list that can
    // take new entries while the old ones are processed.
    syncing.swap(canvas.m_DirtyRenderers);
    // A loop of its own, finished before the first synchronisation: AddDirtyRenderer would
    // otherwise take a renderer as still listed and return without entering it in the canvas's new
    // list.
    for (CanvasRenderer* renderer : syncing)
        renderer->m_DirtyIn = nullptr;
    for (CanvasRenderer* renderer : syncing)
        renderer->SyncDirtyElements();
    syncing.resize_uninitialized(0);
    // Hands the larger storage back when nothing was entered meanwhile. If something was, the
    // canvas keeps its new list, since a swap would lose those entries.
    if (canvas.m_DirtyRenderers.empty())
        syncing.swap(canvas.m_DirtyRenderers);
    if (outermost)
        m_IsSyncing = false;
}

size_t CanvasManager::GetDirtyRendererCount(Canvas& canvas) const
{
    return canvas.m_DirtyRenderers.size();
}

void CanvasManager::UpdateCanvasRectTransform()
{
    // Index and size are read anew each round, so the loop stays within the list even if a call
    // adds or removes a canvas.
    for (size_t i = 0; i < m_Canvases.size(); ++i)
        m_Canvases[i]->UpdateCanvasRectTransform(false);
}

void CanvasManager::AlignCanvasRectTransformWithCamera()
{
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        if (m_Canvases[i]->GetRenderMode() == kRenderModeScreenSpaceCamera)
            m_Canvases[i]->AlignCanvasRectTransformWithCamera();
    }
}

// Two camera canvases at distances 100 and 10 draw in that order, so the nearer one covers the
// farther. World canvases and mixed pairs give false both ways round, which leaves them where they
// are.
bool CompareFunc(const Canvas& lhs, const Canvas& rhs)
{
    const RenderMode mode = lhs.GetRenderMode();
    if (mode != rhs.GetRenderMode())
        return false;
    if (mode == kRenderModeScreenSpaceOverlay)
        return lhs.GetSortingOrder() < rhs.GetSortingOrder();
    if (mode == kRenderModeScreenSpaceCamera)
        return lhs.GetPlaneDistance() > rhs.GetPlaneDistance();
    return false;
}

void SetWillRenderCanvasesFunction(WillRenderCanvasesFunction function)
{
    // A null function switches the hook off again, as WillRenderCanvases tests for it.
    gWillRenderCanvases = function;
}

void CanvasManager::WillRenderCanvases()
{
    if (gWillRenderCanvases != nullptr)
        gWillRenderCanvases();
}

// A frame without canvases of the kind leaves the device and the global
// shader values as they were, so scenes without a canvas draw as before.
void CanvasManager::RenderOverlays()
{
    bool first = true;
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        if (m_Canvases[i]->GetRenderMode() != kRenderModeScreenSpaceOverlay)
            continue;
        if (first)
        {
            // Set once, ahead of the first overlay, so that overlays draw to the window's
            // rectangle whatever viewport was in use before. Without a render manager the viewport
            // stays as it is.
            if (const RenderManager* render = GetRenderManagerPtr())
                SetGLViewport(GetGfxDevice(), render->GetWindowRect());
            SetGUIZTestMode(8.0f);
            first = false;
        }
        m_Canvases[i]->RenderOverlays();
    }
}

// The shared loop of the three emissions. `select` decides through `emit` whether a canvas takes
// part and returns its camera; the two are separate because a null camera is a valid choice, used
// for world canvases.
template <class Select>
uint16_t CanvasManager::Emit(Select select)
{
    // One counter runs through all canvases of an emission, so the numbering carries on from one
    // canvas to the next. It stays 0 when no canvas is selected.
    uint16_t counter = 0;
    bool first = true;
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        Canvas& canvas = *m_Canvases[i];
        bool emit = false;
        Camera* camera = select(canvas, emit);
        if (!emit)
            continue;
        if (first)
        {
            // Set again for each emission, since RenderOverlays leaves another value in the same
            // global property.
            SetGUIZTestMode(4.0f);
            first = false;
        }
        canvas.EmitWorldGeometry(camera, counter);
    }
    return counter;
}

uint16_t CanvasManager::EmitWorldGeometry()
{
    return Emit([](Canvas& canvas, bool& emit) -> Camera* {
        emit = canvas.GetRenderMode() == kRenderModeWorldSpace;
        return nullptr;
    });
}

uint16_t CanvasManager::EmitScreenSpaceCamerasGeometry()
{
    return Emit([](Canvas& canvas, bool& emit) -> Camera* {
        emit = canvas.GetRenderMode() == kRenderModeScreenSpaceCamera;
        // The camera is taken from the root canvas, not from the listed canvas itself.
        return static_cast<Camera*>(canvas.GetRootCanvas().GetCamera());
    });
}

uint16_t CanvasManager::EmitGeometryForCamera(Camera& camera)
{
    return Emit([&](Canvas& canvas, bool& emit) -> Camera* {
        const RenderMode mode = canvas.GetRenderMode();
        // World canvases are queued for the given camera whatever it is; a camera canvas only when
        // its root canvas names this very camera.
        emit = mode == kRenderModeWorldSpace ||
               (mode == kRenderModeScreenSpaceCamera && static_cast<Camera*>(canvas.GetRootCanvas().GetCamera()) == &camera);
        return &camera;
    });
}

void CanvasManager::EmitDataForCamera(Camera& camera)
{
    // Static because the callback list takes a plain function; it finds the manager itself and
    // drops the returned batch number.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->EmitGeometryForCamera(camera);
}


CanvasManager* GetCanvasManagerPtr()
{
    return gCanvasManager;
}

CanvasManager& GetCanvasManager()
{
    // Dereferenced without a test, so it may be called only between initialisation and clean-up;
    // elsewhere the pointer form is the one to use.
    return *gCanvasManager;
}

void InitializeCanvasManager()
{
    // A repeated initialisation keeps the existing manager and with it the canvases already
    // listed.
    if (gCanvasManager == nullptr)
        gCanvasManager = NewWithLabel<CanvasManager>(kMemRenderer);
    RegisterPlayerLoopStep(PlayerLoopPhase::kEarlyFrame, PlayerLoopStep::UpdateCanvasRectTransform,
                           &UpdateCanvasRectTransformStep);
    RegisterPlayerLoopStep(PlayerLoopPhase::kBeforeRendering, PlayerLoopStep::AlignCanvasRectTransformWithCamera,
                           &AlignCanvasRectTransformWithCameraStep);
    RegisterPlayerLoopStep(PlayerLoopPhase::kBeforeRendering, PlayerLoopStep::WillRenderCanvases,
                           &WillRenderCanvasesStep);
    RegisterPlayerLoopStep(PlayerLoopPhase::kBeforeRendering, PlayerLoopStep::CanvasManagerEmitWorldGeometry,
                           &EmitWorldGeometryStep);
    RegisterPlayerLoopStep(PlayerLoopPhase::kBeforeRendering,
                           PlayerLoopStep::CanvasmanagerEmitScreenSpaceCameraGeometry,
                           &EmitScreenSpaceCamerasGeometryStep);
    RegisterPlayerLoopStep(PlayerLoopPhase::kRenderOverlays, PlayerLoopStep::CanvasManagerRenderOverlays,
                           &RenderOverlaysStep);
    CallbackArray<Camera&>& standalone = GlobalCallbacks::Get().standaloneCameraWillRender;
    // Keeps a repeated initialisation from registering the callback twice, which would queue the
    // geometry twice for one camera.
    if (!standalone.IsRegistered(&CanvasManager::EmitDataForCamera))
        standalone.Register(&CanvasManager::EmitDataForCamera);
}

void CleanupCanvasManager()
{
    // Unregistered before the manager is deleted; the pointer is reset afterwards so that the
    // hooks still registered find no manager.
    GlobalCallbacks::Get().standaloneCameraWillRender.Unregister(&CanvasManager::EmitDataForCamera);
    DeleteWithLabel(gCanvasManager, kMemRenderer);
    gCanvasManager = nullptr;
}
}  // namespace UI
