/*
 * Sizes the fitter's own rectangle one axis at a time, and asks for a layout rebuild when a
 * setting, its enabled state or its dimensions change. The horizontal pass clears the tracker and
 * then handles x, while the vertical pass only adds y, so it has to follow the horizontal one. The
 * setters never resize anything themselves; the new size appears with the next rebuild.
 */
#include "LudraUI/UI/Layout/ContentSizeFitter.h"

#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Core/StoredValues.h"
#include "LudraUI/UI/Layout/LayoutRebuilder.h"
#include "LudraUI/UI/Layout/LayoutSupport.h"
#include "LudraUI/UI/Layout/LayoutUtility.h"

namespace LudraEngine::UI
{
namespace
{
// Size delta x, and y.
constexpr int32_t kDrivenSize[] = {0x1000, 0x2000};
}  // namespace

LudraEngine::RequireComponent* ContentSizeFitter::RequiredComponents()
{
    return RequireRectTransform();
}

void ContentSizeFitter::Ctor()
{
    UIBehaviour::Ctor();
    m_HorizontalFit = FitMode::Unconstrained;
    m_VerticalFit = FitMode::Unconstrained;
}

void ContentSizeFitter::OnAfterDeserialize()
{
    m_HorizontalFit =
        StoredEnumOrDefault(m_HorizontalFit, 3, FitMode::Unconstrained, "ContentSizeFitter", "m_HorizontalFit");
    m_VerticalFit = StoredEnumOrDefault(m_VerticalFit, 3, FitMode::Unconstrained, "ContentSizeFitter", "m_VerticalFit");
}

void ContentSizeFitter::set_horizontalFit(FitMode value)
{
    if (SetPropertyUtility::SetStruct(m_HorizontalFit, value))
        SetDirty();
}

void ContentSizeFitter::set_verticalFit(FitMode value)
{
    if (SetPropertyUtility::SetStruct(m_VerticalFit, value))
        SetDirty();
}

LudraEngine::RectTransform* ContentSizeFitter::get_rectTransform()
{
    return CachedRectTransform(m_Rect, this);
}

void ContentSizeFitter::SetDirty()
{
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void ContentSizeFitter::OnDisable()
{
    m_Tracker.Clear();
    // Requested directly, because SetDirty would return at its IsActive test here and the layout
    // would keep the fitted size.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    // Drops the entries of the last pass, so an axis since switched to Unconstrained is no longer
    // held as driven. Clearing in the vertical pass instead would lose the entry just added for x.
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis)
{
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    // Returns before the tracker is touched: an unconstrained axis is neither driven nor resized.
    if (fit == FitMode::Unconstrained)
        return;
    LudraEngine::RectTransform* rect = get_rectTransform();
    m_Tracker.Add(this, rect, static_cast<LudraEngine::DrivenTransformProperties>(kDrivenSize[axis == 0 ? 0 : 1]));
    const float size =
        fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(static_cast<LudraEngine::RectTransform::Axis>(axis), size);
}

KELTO_DEFINE_ENUM(ContentSizeFitter::FitMode, kKeltoAssembly, "LudraEngine.UI", "ContentSizeFitter/FitMode")
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::ContentSizeFitter)
