/*
 * Turns a mode and a width-to-height ratio into sizes written to the component's own rectangle.
 * The setters reach UpdateRect through SetDirty, while a size change of the rectangle calls it
 * directly. UpdateRect first gives up the properties it drove before, then checks mode and ratio,
 * and only then claims and writes what the mode needs. The two parent modes must set the anchors
 * before the size, because GetSizeDeltaToProduceSize reads them back.
 */
#include "LudraUI/UI/Layout/AspectRatioFitter.h"

#include <cmath>

#include "LudraEngine/Debug.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Core/StoredValues.h"
#include "LudraUI/UI/Layout/LayoutRebuilder.h"
#include "LudraUI/UI/Layout/LayoutSupport.h"

namespace LudraEngine::UI
{
namespace
{
constexpr int32_t kDrivenWidth = 0x1000;
constexpr int32_t kDrivenHeight = 0x2000;
// Contains both bits above, 0x1000 and 0x2000, and more, since the parent modes write anchors and
// position as well as both sizes.
constexpr int32_t kDrivenPlacement = 0x3F06;

LudraEngine::DrivenTransformProperties Driven(int32_t mask)
{
    return static_cast<LudraEngine::DrivenTransformProperties>(mask);
}
}  // namespace

LudraEngine::RequireComponent* AspectRatioFitter::RequiredComponents()
{
    return RequireRectTransform();
}

void AspectRatioFitter::Ctor()
{
    UIBehaviour::Ctor();
    m_AspectMode = AspectMode::None;
    m_AspectRatio = 1;
}

void AspectRatioFitter::OnAfterDeserialize()
{
    // The 5 is the number of modes and has to grow with the enum. A bad ratio is not replaced
    // here; UpdateRect deals with it on use.
    m_AspectMode = StoredEnumOrDefault(m_AspectMode, 5, AspectMode::None, "AspectRatioFitter", "m_AspectMode");
}

void AspectRatioFitter::set_aspectMode(AspectMode value)
{
    if (SetPropertyUtility::SetStruct(m_AspectMode, value))
        SetDirty();
}

void AspectRatioFitter::set_aspectRatio(float value)
{
    if (SetPropertyUtility::SetStruct(m_AspectRatio, value))
        SetDirty();
}

LudraEngine::RectTransform* AspectRatioFitter::get_rectTransform()
{
    return CachedRectTransform(m_Rect, this);
}

void AspectRatioFitter::SetDirty()
{
    if (IsActive())
        UpdateRect();
}

void AspectRatioFitter::OnDisable()
{
    // Only the claim on the properties is dropped; the size and anchors last written stay as they
    // are.
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void AspectRatioFitter::UpdateRect()
{
    // Repeats the test in SetDirty because OnRectTransformDimensionsChange comes here directly.
    if (!IsActive())
        return;
    // Cleared before the checks, so that switching to None or to a bad ratio also releases what
    // the last mode drove.
    m_Tracker.Clear();
    // A range test, not just a test for None: the switch below sends every other value to the
    // parent modes, so a stray number must stop here.
    if (m_AspectMode < AspectMode::WidthControlsHeight || m_AspectMode > AspectMode::EnvelopeParent)
        return;
    const float ratio = m_AspectRatio;
    // Written as a negated test so that NaN, for which every comparison is false, is refused along
    // with 0, negatives and infinity.
    if (!(std::isfinite(ratio) && ratio > 0))
    {
        // NaN never equals itself: compare the bits' meaning by hand.
        const bool same = m_HasWarned && (m_WarnedRatio == ratio || (std::isnan(ratio) && std::isnan(m_WarnedRatio)));
        if (!same)
            LudraEngine::Debug::LogWarning(Kelto::Str(kBadRatioText));
        m_HasWarned = true;
        m_WarnedRatio = ratio;
        return;
    }
    // A good ratio forgets the last warning, so the same bad value is reported again if it
    // returns.
    m_HasWarned = false;

    LudraEngine::RectTransform* rect = get_rectTransform();
    switch (m_AspectMode)
    {
        case AspectMode::WidthControlsHeight:
            m_Tracker.Add(this, rect, Driven(kDrivenHeight));
            // A width of 200 at ratio 2 gives a height of 100. Should this write bring the size
            // callback back here, the unchanged width gives the same height, so it settles.
            rect->SetSizeWithCurrentAnchors(LudraEngine::RectTransform::Axis::Vertical, rect->get_rect().get_width() / ratio);
            break;
        case AspectMode::HeightControlsWidth:
            m_Tracker.Add(this, rect, Driven(kDrivenWidth));
            rect->SetSizeWithCurrentAnchors(LudraEngine::RectTransform::Axis::Horizontal,
                                            rect->get_rect().get_height() * ratio);
            break;
        default:
        {
            m_Tracker.Add(this, rect, Driven(kDrivenPlacement));
            rect->set_anchorMin(LudraEngine::Vector2(0, 0));
            rect->set_anchorMax(LudraEngine::Vector2(1, 1));
            rect->set_anchoredPosition(LudraEngine::Vector2(0, 0));
            const LudraEngine::Vector2 parent = GetParentSize();
            LudraEngine::Vector2 sizeDelta(0, 0);
            // In a 400 by 100 parent at ratio 2, the full height needs a width of 200, less than
            // 400. FitInParent then keeps the height and sets x to 200 - 400 = -200, giving 200 by
            // 100. EnvelopeParent keeps the width and sets y to 200 - 100 = 100, giving 400 by
            // 200.
            if ((parent.y * ratio < parent.x) != (m_AspectMode == AspectMode::FitInParent))
                sizeDelta.y = GetSizeDeltaToProduceSize(parent.x / ratio, 1);
            else
                sizeDelta.x = GetSizeDeltaToProduceSize(parent.y * ratio, 0);
            rect->set_sizeDelta(sizeDelta);
            break;
        }
    }
}

float AspectRatioFitter::GetSizeDeltaToProduceSize(float size, int32_t axis)
{
    LudraEngine::RectTransform* rect = get_rectTransform();
    const LudraEngine::Vector2 parent = GetParentSize();
    const LudraEngine::Vector2 min = rect->get_anchorMin();
    const LudraEngine::Vector2 max = rect->get_anchorMax();
    // A size delta is what the size has beyond the span of the anchors, so that span of the parent
    // is taken off. Axis 0 is x; any other value means y.
    return axis == 0 ? size - parent.x * (max.x - min.x) : size - parent.y * (max.y - min.y);
}

LudraEngine::Vector2 AspectRatioFitter::GetParentSize()
{
    auto* parent = dynamic_cast<LudraEngine::RectTransform*>(get_rectTransform()->get_parent());
    // Also covers a parent that is a plain transform, for which the cast gives null. The parent
    // modes then work from a size of 0 and write a size delta of 0.
    if (LudraEngine::Object::op_Equality(parent, nullptr))
        return LudraEngine::Vector2(0, 0);
    return parent->get_rect().get_size();
}

KELTO_DEFINE_ENUM(AspectRatioFitter::AspectMode, kKeltoAssembly, "LudraEngine.UI", "AspectRatioFitter/AspectMode")
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::AspectRatioFitter)
