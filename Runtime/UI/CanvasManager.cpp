#include "Runtime/UI/CanvasManager.h"

#include <algorithm>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/UI/Canvas.h"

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
}

int CanvasManager::GetRenderOrder(const Canvas& canvas) const
{
    Canvas* const* at = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
    return int(at - m_Canvases.begin());
}

void CanvasManager::SortList()
{
    // An insertion sort: it moves a canvas only past those it draws strictly
    // before, which stays well defined for a comparison that is no strict
    // weak ordering (the standard sorts require one), and keeps equal ones
    // in place. The list holds a handful of canvases.
    for (size_t i = 1; i < m_Canvases.size(); ++i)
    {
        Canvas* const moved = m_Canvases[i];
        size_t j = i;
        for (; j > 0 && CompareFunc(*moved, *m_Canvases[j - 1]); --j)
            m_Canvases[j] = m_Canvases[j - 1];
        m_Canvases[j] = moved;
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
