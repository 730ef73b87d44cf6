#include "Runtime/UI/CanvasManager.h"

#include <algorithm>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace UI
{
namespace
{
CanvasManager* gCanvasManager = nullptr;
}  // namespace

CanvasManager::CanvasManager() : m_Canvases(kMemRenderer) {}

void CanvasManager::AddCanvas(Canvas& canvas)
{
    Canvas* const added = &canvas;
    Canvas** at = m_Canvases.end();
    if (canvas.GetRenderMode() == kRenderModeScreenSpaceOverlay)
    {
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
    m_DirtyRenderers.erase(&canvas);
}

int CanvasManager::GetRenderOrder(const Canvas& canvas) const
{
    Canvas* const* at = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
    return int(at - m_Canvases.begin());
}

void CanvasManager::SortList()
{
    InsertionSortStable(m_Canvases.begin(), m_Canvases.end(),
                        [](const Canvas* lhs, const Canvas* rhs) { return CompareFunc(*lhs, *rhs); });
}

void CanvasManager::AddDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas != nullptr)
        m_DirtyRenderers[canvas].insert(&renderer);
}

void CanvasManager::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas == nullptr)
        return;
    auto at = m_DirtyRenderers.find(canvas);
    if (at != m_DirtyRenderers.end())
        at->second.erase(&renderer);
}

void CanvasManager::RemoveDirtyRenderers(Canvas& canvas)
{
    m_DirtyRenderers.erase(&canvas);
}

void CanvasManager::UpdateDirtyRenderers(Canvas& canvas)
{
    auto at = m_DirtyRenderers.find(&canvas);
    if (at == m_DirtyRenderers.end())
        return;
    // Taken out first: a renderer's synchronisation may enter the set again.
    std::set<CanvasRenderer*> dirty;
    dirty.swap(at->second);
    for (CanvasRenderer* renderer : dirty)
        renderer->SyncDirtyElements();
}

size_t CanvasManager::GetDirtyRendererCount(Canvas& canvas) const
{
    auto at = m_DirtyRenderers.find(&canvas);
    return at == m_DirtyRenderers.end() ? 0 : at->second.size();
}

void CanvasManager::UpdateCanvasRectTransform()
{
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

CanvasManager* GetCanvasManagerPtr()
{
    return gCanvasManager;
}

CanvasManager& GetCanvasManager()
{
    return *gCanvasManager;
}

void InitializeCanvasManager()
{
    if (gCanvasManager == nullptr)
        gCanvasManager = NewWithLabel<CanvasManager>(kMemRenderer);
}

void CleanupCanvasManager()
{
    DeleteWithLabel(gCanvasManager, kMemRenderer);
    gCanvasManager = nullptr;
}
}  // namespace UI
