/*
 * Keeps the stack of nested GUI clips for one OnGUI call and rewrites the current event to match
 * the top clip. BeginOnGUI saves the absolute pointer and pushes the root; Push, Pop and SetMatrix
 * then each end in Apply, which recomputes the event's local position from the saved one, so
 * rounding doesn't build up from clip to clip. On a repaint Apply also loads the projection and
 * the clip rectangle for drawing. EndOnGUI or EndThroughException empties the stack and gives the
 * event its absolute position back.
 */
#include "Runtime/IMGUI/Runtime/GUIClip.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/Events/InputEvent.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// "_GUIClipTextureMatrix" among the device's built-in matrices.
constexpr int kGUIClipTextureMatrix = 13;
constexpr float kRootExtent = 10000.0f;

// One rectangle for the process, not one per GUIClipState: the latest SetGUIClipRect call wins.
Rectf gGUIClipRect(0, 0, 0, 0);

// The size the GUI draws into: the active render texture's, or the screen's.
void TargetSize(float& width, float& height)
{
    if (RenderTexture* target = RenderTexture::GetActive())
    {
        width = float(target->GetDataWidth());
        height = float(target->GetDataHeight());
        return;
    }
    ScreenManager* screen = GetScreenManagerPtr();
    width = screen != nullptr ? float(screen->GetWidth()) : 0.0f;
    height = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
}

Matrix4x4f Translation(float x, float y)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.SetTranslate(Vector3f(x, y, 0));
    return m;
}
}  // namespace

GUIClipState::GUIClipState()
    : m_Matrix(Matrix4x4f::identity), m_InverseMatrix(Matrix4x4f::identity), m_VisibleRect(0, 0, 0, 0)
{
}

void GUIClipState::BeginOnGUI(InputEvent& event)
{
    // Must be saved before Apply below, which overwrites the event's position and delta with local
    // values.
    m_AbsoluteMousePosition = event.mousePosition;
    m_AbsoluteLastMousePosition = event.mousePosition - event.delta;
    m_Matrix = Matrix4x4f::identity;
    m_InverseMatrix = Matrix4x4f::identity;
    m_Stack.clear();
    // Spans -10000 to 30000 on both axes. The scroll offset of 10000 cancels the corner, so a
    // child pushed at x = 10 starts at 10 - 10000 + 10000 = 10.
    const Rectf root(-kRootExtent, -kRootExtent, 4 * kRootExtent, 4 * kRootExtent);
    m_Stack.push_back(GUIClip {root, root, Vector2f(kRootExtent, kRootExtent), Vector2f(0, 0), Vector2f(0, 0)});
    Apply(event, m_Stack.back());
}

void GUIClipState::EndOnGUI(InputEvent& event)
{
    // One clip, the root, is what balanced pushes and pops leave behind.
    if (m_Stack.size() != 1 && event.type != InputEvent::kIgnore && event.type != InputEvent::kUsed)
    {
        if (m_Stack.empty())
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    // Whatever was left open goes with the root: the next call starts clean.
    m_Stack.clear();
    RestoreEvent(event);
}

void GUIClipState::EndThroughException(InputEvent& event)
{
    m_Stack.clear();
    RestoreEvent(event);
}

void GUIClipState::RestoreEvent(InputEvent& event) const
{
    event.mousePosition = m_AbsoluteMousePosition;
    // Rebuilt from the two saved points, since the event's own delta may have been rescaled by the
    // GUI matrix.
    event.delta = m_AbsoluteMousePosition - m_AbsoluteLastMousePosition;
}

void GUIClipState::Push(InputEvent& event, const Rectf& screenRect, const Vector2f& scrollOffset,
                        const Vector2f& renderOffset, bool resetOffset)
{
    if (m_Stack.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    // Refers into the vector, so it must not be read once push_back below may have moved the
    // elements.
    const GUIClip& parent = m_Stack.back();
    Vector2f scroll = scrollOffset;
    float left = screenRect.x + parent.physicalRect.x + parent.scrollOffset.x;
    float top = screenRect.y + parent.physicalRect.y + parent.scrollOffset.y;
    // Taken before the left and top edges are clamped, so cutting off the left side shortens the
    // clip instead of shifting it. With a parent at x = 10 and no scroll, a child at -5 of width
    // 40 spans 5 to 45; its left becomes 10, its scroll -5 and its width 35, and local 0 still
    // lies at 5.
    float right = left + screenRect.width;
    float bottom = top + screenRect.height;
    // What is cut off on the left or top is scrolled past.
    if (left < parent.physicalRect.x)
    {
        scroll.x += left - parent.physicalRect.x;
        left = parent.physicalRect.x;
    }
    if (top < parent.physicalRect.y)
    {
        scroll.y += top - parent.physicalRect.y;
        top = parent.physicalRect.y;
    }
    right = std::min(right, parent.physicalRect.x + parent.physicalRect.width);
    bottom = std::min(bottom, parent.physicalRect.y + parent.physicalRect.height);
    GUIClip clip;
    // A child wholly outside its parent gets size 0 rather than a negative one, and RectContains
    // is then false for every point.
    clip.physicalRect = Rectf(left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f));
    clip.screenRect = screenRect;
    clip.scrollOffset = scroll;
    clip.globalScrollOffset = scroll + parent.globalScrollOffset;
    // A reset starts from this clip's own local origin in absolute coordinates; otherwise the
    // offsets of the nested clips add up.
    clip.renderOffset = resetOffset ? Vector2f(left + scroll.x + renderOffset.x, top + scroll.y + renderOffset.y)
                                    : parent.renderOffset + renderOffset;
    m_Stack.push_back(clip);
    Apply(event, m_Stack.back());
}

void GUIClipState::Pop(InputEvent& event)
{
    // The root can't be popped here; only the two End methods remove it.
    if (m_Stack.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event, m_Stack.back());
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    if (!InvertMatrix4x4_Full(matrix.GetPtr(), inverse.GetPtr()))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                    "scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    // The pointer's local position and the projection both depend on the matrix, so the top clip
    // is applied again. Outside a frame the matrix is merely kept, until BeginOnGUI resets it to
    // the identity.
    if (!m_Stack.empty())
        Apply(event, m_Stack.back());
}

Vector2f GUIClipState::InverseTransform(const Vector2f& p) const
{
    // The elements are stored by column, so 12 and 13 hold the translation. The input z is 0,
    // which is why the third column is not used. Under a GUI matrix that scales by 2, the point
    // (100, 40) becomes (50, 20).
    const float* m = m_InverseMatrix.GetPtr();
    const float x = m[0] * p.x + m[4] * p.y + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[13];
    const float w = m[3] * p.x + m[7] * p.y + m[15];
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0, 0);
    return Vector2f(x / w, y / w);
}

Vector2f GUIClipState::Clip(const Vector2f& absolute) const
{
    if (m_Stack.empty())
        return Vector2f(0, 0);
    const GUIClip& top = m_Stack.back();
    const Vector2f q = InverseTransform(absolute);
    return Vector2f(q.x - top.physicalRect.x - top.scrollOffset.x, q.y - top.physicalRect.y - top.scrollOffset.y);
}

void GUIClipState::CalculateMouseValues(InputEvent& event)
{
    if (m_Stack.empty())
        return;
    event.mousePosition = Clip(m_AbsoluteMousePosition);
    // The physical rectangle lies in the space before the GUI matrix, so the pointer is taken back
    // through the inverse but not made local.
    m_MouseInsideClip = IMGUI::RectContains(m_Stack.back().physicalRect, InverseTransform(m_AbsoluteMousePosition));
    // Transforming both points scales the movement too: under a matrix that doubles sizes, 10
    // pixels become 5. A wheel event's delta is the amount scrolled, not pointer movement, and
    // stays as it is.
    if (event.type != InputEvent::kScrollWheel)
        event.delta = event.mousePosition - Clip(m_AbsoluteLastMousePosition);
}

void GUIClipState::Apply(InputEvent& event, const GUIClip& clip)
{
    CalculateMouseValues(event);
    m_VisibleRect = Rectf(-clip.scrollOffset.x, -clip.scrollOffset.y, clip.physicalRect.width, clip.physicalRect.height);
    // Other events draw nothing, so the device and the shared clip rectangle are left alone.
    if (event.type != InputEvent::kRepaint)
        return;
    LoadRepaintTransform(clip);
    IMGUI::SetGUIClipRect(m_VisibleRect);
}

// Drawing gives local coordinates of the clip: target pixel = (render
// offset removed) GUI matrix × (local + scroll + snapped physical origin),
// so a local point inside the visible rectangle lands on whole pixels.
void GUIClipState::LoadRepaintTransform(const GUIClip& clip)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    float width = 0, height = 0;
    TargetSize(width, height);
    // The viewport covers the whole target; cutting to the clip is left to the clip rectangle in
    // the shaders.
    SetGLViewport(device, Rectf(0, 0, width, height));
    // Only the physical corner is rounded, 10.4 to 10 and 10.5 to 11; a fractional scroll offset
    // passes through.
    const float originX = IMGUI::SnapToPixel(clip.physicalRect.x) + clip.scrollOffset.x;
    const float originY = IMGUI::SnapToPixel(clip.physicalRect.y) + clip.scrollOffset.y;
    Matrix4x4f localToTarget =
        Translation(-IMGUI::SnapToPixel(clip.renderOffset.x), -IMGUI::SnapToPixel(clip.renderOffset.y));
    localToTarget *= m_Matrix;
    localToTarget *= Translation(originX, originY);
    // Rows grow downwards: the top of the target is y = 0.
    Matrix4x4f projection = CalcPixelMatrix(Rectf(0, height, width, -height));
    projection *= localToTarget;
    ApplyTexelOffsetsToPixelMatrix(device, true, projection);
    device.SetProjectionMatrix(projection);
    // The projection already contains the whole path from local coordinates to the target.
    device.SetViewMatrix(Matrix4x4f::identity);
}

namespace IMGUI
{
void SetGUIClipRect(const Rectf& rect)
{
    // Stored before the device check, so GetGUIClipRect gives the current value even without a
    // device.
    gGUIClipRect = rect;
    if (!IsGfxDevice())
        return;
    // An empty axis maps every point to -1, outside the texture, where its
    // clamped border is transparent (an infinite scale would make 0 × inf
    // on the rectangle's own edge).
    Matrix4x4f m = Matrix4x4f::identity;
    // 0.875 is the 14/16 between the borders and 0.0625 the first 1/16. For x = -20 and width 100
    // the scale is 0.00875 and the offset 0.2375, so -20 maps to 0.0625 and the right edge, 80, to
    // 0.9375.
    m.Get(0, 0) = rect.width > 0 ? 0.875f / rect.width : 0.0f;
    m.Get(1, 1) = rect.height > 0 ? 0.875f / rect.height : 0.0f;
    m.Get(0, 3) = rect.width > 0 ? 0.0625f - rect.x * m.Get(0, 0) : -1.0f;
    m.Get(1, 3) = rect.height > 0 ? 0.0625f - rect.y * m.Get(1, 1) : -1.0f;
    // z maps to the constant 1.
    m.Get(2, 2) = 0;
    m.Get(2, 3) = 1;
    GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(kGUIClipTextureMatrix, m);
}

const Rectf& GetGUIClipRect()
{
    return gGUIClipRect;
}
}  // namespace IMGUI
