// A component that sizes and places its rectangle's children. It is a
// layout element too (it reports what its children need, so it can sit in
// another group or under a fitter) and the layout controller of the
// children: the horizontal input pass collects them, the later passes of
// the same rebuild reuse that list. Rows and columns share one
// implementation with a flag for the main axis.
#pragma once

#include <cstdint>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/GUIStyle.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/TextGenerator.h"
#include "LudraEngine/Vector2.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "LudraUI/UI/Layout/LayoutInterfaces.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine::UI
{
class LayoutGroup : public LudraEngine::EventSystems::UIBehaviour,
                    public ILayoutElement,
                    public ILayoutGroup,
                    public LudraEngine::ISerializationCallbackReceiver
{
    KELTO_SCRIPT_CLASS(LudraEngine::EventSystems::UIBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILayoutElement>())
                            .Implements(Kelto::ClassOf<ILayoutGroup>())
                            .Implements(Kelto::ClassOf<LudraEngine::ISerializationCallbackReceiver>())
                            .Attribute(Kelto::ClassOf<LudraEngine::DisallowMultipleComponent>())
                            .Attribute(Kelto::ClassOf<LudraEngine::ExecuteInEditMode>())
                            .Attribute(RequiredComponents()))
public:
    using RectList = System::Collections::Generic::List<LudraEngine::RectTransform*>;

    // Anchored position, anchors and size delta of both axes.
    static constexpr int32_t kDrivenPlacement = 0x3F06;

    KELTO_MEMBER(LudraEngine::RectOffset*, m_Padding, LUDRA_EVENT_STORED);
    KELTO_MEMBER(LudraEngine::TextAnchor, m_ChildAlignment, LUDRA_EVENT_STORED_AS("m_Alignment"));
    KELTO_MEMBER(LudraEngine::RectTransform*, m_Rect, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::DrivenRectTransformTracker, m_Tracker,
                 .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector2, m_TotalMinSize, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector2, m_TotalPreferredSize, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector2, m_TotalFlexibleSize, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(RectList*, m_RectChildren, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor();

    KELTO_PROPERTY_DECL(LudraEngine::RectOffset*, padding, { return m_Padding; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::TextAnchor, childAlignment, { return m_ChildAlignment; }, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::RectTransform*, rectTransform, ;)
    KELTO_PROPERTY_GET_DECL(RectList*, rectChildren, { return m_RectChildren; })
    // No parent, or a parent without a group (enabled or not): a nested
    // group is sized by its parent, which rebuilds anyway.
    KELTO_PROPERTY_GET_DECL(bool, isRootLayoutGroup, ;)

    // Collects the children that take part: rect transforms active in the
    // hierarchy whose first ignorer does not ignore layout.
    KELTO_METHOD_DECL(virtual void, CalculateLayoutInputHorizontal, ()) override;
    KELTO_METHOD_DECL(virtual void, CalculateLayoutInputVertical, ()) override = 0;
    KELTO_METHOD_DECL(virtual float, get_minWidth, ()) override { return m_TotalMinSize.x; }
    KELTO_METHOD_DECL(virtual float, get_preferredWidth, ()) override { return m_TotalPreferredSize.x; }
    KELTO_METHOD_DECL(virtual float, get_flexibleWidth, ()) override { return m_TotalFlexibleSize.x; }
    KELTO_METHOD_DECL(virtual float, get_minHeight, ()) override { return m_TotalMinSize.y; }
    KELTO_METHOD_DECL(virtual float, get_preferredHeight, ()) override { return m_TotalPreferredSize.y; }
    KELTO_METHOD_DECL(virtual float, get_flexibleHeight, ()) override { return m_TotalFlexibleSize.y; }
    KELTO_METHOD_DECL(virtual int32_t, get_layoutPriority, ()) override { return 0; }
    KELTO_METHOD_DECL(virtual void, SetLayoutHorizontal, ()) override = 0;
    KELTO_METHOD_DECL(virtual void, SetLayoutVertical, ()) override = 0;
    KELTO_METHOD_DECL(virtual void, OnTransformChildrenChanged, ()) { SetDirty(); }

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnRectTransformDimensionsChange, ()) override;
    KELTO_METHOD_DECL(void, OnDidApplyAnimationProperties, ()) override { SetDirty(); }

    // A stored alignment outside its table is upper left (one warning); a
    // missing padding record is an empty one.
    KELTO_METHOD_DECL(void, OnBeforeSerialize, ()) override {}
    KELTO_METHOD_DECL(virtual void, OnAfterDeserialize, ()) override;

protected:
    // Axis 0 is horizontal, any other vertical.
    float GetTotalMinSize(int32_t axis) { return Component(m_TotalMinSize, axis); }
    float GetTotalPreferredSize(int32_t axis) { return Component(m_TotalPreferredSize, axis); }
    float GetTotalFlexibleSize(int32_t axis) { return Component(m_TotalFlexibleSize, axis); }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
    // Where content of that size (padding excluded) starts for the child
    // alignment; a negative surplus moves centred and end content forward.
    float GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding);
    // Drives the child and sets it from the left (axis 0) or top edge.
    void SetChildAlongAxis(LudraEngine::RectTransform* rect, int32_t axis, float pos, float size);
    // Marks the own rectangle for layout while active.
    void SetDirty();
    // A null padding raises NullReferenceException.
    LudraEngine::RectOffset* Padding() { return Kelto::NotNull(static_cast<LudraEngine::RectOffset*>(m_Padding)); }
    // The padding on the axis, both sides.
    float PaddingOn(int32_t axis);
    float SizeOn(int32_t axis);

    template <class T>
    void SetProperty(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        SetDirty();
    }

    static float Component(LudraEngine::Vector2 v, int32_t axis) { return axis == 0 ? v.x : v.y; }

private:
    static LudraEngine::RequireComponent* RequiredComponents();
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
    KELTO_SCRIPT_CLASS(LayoutGroup)
public:
    KELTO_MEMBER(float, m_Spacing, LUDRA_EVENT_STORED);
    KELTO_MEMBER(bool, m_ChildForceExpandWidth, LUDRA_EVENT_STORED);
    KELTO_MEMBER(bool, m_ChildForceExpandHeight, LUDRA_EVENT_STORED);

    void Ctor();

    KELTO_PROPERTY_DECL(float, spacing, { return m_Spacing; }, { SetProperty(m_Spacing, value); })
    KELTO_PROPERTY_DECL(bool, childForceExpandWidth, { return m_ChildForceExpandWidth; },
                        { SetProperty(m_ChildForceExpandWidth, value); })
    KELTO_PROPERTY_DECL(bool, childForceExpandHeight, { return m_ChildForceExpandHeight; },
                        { SetProperty(m_ChildForceExpandHeight, value); })

protected:
    // The totals along the axis: summed with spacing on the main axis, the
    // largest child on the cross axis.
    void CalcAlongAxis(int32_t axis, bool isVertical);
    // Cross axis: each child its inner size within its own bounds, aligned
    // on its own. Main axis: the minimum-to-preferred share first, then
    // the surplus by flexible size, the block aligned when nothing flexes.
    void SetChildrenAlongAxis(int32_t axis, bool isVertical);

private:
    void ChildSizes(LudraEngine::RectTransform* child, int32_t axis, float& min, float& preferred, float& flexible);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
    KELTO_SCRIPT_CLASS(HorizontalOrVerticalLayoutGroup)
    KELTO_CLASS_OPTIONS(.Attribute(Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Layout/Horizontal Layout Group"), 150)))
public:
    void Ctor() { HorizontalOrVerticalLayoutGroup::Ctor(); }
    KELTO_METHOD_DECL(void, CalculateLayoutInputHorizontal, ()) override
    {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    KELTO_METHOD_DECL(void, CalculateLayoutInputVertical, ()) override { CalcAlongAxis(1, false); }
    KELTO_METHOD_DECL(void, SetLayoutHorizontal, ()) override { SetChildrenAlongAxis(0, false); }
    KELTO_METHOD_DECL(void, SetLayoutVertical, ()) override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
    KELTO_SCRIPT_CLASS(HorizontalOrVerticalLayoutGroup)
    KELTO_CLASS_OPTIONS(.Attribute(Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Layout/Vertical Layout Group"), 151)))
public:
    void Ctor() { HorizontalOrVerticalLayoutGroup::Ctor(); }
    KELTO_METHOD_DECL(void, CalculateLayoutInputHorizontal, ()) override
    {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    KELTO_METHOD_DECL(void, CalculateLayoutInputVertical, ()) override { CalcAlongAxis(1, true); }
    KELTO_METHOD_DECL(void, SetLayoutHorizontal, ()) override { SetChildrenAlongAxis(0, true); }
    KELTO_METHOD_DECL(void, SetLayoutVertical, ()) override { SetChildrenAlongAxis(1, true); }
};
}  // namespace LudraEngine::UI
