// The one list of canvases drawn on their own, in drawing order: overlays
// by sorting order, the others after them in the order they came.
#pragma once

#include <cstddef>

#include "Runtime/Containers/dynamic_array.h"

namespace UI
{
class Canvas;

class CanvasManager
{
public:
    CanvasManager();

    // A canvas that is not an overlay is appended; an overlay goes before
    // the first listed canvas of a greater sorting order, so equal orders
    // keep the order they came in.
    void AddCanvas(Canvas& canvas);
    // Removes its first occurrence; nothing when it is not listed.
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

private:
    dynamic_array<Canvas*> m_Canvases;
};

// The process's manager, made when the canvas class initialises; none
// before that or after its clean-up.
CanvasManager* GetCanvasManagerPtr();
CanvasManager& GetCanvasManager();
void InitializeCanvasManager();
void CleanupCanvasManager();

// The list's comparison: true when lhs draws before rhs.
bool CompareFunc(const Canvas& lhs, const Canvas& rhs);
}  // namespace UI
