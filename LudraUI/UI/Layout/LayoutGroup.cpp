/*
 * Sizes and places a group's child rectangles in two steps per axis: an input step works out
 * minimum, preferred and flexible totals, and a placement step turns those totals and the group's
 * current size into child positions. The horizontal input step must come first, because it refills
 * the child list that every other step walks. Placement also relies on the totals stored by the
 * input step of the same axis. Setters and component callbacks place nothing themselves; they mark
 * the rectangle with LayoutRebuilder.
 */
#include "LudraUI/UI/Layout/LayoutGroup.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Core/StoredValues.h"
#include "LudraUI/UI/Layout/LayoutRebuilder.h"
#include "LudraUI/UI/Layout/LayoutSupport.h"
#include "LudraUI/UI/Layout/LayoutUtility.h"

namespace LudraEngine::UI
{
LudraEngine::RequireComponent* LayoutGroup::RequiredComponents()
{
    return RequireRectTransform();
}

void LayoutGroup::Ctor()
{
    UIBehaviour::Ctor();
    m_Padding = Kelto::New<LudraEngine::RectOffset>();
    m_ChildAlignment = LudraEngine::TextAnchor::UpperLeft;
    // The passes clear and refill this one list rather than replace it, so a caller that keeps the
    // result of get_rectChildren sees it change on the next rebuild.
    m_RectChildren = Kelto::New<RectList>();
}

void LayoutGroup::OnAfterDeserialize()
{
    // The 9 is the number of valid values: 0 to 8 are kept, and 9 already falls back to upper
    // left.
    m_ChildAlignment = StoredEnumOrDefault(m_ChildAlignment, 9, LudraEngine::TextAnchor::UpperLeft, "LayoutGroup",
                                           "m_ChildAlignment");
    // Padding() raises on null, so without a record here the first layout pass would fail.
    if (m_Padding == nullptr)
        m_Padding = Kelto::New<LudraEngine::RectOffset>();
}

void LayoutGroup::set_padding(LudraEngine::RectOffset* value)
{
    // Marks the group only when the record is replaced. Changing a side on the record already held
    // does not pass through this setter.
    if (SetPropertyUtility::SetClass(m_Padding, value))
        SetDirty();
}

void LayoutGroup::set_childAlignment(LudraEngine::TextAnchor value)
{
    SetProperty(m_ChildAlignment, value);
}

LudraEngine::RectTransform* LayoutGroup::get_rectTransform()
{
    return CachedRectTransform(m_Rect, this);
}

// Looks one level up only: a group further up does not count when the direct parent has none.
bool LayoutGroup::get_isRootLayoutGroup()
{
    LudraEngine::Transform* parent = get_transform()->get_parent();
    if (LudraEngine::Object::op_Equality(parent, nullptr))
        return true;
    return LudraEngine::Object::op_Equality(parent->GetComponent(LudraEngine::TypeOfClass<ILayoutGroup>()), nullptr);
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    m_RectChildren->Clear();
    LudraEngine::RectTransform* own = get_rectTransform();
    for (int32_t i = 0; i < own->get_childCount(); ++i)
    {
        // A child whose transform is not a RectTransform becomes null in the cast and is skipped.
        auto* child = dynamic_cast<LudraEngine::RectTransform*>(own->GetChild(i));
        if (LudraEngine::Object::op_Equality(child, nullptr))
            continue;
        auto* ignorer = Kelto::Cast<ILayoutIgnorer>(child->GetComponent(LudraEngine::TypeOfClass<ILayoutIgnorer>()));
        if (child->get_gameObject()->get_activeInHierarchy() && (ignorer == nullptr || !ignorer->get_ignoreLayout()))
            m_RectChildren->Add(child);
    }
    // SetChildAlongAxis registers each child again as it is placed, so a child that has dropped
    // out of the list does not stay in the tracker.
    m_Tracker.Clear();
}

// Writes one axis and leaves the other alone, so the horizontal totals survive the vertical pass.
// CalcAlongAxis passes totals that already include the padding.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
{
    if (axis == 0)
    {
        m_TotalMinSize.x = totalMin;
        m_TotalPreferredSize.x = totalPreferred;
        m_TotalFlexibleSize.x = totalFlexible;
    }
    else
    {
        m_TotalMinSize.y = totalMin;
        m_TotalPreferredSize.y = totalPreferred;
        m_TotalFlexibleSize.y = totalFlexible;
    }
}

float LayoutGroup::PaddingOn(int32_t axis)
{
    return static_cast<float>(axis == 0 ? Padding()->get_horizontal() : Padding()->get_vertical());
}

float LayoutGroup::SizeOn(int32_t axis)
{
    return Component(get_rectTransform()->get_rect().get_size(), axis);
}

float LayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding)
{
    const float required = requiredSpaceWithoutPadding + PaddingOn(axis);
    const float surplus = SizeOn(axis) - required;
    const auto anchor = static_cast<int32_t>(m_ChildAlignment);
    // The anchors count row by row, three to a row, so the remainder is the column and the
    // quotient the row, each scaled to 0, 0.5 or 1. With width 300, padding 10 a side and content
    // 205, the surplus is 75; upper centre (1) gives 75 * 0.5 + 10 = 47.5.
    const float alignment = static_cast<float>(axis == 0 ? anchor % 3 : anchor / 3) * 0.5f;
    return surplus * alignment + static_cast<float>(axis == 0 ? Padding()->get_left() : Padding()->get_top());
}

void LayoutGroup::SetChildAlongAxis(LudraEngine::RectTransform* rect, int32_t axis, float pos, float size)
{
    if (LudraEngine::Object::op_Equality(rect, nullptr))
        return;
    m_Tracker.Add(this, rect, static_cast<LudraEngine::DrivenTransformProperties>(kDrivenPlacement));
    // The position is a distance from the left or top edge, so a growing value moves children
    // right or down.
    rect->SetInsetAndSizeFromParentEdge(axis == 0 ? LudraEngine::RectTransform::Edge::Left
                                                  : LudraEngine::RectTransform::Edge::Top,
                                        pos, size);
}

void LayoutGroup::SetDirty()
{
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void LayoutGroup::OnEnable()
{
    UIBehaviour::OnEnable();
    SetDirty();
}

void LayoutGroup::OnDisable()
{
    m_Tracker.Clear();
    // Calls the rebuilder directly, since SetDirty does nothing for a group that is not active.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    UIBehaviour::OnDisable();
}

void LayoutGroup::OnRectTransformDimensionsChange()
{
    UIBehaviour::OnRectTransformDimensionsChange();
    if (get_isRootLayoutGroup())
        SetDirty();
}

void HorizontalOrVerticalLayoutGroup::Ctor()
{
    LayoutGroup::Ctor();
    m_Spacing = 0;
    // With both flags on, each child counts as flexible, so a new group stretches its children
    // over spare room.
    m_ChildForceExpandWidth = true;
    m_ChildForceExpandHeight = true;
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(LudraEngine::RectTransform* child, int32_t axis, float& min,
                                                 float& preferred, float& flexible)
{
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
    // Raises the flexible size to at least 1; a child that asks for 3 keeps 3. Totals and
    // placement both read sizes here, so their shares agree.
    if (axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight)
        flexible = LudraEngine::Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical)
{
    const float padding = PaddingOn(axis);
    // Starting from the padding lets a group without children report just its padding.
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0;
    // True on the cross axis: a row on axis 1 or a column on axis 0.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const int32_t count = m_RectChildren->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        float min, preferred, flexible;
        ChildSizes(m_RectChildren->get_Item(i), axis, min, preferred, flexible);
        if (alongOtherAxis)
        {
            totalMin = LudraEngine::Mathf::Max(padding + min, totalMin);
            totalPreferred = LudraEngine::Mathf::Max(padding + preferred, totalPreferred);
            totalFlexible = LudraEngine::Mathf::Max(flexible, totalFlexible);
        }
        else
        {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after each child, one more than there are gaps. Two children of
    // minimum 50 with padding 20 and spacing 5 give 20 + 110 - 5 = 125. An empty group has no
    // spacing to take back.
    if (!alongOtherAxis && count > 0)
    {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // Keeping preferred at or above minimum means the division in SetChildrenAlongAxis never gets
    // a negative range.
    SetLayoutInputForAxis(totalMin, LudraEngine::Mathf::Max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical)
{
    const float size = SizeOn(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const int32_t count = m_RectChildren->get_Count();
    if (alongOtherAxis)
    {
        const float innerSize = size - PaddingOn(axis);
        for (int32_t i = 0; i < count; ++i)
        {
            LudraEngine::RectTransform* child = m_RectChildren->get_Item(i);
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            const float upper = flexible > 0 ? size : preferred;
            // The minimum wins even when it exceeds the inner size, so such a child overflows.
            // With an inner size of 280, a flexible child gets 280 and a fixed one of preferred
            // 100 stays at 100.
            const float required = innerSize < min ? min : (innerSize > upper ? upper : innerSize);
            SetChildAlongAxis(child, axis, GetStartOffset(axis, required), required);
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? Padding()->get_left() : Padding()->get_top());
    const float totalMin = GetTotalMinSize(axis);
    const float totalPreferred = GetTotalPreferredSize(axis);
    const float totalFlexible = GetTotalFlexibleSize(axis);
    // The stored total includes the padding, which GetStartOffset adds again, so it is taken off
    // first. If children flex or room is short, the block starts at the leading padding whatever
    // the alignment.
    if (totalFlexible == 0 && totalPreferred < size)
        pos = GetStartOffset(axis, totalPreferred - PaddingOn(axis));
    // Equal totals would divide by zero; each child then starts from its minimum. At size 175 with
    // totals 125 and 225 the factor is 0.5, so a 50 to 100 child gets 75.
    const float minMaxLerp =
        totalMin == totalPreferred ? 0 : LudraEngine::Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    // Room beyond the preferred total per unit of flexible size: (300 - 225) / 2 = 37.5 for two
    // children of flexible size 1, which makes each 137.5 wide.
    const float itemFlexibleMultiplier =
        size > totalPreferred && totalFlexible > 0 ? (size - totalPreferred) / totalFlexible : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        LudraEngine::RectTransform* child = m_RectChildren->get_Item(i);
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        const float childSize = LudraEngine::Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        SetChildAlongAxis(child, axis, pos, childSize);
        pos += childSize + m_Spacing;
    }
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::LayoutGroup)
KELTO_DEFINE(LudraEngine::UI::HorizontalOrVerticalLayoutGroup)
KELTO_DEFINE(LudraEngine::UI::HorizontalLayoutGroup)
KELTO_DEFINE(LudraEngine::UI::VerticalLayoutGroup)
