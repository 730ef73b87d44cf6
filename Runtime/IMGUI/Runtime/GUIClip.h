// The immediate-mode GUI's clip stack: nested rectangles with scroll
// offsets. Each turns the pointer into its own local coordinates and, on a
// repaint, sets the pixel transform and the clip rectangle drawing reads.
//
// Coordinates: absolute GUI coordinates are pixels from the top left; a
// clip's local (0, 0) lies at its physical position plus its scroll offset.
// The root clip covers (-10000, -10000, 40000, 40000) with a scroll offset
// of (10000, 10000), so that its local coordinates are the absolute ones.
#pragma once

#include <cmath>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

struct InputEvent;

struct GUIClip
{
    Rectf physicalRect;  // visible area, absolute, after the parent's clipping
    Rectf screenRect;    // as pushed, in the parent's local coordinates
    Vector2f scrollOffset;
    Vector2f globalScrollOffset;
    Vector2f renderOffset;
};

class GUIClipState
{
public:
    GUIClipState();

    // A clip frame for one OnGUI call: the event's position is the
    // absolute mouse, the matrix the identity, the stack the root alone.
    void BeginOnGUI(InputEvent& event);
    // Logs an unbalanced stack (unless the event was ignored or used),
    // takes the root off and gives the event its absolute position back.
    void EndOnGUI(InputEvent& event);
    // After a script exception: the stack is emptied and the event gets its
    // absolute position back, so the next behaviour's call sees the pointer
    // where it is, not where the thrower's last group put it.
    void EndThroughException(InputEvent& event);

    void Push(InputEvent& event, const Rectf& screenRect, const Vector2f& scrollOffset,
              const Vector2f& renderOffset, bool resetOffset);
    void Pop(InputEvent& event);

    // A matrix without an inverse is refused with an error and changes
    // nothing (neither the matrix nor its inverse).
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Matrix4x4f& GetInverseMatrix() const { return m_InverseMatrix; }

    // The absolute point in the top clip's local coordinates; (0, 0) for
    // an empty stack.
    Vector2f Clip(const Vector2f& absolute) const;
    // The event's local position and delta, and whether the pointer lies
    // in the top clip.
    void CalculateMouseValues(InputEvent& event);

    const std::vector<GUIClip>& GetStack() const { return m_Stack; }
    const GUIClip* GetTopClip() const { return m_Stack.empty() ? nullptr : &m_Stack.back(); }
    // The top clip in its own coordinates: (-scroll, physical size).
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool IsMouseInsideClip() const { return m_MouseInsideClip; }
    const Vector2f& GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }

private:
    void RestoreEvent(InputEvent& event) const;
    void Apply(InputEvent& event, const GUIClip& clip);
    void LoadRepaintTransform(const GUIClip& clip);
    // Inverse matrix times (p, 0, 1), divided by w unless w is about 0.
    Vector2f InverseTransform(const Vector2f& p) const;

    std::vector<GUIClip> m_Stack;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    bool m_MouseInsideClip = false;
};

namespace IMGUI
{
// Left and top edges inside, right and bottom outside.
inline bool RectContains(const Rectf& r, const Vector2f& p)
{
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

// GUI pixel snapping: halves go up.
inline float SnapToPixel(float v)
{
    return std::floor(v + 0.5f);
}

// Where the GUI shaders clip: r in the current clip's coordinates, kept
// and turned into the device's "_GUIClipTextureMatrix", which maps r onto
// the opaque inside (1/16 to 15/16) of the clip texture. A size of 0 or
// less maps everything outside.
void SetGUIClipRect(const Rectf& rect);
const Rectf& GetGUIClipRect();
}  // namespace IMGUI
