#include "Runtime/UI/Canvas.h"

#include <cmath>
#include <string>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace UI
{
namespace
{
// Recorded with the camera reference in the stored type tree.
constexpr TransferMetaFlags kCameraMetaFlags = TransferMetaFlags(0x800);
}  // namespace

template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", kCameraMetaFlags);
    float planeDistance = m_PlaneDistance;
    transfer.Transfer(planeDistance, "m_PlaneDistance");
    // A NaN distance would place a camera canvas nowhere; the one held
    // before stays.
    if (!std::isnan(planeDistance))
        m_PlaneDistance = planeDistance;
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
    transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
    transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kHideInEditorMask);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kHideInEditorMask);
}
const ObjectTransferRedirects<Canvas> Canvas::kTransferRedirects;

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_RenderMode < kRenderModeScreenSpaceOverlay || m_RenderMode > kRenderModeWorldSpace)
    {
        WarningStringObject("Canvas render mode " + std::to_string(m_RenderMode) +
                                " is not 0, 1 or 2; the canvas is drawn in world space (2)",
                            GetInstanceID());
        m_RenderMode = kRenderModeWorldSpace;
    }
    // NaN fails the comparison and is raised too.
    if (!(m_ScaleFactor >= 0.001f))
        m_ScaleFactor = 0.001f;
}

void Canvas::AddToManager()
{
    GetCanvasManager().AddCanvas(*this);
}

void Canvas::RemoveFromManager()
{
    GetCanvasManager().RemoveCanvas(*this);
}

RenderMode Canvas::GetRenderMode() const
{
    if (m_RenderMode == kRenderModeScreenSpaceCamera && static_cast<Camera*>(m_Camera) == nullptr)
        return kRenderModeScreenSpaceOverlay;
    return static_cast<RenderMode>(m_RenderMode);
}

void Canvas::RegisterClass()
{
    RegisterObjectClass<Canvas>("Canvas", false);
}

void Canvas::InitializeClass()
{
    InitializeCanvasManager();
}

void Canvas::CleanupClass()
{
    CleanupCanvasManager();
}
}  // namespace UI

void RegisterClass_Canvas()
{
    RegisterInitializeClassCallback(ClassID_Canvas, &UI::Canvas::RegisterClass, &UI::Canvas::InitializeClass,
                                    nullptr, &UI::Canvas::CleanupClass);
}
