// The one list of canvases drawn on their own, in drawing order: overlays
// by sorting order, the others after them in the order they came.
#pragma once

#include <cstddef>

#include "Runtime/Containers/dynamic_array.h"

class Camera;

namespace UI
{
class Canvas;
class CanvasRenderer;

class CanvasManager
{
public:
    CanvasManager();

    // A canvas that is not an overlay is appended; an overlay goes before
    // the first listed canvas of a greater sorting order, so equal orders
    // keep the order they came in.
    void AddCanvas(Canvas& canvas);
    // Removes its first occurrence (nothing when it is not listed) and
    // drops its dirty renderers.
    void RemoveCanvas(Canvas& canvas);
    // Its position in the list; the list's length when it is not listed.
    int GetRenderOrder(const Canvas& canvas) const;
    // Two overlays by sorting order (lower first), two camera canvases by
    // plane distance (farther first). Any other pair compares equal, which
    // is no strict weak ordering: the sort is stable, so such canvases keep
    // their places and two runs order alike.
    void SortList();

    size_t GetCanvasCount() const { return m_Canvases.size(); }
    Canvas& GetCanvas(size_t index) const { return *m_Canvases[index]; }

    // Renderers whose state changed, per canvas, synchronised in the order
    // they changed first by the canvas's next batch update (each renderer
    // writes only its own instructions, so the order changes nothing
    // drawn). A renderer is on one canvas's list at most: entering another
    // takes it off the first, and removing it takes it off whichever holds
    // it. A null canvas is ignored.
    void AddDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer);
    void RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer);
    void RemoveDirtyRenderers(Canvas& canvas);
    void UpdateDirtyRenderers(Canvas& canvas);
    size_t GetDirtyRendererCount(Canvas& canvas) const;

    // The per-frame hooks: fit every listed canvas (without camera
    // alignment), then align the camera canvases.
    void UpdateCanvasRectTransform();
    void AlignCanvasRectTransformWithCamera();
    // The script side rebuilds its layouts and graphics here.
    void WillRenderCanvases();
    // Overlays in list order, in screen pixels, after the cameras.
    void RenderOverlays();
    // Queue the batches of world canvases for every camera, of camera
    // canvases for their cameras, or both for one camera rendered on
    // request; each emission numbers its batches from 1. The number of the
    // last is returned.
    uint16_t EmitWorldGeometry();
    uint16_t EmitScreenSpaceCamerasGeometry();
    uint16_t EmitGeometryForCamera(Camera& camera);
    // The callback a camera rendered on request calls.
    static void EmitDataForCamera(Camera& camera);

private:
    template <class Select>
    uint16_t Emit(Select select);

    dynamic_array<Canvas*> m_Canvases;
    // The list being synchronised, kept for its storage.
    dynamic_array<CanvasRenderer*> m_Syncing;
    bool m_IsSyncing = false;
};

// The process's manager, made when the canvas class initialises; none
// before that or after its clean-up.
CanvasManager* GetCanvasManagerPtr();
CanvasManager& GetCanvasManager();
void InitializeCanvasManager();
void CleanupCanvasManager();

// Moves an entry only past those it goes strictly before, which stays well
// defined for a comparison that is no strict weak ordering (the standard
// sorts require one) and keeps equal entries in place; for the few canvases
// of a list, with no buffer.
template <class T, class Less>
void InsertionSortStable(T* first, T* last, Less less)
{
    for (T* i = first + (first != last ? 1 : 0); i < last; ++i)
    {
        T moved = *i;
        T* j = i;
        for (; j > first && less(moved, *(j - 1)); --j)
            *j = *(j - 1);
        *j = moved;
    }
}

// The script side's handler of the will-render hook; none until the
// script runtime sets it.
using WillRenderCanvasesFunction = void (*)();
void SetWillRenderCanvasesFunction(WillRenderCanvasesFunction function);

// The list's comparison: true when lhs draws before rhs.
bool CompareFunc(const Canvas& lhs, const Canvas& rhs);
}  // namespace UI
