/*
 * Answers what size a rectangle wants along one axis by asking the enabled layout elements on it
 * and picking one value by priority. The getters by axis lead to the width and height getters,
 * which pass a reader delegate for one interface property to GetLayoutProperty, where the choice
 * is made. The readers are created on first use and kept in static fields, while nothing about a
 * rectangle is cached, so a call reads the components afresh.
 */
#include "LudraUI/UI/Layout/LayoutUtility.h"

#include <climits>

#include "LudraEngine/Mathf.h"
#include "LudraUI/UI/Core/ComponentListPool.h"
#include "LudraUI/UI/Core/EngineObjects.h"

namespace LudraEngine::UI
{
namespace
{
template <float (ILayoutElement::*Size)()>
float ReadSize(ILayoutElement* element)
{
    return (Kelto::NotNull(element)->*Size)();
}

template <float (ILayoutElement::*Size)(), class Cached>
LayoutUtility::Property* Reader(Cached& cached)
{
    if (cached == nullptr)
        cached = LayoutUtility::Property::Bind<&ReadSize<Size>>();
    return cached;
}
}  // namespace

// Axis 0 is horizontal; any other value is taken as vertical.
float LayoutUtility::GetMinSize(LudraEngine::RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}

float LayoutUtility::GetPreferredSize(LudraEngine::RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}

float LayoutUtility::GetFlexibleSize(LudraEngine::RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

float LayoutUtility::GetMinWidth(LudraEngine::RectTransform* rect)
{
    return GetLayoutProperty(rect, Reader<&ILayoutElement::get_minWidth>(s_MinWidth), 0);
}

float LayoutUtility::GetPreferredWidth(LudraEngine::RectTransform* rect)
{
    // Never below the minimum: a minimum of 50 and a preferred width of 30 give 50. The two may
    // come from different components, as each lookup picks its own.
    return LudraEngine::Mathf::Max(
        GetLayoutProperty(rect, Reader<&ILayoutElement::get_minWidth>(s_MinWidth), 0),
        GetLayoutProperty(rect, Reader<&ILayoutElement::get_preferredWidth>(s_PreferredWidth), 0));
}

float LayoutUtility::GetFlexibleWidth(LudraEngine::RectTransform* rect)
{
    return GetLayoutProperty(rect, Reader<&ILayoutElement::get_flexibleWidth>(s_FlexibleWidth), 0);
}

float LayoutUtility::GetMinHeight(LudraEngine::RectTransform* rect)
{
    return GetLayoutProperty(rect, Reader<&ILayoutElement::get_minHeight>(s_MinHeight), 0);
}

float LayoutUtility::GetPreferredHeight(LudraEngine::RectTransform* rect)
{
    return LudraEngine::Mathf::Max(
        GetLayoutProperty(rect, Reader<&ILayoutElement::get_minHeight>(s_MinHeight), 0),
        GetLayoutProperty(rect, Reader<&ILayoutElement::get_preferredHeight>(s_PreferredHeight), 0));
}

float LayoutUtility::GetFlexibleHeight(LudraEngine::RectTransform* rect)
{
    return GetLayoutProperty(rect, Reader<&ILayoutElement::get_flexibleHeight>(s_FlexibleHeight), 0);
}

float LayoutUtility::GetLayoutProperty(LudraEngine::RectTransform* rect, Property* property, float defaultValue)
{
    ILayoutElement* source = nullptr;
    return GetLayoutProperty(rect, property, defaultValue, source);
}

float LayoutUtility::GetLayoutProperty(LudraEngine::RectTransform* rect, Property* property, float defaultValue,
                                       ILayoutElement*& source)
{
    source = nullptr;
    // A missing rectangle gives 0, not defaultValue, and no source.
    if (LudraEngine::Object::op_Equality(rect, nullptr))
        return 0;
    float best = defaultValue;
    int32_t bestPriority = INT32_MIN;
    BorrowedComponents borrowed;
    ComponentListPool::ComponentList* components = borrowed.list;
    rect->GetComponents(LudraEngine::TypeOfClass<ILayoutElement>(), components);
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        LudraEngine::Component* component = components->get_Item(i);
        if (IsSwitchedOff(component))
            continue;
        auto* element = Kelto::Cast<ILayoutElement>(component);
        const int32_t priority = element->get_layoutPriority();
        if (priority < bestPriority)
            continue;
        const float value = Kelto::NotNull(property)->Invoke(element);
        // A negative value is skipped before bestPriority moves, so an element without an opinion
        // can't hide one of lower priority. For (priority, value) pairs (2, -1), (1, 40), (1, 60),
        // (0, 100), the first is passed over, 40 is taken, 60 wins the tie, and 100 is not even
        // read: the result is 60.
        if (value < 0)
            continue;
        if (priority > bestPriority)
        {
            // A higher priority wins even with a smaller value, and replaces the default too.
            best = value;
            bestPriority = priority;
            source = element;
        }
        else if (value > best)
        {
            best = value;
            source = element;
        }
    }
    return best;
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::LayoutUtility)
